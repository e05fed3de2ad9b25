#include "EngineTestSupport.h"

#include "engine/PlanEvaluation.h"
#include "engine/Repopulation.h"
#include "schedule/ScopedTimeZone.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "support/UserRadionuclides.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

RegimenClass CourseInSlot(int32_t slot) {
    RegimenClass course;
    course.Init(slot, CourseStart::Defaults(slot));
    return course;
}

class RepopulationTest : public ModelTest {
protected:
    ScopedTimeZone mZone{"UTC"};

    // Noon of the day `days` after 3 March 2025.
    static DateTime Day(int days) {
        return DateTime(MakeDate(2025, 3, 3).SecondsFrom1970() + days * 86400.0);
    }
    static double TreatmentStart() { return MakeDate(2025, 3, 3).SecondsFrom1970(); }
};

// AcutePC = rate x days that count, the days being the part of the course after the kick-off
// time Tk (counted from the treatment start), or T + gap + 1 when the kick-off came first.
TEST_F(RepopulationTest, RepopulationTable) {
    struct Case {
        std::string what;
        int startDay; // course start, days after the treatment start
        int numDays;
        double Tk;
        int gap;
        bool useK;
        double k;
        double Alpha;
        double Tpot;
        bool repopulation; // counts T one day shorter ("Tx-1")
        double expected;
    };
    const std::vector<Case> cases = {
        // T 42, kick-off on day 28: 14 days x 0.9
        {"kick-off during the course", 0, 42, 28, 0, true, 0.9, 0.3, 5, false, 12.6},
        // Tx-1: numDays 43 counts as 42
        {"Tx-1", 0, 43, 28, 0, true, 0.9, 0.3, 5, true, 12.6},
        // Tk 28.5: 13.5 days x 0.9
        {"fractional kick-off", 0, 42, 28.5, 0, true, 0.9, 0.3, 5, false, 12.15},
        // kick-off exactly at the course start counts all of T: 20 x 0.9
        {"kick-off at the start", 28, 20, 28, 5, true, 0.9, 0.3, 5, false, 18},
        {"kick-off at the end", 0, 28, 28, 0, true, 0.9, 0.3, 5, false, 0},
        {"kick-off after the end", 0, 20, 28, 0, true, 0.9, 0.3, 5, false, 0},
        // started 40 days in, kick-off on day 28: (20 + 30 + 1) x 0.9 = 45.9
        {"kick-off before the start", 40, 20, 28, 30, true, 0.9, 0.3, 5, false, 45.9},
        // rate 0.693 / (0.3 x 5) = 0.462 Gy/day: 14 x 0.462 = 6.468
        {"rate from alpha and Tpot", 0, 42, 28, 0, false, 0.9, 0.3, 5, false, 6.468},
        {"Tpot 0", 0, 42, 28, 0, false, 0.9, 0.3, 0, false, 0},
        {"alpha negative", 0, 42, 28, 0, false, 0.9, -0.3, 5, false, 0},
    };
    Tissue tissue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tissue.useK = c.useK;
        tissue.includeRepopulation = c.repopulation;
        RegimenClass course = DefaultCourse();
        course.startDate = Day(c.startDay);
        course.numDays = c.numDays;
        course.biology.Tk = c.Tk;
        course.gap = c.gap;
        course.biology.k = c.k;
        course.biology.Alpha = c.Alpha;
        course.biology.Tpot = c.Tpot;
        EXPECT_NEAR(CalcRepopulation(course, TreatmentStart(), tissue), c.expected, 1e-9);
    }
}

TEST_F(RepopulationTest, NoTreatmentStartMeansNoCorrections) {
    Plan plan = NewPlan();
    const Tissue tissue;
    RegimenClass course = DefaultCourse();
    course.startDate = Day(0);
    course.numDays = 60;
    course.biology.k = 0.9;
    course.biology.useLateRepair = true;
    course.biology.LateRepair = 0.5;
    plan.courses[1].include = true;
    plan.courses[1].startDate = Day(200);
    for (double none : {0.0, -86400.0}) {
        course.AcutePC = 7;
        course.LateRC = 0.3;
        UpdateCourseCorrections(course, none, tissue, plan);
        EXPECT_EQ(course.AcutePC, 0);
        EXPECT_EQ(course.LateRC, 0);
    }
}

// LateRC = LateRepair x (break to the next course of slots 1 to 7 that counts in the plan:
// included, not a simulation) / 365.25, within
// 0 to 1; the course ends at startDate + numDays.
TEST_F(RepopulationTest, LateRecoveryTable) {
    struct Other {
        int slot;
        int startDay;
        bool include;
        bool simulation;
    };
    struct Case {
        std::string what;
        int slot;
        bool useLateRepair;
        double LateRepair;
        std::vector<Other> others;
        double expected;
    };
    // The course starts on day 0 and lasts 40 days, so it ends on day 40.
    const std::vector<Case> cases = {
        // 0.5 x 146 / 365.25 = 0.199863
        {"next course 146 days on", 0, true, 0.5, {{2, 186, true, false}}, 0.19986310746064339},
        {"late repair off", 0, false, 0.5, {{2, 186, true, false}}, 0},
        {"next course at the end", 0, true, 0.5, {{2, 40, true, false}}, 0},
        // 0.5 x 1096 / 365.25 = 1.5003 is limited to 1
        {"long break", 0, true, 0.5, {{2, 1136, true, false}}, 1},
        {"negative repair", 0, true, -0.5, {{2, 186, true, false}}, 0},
        // the nearest start after the end wins: 0.5 x 20 / 365.25 = 0.027379
        {"nearest of several",
         0,
         true,
         0.5,
         {{2, 186, true, false}, {3, 60, true, false}, {4, 30, true, false}},
         0.027378507871321013},
        {"not included", 0, true, 0.5, {{2, 186, false, false}}, 0},
        // a simulation does not count in the plan, so no break ends with it; the next course
        // that counts still does: 0.5 x 20 / 365.25 = 0.027379
        {"simulation is no next course", 0, true, 0.5, {{2, 186, true, true}}, 0},
        {"simulation passed over",
         0,
         true,
         0.5,
         {{2, 30, true, true}, {3, 60, true, false}},
         0.027378507871321013},
        // slot 0 is never the next course, even of a course in another slot
        {"slot 0 is not looked at", 1, true, 0.5, {{0, 186, true, false}}, 0},
        // the course's own slot is passed over
        {"own slot", 2, true, 0.5, {{2, 186, true, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plan plan = NewPlan();
        for (const Other& other : c.others) {
            RegimenClass& course = plan.courses[static_cast<size_t>(other.slot)];
            course.include = other.include;
            course.simulation = other.simulation;
            course.startDate = Day(other.startDay);
        }
        RegimenClass course = DefaultCourse(c.slot);
        course.startDate = Day(0);
        course.numDays = 40;
        course.biology.useLateRepair = c.useLateRepair;
        course.biology.LateRepair = c.LateRepair;
        EXPECT_NEAR(CalcLateRecovery(course, TreatmentStart(), plan), c.expected, 1e-12);
    }
}

// The break the report prints beside a course's recovered share is the one the share counts.
// Late repair 1 a year. Course 1: 5 x 200 cGy Mon 6 - Fri 10 January 2025; course 2 from Mon
// 4 August 2025. The break runs Sat 11 January to Sun 3 August: 21 days of January, 28 + 31 +
// 30 + 31 + 30 + 31 = 181 to the end of July and 3 of August, 205 days; 205 / 365.25 = 0.56126
// of course 1's late BED recovered, 0.5613 to four places. The last course has no break after it.
TEST_F(RepopulationTest, TheBreakAfterACourseIsTheOneItsRecoveredShareCounts) {
    Plan plan = NewPlan();
    Tissue tissue;
    tissue.bioModel = BioModel::BED;
    tissue.includeRepopulation = true;
    for (RegimenClass& course : plan.courses) {
        course.include = false;
    }
    for (const auto& [slot, start] :
         {std::pair{0, MakeDate(2025, 1, 6)}, std::pair{1, MakeDate(2025, 8, 4)}}) {
        RegimenClass& course = plan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.type = CourseType::EBRT;
        course.numFractions = 5;
        course.RxFrac = 200;
        course.startDate = start;
        course.biology.LateRepair = 1;
        course.biology.useLateRepair = true;
    }
    RecalculatePlan(plan, tissue, kNewUserRadionuclide);
    EXPECT_EQ(LateRecoveryBreakDays(plan, 0, tissue), 205);
    EXPECT_NEAR(plan.courses[0].LateRC, 0.56126, 5e-6);
    EXPECT_EQ(FormatNumber(plan.courses[0].LateRC, "#.0000"), "0.5613");
    EXPECT_EQ(LateRecoveryBreakDays(plan, 1, tissue), 0);
    EXPECT_EQ(plan.courses[1].LateRC, 0);
}

TEST_F(RepopulationTest, UpdateCourseCorrectionsStoresBoth) {
    Plan plan = NewPlan();
    const Tissue tissue;
    plan.courses[3].include = true;
    plan.courses[3].startDate = Day(186);
    RegimenClass course = DefaultCourse();
    course.startDate = Day(0);
    course.numDays = 40;
    course.biology.Tk = 28;
    course.biology.k = 0.9;
    course.biology.useLateRepair = true;
    course.biology.LateRepair = 0.5;
    UpdateCourseCorrections(course, TreatmentStart(), tissue, plan);
    EXPECT_NEAR(course.AcutePC, 10.8, 1e-9);                // (40 - 28) x 0.9
    EXPECT_NEAR(course.LateRC, 0.19986310746064339, 1e-12); // 0.5 x 146 / 365.25
}

// A plan that starts in winter with a course that starts after the spring clock change gets
// the same corrections as it does where the clock never changes.
TEST(RepopulationTimeZoneTest, ClockChangesDoNotShiftDayCounts) {
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Sydney"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone scoped(zone);
        Plan plan = NewPlan();
        const Tissue tissue;
        const double treatmentStart = MakeDate(2025, 3, 3).SecondsFrom1970();
        RegimenClass first = CourseInSlot(0);
        first.startDate = MakeDate(2025, 3, 3);
        first.numDays = 10;
        first.biology.useLateRepair = true;
        first.biology.LateRepair = 0.5;
        RegimenClass& second = plan.courses[1];
        second.Init(1, CourseStart::Defaults(1));
        second.include = true;
        second.startDate = MakeDate(2025, 4, 7);
        second.numDays = 20;
        second.biology.Tk = 42;
        second.biology.k = 0.9;

        // kick-off 14 April, 7 days after the start: (20 - 7) x 0.9
        EXPECT_NEAR(CalcRepopulation(second, treatmentStart, tissue), 11.7, 1e-9);
        // first ends 13 March, second starts 7 April: 0.5 x 25 / 365.25
        EXPECT_NEAR(CalcLateRecovery(first, treatmentStart, plan), 0.5 * 25 / 365.25, 1e-12);

        // autumn: from 6 October 2025 to a second course on 10 November, across the
        // American and European changes; kick-off 17 November: (20 - 7) x 0.9
        const double autumnStart = MakeDate(2025, 10, 6).SecondsFrom1970();
        second.startDate = MakeDate(2025, 11, 10);
        EXPECT_NEAR(CalcRepopulation(second, autumnStart, tissue), 11.7, 1e-9);
    }
}

} // namespace
