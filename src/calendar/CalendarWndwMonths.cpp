// The calendar's four shown months: navigation, the year field, painting and the clicks on days.
#include "calendar/CalendarWndw.h"

#include "calendar/MonthCanvas.h"
#include "plan/VelquinWndw.h"
#include "schedule/FractionDates.h"
#include "schedule/NoonDates.h"
#include "state/Globals.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

// --- Months and navigation ---------------------------------------------------------------------

int64_t CalendarWndw::PinYear(int64_t year) {
    // CurrentMonthBtn_Action and AutoFitBtn_Action pass their years through here, so year1 lands
    // within the limits at which NextMonth and PrevMonth stop.
    return std::clamp(year, kFirstYear, kLastYear);
}

// Only the first month is held to the limit: in December of kLastYear this beeps and changes
// nothing, while from November the later slots already run into the following year.
void CalendarWndw::NextMonth() {
    if (month1 >= 12 && year1 >= kLastYear) {
        Beep();
        return;
    }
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

// Derives the other three months in turn from month1 and year1, so a change of the first month
// needs this call before anything is painted. With 11/2023 first, the others become 12/2023,
// 1/2024 and 2/2024.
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
    if (YearField) {
        YearField->setText(QString::number(year1));
    }
}

void CalendarWndw::UpdateCalendars() {
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            // update() only queues a repaint of the whole square; the painting itself reads the
            // months later.
            month->update();
        }
    }
    gCalendarCoursesChanged = true;
    if (VelquinWndw* plan = VelquinWndw::Instance()) {
        plan->HandleTRChanged();
    }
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

void CalendarWndw::YearArrows_Down() {}

void CalendarWndw::YearArrows_Up() {}

void CalendarWndw::CurrentMonthBtn_Action() {
    // One reading of the clock serves both month and year, so they agree even at the turn of a
    // year.
    const DateTime now = DateTime::Now();
    month1 = now.Month();
    year1 = PinYear(now.Year());
    ValidateMonths();
    UpdateCalendars();
    UpdateYear();
}

void CalendarWndw::AutoFitBtn_Action() {
    const DateTime start = GetNoonOf(GetEarliestStart(-1));
    month1 = start.Month();
    // Only the year is pinned: a start outside the range keeps its month and is shown in the
    // nearest allowed year.
    year1 = PinYear(start.Year());
    ValidateMonths();
    UpdateCalendars();
    UpdateYear();
}

void CalendarWndw::YearField_TextChange() {}

void CalendarWndw::Init() {}

// --- Month cells, painting and clicks ----------------------------------------------------------

int64_t CalendarWndw::MonthOfSlot(int slot) const {
    const int64_t months[] = {month1, month2, month3, month4};
    // A slot outside 0 to 3 gives 0, which is no month, instead of reading past the array.
    return slot >= 0 && slot < 4 ? months[slot] : 0;
}

int64_t CalendarWndw::YearOfSlot(int slot) const {
    const int64_t years[] = {year1, year2, year3, year4};
    return slot >= 0 && slot < 4 ? years[slot] : 0;
}

void CalendarWndw::PaintMonth(QPainter& g, int slot) {
    g.fillRect(0, 0, 225, 225, Qt::white);
    // The point (10, 20) is the left end of the text's baseline, so the heading stands above it.
    g.drawText(10, 20, QStringLiteral("%1/%2").arg(MonthOfSlot(slot)).arg(YearOfSlot(slot)));
}

void CalendarWndw::CalendarMouseDown(int, int, int, Qt::KeyboardModifiers) {}
