// The calendar's printed page, its Print and Hide buttons.
#include "calendar/CalendarWndw.h"

void CalendarWndw::OKButton_Action() {
    hide();
}

void CalendarWndw::PrintTRBtn_Action() {}

void CalendarWndw::DrawPage(QPainter&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {}
