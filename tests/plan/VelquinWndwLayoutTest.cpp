// The plan window's controls: names, kinds, parents and places in window coordinates, the
// order of construction, and initial captions, rows and states.
#include "PlanWindowFixture.h"

#include "LayoutRows.h"

#include "kit/PlanCanvas.h"
#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

// One expected control. A row's position counts as much as its fields, because row i is compared
// with entry i of Controls(). A control added in the middle of construction needs its row at the
// same index, or the rows after it are compared with the wrong controls.
struct ControlRow {
    // Also the key that other rows use in their parent field: renaming GroupBox11 here means
    // changing the InclText row as well.
    const char* name;
    // Handed to inherits(), so it must be spelled as the meta-object spells it. A class derived
    // from the named one passes too.
    const char* kind;   // the widget class the control is built as
    const char* parent; // empty: the window itself
    // Nested controls are not given relative to their parent. InclText at (350, 554) lies in
    // GroupBox11 at (342, 543), so inside that box it sits at (8, 11). Moving a group box
    // therefore changes the rows of its children as well as its own.
    QRect rect;         // window coordinates
};

// Every control in order of construction.
const ControlRow kControls[] = {
    {"GroupBox10", "QGroupBox", "", {20, 8, 670, 100}},
    {"StaticText26", "QLabel", "GroupBox10", {32, 19, 110, 20}},
    {"PatientPopupArrow", "PopupArrow", "GroupBox10", {355, 25, 10, 10}},
    {"StaticText42", "QLabel", "GroupBox10", {382, 19, 89, 20}},
    {"PatientInfoBtn", "QPushButton", "GroupBox10", {603, 79, 75, 20}},
    {"PatientSitePopup", "PopupArrow", "GroupBox10", {355, 54, 10, 10}},
    {"StaticText1", "QLabel", "GroupBox10", {32, 49, 110, 20}},
    {"PatientMaleBtn", "QRadioButton", "GroupBox10", {148, 79, 75, 20}},
    {"StaticText2", "QLabel", "GroupBox10", {32, 79, 75, 20}},
    {"PatientFemaleBtn", "QRadioButton", "GroupBox10", {231, 79, 75, 20}},
    {"StaticText43", "QLabel", "GroupBox10", {382, 79, 89, 20}},
    {"StaticText63", "QLabel", "GroupBox10", {382, 49, 89, 20}},
    {"PatientName", "QLineEdit", "GroupBox10", {148, 19, 200, 20}},
    {"PatientID", "QLineEdit", "GroupBox10", {478, 19, 200, 20}},
    {"PatientSite", "QLineEdit", "GroupBox10", {148, 49, 200, 20}},
    {"PatientMisc", "QLineEdit", "GroupBox10", {478, 49, 200, 20}},
    {"PatientRevision", "QLineEdit", "GroupBox10", {478, 79, 100, 20}},
    {"GroupBox1", "QGroupBox", "", {710, 8, 270, 100}},
    {"StaticText41", "QLabel", "GroupBox1", {727, 79, 65, 20}},
    {"StaticText27", "QLabel", "GroupBox1", {727, 19, 65, 20}},
    {"DoctorPopupArrow", "PopupArrow", "GroupBox1", {953, 24, 10, 10}},
    {"UserPopupArrow", "PopupArrow", "GroupBox1", {953, 84, 10, 10}},
    {"StaticText28", "QLabel", "GroupBox1", {727, 49, 65, 20}},
    {"ResidentPopupArrow", "PopupArrow", "GroupBox1", {953, 54, 10, 10}},
    {"DoctorName", "QLineEdit", "GroupBox1", {797, 19, 150, 20}},
    {"ResidentName", "QLineEdit", "GroupBox1", {797, 49, 150, 20}},
    {"PlannerName", "QLineEdit", "GroupBox1", {797, 79, 150, 20}},
    {"GroupBox6", "QGroupBox", "", {20, 116, 960, 110}},
    {"ProlifCheckBox", "QCheckBox", "GroupBox6", {85, 187, 70, 20}},
    {"ABMenu", "QComboBox", "GroupBox6", {85, 157, 210, 20}},
    {"ABMenuTitle", "QLabel", "GroupBox6", {32, 157, 50, 20}},
    {"BioModelMenu", "QComboBox", "GroupBox6", {85, 127, 135, 20}},
    {"StaticText22", "QLabel", "GroupBox6", {32, 127, 50, 20}},
    {"AcuteBtn", "QRadioButton", "GroupBox6", {470, 157, 65, 20}},
    {"LateBtn", "QRadioButton", "GroupBox6", {470, 187, 65, 20}},
    {"GenericBtn", "QCheckBox", "GroupBox6", {160, 187, 70, 20}},
    {"StaticText23", "QLabel", "GroupBox6", {32, 187, 50, 20}},
    {"StdBiologyBtn", "QPushButton", "GroupBox6", {235, 187, 59, 20}},
    {"Separator1", "QFrame", "GroupBox6", {460, 128, 5, 85}},
    {"BEDCanvas", "PlanCanvas", "GroupBox6", {540, 126, 426, 84}},
    {"StdFormula", "PlanCanvas", "GroupBox6", {540, 211, 426, 12}},
    {"AlphaBetaCanvas", "PlanCanvas", "GroupBox6", {306, 126, 30, 20}},
    {"AlphaBetaLabel", "QLabel", "GroupBox6", {470, 127, 65, 20}},
    {"AlphaBetaField", "QLineEdit", "GroupBox6", {341, 127, 45, 20}},
    {"DTField", "QLineEdit", "GroupBox6", {341, 157, 45, 20}},
    {"Use2ABCheckBox", "QCheckBox", "GroupBox6", {408, 158, 20, 20}},
    {"Use2ABCanvas", "PlanCanvas", "GroupBox6", {428, 158, 30, 20}},
    {"DTCanvas", "PlanCanvas", "GroupBox6", {305, 157, 30, 20}},
    {"AlphaBetaArrows", "UpDownArrows", "GroupBox6", {392, 126, 13, 23}},
    {"DTArrows", "UpDownArrows", "GroupBox6", {392, 156, 13, 23}},
    {"LQModeMenu", "QComboBox", "GroupBox6", {230, 127, 65, 20}},
    {"UseTangentCheckBox", "QCheckBox", "GroupBox6", {408, 187, 50, 20}},
    {"GARatioField", "QLineEdit", "GroupBox6", {341, 187, 45, 20}},
    {"GARatioArrows", "UpDownArrows", "GroupBox6", {392, 186, 13, 23}},
    {"GARatioCanvas", "PlanCanvas", "GroupBox6", {306, 186, 30, 20}},
    {"Separator2", "QFrame", "GroupBox6", {299, 128, 5, 85}},
    {"IMRGroupBox", "QGroupBox", "", {20, 238, 960, 400}},
    {"AbsDoseInNumDays", "QLabel", "IMRGroupBox", {129, 261, 201, 22}},
    {"StaticText12", "QLabel", "IMRGroupBox", {32, 546, 130, 20}},
    {"CourseNumFLabel", "QLabel", "IMRGroupBox", {32, 576, 81, 20}},
    {"CourseRxFLabel", "QLabel", "IMRGroupBox", {32, 606, 138, 20}},
    {"CourseTimeLabel", "QLabel", "IMRGroupBox", {630, 546, 120, 20}},
    {"CourseDRLabel", "QLabel", "IMRGroupBox", {630, 516, 120, 20}},
    {"CourseBIDCheckBox", "QCheckBox", "IMRGroupBox", {120, 576, 50, 20}},
    {"CourseTDLock", "QRadioButton", "IMRGroupBox", {270, 546, 63, 20}},
    {"CourseNumFLock", "QRadioButton", "IMRGroupBox", {270, 576, 63, 20}},
    {"CourseRxFLock", "QRadioButton", "IMRGroupBox", {270, 606, 63, 20}},
    {"CourseTimeLock", "QRadioButton", "IMRGroupBox", {852, 546, 60, 20}},
    {"CourseDRLock", "QRadioButton", "IMRGroupBox", {852, 516, 60, 20}},
    {"CourseTypeMenu", "QComboBox", "IMRGroupBox", {445, 484, 105, 20}},
    {"CourseIsotopeMenu", "QComboBox", "IMRGroupBox", {445, 516, 105, 20}},
    {"CourseRBELabel", "QLabel", "IMRGroupBox", {710, 576, 40, 20}},
    {"StaticText60", "QLabel", "IMRGroupBox", {370, 484, 65, 20}},
    {"CourseRadionuclideLabel", "QLabel", "IMRGroupBox", {347, 516, 88, 20}},
    {"BevelButton0", "QPushButton", "IMRGroupBox", {32, 451, 105, 22}},
    {"BevelButton1", "QPushButton", "IMRGroupBox", {150, 451, 105, 22}},
    {"BevelButton2", "QPushButton", "IMRGroupBox", {268, 451, 105, 22}},
    {"BevelButton3", "QPushButton", "IMRGroupBox", {387, 451, 105, 22}},
    {"StaticText62", "QLabel", "IMRGroupBox", {32, 484, 37, 20}},
    {"CourseIncludeCheckBox", "QCheckBox", "IMRGroupBox", {624, 484, 80, 20}},
    {"CourseThalfLabel", "QLabel", "IMRGroupBox", {557, 515, 60, 20}},
    {"CourseTitlePopupArrow", "PopupArrow", "IMRGroupBox", {350, 489, 10, 10}},
    {"CourseTxDaysPerWkMenu", "QComboBox", "IMRGroupBox", {179, 516, 60, 20}},
    {"CourseTxDaysLabel", "QLabel", "IMRGroupBox", {32, 516, 97, 20}},
    {"CourseListBox", "PlanListBox", "IMRGroupBox", {32, 288, 934, 142}},
    {"ESCBtn", "QToolButton", "IMRGroupBox", {647, 260, 210, 24}},
    {"BevelButton4", "QPushButton", "IMRGroupBox", {505, 451, 105, 22}},
    {"BevelButton5", "QPushButton", "IMRGroupBox", {624, 451, 105, 22}},
    {"BevelButton6", "QPushButton", "IMRGroupBox", {742, 451, 105, 22}},
    {"BevelButton7", "QPushButton", "IMRGroupBox", {861, 451, 105, 22}},
    {"AbsDoseLabel", "QLabel", "IMRGroupBox", {26, 261, 95, 22}},
    {"CourseSimCheckBox", "QCheckBox", "IMRGroupBox", {742, 484, 105, 20}},
    {"TotalsListBox", "PlanListBox", "IMRGroupBox", {32, 429, 934, 17}},
    {"GroupBox11", "QGroupBox", "IMRGroupBox", {342, 543, 280, 55}},
    {"InclText", "QTextEdit", "GroupBox11", {350, 554, 264, 38}},
    {"CoursePlanCheckBox", "QCheckBox", "IMRGroupBox", {861, 484, 110, 20}},
    {"CourseRxPctLabel", "QLabel", "IMRGroupBox", {644, 606, 107, 20}},
    {"CourseTitle", "QLineEdit", "IMRGroupBox", {73, 484, 270, 20}},
    {"CourseTD", "QLineEdit", "IMRGroupBox", {179, 546, 64, 20}},
    {"CourseNumF", "QLineEdit", "IMRGroupBox", {179, 576, 64, 20}},
    {"CourseRxF", "QLineEdit", "IMRGroupBox", {179, 606, 64, 20}},
    {"CourseDoseRxPct", "QLineEdit", "IMRGroupBox", {760, 606, 60, 20}},
    {"CourseDoseRate", "QLineEdit", "IMRGroupBox", {761, 516, 60, 20}},
    {"CourseTime", "QLineEdit", "IMRGroupBox", {761, 546, 60, 20}},
    {"CourseRBE", "QLineEdit", "IMRGroupBox", {761, 576, 60, 20}},
    {"GraphBtn", "QToolButton", "IMRGroupBox", {866, 260, 100, 24}},
    {"CourseSequence", "QLabel", "IMRGroupBox", {246, 516, 100, 20}},
    {"ToleranceBtn", "QToolButton", "IMRGroupBox", {334, 260, 185, 24}},
    {"CourseTDArrows", "UpDownArrows", "IMRGroupBox", {248, 545, 13, 23}},
    {"CourseNumFArrows", "UpDownArrows", "IMRGroupBox", {248, 575, 13, 23}},
    {"CourseRxFArrows", "UpDownArrows", "IMRGroupBox", {248, 605, 13, 23}},
    {"CourseTimeArrows", "UpDownArrows", "IMRGroupBox", {828, 545, 13, 23}},
    {"CourseDRArrows", "UpDownArrows", "IMRGroupBox", {828, 515, 13, 23}},
    {"CourseRBEArrows", "UpDownArrows", "IMRGroupBox", {828, 575, 13, 23}},
    {"CourseDoseRxPctArrows", "UpDownArrows", "IMRGroupBox", {827, 605, 13, 23}},
    {"CourseDoseTxPctArrows", "UpDownArrows", "IMRGroupBox", {532, 605, 13, 23}},
    {"CourseDoseTxPct", "QLineEdit", "IMRGroupBox", {465, 606, 60, 20}},
    {"CourseTxPctLabel", "QLabel", "IMRGroupBox", {341, 606, 116, 20}},
    {"CourseTxPctLabel1", "QLabel", "IMRGroupBox", {554, 606, 79, 20}},
    {"CourseRxF2Label", "QLabel", "IMRGroupBox", {851, 606, 119, 20}},
    {"MakeupBtn", "QToolButton", "IMRGroupBox", {531, 260, 110, 24}},
    {"ResetBtn", "QPushButton", "", {880, 646, 100, 20}},
    {"HelpBtn", "QPushButton", "", {110, 646, 100, 20}},
    {"PrintBtn", "QPushButton", "", {20, 646, 80, 20}},
    {"CalendarBtn", "QToolButton", "", {387, 644, 155, 24}},
    {"PreviewBtn", "QToolButton", "", {222, 644, 155, 24}},
    {"SaveBtn", "QPushButton", "", {720, 646, 150, 20}},
    {"PatientDatabaseBtn", "QToolButton", "", {552, 644, 155, 24}},
    {"HolidayHorizonText", "QLabel", "IMRGroupBox", {280, 238, 686, 16}},
};

} // namespace

// Walks the built controls and the expected rows in step, so a missing, extra or reordered control
// fails as surely as a misplaced one. The expected values are written out in kControls and not
// taken from the layout table the window is made from.
TEST_F(PlanWindowTest, EveryControlHasItsNameKindParentAndPlace) {
    // Must stop the test on a mismatch: the loop below indexes Controls() by row number and would
    // run past its end if the window had fewer controls than the table.
    ASSERT_EQ(window_->Controls().size(), std::size(kControls));
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        // Puts the row's name on each failure below, since a bare rectangle or pointer mismatch
        // would not tell which control it belongs to.
        SCOPED_TRACE(row.name);
        QWidget* control = window_->Controls()[i];
        // Checked by index, not looked up by name, which is what makes this a check of the order.
        // If two neighbours are swapped, both of their rows fail here.
        EXPECT_EQ(control->objectName(), QLatin1String(row.name)) << "construction order";
        // The actual class name is printed on failure, because inherits() itself only answers yes
        // or no.
        EXPECT_TRUE(control->inherits(row.kind)) << control->metaObject()->className();
        const QString parent = QLatin1String(row.parent);
        // Compares pointers to the direct parent. A row with an empty parent expects the content
        // widget, not the window object, as the controls are placed inside Content(). InclText
        // must report GroupBox11 and not the IMRGroupBox further out.
        EXPECT_EQ(control->parentWidget(),
                  parent.isEmpty() ? window_->Content() : Find<QWidget>(row.parent));
        // WindowRect brings the control into the coordinates of the table, so position and size
        // are settled in one comparison, however deeply the control is nested.
        EXPECT_EQ(WindowRect(control), row.rect);
    }
}

// Compares pointers from two routes to a control, the window's typed accessor and the fixture's
// Find, so a second widget under the same name or a wrong cast in either route would show up.
TEST_F(PlanWindowTest, KindsAreTheAccessorsKinds) {
    // The accessor of a control returns the one object construction registered, typed.
    EXPECT_EQ(window_->Control<QPushButton>("BevelButton5"), Find<QPushButton>("BevelButton5"));
    // Object names count from 0 and captions from 1, so button 5 reads "Course 6".
    EXPECT_EQ(window_->Control<QPushButton>("BevelButton5")->text(), "Course 6");
    EXPECT_EQ(window_->Control<QToolButton>("ESCBtn"), Find<QToolButton>("ESCBtn"));
    // Both sides use the accessor: asking twice must give the same object, not a fresh one.
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF"), window_->Control<QLineEdit>("CourseNumF"));
    EXPECT_EQ(window_->Control<QCheckBox>("GenericBtn"), Find<QCheckBox>("GenericBtn"));
    EXPECT_EQ(window_->Control<PopupArrow>("PatientSitePopup"),
              Find<PopupArrow>("PatientSitePopup"));
    // The two parent checks from here on follow the deepest nesting in kControls, one level at a
    // time: InclText in GroupBox11, and GroupBox11 in IMRGroupBox.
    EXPECT_EQ(window_->Control<QTextEdit>("InclText")->parentWidget(),
              window_->Control<QGroupBox>("GroupBox11"));
    EXPECT_EQ(window_->Control<QGroupBox>("GroupBox11")->parentWidget(),
              window_->Control<QGroupBox>("IMRGroupBox"));
}

// The window is made from its layout table: each row's control under its name, in its parent and
// place, with the row's caption, tooltip and kind, in the table's order.
TEST_F(ConstructedPlanWindowTest, ControlsAreTheRowsOfTheLayoutTable) {
    // The expectation here is the window's own layout table, so a rectangle changed in that table
    // moves the control and still passes. EveryControlHasItsNameKindParentAndPlace holds the
    // separate copy that such a change has to be entered in too.
    gui::ExpectControlsOfRows(*window_, window_->Content(), VelquinWndwLayout());
}

// Each control is held against its direct parent only. That is enough for the whole chain: if
// InclText lies in GroupBox11 and GroupBox11 in IMRGroupBox, InclText lies in IMRGroupBox.
TEST_F(PlanWindowTest, ChildrenLieInsideTheirParents) {
    // The same 1000 by 680 that FrameIsAFixedWindowWithItsTitle demands of Content(); a new window
    // size has to be entered in both places.
    const QRect content(0, 0, 1000, 680);
    for (QWidget* control : window_->Controls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Top-level controls are measured against the content area, which starts at (0, 0). For
        // the others the parent's rectangle is converted to window coordinates, so that both
        // rectangles share one origin.
        const QRect parent = control->parentWidget() == window_->Content()
                                 ? content
                                 : WindowRect(control->parentWidget());
        // Touching an edge still counts as inside. HolidayHorizonText needs this, as its top of
        // 238 is also the top of IMRGroupBox.
        EXPECT_TRUE(parent.contains(WindowRect(control)));
    }
}

// A fixed size shows in two ways: the minimum and maximum sizes agree, and the maximize button is
// absent while minimize and close remain.
TEST_F(PlanWindowTest, FrameIsAFixedWindowWithItsTitle) {
    EXPECT_EQ(ShownTitle(window_), "Velquin Planner for Radiation Therapy");
    EXPECT_EQ(window_->Content()->size(), QSize(1000, 680));
    EXPECT_TRUE(window_->isVisible());
    // Equal limits leave the user no size to drag to, whatever the frame adds around the content.
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_NE(window_->menuBar(), nullptr);
    // The last word is appended here, so the group box's own title must be exactly "Integrated
    // Multicourse Regimen (IMR)", with no trailing space.
    EXPECT_EQ(window_->Control<QGroupBox>("IMRGroupBox")->title() + " Calendar",
              "Integrated Multicourse Regimen (IMR) Calendar");
}

// Runs on the constructed fixture, so placeholders such as "0000 cGy" and "Dose/frac=000.0 cGy"
// are expected as they stand, before any plan values are written over them.
TEST_F(ConstructedPlanWindowTest, CaptionsAndTexts) {
    const std::pair<const char*, const char*> captions[] = {
        {"StaticText26", "Patient name:"},
        {"StaticText42", "Patient ID:"},
        {"PatientInfoBtn", "More..."},
        {"StaticText1", "Treatment site:"},
        {"PatientMaleBtn", "Male"},
        {"PatientFemaleBtn", "Female"},
        {"StaticText43", "Version:"},
        {"StaticText63", "Misc:"},
        {"StaticText41", "Plan by:"},
        {"StaticText27", "Doctor:"},
        {"StaticText28", "Resident:"},
        {"ProlifCheckBox", "Include"},
        {"ABMenuTitle", "Library:"},
        {"StaticText22", "Model:"},
        {"AcuteBtn", "Acute"},
        {"LateBtn", "Late"},
        {"GenericBtn", "Generic"},
        {"StaticText23", "Repop:"},
        {"StdBiologyBtn", "Set..."},
        {"AlphaBetaLabel", "Reactions:"},
        {"Use2ABCheckBox", ""},
        {"UseTangentCheckBox", "Tan"},
        {"AbsDoseInNumDays", "0000 cGy"},
        {"StaticText12", "Total dose (cGy):"},
        {"CourseNumFLabel", "# Fractions:"},
        {"CourseRxFLabel", "Rx fraction (cGy):"},
        {"CourseTimeLabel", "Time/fraction (hr):"},
        {"CourseDRLabel", "Dose rate (cGy/hr):"},
        {"CourseBIDCheckBox", "BID"},
        {"CourseTDLock", "Lock"},
        {"CourseDRLock", "Lock"},
        {"CourseRBELabel", "RBE:"},
        {"StaticText60", "Modality:"},
        {"CourseRadionuclideLabel", "Radionuclide:"},
        {"StaticText62", "Title:"},
        {"CourseIncludeCheckBox", "Include"},
        {"CourseThalfLabel", ""},
        {"CourseTxDaysLabel", "Tx days/week:"},
        {"ESCBtn", "Equivalent Single Course"},
        {"AbsDoseLabel", "Absolute dose:"},
        {"CourseSimCheckBox", "Simulation"},
        {"CoursePlanCheckBox", "RTP complete"},
        {"CourseRxPctLabel", "Rx to % isodose:"},
        {"GraphBtn", "Graphs"},
        {"CourseSequence", "Concomitant"},
        {"ToleranceBtn", "Normal Tissue Tolerance..."},
        {"CourseTxPctLabel", "Calculate dose to:"},
        {"CourseTxPctLabel1", "% of the Rx"},
        {"CourseRxF2Label", "Dose/frac=000.0 cGy"},
        {"MakeupBtn", "Makeup..."},
        {"ResetBtn", "New Patient"},
        {"HelpBtn", "User Guide"},
        {"PrintBtn", "Print"},
        {"CalendarBtn", "Course Calendar"},
        {"PreviewBtn", "Document Preview"},
        {"SaveBtn", "Save to Database"},
        {"PatientDatabaseBtn", "Patient Database"},
    };
    // One loop serves labels, push buttons, tool buttons, check boxes and radio buttons, because
    // each of these has a Qt property named "text". Group boxes have a title instead and are
    // checked separately below.
    for (const auto& [name, caption] : captions) {
        SCOPED_TRACE(name);
        QWidget* control = Find<QWidget>(name);
        // Stops the test at a name that finds nothing, before the pointer is used on the next
        // line.
        ASSERT_NE(control, nullptr);
        const QString text = control->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(caption));
    }
    // The course buttons are numbered from 0 and captioned from 1: BevelButton0 is "Course 1" and
    // BevelButton7 is "Course 8". The temporary byte array with the name lives until the call to
    // Find has returned.
    for (int i = 0; i < 8; ++i) {
        auto* button = Find<QPushButton>(QStringLiteral("BevelButton%1").arg(i).toLatin1());
        EXPECT_EQ(button->text(), QStringLiteral("Course %1").arg(i + 1));
    }
    // IMRGroupBox is left out because it does carry a title, which FrameIsAFixedWindowWithItsTitle
    // compares.
    for (const char* name : {"GroupBox10", "GroupBox1", "GroupBox6", "GroupBox11"}) {
        EXPECT_TRUE(Find<QGroupBox>(name)->title().isEmpty()) << name;
    }
}

TEST_F(PlanWindowTest, RightAlignedLabels) {
    // Alignment is a set of flags. Masking with AlignRight looks at the horizontal part alone, so
    // the vertical alignment of a label may change without failing here.
    for (const char* name :
         {"StaticText42", "StaticText43", "StaticText63", "CourseTimeLabel", "CourseDRLabel",
          "CourseRBELabel", "StaticText60", "CourseRadionuclideLabel", "AbsDoseLabel",
          "CourseRxPctLabel", "CourseTxPctLabel"}) {
        EXPECT_TRUE(Find<QLabel>(name)->alignment() & Qt::AlignRight) << name;
    }
    for (const char* name : {"StaticText26", "StaticText41", "CourseSequence", "CourseTxPctLabel1",
                             "CourseRxF2Label", "AbsDoseInNumDays"}) {
        EXPECT_TRUE(Find<QLabel>(name)->alignment() & Qt::AlignLeft) << name;
    }
}

// A tooltip may arrive in two forms, plain text or rich text marked by a leading <qt>. The table
// holds the bare words for both, and the form found decides how they are compared.
TEST_F(PlanWindowTest, TooltipsCarryTheirWordsAndLongOnesWrap) {
    const std::pair<const char*, const char*> tips[] = {
        {"PatientName", "Enter the patient name here."},
        {"PlannerName", "Enter the planner's name here."},
        {"ESCBtn", "Opens the ESC window."},
        {"MakeupBtn", "opens the makeup course calculator."},
        {"CourseTD", "The total dose."},
        {"CourseTypeMenu", "Select the modality to be used to deliver the treatment."},
        {"HelpBtn", "Opens a local copy of the user guide in your web browser. Note: the "
                    "internet version of the user guide may contain more up-to-date "
                    "information than your local version. You can access the internet version "
                    "from the Help menu. "},
        {"CourseDoseRxPct", "The % isodose line to which the prescribed dose per fraction (in "
                            "cGy) is being delivered. For most calculations simply set this "
                            "field to 100%."},
        {"PatientRevision", "Enter an optional version identifier (e.g. 1,2,2a,3b, etc...) for "
                            "the plan here."},
        {"BevelButton7", "When this button is enabled, the buttons, menus and edit fields below "
                         "apply to the indicated course."},
    };
    for (const auto& [name, words] : tips) {
        SCOPED_TRACE(name);
        const QString tip = Find<QWidget>(name)->toolTip();
        const QString expected = QString::fromUtf8(words);
        // The form is read from the tooltip itself, and the length is then checked against it. The
        // words for CourseTypeMenu have 56 characters, so they would fail the limit of 60 if they
        // came as rich text.
        if (tip.startsWith(QLatin1String("<qt>"))) {
            // Rich text so that the tooltip wraps; the words themselves are unchanged.
            EXPECT_GT(expected.size(), 60);
            // Rich text holds the words in escaped form, so the expected words are escaped in the
            // same way. It is a search and not an equality because the markup stands around them.
            EXPECT_TRUE(tip.contains(expected.toHtmlEscaped())) << tip.toStdString();
        } else {
            // Plain text must match to the character, with no escaping applied.
            EXPECT_EQ(tip, expected);
        }
    }
    // The words for HelpBtn end in a space. Finding it directly before the closing tag shows that
    // the text was wrapped without being trimmed.
    EXPECT_TRUE(window_->Control<QPushButton>("HelpBtn")->toolTip().endsWith(
        QLatin1String("Help menu. </qt>")));
    // Controls that offer no tooltip at all, among them two push buttons, so an empty tooltip on
    // these is intended.
    for (const char* name : {"StaticText26", "CourseTDArrows", "TotalsListBox", "InclText",
                             "GroupBox6", "BEDCanvas", "PatientInfoBtn", "StdBiologyBtn"}) {
        EXPECT_TRUE(Find<QWidget>(name)->toolTip().isEmpty()) << name;
    }
}

// Row order is part of the expectation, since the lists are compared as a whole. On the
// constructed window ABMenu has no rows yet, so this is the one menu expected to be empty.
TEST_F(ConstructedPlanWindowTest, PopupMenusHaveTheirRowsAndShowTheFirst) {
    const std::pair<const char*, QStringList> menus[] = {
        {"ABMenu", {}},
        {"BioModelMenu", {"Linear Quadratic", "TDF"}},
        {"LQModeMenu", {"LQ", "LQ-L"}},
        {"CourseTypeMenu", {"EBRT", "SBRT", "SRS", "HDR", "LDR", "Perm"}},
        {"CourseIsotopeMenu",
         {"Co-60", "Pd-103", "Ru-106", "I-125", "Cs-131", "Cs-137", "Ir-192", "Au-198", "Rn-222",
          "Ra-226", "Other"}},
        {"CourseTxDaysPerWkMenu", {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto& [name, rows] : menus) {
        SCOPED_TRACE(name);
        auto* menu = Find<QComboBox>(name);
        QStringList shown;
        for (int i = 0; i < menu->count(); ++i) {
            shown << menu->itemText(i);
        }
        EXPECT_EQ(shown, rows);
        // A combo box without rows has no current one and reports -1. The others must stand on row
        // 0, such as "EBRT" for CourseTypeMenu.
        EXPECT_EQ(menu->currentIndex(), rows.isEmpty() ? -1 : 0);
    }
}

// Uses the constructed fixture because opening the window fills in values from the plan. What is
// seen here comes from construction alone.
TEST_F(ConstructedPlanWindowTest, InitialStatesBeforeTheFirstRefresh) {
    for (QLineEdit* field : window_->findChildren<QLineEdit*>()) {
        // findChildren searches all levels and would also return the line edit that an editable
        // combo box keeps inside itself. Such an edit is not a field of the window, so it is
        // passed over.
        if (field->parentWidget() && field->parentWidget()->inherits("QComboBox")) {
            continue;
        }
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
        EXPECT_FALSE(field->isReadOnly());
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
        // 32767 is the default limit of QLineEdit, so no field has been given a shorter one.
        EXPECT_EQ(field->maxLength(), 32767);
    }
    for (QRadioButton* radio : window_->findChildren<QRadioButton*>()) {
        EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    }
    for (QCheckBox* box : window_->findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    for (QWidget* control : window_->Controls()) {
        const QString name = control->objectName();
        // Comparing with the result of the name test covers both directions: CourseThalfLabel has
        // to be hidden, and a second hidden control fails as well. isHidden() looks at the
        // control's own state, not at whether an ancestor is shown.
        EXPECT_EQ(control->isHidden(), name == "CourseThalfLabel") << name.toStdString();
        // isEnabled() is also false inside a disabled parent, so this requires the group boxes to
        // be enabled too. TotalsListBox is the one exception, in keeping with
        // TotalsListTakesNoClick.
        EXPECT_EQ(control->isEnabled(), name != "TotalsListBox") << name.toStdString();
    }
    EXPECT_TRUE(window_->Control<QTextEdit>("InclText")->isReadOnly());
    EXPECT_TRUE(window_->Control<QTextEdit>("InclText")->toPlainText().isEmpty());
    // Base is the background behind the text. It has to be white even though the box is read-only.
    EXPECT_EQ(window_->Control<QTextEdit>("InclText")->palette().color(QPalette::Base),
              QColor(Qt::white));
    // Picture and no picture are both expected outcomes here: ESCBtn and GraphBtn carry an icon
    // while ToleranceBtn has text only, and BEDCanvas has a backdrop while StdFormula has none.
    EXPECT_FALSE(window_->Control<QToolButton>("ESCBtn")->icon().isNull());
    EXPECT_FALSE(window_->Control<QToolButton>("GraphBtn")->icon().isNull());
    EXPECT_TRUE(window_->Control<QToolButton>("ToleranceBtn")->icon().isNull());
    EXPECT_FALSE(window_->Control<PlanCanvas>("BEDCanvas")->Backdrop().isNull());
    EXPECT_TRUE(window_->Control<PlanCanvas>("StdFormula")->Backdrop().isNull());
}

// The widths add up to 934, the width both lists have in kControls, so widening one column means
// taking the same amount from another. The test needs an opened window, since rows and model
// headers are filled in then.
TEST_F(PlanWindowTest, CourseListColumnsFillItsWidthAndShowEightRows) {
    // "# Days" and the BED columns are wide enough for a year-long course and an LQ-L value; the
    // title gives up the room.
    const int widths[] = {30, 160, 30, 55, 65, 45, 65, 90, 90, 57, 78, 78, 50, 41};
    // The list is filled when the window opens, which renames the model columns: the
    // linear-quadratic model with the acute tissue shown, as the defaults have it.
    ASSERT_EQ(gTissue.bioModel, 0);
    // The two BED headers expected below depend on this setting and on the model, so a different
    // default stops the test here instead of showing up as a header mismatch.
    ASSERT_TRUE(gAcute);
    const QStringList headers = {"#",       "Course Title", "Incl.",      "Modality", "Total Dose",
                                 "# Frac.", "Rx Frac.",     "Start Date", "End Date", "# Days",
                                 "A BEDn",  "L BEDn",       "Repop.",     "Gap"};
    PlanListBox* courses = window_->Control<PlanListBox>("CourseListBox");
    PlanListBox* totals = window_->Control<PlanListBox>("TotalsListBox");
    // Both counts must hold before the loop runs: it goes to column 13 in either list, and a
    // column without a header item would give a null pointer there.
    ASSERT_EQ(courses->columnCount(), 14);
    ASSERT_EQ(totals->columnCount(), 14);
    // One row for each course slot, and the plan's totals.
    EXPECT_EQ(courses->rowCount(), 8);
    EXPECT_EQ(totals->rowCount(), 1);
    // Running sum of the widths before the current column. Column 1 starts at 30, column 2 at 30 +
    // 160 = 190 and column 3 at 220.
    int left = 0;
    for (int column = 0; column < 14; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(courses->horizontalHeaderItem(column)->text(), headers[column]);
        // Positions are checked besides sizes, so one wrong width shows at its own column and
        // shifts the start of the columns after it.
        EXPECT_EQ(courses->horizontalHeader()->sectionPosition(column), left);
        // The totals' columns stand exactly under the course list's.
        EXPECT_EQ(totals->horizontalHeader()->sectionPosition(column), left);
        // The last column is not held to its listed 41, because it takes whatever width the
        // viewport has left. The comparison of header length and viewport width after the loop
        // covers it.
        if (column < 13) {
            EXPECT_EQ(courses->horizontalHeader()->sectionSize(column), widths[column]);
        }
        left += widths[column];
    }
    // The last column ends at the viewport's right edge: no blank strip, no scroll bar.
    EXPECT_EQ(courses->horizontalHeader()->length(), courses->viewport()->width());
    // The header of the totals list is hidden but still defines its column widths, so its length
    // and positions can be measured like those of the course list.
    EXPECT_EQ(totals->horizontalHeader()->length(), totals->viewport()->width());
    EXPECT_EQ(courses->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With sections that take no click, a press on a header cannot select a whole column.
    EXPECT_FALSE(courses->horizontalHeader()->sectionsClickable());
    EXPECT_FALSE(courses->showGrid());
    EXPECT_TRUE(courses->horizontalHeader()->isVisible());
    EXPECT_FALSE(totals->horizontalHeader()->isVisible());

    // Eight course rows under the header fit the list's height, and one row the totals'.
    EXPECT_EQ(courses->verticalHeader()->sectionSize(0), 15);
    // Eight rows of 15 need 120 of the list's 142 pixels, which leaves at most 22 for the header
    // and any frame. A taller row or header would push the eighth course out of sight.
    EXPECT_GE(courses->viewport()->height(), 8 * 15);
    // The totals list is 17 high in kControls, so its single row of 15 leaves just 2 pixels to
    // spare.
    EXPECT_GE(totals->viewport()->height(), 15);
}
