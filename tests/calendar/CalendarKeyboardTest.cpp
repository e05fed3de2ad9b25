// The calendar's months by keyboard alone: Tab reaches them, the arrow, Page and Home/End keys
// move the day cursor across the months and scroll them at the ends, Space and Enter act on the
// cursor's day exactly as a click with the same modifiers, the cursor is drawn in the palette's
// highlight on a light and a dark palette, and a month destroyed while it has the focus (alone,
// or with its window) leaves nothing that is used afterwards.
#include "CalendarFixture.h"
#include "GuiInput.h"
#include "ScreenPixels.h"

#include "calendar/CalendarClicks.h"
#include "calendar/CalendarWndw.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "hub/WindowRegistry.h"
#include "kit/AccessibleText.h"
#include "schedule/PlanHolidays.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Ymd(double seconds) {
    const LocalDay day = LocalDay::Of(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

QString Hex(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).name();
}

// What a screen reader is told through the program's announcements while one lives: each event's
// kind and the name of the item it is about, as the item tells it at that moment.
class HeardEvents {
public:
    struct Event {
        QAccessible::Event type;
        QString name;
        QAccessible::Role role;
    };
    HeardEvents() {
        controls::SetScreenReaderListener([this](QAccessibleEvent& event) {
            QAccessibleInterface* item = event.accessibleInterface();
            if (item) {
                events.push_back({event.type(), item->text(QAccessible::Name), item->role()});
            }
        });
    }
    ~HeardEvents() { controls::SetScreenReaderListener({}); }
    // The names of the list items that took the focus, in order.
    QStringList FocusedItems() const {
        QStringList names;
        for (const Event& e : events) {
            if (e.type == QAccessible::Focus && e.role == QAccessible::ListItem) {
                names << e.name;
            }
        }
        return names;
    }
    bool NameChangedFor(const QString& name) const {
        for (const Event& e : events) {
            if (e.type == QAccessible::NameChanged && e.name == name) {
                return true;
            }
        }
        return false;
    }
    std::vector<Event> events;
};

std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string("(none)");
}

// The plan as a click or a key left it: each course's fraction days, the skip days, the
// outlook's start and the day the window marks as clicked.
struct Outcome {
    std::vector<std::string> course1;
    std::vector<std::string> course2;
    std::vector<std::string> skipDays;
    std::string outlookStart;
    std::string clickedDay;
    bool operator==(const Outcome&) const = default;
};

std::vector<std::string> FractionDays(const RegimenClass& course) {
    std::vector<std::string> days;
    for (int slot = 1; slot <= course.numFractions; ++slot) {
        days.push_back(Ymd(course.fractionDate[static_cast<std::size_t>(slot)]));
    }
    return days;
}

std::string Joined(const std::vector<std::string>& days) {
    std::string text;
    for (const std::string& day : days) {
        text += (text.empty() ? "" : " ") + day;
    }
    return text;
}

// June to September 2024 shown, course 1 (5 fractions) from Monday 3 June and course 2 from
// Monday 10 June, today Wednesday 12 June: the calendar active, so that the keys reach it.
class CalendarKeyboard : public CalendarOverTwoCourses {
protected:
    void SetUp() override {
        CalendarOverTwoCourses::SetUp();
        for (int i = 0; i < 2; ++i) {
            CalcFractionDates(gPlan.courses[static_cast<std::size_t>(i)]);
        }
        calendar_->UpdateCalendars();
        calendar_->activateWindow();
        ASSERT_TRUE(gui::WaitActive(calendar_));
        gui::Settle();
    }

    // Presses a key on the control that has the focus, or on the window when none has it.
    static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            focus = QApplication::activeWindow();
        }
        ASSERT_NE(focus, nullptr);
        gui::KeyClick(focus, key, modifiers,
                      key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        gui::Settle();
    }

    // Presses Tab until the control named name has the focus.
    static void TabTo(const char* name) {
        for (int press = 0; press < 40 && FocusName() != name; ++press) {
            Press(Qt::Key_Tab);
        }
        ASSERT_EQ(FocusName(), name);
    }

    std::string Months() const {
        std::ostringstream text;
        text << calendar_->month1 << "/" << calendar_->year1 << " " << calendar_->month4 << "/"
             << calendar_->year4;
        return text.str();
    }

    // The days drawn with the cursor, over the four months, as "slot:yyyy-mm-dd".
    std::vector<std::string> DrawnCursors() const {
        std::vector<std::string> drawn;
        for (int slot = 0; slot < 4; ++slot) {
            const MonthFace face = calendar_->FaceOfSlot(slot);
            const CalendarMonthCells cells = calendar_->CellsOfSlot(slot);
            for (std::size_t i = 0; i < face.days.size(); ++i) {
                if (face.days[i] && face.days[i]->cursor) {
                    drawn.push_back(std::to_string(slot) + ":" +
                                    Ymd(cells[i].d->SecondsFrom1970()));
                }
            }
        }
        return drawn;
    }

    Outcome Now() const {
        Outcome o;
        o.course1 = FractionDays(gPlan.courses[0]);
        o.course2 = FractionDays(gPlan.courses[1]);
        for (int day = 1; day <= 30; ++day) {
            if (IsPlanHoliday(MakeDate(2024, 6, day))) {
                o.skipDays.push_back(Ymd(MakeDate(2024, 6, day).SecondsFrom1970()));
            }
        }
        o.outlookStart = gOutlookStart == 0 ? "" : Ymd(gOutlookStart);
        o.clickedDay = Ymd(calendar_->clickedDay.SecondsFrom1970());
        return o;
    }

    // The fixture's plan again, before each action compared.
    void ResetPlan() {
        for (int i = 0; i < 2; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.startDate = MakeDate(2024, 6, 3 + 7 * i);
            CalcFractionDates(c);
        }
        ClearPlanHolidays();
        gOutlookStart = 0;
        calendar_->clickedDay = gPlan.courses[0].startDate;
        calendar_->UpdateCalendars();
        gui::Settle();
    }

    // The centre of a day's cell in the month of slot.
    QPoint DayPoint(int slot, int day) const {
        for (const CalendarDayClass& cell : calendar_->CellsOfSlot(slot)) {
            if (cell.enabled && cell.d->Day() == day) {
                return QPoint(cell.X + 16, cell.Y + 16);
            }
        }
        ADD_FAILURE() << "no day " << day;
        return QPoint();
    }
};

// A screen reader meets the cursor's day as the focused item of its month, told in words (date,
// courses with the fraction, skip day, today), and hears each move: the item takes the focus
// under its new name. The mode pair is a pair of radio buttons, the month buttons say what they
// do.
TEST_F(CalendarKeyboard, AScreenReaderHearsTheCursorsDayAndEachMove) {
    SetUserHoliday(2024, 6, 19, true);
    calendar_->UpdateCalendars();
    HeardEvents heard;
    TabTo("Calendar1");
    gui::Settle();
    QAccessibleInterface* june =
        QAccessible::queryAccessibleInterface(gui::Find<MonthCanvas>("Calendar1", calendar_));
    ASSERT_NE(june, nullptr);
    EXPECT_EQ(june->text(QAccessible::Name), "June 2024");
    ASSERT_EQ(june->childCount(), 1);
    QAccessibleInterface* day = june->focusChild();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day, june->child(0));
    EXPECT_EQ(day->parent(), june);
    EXPECT_EQ(day->role(), QAccessible::ListItem);
    EXPECT_TRUE(day->state().focused);
    // The cursor starts on course 1's first day, the clicked day.
    const QString first = "Monday 3 June 2024, Course #1 fraction 1";
    EXPECT_EQ(day->text(QAccessible::Name).toStdString(), first.toStdString());
    EXPECT_EQ(heard.FocusedItems().join(" | ").toStdString(), first.toStdString());
    // Its place is the day's square on the screen.
    QWidget* canvas = gui::Find<MonthCanvas>("Calendar1", calendar_);
    EXPECT_TRUE(QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()).contains(day->rect()));
    EXPECT_FALSE(day->rect().isEmpty());

    struct Move {
        int key;
        const char* heard;
    };
    for (const Move& m : {
             Move{Qt::Key_Down, "Monday 10 June 2024, Course #2 fraction 1"},
             Move{Qt::Key_Right, "Tuesday 11 June 2024, Course #2 fraction 2"},
             Move{Qt::Key_Right, "Wednesday 12 June 2024, Course #2 fraction 3, today"},
             Move{Qt::Key_Down, "Wednesday 19 June 2024, skip day"},
             Move{Qt::Key_Home, "Saturday 1 June 2024, not a treatment weekday"},
             // Into the next month: July's item takes the focus.
             Move{Qt::Key_PageDown, "Monday 1 July 2024"},
         }) {
        heard.events.clear();
        Press(m.key);
        gui::Settle();
        EXPECT_EQ(heard.FocusedItems().join(" | ").toStdString(), m.heard) << heard.events.size();
        EXPECT_TRUE(heard.NameChangedFor(QString::fromLatin1(m.heard)) ||
                    m.key == Qt::Key_PageDown);
    }
    // The month that has lost the focus holds no focused item.
    EXPECT_EQ(june->focusChild(), nullptr);

    QAccessibleInterface* imr =
        QAccessible::queryAccessibleInterface(calendar_->Control<QRadioButton>("TRButton"));
    QAccessibleInterface* esc =
        QAccessible::queryAccessibleInterface(calendar_->Control<QRadioButton>("ERButton"));
    EXPECT_EQ(imr->role(), QAccessible::RadioButton);
    EXPECT_EQ(esc->role(), QAccessible::RadioButton);
    EXPECT_EQ(imr->text(QAccessible::Name), "IMR");
    EXPECT_TRUE(imr->state().checked);
    EXPECT_FALSE(esc->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(calendar_->Control<QPushButton>("MonthBack"))
                  ->text(QAccessible::Name),
              "Previous month");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(calendar_->Control<QPushButton>("MonthFwd"))
                  ->text(QAccessible::Name),
              "Next month");
}

TEST_F(CalendarKeyboard, TheKeysMoveTheCursorAcrossTheMonthsAndScrollThemAtTheEnds) {
    TabTo("HolidaysMenu");
    Press(Qt::Key_Tab);
    // The focus comes to June with the cursor on course 1's first day, the clicked day.
    EXPECT_EQ(FocusName(), "Calendar1");
    EXPECT_EQ(DrawnCursors(), std::vector<std::string>{"0:2024-06-03"});
    struct Step {
        int key;
        int times;
        const char* day;
        const char* month; // the canvas with the focus
        const char* shown; // first and last month shown
    };
    for (const Step& s : {
             Step{Qt::Key_Right, 1, "2024-06-04", "Calendar1", "6/2024 9/2024"},
             Step{Qt::Key_Down, 1, "2024-06-11", "Calendar1", "6/2024 9/2024"},
             Step{Qt::Key_Up, 2, "2024-05-28", "Calendar1", "5/2024 8/2024"}, // scrolls back
             Step{Qt::Key_PageDown, 1, "2024-06-28", "Calendar2", "5/2024 8/2024"},
             Step{Qt::Key_Down, 1, "2024-07-05", "Calendar3", "5/2024 8/2024"},
             Step{Qt::Key_End, 1, "2024-07-31", "Calendar3", "5/2024 8/2024"},
             Step{Qt::Key_PageDown, 1, "2024-08-31", "Calendar4", "5/2024 8/2024"},
             // The 31st has no September day: the month's last.
             Step{Qt::Key_PageDown, 1, "2024-09-30", "Calendar4", "6/2024 9/2024"},
             Step{Qt::Key_Right, 1, "2024-10-01", "Calendar4", "7/2024 10/2024"},
             Step{Qt::Key_Left, 1, "2024-09-30", "Calendar3", "7/2024 10/2024"},
             Step{Qt::Key_Home, 1, "2024-09-01", "Calendar3", "7/2024 10/2024"},
             Step{Qt::Key_PageUp, 3, "2024-06-01", "Calendar1", "6/2024 9/2024"},
         }) {
        for (int press = 0; press < s.times; ++press) {
            Press(s.key);
        }
        SCOPED_TRACE(s.day);
        EXPECT_EQ(Ymd(calendar_->dayCursor.SecondsFrom1970()), s.day);
        EXPECT_EQ(FocusName(), s.month);
        EXPECT_EQ(Months(), s.shown);
        // One cursor is drawn, on the focused month's day; the year field follows the months.
        const int slot = s.month[8] - '1';
        EXPECT_EQ(DrawnCursors(), std::vector<std::string>{std::to_string(slot) + ":" + s.day});
        EXPECT_EQ(calendar_->Control<QWidget>("YearField")->property("text").toString(),
                  QString::number(calendar_->year1));
    }
    // Tab leaves the months for the course panel, and no month draws the cursor then.
    TabTo("TRButton");
    EXPECT_TRUE(DrawnCursors().empty());
    // Shift+Tab comes back to the fourth month, September: passing through on Tab put the
    // cursor on its first day, since neither the clicked day nor today is in it.
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "Calendar4");
    EXPECT_EQ(DrawnCursors(), std::vector<std::string>{"3:2024-09-01"});
}

TEST_F(CalendarKeyboard, TheCursorStopsAtTheCalendarsYearsWithABeep) {
    gui::Alerts alerts;
    calendar_->month1 = 12;
    calendar_->year1 = CalendarWndw::kLastYear - 1;
    calendar_->ValidateMonths();
    calendar_->UpdateCalendars();
    TabTo("Calendar4"); // March of the last year, on the 1st
    for (int press = 0; press < 9; ++press) {
        Press(Qt::Key_PageDown);
    }
    Press(Qt::Key_End);
    EXPECT_EQ(Ymd(calendar_->dayCursor.SecondsFrom1970()), "2099-12-31");
    EXPECT_EQ(alerts.beeps, 0);
    Press(Qt::Key_PageDown);
    Press(Qt::Key_Right);
    EXPECT_EQ(alerts.beeps, 2);
    EXPECT_EQ(Ymd(calendar_->dayCursor.SecondsFrom1970()), "2099-12-31");
    EXPECT_EQ(Months(), "9/2099 12/2099");
}

// Each key with its modifiers leaves the plan exactly as a click with the same modifiers on
// the same day: the two go through one action.
TEST_F(CalendarKeyboard, SpaceAndEnterActAsAClickWithTheSameModifiers) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers held;
        int day; // of June 2024
    };
    for (const Case& c : {
             Case{"Space on a Saturday", Qt::Key_Space, Qt::NoModifier, 8},
             Case{"Return on a Wednesday", Qt::Key_Return, Qt::NoModifier, 5},
             Case{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 19},
             Case{"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, 20},
             Case{"Shift+Space", Qt::Key_Space, kSkipDayModifier, 12},
             Case{"Shift+Return", Qt::Key_Return, kSkipDayModifier, 4},
             Case{"Meta+Space", Qt::Key_Space, kOutlookStartModifier, 17},
         }) {
        SCOPED_TRACE(c.what);
        ResetPlan();
        const Qt::KeyboardModifiers clickHeld = c.held & ~Qt::KeypadModifier;
        gui::DesktopClick(calendar_->Control("Calendar1"), clickHeld, DayPoint(0, c.day));
        gui::Settle();
        const Outcome clicked = Now();
        // The click put the focus and the cursor on the day; the key acts there.
        ASSERT_EQ(FocusName(), "Calendar1");
        ASSERT_EQ(Ymd(calendar_->dayCursor.SecondsFrom1970()),
                  Ymd(MakeDate(2024, 6, c.day).SecondsFrom1970()));
        ResetPlan();
        Press(c.key, c.held);
        EXPECT_EQ(Now(), clicked) << "click: " << Joined(clicked.course1) << " / "
                                  << Joined(clicked.skipDays) << "; key: " << Joined(Now().course1)
                                  << " / " << Joined(Now().skipDays);
    }
}

TEST_F(CalendarKeyboard, SpaceStartsTheCourseAndShiftSpaceMarksASkipDayForTheWholePlan) {
    TabTo("Calendar1");
    // From Monday 3 June to Saturday 8 June: a Monday-to-Friday course starts on Monday 10th.
    for (int press = 0; press < 5; ++press) {
        Press(Qt::Key_Right);
    }
    Press(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(Joined(FractionDays(gPlan.courses[0])),
              "2024-06-10 2024-06-11 2024-06-12 2024-06-13 2024-06-14");
    EXPECT_EQ(Ymd(calendar_->clickedDay.SecondsFrom1970()), "2024-06-08");
    // Wednesday 12th a skip day: the plan is worked out again, both courses move off it.
    for (int press = 0; press < 4; ++press) {
        Press(Qt::Key_Right);
    }
    Press(Qt::Key_Space, kSkipDayModifier);
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2024, 6, 12)));
    const std::string moved = "2024-06-10 2024-06-11 2024-06-13 2024-06-14 2024-06-17";
    EXPECT_EQ(Joined(FractionDays(gPlan.courses[0])), moved);
    EXPECT_EQ(Joined(FractionDays(gPlan.courses[1])), moved);
    // The cross is drawn under the cursor; a second Shift+Space treats on the day again.
    const MonthFace face = calendar_->FaceOfSlot(0);
    bool crossUnderCursor = false;
    for (const auto& day : face.days) {
        crossUnderCursor |= day && day->cursor && day->skipDay;
    }
    EXPECT_TRUE(crossUnderCursor);
    Press(Qt::Key_Space, kSkipDayModifier);
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2024, 6, 12)));
    EXPECT_EQ(Joined(FractionDays(gPlan.courses[1])),
              "2024-06-10 2024-06-11 2024-06-12 2024-06-13 2024-06-14");
    EXPECT_EQ(FocusName(), "Calendar1");
}

// The cursor's ring takes the palette's highlight and highlighted-text colours, light or dark,
// goes when the focus leaves, and the screen shows what a full repaint would at every step.
TEST_F(CalendarKeyboard, TheCursorIsDrawnInThePalettesHighlightOnLightAndDarkPalettes) {
    const QPalette before = QApplication::palette();
    QPalette light = before;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(43, 43, 43));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(255, 170, 40));
    dark.setColor(QPalette::HighlightedText, QColor(20, 20, 20));
    TabTo("Calendar1");
    QWidget* june = calendar_->Control("Calendar1");
    for (const QPalette& palette : {light, dark}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        QApplication::setPalette(palette);
        gui::Settle();
        const QString ring = palette.color(QPalette::Highlight).name();
        const QString inner = palette.color(QPalette::HighlightedText).name();
        // Tuesday 4 June, column 2 of the second week row (June begins on a Saturday): x 64..96,
        // y 64..96. Low in the cell, away from its number.
        Press(Qt::Key_Right);
        const QImage shown = gui::Shown(june);
        EXPECT_EQ(Hex(shown, 64, 92), ring);
        EXPECT_EQ(Hex(shown, 65, 92), ring);
        EXPECT_EQ(Hex(shown, 66, 92), ring);
        EXPECT_EQ(Hex(shown, 67, 92), inner);
        EXPECT_EQ(Hex(shown, 80, 96), ring); // the lower edge, shared with the 11th
        EXPECT_EQ(Hex(shown, 96, 80), ring); // the right edge, shared with the 5th
        EXPECT_EQ(shown, gui::Fresh(june));
        // Back on Monday 3 June: the ring left Tuesday's right edge; Monday's right edge is
        // Tuesday's left one.
        Press(Qt::Key_Left);
        const QImage moved = gui::Shown(june);
        EXPECT_NE(Hex(moved, 96, 80), ring);
        EXPECT_EQ(Hex(moved, 32, 92), ring);
        EXPECT_EQ(Hex(moved, 64, 80), ring);
        EXPECT_EQ(moved, gui::Fresh(june));
        Press(Qt::Key_Tab);
        EXPECT_NE(Hex(gui::Shown(june), 32, 92), ring);
        EXPECT_EQ(gui::Shown(june), gui::Fresh(june));
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(FocusName(), "Calendar1");
    }
    QApplication::setPalette(before);
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        Press(Qt::Key_Right);
        Press(Qt::Key_Down);
        calendar_->grab().save(folder + "/calendar-keyboard-cursor.png");
        // The focused month three times as large, for a look at the ring's pixels.
        QWidget* month = calendar_->Control("Calendar1");
        month->grab()
            .toImage()
            .scaled(month->size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(folder + "/calendar-keyboard-cursor-zoom.png");
    }
}

// A month destroyed while it has the focus: the window forgets it and the other months go on;
// then the window itself destroyed while a month has the focus, and a new one used by keys.
TEST_F(CalendarKeyboard, AFocusedMonthDestroyedAloneOrWithItsWindowIsNeverUsedAgain) {
    TabTo("Calendar2");
    Press(Qt::Key_Right);
    delete calendar_->Control("Calendar2");
    gui::Settle();
    // A change of the plan refreshes every month still there, and the keys work on the others.
    TabTo("Calendar3");
    Press(Qt::Key_Home);
    Press(Qt::Key_Space);
    EXPECT_EQ(Ymd(gPlan.courses[0].startDate.SecondsFrom1970()), "2024-08-01");
    Press(Qt::Key_PageUp); // into July, whose month is gone: the focus stays, nothing is drawn
    EXPECT_EQ(FocusName(), "Calendar3");

    TabTo("Calendar4");
    ASSERT_EQ(FocusName(), "Calendar4");
    WindowRegistry::Reset();
    gui::Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CalendarWndw::Existing(), nullptr);

    calendar_ = CalendarWndw::Instance();
    calendar_->show();
    calendar_->activateWindow();
    ASSERT_TRUE(gui::WaitActive(calendar_));
    TabTo("Calendar1");
    // The new window's cursor: the course now starts in August, so June's is today, the 12th.
    Press(Qt::Key_Down);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Ymd(gPlan.courses[0].startDate.SecondsFrom1970()), "2024-06-19");
    // Closed with the close box while a month has the focus, the window goes on its own.
    QPointer<CalendarWndw> closing = calendar_;
    calendar_->close();
    gui::Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

// A canvas whose key handler destroys it (its window closed by the key, say) touches nothing of
// itself afterwards, and the handler's own captures live until it returns.
TEST(MonthCanvasKeys, AHandlerThatDestroysTheCanvasIsSafe) {
    auto* window = new QWidget();
    auto* month = new MonthCanvas(0, window);
    window->resize(240, 240);
    window->show();
    ASSERT_TRUE(gui::WaitExposed(window));
    window->activateWindow();
    ASSERT_TRUE(gui::WaitActive(window));
    month->setFocus();
    gui::Settle();
    ASSERT_TRUE(month->hasFocus());
    QPointer<QWidget> alive = window;
    auto kept = std::make_shared<int>(7);
    int seen = 0;
    month->key = [window, kept, &seen](int, int, Qt::KeyboardModifiers) {
        delete window;
        seen = *kept; // a capture read after the canvas and its function are gone
        return false; // not acted on: a canvas still there would pass the key on
    };
    kept.reset();
    gui::KeyPress(month, Qt::Key_Right);
    gui::Settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(seen, 7);
}

} // namespace
