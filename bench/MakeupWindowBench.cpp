// The makeup window's answers to the user with a full plan: opening it (the choices derived
// from the plan, the course solved, every control written and the window painted), and one
// keystroke in its fractions field (the solve and the refresh, painted). Each step ends when the
// event loop has painted it (on a window system, with a round trip to the display), and fails
// when nothing painted.

#include "BenchApp.h"

#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/WindowRegistry.h"
#include "makeup/MakeupWndw.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

// `included` included courses of every modality, the first marked as the intended regimen.
void FillPlan(int included) {
    bench::App();
    InitGlobals();
    WindowRegistry::Reset();
    MakeupWndw::InstallFactory();
    gTissue.includeRepopulation = true;
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = slot < included;
        course.type = kCourseModalities[static_cast<std::size_t>(slot % 6)].type;
        course.time = 24;
        course.biology.Thalf = 1.5;
        course.startDate = GetNoonOf(firstStart + slot * 14 * kSecondsPerDay);
    }
    gPlan.courses[0].AcuteIntended = true;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
}

MakeupWndw* Open() {
    auto* w = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
    w->show();
    bench::PaintPending();
    return w;
}

// Opening as the Makeup button does it, after the window was opened and closed once before.
void BM_MakeupOpen(benchmark::State& state) {
    FillPlan(static_cast<int>(state.range(0)));
    Open()->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench::ResetPaints();
    for (auto _ : state) {
        MakeupWndw* w = Open();
        bench::Keep(w->Result().makeupBED);
        state.PauseTiming();
        // Closed by Cancel; whatever closing leaves for later is done outside the timing.
        w->reject();
        bench::PaintPending();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    bench::ReportPaints(state);
    WindowRegistry::Reset();
}

void BM_MakeupKeystroke(benchmark::State& state) {
    FillPlan(static_cast<int>(state.range(0)));
    MakeupWndw* w = Open();
    QLineEdit* field = w->NumFractions();
    field->setFocus();
    bench::PaintPending();
    int step = 0;
    bench::ResetPaints();
    for (auto _ : state) {
        // A digit typed over the selected count.
        field->selectAll();
        const int key = Qt::Key_1 + (step++ % 9);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        QString(QChar('1' + (key - Qt::Key_1))));
        QApplication::sendEvent(field, &press);
        bench::PaintPending();
        bench::Keep(w->Result().proposal);
    }
    bench::ReportPaints(state);
    delete w;
    WindowRegistry::Reset();
}

} // namespace

// 8: every course included (no free slot, solved all the same); 7: the last slot is free.
BENCHMARK(BM_MakeupOpen)
    ->Arg(8)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MakeupKeystroke)
    ->Arg(8)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
