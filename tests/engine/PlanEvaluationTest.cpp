#include "EngineTestSupport.h"

#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"
#include "state/HolidayClass.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "support/UserRadionuclides.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Plan: course 1 EBRT 2 Gy x 30 from Monday 2 June 2025 (Monday to Friday, no holidays:
// 40 days), course 2 EBRT 3 Gy x 5 from Monday 21 July (5 days), course 3 an included
// simulation, course 4 not included.
Plan MakePlan(DateTime firstStart) {
    Plan plan = NewPlan();
    const double day = 86400;
    RegimenClass& first = plan.courses[0];
    first.include = true;
    first.startDate = firstStart;
    first.biology.k = 0.1;
    first.biology.Tk = 28;
    RegimenClass& second = plan.courses[1];
    second.include = true;
    second.startDate = DateTime(firstStart.SecondsFrom1970() + 49 * day);
    second.RxFrac = 300;
    second.numFractions = 5;
    second.biology.k = 0.9;
    second.biology.Tk = 28;
    RegimenClass& simulation = plan.courses[2];
    simulation.include = true;
    simulation.simulation = true;
    simulation.startDate = DateTime(firstStart.SecondsFrom1970() + 91 * day);
    RegimenClass& excluded = plan.courses[3];
    excluded.include = false;
    excluded.startDate = DateTime(firstStart.SecondsFrom1970() + 217 * day);
    excluded.biology.k = 0.1;
    excluded.biology.Tk = 28;
    return plan;
}

class PlanEvaluationTest : public ModelTest {
protected:
    ScopedTimeZone mZone{"UTC"};
};

// The evaluation of a plan beside the program's own plan and tissue, which keep their figures.
class ProgramsPlanEvaluationTest : public EngineTest {
protected:
    ScopedTimeZone mZone{"UTC"};
};

TEST_F(PlanEvaluationTest, TotalsCountIncludedNonSimulationCourses) {
    Plan plan = MakePlan(MakeDate(2025, 6, 2));
    Tissue tissue;
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    EXPECT_EQ(plan.treatmentStart.SecondsFrom1970(), MakeDate(2025, 6, 2).SecondsFrom1970());
    EXPECT_EQ(plan.courses[0].numDays, 40);
    EXPECT_EQ(plan.courses[1].numDays, 5);
    // the simulation and the excluded course are evaluated but not counted
    EXPECT_NEAR(plan.courses[2].AcuteBED, 72, 1e-9);
    EXPECT_NEAR(plan.courses[3].AcuteBED, 72, 1e-9);
    // 72 + 5 x 3 x 1.3; 100 + 5 x 3 x 2
    EXPECT_NEAR(plan.totalAcuteBED, 91.5, 1e-9);
    EXPECT_NEAR(plan.totalLateBED, 130, 1e-9);
}

TEST_F(PlanEvaluationTest, RepopulationAndLateRecoveryInTheTotals) {
    Plan plan = MakePlan(MakeDate(2025, 6, 2));
    Tissue tissue;
    tissue.includeRepopulation = true;
    plan.courses[0].biology.useLateRepair = true;
    plan.courses[0].biology.LateRepair = 0.5;
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    // course 1: T = 40 - 1, kick-off on day 28: 11 days x 0.1 = 1.1
    EXPECT_NEAR(plan.courses[0].AcutePC, 1.1, 1e-9);
    // course 2 (days 49 to 53) follows a gap of days 40 to 48 (9); the plan's overall time
    // charges it the days from the end of course 1's T (day 39) to the end of its own (53):
    // 14 x 0.9 = 12.6, the gap and the course, counted once
    EXPECT_EQ(plan.courses[1].gap, 9);
    EXPECT_NEAR(plan.courses[1].AcutePC, 12.6, 1e-9);
    // the excluded course counts from its own start: 11 days x 0.1 again, not 40 x 0.1
    EXPECT_NEAR(plan.courses[3].AcutePC, 1.1, 1e-9);
    // course 1 ends on 12 July, course 2 starts on 21 July: 0.5 x 9 / 365.25
    const double lateRC = 0.5 * 9 / 365.25;
    EXPECT_NEAR(plan.courses[0].LateRC, lateRC, 1e-12);
    // the simulation (day 91) counts its gap from course 2 (days 49 to 53): 91 - 54 = 37, and
    // leaves the others as they are; the excluded course stands alone
    EXPECT_EQ(plan.courses[2].gap, 37);
    EXPECT_EQ(plan.courses[3].gap, 0);
    EXPECT_EQ(plan.courses[3].LateRC, 0);
    EXPECT_NEAR(plan.totalAcuteBED, (72 - 1.1) + (19.5 - 12.6), 1e-9);
    EXPECT_NEAR(plan.totalLateBED, 100 * (1 - lateRC) + 30, 1e-9);
    EXPECT_NEAR(plan.totalAcutePC, 1.1 + 12.6, 1e-9);
    EXPECT_NEAR(plan.totalLateRC, lateRC, 1e-12);
}

// The recalculation works on the plan it is given: a copy of the plan with course 2 moved three
// weeks later is evaluated by its own dates, and the program's plan keeps its figures.
TEST_F(PlanEvaluationTest, APlanValueIsEvaluatedByItsOwnCoursesAlone) {
    Plan plan = MakePlan(MakeDate(2025, 6, 2));
    Tissue tissue;
    tissue.includeRepopulation = true;
    RecalculatePlan(plan, tissue, kNewUserRadionuclide);
    const Plan before = plan;
    Plan later = plan;
    later.courses[1].startDate =
        DateTime(later.courses[1].startDate.SecondsFrom1970() + 21 * 86400);
    RecalculatePlan(later, tissue, kNewUserRadionuclide);
    // Course 2 now starts on day 70 (11 August), after a gap of days 40 to 69 (30); the plan's
    // overall time charges it from day 39 to day 74: 35 x 0.9 = 31.5. Course 1 keeps 11 x 0.1.
    EXPECT_EQ(later.courses[1].gap, 30);
    EXPECT_NEAR(later.courses[1].AcutePC, 31.5, 1e-9);
    EXPECT_NEAR(later.totalAcuteBED, (72 - 1.1) + (19.5 - 31.5), 1e-9);
    EXPECT_NEAR(later.totalAcutePC, 1.1 + 31.5, 1e-9);
    // 35 fractions over 2 June to 15 August: 75 days; the simulation and the excluded course
    // do not count.
    EXPECT_EQ(later.days, 75);
    EXPECT_EQ(later.fractions, 35);
    EXPECT_NEAR(later.dose, 30 * 200 + 5 * 300, 1e-9);
    // The program's plan is untouched: still the gap of 9 days and 12.6 Gy of the first test.
    EXPECT_EQ(plan.courses[1].gap, 9);
    EXPECT_NEAR(plan.courses[1].AcutePC, 12.6, 1e-9);
    EXPECT_DOUBLE_EQ(plan.totalAcuteBED, before.totalAcuteBED);
    EXPECT_EQ(plan.days, before.days);
    EXPECT_EQ(plan.treatmentEnd.SecondsFrom1970(), before.treatmentEnd.SecondsFrom1970());
}

// The TDF inverse of a plan course solves over the overall time its forward adds the gap to.
// Course 1: 2 x 200 cGy Mon 24-Tue 25 Feb 2025; course 2: 30 x 200 cGy from Mon 3 Mar to Fri
// 11 Apr (40 days), after the 5 days 26 Feb-2 Mar. Forward T = 40 + 5: 200^1.538 x 0.03 x
// (45/30)^-0.169 = 103.778 x 0.933772 = 96.905; its dose per fraction is 200 cGy (over T 40
// alone it was 200 x (0.933772 / 0.952545)^(1/1.538) = 197.43).
TEST_F(PlanEvaluationTest, TheTDFInverseOfAPlanCourseSolvesOverItsGap) {
    Plan plan = NewPlan();
    Tissue tissue;
    tissue.bioModel = BioModel::TDF;
    RegimenClass& first = plan.courses[0];
    first.include = true;
    first.numFractions = 2;
    first.startDate = MakeDate(2025, 2, 24);
    RegimenClass& second = plan.courses[1];
    second.include = true;
    second.startDate = MakeDate(2025, 3, 3);
    for (int slot = 2; slot < 8; ++slot) {
        plan.courses[static_cast<size_t>(slot)].startDate = MakeDate(2025, 2, 24);
    }
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    ASSERT_EQ(second.numDays, 40);
    ASSERT_EQ(second.gap, 5);
    const double tdf = CalcFractionatedBED(second, 10, tissue, plan);
    EXPECT_NEAR(tdf, 96.90495077303883, 1e-9);
    EXPECT_NEAR(CalcDosePerFraction(second, tdf, 0, 10, tissue, plan), 200, 1e-9);
}

// Under TDF a copy of the plan counts its own gaps, not those of the program's plan: the plan of
// the test above with course 2 a week later (Mon 10 Mar) has 12 days 26 Feb-9 Mar before it, so
// T = 40 + 12: 103.778 x (52/30)^-0.169 = 103.778 x 0.911233 = 94.566; the program's plan keeps
// T = 45 and 96.905.
TEST_F(ProgramsPlanEvaluationTest, UnderTDFACopyOfThePlanCountsItsOwnGaps) {
    gTissue.bioModel = BioModel::TDF;
    gPlan.courses[0].include = true;
    gPlan.courses[0].numFractions = 2;
    gPlan.courses[0].startDate = MakeDate(2025, 2, 24);
    gPlan.courses[1].include = true;
    gPlan.courses[1].startDate = MakeDate(2025, 3, 3);
    for (int slot = 2; slot < 8; ++slot) {
        gPlan.courses[static_cast<size_t>(slot)].startDate = MakeDate(2025, 2, 24);
    }
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    ASSERT_EQ(gPlan.courses[1].gap, 5);
    Plan later = gPlan;
    later.courses[1].startDate = MakeDate(2025, 3, 10);
    RecalculatePlan(later, gTissue, UserRadionuclideOf(gPrefs));
    ASSERT_EQ(later.courses[1].numDays, 40);
    ASSERT_EQ(later.courses[1].gap, 12);
    EXPECT_NEAR(later.courses[1].AcuteBED, 94.56584662069983, 1e-9);
    EXPECT_NEAR(later.courses[1].LateBED, 94.56584662069983, 1e-9);
    EXPECT_EQ(gPlan.courses[1].gap, 5);
    EXPECT_NEAR(gPlan.courses[1].AcuteBED, 96.90495077303883, 1e-9);
}

// A skip day added to the plan between two evaluations moves its courses: course 1 of MakePlan,
// 30 fractions Monday to Friday from Monday 2 June 2025 over 40 days, skips Tuesday 3 June, so its
// second fraction is on Wednesday 4 June and its last on Monday 14 July (43 days). Removed again,
// the course is as before.
TEST_F(PlanEvaluationTest, EachEvaluationLaysTheCoursesByTheSkipDaysOfThePlanAsTheyAreThen) {
    Plan plan = MakePlan(MakeDate(2025, 6, 2));
    const Tissue tissue;
    RecalculatePlan(plan, tissue, kNewUserRadionuclide);
    const RegimenClass& first = plan.courses[0];
    ASSERT_EQ(first.numDays, 40);
    ASSERT_EQ(first.fractionDate[2], MakeDate(2025, 6, 3).SecondsFrom1970());

    MyDateClass skip;
    skip.year = 2025;
    skip.month = 6;
    skip.day = 3;
    skip.schedule = MyDateClass::kSpecificDate;
    skip.enabled = MyDateClass::kClosed;
    gPlanHolidays.dateList.push_back(skip);
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    EXPECT_EQ(first.numDays, 43);
    EXPECT_EQ(first.fractionDate[2], MakeDate(2025, 6, 4).SecondsFrom1970());
    EXPECT_EQ(first.fractionDate[30], MakeDate(2025, 7, 14).SecondsFrom1970());

    gPlanHolidays.dateList.clear();
    RecalculatePlan(plan, tissue, kNewUserRadionuclide);
    EXPECT_EQ(first.numDays, 40);
    EXPECT_EQ(first.fractionDate[2], MakeDate(2025, 6, 3).SecondsFrom1970());
}

// The evaluation reads the tissue it is given, not the program's: with an acute alpha/beta of
// 3 Gy, 30 x 2 Gy give 60 x (1 + 2/3) = 100 and 5 x 3 Gy give 15 x 2 = 30, 130 in all, while
// the program's tissue (10 Gy: 72 + 19.5) and plan keep theirs.
TEST_F(ProgramsPlanEvaluationTest, TheEvaluationReadsTheTissueItIsGiven) {
    gPlan = MakePlan(MakeDate(2025, 6, 2));
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    Tissue tissue = gTissue;
    tissue.acute.abRatio = 3;
    Plan copy = gPlan;
    RecalculatePlan(copy, tissue, kNewUserRadionuclide);
    EXPECT_NEAR(copy.courses[0].AcuteBED, 100, 1e-9);
    EXPECT_NEAR(copy.totalAcuteBED, 130, 1e-9);
    EXPECT_NEAR(copy.totalLateBED, 130, 1e-9);
    EXPECT_DOUBLE_EQ(gTissue.acute.abRatio, 10);
    EXPECT_NEAR(gPlan.totalAcuteBED, 91.5, 1e-9);
}

struct PlanResult {
    std::vector<int64_t> fractionDays; // year * 10000 + month * 100 + day of every fraction
    std::array<int32_t, 4> numDays{};
    std::array<double, 4> acute{};
    std::array<double, 4> late{};
    double totalAcute = 0;
    double totalLate = 0;
};

PlanResult EvaluateAcrossSpring() {
    // 2 Gy x 30 from 3 March 2025 crosses the American (9 March) and European (30 March)
    // spring changes.
    Plan plan = MakePlan(MakeDate(2025, 3, 3));
    Tissue tissue;
    tissue.includeRepopulation = true;
    plan.courses[0].biology.useLateRepair = true;
    plan.courses[0].biology.LateRepair = 0.5;
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    PlanResult result;
    // The four courses of the plan; the other slots start on today's date, which is another
    // date in another zone for an hour or more of every day.
    for (int slot = 0; slot < 4; ++slot) {
        const RegimenClass& course = plan.courses[static_cast<size_t>(slot)];
        for (int i = 1; i <= 199 && course.fractionDate[static_cast<size_t>(i)] != 0; ++i) {
            const DateTime date(course.fractionDate[static_cast<size_t>(i)]);
            result.fractionDays.push_back(date.Year() * 10000 + date.Month() * 100 + date.Day());
        }
        result.numDays[static_cast<size_t>(slot)] = course.numDays;
        result.acute[static_cast<size_t>(slot)] = course.AcuteBED;
        result.late[static_cast<size_t>(slot)] = course.LateBED;
    }
    result.totalAcute = plan.totalAcuteBED;
    result.totalLate = plan.totalLateBED;
    return result;
}

TEST(PlanEvaluationTimeZoneTest, SameDatesAndBEDWhereverTheClockChanges) {
    PlanResult utc;
    {
        ScopedTimeZone zone("UTC");
        utc = EvaluateAcrossSpring();
    }
    EXPECT_NEAR(utc.totalAcute, (72 - 1.1) + (19.5 - 12.6), 1e-9);
    EXPECT_NEAR(utc.totalLate, 100 * (1 - 0.5 * 9 / 365.25) + 30, 1e-9);
    for (const char* name : {"America/New_York", "Europe/Berlin"}) {
        SCOPED_TRACE(name);
        ScopedTimeZone zone(name);
        const PlanResult local = EvaluateAcrossSpring();
        EXPECT_EQ(local.fractionDays, utc.fractionDays);
        EXPECT_EQ(local.numDays, utc.numDays);
        for (size_t slot = 0; slot < 4; ++slot) {
            EXPECT_NEAR(local.acute[slot], utc.acute[slot], 1e-9) << slot;
            EXPECT_NEAR(local.late[slot], utc.late[slot], 1e-9) << slot;
        }
        EXPECT_NEAR(local.totalAcute, utc.totalAcute, 1e-9);
        EXPECT_NEAR(local.totalLate, utc.totalLate, 1e-9);
    }
}

// A course of the user's own radionuclide decays with the half-life the evaluation is handed, and
// takes the RBE it is handed when the radionuclide is chosen (ApplyIsotope). A half-life of
// 28.875 days is 693 h: lambda = 0.693 / 693 = 0.001 per hour; 57.75 days give 0.0005.
// Permanent implant of 5 cGy/h, repair half-time 0.693 h (mu = 1 per hour), alpha/beta 10:
//   BED = (R0 / lambda)(RBE + R0 / ((mu + lambda) ab)), R0 = 0.05 Gy/h:
//     0.001, RBE 1:    50 x (1 + 0.05 / 10.01)      = 50 x 1.004995005    = 50.24975025
//     0.001, RBE 1.5:  50 x (1.5 + 0.004995005)                           = 75.24975025
//     0.0005, RBE 1:   100 x (1 + 0.05 / 10.005)    = 100 x 1.0049975012  = 100.49975012
//   TDF = RBE x 4.76e-3 x 5^1.35 / (1.35 lambda), 5^1.35 = 8.782325025:
//     0.001:  4.76e-3 x 8.782325025 x 740.7407407 = 30.96582749; 0.0005: twice it, 61.93165499
//   total dose = 1.44 x 5 cGy/h x half-life in hours: 4989.6 and 9979.2 cGy;
//   days = 1.44 x half-life in days: 41.58, 42 days; 83.16, 83 days.
// Temporary implant of 500 cGy at 50 cGy/h over 10 h, one implant, under TDF:
//   TDF = RBE x 4.76e-3 x 50^1.35 x Teq, 50^1.35 = 196.6117668,
//   Teq = (1 - e^(-1.35 lambda x 10 h)) / (1.35 lambda):
//     0.001:  (1 - e^-0.0135) / 0.00135   = 9.932802728, TDF 9.295832053 (RBE 1.5: 13.94374808)
//     0.0005: (1 - e^-0.00675) / 0.000675 = 9.966325810, TDF 9.327205367
TEST_F(PlanEvaluationTest, ImplantsOfTheUsersRadionuclideTakeTheHandedHalfLifeAndRBE) {
    struct Case {
        const char* what;
        CourseType type;
        int32_t bioModel;
        UserRadionuclide own;
        double acute;
        double totalDose; // permanent implants only
        int32_t numDays;
    };
    const Case cases[] = {
        {"perm BED 28.875 d",
         CourseType::Perm,
         BioModel::BED,
         {28.875, 1},
         50.24975025,
         4989.6,
         42},
        {"perm BED RBE 1.5",
         CourseType::Perm,
         BioModel::BED,
         {28.875, 1.5},
         75.24975025,
         4989.6,
         42},
        {"perm BED 57.75 d", CourseType::Perm, BioModel::BED, {57.75, 1}, 100.49975012, 9979.2, 83},
        {"perm TDF 28.875 d",
         CourseType::Perm,
         BioModel::TDF,
         {28.875, 1},
         30.96582749,
         4989.6,
         42},
        {"perm TDF 57.75 d", CourseType::Perm, BioModel::TDF, {57.75, 1}, 61.93165499, 9979.2, 83},
        {"LDR TDF 28.875 d", CourseType::LDR, BioModel::TDF, {28.875, 1}, 9.295832053, 0, 0},
        {"LDR TDF RBE 1.5", CourseType::LDR, BioModel::TDF, {28.875, 1.5}, 13.94374808, 0, 0},
        {"LDR TDF 57.75 d", CourseType::LDR, BioModel::TDF, {57.75, 1}, 9.327205367, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plan plan = NewPlan();
        RegimenClass& course = plan.courses[0];
        course.include = true;
        course.type = c.type;
        course.biology.Thalf = 0.693;
        if (c.type == CourseType::Perm) {
            course.doseRate = 5;
        } else {
            course.numFractions = 1;
            course.RxFrac = 500;
            course.time = 10;
            course.doseRate = 50;
        }
        ApplyIsotope(course, IsotopeCode::Other, c.own);
        EXPECT_DOUBLE_EQ(course.RBE, c.own.RBE);
        Tissue tissue;
        tissue.bioModel = c.bioModel;
        RecalculatePlan(plan, tissue, c.own);
        EXPECT_NEAR(course.AcuteBED, c.acute, 1e-8);
        if (c.type == CourseType::Perm) {
            EXPECT_NEAR(course.totalDose, c.totalDose, 1e-9);
            EXPECT_EQ(course.numDays, c.numDays);
        }
    }
}

} // namespace
