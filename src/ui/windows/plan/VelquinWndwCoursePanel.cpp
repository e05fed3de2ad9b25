// The course panel: the plan's course list and totals, the eight course buttons, the editor of
// the active course, the panel's window buttons, and the row of window buttons below it.
#include "plan/VelquinWndw.h"

#include "hub/WindowRegistry.h"
#include "kit/NumericKeyFilters.h"
#include "kit/PlanFont.h"
#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndwWiring.h"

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
#include <utility>

namespace {

// The course list and the totals under it share these columns, so each total stands under the
// column it sums. "# Days" holds a course of a year with its T - 1 count ("361(360)") and the
// BED columns an LQ-L value with its model name ("264.00  LQ-L") in the bold active row; the
// title, the user's own text, gives up the room and is shortened with an ellipsis.
constexpr std::array<int, 14> kCourseColumnWidths = {30, 160, 30, 55, 65, 45, 65,
                                                     90, 90,  57, 78, 78, 50, 41};
constexpr int kListRowHeight = 15;

void SetColumns(PlanListBox* list) {
    QHeaderView* header = list->horizontalHeader();
    for (int column = 0; column < static_cast<int>(kCourseColumnWidths.size()); ++column) {
        header->resizeSection(column, kCourseColumnWidths[static_cast<std::size_t>(column)]);
    }
    // The frame takes its width off both sides; the last column gives it up, so the columns
    // fill the list with neither a scroll bar nor a blank strip.
    const int last = static_cast<int>(kCourseColumnWidths.size()) - 1;
    header->resizeSection(last, kCourseColumnWidths.back() - 2 * list->frameWidth());
    list->verticalHeader()->setDefaultSectionSize(kListRowHeight);
}

} // namespace

void VelquinWndw::SetUpLists() {
    auto* courses = Get<PlanListBox>("CourseListBox");
    courses->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Course Title"), QStringLiteral("Incl."),
         QStringLiteral("Modality"), QStringLiteral("Total Dose"), QStringLiteral("# Frac."),
         QStringLiteral("Rx Frac."), QStringLiteral("Start Date"), QStringLiteral("End Date"),
         QStringLiteral("# Days"), QStringLiteral("Acute BEDn"), QStringLiteral("Late BEDn"),
         QStringLiteral("Repop."), QStringLiteral("Gap")});
    SetColumns(courses);
    courses->horizontalHeader()->setFont(PlanFont(10));
    courses->horizontalHeader()->setFixedHeight(kListRowHeight + 4);
    courses->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    courses->setFocusPolicy(Qt::StrongFocus);

    auto* totals = Get<PlanListBox>("TotalsListBox");
    totals->horizontalHeader()->hide();
    SetColumns(totals);
    totals->setFocusPolicy(Qt::NoFocus);
    totals->setSelectionMode(QAbstractItemView::NoSelection);
    totals->setEnabled(false);
}

void VelquinWndw::WireCoursePanel() {
    const VelquinWndwWiring wire(*this);
    wire.Button("CourseBIDCheckBox", &armed_.courseBID, &VelquinWndw::CourseBIDCheckBox_Action);
    wire.Button("CourseTDLock", &armed_.courseTDLock, &VelquinWndw::CourseTDLock_Action);
    wire.Button("CourseNumFLock", &armed_.courseNFLock, &VelquinWndw::CourseNumFLock_Action);
    wire.Button("CourseRxFLock", &armed_.courseRxFLock, &VelquinWndw::CourseRxFLock_Action);
    wire.Button("CourseTimeLock", &armed_.courseTimeLock, &VelquinWndw::CourseTimeLock_Action);
    wire.Button("CourseDRLock", &armed_.courseDRLock, &VelquinWndw::CourseDRLock_Action);
    wire.PopupMenu("CourseTypeMenu", armed_.courseType, &VelquinWndw::CourseTypeMenu_Change);
    wire.PopupMenu("CourseIsotopeMenu", armed_.courseIsotope,
                   &VelquinWndw::CourseIsotopeMenu_Change);
    const std::array<std::pair<const char*, bool*>, 8> courseButtons = {{
        {"BevelButton0", &armed_.course0Btn},
        {"BevelButton1", &armed_.course1Btn},
        {"BevelButton2", &armed_.course2Btn},
        {"BevelButton3", &armed_.course3Btn},
        {"BevelButton4", &armed_.course4Btn},
        {"BevelButton5", &armed_.course5Btn},
        {"BevelButton6", &armed_.course6Btn},
        {"BevelButton7", &armed_.course7Btn},
    }};
    for (int course = 0; course < static_cast<int>(courseButtons.size()); ++course) {
        const auto& [name, flag] = courseButtons[static_cast<std::size_t>(course)];
        input_.Button(Get<QPushButton>(name), flag, FieldInput::Marks(*flag),
                      [this, flag, course] { CourseButton_Action(*flag, course); });
    }
    wire.Button("CourseIncludeCheckBox", &armed_.courseInclude,
                &VelquinWndw::CourseIncludeCheckBox_Action);
    wire.ArrowMenu("CourseTitlePopupArrow", armed_.courseTitleDisclosure,
                   &VelquinWndw::CourseTitlePopupArrow_ConstructContextualMenu,
                   &VelquinWndw::CourseTitlePopupArrow_ContextualMenuAction);
    wire.PopupMenu("CourseTxDaysPerWkMenu", armed_.courseTxDaysPerWk,
                   &VelquinWndw::CourseTxDaysPerWkMenu_Change);
    WireCourseListBox();
    wire.BevelButton("ESCBtn", &VelquinWndw::ESCBtn_Action);
    wire.Button("CourseSimCheckBox", &armed_.courseSim, &VelquinWndw::CourseSimCheckBox_Action);
    WireTotalsListBox();
    wire.Button("CoursePlanCheckBox", &armed_.coursePlan, &VelquinWndw::CoursePlanCheckBox_Action);
    wire.Field("CourseTitle", armed_.courseTitle, &VelquinWndw::CourseTitle_TextChange);
    wire.Field("CourseTD", armed_.courseTD, &VelquinWndw::CourseTD_TextChange,
               &VelquinWndw::CourseTD_MouseDown);
    // A typed total is given in whole fractions of a locked dose per fraction (5100 cGy of
    // 200 cGy fractions is 25 of them, 5000 cGy). The field keeps the typing while it goes on;
    // once it ends (Return, or the focus leaves) it shows the total the course holds, and a
    // total the lock could not give is told.
    input_.Connect(Get<QLineEdit>("CourseTD"), &QLineEdit::editingFinished,
                   "CourseTD_EditingFinished", [this] { CourseTD_EditingFinished(); });
    wire.Field("CourseNumF", armed_.courseNF, &VelquinWndw::CourseNumF_TextChange,
               &VelquinWndw::CourseNumF_MouseDown);
    wire.Field("CourseRxF", armed_.courseRxF, &VelquinWndw::CourseRxF_TextChange,
               &VelquinWndw::CourseRxF_MouseDown);
    wire.Field("CourseDoseRxPct", armed_.courseDoseRxPct, &VelquinWndw::CourseDoseRxPct_TextChange);
    wire.Field("CourseDoseRate", armed_.courseDR, &VelquinWndw::CourseDoseRate_TextChange,
               &VelquinWndw::CourseDoseRate_MouseDown);
    wire.Field("CourseTime", armed_.courseTime, &VelquinWndw::CourseTime_TextChange,
               &VelquinWndw::CourseTime_MouseDown);
    wire.Field("CourseRBE", armed_.courseRBE, &VelquinWndw::CourseRBE_TextChange);
    wire.BevelButton("GraphBtn", &VelquinWndw::GraphBtn_Action);
    wire.BevelButton("ToleranceBtn", &VelquinWndw::ToleranceBtn_Action);
    wire.Arrows("CourseTDArrows", &VelquinWndw::CourseTDArrows_Up,
                &VelquinWndw::CourseTDArrows_Down);
    wire.Arrows("CourseNumFArrows", &VelquinWndw::CourseNumFArrows_Up,
                &VelquinWndw::CourseNumFArrows_Down);
    wire.Arrows("CourseRxFArrows", &VelquinWndw::CourseRxFArrows_Up,
                &VelquinWndw::CourseRxFArrows_Down);
    wire.Arrows("CourseTimeArrows", &VelquinWndw::CourseTimeArrows_Up,
                &VelquinWndw::CourseTimeArrows_Down);
    wire.Arrows("CourseDRArrows", &VelquinWndw::CourseDRArrows_Up,
                &VelquinWndw::CourseDRArrows_Down);
    wire.Arrows("CourseRBEArrows", &VelquinWndw::CourseRBEArrows_Up,
                &VelquinWndw::CourseRBEArrows_Down);
    wire.Arrows("CourseDoseRxPctArrows", &VelquinWndw::CourseDoseRxPctArrows_Up,
                &VelquinWndw::CourseDoseRxPctArrows_Down);
    wire.Arrows("CourseDoseTxPctArrows", &VelquinWndw::CourseDoseTxPctArrows_Up,
                &VelquinWndw::CourseDoseTxPctArrows_Down);
    wire.Field("CourseDoseTxPct", armed_.courseDoseTxPct, &VelquinWndw::CourseDoseTxPct_TextChange);
    wire.BevelButton("MakeupBtn", &VelquinWndw::MakeupBtn_Action);
}

void VelquinWndw::WireButtons() {
    const VelquinWndwWiring wire(*this);
    wire.Button("ResetBtn", nullptr, &VelquinWndw::ResetBtn_Action);
    wire.Button("HelpBtn", nullptr, &VelquinWndw::HelpBtn_Action);
    wire.Button("PrintBtn", nullptr, &VelquinWndw::PrintBtn_Action);
    wire.BevelButton("CalendarBtn", &VelquinWndw::CalendarBtn_Action);
    wire.BevelButton("PreviewBtn", &VelquinWndw::PreviewBtn_Action);
    wire.Button("SaveBtn", nullptr, &VelquinWndw::SaveBtn_Action);
    wire.BevelButton("PatientDatabaseBtn", &VelquinWndw::PatientDatabaseBtn_Action);
}

// --- Handlers: the course editor, the results and totals lists and the window buttons. ---------

void VelquinWndw::ESCBtn_Action(QToolButton*) {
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
