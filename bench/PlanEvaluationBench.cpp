// One whole-plan recalculation as every change to the plan runs it: for the eight courses their
// days, corrections and BEDs, then the plan totals.

#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidaysFile.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include "Keep.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// Eight included courses, daysBetweenStarts apart from Monday 6 January 2025, under the USA
// holiday rules, with repopulation and late recovery on so that every correction is worked.
void SetUpPlan(int32_t fractions, int32_t daysPerWeek, int daysBetweenStarts) {
    InitGlobals();
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    if (!LoadHolidays("USA") || gHolidays.dateList.empty()) {
        std::cerr << "The USA holidays could not be loaded from " << VELQUIN_SOURCE_DATA_DIR
                  << "\n";
        std::exit(1);
    }
    gTissue.includeRepopulation = true;
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<size_t>(slot)];
        course.include = true;
        course.numFractions = fractions;
        course.TxDaysPerWk = daysPerWeek;
        course.BID = false;
        course.biology.useLateRepair = true;
        course.biology.LateRepair = 0.5;
        course.startDate = GetNoonOf(firstStart + slot * daysBetweenStarts * kSecondsPerDay);
    }
}

// The figures a benchmark reports are the plan's own: a copy of the plan, evaluated afresh,
// gives the same totals, and they are finite and positive (eight included courses always give
// some BED). A benchmark that corrupted the state it times, or read a total from the wrong
// place, fails instead of reporting a figure that means nothing.
void ReportCheckedFigures(benchmark::State& state) {
    Plan fresh = gPlan;
    RecalculatePlanCourses(fresh, gTissue, UserRadionuclideOf(gPrefs));
    const bool sameAcute = fresh.totalAcuteBED == gPlan.totalAcuteBED;
    const bool sameLate = fresh.totalLateBED == gPlan.totalLateBED;
    if (!sameAcute || !sameLate || !std::isfinite(gPlan.totalAcuteBED) ||
        !(gPlan.totalAcuteBED > 0) || !std::isfinite(gPlan.totalLateBED) ||
        !(gPlan.totalLateBED > 0)) {
        state.SkipWithError("the plan's totals after the benchmark are not its own evaluation");
        return;
    }
    state.counters["acuteBED"] = gPlan.totalAcuteBED;
    state.counters["lateBED"] = gPlan.totalLateBED;
    state.counters["days1"] = gPlan.courses[0].numDays;
}

void RunPlan(benchmark::State& state) {
    for (auto _ : state) {
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        bench::Keep(gPlan.totalAcuteBED);
        bench::Keep(gPlan.totalLateBED);
    }
    ReportCheckedFigures(state);
}

// Eight courses of 30 fractions, five a week.
void BM_DefaultPlan(benchmark::State& state) {
    SetUpPlan(30, 5, 42);
    RunPlan(state);
}

// Eight courses of state.range(0) fractions, one a week, starting a week apart: 199 are almost
// four years of weekly steps each, 999 (the most a course takes) nineteen.
void BM_WorstCasePlan(benchmark::State& state) {
    SetUpPlan(static_cast<int32_t>(state.range(0)), 1, 7);
    RunPlan(state);
}

// The evaluation after a keystroke: one course's fraction count changed, each time another
// course and each time a count not seen for a while, so that its dates are laid anew.
// state.range(0): the fractions of every course; state.range(1): treatment days a week.
void BM_PlanAfterOneCourseEdit(benchmark::State& state) {
    const auto fractions = static_cast<int32_t>(state.range(0));
    SetUpPlan(fractions, static_cast<int32_t>(state.range(1)), 7);
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    int64_t step = 0;
    for (auto _ : state) {
        RegimenClass& edited = gPlan.courses[static_cast<size_t>(step % 8)];
        // Counts from `fractions` down, never below one: a count of zero or less is no course.
        edited.numFractions =
            fractions - static_cast<int32_t>((step / 8) % std::min(50, fractions));
        ++step;
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        bench::Keep(gPlan.totalAcuteBED);
    }
    ReportCheckedFigures(state);
}

} // namespace

BENCHMARK(BM_DefaultPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCasePlan)->Arg(199)->Arg(999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanAfterOneCourseEdit)->Args({30, 5})->Args({999, 1})->Unit(benchmark::kMicrosecond);
