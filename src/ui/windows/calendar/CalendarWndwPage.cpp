// The calendar's printed page, its Print and Hide buttons. The page lays the four shown months
// out with CalendarPage and draws each from the same cells as the screen, in the mode the window
// shows, so printing and previewing change nothing.
#include "calendar/CalendarWndw.h"

#include "calendar/CalendarPage.h"
#include "calendar/MonthDrawing.h"
#include "preview/PrintDriver.h"
#include "schedule/CalendarMonth.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QPainter>

#include <optional>

void CalendarWndw::OKButton_Action() {
    gPlan.calendarChanged = true;
    hide();
}

void CalendarWndw::PrintTRBtn_Action() {
    PrintDocument(this);
}

void CalendarWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                            int64_t, int64_t) {
    CalendarPageMonths months;
    for (int slot = 0; slot < 4; ++slot) {
        months.month[static_cast<std::size_t>(slot)] = static_cast<int32_t>(MonthOfSlot(slot));
        months.year[static_cast<std::size_t>(slot)] = static_cast<int32_t>(YearOfSlot(slot));
    }
    const bool imr = TRCalendar;
    CalendarPage::Draw(
        g, x, y, width, height, imr, months,
        [this, imr](QPainter& page, int block, int, int) { PrintMonth(page, block, imr); });
}

void CalendarWndw::PrintMonth(QPainter& g, int block, bool imr) const {
    const int64_t month = MonthOfSlot(block);
    const int64_t year = YearOfSlot(block);
    const CalendarMonthCells cells = CalendarMonth(month, year, imr, gPrefs.dayEnabled);
    DrawCalendarMonth(g, 0, 0, kCalendarMonthSize, cells, month, year, std::nullopt, true);
}
