// The course calendar's answers to the user with eight included courses of 199 fractions each
// and the calendar shown: one month's cells, a "> Month" click and a click on a day (each
// repaints the four months and has the plan recalculated).

#include "BenchApp.h"

#include "calendar/CalendarWndw.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "schedule/CalendarMonth.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

QApplication& CalendarApp() {
    return bench::App();
}

// Eight included courses of 199 fractions, two weeks apart from 6 January 2025.
void EightLongCourses() {
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.numFractions = 199;
        course.startDate = GetNoonOf(firstStart + slot * 14 * kSecondsPerDay);
        CalcFractionDates(course);
    }
}

CalendarWndw* ShownCalendar() {
    CalendarApp();
    InitGlobals();
    WindowRegistry::Reset();
    VelquinWndw::InstallFactory();
    CalendarWndw::InstallFactory();
    VelquinWndw* plan = VelquinWndw::Instance();
    EightLongCourses();
    plan->HandleTRChanged();
    CalendarWndw* calendar = CalendarWndw::Instance();
    calendar->show();
    calendar->month1 = 3;
    calendar->year1 = 2025;
    calendar->ValidateMonths();
    QApplication::processEvents();
    return calendar;
}

void BM_CalendarMonthCells(benchmark::State& state) {
    CalendarApp();
    InitGlobals();
    EightLongCourses();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalendarMonth(4, 2025, true, gPrefs.dayEnabled));
    }
}

// One month drawn from its cells, as a canvas paints it.
void BM_CalendarMonthPaint(benchmark::State& state) {
    CalendarApp();
    InitGlobals();
    EightLongCourses();
    QImage image(225, 225, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter g(&image);
        DrawCalendarMonth(g, 0, 0, 225, CalendarMonth(4, 2025, true, gPrefs.dayEnabled), 4, 2025,
                          std::nullopt, false);
    }
}

// "> Month" and back again on alternate clicks, so the months stay among the courses.
void BM_CalendarNextMonthClick(benchmark::State& state) {
    CalendarWndw* calendar = ShownCalendar();
    int step = 0;
    for (auto _ : state) {
        calendar->Control<QPushButton>(step++ % 2 == 0 ? "MonthFwd" : "MonthBack")->click();
        // The months are painted when the event loop runs.
        QApplication::processEvents();
        bench::Keep(calendar->month1);
    }
    WindowRegistry::Reset();
}

void BM_CalendarDayClick(benchmark::State& state) {
    CalendarWndw* calendar = ShownCalendar();
    auto* april = calendar->Control<MonthCanvas>("Calendar2");
    int step = 0;
    for (auto _ : state) {
        // A weekday of the second week of April 2025: the 7th to the 11th.
        const QPoint at(32 * (1 + step++ % 5) + 16, 32 + 32 + 16);
        QMouseEvent press(QEvent::MouseButtonPress, at, april->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(april, &press);
        QApplication::processEvents();
        bench::Keep(calendar->clickedDay);
    }
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_CalendarMonthCells)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CalendarMonthPaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CalendarNextMonthClick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CalendarDayClick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
