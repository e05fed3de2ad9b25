// The date picker on the real widgets, headless: the month shown, the day, month and year
// controls, the range, and what GetDate answers for OK, Cancel, Return and Escape. Also writes
// the pictures of the makeup window and the picker for review.
#include "makeup/CalendarWindow.h"

#include "Alerts.h"
#include "GuiInput.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/WindowRegistry.h"
#include "makeup/MakeupWndw.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

class DatePicker : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        InitGlobals();
    }

    // Runs GetDate on a picker set to the makeup window's range around `shown`, acting on it
    // once it is open.
    double Run(const DateTime& shown, const std::function<void(CalendarWindow&)>& act) {
        CalendarWindow picker;
        picker.startYear = shown.Year() - 10;
        picker.endYear = shown.Year() + 10;
        double date = 0;
        gui::ModalOptions options;
        options.find = [&] { return &picker; };
        options.closeAfter = true; // what act left open is cancelled
        gui::AnswerModal([&] { date = picker.GetDate(shown); }, [&](QWidget&) { act(picker); },
                         options);
        return date;
    }
    static int VisibleDays(const CalendarWindow& w) {
        int n = 0;
        for (int i = 0; i < kPickerDayButtons; ++i) {
            n += w.DateButton(i)->isVisibleTo(const_cast<CalendarWindow*>(&w)) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DatePicker, ShowsTheGivenMonth) {
    CalendarWindow picker;
    EXPECT_EQ(picker.size(), QSize(282, 260));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Choose a Date"));
    EXPECT_EQ(picker.State().year, 1970); // the construction state
    Run(MakeDate(2025, 3, 18), [&](CalendarWindow& w) {
        EXPECT_EQ(w.MonthPopup()->currentText(), QStringLiteral("March"));
        EXPECT_EQ(w.YearPopup()->count(), 21);
        EXPECT_EQ(w.YearPopup()->itemText(0), QStringLiteral("2015"));
        EXPECT_EQ(w.YearPopup()->currentText(), QStringLiteral("2025"));
        // 1 March 2025 is a Saturday: days on buttons 6 to 36.
        EXPECT_EQ(VisibleDays(w), 31);
        EXPECT_EQ(w.DateButton(6)->text(), QStringLiteral("1"));
        EXPECT_EQ(w.DateButton(36)->text(), QStringLiteral("31"));
        EXPECT_EQ(w.DateButton(36)->geometry(), QRect(55, 174, 32, 20));
        // The 18th (button 23) is bold and red.
        EXPECT_TRUE(w.DateButton(23)->font().bold());
        EXPECT_EQ(w.DateButton(23)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        EXPECT_FALSE(w.DateButton(22)->font().bold());
        EXPECT_EQ(w.DayLabel(1)->palette().color(QPalette::WindowText), QColor(0x47, 0x50, 0xFF));
        EXPECT_EQ(w.DayLabel(0)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    });
}

// OK answers the chosen day at noon; the day, month and year controls change it.
TEST_F(DatePicker, OkAnswersTheChosenDayAtNoon) {
    const double answer = Run(MakeDate(2025, 3, 18), [](CalendarWindow& w) {
        gui::Click(w.DateButton(10)); // the 5th
        EXPECT_TRUE(w.isVisible());
        gui::ChoosePopupRow(w.MonthPopup(), 9); // October: 5 October 2025 (a Sunday)
        gui::ChoosePopupRow(w.YearPopup(), 11); // 2026
        gui::Click(w.NextMonthButton());        // November 2026
        gui::Click(w.OKButton());
    });
    EXPECT_EQ(answer, MakeDate(2026, 11, 5).SecondsFrom1970());
    EXPECT_EQ(DateTime(answer).Hour(), 12);
}

// Cancel and Escape answer the very date given, time of day and all.
TEST_F(DatePicker, CancelAnswersTheGivenDate) {
    const DateTime given(MakeDate(2025, 10, 26).SecondsFrom1970() + 3600 * 5.5);
    EXPECT_EQ(Run(given,
                  [](CalendarWindow& w) {
                      gui::Click(w.DateButton(3));
                      gui::Click(w.CancelButton());
                  }),
              given.SecondsFrom1970());
    EXPECT_EQ(Run(given,
                  [](CalendarWindow& w) {
                      gui::Click(w.PreviousMonthButton());
                      gui::KeyClick(&w, Qt::Key_Escape);
                  }),
              given.SecondsFrom1970());
    // Return is OK.
    EXPECT_EQ(Run(given, [](CalendarWindow& w) { gui::KeyClick(w.YearPopup(), Qt::Key_Return); }),
              MakeDate(2025, 10, 26).SecondsFrom1970());
}

// The keyboard alone chooses a day: Tab reaches the chosen day's button (the grid's one stop),
// the keys move the chosen day as the course calendar's cursor moves, the focus going with it,
// and Space or Enter answers it.
TEST_F(DatePicker, KeysMoveTheChosenDayAndSpaceOrEnterAnswersIt) {
    struct Case {
        const char* name;
        DateTime from;
        int key;
        DateTime to;
    };
    const Case cases[] = {
        {"left", MakeDate(2025, 3, 18), Qt::Key_Left, MakeDate(2025, 3, 17)},
        {"right", MakeDate(2025, 3, 18), Qt::Key_Right, MakeDate(2025, 3, 19)},
        {"up a week", MakeDate(2025, 3, 18), Qt::Key_Up, MakeDate(2025, 3, 11)},
        {"down into April", MakeDate(2025, 3, 28), Qt::Key_Down, MakeDate(2025, 4, 4)},
        {"left into February", MakeDate(2025, 3, 1), Qt::Key_Left, MakeDate(2025, 2, 28)},
        {"right into the next year", MakeDate(2025, 12, 31), Qt::Key_Right, MakeDate(2026, 1, 1)},
        {"page down to a shorter month", MakeDate(2025, 3, 31), Qt::Key_PageDown,
         MakeDate(2025, 4, 30)},
        {"page up to February", MakeDate(2024, 3, 31), Qt::Key_PageUp, MakeDate(2024, 2, 29)},
        {"home", MakeDate(2025, 3, 18), Qt::Key_Home, MakeDate(2025, 3, 1)},
        {"end", MakeDate(2025, 2, 3), Qt::Key_End, MakeDate(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        for (const int answerKey : {Qt::Key_Space, Qt::Key_Return}) {
            const double answer = Run(c.from, [&](CalendarWindow& w) {
                w.YearPopup()->setFocus();
                gui::KeyClick(w.YearPopup(), Qt::Key_Tab);
                auto* day = qobject_cast<QToolButton*>(w.focusWidget());
                ASSERT_NE(day, nullptr) << c.name << ": Tab does not reach the day grid";
                EXPECT_EQ(day->text(), QString::number(c.from.Day())) << c.name;
                gui::KeyClick(day, c.key);
                // The focus is on the new chosen day, bold, whatever month it is in.
                auto* now = qobject_cast<QToolButton*>(w.focusWidget());
                ASSERT_NE(now, nullptr) << c.name;
                EXPECT_EQ(now->text(), QString::number(c.to.Day())) << c.name;
                EXPECT_TRUE(now->font().bold()) << c.name;
                EXPECT_EQ(w.MonthPopup()->currentIndex() + 1, c.to.Month()) << c.name;
                gui::KeyClick(now, answerKey);
            });
            EXPECT_EQ(answer, c.to.SecondsFrom1970()) << c.name;
        }
    }
}

// A key that would leave the years offered beeps and moves nothing; Tab then goes on through
// the bottom row from the left: Cancel, "<", "-", ">", OK.
TEST_F(DatePicker, KeysStopAtTheRangeAndTabReadsTheBottomRowFromTheLeft) {
    gui::Alerts alerts;
    CalendarWindow picker;
    picker.startYear = 2015;
    picker.endYear = 2016;
    gui::ModalOptions options;
    options.find = [&] { return &picker; };
    options.closeAfter = true;
    gui::AnswerModal([&] { picker.GetDate(MakeDate(2015, 1, 1)); },
                     [&](QWidget&) {
                         picker.YearPopup()->setFocus();
                         gui::KeyClick(picker.YearPopup(), Qt::Key_Tab);
                         QWidget* day = picker.focusWidget();
                         ASSERT_TRUE(qobject_cast<QToolButton*>(day));
                         for (const int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp}) {
                             gui::KeyClick(day, key);
                             EXPECT_EQ(picker.focusWidget(), day);
                         }
                         EXPECT_EQ(alerts.beeps, 3);
                         EXPECT_EQ(picker.State().year, 2015);
                         EXPECT_EQ(picker.State().day, 1);
                         QStringList order;
                         QWidget* at = day;
                         for (int i = 0; i < 5; ++i) {
                             gui::KeyClick(at, Qt::Key_Tab);
                             at = picker.focusWidget();
                             order << at->objectName();
                         }
                         EXPECT_EQ(order.join(' '),
                                   "CancelButton PreviousMonthButton CurrentMonthButton "
                                   "NextMonthButton OKButton");
                     },
                     options);
}

// What a screen reader meets: the picker opens with the focus on the chosen day, so the arrows
// move it at once; each day is named as the course calendar's cursor names a day, with the
// caller's words for it, and the chosen day alone is selected; the month buttons are read in
// the order they stand, from the left.
TEST_F(DatePicker, OpensOnTheChosenDayNamedAndSelectedForAReader) {
    const auto accessible = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    const auto named = [&](QWidget* w) { return accessible(w)->text(QAccessible::Name); };
    const auto selected = [&](QWidget* w) { return accessible(w)->state().selected; };
    CalendarWindow picker;
    picker.startYear = 2015;
    picker.endYear = 2035;
    picker.dayWords = [](const DateTime& day) {
        return day.Day() == 19 ? QStringLiteral(", holiday Founders Day") : QString();
    };
    gui::ModalOptions options;
    options.find = [&] { return &picker; };
    options.closeAfter = true;
    gui::AnswerModal([&] { picker.GetDate(MakeDate(2025, 3, 18)); },
                     [&](QWidget&) {
                         // 1 March 2025 is a Saturday (button 6): the 18th is button 23.
                         auto* day = qobject_cast<QToolButton*>(picker.focusWidget());
                         ASSERT_NE(day, nullptr) << "the picker opens on the day grid";
                         EXPECT_EQ(day, picker.DateButton(23));
                         EXPECT_EQ(named(day), QStringLiteral("Tuesday 18 March 2025"));
                         EXPECT_TRUE(selected(day));
                         EXPECT_FALSE(selected(picker.DateButton(22)));
                         EXPECT_TRUE(accessible(day)->state().selectable);
                         // The arrow acts at once, and the reader hears the new day.
                         gui::KeyClick(day, Qt::Key_Right);
                         QWidget* next = picker.focusWidget();
                         EXPECT_EQ(next, picker.DateButton(24));
                         EXPECT_EQ(named(next),
                                   QStringLiteral("Wednesday 19 March 2025, holiday Founders Day"));
                         EXPECT_TRUE(selected(next));
                         EXPECT_FALSE(selected(day));

                         QAccessibleInterface* window = accessible(&picker);
                         QStringList order;
                         for (int i = 0; i < window->childCount(); ++i) {
                             const QString name = window->child(i)->text(QAccessible::Name);
                             if (name.endsWith(QStringLiteral(" month"))) {
                                 order << name;
                             }
                         }
                         EXPECT_EQ(order.join(QStringLiteral(", ")),
                                   QStringLiteral("Previous month, Current month, Next month"));
                     },
                     options);
}

TEST_F(DatePicker, RangeEndsAndOutOfRangeDates) {
    // "<" in January of the first year: 1 January of it.
    EXPECT_EQ(Run(MakeDate(2025, 1, 20),
                  [](CalendarWindow& w) {
                      gui::ChoosePopupRow(w.YearPopup(), 0);
                      gui::Click(w.PreviousMonthButton());
                      EXPECT_EQ(w.State().day, 1);
                      gui::Click(w.OKButton());
                  }),
              MakeDate(2015, 1, 1).SecondsFrom1970());
    // A date after the range shows as 31 December of its last year.
    CalendarWindow picker;
    picker.startYear = 2000;
    picker.endYear = 2001;
    double date = 0;
    gui::ModalOptions options;
    options.find = [&] { return &picker; };
    EXPECT_TRUE(gui::AnswerModal<CalendarWindow>(
        [&] { date = picker.GetDate(MakeDate(2010, 5, 5)); },
        [](CalendarWindow& shown) {
            EXPECT_EQ(shown.MonthPopup()->currentText(), QStringLiteral("December"));
            gui::Click(shown.OKButton());
        },
        options));
    EXPECT_EQ(date, MakeDate(2001, 12, 31).SecondsFrom1970());
}

// Writes the makeup window's and the picker's pictures into VELQUIN_SCREENSHOT_DIR when set.
TEST_F(DatePicker, Screenshots) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    for (int slot = 0; slot < 8; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].include = false;
        gPlan.courses[static_cast<std::size_t>(slot)].startDate = MakeDate(2025, 3, 3);
    }
    gPlan.courses[0].name = "Intended";
    gPlan.courses[1].include = true;
    gPlan.courses[1].numFractions = 12;
    gPlan.courses[1].endDate = MakeDate(2025, 3, 18);
    gTissue.includeRepopulation = true;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    WindowRegistry::Reset();
    MakeupWndw::InstallFactory();
    auto* w = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
    w->show();
    ASSERT_TRUE(gui::WaitExposed(w));
    EXPECT_TRUE(w->grab().save(folder + "/makeup-window.png"));
    w->reject();
    Run(MakeDate(2025, 3, 18), [&](CalendarWindow& p) {
        EXPECT_TRUE(p.grab().save(folder + "/date-picker.png"));
        // With the keyboard on the chosen day.
        p.activateWindow();
        EXPECT_TRUE(gui::WaitActive(&p));
        p.YearPopup()->setFocus();
        gui::KeyClick(p.YearPopup(), Qt::Key_Tab);
        gui::KeyClick(p.focusWidget(), Qt::Key_Right);
        // As the desktop's own Tab marks it, so that the focus is drawn.
        p.setAttribute(Qt::WA_KeyboardFocusChange);
        p.update();
        EXPECT_TRUE(p.grab().save(folder + "/date-picker-keyboard.png"));
    });
    WindowRegistry::Reset();
}

} // namespace
