// The calendar's four shown months: navigation, the year field, painting and the clicks on days.
#include "calendar/CalendarWndw.h"

#include "base/UserAlerts.h"
#include "calendar/CalendarClicks.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "hub/PlanChanges.h"
#include "kit/ModelValues.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/NoonDates.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <string>

// --- Months and navigation ---------------------------------------------------------------------

int64_t CalendarWndw::PinYear(int64_t year) {
    return std::clamp(year, kFirstYear, kLastYear);
}

// Only month1 and year1 are moved; ValidateMonths derives the other three. The limit holds for the
// first month alone, so with month1 = 12 in kLastYear the later slots already show January to
// March of the year after.
void CalendarWndw::NextMonth() {
    if (month1 >= 12 && year1 >= kLastYear) {
        Beep();
        return;
    }
    // The step is taken before the test: from December month1 becomes 13, which wraps to 1 and
    // carries into year1.
    if (++month1 > 12) {
        month1 = 1;
        ++year1;
    }
    ValidateMonths();
}

void CalendarWndw::PrevMonth() {
    if (month1 <= 1 && year1 <= kFirstYear) {
        Beep();
        return;
    }
    if (--month1 < 1) {
        month1 = 12;
        --year1;
    }
    ValidateMonths();
}

// Each call reads the month the call before it wrote, so their order matters. From November 2026
// they give December 2026, January 2027 and February 2027. Every change of month1 or year1 must be
// followed by this, or the slots no longer run in sequence.
void CalendarWndw::ValidateMonths() {
    auto after = [](int64_t month, int64_t year, int64_t& nextMonth, int64_t& nextYear) {
        nextMonth = month + 1;
        nextYear = year;
        if (nextMonth > 12) {
            nextMonth = 1;
            ++nextYear;
        }
    };
    after(month1, year1, month2, year2);
    after(month2, year2, month3, year3);
    after(month3, year3, month4, year4);
}

void CalendarWndw::UpdateYear() {
    if (auto* field = Control<QLineEdit>("YearField")) {
        field->setText(QString::number(year1));
    }
}

// The common last step after a change of months, days or holidays. The canvases are refreshed by
// comparison, so months that look the same are not painted again.
void CalendarWndw::UpdateCalendars() {
    NameMonthCanvases();
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->Refresh();
        }
    }
    // Raised before the two calls below, so that whatever they run finds the flag already set.
    gCalendarCoursesChanged = true;
    PlanChanged();
    BuildCalendarCourseList();
}

void CalendarWndw::MonthBack_Action() {
    PrevMonth();
    UpdateYear();
    UpdateCalendars();
}

void CalendarWndw::MonthFwd_Action() {
    NextMonth();
    UpdateYear();
    UpdateCalendars();
}

// The arrows step the year within the calendar's years and apply it at once, as a typed year is.
void CalendarWndw::YearArrows_Down() {
    // At kFirstYear the pinned result is the same year, so the arrow applies it again without the
    // beep that PrevMonth gives at its limit.
    ApplyYear(PinYear(year1 - 1));
}

void CalendarWndw::YearArrows_Up() {
    ApplyYear(PinYear(year1 + 1));
}

// Takes a year already within kFirstYear to kLastYear: the arrows pin theirs and the year field
// checks its own. month1 stays as it is, so a first month of May remains May in the new year.
void CalendarWndw::ApplyYear(int64_t year) {
    yearDirty = false;
    year1 = year;
    ValidateMonths();
    UpdateYear();
    UpdateCalendars();
}

void CalendarWndw::CurrentMonthBtn_Action() {
    const DateTime now = DateTime::Now();
    // The month is kept even when the year has to be pinned, so outside the calendar's years this
    // shows the present month in the nearest year it allows.
    month1 = now.Month();
    year1 = PinYear(now.Year());
    ValidateMonths();
    UpdateCalendars();
    UpdateYear();
}

// Brings the month of the plan's earliest start into the first slot; the three months after it
// follow from ValidateMonths.
void CalendarWndw::AutoFitBtn_Action() {
    const DateTime start = GetNoonOf(GetEarliestStart(gPlan, -1));
    month1 = start.Month();
    year1 = PinYear(start.Year());
    ValidateMonths();
    UpdateCalendars();
    UpdateYear();
}

// Runs for the user's own edits only (typing, pasting, deleting); the window's own writes of the
// year never reach it. A text that is no whole number beeps; a whole number outside the
// calendar's years is a year still being typed and waits silently.
void CalendarWndw::YearField_TextChange() {
    int64_t year = 0;
    if (!ParseNonNegativeInteger(Get<QLineEdit>("YearField")->text().toStdString(), year)) {
        Beep();
        return;
    }
    // A valid year is applied only while yearDirty is raised, and ApplyYear lowers it again. With
    // a four-digit kFirstYear, typing 2027 passes through 2, 20 and 202, which all return here,
    // and only the last digit moves the calendar.
    if (!yearDirty || year < kFirstYear || year > kLastYear) {
        return;
    }
    ApplyYear(year);
}

// ValidateCourse runs before pCourse is read below. Without a course the clicked day starts as
// today. That day is only a default, so clickedDayValid stays false until a plain click in
// CalendarDayAction sets it.
void CalendarWndw::Init() {
    InitFontAndSizeMenus();
    yearDirty = holidaysMenuDirty = false;
    TRCalendar = true;
    ValidateCourse();
    today = DateTime::Now();
    clickedDay = pCourse ? pCourse->startDate : today;
    clickedDayValid = false;
    dayCursor = GetNoonOf(clickedDay.SecondsFrom1970());
    courseDayCounter = 0;
}

// --- Month cells, painting and clicks ----------------------------------------------------------

int64_t CalendarWndw::MonthOfSlot(int slot) const {
    // A slot outside 0 to 3 gives 0, which is no month; NameMonthCanvases skips such a value.
    const int64_t months[] = {month1, month2, month3, month4};
    return slot >= 0 && slot < 4 ? months[slot] : 0;
}

int64_t CalendarWndw::YearOfSlot(int slot) const {
    const int64_t years[] = {year1, year2, year3, year4};
    return slot >= 0 && slot < 4 ? years[slot] : 0;
}

CalendarMonthCells CalendarWndw::CellsOfSlot(int slot) const {
    return CalendarMonth(MonthOfSlot(slot), YearOfSlot(slot), TRCalendar, gPrefs.dayEnabled);
}

// Must draw from the same cells, clicked day and cursor as FaceOfSlot. The canvas decides what to
// repaint by comparing faces, so an input used here but left out there could change without the
// square being painted again.
void CalendarWndw::PaintMonth(QPainter& g, int slot) {
    const CalendarMonthCells cells = CellsOfSlot(slot);
    DrawCalendarMonth(g, 0, 0, kCalendarMonthSize, cells, MonthOfSlot(slot), YearOfSlot(slot),
                      clickedDay.SecondsFrom1970(), false, CursorOfSlot(slot));
}

MonthFace CalendarWndw::FaceOfSlot(int slot) const {
    return CalendarMonthFace(CellsOfSlot(slot), MonthOfSlot(slot), YearOfSlot(slot),
                             clickedDay.SecondsFrom1970(), CursorOfSlot(slot));
}

void CalendarWndw::NameMonthCanvases() {
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvas* month = MonthCanvasOf(slot);
        const int64_t m = MonthOfSlot(slot);
        if (!month || m < 1 || m > 12) {
            continue;
        }
        month->setAccessibleName(MonthHeading(m, YearOfSlot(slot)));
    }
    // The treatment week's initials above its boxes in the language of the months' own, so
    // that the window writes its week in one language.
    for (int day = 0; day < 7; ++day) {
        // The label's name is built from the day: Sunday, 0, is StaticText6 and Saturday, 6, is
        // StaticText12. Renumbering those rows in the layout breaks this lookup.
        auto* initial = Get<QLabel>(("StaticText" + std::to_string(6 + day)).c_str());
        if (const QString text = WeekdayInitial(day); initial->text() != text) {
            initial->setText(text);
        }
    }
}

void CalendarWndw::CalendarMouseDown(int slot, int x, int y, Qt::KeyboardModifiers modifiers) {
    const CalendarMonthCells cells = CellsOfSlot(slot);
    const int hit = CalendarCellAt(cells, x, y);
    if (hit >= 0) {
        // The cursor moves before CalendarDayAction looks at the day, so it also goes to a day
        // that is not enabled and to one pressed with a modifier key.
        dayCursor = GetNoonOf(cells[static_cast<std::size_t>(hit)].d->SecondsFrom1970());
    }
    CalendarDayAction(slot, hit, modifiers);
}

// A hit of -1, a cell that is not enabled or one without a day changes nothing in the plan here.
void CalendarWndw::CalendarDayAction(int slot, int hit, Qt::KeyboardModifiers modifiers) {
    const CalendarMonthCells cells = CellsOfSlot(slot);
    if (hit >= 0 && hit < kCalendarCellCount && cells[static_cast<std::size_t>(hit)].enabled &&
        cells[static_cast<std::size_t>(hit)].d) {
        const DateTime day = *cells[static_cast<std::size_t>(hit)].d;
        // Tested first, so with both modifiers held the skip day wins and the outlook's start
        // stays.
        if (modifiers & kSkipDayModifier) {
            // The click toggles: a day that is already a user holiday gives false and loses the
            // mark, any other day gains it.
            const bool skip = !cells[static_cast<std::size_t>(hit)].userHoliday;
            SetUserHoliday(static_cast<int32_t>(day.Year()), static_cast<int32_t>(day.Month()),
                           static_cast<int32_t>(day.Day()), skip);
            HandleHolidayChange();
        } else if (modifiers & kOutlookStartModifier) {
            gOutlookStart = day.SecondsFrom1970();
            Handle2WeekOutlookChange();
            PlanSettingChanged();
        } else {
            clickedDay = GetNoonOf(day.SecondsFrom1970());
            clickedDayValid = true;
            UpdateCourseDays();
        }
    }
    // Runs even when no day was acted on, because the press may have moved the cursor to a day
    // that is not enabled.
    UpdateCalendars();
}
