// The keyboard on the calendar's months: the day cursor that the focused month shows, its moves
// by the arrow, Page and Home/End keys, and Space and Enter, which act on the cursor's day as a
// click on that day does, with the same modifiers.
#include "calendar/CalendarWndw.h"

#include "base/UserAlerts.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "kit/FieldInput.h"
#include "state/DayStatus.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <array>

namespace {

// The day cursor's words name the weekday in the program's English, Sunday first.
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// Month-and-year as one count, to compare and step months.
int64_t MonthCount(int64_t month, int64_t year) {
    // Consecutive months differ by one even across a year end: December 2024 gives 2024 * 12 + 11
    // = 24299 and January 2025 gives 24300. Dividing by 12 gives the year back, and the remainder
    // plus 1 the month.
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

// Gives -1 when none of the four shown months holds the day, which MoveDayCursor takes as the sign
// to scroll.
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

// The cursor belongs to a slot only while its canvas has the focus and dayCursor lies in its
// month. Losing the focus therefore hides the cursor without changing dayCursor.
std::optional<DayCursor> CalendarWndw::CursorOfSlot(int slot) const {
    const MonthCanvas* month = MonthCanvasOf(slot);
    if (!month || !month->hasFocus() || !InMonth(dayCursor, MonthOfSlot(slot), YearOfSlot(slot))) {
        return std::nullopt;
    }
    const QPalette& palette = month->palette();
    return DayCursor{dayCursor.SecondsFrom1970(), palette.color(QPalette::Highlight),
                     palette.color(QPalette::HighlightedText)};
}

// Builds one phrase in a fixed order: date, treatments, holiday, weekday rule, skip day, today.
// With "March" as the third month name, an unnamed first course giving fraction 5 on that day
// reads "Monday 3 March 2025, Course 1 fraction 5".
QString CalendarWndw::SpokenCursorDay(int slot) const {
    if (!CursorOfSlot(slot)) {
        return {};
    }
    const double cursor = dayCursor.SecondsFrom1970();
    const CalendarMonthCells cells = CellsOfSlot(slot);
    const CalendarDayClass* cell = nullptr;
    for (const CalendarDayClass& c : cells) {
        // Disabled cells and cells without a date are passed over. If no cell matches, cell stays
        // null and the holiday and skip-day words are left out.
        if (c.enabled && c.d && IsSameDay(c.d->SecondsFrom1970(), cursor)) {
            cell = &c;
        }
    }
    const LocalDay day = LocalDay::Of(cursor);
    // Weekdays count from 1 and the name table from 0, so Sunday, 1, becomes index 0. The clamp
    // keeps the index inside the table.
    const auto weekday = static_cast<std::size_t>(std::clamp(day.weekday, 1, 7) - 1);
    QString words =
        QString::fromUtf8(kWeekdayNames[weekday]) + QLatin1Char(' ') + QString::number(day.day) +
        QLatin1Char(' ') +
        QString::fromStdString(
            gHolidays.monthName[static_cast<std::size_t>(std::clamp(day.month, 1, 12))]) +
        QLatin1Char(' ') + QString::number(day.year);
    // The courses treated on the day, with the fraction it gives.
    const auto treatment = [&](const RegimenClass& course, const QString& name) {
        const int last = LastDateSlot(course);
        for (int f = 1; f <= last; ++f) {
            const double t = course.fractionDate[static_cast<std::size_t>(f)];
            // A zero date marks a slot with nothing to speak. The first match ends the search, so
            // a second fraction of the same course on this day is not named.
            if (t != 0 && IsSameDay(t, cursor)) {
                words +=
                    QStringLiteral(", ") + name + QStringLiteral(" fraction ") + QString::number(f);
                return;
            }
        }
    };
    if (TRCalendar) {
        for (int c = 0; c < 8; ++c) {
            const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(c)];
            if (!course.include) {
                continue;
            }
            // The course's name as the plan gives it, else its number.
            QString name = QString::fromStdString(course.name).trimmed();
            if (name.isEmpty()) {
                name = QStringLiteral("Course ") + QString::number(c + 1);
            }
            treatment(course, name);
        }
    } else {
        treatment(gESCCourse, QStringLiteral("Equivalent single course"));
    }
    // The holiday number carries two facts: its remainder by 3 is compared with kClosed, and 3 or
    // more means the weekday is not treated. A value of 4, for example, has remainder 1 and also
    // gets the weekday words.
    if (cell && cell->holiday % 3 == MyDateClass::kClosed) {
        QString names;
        for (const MyDateClass& entry : gHolidays.dateList) {
            // List order decides the name when several closed rules fall on one day: the first
            // match wins. With no match the day is still spoken as a holiday, without a name.
            if (entry.enabled == MyDateClass::kClosed && MatchesHolidayRule(entry, day)) {
                names = QString::fromStdString(entry.name);
                break;
            }
        }
        words +=
            names.isEmpty() ? QStringLiteral(", holiday") : QStringLiteral(", holiday ") + names;
    }
    if (cell && cell->holiday >= 3) {
        words += QStringLiteral(", not a treatment weekday");
    }
    if (cell && cell->userHoliday) {
        words += QStringLiteral(", skip day");
    }
    if (IsSameDay(cursor, GetToday().SecondsFrom1970())) {
        words += QStringLiteral(", today");
    }
    return words;
}

// A cursor already in the month stays put, so coming back to a month keeps its place. A month
// outside the allowed years leaves the cursor where it was.
void CalendarWndw::PlaceDayCursorIn(int slot) {
    const int64_t month = MonthOfSlot(slot);
    const int64_t year = YearOfSlot(slot);
    if (InMonth(dayCursor, month, year) || month < 1 || month > 12 || year < kFirstYear ||
        year > kLastYear) {
        return;
    }
    const DateTime now = GetToday();
    // The last clicked day comes first, then today, then the first of the month, each only if it
    // lies in this month.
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
    // Day and week steps rely on this check at the ends of the year range; the cursor does not
    // move.
    if (target.Year() < kFirstYear || target.Year() > kLastYear) {
        Beep();
        return;
    }
    if (SlotOfDay(target) < 0) {
        // Beyond the shown months: they move on, a month at a time, as the month buttons move
        // them, until the target's month is the first or the last one shown.
        const bool back = MonthCount(target.Month(), target.Year()) < MonthCount(month1, year1);
        // The limit of 24 steps ends the loop even if the months stop moving before the target is
        // shown.
        for (int step = 0; step < 24 && SlotOfDay(target) < 0; ++step) {
            back ? PrevMonth() : NextMonth();
        }
        UpdateYear();
        // Set before the update, so whatever is redrawn during it already finds the new day.
        dayCursor = target;
        // The window may be destroyed during UpdateCalendars. The pointer then turns null, and no
        // member may be touched after that.
        const QPointer<CalendarWndw> self(this);
        UpdateCalendars();
        if (!self) {
            return;
        }
    }
    // This must come before setFocus: the focus handler runs PlaceDayCursorIn, which would pick
    // another day if the cursor were not yet in that month.
    dayCursor = target;
    const int slot = SlotOfDay(target);
    MonthCanvas* month = MonthCanvasOf(slot);
    if (!month) {
        return;
    }
    if (!month->hasFocus()) {
        // The month tells a reader of its day once the focus has come to it.
        month->setFocus(Qt::OtherFocusReason);
        month->Refresh();
        return;
    }
    month->Refresh();
    month->AnnounceCursorDay();
}

// True means the key was used, even when it only beeped; false leaves it to the caller.
bool CalendarWndw::CalendarKeyDown(int slot, int key, Qt::KeyboardModifiers modifiers) {
    PlaceDayCursorIn(slot);
    // Only these four modifiers count. Qt also flags keypad keys with a modifier of their own,
    // which would otherwise make keypad arrows look modified.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (IsActionKey(key)) {
        const CalendarMonthCells cells = CellsOfSlot(slot);
        // Stays -1, and is passed on so, when no enabled cell shows the cursor's day.
        int cell = -1;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].enabled && cells[i].d &&
                IsSameDay(cells[i].d->SecondsFrom1970(), dayCursor.SecondsFrom1970())) {
                cell = static_cast<int>(i);
            }
        }
        // The action may destroy the canvas, so it is held by a pointer that turns null.
        const QPointer<MonthCanvas> month(MonthCanvasOf(slot));
        CalendarDayAction(slot, cell, held);
        // What the day holds may have changed (a course started on it, a skip day marked).
        if (month) {
            month->AnnounceCursorDay();
        }
        return true;
    }
    if (held != Qt::NoModifier) {
        return false;
    }
    const LocalDay at = LocalDay::Of(dayCursor.SecondsFrom1970());
    const auto daysAway = [this](int days) {
        // Starting from noon leaves room for an hour gained or lost at a clock change: the sum
        // still falls on the intended day, and is then set back to noon.
        return GetNoonOf(dayCursor.SecondsFrom1970() + days * kSecondsPerDay);
    };
    // The same day of the month before or after, or that month's last day when it is shorter.
    const auto monthAway = [&at](int months) {
        // From 31 January 2025, one month on gives 24300 + 1 = 24301, so year 2025, month 2;
        // February has 28 days, so the cursor lands on the 28th. The next step starts from 28, not
        // 31.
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
        // Tested before monthAway, so no date is built outside the allowed years.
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

// Needs all four canvases to exist already. Each handler declares its result outside the guarded
// call, so a body that does not finish yields false or an empty text.
void CalendarWndw::ConnectMonthKeys() {
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvas* month = MonthCanvasOf(slot);
        month->key = [this](int which, int key, Qt::KeyboardModifiers modifiers) {
            bool acted = false;
            input_->Guarded("Calendar_KeyDown",
                            [&] { acted = CalendarKeyDown(which, key, modifiers); });
            return acted;
        };
        month->cursorDay = [this](int which) {
            QString words;
            input_->Guarded("Calendar_CursorDay", [&] { words = SpokenCursorDay(which); });
            return words;
        };
        month->focus = [this](int which, bool focused) {
            input_->Guarded("Calendar_Focus", [&] { CalendarFocusChanged(which, focused); });
        };
    }
}

// The handlers from ConnectMonthKeys hold a bare pointer to this window, so they must not run once
// it is gone. Slots without a canvas are skipped.
void CalendarWndw::DetachMonthCanvases() {
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->Detach();
        }
    }
}
