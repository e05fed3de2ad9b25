// The graph window's screen-free calculations: page fitting, dashes, clipping, ranges, font
// sizes, NTCP, the course-type dispatch and the series of the fractionation graphs, each
// checked against values worked out by hand.

#include "EngineTestSupport.h"

#include "engine/FractionatedBED.h"
#include "engine/PlanEvaluation.h"
#include "engine/PlotMath.h"
#include "state/ToleranceClass.h"
#include "support/UserRadionuclides.h"

#include <cmath>
#include <limits>

namespace {

// The plan and tissue are the test's own: a new plan and the default tissue, BED under LQ,
// alpha/beta 10 and 3, no repopulation.
class PlotMathTest : public ModelTest {
protected:
    Plan plan_ = NewPlan();
    Tissue tissue_;
};

TEST_F(PlotMathTest, FitToPageCentresWhatFitsAndTakesTheBoxOtherwise) {
    struct Case {
        int64_t pw, ph, bl, bt, bw, bh;
        PlotBox want;
    };
    const Case cases[] = {
        // 500 x 500 in 700 x 400: (700 - 500) / 2 = 100 to the right, full box height.
        {500, 500, 10, 20, 700, 400, {110, 20, 500, 400}},
        // Equal sizes take the box.
        {700, 400, 10, 20, 700, 400, {10, 20, 700, 400}},
        // Odd difference truncates: (701 - 500) / 2 = 100.5 -> 100.
        {500, 300, 0, 0, 701, 401, {100, 50, 500, 300}},
    };
    for (const Case& c : cases) {
        const PlotBox got = FitToPage(c.pw, c.ph, c.bl, c.bt, c.bw, c.bh);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

TEST_F(PlotMathTest, DashesRunTenOnTenOffAndCarryTheirPhase) {
    int32_t phase = 0;
    const std::vector<DashStep> steps = DashedLineSteps(0, 0, 30, 0, phase);
    // Steps 1 to 10 and 21 to 30 are drawn: 20 one-pixel steps, and the phase comes back 10.
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_EQ(steps.front().x1, 0);
    EXPECT_EQ(steps.front().x2, 1);
    EXPECT_EQ(steps[9].x2, 10);
    EXPECT_EQ(steps[10].x1, 20);
    EXPECT_EQ(steps.back().x2, 30);
    EXPECT_EQ(phase, 10);
    // The next segment continues in its "off" run: its first 10 steps draw nothing.
    const std::vector<DashStep> next = DashedLineSteps(30, 0, 45, 0, phase);
    ASSERT_EQ(next.size(), 5u);
    EXPECT_EQ(next.front().x1, 40);
    // A line of length 0 keeps the phase and draws nothing.
    const int32_t before = phase;
    EXPECT_TRUE(DashedLineSteps(7, 7, 7, 7, phase).empty());
    EXPECT_EQ(phase, before);
}

TEST_F(PlotMathTest, DashWalkIsBoundedForAFarAwayEnd) {
    int32_t phase = 0;
    const auto steps = DashedLineSteps(0, 0, std::numeric_limits<int32_t>::max(), 0, phase);
    EXPECT_LE(static_cast<int64_t>(steps.size()), kMaxDashSteps);
}

TEST_F(PlotMathTest, SegmentsAreClippedInDoublePrecisionAndNeedFiniteEnds) {
    double x1 = -50, y1 = 50, x2 = 150, y2 = 50;
    ASSERT_TRUE(ClipSegment(x1, y1, x2, y2, 0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 100);
    double a = 0, b = 0, c = std::numeric_limits<double>::infinity(), d = 0;
    EXPECT_FALSE(ClipSegment(a, b, c, d, 0, 0, 100, 100));
    double n1 = std::nan(""), n2 = 0, n3 = 5, n4 = 5;
    EXPECT_FALSE(ClipSegment(n1, n2, n3, n4, 0, 0, 100, 100));
    double o1 = 200, o2 = 200, o3 = 300, o4 = 300;
    EXPECT_FALSE(ClipSegment(o1, o2, o3, o4, 0, 0, 100, 100));
}

TEST_F(PlotMathTest, AutomaticRangeTopsAtTheNextHundredAbove) {
    const struct {
        double largest, top;
    } cases[] = {{230, 300},  {200, 300},          {199.9, 200},
                 {99.9, 100}, {100, 200},          {0, 100},
                 {-1, 100},   {std::nan(""), 100}, {std::numeric_limits<double>::infinity(), 100}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AutoRangeTop(c.largest), c.top) << c.largest;
    }
    // A huge top keeps the grid within its bound of lines.
    EXPECT_DOUBLE_EQ(BoundedGridStep(300, 100), 100);
    EXPECT_LE(1e9 / BoundedGridStep(1e9, 100), kMaxGridLines);
}

TEST_F(PlotMathTest, MajorPositionsFollowTheIncrement) {
    EXPECT_TRUE(IsMajorPosition(0, 0));
    EXPECT_FALSE(IsMajorPosition(5, 0));
    EXPECT_TRUE(IsMajorPosition(-5, 5));
    EXPECT_TRUE(IsMajorPosition(50, 5));
    EXPECT_FALSE(IsMajorPosition(7, 5));
}

TEST_F(PlotMathTest, FontSizesByIndexStayInsideTheirTables) {
    EXPECT_EQ(PlotLabelSize(0), 10);
    EXPECT_EQ(PlotTitleSize(0), 12);
    EXPECT_EQ(PlotSubscriptSize(0), 9);
    EXPECT_EQ(PlotLabelSize(11), 30);
    EXPECT_EQ(PlotTitleSize(11), 36);
    EXPECT_EQ(PlotSubscriptSize(11), 24);
    EXPECT_EQ(PlotLabelSize(4), 12);
    for (int64_t outside : {int64_t{-1}, int64_t{12}, int64_t{1} << 40}) {
        EXPECT_EQ(PlotLabelSize(outside), 10);
        EXPECT_EQ(PlotTitleSize(outside), 12);
        EXPECT_EQ(PlotSubscriptSize(outside), 9);
    }
}

TEST_F(PlotMathTest, NTCPPassesItsProbabilityAtTheToleranceEffect) {
    for (double p : {0.05, 0.5}) {
        EXPECT_NEAR(CalcNTCP(93, p, 0.1, 93), p, 1e-12);
        // alpha 0: p everywhere.
        EXPECT_NEAR(CalcNTCP(10, p, 0, 93), p, 1e-12);
    }
    // exp(ln 0.5 * e^(-0.1 * 10)) = exp(-0.6931472 * 0.3678794) = exp(-0.2549946) = 0.7749203
    EXPECT_NEAR(CalcNTCP(103, 0.5, 0.1, 93), 0.7749203, 1e-6);
    EXPECT_LT(CalcNTCP(80, 0.5, 0.1, 93), 0.5);
    // Far outside the curve's range the value stays a probability.
    for (double e : {-1e9, 1e9}) {
        const double v = CalcNTCP(e, 0.5, 0.1, 93);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
    EXPECT_EQ(CalcNTCP(100, 0, 0.1, 93), 0);
    EXPECT_EQ(CalcNTCP(100, std::nan(""), 0.1, 93), 0);
}

TEST_F(PlotMathTest, WorkingCourseIsAnIncludedExternalBeamCopy) {
    RegimenClass source = DefaultCourse(3);
    source.type = CourseType::LDR;
    source.include = false;
    source.simulation = true;
    source.name = "Boost";
    const RegimenClass before = source;
    const RegimenClass w = MakeWorkingCourse(source);
    EXPECT_EQ(w.type, CourseType::EBRT);
    EXPECT_TRUE(w.include);
    EXPECT_FALSE(w.simulation);
    EXPECT_EQ(w.name, "Boost");
    EXPECT_EQ(source.type, before.type);
    EXPECT_EQ(source.include, before.include);
}

// One course of 60 Gy in 30 fractions: BED = n d (1 + d / (a/b)).
// Acute a/b 10: 30 * 2 * 1.2 = 72 Gy; late a/b 3: 30 * 2 * (1 + 2/3) = 100 Gy.
TEST_F(PlotMathTest, SingleCourseEquivalentsAtThirtyFractionsAreTwoGray) {
    const RegimenClass course = DefaultCourse();
    const PlotSeries s = EquivalentCourseSeries(course, 0, 50, 72, 100, tissue_, plan_);
    ASSERT_EQ(s.n.size(), 50u); // n = 0 is skipped
    EXPECT_EQ(s.n.front(), 1);
    EXPECT_NEAR(s.a[29], 200, 1e-9);
    EXPECT_NEAR(s.b[29], 200, 1e-9);
    // n = 1: 72 = d (1 + d/10) -> d = (-1 + sqrt(1 + 28.8)) * 5 = 22.2935 Gy.
    EXPECT_NEAR(s.a[0], 100 * 5 * (std::sqrt(29.8) - 1), 1e-6);
    EXPECT_GE(s.maxA, s.a[0]);
}

TEST_F(PlotMathTest, ModelAgainstLQCoincideForAnLQTissue) {
    const PlotSeries s = ModelVersusLQSeries(DefaultCourse(), 1, 40, true, 72, tissue_, plan_);
    ASSERT_EQ(s.n.size(), 40u);
    for (size_t i = 0; i < s.n.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.a[i], s.b[i]);
    }
    EXPECT_NEAR(s.a[29], 200, 1e-9);
    const PlotSeries none = ModelVersusLQSeries(DefaultCourse(), 1, 10, true, -5, tissue_, plan_);
    for (double v : none.a) {
        EXPECT_EQ(v, 0);
    }
}

TEST_F(PlotMathTest, ConstantDoseAndConstantTotalGiveTheHandWorkedBED) {
    const RegimenClass course = DefaultCourse();
    // Type 2 at n = 30: 200 cGy x 30 -> 72 and 100.
    const PlotSeries perFraction = ConstantDoseSeries(course, 0, 50, false, tissue_, plan_);
    EXPECT_NEAR(perFraction.a[29], 72, 1e-9);
    EXPECT_NEAR(perFraction.b[29], 100, 1e-9);
    // n = 10: 20 Gy at 2 Gy -> 20 * 1.2 = 24 and 20 * 5/3 = 33.333.
    EXPECT_NEAR(perFraction.a[9], 24, 1e-9);
    EXPECT_NEAR(perFraction.b[9], 100.0 / 3, 1e-9);
    // Type 3 at n = 60: 6000 cGy in 100 cGy fractions -> 60 * 1.1 = 66 and 60 * 4/3 = 80.
    const PlotSeries total = ConstantDoseSeries(course, 0, 100, true, tissue_, plan_);
    EXPECT_NEAR(total.a[29], 72, 1e-9);
    EXPECT_NEAR(total.a[59], 66, 1e-9);
    EXPECT_NEAR(total.b[59], 80, 1e-9);
    // The plan's course is only read.
    EXPECT_EQ(course.numFractions, 30);
}

TEST_F(PlotMathTest, SeriesAreBoundedByTheirTables) {
    const RegimenClass course = DefaultCourse();
    EXPECT_EQ(
        static_cast<int64_t>(ConstantDoseSeries(course, 0, 100000, false, tissue_, plan_).n.size()),
        kMaxPlotPoints);
    const FamilySeries family = EqualBEDFamily(course, 0, 100000, true, tissue_, plan_);
    EXPECT_EQ(static_cast<int64_t>(family.n.size()), kMaxFamilyPoints);
    EXPECT_TRUE(ConstantDoseSeries(course, 5, 0, false, tissue_, plan_).n.empty());
}

TEST_F(PlotMathTest, FamilyLevelsAreTwentyToTwoHundredGray) {
    const FamilySeries f = EqualBEDFamily(DefaultCourse(), 0, 50, true, tissue_, plan_);
    ASSERT_EQ(f.dose.size(), 10u);
    // Level t = 2 is 60 Gy; at n = 25: 60 = 25 d (1 + d/10) -> d^2 + 10 d - 24 = 0 -> d = 2 Gy.
    EXPECT_NEAR(f.dose[2][24], 200, 1e-9);
}

TEST_F(PlotMathTest, LateSideWithRepopulationSolvesSoThatTheCorrectedBEDMeetsTheTarget) {
    tissue_.includeRepopulation = true;
    RegimenClass course = DefaultCourse();
    course.LateRC = 0.25;
    // Target 75 Gy late: uncorrected 75 / 0.75 = 100 Gy -> 200 cGy in 30 fractions.
    const double d =
        CalcPlotDpF(course, 75, course.biology.Alpha, 3, 0, 6, 1, false, tissue_, plan_);
    EXPECT_NEAR(d, 200, 1e-9);
    course.RxFrac = d;
    EXPECT_NEAR((1 - course.LateRC) * CalcFractionatedBED(course, 3, tissue_, plan_), 75, 1e-9);
    course.LateRC = 1;
    EXPECT_EQ(CalcPlotDpF(course, 75, course.biology.Alpha, 3, 0, 6, 1, false, tissue_, plan_), 0);
}

// Under LQ-L the late curve takes the late side's gamma/alpha, as the plan's late BED does. Both
// sides LQ-L with their own fixed gamma/alpha, 7 acute and 4 late; SBRT 3 x 1500 cGy, RBE 1.
// Late: DT = 2 x 3 = 6 Gy below 15 Gy, so 3 x (6 x (1 + 6/3) + (15 - 6) x 4) = 3 x (18 + 36) =
// 162 Gy3 (with the acute side's 7 it would be 3 x (18 + 63) = 243). Acute: DT = 20 Gy above
// 15 Gy, LQ: 3 x 15 x (1 + 15/10) = 112.5 Gy10.
TEST_F(PlotMathTest, TheLateCurveUnderLQLIsTheCoursesLateBED) {
    for (const bool acute : {true, false}) {
        TissueSide& side = tissue_.Side(acute);
        side.bedModel = 1;
        side.autoDT = true;
        side.autoGammaAlpha = false;
        side.gammaAlpha = acute ? 7 : 4;
    }
    for (RegimenClass& course : plan_.courses) {
        course.include = false;
    }
    RegimenClass& course = plan_.courses[0];
    course.include = true;
    course.type = CourseType::SBRT;
    course.numFractions = 3;
    course.RxFrac = 1500;
    RecalculatePlan(plan_, tissue_, kNewUserRadionuclide);
    ASSERT_NEAR(course.LateBED, 162, 1e-9);
    ASSERT_NEAR(course.AcuteBED, 112.5, 1e-9);
    const PlotSeries series = ConstantDoseSeries(course, 0, 3, false, tissue_, plan_);
    ASSERT_EQ(series.n.size(), 3u);
    EXPECT_EQ(series.n[2], 3);
    EXPECT_NEAR(series.b[2], 162, 1e-9);
    EXPECT_NEAR(series.a[2], 112.5, 1e-9);
}

TEST_F(PlotMathTest, ModelLabelsFollowCourseTypeAndTissueModel) {
    tissue_.acute.bedModel = 1;
    EXPECT_EQ(GetPlotModality(CourseType::HDR, 10, 20, true, tissue_),
              "LQ<sub>10</sub>-L<sub>20</sub>");
    EXPECT_EQ(GetPlotModality(CourseType::SBRT, 3.5, 7, true, tissue_),
              "LQ<sub>3.5</sub>-L<sub>7</sub>");
    EXPECT_EQ(GetPlotModality(CourseType::EBRT, 10, 20, true, tissue_), "LQ");
    EXPECT_EQ(GetPlotModality(CourseType{6}, 10, 20, true, tissue_), "LQ");
    EXPECT_EQ(GetPlotModality(CourseType::HDR, 3, 6, false, tissue_), "LQ");
    tissue_.bioModel = 1;
    EXPECT_EQ(GetPlotModality(CourseType::HDR, 10, 20, true, tissue_), "TDF");
    tissue_.bioModel = 7;
    EXPECT_EQ(GetPlotModality(CourseType::EBRT, 10, 20, true, tissue_), "");
}

TEST_F(PlotMathTest, LogStartAndDecadeSampling) {
    const struct {
        double x, start;
    } cases[] = {{1, 1},      {10, 10},  {100, 100}, {1000, 1000},
                 {150, 1000}, {50, 100}, {0, 1},     {-3, 1}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CalcLogStart(c.x), c.start) << c.x;
    }
    const std::vector<double> f = DecadeFractions();
    ASSERT_EQ(f.size(), 18u);
    EXPECT_DOUBLE_EQ(f.front(), 1.0);
    EXPECT_NEAR(f.back(), 0.15, 1e-12);
}

TEST_F(PlotMathTest, IsoEffectPointsByHand) {
    // BED 72, a/b 10, 2 Gy per fraction: E = 1.2 -> 60 Gy in 30 fractions.
    const IsoEffectPoint lq = CalcIsoEffectPoint(2, 72, 1, 10, 5, 1.5, 2);
    EXPECT_NEAR(lq.lqDose, 60, 1e-12);
    EXPECT_NEAR(lq.lqFractions, 30, 1e-12);
    EXPECT_NEAR(lq.lqlDose, 60, 1e-12); // below DT: the LQ values
    // d = DT = 2 takes the linear branch: B = DT * RE1 = 2 * 1.2 = 2.4 -> 30 fractions, 60 Gy.
    const IsoEffectPoint atDT = CalcIsoEffectPoint(2, 72, 1, 10, 2, 1.2, 3);
    EXPECT_NEAR(atDT.lqlFractions, 30, 1e-12);
    // d = 12 above DT = 2: B = 2.4 + 10 * 3 = 32.4 -> 72 / 32.4 = 2.2222 fractions.
    const IsoEffectPoint high = CalcIsoEffectPoint(12, 72, 1, 10, 2, 1.2, 3);
    EXPECT_NEAR(high.lqlFractions, 72 / 32.4, 1e-12);
    EXPECT_NEAR(high.lqlDose, 12 * 72 / 32.4, 1e-12);
    EXPECT_EQ(CalcIsoEffectPoint(2, 72, 1, 0, 2, 1.2, 3).lqDose, 0);
}

ToleranceClass Entry() {
    ToleranceClass e;
    e.organ = "Lung";
    e.TD5_5 = {4500, 3000, 1750, 0};
    e.TD50_5 = {6500, 4000, 2450, 0};
    e.TD5_comment = {"1/3", "2/3", "Whole", ""};
    e.TD50_comment = {"1/3", "2/3", "Whole", ""};
    e.abRatio = 3;
    e.DT = 6;
    e.DTk = 1;
    e.alpha = {0.1, 0.12, 0.15, 0};
    return e;
}

TEST_F(PlotMathTest, NTCPGraphPassesPAtItsToleranceBEDForEveryColumn) {
    const ToleranceClass entry = Entry();
    for (int32_t column = 5; column <= 10; ++column) {
        NTCPInputs in;
        in.entry = &entry;
        in.column = column;
        in.toleranceShown = true;
        in.active = DefaultCourse();
        in.toleranceDpF = 200;
        const NTCPGraph g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
        const bool fifty = column >= 8;
        const size_t v = static_cast<size_t>((column - 5) % 3);
        EXPECT_DOUBLE_EQ(g.TD, fifty ? entry.TD50_5[v] : entry.TD5_5[v]);
        EXPECT_DOUBLE_EQ(g.p, fifty ? 0.5 : 0.05);
        EXPECT_DOUBLE_EQ(g.alpha, entry.alpha[v]);
        EXPECT_DOUBLE_EQ(g.ab, 3);
        // TD in trunc(TD / 200) fractions, a/b 3: D (1 + d / 3) in Gy. For 4500 cGy: 22
        // fractions of 2.04545 Gy -> 45 * 1.681818 = 75.6818 Gy.
        const double n = std::trunc(g.TD / 200);
        EXPECT_NEAR(g.ETD, g.TD / 100 * (1 + g.TD / n / 100 / 3), 1e-9);
        if (column == 5) {
            EXPECT_NEAR(g.ETD, 75.681818, 1e-6);
        }
        EXPECT_NEAR(CalcNTCP(g.ETD, g.p, g.alpha, g.ETD), g.p, 1e-12);
        EXPECT_EQ(g.markerX.size(), 6u);
    }
}

// The title names the entry's organ and alpha/beta: with the tolerance window closed the curve
// keeps the entry's alpha and alpha/beta, not the active course's alpha nor the plan's late
// tissue. Column 7 (TD5/5 whole, 1750 cGy, alpha 0.15): 8 fractions of 218.75 cGy at a/b 3 give
// E_TD = 17.5 * (1 + 2.1875 / 3) = 30.260417 Gy; the curve passes 5 % there.
TEST_F(PlotMathTest, NTCPGraphKeepsTheEntrysParametersWithTheToleranceWindowClosed) {
    const ToleranceClass entry = Entry();
    NTCPInputs in;
    in.entry = &entry;
    in.column = 7;
    in.active = DefaultCourse();
    in.active.biology.Alpha = 0.35;
    in.toleranceDpF = 200;
    for (bool shown : {true, false}) {
        in.toleranceShown = shown;
        const NTCPGraph g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
        EXPECT_DOUBLE_EQ(g.alpha, 0.15) << shown;
        EXPECT_DOUBLE_EQ(g.ab, 3) << shown;
        EXPECT_DOUBLE_EQ(g.DT, 6) << shown;
        EXPECT_NEAR(g.ETD, 30.260417, 1e-6) << shown;
        // The total-dose axis counts the fractions the axis title names.
        EXPECT_EQ(g.n, shown ? 8 : 30) << shown;
    }
}

TEST_F(PlotMathTest, NTCPAxisRangesAndAnOutOfRangeColumn) {
    const ToleranceClass entry = Entry();
    NTCPInputs in;
    in.entry = &entry;
    in.column = 9; // TD50/5 of 2/3 = 4000 cGy; ETD = 40 * 5/3 = 66.67 Gy
    in.toleranceShown = true;
    in.active = DefaultCourse();
    in.toleranceDpF = 200;
    NTCPGraph g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
    // floor(33.33) = 33 -> 35; floor(100) = 100.
    EXPECT_DOUBLE_EQ(g.xLow, 35);
    EXPECT_DOUBLE_EQ(g.xHigh, 100);
    EXPECT_EQ(g.x.size(), static_cast<size_t>(2 * (100 - 35) + 1));
    in.xAxisBED = false; // total dose: 0.5 and 2 times TD in Gy
    g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_DOUBLE_EQ(g.xLow, 20);
    EXPECT_DOUBLE_EQ(g.xHigh, 80);
    EXPECT_EQ(g.n, 20);
    in.column = 11; // drawn as column 7
    g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_DOUBLE_EQ(g.TD, 1750);
    EXPECT_DOUBLE_EQ(g.p, 0.05);
    // A huge manual range stays bounded.
    in.xRangeAuto = false;
    in.firstF = 0;
    in.numF = std::numeric_limits<int32_t>::max();
    g = ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_LE(g.xHigh - g.xLow, kMaxNTCPRange);
    // A dose per fraction of 0 still gives at least one fraction.
    in.toleranceDpF = 0;
    EXPECT_GE(ComputeNTCPGraph(in, tissue_, kNewUserRadionuclide, plan_).n, 1);
}

} // namespace
