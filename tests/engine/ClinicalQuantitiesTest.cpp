// The declarations of the clinical quantities and their rules: what each rule takes and refuses,
// what follows from it, and the arrows' steps within the declared ends.
#include "engine/ClinicalQuantities.h"
#include "engine/CourseRules.h"
#include "engine/TissuePairs.h"
#include "state/RegimenClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A tissue built by the test, not the program's.
class ClinicalQuantitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tissue_.acute.abRatio = 10;
        tissue_.late.abRatio = 3;
        tissue_.acute.DT = 20;
        tissue_.late.DT = 6;
        tissue_.acute.DTk = 1;
        tissue_.late.DTk = 1;
        tissue_.acute.gammaAlpha = 5;
        tissue_.late.gammaAlpha = 5;
        tissue_.acute.autoDT = true;
        tissue_.late.autoDT = false;
        tissue_.acute.autoGammaAlpha = true;
        tissue_.late.autoGammaAlpha = false;
    }

    Tissue tissue_;
};

struct TissueCase {
    const char* what;
    Quantity quantity;
    bool acute;
    double value;
    QuantityInput input;
    bool taken;
    double abAfter; // the side's alpha/beta afterwards
    double dtAfter; // the side's stored DT afterwards
    double kAfter;  // DTk
    double gaAfter; // the stored gamma/alpha
};

// Acute: a/b 10, DT automatic (stored 20), g/a by the tangent. Late: a/b 3, DT 6 fixed, g/a 5
// fixed.
TEST_F(ClinicalQuantitiesTest, TissueRulesTakeOrRefuseAndCarryWhatFollows) {
    using In = QuantityInput;
    const TissueCase cases[] = {
        {"late a/b typed 4, DT fixed: DT stays", Quantity::AlphaBeta, false, 4, In::Typed, true, 4,
         6, 1, 5},
        // While DT is 2 x a/b the stored DT follows: 2 x 4 = 8.
        {"acute a/b typed 4, DT automatic", Quantity::AlphaBeta, true, 4, In::Typed, true, 4, 8, 1,
         5},
        {"a/b typed 0: every BED divides by it", Quantity::AlphaBeta, false, 0, In::Typed, false, 3,
         6, 1, 5},
        {"a/b typed 30, the largest", Quantity::AlphaBeta, false, 30, In::Typed, true, 30, 6, 1, 5},
        {"a/b typed 30.01", Quantity::AlphaBeta, false, 30.01, In::Typed, false, 3, 6, 1, 5},
        // Down from a/b 50 that a plan made elsewhere holds: the arrows step from it.
        {"a/b stepped to 49.99", Quantity::AlphaBeta, false, 49.99, In::Stepped, true, 49.99, 6, 1,
         5},
        {"late DT typed 5", Quantity::TransitionDose, false, 5, In::Typed, true, 3, 5, 1, 5},
        {"late DT typed 0: no LQ-L branch", Quantity::TransitionDose, false, 0, In::Typed, false, 3,
         6, 1, 5},
        // Automatic: 2 x 10 = 20 is stored whatever is given, and nothing is refused.
        {"acute DT given 5 while automatic", Quantity::TransitionDose, true, 5, In::Typed, true, 10,
         20, 1, 5},
        {"acute DT given 0 while automatic", Quantity::TransitionDose, true, 0, In::Typed, true, 10,
         20, 1, 5},
        {"DTk typed 0", Quantity::DTk, false, 0, In::Typed, false, 3, 6, 1, 5},
        // Typed above the arrows' end of 5: taken.
        {"DTk typed 7", Quantity::DTk, false, 7, In::Typed, true, 3, 6, 7, 5},
        {"g/a typed 0 is a value", Quantity::GammaAlpha, false, 0, In::Typed, true, 3, 6, 1, 0},
        {"g/a typed 12, above the arrows", Quantity::GammaAlpha, false, 12, In::Typed, true, 3, 6,
         1, 12},
        {"g/a below 0", Quantity::GammaAlpha, false, -1, In::Typed, false, 3, 6, 1, 5},
    };
    for (const TissueCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const unsigned changed =
            ApplyTissueQuantity(c.quantity, tissue_, c.acute, c.value, c.input);
        EXPECT_EQ((changed & QuantityChange::Refused) == 0, c.taken);
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::AlphaBeta, c.acute), c.abAfter);
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::TransitionDose, c.acute), c.dtAfter);
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::DTk, c.acute), c.kAfter);
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::GammaAlpha, c.acute), c.gaAfter);
        // The other side is never touched.
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::AlphaBeta, !c.acute), c.acute ? 3 : 10);
        EXPECT_DOUBLE_EQ(*TissueStore(tissue_, Quantity::TransitionDose, !c.acute),
                         c.acute ? 6 : 20);
    }
}

TEST_F(ClinicalQuantitiesTest, WhatARuleChangedNamesTheQuantitiesThatFollow) {
    const unsigned ab = QuantityChange::Of(Quantity::AlphaBeta);
    const unsigned dt = QuantityChange::Of(Quantity::TransitionDose);
    const unsigned ga = QuantityChange::Of(Quantity::GammaAlpha);
    // Acute: DT automatic and g/a by the tangent, so both follow a/b.
    EXPECT_EQ(ApplyTissueQuantity(Quantity::AlphaBeta, tissue_, true, 4), ab | dt | ga);
    // Late: fixed DT and g/a.
    EXPECT_EQ(ApplyTissueQuantity(Quantity::AlphaBeta, tissue_, false, 4), ab);
    EXPECT_EQ(ApplyTissueQuantity(Quantity::DTk, tissue_, true, 2),
              QuantityChange::Of(Quantity::DTk) | ga);
    // A DT given while automatic that stores what was stored changes nothing.
    EXPECT_EQ(ApplyTissueQuantity(Quantity::TransitionDose, tissue_, true, 5),
              QuantityChange::None);
}

TEST_F(ClinicalQuantitiesTest, CourseRulesStoreIntoTheCourseWithinTheirBounds) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    struct Case {
        Quantity quantity;
        double value;
        bool taken;
    } const cases[] = {
        // alpha divides the repopulation rate 0.693 / (alpha x Tpot).
        {Quantity::Alpha, 0, false}, {Quantity::Alpha, 0.35, true},      {Quantity::Tpot, 0, true},
        {Quantity::K, 0, true},      {Quantity::RBE, 0, true},           {Quantity::RBE, 1.1, true},
        {Quantity::Tk, -1, false},   {Quantity::TDFTNPower, -0.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Declared(c.quantity).name) + " " + std::to_string(c.value));
        const double before = CourseValue(c.quantity, course);
        const unsigned changed = ApplyCourseQuantity(c.quantity, course, c.value);
        EXPECT_EQ((changed & QuantityChange::Refused) == 0, c.taken);
        EXPECT_DOUBLE_EQ(CourseValue(c.quantity, course), c.taken ? c.value : before);
    }
    // A tissue quantity is no course's, and the reverse.
    EXPECT_NE(ApplyCourseQuantity(Quantity::AlphaBeta, course, 4) & QuantityChange::Refused, 0u);
    EXPECT_NE(ApplyTissueQuantity(Quantity::RBE, tissue_, true, 1) & QuantityChange::Refused, 0u);
}

// The arrows of each window step by that window's step within the declared ends.
TEST_F(ClinicalQuantitiesTest, ArrowsStepByTheWindowsStepWithinTheEnds) {
    using W = EditingWindow;
    struct Case {
        W window;
        Quantity quantity;
        double from;
        bool up;
        bool control;
        double expected;
    } const cases[] = {
        {W::Plan, Quantity::AlphaBeta, 0.15, false, false, 0.1}, // 0.05 is below the end
        {W::Plan, Quantity::AlphaBeta, 29.95, true, false, 30},
        {W::Plan, Quantity::AlphaBeta, 3, true, true, 3.5},
        {W::PlotSettings, Quantity::AlphaBeta, 3, true, false, 3.01},
        {W::PlotSettings, Quantity::AlphaBeta, 3, true, true, 3.001},
        {W::Tolerance, Quantity::AlphaBeta, 3, false, true, 2.95},
        {W::Plan, Quantity::GammaAlpha, 0.02, false, false, 0.01},
        {W::Plan, Quantity::GammaAlpha, 12, false, false, 11.99}, // Down from above the top end
        {W::Plan, Quantity::GammaAlpha, 12, true, false, 10},
        {W::PlotSettings, Quantity::DTk, 4.99, true, false, 5},
        {W::Plan, Quantity::RBE, 998.95, true, false, 999},
        {W::ESC, Quantity::RBE, 0.05, false, false, 0},
        // The equivalent course's arrows stop at 9999, the plan window's at 999.
        {W::ESC, Quantity::RBE, 998.95, true, false, 999.05},
        {W::ESC, Quantity::RBE, 9998.95, true, false, 9999},
        // A window without arrows for a quantity leaves it.
        {W::ParameterEditor, Quantity::DTk, 1, true, false, 1},
        {W::Plan, Quantity::DTk, 1, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Declared(c.quantity).name) + " from " + std::to_string(c.from));
        EXPECT_NEAR(SteppedIn(c.window, c.quantity, c.from, c.up, c.control), c.expected, 1e-12);
    }
}

// A new plan's tissue and a new course hold the declared defaults.
TEST_F(ClinicalQuantitiesTest, TheDefaultsAreThoseOfANewPlanAndANewCourse) {
    Tissue tissue;
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    for (const QuantityDeclaration& d : AllQuantities()) {
        SCOPED_TRACE(d.name);
        if (d.holder == QuantityHolder::Tissue) {
            EXPECT_DOUBLE_EQ(*TissueStore(tissue, d.id, true), d.acuteDefault);
            EXPECT_DOUBLE_EQ(*TissueStore(tissue, d.id, false), d.lateDefault);
        } else {
            EXPECT_DOUBLE_EQ(CourseValue(d.id, course), d.acuteDefault);
            EXPECT_EQ(d.acuteDefault, d.lateDefault);
        }
        // Every quantity is edited somewhere, and each window at most once.
        EXPECT_FALSE(d.views.empty());
        for (std::size_t i = 0; i < d.views.size(); ++i) {
            for (std::size_t j = i + 1; j < d.views.size(); ++j) {
                EXPECT_NE(d.views[i].window, d.views[j].window);
            }
        }
        EXPECT_TRUE(d.bounds.Accepts(d.acuteDefault));
    }
}

} // namespace
