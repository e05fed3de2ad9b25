/*
 * Draws dose per fraction or BED against the number of fractions, as curves with grid, axes and
 * legend on a given surface. A plot lays out a PlotFrame, writes its titles and fraction grid, has
 * the engine compute a series, sets the y scale from it and then maps the curves. That order
 * matters, because the layout gives the plot box and the scale has to exist before a value can be
 * placed. What is shown comes from shared globals: gPlan for the course and totals, gTissue for
 * the biology and model, gGraph for ranges, styles and switches, and gAcute for the selected
 * tissue side. The two equivalent-course plots share one template, and the two constant-dose plots
 * share one function.
 */
#include "base/Palette.h"
#include "engine/FractionatedBED.h"
#include "engine/PlotMath.h"
#include "engine/TissuePairs.h"
#include "graphs/Graphs.h"
#include "graphs/PlotFrame.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Plot types 0 and 6 (single courses equivalent to the plan) and 1 to 4 (the fractionation
// graphs) on the shared frame.

namespace {

// Decodes the bytes as UTF-8. It bridges the engine's and formatter's std::string results to the
// QString that the drawing calls take.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Needed for measuring: text meant for DrawSubscriptText holds tags that are not printed, and
// counting them would make a line seem too wide. "Gy<sub>10</sub>" becomes "Gy10". The argument is
// taken by value, so the caller's string keeps its markup for drawing.
QString WithoutMarkup(QString text) {
    // Static, so the pattern is compiled once, on the first call. The optional slash lets one
    // expression match both the opening and the closing tag.
    static const QRegularExpression tags(QStringLiteral("</?sub>"),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.remove(tags);
}

// The braces still pick the iterator-range constructor, because an iterator cannot become a
// double. An int32_t fits a double exactly, so the fraction numbers are not rounded.
std::vector<double> AsDoubles(const std::vector<int32_t>& n) {
    return {n.begin(), n.end()};
}

// Sets the y scale and draws the grid that goes with it; callers must do this before drawing
// curves. In manual mode both largest and tenths are ignored, since the range and its divisions
// come from the user's settings.
void ManualOrAuto(PlotFrame& f, double largest, bool tenths, const char* pattern) {
    if (gGraph.yRangeAuto) {
        f.SetAutoYRange(largest);
        f.DrawYGrid(tenths ? f.TenthsGrid() : f.HundredsGrid(), pattern);
    } else {
        f.SetManualYRange();
        f.DrawYGrid(f.DivisionsGrid(), pattern);
    }
}

// A negative total is marked with a question mark in front of the label, while the number is still
// printed with its sign. The result contains subscript tags, so it has to go to DrawSubscriptText
// and not DrawText.
QString BEDLine(const char* label, double total, double ab) {
    return Q((total < 0 ? "?" : "") + std::string(label) + FormatNumber(total, "-####.00") +
             " Gy<sub>" + FormatMinDecimals(ab) + "</sub>");
}

// --- Plot types 0 and 6 ---------------------------------------------------------------------

void DrawTDFRendering(PlotFrame& f, const PlotSeries& s, int legendX, int legendY) {
    // TDF has a single curve, taken from series a and drawn in plain black; series b and the acute
    // and late styles play no part.
    PlotFrame::CurveStyle style = PlotFrame::Style(palette::kBlack, false, false);
    f.DrawCurve(AsDoubles(s.n), s.a, style);
    if (!gGraph.plotLegend) {
        return;
    }
    f.UseLegendFont(TitleSize());
    f.g.SetColor(palette::kBlack);
    // Here the question mark for a negative value follows the number, unlike in BEDLine, where it
    // leads the line.
    const QString line2 = QStringLiteral("TDF = ") +
                          Q(FormatNumber(gPlan.targetAcuteBED, "-####.00")) +
                          (gPlan.targetAcuteBED < 0 ? QStringLiteral("?") : QString());
    // The course type and the zero ratio and doubling time are fixed arguments, because this
    // legend is reached under the TDF model alone and shows no tissue values.
    f.g.DrawSubscriptText(QStringLiteral("Model = ") +
                              Q(GetPlotModality(CourseType::EBRT, 0, 0, true, gTissue)),
                          legendX, legendY);
    f.g.DrawText(line2, legendX, legendY + f.g.TextHeight());
}

// The frame and points of the single-course-equivalent family; `compute` fills the series.
template <typename Compute, typename Legend>
void DrawEquivalentFamily(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height,
                          const QString& title, Compute compute, Legend legend) {
    // The frame is built first and handed to the legend callback later, so the callback draws with
    // the same surface and font state as the curves.
    PlotFrame f(g, left, top, width, height);
    f.BeginLayout(gGraph.firstF, gGraph.numF, LabelSize());
    f.DrawTitle(title);
    f.DrawAxisTitles(QStringLiteral("Number of Fractions"),
                     QStringLiteral("Dose per Fraction (cGy)"));
    f.UseTickFont();
    f.DrawNGrid(gGraph.firstF, gGraph.numF);
    // The series is computed here and not by the caller, so that this function alone decides where
    // in the drawing order it is needed: after the fraction grid and before the y scale.
    const PlotSeries s = compute();
    // One scale serves both curves, so it takes the larger maximum. A curve that is switched off
    // still counts, which keeps the axis from jumping when the user hides one.
    ManualOrAuto(f, std::max(s.maxA, s.maxB), false, "###");
    f.DrawAxes();
    // A quarter of the plot width left of the centre: with a centre of 300 and a width of 400 the
    // legend starts at 200.
    const int legendX = static_cast<int>(f.xCentre - f.plotWidth / 4);
    const int legendY = static_cast<int>(f.plotTop + 40);
    // TDF returns before the acute and late switches and the legend callback are looked at; it has
    // a legend of its own.
    if (gTissue.bioModel == BioModel::TDF) {
        DrawTDFRendering(f, s, legendX, legendY);
        return;
    }
    // With a model that is neither TDF nor BED, the plot keeps its titles, grid and axes but gets
    // no curve and no legend.
    if (gTissue.bioModel != BioModel::BED) {
        return;
    }
    const std::vector<double> x = AsDoubles(s.n);
    if (gGraph.plotAcute) {
        PlotFrame::CurveStyle st = PlotFrame::Style(gGraph.acute);
        // Unless the style asks for a heavy line, the selected tissue side is stressed by width:
        // with gAcute set this curve gets 2 and the late one 1, otherwise the reverse.
        if (!gGraph.acute.heavy) {
            st.penWidth = gAcute ? 2 : 1;
        }
        f.DrawCurve(x, s.a, st);
    }
    if (gGraph.plotLate) {
        PlotFrame::CurveStyle st = PlotFrame::Style(gGraph.late);
        if (!gGraph.late.heavy) {
            st.penWidth = gAcute ? 1 : 2;
        }
        f.DrawCurve(x, s.b, st);
    }
    // The curves may have left a width of 2 or more; later drawing on the same surface starts from
    // 1 again.
    g.SetPenWidth(1);
    if (gGraph.plotLegend) {
        f.UseLegendFont(TitleSize());
        legend(f, legendX, legendY);
    }
}

} // namespace

void DrawESCPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    // The working course supplies just the type for the legend, while the series is computed from
    // the active course itself. The lambdas capture by reference, which holds because the template
    // calls them before it returns.
    const RegimenClass working = MakeWorkingCourse(gPlan.ActiveCourse());
    DrawEquivalentFamily(
        g, left, top, width, height, QStringLiteral("Single Courses Equivalent to IMR"),
        [&] {
            return EquivalentCourseSeries(gPlan.ActiveCourse(), gGraph.firstF, gGraph.numF,
                                          gPlan.totalAcuteBED, gPlan.totalLateBED, gTissue, gPlan);
        },
        [&](PlotFrame& f, int x, int y) {
            // The height is that of the legend font, which the template sets right before calling
            // this.
            const int h = f.g.TextHeight();
            if (gGraph.plotAcute) {
                f.g.SetColor(gGraph.acute.colour);
                f.g.DrawSubscriptText(
                    QStringLiteral("Model = ") +
                        Q(GetPlotModality(working.type, gTissue.acute.abRatio,
                                          gTissue.acute.DTInEffect(), true, gTissue)),
                    x, y);
                f.g.DrawSubscriptText(
                    BEDLine("Acute BED = ", gPlan.totalAcuteBED, gTissue.acute.abRatio), x, y + h);
                y += 2 * h;
            }
            // Added whether or not the acute lines were drawn, as a gap between the blocks. With y
            // 100 and h 14, the acute lines are at 100 and 114 and the late ones at 142 and 156;
            // without the acute block the late lines are at 114 and 128.
            y += h;
            if (gGraph.plotLate) {
                f.g.SetColor(gGraph.late.colour);
                f.g.DrawSubscriptText(
                    QStringLiteral("Model = ") +
                        Q(GetPlotModality(working.type, gTissue.late.abRatio,
                                          gTissue.late.DTInEffect(), false, gTissue)),
                    x, y);
                f.g.DrawSubscriptText(
                    BEDLine("Late BED = ", gPlan.totalLateBED, gTissue.late.abRatio), x, y + h);
            }
        });
}

void DrawESCLQLPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    const RegimenClass working = MakeWorkingCourse(gPlan.ActiveCourse());
    // Read once, so that the total, the ratio, the series and the legend all describe the same
    // tissue side.
    const bool acute = gAcute;
    const double total = acute ? gPlan.totalAcuteBED : gPlan.totalLateBED;
    const double ab = acute ? gTissue.acute.abRatio : gTissue.late.abRatio;
    DrawEquivalentFamily(
        g, left, top, width, height, QStringLiteral("Single Course Equivalents: LQ vs LQL"),
        [&] {
            // Both curves of this series belong to the chosen side. They are still drawn with the
            // acute and late styles and switches of the template, which here tell two models apart
            // and not two tissues.
            return ModelVersusLQSeries(gPlan.ActiveCourse(), gGraph.firstF, gGraph.numF, acute,
                                       total, gTissue, gPlan);
        },
        [&](PlotFrame& f, int x, int y) {
            // The legend takes the first curve's colour whichever side is selected, since it
            // describes one side and one total.
            f.g.SetColor(gGraph.acute.colour);
            f.g.DrawSubscriptText(
                QStringLiteral("Model = ") +
                    Q(GetPlotModality(working.type, ab, gTissue.Side(acute).DTInEffect(), acute,
                                      gTissue)),
                x, y);
            f.g.DrawSubscriptText(BEDLine(acute ? "Acute BED = " : "Late BED = ", total, ab), x,
                                  y + f.g.TextHeight());
        });
}

// --- Plot type 1 ----------------------------------------------------------------------------

void DrawBEDPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    PlotFrame f(g, left, top, width, height);
    f.BeginLayout(gGraph.firstF, gGraph.numF, LabelSize());
    f.DrawTitle(QStringLiteral("Family of Equivalent BED Curves"));
    f.DrawAxisTitles(QStringLiteral("Number of Fractions"),
                     QStringLiteral("Dose per Fraction (cGy)"));
    const bool acute = gAcute;
    const RegimenClass working = MakeWorkingCourse(gPlan.ActiveCourse());
    f.UseTickFont();
    f.DrawNGrid(gGraph.firstF, gGraph.numF);
    const FamilySeries fam =
        EqualBEDFamily(gPlan.ActiveCourse(), gGraph.firstF, gGraph.numF, acute, gTissue, gPlan);
    ManualOrAuto(f, fam.largest, false, "###");

    // Points cannot be mapped without both scales and a plot area, so the curves are left out
    // then; the axes and legend below are still drawn.
    if (f.xScaled && f.yScaled && f.HasPlotArea() && !fam.n.empty()) {
        // A tenth of the fraction range, cut to a whole number, is where the first curve gets its
        // label. For fractions 1 to 41 it is 4.
        const auto labelOffset = static_cast<int64_t>((gGraph.numF - gGraph.firstF) / 10.0);
        f.BeginClip();
        // The loops go point by point across all ten curves, so the previous position has to be
        // remembered separately for each curve.
        std::array<double, 10> prevX{}, prevY{};
        // One dash phase per curve for the same reason: a shared one would be advanced by the
        // other nine curves between two segments of a dashed line.
        std::array<int32_t, 10> phase{};
        for (size_t i = 0; i < fam.n.size(); ++i) {
            for (size_t t = 0; t < 10; ++t) {
                const double px = f.MapX(fam.n[i]);
                const double py = f.MapY(fam.dose[t][i]);
                if (i > 0) {
                    PlotFrame::CurveStyle st = PlotFrame::Style(gGraph.bed[t]);
                    g.SetPenWidth(st.penWidth);
                    g.SetColor(st.color);
                    f.DrawSegment(prevX[t], prevY[t], px, py, st, phase[t]);
                    // Labels are staggered by 3 fractions per curve so that neighbours do not
                    // collide. With fractions from 1 and an offset of 4, curve 0 is labelled on
                    // reaching fraction 5 and curve 9 on reaching 32. A curve whose distance lies
                    // beyond the range gets no label, nor does one whose previous point is not
                    // finite.
                    if (fam.n[i] - gGraph.firstF == static_cast<int64_t>(3 * t) + labelOffset &&
                        std::isfinite(prevX[t]) && std::isfinite(prevY[t])) {
                        // The curves are spaced 20 apart: t 0 is labelled 20 and t 9 is labelled
                        // 200. These values have to agree with those EqualBEDFamily computes its
                        // doses for.
                        const QString label = PlotNumber(20.0 * (t + 1), "###");
                        const int w = g.TextWidth(label);
                        g.SetBold(true);
                        // Placed at the previous point, centred on it sideways and lowered by half
                        // the ascent, so that the digits straddle the curve.
                        g.DrawText(label, prevX[t] - w / 2.0, prevY[t] + f.labelAscent / 2.0);
                        g.SetBold(false);
                    }
                    g.SetPenWidth(1);
                }
                prevX[t] = px;
                prevY[t] = py;
            }
        }
        f.EndClip();
    }
    // Drawn after the clip has ended and over the curves, so the axis lines stay whole.
    f.DrawAxes();
    if (!gGraph.plotLegend ||
        (gTissue.bioModel != BioModel::BED && gTissue.bioModel != BioModel::TDF)) {
        return;
    }
    f.UseLegendFont(TitleSize());
    g.SetColor(palette::kBlack);
    const int legendY = static_cast<int>(f.plotTop + g.TextAscent() + 20);
    const double ab = gTissue.Side(acute).abRatio;
    const QString line1 =
        gTissue.bioModel == BioModel::TDF
            ? QStringLiteral("Model = TDF")
            : QStringLiteral("Model = ") +
                  Q(GetPlotModality(working.type, ab, gTissue.Side(acute).DTInEffect(), acute,
                                    gTissue));
    // Measured without tags and used to centre the line: with the plot at 60, 500 wide, and a text
    // of 200, x becomes 210.
    const int w = g.TextWidth(WithoutMarkup(line1));
    const int x = static_cast<int>(f.plotLeft + (f.plotWidth - w) / 2.0);
    g.DrawSubscriptText(line1, x, legendY);
    // The unit line applies to BED and not TDF. It goes two text heights down, leaving an empty
    // line, and starts at the same x as the model line instead of being centred itself.
    if (gTissue.bioModel == BioModel::BED) {
        const int h = g.TextHeight();
        g.DrawSubscriptText(QStringLiteral("BED Gy<sub>") + Q(FormatMinDecimals(ab)) +
                                QStringLiteral("</sub>"),
                            x, legendY + 2 * h);
    }
}

// --- Plot types 2 and 3 ---------------------------------------------------------------------

namespace {

void DrawConstantDose(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height,
                      bool constantTotal) {
    // A reference to the plan's course; the title and the series use it directly, while the
    // working course made below serves the legend.
    const RegimenClass& course = gPlan.ActiveCourse();
    const QString title = constantTotal
                              ? QStringLiteral("Total Dose = ") +
                                    PlotNumber(course.totalDose, "####.0") + QStringLiteral(" cGy")
                              : QStringLiteral("Dose/fraction = ") +
                                    PlotNumber(GetTxDpF(course), "###.0") + QStringLiteral(" cGy");
    PlotFrame f(g, left, top, width, height);
    f.BeginLayout(gGraph.firstF, gGraph.numF, LabelSize());
    f.DrawTitle(title);
    f.DrawAxisTitles(QStringLiteral("Number of Fractions"),
                     QStringLiteral("Biologically Effective Dose (BED)"));
    const RegimenClass working = MakeWorkingCourse(course);
    f.UseTickFont();
    f.DrawNGrid(gGraph.firstF, gGraph.numF);
    const PlotSeries s =
        ConstantDoseSeries(course, gGraph.firstF, gGraph.numF, constantTotal, gTissue, gPlan);
    // BED values are smaller than doses in cGy, so this plot asks for the tenths grid and a
    // decimal in the labels.
    ManualOrAuto(f, std::max(s.maxA, s.maxB), true, "###.0");
    f.DrawAxes();
    const std::vector<double> x = AsDoubles(s.n);
    if (gTissue.bioModel == BioModel::BED) {
        if (gGraph.plotAcute) {
            f.DrawCurve(x, s.a, PlotFrame::Style(gGraph.acute));
        }
        if (gGraph.plotLate) {
            f.DrawCurve(x, s.b, PlotFrame::Style(gGraph.late));
        }
    } else if (gTissue.bioModel == BioModel::TDF) {
        // As in the equivalent-course plots, TDF fills one curve, series a, and ignores the acute
        // and late switches.
        f.DrawCurve(x, s.a, PlotFrame::Style(palette::kBlack, false, false));
    }
    const int lx = static_cast<int>(f.xCentre);
    int y = static_cast<int>(f.plotTop + 40);
    if (gTissue.bioModel == BioModel::BED) {
        f.UseLegendFont(TitleSize());
        if (gGraph.plotLegend) {
            const int h = g.TextHeight();
            if (gGraph.plotAcute) {
                g.SetColor(gGraph.acute.colour);
                g.DrawSubscriptText(
                    QStringLiteral("Acute model = ") +
                        Q(GetPlotModality(working.type, gTissue.acute.abRatio,
                                          gTissue.acute.DTInEffect(), true, gTissue)),
                    lx, y);
                g.DrawText(QStringLiteral("alpha/beta = ") +
                               PlotNumber(gTissue.acute.abRatio, "##.0") + QStringLiteral(" Gy"),
                           lx, y + h);
                y += 2 * h;
            }
            // The same spacing rule as in the equivalent-course legend: the gap is added even when
            // the acute block is absent, so the late block starts one line lower than y.
            y += h;
            if (gGraph.plotLate) {
                g.SetColor(gGraph.late.colour);
                g.DrawSubscriptText(
                    QStringLiteral("Late model = ") +
                        Q(GetPlotModality(working.type, gTissue.late.abRatio,
                                          gTissue.late.DTInEffect(), false, gTissue)),
                    lx, y);
                g.DrawText(QStringLiteral("alpha/beta = ") +
                               PlotNumber(gTissue.late.abRatio, "##.0") + QStringLiteral(" Gy"),
                           lx, y + h);
            }
            g.SetColor(palette::kBlack);
        }
    } else if (gTissue.bioModel == BioModel::TDF) {
        // The TDF legend is set in the smaller label type when the total dose is constant and in
        // the title type otherwise.
        if (constantTotal) {
            g.SetFont(GetPlotFont(), LabelSize(), false, false);
        } else {
            f.UseLegendFont(TitleSize());
        }
        g.SetColor(palette::kBlack);
        if (gGraph.plotLegend) {
            g.DrawSubscriptText(QStringLiteral("Model = ") +
                                    Q(GetPlotModality(working.type, 0, 0, true, gTissue)),
                                lx, y);
        }
    }
}

} // namespace

void DrawConstDosePerFrac(PlotSurface& g, int64_t left, int64_t top, int64_t width,
                          int64_t height) {
    DrawConstantDose(g, left, top, width, height, false);
}

void DrawConstTotalDose(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    DrawConstantDose(g, left, top, width, height, true);
}

// --- Plot type 4 ----------------------------------------------------------------------------

void DrawConstEffects(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    PlotFrame f(g, left, top, width, height);
    f.BeginLayout(gGraph.firstF, gGraph.numF, LabelSize());
    f.DrawTitle(QString());
    const QString yTitle = QStringLiteral("Biologically Effective Dose (BED)");
    f.DrawAxisTitles(QStringLiteral("Number of Fractions"), yTitle);

    // The alpha/beta units beside the ends of the y-axis title. The rotated texts are centred
    // on their anchor, and the title is drawn bold: each unit label is centred half its own
    // length beyond the end of the bold title, kept inside the box.
    g.SetFont(GetPlotFont(), TitleSize(), true, false);
    // Half the title's length along the axis, measured in the bold font set just above; with
    // another font current, the unit labels would overlap the title or drift from it.
    const int h = g.TextWidth(yTitle) / 2;
    const QString lateUnit = QStringLiteral("Gy(") + PlotNumber(gTissue.late.abRatio, "##.0") + ")";
    const QString acuteUnit =
        QStringLiteral("Gy(") + PlotNumber(gTissue.acute.abRatio, "##.0") + ")";
    const int lateW = g.TextWidth(lateUnit);
    const int acuteW = g.TextWidth(acuteUnit);
    const double unitX = static_cast<double>(f.titleAscent + left + 1);
    if (gGraph.plotLate) {
        g.SetColor(gGraph.late.colour);
        // With yCentre 300, h 100 and a label 50 long, the centre is 300 - 100 - 25 - 6 = 169. The
        // second term takes over in a low box and keeps the label's end 2 pixels below the top.
        const double y = std::max(f.yCentre - h - lateW / 2.0 - 6, top + lateW / 2.0 + 2.0);
        g.DrawRotatedText(lateUnit, unitX, y, 270);
    }
    if (gGraph.plotAcute) {
        g.SetColor(gGraph.acute.colour);
        // The mirror image for the lower end: the same numbers give 431, and the limit is now the
        // bottom edge, so the smaller value wins.
        const double y = std::min(f.yCentre + h + acuteW / 2.0 + 6, f.bottom - acuteW / 2.0 - 2.0);
        g.DrawRotatedText(acuteUnit, unitX, y, 270);
    }
    const RegimenClass& course = gPlan.ActiveCourse();
    const RegimenClass working = MakeWorkingCourse(course);
    f.UseTickFont();
    const int halfAscent = f.labelAscent / 2;
    f.DrawNGrid(gGraph.firstF, gGraph.numF);
    // Both plan totals go in because each side's curve is computed with the other side's BED held
    // constant.
    const EffectsSeries e =
        ConstantEffectsSeries(course, gGraph.firstF, gGraph.numF, gPlan.totalAcuteBED,
                              gPlan.totalLateBED, gGraph.lateF, gTissue, gPlan);
    if (gGraph.yRangeAuto) {
        f.SetAutoYRange(e.largest);
        if (f.yScaled) {
            // Whole percents avoid the drift of adding a fractional step. Lines fall at multiples
            // of 5%, with the flag set at multiples of 10: for a yRange of 80, p 20 gives 16 with
            // the flag and p 15 gives 12 without it.
            for (int p = 0; p <= 100; ++p) {
                if (p % 10 == 0) {
                    f.DrawYGridLine(0.01 * p * f.yRange, "###.0", true);
                } else if (p % 10 == 5) {
                    f.DrawYGridLine(0.01 * p * f.yRange, "###.0", false);
                }
            }
        }
    } else {
        f.SetManualYRange();
        f.DrawYGrid(f.DivisionsGrid(), "###.0");
    }

    if (gTissue.bioModel == BioModel::BED && f.xScaled && f.yScaled && f.HasPlotArea()) {
        const std::vector<double> x = AsDoubles(e.n);
        // The pointers refer to vectors inside e, which outlives the table. A null doses pointer
        // means that the curve carries no dose labels.
        struct Curve {
            bool shown;
            const std::vector<double>* values;
            PlotFrame::CurveStyle style;
            const std::vector<double>* doses;
            Color fill;
        };
        // Array order is painting order, so a main curve is drawn after its reduced one and lies
        // on top. Doses and label colours are crossed on purpose: the acute curve shows the late
        // dose in the late colour, and the late curve the acute dose in the acute colour.
        const Curve curves[] = {
            {gGraph.plotAcute && gGraph.plotDRF, &e.acuteAtReduced, PlotFrame::Style(gGraph.acute2),
             nullptr, palette::kBlack},
            {gGraph.plotAcute, &e.acuteAtLate, PlotFrame::Style(gGraph.acute), &e.lateDose,
             gGraph.late.colour},
            {gGraph.plotLate && gGraph.plotDRF, &e.lateAtReduced, PlotFrame::Style(gGraph.late2),
             nullptr, palette::kBlack},
            {gGraph.plotLate, &e.lateAtAcute, PlotFrame::Style(gGraph.late), &e.acuteDose,
             gGraph.acute.colour},
        };
        for (const Curve& c : curves) {
            if (!c.shown) {
                continue;
            }
            f.DrawCurve(x, *c.values, c.style, true);
            if (gGraph.plotDpF && c.doses) {
                f.BeginClip();
                g.SetFont(GetPlotFont(), LabelSize(), false, false);
                g.SetColor(c.fill);
                for (size_t j = 0; j < x.size(); ++j) {
                    const double px = std::round(f.MapX(x[j]));
                    const double py = std::round(f.MapY((*c.values)[j]));
                    // Skips labels well outside the plot. The limits treat mapped positions as
                    // relative to the plot's corner. Below, the margin is 90 and not 50, because
                    // the text is drawn 40 higher than its point and can still reach into view.
                    if (px < -50 || px > f.plotWidth + 50 || py < -50 || py > f.plotHeight + 90) {
                        continue;
                    }
                    // The rotated text is centred on its anchor, so it is lifted 40 pixels to
                    // stand clear of the point and moved right by half the ascent to line up with
                    // it.
                    g.DrawRotatedText(PlotNumber((*c.doses)[j], "####"), px + halfAscent, py - 40,
                                      270);
                }
                f.EndClip();
            }
        }
    }
    f.DrawAxes();

    if (!gGraph.plotLegend) {
        return;
    }
    const QString lateModel = QStringLiteral("Late model = ") +
                              Q(GetPlotModality(working.type, gTissue.late.abRatio,
                                                gTissue.late.DTInEffect(), false, gTissue));
    const QString acuteModel = QStringLiteral("Acute model = ") +
                               Q(GetPlotModality(working.type, gTissue.acute.abRatio,
                                                 gTissue.acute.DTInEffect(), true, gTissue));
    // useK selects which parameters are quoted: k and Tk, or Tpot. The text is built in any case,
    // because it takes part in the width check below, even if the repopulation line is not drawn.
    const QString repopulation =
        gTissue.useK
            ? QStringLiteral("Repopulation settings: k = ") +
                  PlotNumber(working.biology.k, "##.00") + QStringLiteral(" Gy/day, Tk = ") +
                  PlotNumber(working.biology.Tk, "##.0") + QStringLiteral(" days")
            : QStringLiteral("Repopulation settings: , Tpot = ") +
                  PlotNumber(working.biology.Tpot, "##.0") + QStringLiteral(" days");
    // Despite its name this quotes the acute total and ratio: the late block states what is held
    // constant, and that is the other side's BED. acuteFifth is crossed in the same way.
    const QString lateFifth = QStringLiteral("Acute BED = constant for all fractionations ") +
                              PlotNumber(gPlan.totalAcuteBED, "###.0") + QStringLiteral(" Gy<sub>") +
                              Q(FormatMinDecimals(gTissue.acute.abRatio)) +
                              QStringLiteral("</sub>");
    const QString acuteFifth = QStringLiteral("Late BED = constant for all fractionations ") +
                               PlotNumber(gPlan.totalLateBED, "###.0") + QStringLiteral(" Gy<sub>") +
                               Q(FormatMinDecimals(gTissue.late.abRatio)) +
                               QStringLiteral("</sub>");
    // The legend starts a tenth into the plot, further left when its widest line would run past
    // the plot's right edge, and in smaller type when even that is not enough.
    int points = LabelSize();
    int lx = static_cast<int>(f.plotLeft + 0.1 * f.plotWidth);
    // Tries the label size first and goes down a point at a time until the widest line fits. With
    // the plot from 60 to 560, a width of 470 leaves room 86, which is accepted; a width of 500
    // leaves 56, short of the required 64, so a smaller size is tried.
    for (; points >= 6; --points) {
        g.SetFont(GetPlotFont(), points, true, false);
        int widest = 0;
        for (const QString& line : {lateModel, acuteModel, repopulation, lateFifth, acuteFifth,
                                    QStringLiteral("Late reactions for constant acute effects"),
                                    QStringLiteral("Acute effects for constant late reactions")}) {
            widest = std::max(widest, g.TextWidth(WithoutMarkup(line)));
        }
        const int room = static_cast<int>(f.plotRight) - 4 - widest;
        lx = std::min(static_cast<int>(f.plotLeft + 0.1 * f.plotWidth), room);
        if (lx >= f.plotLeft + 4) {
            break;
        }
    }
    // If no size fitted, the loop leaves points at 5, and a label size under 6 skips the loop
    // entirely; both cases end at 6 here.
    points = std::max(points, 6);
    // At the smallest size the left margin takes priority, so a line that is still too long runs
    // on to the right.
    lx = std::max(lx, static_cast<int>(f.plotLeft + 4));
    // Writes one legend block downwards from y. It sets the bold font and black again at the
    // start, because the previous block ends in regular type, and it restores black after the
    // coloured last line.
    auto block = [&](int y, const QString& first, const QString& second, const QString& third,
                     const QString& fifth, const QString& sixth, const Color& sixthColor) {
        g.SetFont(GetPlotFont(), points, true, false);
        g.SetColor(palette::kBlack);
        const int lh = g.TextHeight();
        g.DrawSubscriptText(first, lx, y);
        y += lh;
        g.DrawSubscriptText(second, lx, y);
        y += lh;
        g.DrawText(third, lx, y);
        g.SetBold(false);
        // The repopulation line is optional and the lines after it move up without it, so a block
        // has five or six lines.
        if (gTissue.includeRepopulation) {
            y += lh;
            g.DrawText(repopulation, lx, y);
        }
        y += lh;
        g.DrawSubscriptText(fifth, lx, y);
        y += lh;
        g.SetColor(sixthColor);
        g.DrawText(sixth, lx, y);
        g.SetColor(palette::kBlack);
    };
    g.SetFont(GetPlotFont(), points, true, false);
    // Measured in the same font that block sets, so the start positions below agree with the line
    // step inside it.
    const int lh = g.TextHeight();
    if (gGraph.plotLate) {
        block(static_cast<int>(f.plotTop + lh + 4), lateModel, acuteModel,
              QStringLiteral("Late reactions for constant acute effects"), lateFifth,
              QStringLiteral("Late alpha/beta = ") + PlotNumber(gTissue.late.abRatio, "##.0") +
                  QStringLiteral(" Gy"),
              gGraph.late.colour);
    }
    if (gGraph.plotAcute) {
        // Five line steps above the plot's bottom: with a bottom of 400 and lh 14 the block starts
        // at 330, and its sixth line is placed at 400. Without the repopulation line the last one
        // is at 386.
        block(static_cast<int>(f.plotBottom - 5 * lh), acuteModel, lateModel,
              QStringLiteral("Acute effects for constant late reactions"), acuteFifth,
              QStringLiteral("Acute alpha/beta = ") + PlotNumber(gTissue.acute.abRatio, "##.0") +
                  QStringLiteral(" Gy"),
              gGraph.acute.colour);
    }
}
