// The makeup window's answers to the user with a full plan: opening it (the choices derived
// from the plan, the course solved, every control written and the window painted), and one
// keystroke in its fractions field (the solve and the refresh, painted).

#include "app/WindowRegistry.h"
#include "engine/PlanEvaluation.h"
#include "engine/RegimenClass.h"
#include "makeup/MakeupWndw.h"
#include "schedule/NoonDates.h"
#include "state/Globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication& App() {
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "velquin_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []() -> QApplication* {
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

// `included` included courses of every modality, the first marked as the intended regimen.
void FillPlan(int included) {
    App();
    InitGlobals();
    WindowRegistry::Reset();
    MakeupWndw::InstallFactory();
    gIncludeRepopulation = true;
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gCourses[static_cast<std::size_t>(slot)];
        course.include = slot < included;
        course.type = slot % 6;
        course.time = 24;
        course.Thalf = 1.5;
        course.startDate = GetNoonOf(firstStart + slot * 14 * gSecondsPerDay);
    }
    gCourses[0].AcuteIntended = true;
    RecalculatePlanCourses();
}

MakeupWndw* Open() {
    auto* w = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
    w->show();
    w->repaint();
    return w;
}

void BM_MakeupOpen(benchmark::State& state) {
    FillPlan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MakeupWndw* w = Open();
        benchmark::DoNotOptimize(w->Result().makeupBED);
        delete w;
    }
    WindowRegistry::Reset();
}

void BM_MakeupKeystroke(benchmark::State& state) {
    FillPlan(static_cast<int>(state.range(0)));
    MakeupWndw* w = Open();
    QLineEdit* field = w->NumFractions();
    field->setFocus();
    int step = 0;
    for (auto _ : state) {
        // A digit typed over the selected count.
        field->selectAll();
        const int key = Qt::Key_1 + (step++ % 9);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        QString(QChar('1' + (key - Qt::Key_1))));
        QApplication::sendEvent(field, &press);
        w->repaint();
        benchmark::DoNotOptimize(w->Result().proposal);
    }
    delete w;
    WindowRegistry::Reset();
}

} // namespace

// 8: every course included (no free slot, solved all the same); 7: the last slot is free.
BENCHMARK(BM_MakeupOpen)
    ->Arg(8)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MakeupKeystroke)
    ->Arg(8)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
