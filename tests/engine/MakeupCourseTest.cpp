// The makeup calculator's numbers on a real plan in the program-wide state: the set-up choices,
// the target and gap, the solve per modality, the proposal line and its colour, and installing
// the proposal into the plan.
#include "EngineTestSupport.h"
#include "base/Palette.h"

#include "engine/FractionatedBED.h"
#include "engine/MakeupCourse.h"
#include "engine/PlanEvaluation.h"
#include "engine/Repopulation.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "support/UserRadionuclides.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The plan and tissue are the test's own: a new plan under the default tissue, BED, alpha/beta
// 10 and 3, no repopulation.
class MakeupCourseTest : public ModelTest {
protected:
    ScopedTimeZone mZone{"UTC"};
    Plan plan_ = NewPlan();
    Tissue tissue_;

    void SetUp() override {
        tissue_.bioModel = BioModel::BED;
        tissue_.includeRepopulation = false;
        tissue_.acute.abRatio = 10;
        tissue_.late.abRatio = 3;
        for (int32_t slot = 0; slot < 8; ++slot) {
            RegimenClass& c = plan_.courses[static_cast<std::size_t>(slot)];
            c.include = false;
            c.AcuteIntended = false;
            c.LateIntended = false;
            c.startDate = MakeDate(2025, 3, 3); // a Monday
            c.endDate = MakeDate(2025, 4, 11);
        }
    }

    RegimenClass& C(int slot) { return plan_.courses[static_cast<std::size_t>(slot)]; }
    // Course 0 back to the week of a new course: five days, Monday to Friday.
    void StandardWeek() {
        const CourseStart start = CourseStart::Defaults(0);
        C(0).TxDaysPerWk = start.txDaysPerWk;
        for (std::size_t day = 0; day < 7; ++day) {
            C(0).dayEnabled[day] = start.dayEnabled[day];
        }
        C(0).numEnabledDays = C(0).CalcEnabledDays();
    }
    static double Day(int year, int month, int day) {
        return MakeDate(year, month, day).SecondsFrom1970();
    }
    // Intended regimen in slot 0: 30 x 200 cGy EBRT, left out of the plan.
    void IntendedEBRT(double acuteBED, double lateBED) {
        C(0).type = CourseType::EBRT;
        C(0).numFractions = 30;
        C(0).RxFrac = 200;
        C(0).AcuteBED = acuteBED;
        C(0).LateBED = lateBED;
        C(0).name = "Prostate";
    }
    static MakeupChoices Choices(bool acute, int fractions) {
        MakeupChoices choices;
        choices.makeupAcute = acute;
        choices.intendedCourseNum = 0;
        choices.makeupCourseNum = 1;
        choices.makeupFractions = fractions;
        choices.selectedDate = Day(2025, 4, 14);
        choices.makeupThreshold = 15;
        return choices;
    }
};

// Intended acute BED 60, delivered 40: the target is 20 Gy over 5 fractions, 4 Gy each.
// d^2/10 + d = 4  ->  d^2 + 10 d - 40 = 0  ->  d = (-10 + sqrt(260)) / 2 = 3.0622577 Gy.
TEST_F(MakeupCourseTest, SolvesTheRemainingAcuteBED) {
    IntendedEBRT(60, 0);
    plan_.totalAcuteBED = 40;
    const MakeupResult result =
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_DOUBLE_EQ(result.makeupBED, 20);
    EXPECT_NEAR(result.course.RxFrac, 306.22577, 1e-4);
    EXPECT_EQ(result.course.numFractions, 5);
    EXPECT_EQ(result.course.name, "Makeup for Prostate");
    // A course of its own, in no slot's colour, as the equivalent course is.
    EXPECT_EQ(result.course.courseNum, 0);
    EXPECT_EQ(result.course.bColor, palette::kWhite);
    EXPECT_TRUE(result.course.include);
    EXPECT_FALSE(result.course.AcuteIntended);
    EXPECT_EQ(result.refusal, MakeupRefusal::kNone);
    // No course precedes the makeup in time: no gap, as the plan will show it.
    EXPECT_EQ(result.proposal, "Course #2: 5 x 306.2 cGy, Gap=0");
    // 306.2 is more than 15 % above 200: pink.
    EXPECT_EQ(result.color, kMakeupHighColor);
}

// The calculation never changes which tissue the plan window shows.
TEST_F(MakeupCourseTest, LeavesGAcuteAlone) {
    IntendedEBRT(60, 90);
    plan_.totalLateBED = 50;
    const bool shown = gAcute;
    gAcute = true;
    CalculateMakeup(Choices(false, 5), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_TRUE(gAcute);
    gAcute = false;
    CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_FALSE(gAcute);
    gAcute = shown;
}

TEST_F(MakeupCourseTest, DeliveredAboveIntendedProposesNothing) {
    IntendedEBRT(60, 0);
    plan_.totalAcuteBED = 61;
    const MakeupResult result =
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_DOUBLE_EQ(result.makeupBED, 0);
    EXPECT_EQ(result.course.numFractions, 1);
    EXPECT_EQ(result.refusal, MakeupRefusal::kNothingToMake);
    EXPECT_FALSE(result.CanInstall());
    EXPECT_EQ(result.color, kMakeupLowColor);
    // Exactly equal takes the normal path with a zero target: still nothing to accept.
    plan_.totalAcuteBED = 60;
    const MakeupResult equal =
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_EQ(equal.course.numFractions, 5);
    EXPECT_FALSE(equal.CanInstall());
}

// The late recovery value is a fraction of the late BED, not Gy: the plan keeps
// (1 - LateRC) x BED, so the solver is given target / (1 - LateRC).
TEST_F(MakeupCourseTest, LateRecoveryScalesTheTarget) {
    RegimenClass course = DefaultCourse();
    course.LateRC = 0.1;
    tissue_.includeRepopulation = true;
    // 54 / (1 - 0.1) = 60, no further correction.
    SolverTarget t = LateRecoveryTarget(course, 54, false, tissue_);
    EXPECT_DOUBLE_EQ(t.target, 60);
    EXPECT_DOUBLE_EQ(t.correction, 0);
    course.LateRC = 1;
    EXPECT_DOUBLE_EQ(LateRecoveryTarget(course, 54, false, tissue_).target, 0);
    course.AcutePC = 3.5;
    t = LateRecoveryTarget(course, 54, true, tissue_);
    EXPECT_DOUBLE_EQ(t.target, 54);
    EXPECT_DOUBLE_EQ(t.correction, 3.5);
}

// Late reactions with a recovery before a later included course: the solved course's late BED
// after the plan's correction equals the target, and the line shows the late BED recovered that
// the fractions give beyond it: 54 / (1 - 0.5 x 73 / 365.25) - 54 = 54 / 0.900068 - 54 = 6.00.
TEST_F(MakeupCourseTest, LateMakeupWithRecoveryReachesTheTarget) {
    tissue_.includeRepopulation = true;
    IntendedEBRT(0, 100);
    C(0).biology.useLateRepair = true;
    C(0).biology.LateRepair = 0.5;
    // The receiving course recovers in the break before course 4, which starts long after the
    // makeup (14-18 April): 0.5 x 73 / 365.25 of recovery.
    C(1).biology.useLateRepair = true;
    C(1).biology.LateRepair = 0.5;
    C(3).include = true;
    C(3).startDate = MakeDate(2025, 7, 1);
    C(3).endDate = MakeDate(2025, 7, 1);
    plan_.totalLateBED = 46;
    MakeupChoices choices = Choices(false, 5);
    const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
    const RegimenClass& M = result.course;
    ASSERT_NEAR(M.LateRC, 0.5 * 73 / 365.25, 1e-12);
    const double d = M.RxFrac / 100;
    const double rawBED = 5 * d * (1 + d / 3);
    EXPECT_NEAR(rawBED * (1 - M.LateRC), 54, 1e-6);
    EXPECT_NEAR(result.recoveredBED, 54 / (1 - 0.5 * 73 / 365.25) - 54, 1e-6);
    EXPECT_NE(result.proposal.find(", Repair=6.00 Gy(3.0)"), std::string::npos) << result.proposal;
}

// Acute repopulation of the makeup as the plan will charge it once installed: here it is the
// plan's only course, so a course of its own, 5 fractions 14-18 April (5 days), at the intended
// course's k from its own start beyond the intended course's Tk (0); the receiving course's own
// k and Tk do not count. Whether or not the plan includes repopulation it is worked out; the
// line shows it only when it does.
TEST_F(MakeupCourseTest, AcuteRepopulationAndItsLine) {
    IntendedEBRT(60, 0);
    plan_.totalAcuteBED = 40;
    tissue_.useK = true;
    C(0).biology.k = 0.9;
    C(0).biology.Tk = 0;
    C(1).biology.k = 0.1;
    C(1).biology.Tk = 28;
    // repopulation off: T = 5 days
    EXPECT_NEAR(
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_).course.AcutePC,
        0.9 * 5, 1e-9);

    tissue_.includeRepopulation = true;
    const MakeupResult result =
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_);
    const RegimenClass& M = result.course;
    // T - 1 = 4 days: 3.6 Gy, which the solver makes up too: 5 x d (1 + d/10) = 20 + 3.6.
    EXPECT_NEAR(M.AcutePC, 3.6, 1e-9);
    const double d = M.RxFrac / 100;
    EXPECT_NEAR(5 * d * (1 + d / 10), 20 + 3.6, 1e-9);
    EXPECT_NE(result.proposal.find(", Repop.=3.60 Gy(10.0)"), std::string::npos) << result.proposal;

    tissue_.useK = false;
    C(0).biology.Tpot = 0;
    C(1).biology.Tpot = 5;
    EXPECT_DOUBLE_EQ(
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_).course.AcutePC, 0);
}

// What the window shows of the parameters the makeup carries.
TEST_F(MakeupCourseTest, BiologyText) {
    struct Case {
        bool useK;
        bool tMinus1;
        bool lateRepair;
        const char* text;
    };
    const Case cases[] = {
        {true, true, false,
         "Repopulation k=0.90 Gy/day after Tk=21.0 days, time T - 1\nLate repair off, RBE=1.10"},
        {false, false, true,
         "Repopulation Alpha=0.350/Gy, Tpot=3.5 days after Tk=21.0 days, time T\n"
         "Late repair 0.50/year, RBE=1.10"},
    };
    for (const Case& c : cases) {
        tissue_.useK = c.useK;
        RegimenClass M = DefaultCourse();
        M.biology.k = 0.9;
        M.biology.Tk = 21;
        M.biology.Alpha = 0.35;
        M.biology.Tpot = 3.5;
        M.biology.useTminus1 = c.tMinus1;
        M.biology.useLateRepair = c.lateRepair;
        M.biology.LateRepair = 0.5;
        M.RBE = 1.1;
        EXPECT_EQ(MakeupBiologyText(M, tissue_), c.text);
    }
}

// The gap counts the calendar days without treatment between the course that precedes the
// makeup in time and the makeup start; across a clock change too.
TEST_F(MakeupCourseTest, GapTable) {
    struct Case {
        const char* zone;
        double end;   // the included course's end
        double start; // the makeup start
        int gap;
    };
    const std::vector<Case> cases = {
        {"UTC", Day(2025, 4, 14), Day(2025, 4, 16), 1}, // Monday end, Wednesday start
        {"UTC", Day(2025, 4, 14), Day(2025, 4, 15), 0}, // the next day
        {"UTC", Day(2025, 4, 14), Day(2025, 4, 14), 0}, // the same day
        {"UTC", Day(2025, 4, 14), Day(2025, 4, 10), 0}, // before the end
        // 9 March 2025: clocks go forward; Friday to Monday is still 3 days.
        {"America/New_York", 0, 0, 2},
        // 26 October 2025: clocks go back in Europe.
        {"Europe/Berlin", 0, 0, 2},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        IntendedEBRT(60, 0);
        plan_.totalAcuteBED = 40;
        double end = c.end;
        double start = c.start;
        if (std::string(c.zone) == "America/New_York") {
            end = Day(2025, 3, 7);
            start = Day(2025, 3, 10);
        } else if (std::string(c.zone) == "Europe/Berlin") {
            end = Day(2025, 10, 24);
            start = Day(2025, 10, 27);
        }
        C(0).startDate = DateTime(end - 30 * 86400.0);
        // A one-day course that ends then: the gap is the plan's, from the day after it.
        C(2).include = true;
        C(2).startDate = DateTime(end);
        C(2).numFractions = 1;
        C(2).endDate = DateTime(end);
        MakeupChoices choices = Choices(true, 5);
        choices.selectedDate = start;
        const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
        EXPECT_EQ(result.course.gap, c.gap) << c.zone << " " << end << " " << start;
        EXPECT_EQ(result.lastIncludedCourse, 2);
        // Five fractions end four calendar days after the start, at noon.
        EXPECT_EQ(CalendarDaysBetween(start, result.course.endDate.SecondsFrom1970()), 4);
        EXPECT_EQ(result.course.endDate.Hour(), 12);
    }
}

TEST_F(MakeupCourseTest, LastIncludedCourseTiesGoHigherAndEarlyEndsDoNotCount) {
    IntendedEBRT(60, 0);
    C(0).startDate = MakeDate(2025, 3, 3);
    C(1).include = true;
    C(1).endDate = MakeDate(2025, 2, 1); // before the intended start
    C(2).include = true;
    C(2).endDate = MakeDate(2025, 4, 4);
    C(4).include = true;
    C(4).endDate = MakeDate(2025, 4, 4);
    EXPECT_EQ(
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_).lastIncludedCourse,
        4);
    C(2).include = false;
    C(4).include = false;
    EXPECT_EQ(
        CalculateMakeup(Choices(true, 5), tissue_, kNewUserRadionuclide, plan_).lastIncludedCourse,
        0);
}

// Threshold 15 % around an intended 200 cGy: 170 to 230 inclusive are green.
TEST_F(MakeupCourseTest, WarningColourBands) {
    struct Case {
        double dose;
        uint32_t color;
    };
    for (const Case& c : std::vector<Case>{{170, kMakeupOkColor},
                                           {230, kMakeupOkColor},
                                           {200, kMakeupOkColor},
                                           {169.9, kMakeupLowColor},
                                           {230.1, kMakeupHighColor},
                                           {0, kMakeupLowColor}}) {
        EXPECT_EQ(MakeupWarningColor(c.dose, 200, 15), c.color) << c.dose;
    }
    // An intended dose of 0 never divides: any positive proposal is above the band.
    EXPECT_EQ(MakeupWarningColor(10, 0, 15), kMakeupHighColor);
    EXPECT_EQ(MakeupWarningColor(0, 0, 15), kMakeupOkColor);
}

// The colour compares doses at the same point: with the intended course prescribed to the 80 %
// line and calculated at 100 %, a proposal equal to the intended dose per fraction is green.
TEST_F(MakeupCourseTest, ColourComparesAtTheSamePoint) {
    IntendedEBRT(0, 0);
    C(0).doseRxPct = 80;
    C(0).doseTxPct = 100;
    // 30 x 2.5 Gy at the treated point (200 cGy at 80 %): BED = 30 x 2.5 x 1.25 = 93.75.
    C(0).AcuteBED = 93.75;
    const MakeupResult result =
        CalculateMakeup(Choices(true, 30), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_NEAR(GetTxDpF(result.course), 250, 1e-6);
    EXPECT_NEAR(result.course.RxFrac, 200, 1e-6);
    EXPECT_EQ(result.color, kMakeupOkColor);
    C(0).doseRxPct = 0; // a zero percentage never divides
    const MakeupResult zero =
        CalculateMakeup(Choices(true, 30), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_FALSE(std::isnan(zero.course.RxFrac));
    EXPECT_FALSE(zero.CanInstall());
}

// One solve per modality; each solved course reaches the target under the plan's own formula.
TEST_F(MakeupCourseTest, SolvesEachModality) {
    IntendedEBRT(60, 0);
    plan_.totalAcuteBED = 40;
    for (CourseType type : {CourseType::EBRT, CourseType::SRS, CourseType::HDR, CourseType::SBRT,
                            CourseType::LDR, CourseType::Perm}) {
        C(0).type = type;
        C(0).time = 24;
        C(0).biology.Thalf = 1.5;
        C(0).isotope = 125;
        C(0).doseRate = 7;
        const MakeupResult result =
            CalculateMakeup(Choices(true, 2), tissue_, kNewUserRadionuclide, plan_);
        EXPECT_TRUE(result.CanInstall()) << StoredCode(type) << " " << result.proposal;
        RegimenClass check = result.course;
        if (type == CourseType::Perm) {
            ASSERT_GT(result.doseRate, 0);
            check.doseRate = result.doseRate;
            EXPECT_NE(result.proposal.find(" cGy/hr initial, "), std::string::npos);
        } else {
            ASSERT_GT(check.RxFrac, 0) << StoredCode(type);
        }
    }
    C(0).type = CourseType{9};
    const MakeupResult unknown =
        CalculateMakeup(Choices(true, 2), tissue_, kNewUserRadionuclide, plan_);
    EXPECT_EQ(unknown.refusal, MakeupRefusal::kNoModality);
    EXPECT_EQ(unknown.proposal, "Course #2: no makeup for this modality");
}

// The default choices from the plan's marks and included courses.
TEST_F(MakeupCourseTest, SetUpChoices) {
    C(2).AcuteIntended = true;
    C(0).include = true;
    MakeupChoices c = InitMakeupChoices(false, plan_, 15);
    EXPECT_TRUE(c.makeupAcute); // one acute mark, no late one
    EXPECT_EQ(c.intendedCourseNum, 2);

    C(5).LateIntended = true; // marks for both: the plan's tissue
    EXPECT_FALSE(InitMakeupChoices(false, plan_, 15).makeupAcute);
    EXPECT_TRUE(InitMakeupChoices(true, plan_, 15).makeupAcute);

    C(2).AcuteIntended = false;
    C(5).LateIntended = false;
    C(4).LateIntended = true;
    C(6).LateIntended = true;
    EXPECT_EQ(InitIntendedCourse(false, plan_), 4); // the lower mark

    C(4).LateIntended = false;
    C(6).LateIntended = false;
    EXPECT_EQ(InitIntendedCourse(true, plan_), 1); // no mark: the first course left out (0 is in)
}

TEST_F(MakeupCourseTest, ReceivingSlotIsFree) {
    struct Case {
        std::vector<int> included;
        int intended;
        int expected;
    };
    const std::vector<Case> cases = {
        {{1, 2}, 0, 3},                 // the slot after the last included
        {{}, 0, 7},                     // nothing included: slot 8 of the plan
        {{}, 7, 0},                     // ... unless it holds the intended course
        {{7}, 0, 1},                    // slot 7 included: never the included course
        {{1, 2, 3, 4, 5, 6, 7}, 0, -1}, // no free slot
        {{0, 1, 2, 3, 4, 5}, 7, 6},     // the one after the last included
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < 8; ++slot) {
            C(slot).include = false;
        }
        for (int slot : c.included) {
            C(slot).include = true;
        }
        EXPECT_EQ(InitMakeupCourse(c.intended, plan_), c.expected) << c.intended;
    }
    // No free slot: no proposal, and the line says why.
    IntendedEBRT(60, 0);
    MakeupChoices choices = Choices(true, 5);
    choices.makeupCourseNum = -1;
    const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_EQ(result.refusal, MakeupRefusal::kNoFreeSlot);
    EXPECT_FALSE(InstallMakeup(choices, result, kNewUserRadionuclide, plan_));
}

TEST_F(MakeupCourseTest, NumberOfFractions) {
    IntendedEBRT(60, 0);
    C(1).include = true;
    C(1).numFractions = 12;
    C(2).include = true;
    C(2).numFractions = 10;
    EXPECT_EQ(InitNumFractions(0, plan_), 8);
    C(2).numFractions = 20;
    EXPECT_EQ(InitNumFractions(0, plan_), 1);
    C(1).include = false;
    C(2).include = false;
    C(0).include = true; // an included intended course is not subtracted from itself
    EXPECT_EQ(InitNumFractions(0, plan_), 30);
    EXPECT_EQ(ClampMakeupFractions(0), 1);
    EXPECT_EQ(ClampMakeupFractions(1500), 999);
    EXPECT_DOUBLE_EQ(ClampMakeupThreshold(0.5), 1);
    EXPECT_DOUBLE_EQ(ClampMakeupThreshold(250), 200);
    EXPECT_DOUBLE_EQ(ClampMakeupThreshold(NAN), 15);
}

// Latest delivered course ends on Friday 11 April 2025; the intended course, whose week the
// makeup keeps, treats Monday to Friday: the makeup starts on Monday 14 April at noon.
TEST_F(MakeupCourseTest, StartDateIsTheNextTreatmentDay) {
    IntendedEBRT(60, 0);
    StandardWeek();
    C(1).include = true;
    C(1).endDate = MakeDate(2025, 4, 11);
    const double start = InitMakeupStartDate(0, plan_);
    EXPECT_EQ(start, Day(2025, 4, 14));
    // An included course that ends before the intended start does not move it.
    C(1).endDate = MakeDate(2025, 2, 28);
    EXPECT_EQ(InitMakeupStartDate(0, plan_), Day(2025, 3, 4));
    EXPECT_DOUBLE_EQ(InitMakeupChoices(true, plan_, 500).makeupThreshold, 200);
    EXPECT_DOUBLE_EQ(InitMakeupChoices(true, plan_, 40).makeupThreshold, 40);
}

// Three treatment days a week, Monday, Wednesday and Friday, whether Monday to Friday is ticked
// with 3 days a week (the pattern jumps two days from a Monday) or only those three days are
// ticked. The latest delivered course ends on Mon 11 January 2027: the makeup, laid on the
// intended course's week, starts on Wed 13 January, not on Tue 12.
TEST_F(MakeupCourseTest, StartDateFollowsTheIntendedCoursesDaysPerWeek) {
    struct Case {
        const char* what;
        bool onlyMondayWednesdayFriday; // else Monday to Friday, 3 days a week
    };
    for (const Case c :
         {Case{"3 of Monday to Friday", false}, Case{"Mon, Wed, Fri ticked", true}}) {
        SCOPED_TRACE(c.what);
        IntendedEBRT(60, 0);
        StandardWeek();
        C(0).startDate = MakeDate(2026, 11, 30);
        C(0).TxDaysPerWk = 3;
        if (c.onlyMondayWednesdayFriday) {
            C(0).SetDayEnabled(2, false, PrefsClass::kStandardWeek);
            C(0).SetDayEnabled(4, false, PrefsClass::kStandardWeek);
        }
        C(1).include = true;
        C(1).endDate = MakeDate(2027, 1, 11);
        EXPECT_EQ(InitMakeupStartDate(0, plan_), Day(2027, 1, 13));
    }
}

TEST_F(MakeupCourseTest, RoundsToATenth) {
    EXPECT_DOUBLE_EQ(RoundToTenth(212.46), 212.5);
    EXPECT_DOUBLE_EQ(RoundToTenth(212.44), 212.4);
    EXPECT_DOUBLE_EQ(RoundToTenth(212.45), 212.5);
    EXPECT_DOUBLE_EQ(RoundToTenth(INFINITY), 0);
}

// Installing and recomputing: the plan's total acute BED equals the intended one.
// Intended 30 x 2 Gy, alpha/beta 10: 30 x 2 x 1.2 = 72 Gy. Delivered 10 x 2 Gy = 24 Gy. The
// makeup of 20 fractions gives 48 Gy: 2.4 Gy each, so d = 2 Gy (2 x 1.2 = 2.4): 200.0 cGy.
TEST_F(MakeupCourseTest, InstallRoundTrip) {
    IntendedEBRT(0, 0);
    C(1) = C(0);
    C(1).courseNum = 1;
    C(1).include = true;
    C(1).numFractions = 10;
    C(1).startDate = MakeDate(2025, 3, 3);
    C(3).RxFrac = 350;
    C(3).type = CourseType::HDR;
    C(3).EBRTLockedField = LockedField::TotalDose;
    C(3).simulation = true;
    C(3).LateIntended = true;
    C(3).doseRxPct = 90;
    C(0).BID = true;
    C(0).RBE = 1.0;
    RecalculatePlanCourses(plan_, tissue_, kNewUserRadionuclide);
    ASSERT_NEAR(C(0).AcuteBED, 72, 1e-9);
    ASSERT_NEAR(plan_.totalAcuteBED, 24, 1e-9);

    MakeupChoices choices = Choices(true, 20);
    choices.makeupCourseNum = 3;
    const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
    ASSERT_TRUE(result.CanInstall());
    EXPECT_NEAR(result.course.RxFrac, 200, 1e-6);
    ASSERT_TRUE(InstallMakeup(choices, result, kNewUserRadionuclide, plan_));

    const RegimenClass& S = C(3);
    EXPECT_TRUE(S.include);
    EXPECT_FALSE(S.simulation);
    EXPECT_FALSE(S.LateIntended);
    EXPECT_EQ(S.type, CourseType::EBRT);
    EXPECT_EQ(S.EBRTLockedField, LockedField::Fractions);
    EXPECT_EQ(S.numFractions, 20);
    EXPECT_DOUBLE_EQ(S.RxFrac, 200);
    EXPECT_DOUBLE_EQ(S.doseRxPct, 100);
    EXPECT_TRUE(S.BID);
    EXPECT_EQ(S.name, "Makeup for Prostate");
    EXPECT_EQ(S.startDate.SecondsFrom1970(), Day(2025, 4, 14));
    EXPECT_EQ(S.endDate.SecondsFrom1970(), Day(2025, 5, 3)); // 19 calendar days on
    RecalculatePlanCourses(plan_, tissue_, kNewUserRadionuclide);
    EXPECT_NEAR(plan_.totalAcuteBED, 72, 0.05);
}

// A proposal that does not round to a tenth installs as solved, so that the plan gives back the
// intended BED. Intended 72 Gy, nothing delivered, 7 fractions: d (1 + d/10) = 72/7 = 10.2857 Gy
// -> d^2 + 10 d - 102.857 = 0 -> d = (-10 + sqrt(511.43)) / 2 = 6.3073 Gy.
TEST_F(MakeupCourseTest, InstallKeepsTheSolvedDose) {
    IntendedEBRT(72, 0);
    MakeupChoices choices = Choices(true, 7);
    const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_NEAR(result.course.RxFrac, 630.73, 0.01);
    ASSERT_TRUE(InstallMakeup(choices, result, kNewUserRadionuclide, plan_));
    EXPECT_DOUBLE_EQ(C(1).RxFrac, result.course.RxFrac);
    RecalculatePlanCourses(plan_, tissue_, kNewUserRadionuclide);
    EXPECT_NEAR(plan_.totalAcuteBED, 72, 72e-9);
}

TEST_F(MakeupCourseTest, InstallLDRSetsAMatchingDoseRate) {
    IntendedEBRT(60, 0);
    C(0).type = CourseType::LDR;
    C(0).time = 20;
    C(0).biology.Thalf = 1.5;
    plan_.totalAcuteBED = 40;
    MakeupChoices choices = Choices(true, 2);
    const MakeupResult result = CalculateMakeup(choices, tissue_, kNewUserRadionuclide, plan_);
    ASSERT_TRUE(InstallMakeup(choices, result, kNewUserRadionuclide, plan_));
    EXPECT_DOUBLE_EQ(C(1).doseRate, C(1).RxFrac / 20);
    EXPECT_DOUBLE_EQ(C(1).time, 20);
}

// The calculator reads the plan and tissue it is given: the program's plan and tissue, set
// otherwise here, take no part, and the given plan is left as it was.
TEST_F(MakeupCourseTest, SolvesInTheGivenPlanUnderTheGivenTissue) {
    IntendedEBRT(60, 0);
    plan_.totalAcuteBED = 40;
    tissue_.useK = true;
    const Plan plan = plan_;
    const Tissue tissue = tissue_;

    // A global read would see another intended BED, another alpha/beta, no free slot 1 and the
    // other repopulation parameters.
    C(0).AcuteBED = 200;
    C(1).include = true;
    plan_.totalAcuteBED = 59;
    tissue_.acute.abRatio = 3;
    tissue_.useK = false;

    const MakeupResult result =
        CalculateMakeup(Choices(true, 5), tissue, kNewUserRadionuclide, plan);
    // Intended 60, delivered 40: 20 Gy over 5 fractions, 4 Gy each, alpha/beta 10:
    // d^2 + 10 d - 40 = 0, d = (-10 + sqrt(260)) / 2 = 3.0622577 Gy.
    EXPECT_DOUBLE_EQ(result.makeupBED, 20);
    EXPECT_NEAR(result.course.RxFrac, 306.22577, 1e-4);
    EXPECT_EQ(result.refusal, MakeupRefusal::kNone);
    EXPECT_EQ(result.proposal, "Course #2: 5 x 306.2 cGy, Gap=0");
    EXPECT_EQ(result.biology.rfind("Repopulation k=", 0), 0u) << result.biology;
    // No course of the given plan is included: the default receiving slot is 7 (the program's
    // plan, with slot 1 included, would give 2).
    EXPECT_EQ(InitMakeupCourse(0, plan), 7);

    Plan target = plan;
    ASSERT_TRUE(InstallMakeup(Choices(true, 5), result, kNewUserRadionuclide, target));
    EXPECT_TRUE(target.courses[1].include);
    EXPECT_NEAR(target.courses[1].RxFrac, 306.22577, 1e-4);
    EXPECT_FALSE(plan.courses[1].include);
}

} // namespace
