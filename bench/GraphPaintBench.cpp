// One paint of each graph at the canvas's layout size, 450 x 450, and of the fractionation
// graphs over 200 fractions; and the graph window's canvas painted again as a keystroke has it
// painted, its plan's totals changed.

#include "BenchApp.h"

#include "graphs/Graphs.h"
#include "graphs/PlotSurface.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/ToleranceClass.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void EnsureApp() {
    bench::App();
}

void SetUpPlan(int32_t lastFraction) {
    InitGlobals();
    gPlan.courses[0].Init(0, CourseStart::OfProgram(0, gPrefs));
    gPlan.courses[0].include = true;
    gPlan.courses[0].biology.Alpha = 0.3;
    gPlan.totalAcuteBED = 72;
    gPlan.totalLateBED = 100;
    gGraph.numF = lastFraction;
    gToleranceItems.resize(1);
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    gToleranceItems[0].TD50_5 = {6500, 4000, 2450, 0};
    gToleranceItems[0].abRatio = 3;
    gToleranceItems[0].alpha = {0.1, 0.1, 0.1, 0};
    gToleranceIndex = 0;
    gToleranceDpF = 200;
}

void BM_GraphPaint(benchmark::State& state) {
    EnsureApp();
    const auto type = static_cast<int32_t>(state.range(0));
    SetUpPlan(static_cast<int32_t>(state.range(1)));
    QImage image(450, 450, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        PainterSurface surface(painter);
        DrawPlotOfType(type, surface, 0, 0, 450, 450);
        benchmark::DoNotOptimize(image.bits());
    }
}

// The graph window shown and its canvas painted again (repaint: the paint and its pixels in the
// window's buffer, not the flush to the display), the totals of the plan changed between paints
// as a keystroke changes them: the curves and the legend change, the axes stay.
void BM_GraphCanvasRepaint(benchmark::State& state) {
    EnsureApp();
    SetUpPlan(50);
    WindowRegistry::Reset();
    PlotWndw::InstallFactory();
    gGraph.plotType = static_cast<int32_t>(state.range(0));
    PlotWndw* window = PlotWndw::Instance();
    window->show();
    bench::PaintPending();
    auto* canvas = window->Control<QWidget>("Canvas1");
    int step = 0;
    for (auto _ : state) {
        gPlan.totalAcuteBED = 72 + 0.25 * (step % 2);
        gPlan.totalLateBED = 100 + 0.25 * (step % 2);
        ++step;
        canvas->repaint();
    }
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_GraphCanvasRepaint)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_GraphPaint)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {50}})
    ->Args({1, 200})
    ->Args({4, 200})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
