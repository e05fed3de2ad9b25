// The course calendar's shell and course panel: opening, the mode and the bound course, the
// Course 1 to 8 buttons, the "Include", "Simulation" and "BID" boxes, the course name strip, the
// fraction arrows, the treatment week, starting and sequencing courses, the course list, the
// bottom row's plan, preview and save buttons, and the Font and Size menus.
//
// Every control acts on the user's own signal only (clicked, activated, a list cell's click or
// toggle, an arrow's step), wired through the window's FieldInput, so the refreshes below write
// controls freely. The panel reads the model, never another window's controls, and each action
// ends in the plan-change service (app/PlanChanges.h), which then refreshes this window through
// UpdateCalendarWndw.
#include "calendar/CalendarWndw.h"
#include "engine/Implants.h"
#include "settings/PrefsClass.h"
#include "state/FontSizes.h"

#include "kit/PlainToolTip.h"

#include "base/UserAlerts.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/CalendarPage.h"
#include "calendar/MonthCanvas.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/PreviewView.h"
#include "hub/RefreshOperations.h"
#include "hub/WindowRegistry.h"
#include "kit/ControlKey.h"
#include "kit/FieldInput.h"
#include "kit/InstalledFonts.h"
#include "kit/ModelValues.h"
#include "kit/PlanCanvas.h"
#include "kit/TextColors.h"
#include "kit/UpDownArrows.h"
#include "menus/CalendarMenuBar.h"
#include "menus/MenuBar.h"
#include "preview/PreviewWndw.h"
#include "schedule/CalendarFont.h"
#include "schedule/CalendarScheduling.h"
#include "state/DayStatus.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"
#include "storage/SavePlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidgetItem>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bumped whenever the system's fonts change: a font fitted to a label before may measure
// otherwise since.
int FontsGeneration() {
    // Starts at 0 and only grows, so the -1 that a HolidayFit holds by default matches no
    // generation.
    static int generation = 0;
    // The static initialiser runs on the first call alone, so the signal is connected once however
    // often labels are fitted. It needs qGuiApp, so the first call must come after the application
    // object exists.
    static const bool watching = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { ++generation; });
        return true;
    }();
    (void)watching;
    return generation;
}

// What a holiday label's font was last fitted for, and the font it gave: the same names in the
// same font and place fit the same way, so a keystroke that leaves the month as it was measures
// nothing.
struct HolidayFit {
    // The first five fields are the key of a fit and fitted is its result. Anything new that
    // changes how the names measure belongs in the key, and in the comparison in ShowHolidayNames.
    QString names;
    QFont font;
    QSize place;
    // The same point size takes more pixels at a higher DPI, so a fit made on one screen may not
    // hold on another.
    int dpi = 0;
    int fonts = -1;
    QFont fitted;
};

// Keyed by the label's address. ShowHolidayNames removes an entry when its label is destroyed;
// otherwise a later label at the same address would take over a stale fit.
QHash<const QLabel*, HolidayFit>& HolidayFits() {
    static QHash<const QLabel*, HolidayFit> fits;
    return fits;
}

// The size of the holiday names under the months, as the layout gives them.
constexpr int kHolidayNamesPoints = 10;

// The Course 1 to 8 buttons and the Sunday to Saturday boxes of the treatment week.
constexpr std::array<const char*, Plan::kCourseSlots> kCourseButtons = {
    "BevelButton0", "BevelButton1", "BevelButton2", "BevelButton3",
    "BevelButton4", "BevelButton5", "BevelButton6", "BevelButton7"};
constexpr std::array<const char*, 7> kDayBoxes = {"daybox0", "daybox1", "daybox2", "daybox3",
                                                  "daybox4", "daybox5", "daybox6"};
const QString kPlanTitle = QStringLiteral("Integrated Multicourse Regimen (IMR)");
const QString kEscTitle = QStringLiteral("Equivalent Single Course (ESC)");

// Limits the shown text only, not the model: a count of -1 reads "0", and one above kMaxFractions
// reads as kMaxFractions.
QString CourseNumberText(int32_t count) {
    return QString::number(std::clamp<int32_t>(count, 0, kMaxFractions));
}

} // namespace

// --- Opening, menus and the patient line ---------------------------------------------------------

void CalendarWndw::Open() {
    // Comes first because the steps below read the mode and the bound course that it sets.
    Init();
    BuildHolidaysMenu();
    // Gives the list its way to ask for the mode, before UpdateControls has it refresh the looks
    // of its rows.
    InitCourseList();
    const DateTime now = DateTime::Now();
    today = now;
    month1 = now.Month();
    year1 = PinYear(now.Year());
    // The other three months follow from the first, so month1 and year1 must be set by now. Opened
    // in November, the window shows November, December, January and February, the last two in the
    // next year.
    ValidateMonths();
    UpdateControls();
    UpdateCalendars();
}

void CalendarWndw::RefreshFromPlan() {
    ValidateCourse();
    // Without the flag BuildCalendarCourseList would only clear the selection and leave the old
    // rows standing; the plan may have changed while the window was hidden.
    gCalendarCoursesChanged = true;
    BuildCalendarCourseList();
    UpdateControls();
    UpdateMenus();
    for (int slot = 0; slot < 4; ++slot) {
        // The canvases are held weakly, so a slot can be empty while the window is being torn
        // down.
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->Refresh();
        }
    }
    Get<PlanCanvas>("CourseNameCanvas")->Refresh();
}

// Runs at every showing, and Qt also sends this event when the window system restores a minimised
// window. The refresh is guarded here because an event handler does not come through the wiring of
// FieldInput.
void CalendarWndw::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    input_->Guarded("showEvent", [this] { RefreshFromPlan(); });
}

void CalendarWndw::InitFontAndSizeMenus() {
    // The same list fills the menu and later turns the chosen index back into a name in
    // _FontFontName_Action, so the two must not come to differ in order.
    fonts_ = InstalledFontFamilies();
    CalendarMenuBar::Instance().FillFontAndSizeMenus(fonts_);
}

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
    // False tells the caller that the item is not one of this window's.
    return false;
}

void CalendarWndw::EnableMenuItems() {
    CalendarMenuBar& bar = CalendarMenuBar::Instance();
    bar.UpdateOpenHolidaysCaption(gHolidaySet);
    // The check mark goes to the installed font of that name whatever its letter case.
    const QString stored = QString::fromStdString(gCalendarFontName);
    // Empty when no installed font has that name; the stored name is then passed on as it is.
    const QString installed = GetInstalledFontName(stored);
    // The size is clamped while still 64 bits wide, so the cast to int cannot wrap: a stored 40
    // becomes 12.
    bar.MarkFontAndSizeMenus(installed.isEmpty() ? stored : installed,
                             static_cast<int>(std::clamp<int64_t>(gCalendarFontSize, -1, 12)));
}

bool CalendarWndw::_FontFontName_Action(int index) {
    const QString font = MenuBar::FontForIndex(index, fonts_);
    // An index without a font leaves the name as it was. The refresh and the notice below still
    // run, and the item still counts as handled.
    if (!font.isEmpty()) {
        gCalendarFontName = font.toStdString();
    }
    UpdateCalendars();
    PlanSettingChanged();
    return true;
}

bool CalendarWndw::_SizeFontSize_Action(int index) {
    if (index >= 0 && index < static_cast<int>(kLabelSizes.size())) {
        // This stores the index into kLabelSizes, not a size in points. An index outside the table
        // keeps the former choice.
        gCalendarFontSize = index;
    }
    UpdateCalendars();
    PlanSettingChanged();
    return true;
}

void CalendarWndw::UpdateControls() {
    UpdateButtons();
    UpdateFields();
}

void CalendarWndw::UpdateMenus() {
    UpdateHolidaysMenu();
}

// An empty value keeps its caption and comma, so a plan without patient data reads "Patient name:
// , ID: , Site: , Doctor: ". CreateControls made the label plain text, so markup in a name shows
// as typed.
void CalendarWndw::UpdatePatientInfo() {
    // Each value is followed at once by its comma, as the printed patient lines write it.
    Get<QLabel>("PatientNameText")
        ->setText(QStringLiteral("Patient name: ") + QString::fromStdString(gPatient.name) +
                  QStringLiteral(", ID: ") + QString::fromStdString(gPatient.ID) +
                  QStringLiteral(", Site: ") + QString::fromStdString(gPatient.site) +
                  QStringLiteral(", Doctor: ") + QString::fromStdString(gDoctorName));
}

// --- Mode and binding ----------------------------------------------------------------------------

void CalendarWndw::ValidateCourse() {
    // The pointer goes straight into gPlan.courses or to gESCCourse, so it goes stale in meaning
    // as soon as the active slot or the mode changes. That is why handlers and refreshes call this
    // before they use pCourse.
    pCourse =
        TRCalendar ? &gPlan.courses[static_cast<std::size_t>(gPlan.ActiveSlot())] : &gESCCourse;
}

void CalendarWndw::TRButton_Action() {
    TRCalendar = true;
    ValidateCourse();
    // Auto-exclusion is off for the two mode buttons, so a click on the one already chosen
    // unchecks it. This call checks it again from TRCalendar and clears the other.
    UpdateButtons();
    UpdateCalendars();
}

void CalendarWndw::ERButton_Action() {
    // Only the flag and the binding change; the plan's active slot stays, so going back to IMR
    // mode finds the same course.
    TRCalendar = false;
    ValidateCourse();
    UpdateButtons();
    UpdateCalendars();
}

// --- Bottom row ----------------------------------------------------------------------------------

void CalendarWndw::VelquinWndwBtn_Action() {
    ShowWindow(WindowRegistry::Get(AppWindow::Plan));
}

void CalendarWndw::PreviewBtn_Action() {
    PreviewWndw::ShowDocument(kDocumentCalendar);
}

void CalendarWndw::SaveBtn_Action() {
    // The save comes before the notice, so that whatever the notice refreshes reads the state
    // after saving.
    SavePlan();
    PlanSavedToDatabase();
}

// --- Course panel --------------------------------------------------------------------------------

void CalendarWndw::CourseButton_Action(int course) {
    // The course is a slot counted from 0: the button for Course 1 passes 0. pCourse is not set
    // here; the next ValidateCourse picks up the new active slot.
    SelectActiveCourse(course);
}

void CalendarWndw::CourseBIDCheckBox_Action() {
    ValidateCourse();
    // The box has already toggled when the click arrives, so isChecked is the state the user
    // wants. The bound course takes it in both modes.
    SetTwiceDaily(*pCourse, Get<QCheckBox>("CourseBIDCheckBox")->isChecked());
    UpdateButtons();
    PlanChanged();
    update();
}

void CalendarWndw::CourseIncludeCheckBox_Action() {
    ValidateCourse();
    if (!TRCalendar) {
        return; // the equivalent single course is always included
    }
    pCourse->include = Get<QCheckBox>("CourseIncludeCheckBox")->isChecked();
    // Writes the panel back from the model before the rest of the program hears of the change.
    UpdateButtons();
    PlanChanged();
    update();
}

void CalendarWndw::CourseSimCheckBox_Action() {
    ValidateCourse();
    // The box belongs to the plan's courses: in ESC mode UpdateButtons shows it unchecked and
    // disabled.
    if (!TRCalendar) {
        return;
    }
    SetCourseSimulation(*pCourse, Get<QCheckBox>("CourseSimCheckBox")->isChecked());
    UpdateButtons();
    update();
}

void CalendarWndw::CourseNumFArrows_Step(bool up) {
    ValidateCourse();
    // Steps from the model's count rather than the label's text, which is clamped for display. The
    // Control key is read at the moment of the step and changes how far it goes.
    const int32_t count = SteppedFractionCount(GetNumFractions(*pCourse), up, ControlKeyHeld());
    // The label shows the clamped text at once, while the model below is given the count itself.
    Get<QLabel>("CourseNumF")->setText(CourseNumberText(count));
    // The model takes the count under the bound course's rules, the step the plan and the
    // equivalent course windows' own ApplyFractionCount take too; no window is created for it.
    if (TRCalendar) {
        ApplyActiveCourseFractionCount(count);
    } else {
        ApplyEquivalentFractionCount(count);
    }
}

void CalendarWndw::CourseNameCanvas_Paint(QPainter& g) {
    ValidateCourse();
    const QRect whole(QPoint(0, 0), Get<PlanCanvas>("CourseNameCanvas")->size());
    g.fillRect(whole, ToQColor(pCourse->bColor));
    QFont font = CourseNameFont();
    g.setFont(font);
    // Black on the course's colour, white where the user chose a dark one.
    g.setPen(TextColorOn(ToQColor(pCourse->bColor)));
    // drawText takes the baseline, not the top edge. With an ascent of 12 the baseline lies at 14,
    // which leaves two pixels above the tallest letters.
    g.drawText(4, static_cast<int>(g.fontMetrics().ascent() + 1) + 1, CourseNameText());
}

QString CalendarWndw::CourseNameText() const {
    // Picks the course by the same rule as ValidateCourse but without calling it, because this
    // method is const and must not write pCourse.
    const RegimenClass& course =
        TRCalendar ? gPlan.courses[static_cast<std::size_t>(gPlan.ActiveSlot())] : gESCCourse;
    if (!TRCalendar) {
        return QString::fromStdString(course.name);
    }
    const QString number = QString::number(gPlan.ActiveSlot() + 1);
    // Slot 2 gives "3. " and the title, or "3. not included" when the course is left out of the
    // plan.
    return course.include ? number + QStringLiteral(". ") + QString::fromStdString(course.name)
                          : number + QStringLiteral(". not included");
}

QFont CalendarWndw::CourseNameFont() const {
    // Starts from the patient line's font so that the strip keeps its family. Painting and the
    // strip's look both take the font from here, so they agree.
    QFont font = Get<QLabel>("PatientNameText")->font();
    font.setPointSize(10);
    font.setBold(false);
    return font;
}

void CalendarWndw::UpdateButtons() {
    ValidateCourse();
    for (int k = 0; k < Plan::kCourseSlots; ++k) {
        SetSelectedButtonBold(Get<QPushButton>(kCourseButtons[static_cast<std::size_t>(k)]), k);
    }
    // setChecked and setCurrentIndex send toggled and currentIndexChanged, but not the clicked and
    // activated signals the handlers are wired to, so these writes start no action.
    Get<QCheckBox>("CourseBIDCheckBox")->setChecked(pCourse->BID);
    // The menu's rows count from 0 and the days from 1: five days a week select row 4. A stored 0
    // is shown as one day and a 9 as seven, and the model keeps its value.
    Get<QComboBox>("CourseTxDaysPerWkMenu")
        ->setCurrentIndex(std::clamp(pCourse->TxDaysPerWk, 1, 7) - 1);
    Get<QRadioButton>("TRButton")->setChecked(TRCalendar);
    Get<QRadioButton>("ERButton")->setChecked(!TRCalendar);
    UpdateDayBoxes();

    auto* count = Get<QLabel>("CourseNumF");
    auto* arrows = Get<UpDownArrows>("CourseNumFArrows");
    auto* include = Get<QCheckBox>("CourseIncludeCheckBox");
    auto* simulation = Get<QCheckBox>("CourseSimCheckBox");
    auto* sequence = Get<QLabel>("CourseSequence");
    if (TRCalendar) {
        setWindowTitle(kPlanTitle + QStringLiteral(" Calendar"));
        // Open to the arrows exactly while the plan's own count of fractions takes an edit.
        const bool editable = FractionCountEditable(*pCourse);
        count->setEnabled(editable);
        arrows->setEnabled(editable);
        include->setChecked(pCourse->include);
        simulation->setChecked(pCourse->simulation);
        sequence->setText(QString::fromStdString(GetSequenceName(pCourse->sequence)));
        ShowModelTextColor(sequence, ToQColor(GetSequenceColor(pCourse->sequence)));
    } else {
        setWindowTitle(kEscTitle + QStringLiteral(" Calendar"));
        count->setEnabled(true);
        arrows->setEnabled(true);
        // These are fixed displays, not values read from gESCCourse; the two boxes are disabled
        // below.
        include->setChecked(true);
        simulation->setChecked(false);
        sequence->setText(QString());
        // Takes off the sequence colour that the IMR branch may have put on the label earlier.
        UsePaletteText(sequence);
    }
    include->setEnabled(TRCalendar);
    Get<QPushButton>("AutoCalcBtn")->setEnabled(TRCalendar);
    simulation->setEnabled(TRCalendar);
    for (const char* button : kCourseButtons) {
        Get<QPushButton>(button)->setEnabled(TRCalendar);
    }
    auto* list = Get<CalendarCourseList>("CourseListBox");
    list->setEnabled(TRCalendar);
    // The rows' fills and colours follow the mode.
    list->RefreshRowLooks();
}

void CalendarWndw::UpdateFields() {
    UpdatePatientInfo();
    UpdateCourseName();
    UpdateNF();
    UpdateYear();
    const std::array<QLabel*, 4> labels{
        Get<QLabel>("Month1Holidays"), Get<QLabel>("Month2Holidays"), Get<QLabel>("Month3Holidays"),
        Get<QLabel>("Month4Holidays")};
    QFont font = labels[0]->font();
    // The first label may still carry a size that an earlier fit reduced. Without this reset the
    // smaller size would become the new start, and the names could not grow back when they are
    // short again.
    font.setPointSize(kHolidayNamesPoints);
    const std::string family = GetCalendarFontName(gCalendarFontName);
    if (family != "System") {
        font.setFamily(QString::fromStdString(family));
    }
    for (int slot = 0; slot < 4; ++slot) {
        QLabel* label = labels[static_cast<std::size_t>(slot)];
        // The months are 0 until Open sets them; a month outside 1 to 12 gets an empty label
        // rather than a lookup.
        const int64_t month = MonthOfSlot(slot);
        const QString names =
            month >= 1 && month <= 12
                ? QString::fromStdString(GetMonthHolidayNames(
                      static_cast<int32_t>(month), static_cast<int32_t>(YearOfSlot(slot))))
                : QString();
        ShowHolidayNames(label, font, names);
    }
    ShowHolidayHorizon();
}

void CalendarWndw::ShowHolidayHorizon() {
    CalendarPageMonths months;
    for (int slot = 0; slot < 4; ++slot) {
        months.month[static_cast<std::size_t>(slot)] = static_cast<int32_t>(MonthOfSlot(slot));
        months.year[static_cast<std::size_t>(slot)] = static_cast<int32_t>(YearOfSlot(slot));
    }
    // The mode goes along because the courses shown differ between IMR and ESC. An empty text
    // means that there is nothing to warn of.
    const QString text = HolidayHorizonWords(CalendarPage::LastYearReached(TRCalendar, months));
    auto* words = Get<QLabel>("HolidayHorizonText");
    // In the colour of a warning.
    const QColor warning(0xB0, 0x00, 0x00);
    // The palette is written only when the colour differs, since this runs at each refresh and
    // setPalette makes the label update.
    if (QPalette palette = words->palette(); palette.color(QPalette::WindowText) != warning) {
        palette.setColor(QPalette::WindowText, warning);
        words->setPalette(palette);
    }
    if (words->text() != text) {
        words->setText(text);
        words->setToolTip(text);
    }
    // The words stand where the two hints do.
    words->setVisible(!text.isEmpty());
    Get<QLabel>("StaticText2")->setVisible(text.isEmpty());
    Get<QLabel>("StaticText3")->setVisible(text.isEmpty());
}

// Callers must pass the font before any fitting, since it is part of the key under which the
// result is remembered. It is taken by value because the fitting shrinks it.
void CalendarWndw::ShowHolidayNames(QLabel* label, QFont font, const QString& names) {
    // One line at the layout's size when the names fit it; else wrapped onto the label's two
    // lines, a size smaller as far as 7 points, so that no name is cut. The full text is always
    // the tooltip.
    // Each write below repaints the label even when it changes nothing: only changes are written.
    if (!label->wordWrap()) {
        label->setWordWrap(true);
    }
    if (label->alignment() != (Qt::AlignLeft | Qt::AlignTop)) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The area inside the label's frame and margins, which is what the text really has.
    const QRect place = label->contentsRect();
    HolidayFit fit{names, font, place.size(), label->logicalDpiY(), FontsGeneration(), font};
    QHash<const QLabel*, HolidayFit>& fitted = HolidayFits();
    const auto known = fitted.constFind(label);
    // QFont's equality does not look at the resolve mask, which records the attributes set
    // explicitly rather than inherited. Two fonts equal but for the mask can come out differently
    // on a widget, so it is compared separately.
    if (known != fitted.constEnd() && known->names == fit.names && known->font == fit.font &&
        known->font.resolveMask() == fit.font.resolveMask() && known->place == fit.place &&
        known->dpi == fit.dpi && known->fonts == fit.fonts) {
        font = known->fitted;
    } else {
        const auto fits = [&](const QFont& f) {
            // The height of 10000 leaves the wrapped text as many lines as it needs, so the result
            // is its true height, to be held against the label's.
            const QRect needed = QFontMetrics(f).boundingRect(
                QRect(0, 0, place.width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, names);
            // The width is tested too, because a single word longer than the line cannot wrap and
            // sticks out.
            return needed.width() <= place.width() && needed.height() <= place.height();
        };
        // Names that fit on one line keep their size. Longer ones first try to wrap at that size:
        // at 10 points with two lines that fit, the loop does not step at all; otherwise it tries
        // 9, 8 and then 7, where it stops even if the names are still too long.
        if (QFontMetrics(font).horizontalAdvance(names) > place.width()) {
            while (font.pointSize() > 7 && !fits(font)) {
                font.setPointSize(font.pointSize() - 1);
            }
        }
        // Only a label without an entry is connected, so repeated fits do not pile up handlers.
        // The test must stand before the insert below, which may invalidate the iterator.
        if (known == fitted.constEnd()) {
            // The pointer serves as a key only; by the time destroyed is sent the object is no
            // longer a QLabel and must not be used as one.
            QObject::connect(label, &QObject::destroyed, [label] { HolidayFits().remove(label); });
        }
        fit.fitted = font;
        fitted.insert(label, fit);
    }
    const QFont shown = label->font();
    // Without WA_SetFont the label merely inherits a font that happens to be equal, and would
    // follow a later change in its parent. The first call therefore sets it even when the fonts
    // match.
    if (!label->testAttribute(Qt::WA_SetFont) || shown != font ||
        shown.resolveMask() != font.resolveMask()) {
        label->setFont(font);
    }
    if (label->text() != names) {
        label->setText(names);
    }
    // A tooltip written, even the same, is read again by the accessibility's description.
    const QString tip = PlainToolTip(names);
    if (label->toolTip() != tip) {
        label->setToolTip(tip);
    }
}

void CalendarWndw::UpdateNF() {
    ValidateCourse();
    Get<QLabel>("CourseNumF")->setText(CourseNumberText(GetNumFractions(*pCourse)));
}

void CalendarWndw::UpdateCourseName() {
    ValidateCourse();
    Get<PlanCanvas>("CourseNameCanvas")->Refresh();
}

// --- Treatment week ------------------------------------------------------------------------------

void CalendarWndw::UpdateDayBoxes() {
    ValidateCourse();
    for (std::size_t day = 0; day < kDayBoxes.size(); ++day) {
        Get<QCheckBox>(kDayBoxes[day])->setChecked(pCourse->dayEnabled[day]);
    }
}

void CalendarWndw::CourseTxDaysPerWkMenu_Change(int row) {
    ValidateCourse();
    // Row 0 stands for one day a week, so row 4 applies five. UpdateButtons does the reverse when
    // it selects the row.
    ApplyDaysPerWeek(*pCourse, row + 1);
    HandleTxDaysChange();
    update();
}

void CalendarWndw::DayBox_Action(int day) {
    ValidateCourse();
    const char* box = kDayBoxes[static_cast<std::size_t>(std::clamp(day, 0, 6))];
    // The clinic's preferred week goes along with the click, so the rule can take it into account
    // when it sets the day.
    SetTreatmentWeekday(*pCourse, day, Get<QCheckBox>(box)->isChecked(), gPrefs.dayEnabled);
    // Shows the week as the model holds it after the rule has run, even where that differs from
    // what was clicked.
    UpdateDayBoxes();
    HandleTxDaysChange();
}

void CalendarWndw::ResetDaysBtn_Action() {
    ValidateCourse();
    // Replaces the bound course's treatment week with the one from the preferences. The boxes and
    // the menu both show that week, so both are written again below.
    pCourse->InitTxDays(gPrefs);
    UpdateDayBoxes();
    Get<QComboBox>("CourseTxDaysPerWkMenu")
        ->setCurrentIndex(std::clamp(pCourse->TxDaysPerWk, 1, 7) - 1);
    HandleTxDaysChange();
}

void CalendarWndw::HandleTxDaysChange() {
    // The start date is checked against the new week before anyone is told, so that the refresh
    // that follows sees the final date. If no day is found the user gets a message, and the change
    // of the week still goes out.
    ValidateStartDate();
    if (TRCalendar) {
        PlanChanged();
        return;
    }
    // The equivalent single course alone: the plan keeps its dates.
    EquivalentCourseChanged();
}

// --- Scheduling ----------------------------------------------------------------------------------

namespace {

// The course is put into the middle of a sentence, so callers pass a phrase such as "the course"
// or "course 2, 5".
QString NoTreatmentDayMessage(const QString& course) {
    return QStringLiteral("No treatment day could be found for ") + course +
           QStringLiteral(" within ten years: its treatment days and the holidays leave none open. "
                          "Its start date was not changed.");
}

} // namespace

void CalendarWndw::ValidateStartDate() {
    ValidateCourse();
    // The leading :: reaches the scheduling function; without it the name would find this member,
    // which takes no argument.
    if (!::ValidateStartDate(*pCourse)) {
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("the course")).toStdString());
    }
}

void CalendarWndw::UpdateCourseDays() {
    // A click leaves its day in clickedDay and raises the flag; a call with no day waiting changes
    // nothing.
    if (!clickedDayValid) {
        return;
    }
    // Lowered before the course is moved, so the day is used once, also when no start is found and
    // the method leaves early.
    clickedDayValid = false;
    ValidateCourse();
    if (!StartCourseOnDay(*pCourse, clickedDay)) {
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("the course")).toStdString());
        // The course kept its start date, so there is no change to announce.
        return;
    }
    PlanChanged();
}

void CalendarWndw::DoAutoSequence() {
    const std::vector<int32_t> unplaced =
        AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs));
    ValidateCourse();
    // A visible window repaints, and UpdateCalendars has the plan recalculated on the way. A
    // hidden one only marks its list as out of date and announces the change itself.
    if (isVisible()) {
        UpdateCalendars();
    } else {
        gCalendarCoursesChanged = true;
        PlanChanged();
    }
    // The message comes last, so the courses that could be placed are already up to date when the
    // user reads about the others.
    if (!unplaced.empty()) {
        QString courses;
        for (int32_t slot : unplaced) {
            // Slots count from 0 and the user's courses from 1: slots 1 and 4 read "2, 5".
            courses +=
                (courses.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(slot + 1);
        }
        ShowMessage(NoTreatmentDayMessage(QStringLiteral("course ") + courses).toStdString());
    }
}

void CalendarWndw::AutoCalcBtn_Action() {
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
    auto* list = Get<CalendarCourseList>("CourseListBox");
    // The list asks for the mode when it needs it instead of keeping a copy, so a switch between
    // IMR and ESC needs no second write.
    list->imrMode = [this] { return TRCalendar; };
    list->InitCourseList();
}

void CalendarWndw::BuildCalendarCourseList() {
    // The flag is shared with other code that changes the courses. It is used up here, so one
    // change costs one rebuild, and calls without a change leave the rows alone.
    if (gCalendarCoursesChanged) {
        gCalendarCoursesChanged = false;
        Get<CalendarCourseList>("CourseListBox")->Rebuild();
        return;
    }
    Get<CalendarCourseList>("CourseListBox")->ClearSelectionQuietly();
}

void CalendarWndw::CourseListBox_CellAction(int row, int column) {
    auto* list = Get<CalendarCourseList>("CourseListBox");
    // A row is not a slot: the list translates, and a negative answer means that the row holds no
    // course.
    const int course = list->CourseOfRow(row);
    if (course < 0 || column != CalendarCourseList::kIncludeColumn) {
        return;
    }
    const QTableWidgetItem* cell = list->item(row, column);
    // Acts on the course of the row, which need not be the active one, and leaves the active
    // course as it is. A missing cell counts as not included.
    gPlan.courses[static_cast<std::size_t>(course)].include =
        cell && cell->checkState() == Qt::Checked;
    PlanChanged();
}

void CalendarWndw::CourseListBox_Change(int row, int column) {
    if (column == CalendarCourseList::kIncludeColumn) {
        return; // the box is the cell's whole input
    }
    auto* list = Get<CalendarCourseList>("CourseListBox");
    const int course = list->CourseOfRow(row);
    if (course < 0) {
        return;
    }
    // Chooses the course for the whole plan. The selection is then cleared, as the bold button and
    // the name strip show which course is active.
    SelectActiveCourse(course);
    list->ClearSelectionQuietly();
    update();
}

// --- Wiring --------------------------------------------------------------------------------------

void CalendarWndw::ConnectCoursePanelControls() {
    const std::pair<const char*, void (CalendarWndw::*)()> buttons[] = {
        {"TRButton", &CalendarWndw::TRButton_Action},
        {"ERButton", &CalendarWndw::ERButton_Action},
        {"CourseBIDCheckBox", &CalendarWndw::CourseBIDCheckBox_Action},
        {"CourseIncludeCheckBox", &CalendarWndw::CourseIncludeCheckBox_Action},
        {"CourseSimCheckBox", &CalendarWndw::CourseSimCheckBox_Action},
        {"ResetDaysBtn", &CalendarWndw::ResetDaysBtn_Action},
        {"AutoCalcBtn", &CalendarWndw::AutoCalcBtn_Action},
        {"VelquinWndwBtn", &CalendarWndw::VelquinWndwBtn_Action},
        {"PreviewBtn", &CalendarWndw::PreviewBtn_Action},
        {"SaveBtn", &CalendarWndw::SaveBtn_Action},
    };
    for (const auto& [button, action] : buttons) {
        // The action is captured by value because the table is local and gone when this method
        // returns, long before the first click.
        input_->Button(Get<QAbstractButton>(button), nullptr, {},
                       [this, action] { (this->*action)(); });
    }
    for (int k = 0; k < Plan::kCourseSlots; ++k) {
        input_->Button(Get<QPushButton>(kCourseButtons[static_cast<std::size_t>(k)]), nullptr, {},
                       [this, k] { CourseButton_Action(k); });
    }
    for (int day = 0; day < 7; ++day) {
        auto* box = Get<QCheckBox>(kDayBoxes[static_cast<std::size_t>(day)]);
        box->setToolTip(QString());
        input_->Button(box, nullptr, {}, [this, day] { DayBox_Action(day); });
    }
    auto* arrows = Get<UpDownArrows>("CourseNumFArrows");
    input_->Connect(arrows, &UpDownArrows::Up, "CourseNumFArrows_Up",
                    [this] { CourseNumFArrows_Step(true); });
    input_->Connect(arrows, &UpDownArrows::Down, "CourseNumFArrows_Down",
                    [this] { CourseNumFArrows_Step(false); });
    // Painting is not a signal wired through FieldInput, so the guard is put around it by hand.
    Get<PlanCanvas>("CourseNameCanvas")->paint = [this](QPainter& g) {
        input_->Guarded("CourseNameCanvas_Paint", [&] { CourseNameCanvas_Paint(g); });
    };
    // Joins everything the strip's picture depends on: colour, font and text, with line breaks so
    // that the parts cannot run together. Whatever CourseNameCanvas_Paint comes to draw besides
    // must be added here.
    Get<PlanCanvas>("CourseNameCanvas")->look = [this] {
        ValidateCourse();
        return QString::number(ToQColor(pCourse->bColor).rgb()) + QLatin1Char('\n') +
               CourseNameFont().key() + QLatin1Char('\n') + CourseNameText();
    };
    auto* days = Get<QComboBox>("CourseTxDaysPerWkMenu");
    // The index is already the new one when the choice arrives. Choosing the same row again also
    // counts as a choice and applies it anew.
    input_->PopupMenu(days, nullptr, {},
                      [this, days] { CourseTxDaysPerWkMenu_Change(days->currentIndex()); });
    // The list raises no signal while the window rewrites it, so each of these is the user's.
    auto* list = Get<CalendarCourseList>("CourseListBox");
    input_->Connect(list, &QTableWidget::itemChanged, "CourseListBox_CellAction",
                    [this](QTableWidgetItem* item) {
                        // itemChanged reports any change of a cell's data, so cells without a
                        // check box are dropped here.
                        if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
                            CourseListBox_CellAction(item->row(), item->column());
                        }
                    });
    // cellClicked covers the mouse and cellActivated the keyboard. Where the platform activates on
    // a single click, both can arrive for one click and choose the same course twice.
    for (auto signal : {&QTableWidget::cellClicked, &QTableWidget::cellActivated}) {
        input_->Connect(list, signal, "CourseListBox_Change",
                        [this](int row, int column) { CourseListBox_Change(row, column); });
    }
}
