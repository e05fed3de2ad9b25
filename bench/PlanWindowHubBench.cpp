// The plan window's answers to the user: one edit of the active course's fraction count (the
// change hub recomputes every course and the totals, refreshes the panels and lists, and the
// window is painted), and the opening of the recent-patients menu.

#include "app/WindowRegistry.h"
#include "calendar/CalendarWndw.h"
#include "database/PatientDatabaseWndw.h"
#include "engine/EquivalentCourse.h"
#include "engine/RegimenClass.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "plan/VelquinWndw.h"
#include "schedule/NoonDates.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The application the plan window needs, made on first use, offscreen and with its settings in a
// temporary home.
QApplication& App() {
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "velquin_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []() -> QApplication* {
        // Another benchmark of the program may have made it already.
        if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return running;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        auto* made = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        return made;
    }();
    return *app;
}

VelquinWndw* FreshWindow(int includedCourses) {
    App();
    InitGlobals();
    WindowRegistry::Reset();
    VelquinWndw::InstallFactory();
    VelquinWndw* window = VelquinWndw::Instance();
    // The other windows are shown as in a working session; a keystroke refreshes what it
    // concerns of them.
    PatientDatabaseWndw::InstallFactory();
    PatientDatabaseWndw::Instance()->show();
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < includedCourses; ++slot) {
        RegimenClass& course = gCourses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.type = slot % 6;
        course.startDate = GetNoonOf(firstStart + slot * 14 * gSecondsPerDay);
    }
    window->InitCourseList();
    window->UpdateAllTreatment();
    window->HandleTRChanged();
    window->repaint();
    return window;
}

// One keystroke in the fraction field, timed with the paint of every other shown window, which
// happens when the event loop runs; the windows are released afterwards.
void TimeKeystrokesWithOtherWindows(benchmark::State& state, VelquinWndw* window) {
    QApplication::processEvents();
    RegimenClass& active = gCourses[0];
    int step = 0;
    for (auto _ : state) {
        active.numFractions = 25 + (step++ % 10);
        window->UpdateNF();
        window->HandleTRChanged();
        window->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(gTotalAcuteBED);
    }
    WindowRegistry::Reset();
}

void BM_FractionEdit(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(static_cast<int>(state.range(0)));
    RegimenClass& active = gCourses[0];
    int step = 0;
    for (auto _ : state) {
        active.numFractions = 25 + (step++ % 10);
        window->UpdateNF();
        window->HandleTRChanged();
        window->repaint();
        benchmark::DoNotOptimize(gTotalAcuteBED);
    }
    WindowRegistry::Reset();
}

// The same keystroke with the graph window shown: the hub redraws the graph of type
// state.range(0) as well.
void BM_FractionEditWithGraphs(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(8);
    PlotWndw::InstallFactory();
    gPlotType = static_cast<int32_t>(state.range(0));
    PlotWndw::Instance()->show();
    TimeKeystrokesWithOtherWindows(state, window);
}

// The same keystroke with the equivalent single course window: the hub solves the course and the
// window shows it. state.range(0): 0 hidden, 1 shown.
void BM_FractionEditWithESC(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(8);
    InstallEquivalentCourseSolver();
    ESCWndw::InstallFactory();
    ESCWndw* esc = ESCWndw::Instance();
    if (state.range(0) == 1) {
        esc->show();
    }
    TimeKeystrokesWithOtherWindows(state, window);
}

// The calculator's own share of that keystroke: the solve and the window's refresh, and, shown,
// its repaint. state.range(0): 0 hidden, 1 shown.
void BM_ESCShare(benchmark::State& state) {
    FreshWindow(8);
    ESCWndw::InstallFactory();
    ESCWndw* esc = ESCWndw::Instance();
    const bool shown = state.range(0) == 1;
    if (shown) {
        esc->show();
    }
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        gESCCourse.numFractions = 25 + (step++ % 10);
        CalcAltRegimen();
        esc->UpdateAlt(true, true, true, true, true, true);
        // What the refresh changed is painted when the event loop runs.
        QApplication::processEvents();
        benchmark::DoNotOptimize(gESCCourse.RxFrac);
    }
    WindowRegistry::Reset();
}

// The same keystroke with the course calendar shown: the hub repaints its four months and
// rebuilds its course list.
void BM_FractionEditWithCalendar(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(8);
    CalendarWndw::InstallFactory();
    CalendarWndw::Instance()->show();
    TimeKeystrokesWithOtherWindows(state, window);
}

// The same keystroke with every window that the hub refreshes shown at once: the graph window
// (the fractionation graph), the equivalent single course window and the course calendar.
void BM_FractionEditWithEveryWindow(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(8);
    InstallEquivalentCourseSolver();
    PlotWndw::InstallFactory();
    ESCWndw::InstallFactory();
    CalendarWndw::InstallFactory();
    gPlotType = 0;
    PlotWndw::Instance()->show();
    ESCWndw::Instance()->show();
    CalendarWndw::Instance()->show();
    TimeKeystrokesWithOtherWindows(state, window);
}

// A press on the recent-patients arrow: the patients folder is listed and the newest plans
// offered. The folder of a busy clinic holds thousands of plans.
void BM_RecentPatientsMenu(benchmark::State& state) {
    VelquinWndw* window = FreshWindow(0);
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
        window->PatientPopupArrow_ConstructContextualMenu(window->PatientPopupArrow(), menu, 0, 0);
        benchmark::DoNotOptimize(menu.actions().size());
    }
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_RecentPatientsMenu)
    ->Arg(100)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 0 to 9: the graph types; 10: no graph, the cost of the window alone.
BENCHMARK(BM_FractionEditWithGraphs)
    ->DenseRange(0, 10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 0: the ESC window hidden; 1: shown.
BENCHMARK(BM_ESCShare)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FractionEditWithESC)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FractionEditWithCalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FractionEditWithEveryWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 0: the default plan (one course, not included); 8: eight included courses.
BENCHMARK(BM_FractionEdit)
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
