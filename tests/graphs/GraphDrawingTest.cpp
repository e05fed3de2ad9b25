// The graphs drawn on a recording surface: the shared frame's geometry and ranges, the values
// each graph plots, and the degenerate settings that must draw frame and titles only.

#include "GraphsTestSupport.h"
#include "base/Palette.h"

#include "graphs/Graphs.h"
#include "graphs/Picture.h"
#include "graphs/PlotFrame.h"
#include "state/FontExists.h"
#include "state/IsoEffectClass.h"
#include "state/ToleranceClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Kind = RecordingSurface::Kind;

// The tests draw graphs on a RecordingSurface, which keeps the operations it receives, and then
// check their kinds, texts, colours and coordinates. What a graph shows comes from globals such as
// gGraph, gPlan, gTissue and gToleranceItems, so a test changes these first, draws, and reads the
// recording afterwards. The expected numbers lean on the values the fixture starts with, for
// example totals of 72 Gy acute and 100 Gy late. Tests that use PlotFrame directly lay it out and
// draw the title before they set a range or draw a grid.
class GraphDrawingTest : public GraphsTest {};

// Layout with the recording metrics, label size 10 and title size 12 (size index 0):
// labelHeight 12, "000000" 30 wide -> plotLeft = 0 + 12 + 30 + 8 = 50; plotRight = 450 - 20
// = 430; title height 15 -> plotTop = 23, plotBottom = 450 - 30 - 8 = 412.
TEST_F(GraphDrawingTest, FrameGeometryFollowsTheFontMetrics) {
    RecordingSurface g;
    PlotFrame f(g, 0, 0, 450, 450);
    f.BeginLayout(0, 50, LabelSize());
    f.DrawTitle(QStringLiteral("T"));
    EXPECT_EQ(f.plotLeft, 50);
    EXPECT_EQ(f.plotRight, 430);
    EXPECT_EQ(f.plotWidth, 380);
    EXPECT_EQ(f.xCentre, 240);
    EXPECT_EQ(f.plotTop, 23);
    EXPECT_EQ(f.plotBottom, 412);
    // The 380 pixels of plot width are shared by 50 units of x, which makes 7.6 pixels per unit.
    EXPECT_DOUBLE_EQ(f.xScale, 380.0 / 50);
    // White background over the whole box first.
    ASSERT_FALSE(g.ops.empty());
    EXPECT_EQ(g.ops.front().kind, Kind::Fill);
    EXPECT_EQ(g.ops.front().color, palette::kWhite);
}

TEST_F(GraphDrawingTest, XGridPutsTicksAndLabelsAtMultiplesOfTheIncrement) {
    RecordingSurface g;
    PlotFrame f(g, 0, 0, 450, 450);
    f.BeginLayout(0, 50, LabelSize());
    f.DrawTitle({});
    f.UseTickFont();
    // Drops what the layout and the title recorded, so that the counts below see the grid alone.
    g.ops.clear();
    f.DrawNGrid(0, 50);
    QStringList labels;
    int minor = 0;
    for (const auto& op : g.ops) {
        if (op.kind == Kind::Text) {
            labels << op.text;
        }
        if (op.kind == Kind::Line && op.color == gGraph.minorGridColour) {
            ++minor;
        }
    }
    EXPECT_EQ(labels,
              QStringList({"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
    // From 0 to 50 there are 51 whole numbers; the 11 labelled ones are major lines, which leaves
    // 40 minor ones.
    EXPECT_EQ(minor, 40);
    g.ops.clear();
    // An increment of zero can't step along the axis: the grid must still come to an end, and it
    // leaves a single label.
    gGraph.xMajorIncr = 0;
    f.DrawNGrid(0, 50);
    EXPECT_EQ(g.Of(Kind::Text).size(), 1u);
    g.ops.clear();
    // The increment is still 0 here, which by itself left one label above, so the empty recording
    // comes from the reversed bounds.
    f.DrawNGrid(10, 5);
    EXPECT_TRUE(g.ops.empty());
}

TEST_F(GraphDrawingTest, ManualYRangeLabelsEachDivision) {
    RecordingSurface g;
    PlotFrame f(g, 0, 0, 450, 450);
    f.BeginLayout(0, 50, LabelSize());
    f.DrawTitle({});
    f.UseTickFont();
    gGraph.lowBED = 50;
    gGraph.hiBED = 250;
    gGraph.plotDivisions = 4;
    // Takes the bounds and divisions from gGraph, so it has to follow the three assignments. (250
    // - 50) / 4 gives steps of 50, and with both ends labelled four divisions carry five labels.
    f.SetManualYRange();
    g.ops.clear();
    f.DrawYGrid(f.DivisionsGrid(), "###");
    QStringList labels;
    for (const auto& op : g.Of(Kind::Text)) {
        labels << op.text;
    }
    EXPECT_EQ(labels, QStringList({"50", "100", "150", "200", "250"}));
    // Degenerate ranges give no scale and no grid.
    for (auto [lo, hi, div] :
         {std::tuple{50.0, 50.0, 4}, std::tuple{50.0, 10.0, 4}, std::tuple{0.0, 200.0, 0}}) {
        // The cases are equal bounds, reversed bounds and zero divisions. The frame reads gGraph
        // only when the range is set, so each case sets it again before asking for the grid.
        gGraph.lowBED = lo;
        gGraph.hiBED = hi;
        gGraph.plotDivisions = div;
        f.SetManualYRange();
        EXPECT_TRUE(f.DivisionsGrid().empty());
    }
}

TEST_F(GraphDrawingTest, EquivalentCoursePlotDrawsItsCurvesInsideThePlot) {
    RecordingSurface g;
    DrawESCPlot(g, 0, 0, 450, 450);
    EXPECT_TRUE(g.HasText(QStringLiteral("Single Courses Equivalent to IMR")));
    EXPECT_TRUE(g.HasText(QStringLiteral("Number of Fractions")));
    EXPECT_TRUE(g.HasText(QStringLiteral("Dose per Fraction (cGy)")));
    EXPECT_TRUE(g.HasText(QStringLiteral("Acute BED = 72.00 Gy<sub>10</sub>")));
    EXPECT_TRUE(g.HasText(QStringLiteral("Late BED = 100.00 Gy<sub>3</sub>")));
    EXPECT_TRUE(g.HasText(QStringLiteral("Model = LQ")));
    const auto curves = g.ClippedLines();
    // Without a curve the loop below would have nothing to check and the test would pass on an
    // empty plot.
    ASSERT_FALSE(curves.empty());
    for (const auto& op : curves) {
        // Coordinates are relative to the clip rectangle. A curve may run up to 4 pixels past each
        // side; one that ran further would fail here, although the clip would hide it on a real
        // surface.
        EXPECT_GE(std::min(op.x1, op.x2), -4.0);
        EXPECT_LE(std::max(op.x1, op.x2), op.clipW + 4);
        EXPECT_GE(std::min(op.y1, op.y2), -4.0);
        EXPECT_LE(std::max(op.y1, op.y2), op.clipH + 4);
    }
    // The acute set is shown: its curve 2 wide, the late one 1 wide.
    bool acuteWide = false;
    bool lateThin = false;
    for (const auto& op : curves) {
        acuteWide |= op.color == gGraph.acute.colour && op.pen == 2;
        lateThin |= op.color == gGraph.late.colour && op.pen == 1;
    }
    EXPECT_TRUE(acuteWide);
    EXPECT_TRUE(lateThin);
    EXPECT_TRUE(g.AllFinite());
}

TEST_F(GraphDrawingTest, NegativeTotalIsMarkedAndTDFDrawsOneBlackCurve) {
    // Sets the total directly, without recalculating the plan, because the graph prints the total
    // as it finds it. The question mark stands before the text for a BED and after the number for
    // a TDF.
    gPlan.totalAcuteBED = -5;
    RecordingSurface g;
    DrawESCPlot(g, 0, 0, 450, 450);
    EXPECT_TRUE(g.HasText(QStringLiteral("?Acute BED = -5.00 Gy<sub>10</sub>")));
    gTissue.bioModel = 1;
    // In the TDF model the legend prints this target, not the total: totalAcuteBED is still -5
    // while the text reads -2.00.
    gPlan.targetAcuteBED = -2;
    RecordingSurface t;
    DrawESCPlot(t, 0, 0, 450, 450);
    EXPECT_TRUE(t.HasText(QStringLiteral("Model = TDF")));
    EXPECT_TRUE(t.HasText(QStringLiteral("TDF = -2.00?")));
    for (const auto& op : t.ClippedLines()) {
        EXPECT_EQ(op.color, palette::kBlack);
    }
}

TEST_F(GraphDrawingTest, LegendBlocksOfTypeZeroLeaveOneBlankLine) {
    RecordingSurface g;
    DrawESCPlot(g, 0, 0, 450, 450);
    std::vector<double> ys;
    for (const auto& op : g.Of(Kind::SubText)) {
        ys.push_back(op.y1);
    }
    ASSERT_EQ(ys.size(), 4u);
    const double h = 15; // title size 12 + 12 / 4
    EXPECT_DOUBLE_EQ(ys[1] - ys[0], h);
    // The acute and late blocks have two lines each. The step from the second line to the third is
    // 30 pixels, one line of 15 and one blank line of 15.
    EXPECT_DOUBLE_EQ(ys[2] - ys[1], 2 * h);
    gGraph.plotAcute = false;
    RecordingSurface late;
    DrawESCPlot(late, 0, 0, 450, 450);
    const auto lines = late.Of(Kind::SubText);
    ASSERT_EQ(lines.size(), 2u);
    // With both blocks the late one starts 15 + 30 = 45 pixels below the first line. With the
    // acute block off it starts only 15 below, since the missing block keeps one blank line and
    // not its own two lines.
    EXPECT_DOUBLE_EQ(lines[0].y1, ys[0] + h);
}

TEST_F(GraphDrawingTest, LQVersusLQLShowsOneTissueInTheAcuteColour) {
    // Selects the late tissue, which decides the BED in the legend but not its colour: both lines
    // keep the acute colour.
    gAcute = false;
    RecordingSurface g;
    DrawESCLQLPlot(g, 0, 0, 450, 450);
    EXPECT_TRUE(g.HasText(QStringLiteral("Single Course Equivalents: LQ vs LQL")));
    const auto lines = g.Of(Kind::SubText);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("Late BED = 100.00 Gy<sub>3</sub>"));
    EXPECT_EQ(lines[0].color, gGraph.acute.colour);
    EXPECT_EQ(lines[1].color, gGraph.acute.colour);
}

TEST_F(GraphDrawingTest, EveryTypeDrawsOnlyFiniteCoordinatesUnderDegenerateSettings) {
    gToleranceItems.resize(1);
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    gToleranceItems[0].TD50_5 = {6500, 4000, 2450, 0};
    gToleranceItems[0].abRatio = 3;
    gToleranceItems[0].alpha = {0.1, 0.1, 0.1, 0};
    gToleranceIndex = 0;
    gGraph.plotData = true;
    gGraph.dataSF = {1, 0.5, 0, -1, 2};
    gGraph.dataDoses = {0, 100, 200, 300, 400};
    const struct {
        // The name labels a failure, and "tiny box" is also compared below to choose the box size,
        // so renaming that entry would turn its case into a second run of the defaults.
        const char* name;
        std::function<void()> set;
    } settings[] = {
        {"defaults", [] {}},
        {"equal x bounds", [] { gGraph.numF = gGraph.firstF = 10; }},
        {"reversed x bounds",
         [] {
             gGraph.firstF = 60;
             gGraph.numF = 10;
         }},
        {"equal manual y bounds",
         [] {
             gGraph.yRangeAuto = false;
             gGraph.lowBED = gGraph.hiBED = 100;
         }},
        {"no divisions",
         [] {
             // The automatic range is switched off as well, so that the manual range has to cope
             // with zero divisions.
             gGraph.yRangeAuto = false;
             gGraph.plotDivisions = 0;
         }},
        {"no BED", [] { gPlan.totalAcuteBED = gPlan.totalLateBED = 0; }},
        {"huge range", [] { gGraph.numF = std::numeric_limits<int32_t>::max(); }},
        {"no decades",
         [] {
             gGraph.numYLogs = 0;
             gGraph.numXLogs = 0;
         }},
        {"zero alpha/beta",
         [] {
             // The LQ terms divide the dose by alpha/beta, as in 1 + d / (a/b), so a zero here
             // would put infinities into the coordinates if a graph did not handle it.
             gTissue.acute.abRatio = 0;
             gTissue.late.abRatio = 0;
         }},
        {"tiny box", [] {}},
    };
    for (const auto& s : settings) {
        for (int32_t type = 0; type <= 9; ++type) {
            // Starts each pair of setting and type afresh, because the settings change globals
            // that would carry over to the next pair. The tolerance row and data points must come
            // after it, and s.set() last, so that the case has the final word.
            SetUp();
            gToleranceItems.resize(1);
            gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
            gToleranceItems[0].TD50_5 = {6500, 4000, 2450, 0};
            gToleranceItems[0].abRatio = 3;
            gToleranceIndex = 0;
            gGraph.plotData = true;
            // Holds a zero and a negative fraction, which have no logarithm, and a 2, which lies
            // above the top line of a survival plot.
            gGraph.dataSF = {1, 0.5, 0, -1, 2};
            gGraph.dataDoses = {0, 100, 200, 300, 400};
            s.set();
            // This case changes no setting. In a box of 20 pixels the margins worked out above, 50
            // on the left and 20 on the right, leave no width for a plot.
            const bool tiny = std::string(s.name) == "tiny box";
            RecordingSurface g;
            // The result tells whether the type is known, not whether the settings make sense, so
            // it stays true for every degenerate case.
            EXPECT_TRUE(DrawPlotOfType(type, g, 0, 0, tiny ? 20 : 450, tiny ? 20 : 450));
            EXPECT_TRUE(g.AllFinite()) << s.name << " type " << type;
            EXPECT_FALSE(g.ops.empty()) << s.name << " type " << type;
        }
    }
}

TEST_F(GraphDrawingTest, UnknownTypeDrawsNothing) {
    RecordingSurface g;
    EXPECT_FALSE(DrawPlotOfType(10, g, 0, 0, 450, 450));
    EXPECT_FALSE(DrawPlotOfType(-1, g, 0, 0, 450, 450));
    // An unknown type leaves the surface untouched, without even the white background, so a caller
    // has to look at the returned value.
    EXPECT_TRUE(g.ops.empty());
}

TEST_F(GraphDrawingTest, NoGraphWritesThePlan) {
    gToleranceItems.resize(1);
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    // Differs from the late tissue's own alpha/beta of 3, so a graph that copied the row's value
    // into gTissue and left it there would be caught below.
    gToleranceItems[0].abRatio = 7;
    gToleranceItems[0].DT = 9;
    gToleranceIndex = 0;
    gGraph.xAxisBED = false;
    gPlan.courses[0].type = CourseType::LDR;
    // A copy by value, so later changes to the course can't reach it. The state is not reset
    // between types, and a change left by one graph would still show at the next.
    const RegimenClass before = gPlan.courses[0];
    const double ab = gTissue.late.abRatio, dt = gTissue.late.DT, dtk = gTissue.late.DTk;
    for (int32_t type = 0; type <= 9; ++type) {
        RecordingSurface g;
        DrawPlotOfType(type, g, 0, 0, 450, 450);
        EXPECT_EQ(gPlan.courses[0].type, before.type) << type;
        EXPECT_EQ(gPlan.courses[0].numFractions, before.numFractions) << type;
        EXPECT_EQ(gPlan.courses[0].RxFrac, before.RxFrac) << type;
        EXPECT_EQ(gPlan.courses[0].totalDose, before.totalDose) << type;
        EXPECT_EQ(gTissue.late.abRatio, ab);
        EXPECT_EQ(gTissue.late.DT, dt);
        EXPECT_EQ(gTissue.late.DTk, dtk);
    }
}

TEST_F(GraphDrawingTest, SurvivalGraphKeepsSlotZeroCurrentAndDrawsDataOnTheCurveMapping) {
    gPlan.courses[0].biology.Alpha = 0.3;
    RecordingSurface first;
    DrawSurvivingFraction(first, 0, 0, 450, 450);
    // Drawing has filled slot 0 from the current biology. The copy lets the second drawing prove
    // that it gives the same slot and the same number of operations.
    const IsoEffectClass slot = gIsoCurves[0];
    EXPECT_TRUE(slot.enable);
    EXPECT_DOUBLE_EQ(slot.alpha, 0.3);
    EXPECT_DOUBLE_EQ(slot.beta, 0.03); // alpha / (a/b) = 0.3 / 10
    RecordingSurface again;
    DrawSurvivingFraction(again, 0, 0, 450, 450);
    EXPECT_EQ(again.ops.size(), first.ops.size());
    EXPECT_DOUBLE_EQ(gIsoCurves[0].beta, slot.beta);

    // Points: SF 1 on the top line, SF 0.1 one decade down, SF 0 and below skipped, SF 10 above
    // the top (cut), never mirrored below it.
    gGraph.plotData = true;
    gGraph.firstF = 0;
    gGraph.numF = 50;
    gGraph.numYLogs = 10;
    gGraph.dataDoses = {0, 100, 200, 300, 400};
    // Paired by index with the doses above: 0 with 1, 100 with 0.1, 200 with 0, 300 with -2 and
    // 400 with 10. Only the first two pairs leave a dot.
    gGraph.dataSF = {1, 0.1, 0, -2, 10};
    RecordingSurface g;
    DrawSurvivingFraction(g, 0, 0, 450, 450);
    const auto dots = g.Of(Kind::Ellipse);
    ASSERT_EQ(dots.size(), 2u);
    // The ellipse is recorded by its top edge and has a radius of 3, so adding 3 gives its centre,
    // which for SF 1 lies exactly on the top line.
    EXPECT_DOUBLE_EQ(dots[0].y1 + 3, 0);
    // One decade of ten is a tenth of the plot height.
    EXPECT_NEAR(dots[1].y1 + 3, dots[1].clipH / 10, 1e-9);
}

TEST_F(GraphDrawingTest, ReciprocalPlotSetsItsTwoSettingsAndLabelsThreeDecimals) {
    // This and the next value are replaced by the drawing itself, which writes to gGraph: numXLogs
    // goes in as 5 and comes out as 2.
    gGraph.numXLogs = 5;
    gGraph.recipIsoMode = 3;
    gGraph.yRangeAuto = false; // the manual range runs to 1 / (high BED - low BED)
    RecordingSurface g;
    DrawRecipIsoEffectPlot(g, 0, 0, 450, 450);
    EXPECT_EQ(gGraph.numXLogs, 2);
    EXPECT_EQ(gGraph.recipIsoMode, RecipIsoMode::EveryDivision);
    // 0 to 1/200 in ten divisions of 0.0005: four decimals keep the labels apart.
    EXPECT_TRUE(g.HasText(QStringLiteral("0")));
    // With three decimals the eleven ticks from 0 to 0.005 would have only six different labels to
    // share, so the fourth decimal is needed.
    EXPECT_TRUE(g.HasText(QStringLiteral("0.0005")));
    EXPECT_TRUE(g.HasText(QStringLiteral("0.0050")));
    gGraph.hiBED = 100; // steps of 0.001: three decimals
    RecordingSurface coarse;
    DrawRecipIsoEffectPlot(coarse, 0, 0, 450, 450);
    EXPECT_TRUE(coarse.HasText(QStringLiteral("0.001")));
    EXPECT_TRUE(coarse.HasText(QStringLiteral("0.010")));
}

// The plan's late tissue: BED 100 Gy, a/b 3, RBE 1; doses per fraction 0 to 50 Gy. The LQ
// curve's reciprocal total dose 1/D = (RBE + d/ab)/BED rises to (1 + 50/3)/100 = 0.1767 per Gy
// at 50 Gy, so the automatic range runs to 0.2 (ten divisions of 0.02), and the whole curve
// lies inside the plot. A range of 1/200, as before, left every point above it.
TEST_F(GraphDrawingTest, ReciprocalPlotsAutomaticRangeShowsThePlansCurves) {
    // The numbers worked out above hold only for these starting values, so the test stops here if
    // the fixture's defaults change.
    ASSERT_TRUE(gGraph.yRangeAuto);
    ASSERT_EQ(gGraph.firstF, 0);
    ASSERT_EQ(gGraph.numF, 50);
    gAcute = false;
    // Leaves the LQ curve alone in the plot; the expected height is worked out for that model
    // only.
    gGraph.plotLQL = false;
    RecordingSurface g;
    DrawRecipIsoEffectPlot(g, 0, 0, 450, 450);
    EXPECT_TRUE(g.HasText(QStringLiteral("0.200")));
    EXPECT_TRUE(g.HasText(QStringLiteral("0.020")));
    int inside = 0;
    // Recorded y grows downwards, so the highest point has the smallest y. The search starts from
    // a value far below any plot.
    double highest = 1e9;
    for (const auto& op : g.Of(Kind::Line)) {
        // Passes over grid and frame lines, which are not clipped or have another colour.
        if (!op.clipped || op.color != gGraph.late.colour) {
            continue;
        }
        for (double y : {op.y1, op.y2}) {
            EXPECT_GE(y, 0);
            EXPECT_LE(y, op.clipH);
            highest = std::min(highest, y);
        }
        ++inside;
    }
    EXPECT_GT(inside, 50);
    // The top of the curve, 0.1767 of 0.2, lies 11.7 % of the height below the plot's top.
    const auto curve = g.Of(Kind::Line);
    ASSERT_FALSE(curve.empty());
    double clipH = 0;
    for (const auto& op : curve) {
        if (op.clipped) {
            clipH = op.clipH;
        }
    }
    // 0.17667 / 0.2 is 0.883 of the height, so on a clip 400 pixels high the curve would peak
    // about 46.7 pixels below the top.
    EXPECT_NEAR(highest, clipH * (1 - 0.17667 / 0.2), 1.0);
}

// The legend of the constant-effects graph stays inside the plot at every type size: at label
// size 14 (7 recording pixels a character) "Acute BED = constant for all fractionations 72.0
// Gy10" is 53 characters, 371 pixels, which a tenth into the plot would run past its right edge.
TEST_F(GraphDrawingTest, ConstantEffectsLegendStaysInsideThePlot) {
    for (int32_t size : {0, 6, 11}) {
        SCOPED_TRACE(size);
        gGraph.plotFontSize = size;
        gGraph.plotLate = true;
        gGraph.plotAcute = true;
        RecordingSurface g;
        DrawConstEffects(g, 0, 0, 450, 450);
        bool found = false;
        for (const auto& op : g.ops) {
            if ((op.kind != Kind::Text && op.kind != Kind::SubText) || op.clipped) {
                continue;
            }
            QString plain = op.text;
            // The tags take no room on the canvas. "Gy<sub>10</sub>" counts as the four characters
            // "Gy10", each at full size, although a subscript is drawn smaller.
            plain.remove(QStringLiteral("<sub>")).remove(QStringLiteral("</sub>"));
            static const QStringList kLegend = {
                QStringLiteral("Late model"),     QStringLiteral("Acute model"),
                QStringLiteral("Late reactions"), QStringLiteral("Acute effects"),
                QStringLiteral("Acute BED"),      QStringLiteral("Late BED"),
                QStringLiteral("Late alpha"),     QStringLiteral("Acute alpha")};
            if (std::none_of(kLegend.begin(), kLegend.end(),
                             [&](const QString& start) { return plain.startsWith(start); })) {
                continue;
            }
            // Guards against a legend that was reworded or left out, in which case the loop would
            // skip the longest line and pass.
            found = found || plain.startsWith(QStringLiteral("Acute BED = constant"));
            // Takes half the point size as the width of a character, as the recording does. At 14
            // points the 371 pixel line must start no further right than 59 to end by 430, the
            // right edge of the plot.
            EXPECT_LE(op.x1 + plain.size() * op.points / 2, 430.0) << plain.toStdString();
            EXPECT_GE(op.x1, 0) << plain.toStdString();
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(g.HasText(QStringLiteral("Late alpha/beta = 3.0 Gy")));
    }
}

TEST_F(GraphDrawingTest, NTCPGraphNeedsATissueRowAndTheLQModel) {
    gToleranceIndex = -1;
    RecordingSurface none;
    DrawNTCPPlot(none, 0, 0, 450, 450);
    // Nothing to draw: the canvas says why, in lines that fit it.
    QString said;
    for (const auto& op : none.Of(Kind::Text)) {
        // Joins the wrapped lines with single spaces, so the sentence can be compared wherever the
        // breaks fall.
        said += (said.isEmpty() ? QString() : QStringLiteral(" ")) + op.text;
        EXPECT_GE(op.x1, 0);
        // At 6 pixels a character a line that starts at the left edge can hold 75 characters.
        EXPECT_LE(op.x1 + op.text.size() * 6, 450); // 12 points: 6 pixels a character
    }
    EXPECT_EQ(said, "Choose an organ in the Normal Tissue Tolerance window");
    gToleranceItems.resize(1);
    gToleranceItems[0].organ = "Lung";
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    gToleranceItems[0].TD5_comment = {"1/3", "2/3", "Whole", ""};
    gToleranceItems[0].abRatio = 3; // the title names the entry's alpha/beta
    gToleranceIndex = 0;
    gToleranceColumn = 5;
    // An organ is chosen now, so the model is the only reason left for not drawing, and the
    // message has to name it.
    gTissue.bioModel = 1;
    RecordingSurface tdf;
    DrawNTCPPlot(tdf, 0, 0, 450, 450);
    ASSERT_FALSE(tdf.Of(Kind::Text).empty());
    EXPECT_TRUE(tdf.Of(Kind::Text)[0].text.startsWith("The NTCP graph is drawn for the LQ"));
    // The message takes the place of the graph, so no rectangle is drawn with it.
    EXPECT_TRUE(tdf.Of(Kind::Rect).empty());
    gTissue.bioModel = 0;
    RecordingSurface g;
    DrawNTCPPlot(g, 0, 0, 450, 450);
    EXPECT_TRUE(g.HasText(QStringLiteral("5 Yr Tolerance for 1/3 Lung, a/b=3.00 Gy")));
    EXPECT_EQ(g.Of(Kind::Rect).size(), 6u);
}

TEST_F(GraphDrawingTest, BackgroundPictureLiesUnderTheFourResponseGraphsOnly) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    gGraph.bkgPicture = std::make_shared<Picture>(image);
    gToleranceItems.resize(1);
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    gToleranceIndex = 0;
    // Right half of the plot rectangle.
    gGraph.picture.destLeft = 0.5;
    gGraph.picture.destTop = 0;
    gGraph.picture.destWidth = 0.5;
    gGraph.picture.destHeight = 1;
    for (bool show : {false, true}) {
        gGraph.showPicture = show;
        for (int32_t type = 0; type <= 9; ++type) {
            RecordingSurface g;
            DrawPlotOfType(type, g, 0, 0, 450, 450);
            const auto images = g.Of(Kind::Image);
            const bool responseGraph = type == 5 || type == 7 || type == 8 || type == 9;
            ASSERT_EQ(images.size(), show && responseGraph ? 1u : 0u) << type;
            if (images.empty()) {
                continue;
            }
            // Before any line or text: everything else lies over it.
            for (const auto& op : g.ops) {
                if (op.kind == Kind::Image) {
                    break;
                }
                // Only background fills may come before the picture. Anything drawn earlier would
                // be covered by it.
                EXPECT_EQ(op.kind, Kind::Fill) << type;
            }
            // A second frame with the graph's own box and font size gives the expected plot
            // rectangle. It draws on the same surface, so it has to come after the checks on the
            // order of operations.
            PlotFrame f(g, 0, 0, 450, 450);
            // The x range of 0 to 1 doesn't matter, since only the rectangle is read. The font
            // size does, because the left margin grows with it, and type 9 is laid out with the
            // label size.
            f.BeginLayout(0, 1, type == 9 ? LabelSize() : TitleSize());
            f.DrawTitle({});
            EXPECT_DOUBLE_EQ(images[0].x1, f.plotLeft + 0.5 * f.plotWidth) << type;
            EXPECT_DOUBLE_EQ(images[0].y1, static_cast<double>(f.plotTop)) << type;
            EXPECT_DOUBLE_EQ(images[0].y2, static_cast<double>(f.plotBottom)) << type;
        }
    }
}

TEST_F(GraphDrawingTest, AFontThatIsNotInstalledDrawsInTheSystemFont) {
    SetInstalledFontsProvider([] { return std::vector<std::string>{"Alpha Sans"}; });
    gGraph.plotFontName = "alpha sans";
    // The match ignores case, and the name comes back as the setting spells it, not as the
    // installed font does.
    EXPECT_EQ(GetPlotFont(), QStringLiteral("alpha sans"));
    gGraph.plotFontName = "Made Elsewhere";
    EXPECT_EQ(GetPlotFont(), QStringLiteral("System"));
    // The provider is shared by the whole program, so the made-up font list is taken out again
    // before other tests run.
    SetInstalledFontsProvider({});
}

} // namespace
