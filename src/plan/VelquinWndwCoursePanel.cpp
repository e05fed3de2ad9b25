// The course panel: the plan's course list and totals, the eight course buttons, the editor of
// the active course, the panel's window buttons, and the row of window buttons below it.
#include "plan/VelquinWndw.h"

#include "app/NumericKeyFilters.h"
#include "app/WindowRegistry.h"
#include "plan/PlanFont.h"
#include "plan/PlanListBox.h"
#include "plan/PopupArrow.h"
#include "plan/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include <array>

namespace {

// The course list and the totals under it share these columns, so each total stands under the
// column it sums. "# Days" holds a course of a year with its T - 1 count ("361(360)") and the
// BED columns an LQ-L value with its model name ("264.00  LQ-L") in the bold active row; the
// title, the user's own text, gives up the room and is shortened with an ellipsis.
constexpr std::array<int, 14> kCourseColumnWidths = {30, 160, 30, 55, 65, 45, 65,
                                                     90, 90,  57, 78, 78, 50, 41};
// The list heights are worked out from this value. The totals list is 17 high, which is one row of
// 15 plus a 1-pixel frame above and below, so a change here means new heights for both lists.
constexpr int kListRowHeight = 15;

// The eight course buttons share this one string. It is built on the first call and lives until
// the program ends, so returning a reference to it is sound.
const QString& CourseButtonTooltip() {
    static const QString tooltip =
        QStringLiteral("When this button is enabled, the buttons, menus and edit fields below "
                       "apply to the indicated course.");
    return tooltip;
}

// Both lists are sized here and nowhere else, which keeps their columns in line. The widths add up
// to 934, the width given to both lists, so widening one column means narrowing another by the
// same amount.
void SetColumns(PlanListBox* list) {
    QHeaderView* header = list->horizontalHeader();
    for (int column = 0; column < static_cast<int>(kCourseColumnWidths.size()); ++column) {
        header->resizeSection(column, kCourseColumnWidths[static_cast<std::size_t>(column)]);
    }
    // The frame takes its width off both sides; the last column gives it up, so the columns
    // fill the list with neither a scroll bar nor a blank strip.
    const int last = static_cast<int>(kCourseColumnWidths.size()) - 1;
    // This replaces the width the loop has just given the last column. With a frame of 1 the
    // column shrinks from 41 to 39 and the sum from 934 to 932, exactly the room inside the frame.
    // The frame width is read once, so call this after anything that changes the frame.
    header->resizeSection(last, kCourseColumnWidths.back() - 2 * list->frameWidth());
    list->verticalHeader()->setDefaultSectionSize(kListRowHeight);
}

} // namespace

// Run this before the _CreateControls functions below, because they fetch IMRGroupBox by name and
// hang their controls on it. Positions are counted from the window's corner, not the panel's: a
// label at y 546 would lie outside a panel only 400 high, but it fits one that spans 238 to 638.
void VelquinWndw::BuildCoursePanelStart() {
    QGroupBox* panel = AddGroupBox("IMRGroupBox", nullptr, 20, 238, 960, 400,
                                   QStringLiteral("Integrated Multicourse Regimen (IMR)"));
    AddLabel("AbsDoseInNumDays", panel, 129, 261, 201, 22, QStringLiteral("0000 cGy"));
    AddLabel("StaticText12", panel, 32, 546, 130, 20, QStringLiteral("Total dose (cGy):"));
    AddLabel("CourseNumFLabel", panel, 32, 576, 81, 20, QStringLiteral("# Fractions:"));
}

// Builds the lock buttons, menus, course buttons and course list, while the entry fields that the
// locks govern are made in _CreateControls3. The two halves meet only through the course's lock
// numbers and the dirty flags, not through pointers between the controls.
void VelquinWndw::_CreateControls2() {
    const auto right = Qt::AlignRight;
    QGroupBox* panel = Group("IMRGroupBox");
    AddLabel("CourseRxFLabel", panel, 32, 606, 138, 20, QStringLiteral("Rx fraction (cGy):"));
    AddLabel("CourseTimeLabel", panel, 630, 546, 120, 20, QStringLiteral("Time/fraction (hr):"),
             right);
    AddLabel("CourseDRLabel", panel, 630, 516, 120, 20, QStringLiteral("Dose rate (cGy/hr):"),
             right);
    // The wiring used for the flagged controls here: the press handler raises the flag, and the
    // action handler returns at once unless it is raised, then clears it. A box ticked by the
    // program when another course is loaded therefore does not write back to the model. For BID
    // the action also recounts the course's days before the plan is recomputed.
    WireButton(AddCheckBox("CourseBIDCheckBox", panel, 120, 576, 50, 20, QStringLiteral("BID"),
                           QStringLiteral("When checked, the fractions will be delivered twice "
                                          "daily (BID).")),
               &courseBIDDirty, &VelquinWndw::CourseBIDCheckBox_MouseDown,
               &VelquinWndw::CourseBIDCheckBox_Action);
    // Stores 0 in EBRTLockedField. A new fraction count then sets the dose per fraction to total /
    // count, and a new dose sets the count, truncated to whole fractions: 5400 at a treated dose
    // of 200 gives 27, and at 210 the quotient 25.7 gives 25.
    WireButton(AddRadio("CourseTDLock", panel, 270, 546, 63, 20, QStringLiteral("Lock"),
                        QStringLiteral("Locks the total dose. When the total dose is locked, "
                                       "changing the dose per fraction field will therefore "
                                       "change the number of fractions in order to maintain the "
                                       "locked total dose.")),
               &courseTDLockDirty, &VelquinWndw::CourseTDLock_MouseDown,
               &VelquinWndw::CourseTDLock_Action);
    // Stores 1 in EBRTLockedField. A total of 5000 over 25 locked fractions sets 200 per fraction,
    // and a treated dose of 180 sets the total to 4500. With a count of 0 the dose per fraction
    // becomes 0 instead of a division by zero.
    WireButton(AddRadio("CourseNumFLock", panel, 270, 576, 63, 20, QStringLiteral("Lock"),
                        QStringLiteral("Locks the number of fractions. When the number of "
                                       "fractions is locked, changing the dose per fraction "
                                       "field will therefore change the total dose and vice "
                                       "versa.")),
               &courseNFLockDirty, &VelquinWndw::CourseNumFLock_MouseDown,
               &VelquinWndw::CourseNumFLock_Action);
    // The one lock button that serves two lock fields. It stores 2 in EBRTLockedField for types 0,
    // 1, 2 and 5, and 2 in LDRLockedField for type 3; for another type it stores nothing and only
    // refreshes the buttons. With 180 locked, 28 fractions give a total of 5040.
    WireButton(AddRadio("CourseRxFLock", panel, 270, 606, 63, 20, QStringLiteral("Lock"),
                        QStringLiteral("Locks the dose per fraction. When the dose per fraction "
                                       "is locked, changing the number of fractions field will "
                                       "therefore change the total dose and vice versa.")),
               &CourseRxFLockDirty, &VelquinWndw::CourseRxFLock_MouseDown,
               &VelquinWndw::CourseRxFLock_Action);
    // Stores 4 in LDRLockedField. With 10 hours locked, a dose rate of 50 sets the dose per
    // fraction to 500, and a treated dose of 600 sets the rate to 60. The total is then refreshed
    // from the new values.
    WireButton(AddRadio("CourseTimeLock", panel, 852, 546, 60, 20, QStringLiteral("Lock"),
                        QStringLiteral("Locks the implant time. When the time is locked, "
                                       "changing the dose rate field will therefore change the "
                                       "total dose and vice versa.")),
               &courseTimeLockDirty, &VelquinWndw::CourseTimeLock_MouseDown,
               &VelquinWndw::CourseTimeLock_Action);
    // Stores 3 in LDRLockedField. With a rate of 50 locked, a time of 12 hours sets 600 per
    // fraction, and a treated dose of 400 sets the time to 8 hours. A locked rate of 0 gives a
    // time of 0, not an infinite one.
    WireButton(AddRadio("CourseDRLock", panel, 852, 516, 60, 20, QStringLiteral("Lock"),
                        QStringLiteral("Locks the dose rate. When the dose rate is locked, "
                                       "changing the implant time field will therefore change "
                                       "the total dose and vice versa.")),
               &courseDRLockDirty, &VelquinWndw::CourseDRLock_MouseDown,
               &VelquinWndw::CourseDRLock_Action);
    // The order of these entries is not the course's type number. The field handlers treat type 3
    // as the LDR implant and type 4 as the permanent one, while LDR and Perm stand at rows 4 and 5
    // here, counting from 0. A row has to be converted before it is stored as a type, and moving
    // an entry affects that conversion.
    WirePopupMenu(
        AddPopupMenu("CourseTypeMenu", panel, 445, 484, 105, 20,
                     {QStringLiteral("EBRT"), QStringLiteral("SBRT"), QStringLiteral("SRS"),
                      QStringLiteral("HDR"), QStringLiteral("LDR"), QStringLiteral("Perm")},
                     QStringLiteral("Select the modality to be used to deliver the "
                                    "treatment.")),
        &courseTypeDirty, &VelquinWndw::CourseTypeMenu_MouseDown,
        &VelquinWndw::CourseTypeMenu_Change);
    WirePopupMenu(
        AddPopupMenu("CourseIsotopeMenu", panel, 445, 516, 105, 20,
                     {QStringLiteral("Co-60"), QStringLiteral("Pd-103"), QStringLiteral("Ru-106"),
                      QStringLiteral("I-125"), QStringLiteral("Cs-131"), QStringLiteral("Cs-137"),
                      QStringLiteral("Ir-192"), QStringLiteral("Au-198"), QStringLiteral("Rn-222"),
                      QStringLiteral("Ra-226"), QStringLiteral("Other")},
                     QStringLiteral("Select the radionuclide used for the brachytherapy "
                                    "treatment.")),
        &courseIsotopeDirty, &VelquinWndw::CourseIsotopeMenu_MouseDown,
        &VelquinWndw::CourseIsotopeMenu_Change);
    AddLabel("CourseRBELabel", panel, 710, 576, 40, 20, QStringLiteral("RBE:"), right);
    AddLabel("StaticText60", panel, 370, 484, 65, 20, QStringLiteral("Modality:"), right);
    AddLabel("CourseRadionuclideLabel", panel, 347, 516, 88, 20, QStringLiteral("Radionuclide:"),
             right);
    using CourseButtonDown = bool (VelquinWndw::*)(QPushButton*, int, int);
    using CourseButtonAction = void (VelquinWndw::*)(QPushButton*);
    // One row of the button tables. The flag points at a member of this window, not at anything
    // local, so it stays valid for the wired button after the tables are gone.
    struct CourseButton {
        const char* name;
        int left;
        bool* flag;
        CourseButtonDown mouseDown;
        CourseButtonAction action;
    };
    // The left edges step by 118 or 119 for buttons 105 wide, which leaves a gap of 13 or 14. The
    // last button of the second table ends at 861 + 105 = 966, level with the right edge of the
    // course list at 32 + 934.
    const CourseButton firstFour[] = {
        {"BevelButton0", 32, &course0BtnDirty, &VelquinWndw::BevelButton0_MouseDown,
         &VelquinWndw::BevelButton0_Action},
        {"BevelButton1", 150, &course1BtnDirty, &VelquinWndw::BevelButton1_MouseDown,
         &VelquinWndw::BevelButton1_Action},
        {"BevelButton2", 268, &course2BtnDirty, &VelquinWndw::BevelButton2_MouseDown,
         &VelquinWndw::BevelButton2_Action},
        {"BevelButton3", 387, &course3BtnDirty, &VelquinWndw::BevelButton3_MouseDown,
         &VelquinWndw::BevelButton3_Action},
    };
    const CourseButton lastFour[] = {
        {"BevelButton4", 505, &course4BtnDirty, &VelquinWndw::BevelButton4_MouseDown,
         &VelquinWndw::BevelButton4_Action},
        {"BevelButton5", 624, &course5BtnDirty, &VelquinWndw::BevelButton5_MouseDown,
         &VelquinWndw::BevelButton5_Action},
        {"BevelButton6", 742, &course6BtnDirty, &VelquinWndw::BevelButton6_MouseDown,
         &VelquinWndw::BevelButton6_Action},
        {"BevelButton7", 861, &course7BtnDirty, &VelquinWndw::BevelButton7_MouseDown,
         &VelquinWndw::BevelButton7_Action},
    };
    // The lambda captures this counter by reference, so it runs on across both calls: the first
    // four buttons become Course 1 to 4 and the last four Course 5 to 8. The object names count
    // from 0, so BevelButton4 reads Course 5. Swapping the two calls would put the wrong numbers
    // on the buttons.
    int courseNumber = 1;
    auto addCourseButtons = [&](const auto& buttons) {
        for (const CourseButton& button : buttons) {
            WireButton(AddPushButton(button.name, panel, button.left, 451, 105, 22,
                                     QStringLiteral("Course %1").arg(courseNumber++),
                                     CourseButtonTooltip()),
                       button.flag, button.mouseDown, button.action);
        }
    };
    addCourseButtons(firstFour);
    AddLabel("StaticText62", panel, 32, 484, 37, 20, QStringLiteral("Title:"));
    WireButton(AddCheckBox("CourseIncludeCheckBox", panel, 624, 484, 80, 20,
                           QStringLiteral("Include"),
                           QStringLiteral("Checking this box includes this course in schedules "
                                          "and includes BEDn from this course in the calculation "
                                          "of total BED.")),
               &courseIncludeDirty, &VelquinWndw::CourseIncludeCheckBox_MouseDown,
               &VelquinWndw::CourseIncludeCheckBox_Action);
    // Starts empty and hidden, just right of the radionuclide menu, which ends at 445 + 105 = 550.
    // Code that fills in the text must also show the label.
    QLabel* halfLife =
        AddLabel("CourseThalfLabel", panel, 557, 515, 60, 20, QString(), Qt::Alignment());
    halfLife->setFont(PlanFont(10));
    halfLife->setAutoFillBackground(true);
    halfLife->hide();
    // The arrow has a flag of its own. CourseTitle_TextChange tests courseTitleDirty instead, so a
    // title put into the field from this menu reaches the course only if that other flag is raised
    // before the text is written.
    WirePopupArrow(AddPopupArrow("CourseTitlePopupArrow", panel, 350, 489,
                                 QStringLiteral("Select a course title or enter manually in the "
                                                "title edit field.")),
                   &courseTitleDisclosureDirty,
                   &VelquinWndw::CourseTitlePopupArrow_ConstructContextualMenu,
                   &VelquinWndw::CourseTitlePopupArrow_ContextualMenuAction,
                   &VelquinWndw::CourseTitlePopupArrow_MouseDown);
    // Row and value differ by one: the entry "5" is row 4 counting from 0, so a handler that works
    // with the row must add 1 to get the days.
    WirePopupMenu(AddPopupMenu("CourseTxDaysPerWkMenu", panel, 179, 516, 60, 20,
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7")},
                               QStringLiteral("Select the number of treatment days per week.")),
                  &courseTxDaysPerWkDirty, &VelquinWndw::CourseTxDaysPerWkMenu_MouseDown,
                  &VelquinWndw::CourseTxDaysPerWkMenu_Change);
    AddLabel("CourseTxDaysLabel", panel, 32, 516, 97, 20, QStringLiteral("Tx days/week:"));

    PlanListBox* courses = AddListBox("CourseListBox", panel, 32, 288, 934, 142);
    // These fourteen labels follow the order of kCourseColumnWidths; "# Days", the tenth, gets the
    // tenth width, 57. A column added or moved here needs the same change in the widths, and in
    // whatever fills the rows of both lists.
    courses->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Course Title"), QStringLiteral("Incl."),
         QStringLiteral("Modality"), QStringLiteral("Total Dose"), QStringLiteral("# Frac."),
         QStringLiteral("Rx Frac."), QStringLiteral("Start Date"), QStringLiteral("End Date"),
         QStringLiteral("# Days"), QStringLiteral("Acute BEDn"), QStringLiteral("Late BEDn"),
         QStringLiteral("Repop."), QStringLiteral("Gap")});
    SetColumns(courses);
    courses->horizontalHeader()->setFont(PlanFont(10));
    // A header of 19 and eight rows of 15 take 139 of the list's 142 pixels, which leaves room for
    // a 1-pixel frame on each side. All eight courses therefore show without scrolling.
    courses->horizontalHeader()->setFixedHeight(kListRowHeight + 4);
    courses->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The list takes the keyboard focus by click or Tab, so it can be worked with the keys; the
    // totals list below is barred from focus.
    courses->setFocusPolicy(Qt::StrongFocus);
    WireCourseListBox();

    WireBevelButton(AddBevelButton("ESCBtn", panel, 647, 260, 210, 24,
                                   QStringLiteral("Equivalent Single Course"),
                                   QStringLiteral("Opens the ESC window."),
                                   QStringLiteral("CalculatorIcon_16x16.tif")),
                    &VelquinWndw::ESCBtn_Action);
    // Made last because Qt's default tab order follows the order of construction: the controls
    // created since the first call come between Course 4 and Course 5.
    addCourseButtons(lastFour);
}

void VelquinWndw::_CreateControls3() {
    QGroupBox* panel = Group("IMRGroupBox");
    AddLabel("AbsDoseLabel", panel, 26, 261, 95, 22, QStringLiteral("Absolute dose:"),
             Qt::AlignRight);
    WireButton(AddCheckBox("CourseSimCheckBox", panel, 742, 484, 105, 20,
                           QStringLiteral("Simulation"),
                           QStringLiteral("When a course is marked as a simulation it is "
                                          "included in scheduling functions but is not included "
                                          "in the calculation of total BED.")),
               &courseSimDirty, &VelquinWndw::CourseSimCheckBox_MouseDown,
               &VelquinWndw::CourseSimCheckBox_Action);

    // The list starts at 429 while the course list ends at 288 + 142 = 430. The one-pixel overlap
    // lets the two frames share a border line, so the totals look like a last row of the course
    // list.
    PlanListBox* totals = AddListBox("TotalsListBox", panel, 32, 429, 934, 17);
    // The course list's header names the columns for both. A hidden header still holds the section
    // sizes, so SetColumns works on it as usual.
    totals->horizontalHeader()->hide();
    SetColumns(totals);
    // The totals are output only: no focus, no selection, and disabled so that the row takes no
    // clicks.
    totals->setFocusPolicy(Qt::NoFocus);
    totals->setSelectionMode(QAbstractItemView::NoSelection);
    totals->setEnabled(false);
    WireTotalsListBox();

    // An untitled frame around the text area. The text area is the frame's child, yet its position
    // is still counted from the window: 350, 554 lies just inside a frame that starts at 342, 543.
    QGroupBox* frame = AddGroupBox("GroupBox11", panel, 342, 543, 280, 55, QString());
    AddTextArea("InclText", frame, 350, 554, 264, 38);

    // Ticking this is more than a label: the action stores planComplete and then runs
    // HandleTRChanged, as a dose edit does.
    WireButton(AddCheckBox("CoursePlanCheckBox", panel, 861, 484, 110, 20,
                           QStringLiteral("RTP complete"),
                           QStringLiteral("When checked, indicates that the treatment plan for "
                                          "this course has been completed. For example, check "
                                          "this box to identify a previous treatment for "
                                          "calculation of recovery from late reactions.")),
               &coursePlanDirty, &VelquinWndw::CoursePlanCheckBox_MouseDown,
               &VelquinWndw::CoursePlanCheckBox_Action);
    AddLabel("CourseRxPctLabel", panel, 644, 606, 107, 20, QStringLiteral("Rx to % isodose:"),
             Qt::AlignRight);
    // Any key is accepted here, and each edit rebuilds the course list so the name there keeps
    // pace with the typing. The calendar is refreshed only when the course is included.
    // HandleTRChanged is not run, since a name changes no dose.
    WireTextField(AddField("CourseTitle", panel, 73, 484, 270, 20,
                           QStringLiteral("The name of this course (e.g. Primary, Boost, "
                                          "etc...)")),
                  &courseTitleDirty, &VelquinWndw::CourseTitle_MouseDown,
                  &VelquinWndw::CourseTitle_KeyDown, &VelquinWndw::CourseTitle_TextChange);
    // The rule is applied at every keystroke, not when the field is left. Typing 5400 with 30
    // fractions locked stores 5, 54, 540 and 5400 in turn, and the dose per fraction ends at 180.
    // Each key press must raise the flag again, because the change before it cleared it.
    WireTextField(AddField("CourseTD", panel, 179, 546, 60, 20, QStringLiteral("The total dose.")),
                  &courseTDDirty, &VelquinWndw::CourseTD_MouseDown, &VelquinWndw::CourseTD_KeyDown,
                  &VelquinWndw::CourseTD_TextChange);
    // Takes whole numbers up to kMaxFractions; a larger one beeps and the course's count is
    // written back. For type 3 the count is stored without consulting a lock and the implant total
    // is recomputed.
    WireTextField(
        AddField("CourseNumF", panel, 179, 576, 60, 20, QStringLiteral("The number of fractions.")),
        &courseNFDirty, &VelquinWndw::CourseNumF_MouseDown, &VelquinWndw::CourseNumF_KeyDown,
        &VelquinWndw::CourseNumF_TextChange);
    // The field holds the prescribed dose, RxFrac, but the count, total, time and dose rate that
    // follow from it are worked out with GetTxDpF, the treated dose. The two differ when the
    // isodose settings do, so do not swap one for the other.
    WireTextField(
        AddField("CourseRxF", panel, 179, 606, 60, 20, QStringLiteral("The dose per fraction.")),
        &CourseRxFDirty, &VelquinWndw::CourseRxF_MouseDown, &VelquinWndw::CourseRxF_KeyDown,
        &VelquinWndw::CourseRxF_TextChange);
    // Refused text is left standing here, while the dose fields are rewritten. Typing 0.5 passes
    // through 0, which is refused with a beep; a rewrite at that point would make any value below
    // 1 impossible to type. The flag stays raised, so the next valid text still counts as the
    // user's edit.
    WireTextField(
        AddField("CourseDoseRxPct", panel, 760, 606, 60, 20,
                 QStringLiteral("The % isodose line to which the prescribed dose per fraction (in "
                                "cGy) is being delivered. For most calculations simply set this "
                                "field to 100%.")),
        &courseDoseRxPctDirty, &VelquinWndw::CourseDoseRxPct_MouseDown,
        &VelquinWndw::CourseDoseRxPct_KeyDown, &VelquinWndw::CourseDoseRxPct_TextChange);
    // What an edit does depends on the type: type 3 follows the implant lock, type 4 stores the
    // rate and recomputes the permanent total, and for another type the value is dropped without a
    // recompute.
    WireTextField(
        AddField("CourseDoseRate", panel, 761, 516, 60, 20, QStringLiteral("The dose rate.")),
        &courseDRDirty, &VelquinWndw::CourseDoseRate_MouseDown,
        &VelquinWndw::CourseDoseRate_KeyDown, &VelquinWndw::CourseDoseRate_TextChange);
    // With the dose locked, a treated dose of 500 over 10 hours gives a rate of 50. A time of 0
    // gives a rate of 0, because the quotient helper never returns an infinite value.
    WireTextField(AddField("CourseTime", panel, 761, 546, 60, 20,
                           QStringLiteral("The implant duration in hours.")),
                  &courseTimeDirty, &VelquinWndw::CourseTime_MouseDown,
                  &VelquinWndw::CourseTime_KeyDown, &VelquinWndw::CourseTime_TextChange);
    // No lock involves the RBE, so the value is stored as typed and the plan is recomputed. Zero
    // is accepted, unlike in the two percentage fields.
    WireTextField(AddField("CourseRBE", panel, 761, 576, 60, 20,
                           QStringLiteral("The Relative Biological Effect (RBE) for the modality "
                                          "and energy used in this course.")),
                  &courseRBEDirty, &VelquinWndw::CourseRBE_MouseDown,
                  &VelquinWndw::CourseRBE_KeyDown, &VelquinWndw::CourseRBE_TextChange);
    WireBevelButton(AddBevelButton("GraphBtn", panel, 866, 260, 100, 24, QStringLiteral("Graphs"),
                                   QStringLiteral("Opens the BED Graphs window."),
                                   QStringLiteral("PlotIcon_16x16.tif")),
                    &VelquinWndw::GraphBtn_Action);
    AddLabel("CourseSequence", panel, 246, 516, 100, 20, QStringLiteral("Concomitant"));
    WireBevelButton(AddBevelButton("ToleranceBtn", panel, 334, 260, 185, 24,
                                   QStringLiteral("Normal Tissue Tolerance..."),
                                   QStringLiteral("Click to select normal tissue tolerance data."),
                                   QString()),
                    &VelquinWndw::ToleranceBtn_Action);
    // The arrows are given no flag pointer. CourseTD_TextChange ignores valid text while
    // courseTDDirty is clear, so a step counts as an edit only if the flag is raised before the
    // new number is written to the field. The same holds for the other arrows and their fields.
    WireArrows(AddArrows("CourseTDArrows", panel, 246, 545), &VelquinWndw::CourseTDArrows_Up,
               &VelquinWndw::CourseTDArrows_Down);
    WireArrows(AddArrows("CourseNumFArrows", panel, 246, 575), &VelquinWndw::CourseNumFArrows_Up,
               &VelquinWndw::CourseNumFArrows_Down);
    WireArrows(AddArrows("CourseRxFArrows", panel, 246, 605), &VelquinWndw::CourseRxFArrows_Up,
               &VelquinWndw::CourseRxFArrows_Down);
    WireArrows(AddArrows("CourseTimeArrows", panel, 828, 545), &VelquinWndw::CourseTimeArrows_Up,
               &VelquinWndw::CourseTimeArrows_Down);
    WireArrows(AddArrows("CourseDRArrows", panel, 828, 515), &VelquinWndw::CourseDRArrows_Up,
               &VelquinWndw::CourseDRArrows_Down);
    WireArrows(AddArrows("CourseRBEArrows", panel, 828, 575), &VelquinWndw::CourseRBEArrows_Up,
               &VelquinWndw::CourseRBEArrows_Down);
    WireArrows(AddArrows("CourseDoseRxPctArrows", panel, 827, 605),
               &VelquinWndw::CourseDoseRxPctArrows_Up, &VelquinWndw::CourseDoseRxPctArrows_Down);
    WireArrows(AddArrows("CourseDoseTxPctArrows", panel, 532, 605),
               &VelquinWndw::CourseDoseTxPctArrows_Up, &VelquinWndw::CourseDoseTxPctArrows_Down);
    // An edit here resets the total dose without looking at the locks: 30 fractions whose treated
    // dose becomes 210 give 6300, even if the total was locked. A permanent implant takes its
    // total from PermTotalDose instead.
    WireTextField(
        AddField("CourseDoseTxPct", panel, 465, 606, 60, 20,
                 QStringLiteral(
                     "BED will be calculated to this % of the prescribed (Rx) dose. To calculate "
                     "BED to the Rx target volume set this field to 100%. If a critical site "
                     "receives a dose different from the Rx dose (e.g. cord dose is 105% of the "
                     "Rx dose) enter the difference here to calculate BED to the critical site.")),
        &courseDoseTxPctDirty, &VelquinWndw::CourseDoseTxPct_MouseDown,
        &VelquinWndw::CourseDoseTxPct_KeyDown, &VelquinWndw::CourseDoseTxPct_TextChange);
    AddLabel("CourseTxPctLabel", panel, 341, 606, 116, 20, QStringLiteral("Calculate dose to:"),
             Qt::AlignRight);
    AddLabel("CourseTxPctLabel1", panel, 554, 606, 79, 20, QStringLiteral("% of the Rx"));
    AddLabel("CourseRxF2Label", panel, 851, 606, 119, 20, QStringLiteral("Dose/frac=000.0 cGy"))
        ->setFont(PlanFont(10));
}

// Only the Makeup button belongs to the panel; the rest have no parent group and sit below it,
// since the panel ends at 638. Buttons 24 high start at 644 and those 20 high at 646, so the row
// shares a centre line at 656. None of them takes a dirty flag, as they start an action and hold
// no course value.
void VelquinWndw::_CreateControls4() {
    WireBevelButton(AddBevelButton("MakeupBtn", Group("IMRGroupBox"), 531, 260, 110, 24,
                                   QStringLiteral("Makeup..."),
                                   QStringLiteral("opens the makeup course calculator."),
                                   QStringLiteral("CalculatorIcon_16x16.tif")),
                    &VelquinWndw::MakeupBtn_Action);
    WirePushAction(AddPushButton("ResetBtn", nullptr, 880, 646, 100, 20,
                                 QStringLiteral("New Patient"),
                                 QStringLiteral("Resets the calculator to default values.")),
                   &VelquinWndw::ResetBtn_Action);
    WirePushAction(
        AddPushButton("HelpBtn", nullptr, 110, 646, 100, 20, QStringLiteral("User Guide"),
                      QStringLiteral("Opens a local copy of the user guide in your web browser. "
                                     "Note: the internet version of the user guide may contain "
                                     "more up-to-date information than your local version. You "
                                     "can access the internet version from the Help menu. ")),
        &VelquinWndw::HelpBtn_Action);
    WirePushAction(AddPushButton("PrintBtn", nullptr, 20, 646, 80, 20, QStringLiteral("Print"),
                                 QStringLiteral("Prints the calculation.")),
                   &VelquinWndw::PrintBtn_Action);
    WireBevelButton(AddBevelButton("CalendarBtn", nullptr, 387, 644, 155, 24,
                                   QStringLiteral("Course Calendar"),
                                   QStringLiteral("Opens the Course Calendar window."),
                                   QStringLiteral("ICal logo_16x16.tif")),
                    &VelquinWndw::CalendarBtn_Action);
    WireBevelButton(AddBevelButton("PreviewBtn", nullptr, 222, 644, 155, 24,
                                   QStringLiteral("Document Preview"),
                                   QStringLiteral("Opens the document preview window and sets the "
                                                  "displayed document to be the Velquin."),
                                   QStringLiteral("PageIcon_16x16.tif")),
                    &VelquinWndw::PreviewBtn_Action);
    WirePushAction(AddPushButton("SaveBtn", nullptr, 720, 646, 150, 20,
                                 QStringLiteral("Save to Database"),
                                 QStringLiteral("Saves the current patient in the SQL database.")),
                   &VelquinWndw::SaveBtn_Action);
    WireBevelButton(AddBevelButton("PatientDatabaseBtn", nullptr, 552, 644, 155, 24,
                                   QStringLiteral("Patient Database"),
                                   QStringLiteral("Opens the Patient Database window."),
                                   QStringLiteral("DatabaseIcon_16x16.tif")),
                    &VelquinWndw::PatientDatabaseBtn_Action);
}

// --- Handlers: the course editor, the results and totals lists and the window buttons. ---------

void VelquinWndw::ESCBtn_Action(QToolButton*) {
    // Shown rather than run as a modal dialog, like the graph and patient database windows, so
    // nothing after this call may assume that the user has finished with the window.
    ShowWindow(WindowRegistry::Get(AppWindow::ESC));
}

void VelquinWndw::GraphBtn_Action(QToolButton*) {
    ShowWindow(WindowRegistry::Get(AppWindow::Plot));
}

// The tolerance and makeup dialogs apply and recalculate what they change before they close;
// nothing is left to do here once they return.
void VelquinWndw::ToleranceBtn_Action(QToolButton*) {
    RunModalWithin(WindowRegistry::Get(AppWindow::Tolerance), this);
}

void VelquinWndw::MakeupBtn_Action(QToolButton*) {
    RunModalWithin(WindowRegistry::Get(AppWindow::Makeup), this);
}

void VelquinWndw::PatientDatabaseBtn_Action(QToolButton*) {
    ShowWindow(WindowRegistry::Get(AppWindow::PatientDatabase));
}
