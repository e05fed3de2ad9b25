// The keyboard on the calendar's months: the day cursor that the focused month shows, its moves
// by the arrow, Page and Home/End keys, and Space and Enter, which act on the cursor's day as a
// click on that day does, with the same modifiers.
#include "calendar/CalendarWndw.h"

#include "base/UserAlerts.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "kit/FieldInput.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"

#include <QPalette>
#include <QPointer>

#include <algorithm>

namespace {

// Month-and-year as one count, to compare and step months.
int64_t MonthCount(int64_t month, int64_t year) {
    // Makes months comparable across a year's end: December 2024 is 24299 and January 2025 is
    // 24300. monthAway undoes it with division and remainder by 12.
    return year * 12 + (month - 1);
}

bool InMonth(const DateTime& day, int64_t month, int64_t year) {
    const LocalDay local = LocalDay::Of(day.SecondsFrom1970());
    return local.month == month && local.year == year;
}

// The keys that leave the cursor where it is and act on its day. Their modifiers choose the
// action as a click's do.
bool IsActionKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

int CalendarWndw::SlotOfDay(const DateTime& day) const {
    for (int slot = 0; slot < 4; ++slot) {
        if (InMonth(day, MonthOfSlot(slot), YearOfSlot(slot))) {
            return slot;
        }
    }
    return -1;
}

int CalendarWndw::FocusedMonthSlot() const {
    for (int slot = 0; slot < 4; ++slot) {
        const MonthCanvas* month = MonthCanvasOf(slot);
        if (month && month->hasFocus()) {
            return slot;
        }
    }
    return -1;
}

std::optional<DayCursor> CalendarWndw::CursorOfSlot(int slot) const {
    const MonthCanvas* month = MonthCanvasOf(slot);
    // A cursor is given only to the focused month that contains its day, so no two months show one
    // at once. The colours are read from that canvas's palette at each call.
    if (!month || !month->hasFocus() || !InMonth(dayCursor, MonthOfSlot(slot), YearOfSlot(slot))) {
        return std::nullopt;
    }
    const QPalette& palette = month->palette();
    return DayCursor{dayCursor.SecondsFrom1970(), palette.color(QPalette::Highlight),
                     palette.color(QPalette::HighlightedText)};
}

void CalendarWndw::PlaceDayCursorIn(int slot) {
    const int64_t month = MonthOfSlot(slot);
    const int64_t year = YearOfSlot(slot);
    // A cursor already in this month stays, which lets MoveDayCursor set the day first and the
    // focus afterwards. A slot outside the supported months or years leaves it alone too.
    if (InMonth(dayCursor, month, year) || month < 1 || month > 12 || year < kFirstYear ||
        year > kLastYear) {
        return;
    }
    const DateTime now = GetToday();
    // The clicked day is preferred, then today, so the keyboard starts from a day the user knows;
    // the first of the month is the fallback.
    dayCursor = InMonth(clickedDay, month, year) ? GetNoonOf(clickedDay.SecondsFrom1970())
                : InMonth(now, month, year)      ? now
                                                 : MakeDate(year, month, 1);
}

void CalendarWndw::CalendarFocusChanged(int slot, bool focused) {
    if (focused) {
        PlaceDayCursorIn(slot);
    }
}

void CalendarWndw::MoveDayCursor(const DateTime& day) {
    const DateTime target = GetNoonOf(day.SecondsFrom1970());
    if (target.Year() < kFirstYear || target.Year() > kLastYear) {
        Beep();
        return;
    }
    if (SlotOfDay(target) < 0) {
        // Beyond the shown months: they move on, a month at a time, as the month buttons move
        // them, until the target's month is the first or the last one shown.
        const bool back = MonthCount(target.Month(), target.Year()) < MonthCount(month1, year1);
        // The limit of 24 steps ends the loop even if the month moves stop short of the target.
        for (int step = 0; step < 24 && SlotOfDay(target) < 0; ++step) {
            back ? PrevMonth() : NextMonth();
        }
        UpdateYear();
        // Set before the redraw, so that the months are drawn with the new cursor.
        dayCursor = target;
        // If the redraw ends with this window destroyed, the QPointer reads null and no member is
        // touched afterwards.
        const QPointer<CalendarWndw> self(this);
        UpdateCalendars();
        if (!self) {
            return;
        }
    }
    dayCursor = target;
    const int slot = SlotOfDay(target);
    MonthCanvas* month = MonthCanvasOf(slot);
    if (!month) {
        return;
    }
    // Taking the focus leads to CalendarFocusChanged, which keeps the cursor because it already
    // lies in this month.
    if (!month->hasFocus()) {
        month->setFocus(Qt::OtherFocusReason);
    }
    month->Refresh();
}

bool CalendarWndw::CalendarKeyDown(int slot, int key, Qt::KeyboardModifiers modifiers) {
    PlaceDayCursorIn(slot);
    // Other flags are dropped, the keypad flag among them, so the keypad's Enter and arrows count
    // as unmodified.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (IsActionKey(key)) {
        const CalendarMonthCells cells = CellsOfSlot(slot);
        int cell = -1;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // No match leaves -1, which is still passed on. d is tested before it is used, since a
            // cell may have no day.
            if (cells[i].enabled && cells[i].d && IsSameDay(cells[i].d->SecondsFrom1970(),
                                                           dayCursor.SecondsFrom1970())) {
                cell = static_cast<int>(i);
            }
        }
        CalendarDayAction(slot, cell, held);
        return true;
    }
    // Checked after the action keys, whose modifiers matter. False reports a modified movement key
    // as not handled.
    if (held != Qt::NoModifier) {
        return false;
    }
    const LocalDay at = LocalDay::Of(dayCursor.SecondsFrom1970());
    const auto daysAway = [this](int days) {
        // Adding whole days in seconds can land an hour off noon where the clocks change; that is
        // still the right day, and GetNoonOf brings it back to noon.
        return GetNoonOf(dayCursor.SecondsFrom1970() + days * gSecondsPerDay);
    };
    // The same day of the month before or after, or that month's last day when it is shorter.
    const auto monthAway = [&at](int months) {
        // For 31 January 2025 and one month on: 24300 + 1 = 24301, which is year 2025, month 2;
        // its last day, 28, replaces 31.
        const int64_t count = MonthCount(at.month, at.year) + months;
        const int64_t year = count / 12;
        const int64_t month = count % 12 + 1;
        const int32_t last =
            LocalDay::DaysInMonth(static_cast<int32_t>(year), static_cast<int32_t>(month));
        return MakeDate(year, month, std::min<int64_t>(at.day, last));
    };
    switch (key) {
    case Qt::Key_Left:
        MoveDayCursor(daysAway(-1));
        return true;
    case Qt::Key_Right:
        MoveDayCursor(daysAway(1));
        return true;
    case Qt::Key_Up:
        MoveDayCursor(daysAway(-7));
        return true;
    case Qt::Key_Down:
        MoveDayCursor(daysAway(7));
        return true;
    case Qt::Key_PageUp:
        // Stops before monthAway would build a date outside the supported years; the key still
        // counts as handled.
        if (MonthCount(at.month, at.year) <= MonthCount(1, kFirstYear)) {
            Beep();
            return true;
        }
        MoveDayCursor(monthAway(-1));
        return true;
    case Qt::Key_PageDown:
        if (MonthCount(at.month, at.year) >= MonthCount(12, kLastYear)) {
            Beep();
            return true;
        }
        MoveDayCursor(monthAway(1));
        return true;
    case Qt::Key_Home:
        MoveDayCursor(MakeDate(at.year, at.month, 1));
        return true;
    case Qt::Key_End:
        MoveDayCursor(MakeDate(at.year, at.month, LocalDay::DaysInMonth(at.year, at.month)));
        return true;
    default:
        return false;
    }
}

void CalendarWndw::ConnectMonthKeys() {
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvas* month = MonthCanvasOf(slot);
        month->key = [this](int which, int key, Qt::KeyboardModifiers modifiers) {
            // Starts false, so a handler that throws before answering leaves the key reported as
            // unhandled.
            bool acted = false;
            input_->Guarded("Calendar_KeyDown",
                            [&] { acted = CalendarKeyDown(which, key, modifiers); });
            return acted;
        };
        month->focus = [this](int which, bool focused) {
            input_->Guarded("Calendar_Focus", [&] { CalendarFocusChanged(which, focused); });
        };
    }
}

// The callbacks set in ConnectMonthKeys hold a bare pointer to this window, so the canvases must
// not call them once it is gone.
void CalendarWndw::DetachMonthCanvases() {
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->Detach();
        }
    }
}
