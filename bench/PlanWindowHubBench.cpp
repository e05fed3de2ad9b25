// The plan window's answers to the user: one keystroke in the active course's fraction count
// (the change hub recomputes every course and the totals, refreshes the panels, the lists and
// the other windows shown, and every window paints what changed when the event loop runs; on
// a window system the step ends with a round trip to the display), and the opening of the
// recent-patients menu. Each keystroke benchmark fails when nothing painted, and reports each
// window's paint events and milliseconds per keystroke.

#include "BenchApp.h"
#include "HubWindows.h"

#include "calendar/CalendarWndw.h"
#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "kit/PopupArrow.h"
#include "plan/VelquinWndw.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

// One keystroke in the fraction field as the user types it: the last digit of "25" replaced by
// 1 to 9 in turn, so that every key changes the count. Timed with everything it paints in
// every shown window.
void TimeKeystrokes(benchmark::State& state, VelquinWndw* window) {
    QLineEdit* field = window->Control<QLineEdit>("CourseNumF");
    window->activateWindow();
    field->setFocus();
    bench::PaintPending();
    int step = 0;
    bench::ResetPaints();
    for (auto _ : state) {
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
        const int digit = 1 + step++ % 9;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier,
                        QString(QChar(u'0' + digit)));
        QApplication::sendEvent(field, &press);
        bench::PaintPending();
        bench::Keep(gPlan.totalAcuteBED);
    }
    bench::ReportPaints(state);
    WindowRegistry::Reset();
}

// The plan window alone. state.range(0): 0 the default plan (one course, not included), 8
// eight included courses.
void BM_FractionEdit(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(static_cast<int>(state.range(0)), false);
    TimeKeystrokes(state, window);
}

// The same keystroke with the graph window shown: the hub redraws the graph of type
// state.range(0) as well.
void BM_FractionEditWithGraphs(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(8);
    PlotWndw::InstallFactory();
    gGraph.plotType = static_cast<int32_t>(state.range(0));
    bench::Place(PlotWndw::Instance(), 1000, 0);
    TimeKeystrokes(state, window);
}

// The same keystroke with the equivalent single course window: the hub solves the course and the
// window shows it. state.range(0): 0 hidden, 1 shown.
void BM_FractionEditWithESC(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(8);
    ESCWndw::InstallFactory();
    ESCWndw* esc = ESCWndw::Instance();
    if (state.range(0) == 1) {
        bench::Place(esc, 1000, 0);
    }
    TimeKeystrokes(state, window);
}

// The calculator's own share of that keystroke: the solve and the window's refresh, and, shown,
// its repaint. state.range(0): 0 hidden, 1 shown.
void BM_ESCShare(benchmark::State& state) {
    bench::FreshPlanWindow(8);
    ESCWndw::InstallFactory();
    ESCWndw* esc = ESCWndw::Instance();
    const bool shown = state.range(0) == 1;
    if (shown) {
        bench::Place(esc, 1000, 0);
    }
    bench::PaintPending();
    int step = 0;
    bench::ResetPaints();
    for (auto _ : state) {
        gESCCourse.numFractions = 25 + (step++ % 10);
        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
        esc->UpdateAlt(true, true, true, true, true, true);
        // What the refresh changed is painted when the event loop runs.
        bench::PaintPending();
        bench::Keep(gESCCourse.RxFrac);
    }
    // Hidden, the window paints nothing, and that is what is measured.
    if (shown) {
        bench::ReportPaints(state);
    }
    WindowRegistry::Reset();
}

// The same keystroke with the course calendar shown: the hub marks its four months for painting
// and rebuilds its course list.
void BM_FractionEditWithCalendar(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(8);
    CalendarWndw::InstallFactory();
    bench::Place(CalendarWndw::Instance(), 1000, 0);
    TimeKeystrokes(state, window);
}

// The same keystroke with every window that the hub refreshes shown at once: the graph window
// (the fractionation graph), the equivalent single course window, the course calendar and the
// patient database.
void BM_FractionEditWithEveryWindow(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(8);
    if (!bench::ShowEveryWindowBeside(state)) {
        WindowRegistry::Reset();
        return;
    }
    TimeKeystrokes(state, window);
}

// The same with the calendar showing the months of the plan's courses (its "Auto Fit"), so that
// each keystroke changes days it shows: the first course's last fractions and the days of the
// courses after it.
void BM_FractionEditWithEveryWindowOnTheCourses(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(8);
    if (!bench::ShowEveryWindowBeside(state)) {
        WindowRegistry::Reset();
        return;
    }
    CalendarWndw::Instance()->AutoFitBtn_Action();
    TimeKeystrokes(state, window);
}

// A press on the recent-patients arrow: the patients folder is listed and the newest plans
// offered. The folder of a busy clinic holds thousands of plans.
void BM_RecentPatientsMenu(benchmark::State& state) {
    VelquinWndw* window = bench::FreshPlanWindow(0);
    QTemporaryDir patients;
    QDir folder(patients.path());
    for (int64_t i = 0; i < state.range(0); ++i) {
        QFile file(folder.filePath(QStringLiteral("Patient%1_%2_Lung.vqn").arg(i).arg(i * 7)));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the patients folder");
            return;
        }
        file.write("x");
    }
    gPrefs.patientsFolder = patients.path().toStdString();
    for (auto _ : state) {
        QMenu menu;
        window->Control<PopupArrow>("PatientPopupArrow")->constructMenu(menu, 0, 0);
        benchmark::DoNotOptimize(menu.actions().size());
    }
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_RecentPatientsMenu)
    ->Arg(100)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);

// 0 to 9: the graph types; 10: no graph, the cost of the window alone.
BENCHMARK(BM_FractionEditWithGraphs)
    ->DenseRange(0, 10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);

// 0: the ESC window hidden; 1: shown.
BENCHMARK(BM_ESCShare)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FractionEditWithESC)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FractionEditWithCalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FractionEditWithEveryWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FractionEditWithEveryWindowOnTheCourses)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);

// 0: the default plan (one course, not included); 8: eight included courses.
BENCHMARK(BM_FractionEdit)
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
