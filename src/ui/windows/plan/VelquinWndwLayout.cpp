// The plan window's layout table: one row per control in creation order, which is also the order
// the controls stack in. A row's place is in its parent's pixels: the patient group GroupBox10
// stands at (20, 8), the staff group GroupBox1 at (710, 8), the biology panel GroupBox6 at
// (20, 116) and the course panel IMRGroupBox at (20, 238) of the content area, and the inclusion
// frame GroupBox11 at (322, 305) of the course panel. Every control takes the window's font from
// the content area (kInherit). A tooltip too long for one line is given as rich text, which the
// tooltip wraps at its width. The popup arrows, the up/down arrows, the canvases, the two lists,
// the inclusion text and the buttons with pictures are made by the window's factory (Custom
// rows).
#include "plan/VelquinWndw.h"

#include <array>

namespace {

using controls::Align;
using controls::Kind;
using controls::Row;

// The tenth value of a row, after the tooltip. All rows pass this one constant, so a change here
// reaches every control in the table, while a single control gets a font of its own by passing
// another value in its row. Row values go by position: a coordinate left out pushes a string into
// a number's place and does not compile, but two swapped numbers, such as x and y, compile and
// only show as a misplaced control.
constexpr int kInherit = controls::kPlatformFont;
// The eleventh value of a row, given even for canvases and arrows, which show no text in the
// table, because HolidayHorizonText has a twelfth value after it and values can't be skipped.
// Labels that start a line use it, so their texts share one left edge: StaticText26, StaticText1
// and StaticText2 all begin at x 12 of the patient group, whatever their widths of 110, 110 and
// 75.
constexpr Align L = Align::Left;
// Used by labels alone, mostly those that stand left of a field or menu: the text ends at x plus
// width, so that sum has to stay just short of the control it names. StaticText42 ends at 362 + 89
// = 451 and PatientID starts at 458; CourseDRLabel ends at 610 + 120 = 730 and CourseDoseRate
// starts at 741. Widening such a label without moving its x left by as much pushes its text into
// the field. HolidayHorizonText ends at 260 + 686 = 946, the right edge of CourseListBox (12 +
// 934).
constexpr Align R = Align::Right;

// clang-format off
constexpr std::array kRows = {
    Row{"GroupBox10", Kind::GroupBox, "", 20, 8, 670, 100, "", "", kInherit, L},
    Row{"StaticText26", Kind::Label, "GroupBox10", 12, 11, 110, 20, "Patient name:",
        "", kInherit, L},
    Row{"PatientPopupArrow", Kind::Custom, "GroupBox10", 335, 17, 10, 10, "",
        "<qt>Select a name from the list of recent patients or enter manually in the edit "
        "field.</qt>", kInherit, L},
    Row{"StaticText42", Kind::Label, "GroupBox10", 362, 11, 89, 20, "Patient ID:", "", kInherit, R},
    Row{"PatientInfoBtn", Kind::PushButton, "GroupBox10", 583, 71, 75, 20, "More...",
        "", kInherit, L},
    Row{"PatientSitePopup", Kind::Custom, "GroupBox10", 335, 46, 10, 10, "",
        "<qt>Select a treatment site from this list or enter manually in the field on the "
        "left.</qt>", kInherit, L},
    Row{"StaticText1", Kind::Label, "GroupBox10", 12, 41, 110, 20, "Treatment site:",
        "", kInherit, L},
    Row{"PatientMaleBtn", Kind::RadioButton, "GroupBox10", 128, 71, 75, 20, "Male",
        "", kInherit, L},
    Row{"StaticText2", Kind::Label, "GroupBox10", 12, 71, 75, 20, "Gender:", "", kInherit, L},
    Row{"PatientFemaleBtn", Kind::RadioButton, "GroupBox10", 211, 71, 75, 20, "Female",
        "", kInherit, L},
    Row{"StaticText43", Kind::Label, "GroupBox10", 362, 71, 89, 20, "Version:", "", kInherit, R},
    Row{"StaticText63", Kind::Label, "GroupBox10", 362, 41, 89, 20, "Misc:", "", kInherit, R},
    Row{"PatientName", Kind::TextField, "GroupBox10", 128, 11, 200, 20, "",
        "Enter the patient name here.", kInherit, L},
    Row{"PatientID", Kind::TextField, "GroupBox10", 458, 11, 200, 20, "",
        "Enter the patient identifier here.", kInherit, L},
    Row{"PatientSite", Kind::TextField, "GroupBox10", 128, 41, 200, 20, "",
        "The treatment site.", kInherit, L},
    Row{"PatientMisc", Kind::TextField, "GroupBox10", 458, 41, 200, 20, "",
        "Enter any additional patient related information here.", kInherit, L},
    Row{"PatientRevision", Kind::TextField, "GroupBox10", 458, 71, 100, 20, "",
        "<qt>Enter an optional version identifier (e.g. 1,2,2a,3b, etc...) for the plan here. "
        "The version identifier is incorporated into the patient filename so changing the "
        "version will result in a new file and new entry in the patient database. Note that "
        "previous versions of the patient must be manually deleted from the Patients folder and "
        "SQL database.</qt>", kInherit, L},
    Row{"GroupBox1", Kind::GroupBox, "", 710, 8, 270, 100, "", "", kInherit, L},
    Row{"StaticText41", Kind::Label, "GroupBox1", 17, 71, 65, 20, "Plan by:", "", kInherit, L},
    Row{"StaticText27", Kind::Label, "GroupBox1", 17, 11, 65, 20, "Doctor:", "", kInherit, L},
    Row{"DoctorPopupArrow", Kind::Custom, "GroupBox1", 243, 16, 10, 10, "",
        "Select a doctor name or enter manually in the edit field.", kInherit, L},
    Row{"UserPopupArrow", Kind::Custom, "GroupBox1", 243, 76, 10, 10, "",
        "Select a planner name or enter manually in the edit field.", kInherit, L},
    Row{"StaticText28", Kind::Label, "GroupBox1", 17, 41, 65, 20, "Resident:", "", kInherit, L},
    Row{"ResidentPopupArrow", Kind::Custom, "GroupBox1", 243, 46, 10, 10, "",
        "Select a resident name or enter manually in the edit field.", kInherit, L},
    Row{"DoctorName", Kind::TextField, "GroupBox1", 87, 11, 150, 20, "",
        "Enter the doctor name here.", kInherit, L},
    Row{"ResidentName", Kind::TextField, "GroupBox1", 87, 41, 150, 20, "",
        "Enter the resident or another doctor name here.", kInherit, L},
    Row{"PlannerName", Kind::TextField, "GroupBox1", 87, 71, 150, 20, "",
        "Enter the planner's name here.", kInherit, L},
    Row{"GroupBox6", Kind::GroupBox, "", 20, 116, 960, 110, "", "", kInherit, L},
    Row{"ProlifCheckBox", Kind::CheckBox, "GroupBox6", 65, 71, 70, 20, "Include",
        "<qt>Enables cell repopulation correction using either the more generic k parameter "
        "method or the more complex Alpha, Tpot and Time parameters.</qt>", kInherit, L},
    Row{"ABMenu", Kind::PopupMenu, "GroupBox6", 65, 41, 210, 20, "",
        "<qt>Select the alpha/beta ratio and repopulation parameters from data for various "
        "tissues which is stored in the VelquinData.txt file. See the help window for more "
        "information about this file and how you can modify it.</qt>", kInherit, L},
    Row{"ABMenuTitle", Kind::Label, "GroupBox6", 12, 41, 50, 20, "Library:", "", kInherit, L},
    Row{"BioModelMenu", Kind::PopupMenu, "GroupBox6", 65, 11, 135, 20, "Linear Quadratic\nTDF",
        "<qt>Select between the linear-quadratic (LQ) and older TDF calculation models.</qt>", kInherit, L},
    Row{"StaticText22", Kind::Label, "GroupBox6", 12, 11, 50, 20, "Model:", "", kInherit, L},
    Row{"AcuteBtn", Kind::RadioButton, "GroupBox6", 450, 41, 65, 20, "Acute",
        "Adjusts the LQ model for acute reactions.", kInherit, L},
    Row{"LateBtn", Kind::RadioButton, "GroupBox6", 450, 71, 65, 20, "Late",
        "Adjusts the LQ model for late reactions.", kInherit, L},
    Row{"GenericBtn", Kind::CheckBox, "GroupBox6", 140, 71, 70, 20, "Generic",
        "<qt>Enables a simpler, more generic version of the LQ repopulation model based on a "
        "single parameter k.</qt>", kInherit, L},
    Row{"StaticText23", Kind::Label, "GroupBox6", 12, 71, 50, 20, "Repop:", "", kInherit, L},
    Row{"StdBiologyBtn", Kind::PushButton, "GroupBox6", 215, 71, 59, 20, "Set...", "", kInherit, L},
    Row{"Separator1", Kind::Separator, "GroupBox6", 440, 12, 5, 85, "", "", kInherit, L},
    Row{"BEDCanvas", Kind::Custom, "GroupBox6", 520, 10, 426, 84, "", "", kInherit, L},
    Row{"StdFormula", Kind::Custom, "GroupBox6", 520, 95, 426, 12, "", "", kInherit, L},
    Row{"AlphaBetaCanvas", Kind::Custom, "GroupBox6", 286, 10, 30, 20, "", "", kInherit, L},
    Row{"AlphaBetaLabel", Kind::Label, "GroupBox6", 450, 11, 65, 20, "Reactions:", "", kInherit, L},
    Row{"AlphaBetaField", Kind::TextField, "GroupBox6", 321, 11, 45, 20, "",
        "The LQ alpha/beta ratio.", kInherit, L},
    Row{"DTField", Kind::TextField, "GroupBox6", 321, 41, 45, 20, "",
        "The LQ-L transition dose DT in Gy.", kInherit, L},
    Row{"Use2ABCheckBox", Kind::CheckBox, "GroupBox6", 388, 42, 20, 20, "",
        "<qt>Constrains the LQ-L transition dose DT to equal twice the alpha/beta ratio.</qt>", kInherit, L},
    Row{"Use2ABCanvas", Kind::Custom, "GroupBox6", 408, 42, 30, 20, "", "", kInherit, L},
    Row{"DTCanvas", Kind::Custom, "GroupBox6", 285, 41, 30, 20, "", "", kInherit, L},
    Row{"AlphaBetaArrows", Kind::Custom, "GroupBox6", 372, 10, 13, 23, "", "", kInherit, L},
    Row{"DTArrows", Kind::Custom, "GroupBox6", 372, 40, 13, 23, "", "", kInherit, L},
    Row{"LQModeMenu", Kind::PopupMenu, "GroupBox6", 210, 11, 65, 20, "LQ\nLQ-L",
        "<qt>Select between linear-quadratic (LQ) and linear-quadratic-linear (LQ-L) "
        "dose-response. To enable LQ-L calculations you must set the course modality to SBRT, "
        "SRS or HDR and also select LQ-L from this menu. All other course modalities (e.g. EBRT) "
        "ignore this menu setting and assume LQ response.</qt>", kInherit, L},
    Row{"UseTangentCheckBox", Kind::CheckBox, "GroupBox6", 388, 71, 50, 20, "Tan",
        "<qt>Constrains the LQ-L final slope (gamma) to be the tangent to the LQ formula at "
        "DT.</qt>", kInherit, L},
    Row{"GARatioField", Kind::TextField, "GroupBox6", 321, 71, 45, 20, "",
        "<qt>The LQ-L gamma/alpha ratio. Note: when DT is constrained to be twice the alpha/beta "
        "ratio and the final slope gamma is also constrained to be the tangent at DT, then "
        "gamma/alpha = 5. This approximation is intended only for hypothetical modeling of dose "
        "response. It should not be used for any clinical purposes.</qt>", kInherit, L},
    Row{"GARatioArrows", Kind::Custom, "GroupBox6", 372, 70, 13, 23, "", "", kInherit, L},
    Row{"GARatioCanvas", Kind::Custom, "GroupBox6", 286, 70, 30, 20, "", "", kInherit, L},
    Row{"Separator2", Kind::Separator, "GroupBox6", 279, 12, 5, 85, "", "", kInherit, L},
    Row{"IMRGroupBox", Kind::GroupBox, "", 20, 238, 960, 400,
        "Integrated Multicourse Regimen (IMR)",
        "", kInherit, L},
    Row{"AbsDoseInNumDays", Kind::Label, "IMRGroupBox", 109, 23, 201, 22, "0000 cGy",
        "", kInherit, L},
    Row{"StaticText12", Kind::Label, "IMRGroupBox", 12, 308, 130, 20, "Total dose (cGy):",
        "", kInherit, L},
    Row{"CourseNumFLabel", Kind::Label, "IMRGroupBox", 12, 338, 81, 20, "# Fractions:",
        "", kInherit, L},
    Row{"CourseRxFLabel", Kind::Label, "IMRGroupBox", 12, 368, 138, 20, "Rx fraction (cGy):",
        "", kInherit, L},
    Row{"CourseTimeLabel", Kind::Label, "IMRGroupBox", 610, 308, 120, 20, "Time/fraction (hr):",
        "", kInherit, R},
    Row{"CourseDRLabel", Kind::Label, "IMRGroupBox", 610, 278, 120, 20, "Dose rate (cGy/hr):",
        "", kInherit, R},
    Row{"CourseBIDCheckBox", Kind::CheckBox, "IMRGroupBox", 100, 338, 50, 20, "BID",
        "<qt>When checked, the fractions will be delivered twice daily (BID).</qt>", kInherit, L},
    Row{"CourseTDLock", Kind::RadioButton, "IMRGroupBox", 250, 308, 63, 20, "Lock",
        "<qt>Locks the total dose. When the total dose is locked, changing the dose per fraction "
        "field will therefore change the number of fractions in order to maintain the locked "
        "total dose.</qt>", kInherit, L},
    Row{"CourseNumFLock", Kind::RadioButton, "IMRGroupBox", 250, 338, 63, 20, "Lock",
        "<qt>Locks the number of fractions. When the number of fractions is locked, changing the "
        "dose per fraction field will therefore change the total dose and vice versa.</qt>", kInherit, L},
    Row{"CourseRxFLock", Kind::RadioButton, "IMRGroupBox", 250, 368, 63, 20, "Lock",
        "<qt>Locks the dose per fraction. When the dose per fraction is locked, changing the "
        "number of fractions field will therefore change the total dose and vice versa.</qt>", kInherit, L},
    Row{"CourseTimeLock", Kind::RadioButton, "IMRGroupBox", 832, 308, 60, 20, "Lock",
        "<qt>Locks the implant time. When the time is locked, changing the dose rate field will "
        "therefore change the total dose and vice versa.</qt>", kInherit, L},
    Row{"CourseDRLock", Kind::RadioButton, "IMRGroupBox", 832, 278, 60, 20, "Lock",
        "<qt>Locks the dose rate. When the dose rate is locked, changing the implant time field "
        "will therefore change the total dose and vice versa.</qt>", kInherit, L},
    Row{"CourseTypeMenu", Kind::PopupMenu, "IMRGroupBox", 425, 246, 105, 20,
        "EBRT\nSBRT\nSRS\nHDR\nLDR\nPerm",
        "Select the modality to be used to deliver the treatment.", kInherit, L},
    Row{"CourseIsotopeMenu", Kind::PopupMenu, "IMRGroupBox", 425, 278, 105, 20,
        "Co-60\nPd-103\nRu-106\nI-125\nCs-131\nCs-137\nIr-192\nAu-198\nRn-222\nRa-226\nOther",
        "<qt>Select the radionuclide used for the brachytherapy treatment.</qt>", kInherit, L},
    Row{"CourseRBELabel", Kind::Label, "IMRGroupBox", 690, 338, 40, 20, "RBE:", "", kInherit, R},
    Row{"StaticText60", Kind::Label, "IMRGroupBox", 350, 246, 65, 20, "Modality:", "", kInherit, R},
    Row{"CourseRadionuclideLabel", Kind::Label, "IMRGroupBox", 327, 278, 88, 20, "Radionuclide:",
        "", kInherit, R},
    Row{"BevelButton0", Kind::PushButton, "IMRGroupBox", 12, 213, 105, 22, "Course 1",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton1", Kind::PushButton, "IMRGroupBox", 130, 213, 105, 22, "Course 2",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton2", Kind::PushButton, "IMRGroupBox", 248, 213, 105, 22, "Course 3",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton3", Kind::PushButton, "IMRGroupBox", 367, 213, 105, 22, "Course 4",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"StaticText62", Kind::Label, "IMRGroupBox", 12, 246, 37, 20, "Title:", "", kInherit, L},
    Row{"CourseIncludeCheckBox", Kind::CheckBox, "IMRGroupBox", 604, 246, 80, 20, "Include",
        "<qt>Checking this box includes this course in schedules and includes BEDn from this "
        "course in the calculation of total BED.</qt>", kInherit, L},
    Row{"CourseThalfLabel", Kind::Label, "IMRGroupBox", 537, 277, 60, 20, "", "", kInherit, L},
    Row{"CourseTitlePopupArrow", Kind::Custom, "IMRGroupBox", 330, 251, 10, 10, "",
        "<qt>Select a course title or enter manually in the title edit field.</qt>", kInherit, L},
    Row{"CourseTxDaysPerWkMenu", Kind::PopupMenu, "IMRGroupBox", 159, 278, 60, 20,
        "1\n2\n3\n4\n5\n6\n7",
        "Select the number of treatment days per week.", kInherit, L},
    Row{"CourseTxDaysLabel", Kind::Label, "IMRGroupBox", 12, 278, 97, 20, "Tx days/week:",
        "", kInherit, L},
    Row{"CourseListBox", Kind::Custom, "IMRGroupBox", 12, 50, 934, 142, "", "", kInherit, L},
    Row{"ESCBtn", Kind::Custom, "IMRGroupBox", 627, 22, 210, 24, "Equivalent Single Course",
        "Opens the ESC window.", kInherit, L},
    Row{"BevelButton4", Kind::PushButton, "IMRGroupBox", 485, 213, 105, 22, "Course 5",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton5", Kind::PushButton, "IMRGroupBox", 604, 213, 105, 22, "Course 6",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton6", Kind::PushButton, "IMRGroupBox", 722, 213, 105, 22, "Course 7",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"BevelButton7", Kind::PushButton, "IMRGroupBox", 841, 213, 105, 22, "Course 8",
        "<qt>When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.</qt>", kInherit, L},
    Row{"AbsDoseLabel", Kind::Label, "IMRGroupBox", 6, 23, 95, 22, "Absolute dose:",
        "", kInherit, R},
    Row{"CourseSimCheckBox", Kind::CheckBox, "IMRGroupBox", 722, 246, 105, 20, "Simulation",
        "<qt>When a course is marked as a simulation it is included in scheduling functions but "
        "is not included in the calculation of total BED.</qt>", kInherit, L},
    Row{"TotalsListBox", Kind::Custom, "IMRGroupBox", 12, 191, 934, 17, "", "", kInherit, L},
    Row{"GroupBox11", Kind::GroupBox, "IMRGroupBox", 322, 305, 280, 55, "", "", kInherit, L},
    Row{"InclText", Kind::Custom, "GroupBox11", 8, 11, 264, 38, "", "", kInherit, L},
    Row{"CoursePlanCheckBox", Kind::CheckBox, "IMRGroupBox", 841, 246, 110, 20, "RTP complete",
        "<qt>When checked, indicates that the treatment plan for this course has been completed. "
        "For example, check this box to identify a previous treatment for calculation of "
        "recovery from late reactions.</qt>", kInherit, L},
    Row{"CourseRxPctLabel", Kind::Label, "IMRGroupBox", 624, 368, 107, 20, "Rx to % isodose:",
        "", kInherit, R},
    Row{"CourseTitle", Kind::TextField, "IMRGroupBox", 53, 246, 270, 20, "",
        "The name of this course (e.g. Primary, Boost, etc...)", kInherit, L},
    Row{"CourseTD", Kind::TextField, "IMRGroupBox", 159, 308, 64, 20, "",
        "The total dose.", kInherit, L},
    Row{"CourseNumF", Kind::TextField, "IMRGroupBox", 159, 338, 64, 20, "",
        "The number of fractions.", kInherit, L},
    Row{"CourseRxF", Kind::TextField, "IMRGroupBox", 159, 368, 64, 20, "",
        "The dose per fraction.", kInherit, L},
    Row{"CourseDoseRxPct", Kind::TextField, "IMRGroupBox", 740, 368, 60, 20, "",
        "<qt>The % isodose line to which the prescribed dose per fraction (in cGy) is being "
        "delivered. For most calculations simply set this field to 100%.</qt>", kInherit, L},
    Row{"CourseDoseRate", Kind::TextField, "IMRGroupBox", 741, 278, 60, 20, "",
        "The dose rate.", kInherit, L},
    Row{"CourseTime", Kind::TextField, "IMRGroupBox", 741, 308, 60, 20, "",
        "The implant duration in hours.", kInherit, L},
    Row{"CourseRBE", Kind::TextField, "IMRGroupBox", 741, 338, 60, 20, "",
        "<qt>The Relative Biological Effect (RBE) for the modality and energy used in this "
        "course.</qt>", kInherit, L},
    Row{"GraphBtn", Kind::Custom, "IMRGroupBox", 846, 22, 100, 24, "Graphs",
        "Opens the BED Graphs window.", kInherit, L},
    Row{"CourseSequence", Kind::Label, "IMRGroupBox", 226, 278, 100, 20, "Concomitant",
        "", kInherit, L},
    Row{"ToleranceBtn", Kind::Custom, "IMRGroupBox", 314, 22, 185, 24, "Normal Tissue Tolerance...",
        "Click to select normal tissue tolerance data.", kInherit, L},
    Row{"CourseTDArrows", Kind::Custom, "IMRGroupBox", 228, 307, 13, 23, "", "", kInherit, L},
    Row{"CourseNumFArrows", Kind::Custom, "IMRGroupBox", 228, 337, 13, 23, "", "", kInherit, L},
    Row{"CourseRxFArrows", Kind::Custom, "IMRGroupBox", 228, 367, 13, 23, "", "", kInherit, L},
    Row{"CourseTimeArrows", Kind::Custom, "IMRGroupBox", 808, 307, 13, 23, "", "", kInherit, L},
    Row{"CourseDRArrows", Kind::Custom, "IMRGroupBox", 808, 277, 13, 23, "", "", kInherit, L},
    Row{"CourseRBEArrows", Kind::Custom, "IMRGroupBox", 808, 337, 13, 23, "", "", kInherit, L},
    Row{"CourseDoseRxPctArrows", Kind::Custom, "IMRGroupBox", 807, 367, 13, 23, "",
        "", kInherit, L},
    Row{"CourseDoseTxPctArrows", Kind::Custom, "IMRGroupBox", 512, 367, 13, 23, "",
        "", kInherit, L},
    Row{"CourseDoseTxPct", Kind::TextField, "IMRGroupBox", 445, 368, 60, 20, "",
        "<qt>BED will be calculated to this % of the prescribed (Rx) dose. To calculate BED to "
        "the Rx target volume set this field to 100%. If a critical site receives a dose "
        "different from the Rx dose (e.g. cord dose is 105% of the Rx dose) enter the difference "
        "here to calculate BED to the critical site.</qt>", kInherit, L},
    Row{"CourseTxPctLabel", Kind::Label, "IMRGroupBox", 321, 368, 116, 20, "Calculate dose to:",
        "", kInherit, R},
    Row{"CourseTxPctLabel1", Kind::Label, "IMRGroupBox", 534, 368, 79, 20, "% of the Rx",
        "", kInherit, L},
    Row{"CourseRxF2Label", Kind::Label, "IMRGroupBox", 831, 368, 119, 20, "Dose/frac=000.0 cGy",
        "", kInherit, L},
    Row{"MakeupBtn", Kind::Custom, "IMRGroupBox", 511, 22, 110, 24, "Makeup...",
        "opens the makeup course calculator.", kInherit, L},
    Row{"ResetBtn", Kind::PushButton, "", 880, 646, 100, 20, "New Patient",
        "Resets the calculator to default values.", kInherit, L},
    Row{"HelpBtn", Kind::PushButton, "", 110, 646, 100, 20, "User Guide",
        "<qt>Opens a local copy of the user guide in your web browser. Note: the internet "
        "version of the user guide may contain more up-to-date information than your local "
        "version. You can access the internet version from the Help menu. </qt>", kInherit, L},
    Row{"PrintBtn", Kind::PushButton, "", 20, 646, 80, 20, "Print",
        "Prints the calculation.", kInherit, L},
    Row{"CalendarBtn", Kind::Custom, "", 387, 644, 155, 24, "Course Calendar",
        "Opens the Course Calendar window.", kInherit, L},
    Row{"PreviewBtn", Kind::Custom, "", 222, 644, 155, 24, "Document Preview",
        "<qt>Opens the document preview window and sets the displayed document to be the "
        "Velquin.</qt>", kInherit, L},
    Row{"SaveBtn", Kind::PushButton, "", 720, 646, 150, 20, "Save to Database",
        "Saves the current patient in the SQL database.", kInherit, L},
    Row{"PatientDatabaseBtn", Kind::Custom, "", 552, 644, 155, 24, "Patient Database",
        "Opens the Patient Database window.", kInherit, L},
    // Beside the group's title, over the course list: a course that reaches past the years the
    // holiday set lists its moving holidays for says so here; empty otherwise.
    Row{"HolidayHorizonText", Kind::Label, "IMRGroupBox", 260, 0, 686, 16, "", "", kInherit, R,
        true},

};
// clang-format on

} // namespace

// Places add up through the parents: InclText at (8, 11) in GroupBox11 stands at 20 + 322 + 8 =
// 350 and 238 + 305 + 11 = 554 of the content area, so moving a group moves all it holds. Each
// parent's row comes before the rows that name it, and a moved row must keep to that. Order also
// settles overlaps: CourseListBox reaches y 50 + 142 = 192 and TotalsListBox starts at 191, so the
// later totals list covers the shared pixel line. The window's code finds controls by these names
// as strings, so a renamed row compiles but is no longer found.
std::span<const controls::Row> VelquinWndwLayout() {
    // The span points straight into kRows and copies nothing. That is sound because a constexpr
    // array at namespace scope lives as long as the program, so a caller may keep the span; the
    // rows are const and can't be changed through it. The length comes from the array's type,
    // which is deduced from the list, so a row added or removed needs no count updated. The
    // deduction needs every element to have the same type, which is why each entry must be spelled
    // Row{...} and not as bare braces.
    return kRows;
}
