// The plan's totals follow the courses' dates, never the slots they are in: every arrangement of
// the same courses over the slots gives the same BED totals (acute, late, the repopulation
// correction) and the same TDF total, and every course keeps its gap and its late recovery,
// also where courses tie (the same start, the same end, identical dates).
#include "EngineTestSupport.h"

#include "engine/PlanEvaluation.h"
#include "schedule/ScopedTimeZone.h"
#include "state/NoonDates.h"
#include "support/UserRadionuclides.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A course treated Monday to Friday (the default week) from its start.
struct CourseSpec {
    CourseType type;
    int32_t fractions;
    double dose; // cGy per fraction
    int year, month, day;
    double k = 0.9;
    double Tk = 21;
};

struct PlanCase {
    std::string what;
    std::vector<CourseSpec> courses;
    std::vector<int32_t> gaps;      // per course, in the order above
    std::vector<int32_t> breakDays; // the break each course recovers over (late repair 1 / year)
    double acutePC = kNone;         // Gy, the plan's repopulation correction, by hand
    double acute = kNone;           // Gy10
    double late = kNone;            // Gy3
    double tdf = kNone;
};

struct Figures {
    double acute = 0;
    double late = 0;
    double acutePC = 0;
    double tdf = 0;
    std::vector<int32_t> gaps;
    std::vector<double> lateRC;
};

class PlanSlotOrderTest : public ModelTest {
protected:
    // Lays the courses into the given slots, the others left out, and evaluates the plan under
    // BED (repopulation by k with T - 1, late repair 1 per year) and under TDF.
    static Figures Evaluate(const PlanCase& plan, const std::vector<int>& slots) {
        Plan laid = NewPlan();
        Tissue tissue;
        for (int s = 0; s < 8; ++s) {
            laid.courses[static_cast<size_t>(s)].include = false;
            laid.courses[static_cast<size_t>(s)].startDate = MakeDate(2025, 1, 6);
        }
        for (size_t i = 0; i < plan.courses.size(); ++i) {
            const CourseSpec& row = plan.courses[i];
            RegimenClass& c = laid.courses[static_cast<size_t>(slots[i])];
            c.include = true;
            c.simulation = false;
            c.type = row.type;
            c.numFractions = row.fractions;
            c.RxFrac = row.dose;
            c.startDate = MakeDate(row.year, row.month, row.day);
            c.biology.k = row.k;
            c.biology.Tk = row.Tk;
            c.biology.useTminus1 = true;
            c.biology.useLateRepair = true;
            c.biology.LateRepair = 1;
        }
        tissue.acute.abRatio = 10;
        tissue.late.abRatio = 3;
        tissue.acute.bedModel = 0;
        tissue.late.bedModel = 0;
        tissue.includeRepopulation = true;
        tissue.useK = true;
        tissue.bioModel = BioModel::BED;
        RecalculatePlanCourses(laid, tissue, kNewUserRadionuclide);
        Figures f;
        f.acute = laid.totalAcuteBED;
        f.late = laid.totalLateBED;
        f.acutePC = laid.totalAcutePC;
        for (size_t i = 0; i < plan.courses.size(); ++i) {
            const RegimenClass& c = laid.courses[static_cast<size_t>(slots[i])];
            f.gaps.push_back(c.gap);
            f.lateRC.push_back(c.LateRC);
        }
        tissue.bioModel = BioModel::TDF;
        RecalculatePlanCourses(laid, tissue, kNewUserRadionuclide);
        f.tdf = laid.totalAcuteBED;
        return f;
    }

    static void ExpectHand(double computed, double hand, const char* what) {
        if (!std::isnan(hand)) {
            EXPECT_NEAR(computed, hand, 5e-3) << what;
        }
    }

    ScopedTimeZone zone_{"UTC"};
};

// Every figure below is worked by hand. BED3 of n x d Gy: n d (1 + d/3); BED10: n d (1 + d/10).
// TDF of n x d cGy over T days: d^1.538 x 0.001 n x (T/n)^-0.169, with 200^1.538 = 3459.27 and
// 700^1.538 = 23755.3. A break of g days recovers g / 365.25 of a course's late BED.
const std::vector<PlanCase>& Plans() {
    static const std::vector<PlanCase> plans = {
        // EBRT 25 x 200 6 Jan-7 Feb 2025, boost 10 x 200 27 Jan-7 Feb, HDR 3 x 700 from 21 Feb:
        // both end on 7 Feb, and both recover over the 13 days 8-20 Feb: 13 / 365.25 = 0.035592.
        // Late (83.333 + 33.333) x 0.964408 + 70 = 182.514.
        {"two courses end on one day before a break",
         {{CourseType::EBRT, 25, 200, 2025, 1, 6},
          {CourseType::EBRT, 10, 200, 2025, 1, 27},
          {CourseType::HDR, 3, 700, 2025, 2, 21}},
         {0, 0, 13},
         {13, 13, 0},
         kNone,
         kNone,
         182.51425963951630},
        // The same EBRT and a course of 25 x 50 cGy on the same dates (BED3 25 x 0.5 x 7/6 =
        // 14.583): (83.333 + 14.583) x 0.964408 + 70 = 164.432.
        {"identical dates",
         {{CourseType::EBRT, 25, 200, 2025, 1, 6},
          {CourseType::EBRT, 25, 50, 2025, 1, 6},
          {CourseType::HDR, 3, 700, 2025, 2, 21}},
         {0, 0, 13},
         {13, 13, 0},
         kNone,
         kNone,
         164.43161076887975},
        // EBRT 10 x 200 6-17 Jan (12 days), EBRT 10 x 200 3-14 Feb and HDR 3 x 700 3-5 Feb: both
        // start after the 16 days 18 Jan-2 Feb. TDF: 34.593 x 1.2^-0.169 = 33.543; 34.593 x
        // (28/10)^-0.169 = 29.068; 71.266 x (19/3)^-0.169 = 52.168; total 114.779.
        {"two courses start on one day after a break",
         {{CourseType::EBRT, 10, 200, 2025, 1, 6},
          {CourseType::EBRT, 10, 200, 2025, 2, 3},
          {CourseType::HDR, 3, 700, 2025, 2, 3}},
         {0, 16, 16},
         {16, 0, 0},
         kNone,
         kNone,
         kNone,
         114.77923645371368},
        // 30 x 200 (k 0.1, Tk 28; 6 Jan-14 Feb, T - 1 = 39) and 25 x 200 (k 0.9, Tk 21; 6 Jan-
        // 7 Feb) from the same day: the plan's days 21 to 39 at the larger k, 0.9 x 18 = 16.2
        // (in slot order it was 0.1 x 11 = 1.1, or 0.9 x 11 + 0.1 x 7 = 10.6). Acute 72 + 60 -
        // 16.2 = 115.8.
        {"one start, different k and Tk",
         {{CourseType::EBRT, 30, 200, 2025, 1, 6, 0.1, 28},
          {CourseType::EBRT, 25, 200, 2025, 1, 6, 0.9, 21}},
         {0, 0},
         {0, 0},
         16.2,
         115.8},
        // Ties of both kinds at once, with rates that differ: the EBRT and a 10 x 300 boost end
        // on 7 Feb, HDR 3 x 700 and EBRT 5 x 200 both resume on 17 Feb after 9 days.
        {"both kinds of tie, four courses",
         {{CourseType::EBRT, 25, 200, 2025, 1, 6, 0.9, 21},
          {CourseType::EBRT, 10, 300, 2025, 1, 27, 0.3, 28},
          {CourseType::HDR, 3, 700, 2025, 2, 17, 0.1, 28},
          {CourseType::EBRT, 5, 200, 2025, 2, 17, 0.5, 14}},
         {0, 0, 9, 9},
         {9, 9, 0, 0}},
    };
    return plans;
}

// Each plan in every order over the first slots, and again over slots spread to the end.
std::vector<std::vector<int>> Layouts(size_t count) {
    std::vector<std::vector<int>> layouts;
    for (const std::vector<int>& base :
         {std::vector<int>{0, 1, 2, 3}, std::vector<int>{7, 5, 2, 4}}) {
        std::vector<int> slots(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(count));
        std::sort(slots.begin(), slots.end());
        do {
            layouts.push_back(slots);
        } while (std::next_permutation(slots.begin(), slots.end()));
    }
    return layouts;
}

std::string Describe(const std::vector<int>& slots) {
    std::string text;
    for (int s : slots) {
        text += std::to_string(s + 1) + " ";
    }
    return text;
}

TEST_F(PlanSlotOrderTest, EveryTotalIsTheSameInEveryArrangementOfTheSlots) {
    for (const PlanCase& plan : Plans()) {
        SCOPED_TRACE(plan.what);
        const std::vector<std::vector<int>> layouts = Layouts(plan.courses.size());
        const Figures first = Evaluate(plan, layouts.front());
        ExpectHand(first.acutePC, plan.acutePC, "repopulation");
        ExpectHand(first.acute, plan.acute, "acute");
        ExpectHand(first.late, plan.late, "late");
        ExpectHand(first.tdf, plan.tdf, "TDF");
        for (const std::vector<int>& slots : layouts) {
            SCOPED_TRACE("slots " + Describe(slots));
            const Figures f = Evaluate(plan, slots);
            EXPECT_NEAR(f.acute, first.acute, 1e-9);
            EXPECT_NEAR(f.late, first.late, 1e-9);
            EXPECT_NEAR(f.acutePC, first.acutePC, 1e-9);
            EXPECT_NEAR(f.tdf, first.tdf, 1e-9);
            EXPECT_EQ(f.gaps, plan.gaps);
            for (size_t i = 0; i < plan.courses.size(); ++i) {
                EXPECT_NEAR(f.lateRC[i], plan.breakDays[i] / 365.25, 1e-12) << "course " << i + 1;
            }
        }
    }
}

} // namespace
