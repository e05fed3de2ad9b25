#include "engine/TissuePairs.h"
#include "state/Globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tissue of a new program (its member initialisers), built by the test.
class TissuePairsTest : public ::testing::Test {
protected:
    Tissue tissue_;
};

// Beside the program's own plan, which a test writes to show that it is not read, and which is
// given back as it was.
class TissuePairsProgramTest : public ::testing::Test {
protected:
    void TearDown() override { gPlan = saved_; }
    const Plan saved_ = gPlan;
};

// The totals of the plan given, by endpoint; the program's plan takes no part.
TEST_F(TissuePairsProgramTest, TotalsPickTheMemberOfThePlan) {
    Plan plan;
    plan.totalAcuteBED = 70;
    plan.totalLateBED = 110;
    plan.totalAcutePC = 4.5;
    plan.totalLateRC = 0.2;
    gPlan.totalAcuteBED = 1;
    gPlan.totalLateBED = 2;
    gPlan.totalAcutePC = 3;
    gPlan.totalLateRC = 0.4;

    EXPECT_EQ(GetTotalBED(plan, true), 70);
    EXPECT_EQ(GetTotalBED(plan, false), 110);
    EXPECT_EQ(GetTotalPC(plan, true), 4.5);
    EXPECT_EQ(GetTotalPC(plan, false), 0.2);
}

TEST_F(TissuePairsTest, AutomaticTransitionDoseFollowsAlphaBeta) {
    // Start-up: alpha/beta 10 and 3, DT automatic, so 2 x alpha/beta.
    EXPECT_EQ(tissue_.acute.DTInEffect(), 20);
    EXPECT_EQ(tissue_.late.DTInEffect(), 6);

    // While automatic, a set value is replaced by 2 x 10.
    SetDT(tissue_.acute, 12);
    EXPECT_EQ(tissue_.acute.DT, 20);

    // The stored late DT stays 6 while readers see 2 x 4.
    tissue_.late.abRatio = 4;
    EXPECT_EQ(tissue_.late.DTInEffect(), 8);
    EXPECT_EQ(tissue_.late.DT, 6);

    // Clearing the flag shows the stored value again and lets SetDT store.
    tissue_.late.autoDT = false;
    EXPECT_EQ(tissue_.late.DTInEffect(), 6);
    SetDT(tissue_.late, 7.5);
    EXPECT_EQ(tissue_.late.DTInEffect(), 7.5);
    EXPECT_EQ(tissue_.acute.DTInEffect(), 20);
}

TEST_F(TissuePairsTest, GammaAlphaByTangentRuleOrFixedValue) {
    // DTk (1 + 2 DT / (a/b)): 1 (1 + 40/10) = 5, 1 (1 + 12/3) = 5, 1.2 (1 + 2 * 15/10) = 4.8.
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(tissue_.acute, 10, 20, 1), 5);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(tissue_.late, 3, 6, 1), 5);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(tissue_.acute, 10, 15, 1.2), 4.8);
    // gamma = alpha x gamma/alpha: 0.3 x 4.8 = 1.44.
    EXPECT_DOUBLE_EQ(CalcGamma(tissue_.acute, 0.3, 10, 15, 1.2), 1.44);

    // Fixed value 3 of the late tissue, whatever the arguments; the acute tissue keeps the rule.
    tissue_.late.autoGammaAlpha = false;
    tissue_.late.gammaAlpha = 3;
    EXPECT_EQ(CalcGammaAlpha(tissue_.late, 10, 20, 1), 3);
    EXPECT_EQ(CalcGammaAlpha(tissue_.late, 1, 99, 7), 3);
    EXPECT_DOUBLE_EQ(CalcGamma(tissue_.late, 0.3, 10, 20, 1), 0.9);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(tissue_.acute, 10, 20, 1), 5);
}

TEST_F(TissuePairsTest, SurvivalTailOfTheStartUpAcuteTissue) {
    // S = exp(-0.3 * 20 * (1 + 20/10)) = exp(-18); gamma = 0.3 * 5 = 1.5;
    // D0 = ln(2.718281828459) / 1.5 = (1 - 1.66e-14) / 1.5 = 0.66666666666665;
    // n = exp(-18) / exp(-1.5 * 20) = exp(12) = 162754.791419004.
    double n = -1;
    const double d0 = CalcD0(tissue_.acute, 0.3, 10, 20, 1, n);
    EXPECT_NEAR(d0, 2.0 / 3.0, 1e-13);
    EXPECT_NEAR(n, 162754.791419004, 1e-6);
    // Dq = D0 ln n = (2/3) * 12 = 8.
    EXPECT_NEAR(TimesLog(d0, n), 8.0, 1e-9);
}

TEST_F(TissuePairsTest, SurvivalTailStaysFiniteWhereTheSurvivalUnderflows) {
    // S = exp(-0.3 * 2000 * (1 + 200)) underflows; gamma = 0.3 * (1 + 400) = 120.3,
    // D0 = ln(2.718281828459) / 120.3 = 1 / 120.3 = 0.0083125519534497.
    double n = -1;
    const double d0 = CalcD0(tissue_.acute, 0.3, 10, 2000, 1, n);
    EXPECT_NEAR(d0, 1 / 120.3, 1e-15);
    EXPECT_TRUE(std::isfinite(n));
    EXPECT_GE(n, 0);
}

TEST_F(TissuePairsTest, DegenerateArgumentsGiveZeroNotNaN) {
    double n = -1;
    EXPECT_EQ(CalcD0(tissue_.acute, 0.3, 0, 20, 1, n), 0); // alpha/beta 0
    EXPECT_EQ(n, 0);
    n = -1;
    EXPECT_EQ(CalcD0(tissue_.acute, 0, 10, 20, 1, n), 0); // alpha 0: gamma 0
    EXPECT_EQ(n, 0);
    EXPECT_EQ(CalcGammaAlpha(tissue_.acute, 0, 20, 1), 0);
    EXPECT_EQ(CalcGamma(tissue_.acute, 0.3, 0, 20, 1), 0);
    EXPECT_EQ(TimesLog(2, 0), 0);
    EXPECT_EQ(TimesLog(2, -1), 0);
    // 2 ln 8 = 6 ln 2 = 4.1588830833596715.
    EXPECT_DOUBLE_EQ(TimesLog(2, 8), 4.1588830833596715);
    EXPECT_EQ(TimesTwo(3.25), 6.5);
}

TEST_F(TissuePairsTest, ModelNameFollowsTheTissueOnlyForSrsHdrSbrt) {
    tissue_.acute.bedModel = 1;
    struct Case {
        int32_t type;
        const char* name;
    };
    for (const Case& c :
         {Case{-1, "LQ-L"}, Case{0, "LQ"}, Case{1, "LQ-L"}, Case{2, "LQ-L"}, Case{3, "LQ"},
          Case{4, "LQ"}, Case{5, "LQ-L"}, Case{6, ""}, Case{-2, ""}}) {
        EXPECT_EQ(GetBEDModelName(tissue_.acute, CourseType{c.type}), c.name) << "type " << c.type;
    }
    EXPECT_EQ(GetBEDModelName(tissue_.late, CourseType::SBRT), "LQ");
    // A model value outside the table reads as "?" rather than past its end.
    tissue_.late.bedModel = 7;
    EXPECT_EQ(GetBEDModelName(tissue_.late, CourseType::HDR), "?");
    tissue_.late.bedModel = 2;
    EXPECT_EQ(GetBEDModelName(tissue_.late, CourseType::HDR), "?");
}

} // namespace
