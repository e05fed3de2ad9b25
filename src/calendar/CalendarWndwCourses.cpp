// The course calendar's shell and course panel: opening, the mode and the bound course, the
// Course 1 to 8 buttons, the "Include", "Simulation" and "BID" boxes, the course name strip, the
// fraction arrows, the treatment week, starting and sequencing courses, the course list, the
// bottom row's plan, preview and save buttons, and the Font and Size menus.
//
// Every control acts on the user's own signal only (clicked, activated, a list cell's click or
// toggle, an arrow's step), so the refreshes below write controls freely. Each action ends in a
// recalculation that another window owns, the plan's change hub or the equivalent single course's
// refresh, which then refreshes this window through UpdateCalendarWndw.
#include "calendar/CalendarWndw.h"

#include "app/AppWindow.h"
#include "app/EscView.h"
#include "app/InstalledFonts.h"
#include "app/ModelValues.h"
#include "app/PreviewView.h"
#include "app/RefreshOperations.h"
#include "app/WindowRegistry.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/MonthCanvas.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/RegimenClass.h"
#include "menus/CalendarMenuBar.h"
#include "menus/MenuBar.h"
#include "plan/PlanCanvas.h"
#include "plan/PlanNeighbours.h"
#include "plan/UpDownArrows.h"
#include "plan/VelquinWndw.h"
#include "preview/PreviewWndw.h"
#include "schedule/CalendarFont.h"
#include "schedule/CalendarScheduling.h"
#include "schedule/DayStatus.h"
#include "state/Globals.h"
#include "state/UserAlerts.h"
#include "state/WindowCodes.h"
#include "storage/SavePlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidgetItem>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

namespace {

// Sizes the course button arrays below. The literal 0 to 7 clamps on gCourseIndex rest on the same
// count, so both have to change together.
constexpr int kPlanSlots = 8;
const QString kPlanTitle = QStringLiteral("Integrated Multicourse Regimen (IMR)");
const QString kEscTitle = QStringLiteral("Equivalent Single Course (ESC)");

// The plan window when it exists; a refresh never creates it.
VelquinWndw* ExistingPlanWindow() {
    return qobject_cast<VelquinWndw*>(WindowRegistry::Existing(AppWindow::Plan));
}

QWidget* ExistingEscWindow() {
    return WindowRegistry::Existing(AppWindow::ESC);
}

// Finds the other window's field by its object name, so renaming that widget would quietly send
// UpdateNF to its fallback. Null means either no window or no such child.
QLineEdit* EscFractionsField() {
    QWidget* esc = ExistingEscWindow();
    return esc ? esc->findChild<QLineEdit*>(QStringLiteral("AltNumFractions")) : nullptr;
}

// Runs one handler of a control; a failure is told to the user and never reaches the event loop.
template <class F> void RunGuarded(F&& run) {
    // The std::exception branch comes first because it can add the reason to the message; the
    // catch-all takes whatever else is thrown. Handlers run from Qt signals, and Qt does not
    // support exceptions passing out through its signal delivery.
    try {
        run();
    } catch (const std::exception& failure) {
        ShowMessage(std::string("The course calendar could not complete the action: ") +
                    failure.what());
    } catch (...) {
        ShowMessage("The course calendar could not complete the action.");
    }
}

// A count outside 0 to kMaxFractions is shown as the nearest limit, so -3 reads "0". The limit
// applies to the text alone; the course keeps its stored count.
QString CourseNumberText(int32_t count) {
    return QString::number(std::clamp<int32_t>(count, 0, kMaxFractions));
}

} // namespace

// --- Opening, menus and the patient line ---------------------------------------------------------

void CalendarWndw::Open() {
    Init();
    BuildHolidaysMenu();
    InitCourseList();
    const DateTime now = DateTime::Now();
    today = now;
    month1 = now.Month();
    year1 = PinYear(now.Year());
    // The months are validated once month1 and year1 are set and before anything draws from them,
    // because UpdateFields asks for each slot's month and year.
    ValidateMonths();
    UpdateControls();
    UpdateCalendars();
}

void CalendarWndw::RefreshFromPlan() {
    ValidateCourse();
    // Raised here so that BuildCalendarCourseList takes its rebuild branch; with the flag down it
    // would only clear the selection and leave the old rows on show.
    gCalendarCoursesChanged = true;
    BuildCalendarCourseList();
    UpdateControls();
    UpdateMenus();
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->update();
        }
    }
    CourseNameCanvas->update();
}

void CalendarWndw::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    RunGuarded([this] { RefreshFromPlan(); });
}

void CalendarWndw::InitFontAndSizeMenus() {
    // The same list fills the menu and later resolves the chosen index in _FontFontName_Action, so
    // its order must not change between the two.
    fonts_ = QFontDatabase::families();
    CalendarMenuBar::Instance().FillFontAndSizeMenus(fonts_);
}

// False tells the caller that the item is not one handled here. The Font and Size items carry
// their position apart from the name, so it is fetched from MenuBar at the moment of the choice.
bool CalendarWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("FileSaveHolidays")) {
        return _FileSaveHolidays_Action();
    }
    if (itemName == QLatin1String("FileOpenHolidays")) {
        return _FileOpenHolidays_Action();
    }
    if (itemName == QLatin1String("FontFontName")) {
        return _FontFontName_Action(MenuBar::ChosenItemIndex());
    }
    if (itemName == QLatin1String("SizeFontSize")) {
        return _SizeFontSize_Action(MenuBar::ChosenItemIndex());
    }
    return false;
}

void CalendarWndw::EnableMenuItems() {
    CalendarMenuBar& bar = CalendarMenuBar::Instance();
    bar.UpdateOpenHolidaysCaption(gHolidaySet);
    // The check mark goes to the installed font of that name whatever its letter case.
    const QString stored = QString::fromStdString(gCalendarFontName);
    const QString installed = GetInstalledFontName(stored);
    // A font that is not installed is still passed under its stored name. The size index is
    // limited to -1 to 12 before the cast to int, so a stored 40 arrives as 12.
    bar.MarkFontAndSizeMenus(installed.isEmpty() ? stored : installed,
                             static_cast<int>(std::clamp<int64_t>(gCalendarFontSize, -1, 12)));
}

bool CalendarWndw::_FontFontName_Action(int index) {
    const QString font = MenuBar::FontForIndex(index, fonts_);
    if (!font.isEmpty()) {
        gCalendarFontName = font.toStdString();
    }
    UpdateCalendars();
    return true;
}

bool CalendarWndw::_SizeFontSize_Action(int index) {
    if (index >= 0 && index < static_cast<int>(gLabelSizes.size())) {
        gCalendarFontSize = index;
    }
    UpdateCalendars();
    return true;
}

void CalendarWndw::UpdateControls() {
    UpdateButtons();
    UpdateFields();
}

void CalendarWndw::UpdateMenus() {
    UpdateHolidaysMenu();
}

void CalendarWndw::UpdatePatientInfo() {
    // Each value is followed at once by its comma, as the printed patient lines write it.
    PatientNameText->setText(QStringLiteral("Patient name: ") +
                             QString::fromStdString(gPatient.name) + QStringLiteral(", ID: ") +
                             QString::fromStdString(gPatient.ID) + QStringLiteral(", Site: ") +
                             QString::fromStdString(gPatient.site) + QStringLiteral(", Doctor: ") +
                             QString::fromStdString(gDoctorName));
}

// --- Mode and binding ----------------------------------------------------------------------------

void CalendarWndw::ValidateCourse() {
    // Points pCourse at a global course, which this window does not own. The handlers that use
    // pCourse call this first, because the mode or gCourseIndex may have changed since the last
    // call. An index out of range is pulled in: 9 gives slot 7 and -1 gives slot 0.
    pCourse = TRCalendar ? &gCourses[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))]
                         : &gESCCourse;
}

void CalendarWndw::TRButton_Action() {
    // The mode has to be set before ValidateCourse, which reads it to choose the course; the
    // buttons and months then draw from the new binding.
    TRCalendar = true;
    ValidateCourse();
    UpdateButtons();
    UpdateCalendars();
}

void CalendarWndw::ERButton_Action() {
    TRCalendar = false;
    ValidateCourse();
    UpdateButtons();
    UpdateCalendars();
}

// --- Bottom row ----------------------------------------------------------------------------------

void CalendarWndw::VelquinWndwBtn_Action() {
    ShowWindow(VelquinWndw::Instance());
}

void CalendarWndw::PreviewBtn_Action() {
    PreviewWndw::ShowDocument(kDocumentCalendar);
}

void CalendarWndw::SaveBtn_Action() {
    SavePlan();
}

// --- Course panel --------------------------------------------------------------------------------

void CalendarWndw::CourseButton_Action(int course) {
    VelquinWndw::Instance()->SetActiveCourse(course);
}

void CalendarWndw::CourseBIDCheckBox_Action() {
    ValidateCourse();
    SetTwiceDaily(*pCourse, CourseBIDCheckBox->isChecked());
    UpdateButtons();
    VelquinWndw::Instance()->HandleTRChanged();
    update();
}

void CalendarWndw::CourseIncludeCheckBox_Action() {
    ValidateCourse();
    if (!TRCalendar) {
        return; // the equivalent single course is always included
    }
    pCourse->include = CourseIncludeCheckBox->isChecked();
    UpdateButtons();
    VelquinWndw::Instance()->HandleTRChanged();
    update();
}

void CalendarWndw::CourseSimCheckBox_Action() {
    ValidateCourse();
    if (!TRCalendar) {
        return;
    }
    // The plan window applies this flag itself, so no HandleTRChanged call follows here as it does
    // for the Include box.
    VelquinWndw::Instance()->SetSimulation(*pCourse, CourseSimCheckBox->isChecked());
    UpdateButtons();
    update();
}

bool CalendarWndw::ControlKeyDown() {
    return VelquinWndw::ControlKeyDown();
}

void CalendarWndw::CourseNumFArrows_Step(bool up) {
    ValidateCourse();
    // The step starts from the count stored in the course, not from the text in the field, so
    // unfinished typing there does not affect it.
    const int32_t count = SteppedFractionCount(GetNumFractions(*pCourse), up, ControlKeyDown());
    CourseNumF->setText(CourseNumberText(count));
    // The receiving window applies the count under its own rules and recalculates; the arrows
    // neither store it nor recalculate themselves.
    if (TRCalendar) {
        VelquinWndw::Instance()->ApplyFractionCount(count);
        return;
    }
    // The cast gives null both when the registry has no window and when the window does not offer
    // EscView; either way the count falls through to the course below.
    if (auto* esc = dynamic_cast<EscView*>(WindowRegistry::Get(AppWindow::ESC))) {
        esc->ApplyFractionCount(count);
        return;
    }
    // A build without the equivalent course window: the count goes to the course itself.
    SetNumFractions(gESCCourse, count);
    VelquinWndw::Instance()->HandleTRChanged();
}

void CalendarWndw::CourseNameCanvas_Paint(QPainter& g) {
    ValidateCourse();
    const QRect whole(0, 0, CourseNameCanvas->width(), CourseNameCanvas->height());
    g.fillRect(whole, ToQColor(pCourse->bColor));
    QFont font = CourseNameFont();
    g.setFont(font);
    g.setPen(ToQColor(gBlack));
    // drawText takes the baseline, not the top, so the font's ascent is added: an ascent of 12
    // puts the baseline at y = 14, two pixels lower than the ascent alone would.
    g.drawText(4, static_cast<int>(g.fontMetrics().ascent() + 1) + 1, CourseNameText());
}

// Being const, this cannot call ValidateCourse and picks the course itself by the same rule. With
// gCourseIndex 2 and the name Boost the text is "3. Boost", or "3. not included" when the course
// is left out; the single course shows its bare name.
QString CalendarWndw::CourseNameText() const {
    const RegimenClass& course =
        TRCalendar ? gCourses[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))]
                   : gESCCourse;
    if (!TRCalendar) {
        return QString::fromStdString(course.name);
    }
    const QString number = QString::number(std::clamp(gCourseIndex, 0, 7) + 1);
    return course.include ? number + QStringLiteral(". ") + QString::fromStdString(course.name)
                          : number + QStringLiteral(". not included");
}

QFont CalendarWndw::CourseNameFont() const {
    QFont font = PatientNameText->font();
    font.setPointSize(10);
    font.setBold(false);
    return font;
}

void CalendarWndw::UpdateButtons() {
    ValidateCourse();
    const std::array<QPushButton*, kPlanSlots> buttons{BevelButton0, BevelButton1, BevelButton2,
                                                       BevelButton3, BevelButton4, BevelButton5,
                                                       BevelButton6, BevelButton7};
    for (int k = 0; k < kPlanSlots; ++k) {
        SetSelectedButtonBold(buttons[static_cast<std::size_t>(k)], k);
    }
    // Were the handlers connected to toggled instead of clicked, the setChecked calls in this
    // method would run them again and start another recalculation.
    CourseBIDCheckBox->setChecked(pCourse->BID);
    // The menu's rows start at 0 for one day a week, so 5 days select row 4. The clamp keeps a
    // stored 0 or 9 within rows 0 to 6; CourseTxDaysPerWkMenu_Change does the reverse with row +
    // 1.
    CourseTxDaysPerWkMenu->setCurrentIndex(std::clamp(pCourse->TxDaysPerWk, 1, 7) - 1);
    TRButton->setChecked(TRCalendar);
    ERButton->setChecked(!TRCalendar);
    UpdateDayBoxes();

    VelquinWndw* plan = ExistingPlanWindow();
    if (TRCalendar) {
        const QString title = plan ? plan->IMRGroupBox()->title() : kPlanTitle;
        setWindowTitle(title + QStringLiteral(" Calendar"));
        CourseNumF->setEnabled(plan ? plan->CourseNumF()->isEnabled() : true);
        CourseNumFArrows->setEnabled(plan ? plan->CourseNumFArrows()->isEnabled() : true);
        CourseIncludeCheckBox->setChecked(pCourse->include);
        CourseSimCheckBox->setChecked(pCourse->simulation);
        CourseSequence->setText(QString::fromStdString(GetSequenceName(pCourse->sequence)));
        QPalette palette = CourseSequence->palette();
        // Only the text colour role of a palette copy is changed, so the label keeps its other
        // colours. The single course's branch sets this role back to black.
        palette.setColor(QPalette::WindowText, ToQColor(GetSequenceColor(pCourse->sequence)));
        CourseSequence->setPalette(palette);
    } else {
        QWidget* esc = ExistingEscWindow();
        const QString title = esc && !esc->windowTitle().isEmpty() ? esc->windowTitle() : kEscTitle;
        setWindowTitle(title + QStringLiteral(" Calendar"));
        CourseNumF->setEnabled(true);
        CourseNumFArrows->setEnabled(true);
        CourseIncludeCheckBox->setChecked(true);
        CourseSimCheckBox->setChecked(false);
        CourseSequence->setText(QString());
        QPalette palette = CourseSequence->palette();
        palette.setColor(QPalette::WindowText, ToQColor(gBlack));
        CourseSequence->setPalette(palette);
    }
    // Set outside the branches so that both modes write it: switching back to the plan turns on
    // again what the single course turned off.
    CourseIncludeCheckBox->setEnabled(TRCalendar);
    AutoCalcBtn->setEnabled(TRCalendar);
    CourseSimCheckBox->setEnabled(TRCalendar);
    for (QPushButton* button : buttons) {
        button->setEnabled(TRCalendar);
    }
    CourseListBox->setEnabled(TRCalendar);
    // The cells are painted by the viewport, not by the table widget itself, so the repaint is
    // asked for there.
    CourseListBox->viewport()->update();
}

void CalendarWndw::UpdateFields() {
    UpdatePatientInfo();
    UpdateCourseName();
    UpdateNF();
    UpdateYear();
    const std::array<QLabel*, 4> labels{Month1Holidays, Month2Holidays, Month3Holidays,
                                        Month4Holidays};
    QFont font = labels[0]->font();
    const std::string family = GetCalendarFontName();
    if (family != "System") {
        font.setFamily(QString::fromStdString(family));
    }
    for (int slot = 0; slot < 4; ++slot) {
        QLabel* label = labels[static_cast<std::size_t>(slot)];
        const int64_t month = MonthOfSlot(slot);
        label->setFont(font);
        // A slot whose month is outside 1 to 12 gets an empty label, so GetMonthHolidayNames is
        // not called for it and the narrowing cast of the month stays in range.
        label->setText(month >= 1 && month <= 12 ? QString::fromStdString(GetMonthHolidayNames(
                                                       static_cast<int32_t>(month),
                                                       static_cast<int32_t>(YearOfSlot(slot))))
                                                 : QString());
    }
}

void CalendarWndw::UpdateNF() {
    if (TRCalendar) {
        VelquinWndw* plan = ExistingPlanWindow();
        // When the plan window exists, its field's text is copied as it stands, so both windows
        // show the same characters; the stored count is used only without that window.
        CourseNumF->setText(
            plan ? plan->CourseNumF()->text()
                 : CourseNumberText(GetNumFractions(
                       gCourses[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))])));
        return;
    }
    QLineEdit* field = EscFractionsField();
    CourseNumF->setText(field ? field->text() : CourseNumberText(GetNumFractions(gESCCourse)));
}

void CalendarWndw::UpdateCourseName() {
    ValidateCourse();
    CourseNameCanvas->update();
}

// --- Treatment week ------------------------------------------------------------------------------

void CalendarWndw::UpdateDayBoxes() {
    ValidateCourse();
    const std::array<QCheckBox*, 7> boxes{daybox0, daybox1, daybox2, daybox3,
                                          daybox4, daybox5, daybox6};
    for (std::size_t day = 0; day < boxes.size(); ++day) {
        boxes[day]->setChecked(pCourse->dayEnabled[day]);
    }
}

void CalendarWndw::CourseTxDaysPerWkMenu_Change(int row) {
    ValidateCourse();
    ApplyDaysPerWeek(*pCourse, row + 1);
    HandleTxDaysChange();
    update();
}

void CalendarWndw::DayBox_Action(int day) {
    ValidateCourse();
    const std::array<QCheckBox*, 7> boxes{daybox0, daybox1, daybox2, daybox3,
                                          daybox4, daybox5, daybox6};
    SetTreatmentWeekday(*pCourse, day,
                        boxes[static_cast<std::size_t>(std::clamp(day, 0, 6))]->isChecked());
    // The boxes are rewritten from the course, so they show what it holds after
    // SetTreatmentWeekday, not simply what was clicked.
    UpdateDayBoxes();
    HandleTxDaysChange();
}

void CalendarWndw::ResetDaysBtn_Action() {
    ValidateCourse();
    pCourse->InitTxDays();
    UpdateDayBoxes();
    CourseTxDaysPerWkMenu->setCurrentIndex(std::clamp(pCourse->TxDaysPerWk, 1, 7) - 1);
    HandleTxDaysChange();
}

void CalendarWndw::HandleTxDaysChange() {
    // The start date is settled first, because the new week may have closed the day it fell on and
    // the recalculations below should see the course with its final date.
    ValidateStartDate();
    if (TRCalendar) {
        VelquinWndw::Instance()->HandleTRChanged();
        return;
    }
    // The equivalent single course alone: the plan keeps its dates.
    MatchEquivalentCourse();
    // The matching above comes first so that the refresh works on the matched course; this window,
    // the preview and the graph are then brought up to date in turn.
    RefreshEquivalentCourse(NeighbourReach::WhenExisting, true);
    UpdateCalendarWndw();
    UpdatePreviewFrom(ExistingPlanWindow());
    UpdateBEDGraph();
}

// --- Scheduling ----------------------------------------------------------------------------------

namespace {

QString NoTreatmentDayMessage(const QString& course) {
    return QStringLiteral("No treatment day could be found for ") + course +
           QStringLiteral(" within ten years: its treatment days and the holidays leave none open. "
                          "Its start date was not changed.");
}

} // namespace

void CalendarWndw::ValidateStartDate() {
    ValidateCourse();
    // The leading :: selects the scheduling function; without it the name would find this member,
    // which takes no argument. A false result is told to the user, and the callers carry on with
    // their recalculation.
    if (!::ValidateStartDate(*pCourse)) {
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("the course")).toStdString());
    }
}

void CalendarWndw::UpdateCourseDays() {
    if (!clickedDayValid) {
        return;
    }
    // The click is used up before the work begins, so a start that fails or throws cannot be
    // applied again by a later call.
    clickedDayValid = false;
    ValidateCourse();
    if (!StartCourseOnDay(*pCourse, clickedDay)) {
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("the course")).toStdString());
        return;
    }
    VelquinWndw::Instance()->HandleTRChanged();
}

void CalendarWndw::DoAutoSequence() {
    // Slots that found no day are kept until the end, so the courses that were placed are
    // refreshed before the user is told about the others.
    const std::vector<int32_t> unplaced = AutoSequenceCourses(gCourses);
    ValidateCourse();
    if (isVisible()) {
        UpdateCalendars();
    } else {
        // A hidden window skips drawing its months. The raised flag makes the next
        // BuildCalendarCourseList rebuild the list, and the hub recalculates the plan.
        gCalendarCoursesChanged = true;
        VelquinWndw::Instance()->HandleTRChanged();
    }
    if (!unplaced.empty()) {
        QString courses;
        for (int32_t slot : unplaced) {
            // Slots count from 0 and the user's courses from 1: slots 1 and 4 become "2, 5", with
            // the comma added only once there is text before it.
            courses +=
                (courses.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(slot + 1);
        }
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("course ") + courses).toStdString());
    }
}

void CalendarWndw::AutoCalcBtn_Action() {
    // UpdateButtons disables the button for the single course, but the mode is checked again here
    // because sequencing works on gCourses, which the single course is not part of.
    if (TRCalendar) {
        DoAutoSequence();
    }
    update();
}

void CalendarWndw::Handle2WeekOutlookChange() {
    if (gOutlookAuto) {
        return;
    }
    RefreshPatientDatabaseOutlook();
}

// --- Course list ---------------------------------------------------------------------------------

void CalendarWndw::InitCourseList() {
    // The list asks for the mode through this function when it needs it, so a switch between plan
    // and single course takes no call to inform it. The function holds this window's pointer and
    // must not be called after the window is gone.
    CourseListBox->imrMode = [this] { return TRCalendar; };
    CourseListBox->InitCourseList();
}

void CalendarWndw::BuildCalendarCourseList() {
    if (gCalendarCoursesChanged) {
        // The flag is lowered before the rebuild and raised by code that changes the courses, so a
        // refresh without such a change keeps the rows and only drops the selection.
        gCalendarCoursesChanged = false;
        CourseListBox->Rebuild();
        return;
    }
    CourseListBox->ClearSelectionQuietly();
}

void CalendarWndw::CourseListBox_CellAction(int row, int column) {
    const int course = CourseListBox->CourseOfRow(row);
    if (course < 0 || column != CalendarCourseList::kIncludeColumn) {
        return;
    }
    const QTableWidgetItem* cell = CourseListBox->item(row, column);
    // A missing cell or a partly checked one counts as not included. The row has been translated
    // to a course first, so the list's order may differ from the slot order.
    gCourses[static_cast<std::size_t>(course)].include = cell && cell->checkState() == Qt::Checked;
    VelquinWndw::Instance()->HandleTRChanged();
}

void CalendarWndw::CourseListBox_Change(int row, int column) {
    if (column == CalendarCourseList::kIncludeColumn) {
        return; // the box is the cell's whole input
    }
    const int course = CourseListBox->CourseOfRow(row);
    if (course < 0) {
        return;
    }
    VelquinWndw::Instance()->SetActiveCourse(course);
    CourseListBox->ClearSelectionQuietly();
    update();
}

// --- Wiring --------------------------------------------------------------------------------------

void CalendarWndw::ConnectCoursePanelControls() {
    connect(TRButton, &QRadioButton::clicked, this,
            [this] { RunGuarded([this] { TRButton_Action(); }); });
    connect(ERButton, &QRadioButton::clicked, this,
            [this] { RunGuarded([this] { ERButton_Action(); }); });
    const std::array<QPushButton*, kPlanSlots> buttons{BevelButton0, BevelButton1, BevelButton2,
                                                       BevelButton3, BevelButton4, BevelButton5,
                                                       BevelButton6, BevelButton7};
    // k is captured by value because the handlers run long after the loop has ended; each button
    // thus keeps its own number, 0 to 7.
    for (int k = 0; k < kPlanSlots; ++k) {
        connect(buttons[static_cast<std::size_t>(k)], &QPushButton::clicked, this,
                [this, k] { RunGuarded([this, k] { CourseButton_Action(k); }); });
    }
    connect(CourseBIDCheckBox, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { CourseBIDCheckBox_Action(); }); });
    connect(CourseIncludeCheckBox, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { CourseIncludeCheckBox_Action(); }); });
    connect(CourseSimCheckBox, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { CourseSimCheckBox_Action(); }); });
    connect(CourseNumFArrows, &UpDownArrows::Up, this,
            [this] { RunGuarded([this] { CourseNumFArrows_Step(true); }); });
    connect(CourseNumFArrows, &UpDownArrows::Down, this,
            [this] { RunGuarded([this] { CourseNumFArrows_Step(false); }); });
    // The inner lambda may capture the painter by reference because RunGuarded calls it at once
    // and does not keep it.
    CourseNameCanvas->paint = [this](QPainter& g) {
        RunGuarded([&] { CourseNameCanvas_Paint(g); });
    };
    connect(CourseTxDaysPerWkMenu, &QComboBox::activated, this,
            [this](int row) { RunGuarded([this, row] { CourseTxDaysPerWkMenu_Change(row); }); });
    const std::array<QCheckBox*, 7> boxes{daybox0, daybox1, daybox2, daybox3,
                                          daybox4, daybox5, daybox6};
    for (int day = 0; day < 7; ++day) {
        boxes[static_cast<std::size_t>(day)]->setToolTip(QString());
        connect(boxes[static_cast<std::size_t>(day)], &QCheckBox::clicked, this,
                [this, day] { RunGuarded([this, day] { DayBox_Action(day); }); });
    }
    connect(ResetDaysBtn, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ResetDaysBtn_Action(); }); });
    connect(AutoCalcBtn, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { AutoCalcBtn_Action(); }); });
    connect(VelquinWndwBtn, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { VelquinWndwBtn_Action(); }); });
    connect(PreviewBtn, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { PreviewBtn_Action(); }); });
    connect(SaveBtn, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { SaveBtn_Action(); }); });
    // The list raises no signal while the window rewrites it, so each of these is the user's.
    connect(CourseListBox, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged is raised for any change to a cell, its text included, so cells without a
        // check box are filtered out before an include flag is touched.
        if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
            RunGuarded([this, item] { CourseListBox_CellAction(item->row(), item->column()); });
        }
    });
    // A mouse click arrives through cellClicked and the activation key through cellActivated; both
    // lead to the same handler. A double click may raise both, which just selects the same course
    // again.
    connect(CourseListBox, &QTableWidget::cellClicked, this, [this](int row, int column) {
        RunGuarded([this, row, column] { CourseListBox_Change(row, column); });
    });
    connect(CourseListBox, &QTableWidget::cellActivated, this, [this](int row, int column) {
        RunGuarded([this, row, column] { CourseListBox_Change(row, column); });
    });
}
