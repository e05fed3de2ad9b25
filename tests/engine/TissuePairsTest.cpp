#include "engine/TissuePairs.h"
#include "state/Globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TissuePairsTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(TissuePairsTest, AccessorsPickTheMemberOfTheTissue) {
    SetABRatio(8, true);
    SetABRatio(2.5, false);
    SetDTk(1.1, true);
    SetDTk(0.9, false);
    SetGammaAlpha(4, true);
    SetGammaAlpha(6, false);
    gTissue.acute.bedModel = 1;
    gTotalAcuteBED = 70;
    gTotalLateBED = 110;
    gTotalAcutePC = 4.5;
    gTotalLateRC = 0.2;

    EXPECT_EQ(gTissue.acute.abRatio, 8);
    EXPECT_EQ(gTissue.late.abRatio, 2.5);
    EXPECT_EQ(GetABRatio(true), 8);
    EXPECT_EQ(GetABRatio(false), 2.5);
    EXPECT_EQ(GetDTk(true), 1.1);
    EXPECT_EQ(GetDTk(false), 0.9);
    EXPECT_EQ(GetGammaAlpha(true), 4);
    EXPECT_EQ(GetGammaAlpha(false), 6);
    EXPECT_EQ(GetBEDModel(true), 1);
    EXPECT_EQ(GetBEDModel(false), 0);
    EXPECT_EQ(GetTotalBED(true), 70);
    EXPECT_EQ(GetTotalBED(false), 110);
    EXPECT_EQ(GetTotalPC(true), 4.5);
    EXPECT_EQ(GetTotalPC(false), 0.2);
    gTissue.late.autoDT = false;
    gTissue.acute.autoGammaAlpha = false;
    EXPECT_TRUE(GetAutoDT(true));
    EXPECT_FALSE(GetAutoDT(false));
    EXPECT_FALSE(GetAutoGammaAlpha(true));
    EXPECT_TRUE(GetAutoGammaAlpha(false));
}

TEST_F(TissuePairsTest, AutomaticTransitionDoseFollowsAlphaBeta) {
    // Start-up: alpha/beta 10 and 3, DT automatic, so 2 x alpha/beta.
    EXPECT_EQ(GetDT(true), 20);
    EXPECT_EQ(GetDT(false), 6);

    // While automatic, a set value is replaced by 2 x 10.
    SetDT(12, true);
    EXPECT_EQ(gTissue.acute.DT, 20);

    // The stored late DT stays 6 while readers see 2 x 4.
    SetABRatio(4, false);
    EXPECT_EQ(GetDT(false), 8);
    EXPECT_EQ(gTissue.late.DT, 6);

    // Clearing the flag shows the stored value again and lets SetDT store.
    gTissue.late.autoDT = false;
    EXPECT_EQ(GetDT(false), 6);
    SetDT(7.5, false);
    EXPECT_EQ(GetDT(false), 7.5);
    EXPECT_EQ(GetDT(true), 20);
}

TEST_F(TissuePairsTest, GammaAlphaByTangentRuleOrFixedValue) {
    // DTk (1 + 2 DT / (a/b)): 1 (1 + 40/10) = 5, 1 (1 + 12/3) = 5, 1.2 (1 + 2 * 15/10) = 4.8.
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(10, 20, 1, true), 5);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(3, 6, 1, false), 5);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(10, 15, 1.2, true), 4.8);
    // gamma = alpha x gamma/alpha: 0.3 x 4.8 = 1.44.
    EXPECT_DOUBLE_EQ(CalcGamma(0.3, 10, 15, 1.2, true), 1.44);

    // Fixed value 3 of the late tissue, whatever the arguments; the acute tissue keeps the rule.
    gTissue.late.autoGammaAlpha = false;
    SetGammaAlpha(3, false);
    EXPECT_EQ(CalcGammaAlpha(10, 20, 1, false), 3);
    EXPECT_EQ(CalcGammaAlpha(1, 99, 7, false), 3);
    EXPECT_DOUBLE_EQ(CalcGamma(0.3, 10, 20, 1, false), 0.9);
    EXPECT_DOUBLE_EQ(CalcGammaAlpha(10, 20, 1, true), 5);
}

TEST_F(TissuePairsTest, SurvivalTailOfTheStartUpAcuteTissue) {
    // S = exp(-0.3 * 20 * (1 + 20/10)) = exp(-18); gamma = 0.3 * 5 = 1.5;
    // D0 = ln(2.718281828459) / 1.5 = (1 - 1.66e-14) / 1.5 = 0.66666666666665;
    // n = exp(-18) / exp(-1.5 * 20) = exp(12) = 162754.791419004.
    double n = -1;
    const double d0 = CalcD0(0.3, 10, 20, 1, true, n);
    EXPECT_NEAR(d0, 2.0 / 3.0, 1e-13);
    EXPECT_NEAR(n, 162754.791419004, 1e-6);
    // Dq = D0 ln n = (2/3) * 12 = 8.
    EXPECT_NEAR(TimesLog(d0, n), 8.0, 1e-9);
}

TEST_F(TissuePairsTest, SurvivalTailStaysFiniteWhereTheSurvivalUnderflows) {
    // S = exp(-0.3 * 2000 * (1 + 200)) underflows; gamma = 0.3 * (1 + 400) = 120.3,
    // D0 = ln(2.718281828459) / 120.3 = 1 / 120.3 = 0.0083125519534497.
    double n = -1;
    const double d0 = CalcD0(0.3, 10, 2000, 1, true, n);
    EXPECT_NEAR(d0, 1 / 120.3, 1e-15);
    EXPECT_TRUE(std::isfinite(n));
    EXPECT_GE(n, 0);
}

TEST_F(TissuePairsTest, DegenerateArgumentsGiveZeroNotNaN) {
    double n = -1;
    EXPECT_EQ(CalcD0(0.3, 0, 20, 1, true, n), 0); // alpha/beta 0
    EXPECT_EQ(n, 0);
    n = -1;
    EXPECT_EQ(CalcD0(0, 10, 20, 1, true, n), 0); // alpha 0: gamma 0
    EXPECT_EQ(n, 0);
    EXPECT_EQ(CalcGammaAlpha(0, 20, 1, true), 0);
    EXPECT_EQ(CalcGamma(0.3, 0, 20, 1, true), 0);
    EXPECT_EQ(TimesLog(2, 0), 0);
    EXPECT_EQ(TimesLog(2, -1), 0);
    // 2 ln 8 = 6 ln 2 = 4.1588830833596715.
    EXPECT_DOUBLE_EQ(TimesLog(2, 8), 4.1588830833596715);
    EXPECT_EQ(TimesTwo(3.25), 6.5);
}

TEST_F(TissuePairsTest, ModelNameFollowsTheTissueOnlyForSrsHdrSbrt) {
    gTissue.acute.bedModel = 1;
    struct Case {
        int32_t type;
        const char* name;
    };
    for (const Case& c :
         {Case{-1, "LQ-L"}, Case{0, "LQ"}, Case{1, "LQ-L"}, Case{2, "LQ-L"}, Case{3, "LQ"},
          Case{4, "LQ"}, Case{5, "LQ-L"}, Case{6, ""}, Case{-2, ""}}) {
        EXPECT_EQ(GetBEDModelName(true, CourseType{c.type}), c.name) << "type " << c.type;
    }
    EXPECT_EQ(GetBEDModelName(false, CourseType::SBRT), "LQ");
    // A model value outside the table reads as "?" rather than past its end.
    gTissue.late.bedModel = 7;
    EXPECT_EQ(GetBEDModelName(false, CourseType::HDR), "?");
    gTissue.late.bedModel = 2;
    EXPECT_EQ(GetBEDModelName(false, CourseType::HDR), "?");
}

} // namespace
