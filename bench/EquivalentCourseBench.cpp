// The equivalent single course: one solve, and the implant-time search of an LDR preset at its
// worst, where both phases of the search run their 10000 steps without meeting the dose rate.

#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include "BenchApp.h"
#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

void PrepareLDR() {
    InitGlobals();
    gTissue.bioModel = 0;
    gAcute = true;
    gTissue.acute.abRatio = 10;
    gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
    gESCCourse.type = CourseType::LDR;
    gESCCourse.isotope = IsotopeCode::Ir192;
    gESCCourse.numFractions = 2;
    gESCCourse.time = 50;
    gESCCourse.matchTR = false;
    gESCCourse.autoStart = false;
    gESCCourse.startDate = MakeDate(2026, 3, 2);
    gESCCourse.targetBED = 60;
}

void BM_SolveEquivalentCourse(benchmark::State& state) {
    PrepareLDR();
    gESCCourse.type = CourseTypeFromStored(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
        bench::Keep(gESCCourse.RxFrac);
    }
}

void BM_ImplantTimeSearchWorstCase(benchmark::State& state) {
    PrepareLDR();
    // A huge target at a tiny dose rate: no step meets it, 2 x 10000 solves.
    gESCCourse.targetBED = 1e6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FindImplantTime(gESCCourse, 1e-6, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute));
    }
}

} // namespace

BENCHMARK(BM_SolveEquivalentCourse)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImplantTimeSearchWorstCase)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
