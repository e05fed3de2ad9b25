/*
 * Draws two graphs of doses with equal biological effect, each through a PlotFrame laid over the
 * caller's surface. The first plots total dose against dose per fraction on logarithmic axes for
 * the enabled entries of gIsoCurves, after refreshing entry 0 from the plan and tissue. The second
 * plots reciprocal total dose on linear axes for the current course alone, and must settle its
 * vertical range before it can place grid or curves. In both, the picture goes down first, then
 * grid and ticks, clipped curves and finally the axes. Without a usable scale the curves are
 * skipped, but the axes are still drawn.
 */
#include "base/Palette.h"
#include "engine/PlotMath.h"
#include "engine/TissuePairs.h"
#include "graphs/Graphs.h"
#include "graphs/PlotFrame.h"
#include "state/Globals.h"
#include "state/IsoEffectClass.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Plot types 7 (log-log iso-effect curves) and 8 (reciprocal total dose against dose per
// fraction).

void DrawBackgroundPicture(PlotSurface& g, const PlotFrame& f);
QString Scientific(double value);

namespace {

// Most decades an iso-effect axis shows.
constexpr int32_t kMostDecades = 30;

// Zero gives minus infinity and a negative value NaN, so the curve loop checks that a dose is
// positive before converting it to a height.
double Log10(double v) {
    return std::log(v) / std::log(10.0);
}

// The least of 1, 2, 2.5 and 5 times a power of ten that is at least value; 0 for a value that
// is not positive and finite.
double NiceCeiling(double value) {
    // The negated comparison also catches NaN, which a plain value <= 0 would let through.
    if (!(value > 0) || !std::isfinite(value)) {
        return 0;
    }
    // For 0.03 the power is 0.01; 0.01, 0.02 and 0.025 fall short, so the result is 0.05.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double multiple : {1.0, 2.0, 2.5, 5.0}) {
        // The small tolerance keeps a value that rounding has pushed just above a round multiple
        // from jumping to the next one.
        if (multiple * power >= value * (1 - 1e-12)) {
            return multiple * power;
        }
    }
    // Reached when the leading digits exceed 5: 0.07 has the power 0.01 and becomes 0.1.
    return 10 * power;
}

// Slot 0 holds the current tissue's curve; writing the same values again changes nothing.
void RefreshIsoSlot0() {
    if (gIsoCurves.empty()) {
        return;
    }
    const bool acute = gAcute;
    // The enable flag is not written here, so a curve switched off in slot 0 stays off after a
    // refresh.
    IsoEffectClass& c = gIsoCurves[0];
    c.courseNum = gPlan.ActiveSlot();
    const RegimenClass& course = gPlan.ActiveCourse();
    c.BED = GetTotalBED(gPlan, acute);
    c.alpha = course.biology.Alpha;
    const TissueSide& side = gTissue.Side(acute);
    c.abRatio = side.abRatio;
    c.DT = side.DTInEffect();
    c.DTk = side.DTk;
    // Reads the ratio and both thresholds from the fields filled just above, so it has to come
    // after them.
    c.gaRatio = CalcGammaAlpha(side, c.abRatio, c.DT, c.DTk);
    c.RBE = course.RBE;
    // The effect per Gy at the threshold dose DT. With RBE 1, DT 6 and a ratio of 3 it is 1 + 6/3
    // = 3; a ratio that is not positive leaves the RBE alone and avoids the division.
    c.RE1 = c.abRatio > 0 ? c.RBE + c.DT / c.abRatio : c.RBE;
    c.lateStyle = gGraph.late;
    c.acuteStyle = gGraph.acute;
    c.plotLQ = gGraph.plotLQ;
    c.plotLQL = gGraph.plotLQL;
}

// The picture is drawn before the title text and before anything the callers add, so that it lies
// beneath them.
void BeginIsoFrame(PlotFrame& f, double xLow, double xHigh) {
    f.BeginLayout(xLow, xHigh, TitleSize());
    f.DrawTitle(QString());
    DrawBackgroundPicture(f.g, f);
    f.DrawTitle(QStringLiteral("Isoeffect Curves"));
}

} // namespace

void DrawIsoEffectPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    PlotFrame f(g, left, top, width, height);
    // The range 0 to 1 is only nominal: this graph works out its own logarithmic positions below
    // and does not use the frame's linear x scale.
    BeginIsoFrame(f, 0, 1);
    const double xStart = CalcLogStart(gGraph.isoXMax);
    const double yTop = CalcLogStart(gGraph.isoYMax);
    // The clamp bounds the tick and curve loops; a setting of zero or less becomes 0, which turns
    // scaling off and so avoids dividing by it.
    const int32_t xLogs = std::clamp<int32_t>(gGraph.numXLogs, 0, kMostDecades);
    const int32_t yLogs = std::clamp<int32_t>(gGraph.numYLogs, 0, kMostDecades);
    f.DrawAxisTitles(QStringLiteral("Dose/Fraction (Gy)"), QStringLiteral("Total Dose (Gy)"));
    f.UseTickFont();
    const bool scaled = xLogs >= 1 && yLogs >= 1 && f.HasPlotArea();
    const double Px = scaled ? static_cast<double>(f.plotWidth) / xLogs : 0.0;
    const double Py = scaled ? static_cast<double>(f.plotHeight) / yLogs : 0.0;
    // The horizontal axis runs downwards: xStart is at the left edge and xMin at the right. With
    // xStart 10 and two decades, xMin is 0.1 and a dose of 1 falls in the middle.
    const double xMin = xStart / std::pow(10.0, xLogs);
    const double yMin = yTop / std::pow(10.0, yLogs);

    if (scaled) {
        // Above five decades every second tick is left out, giving 10, 8, 6, 4 and 2, to limit
        // crowding.
        const int xs = xLogs > 5 ? 2 : 1;
        double V = xStart;
        for (int k = 1; k <= xLogs; ++k, V /= 10) {
            for (int i = 10; i >= 2; i -= xs) {
                // Within decade k, i = 10 falls on the decade's left edge and smaller i further
                // right: i = 2 is about 0.7 of a decade along.
                const double x = f.plotLeft + Px * k - Px * Log10(i);
                g.SetColor(palette::kBlack);
                g.DrawLine(x, static_cast<double>(f.plotBottom), x,
                           static_cast<double>(f.plotBottom + 5));
                if (i == 10) {
                    const double v = 0.1 * i * V;
                    f.DrawXTickLabel(x, v >= 0.1 ? PlotNumber(v, "###.0") : Scientific(v));
                    if (gGraph.xMajor) {
                        g.SetColor(gGraph.gridColour);
                        g.DrawLine(x, static_cast<double>(f.plotTop), x,
                                   static_cast<double>(f.plotBottom));
                    }
                } else if (gGraph.xMinor) {
                    g.SetColor(gGraph.minorGridColour);
                    g.DrawLine(x, static_cast<double>(f.plotTop), x,
                               static_cast<double>(f.plotBottom));
                }
            }
        }
        const int ys = yLogs > 5 ? 2 : 1;
        double W = yTop;
        for (int k = 1; k <= yLogs; ++k, W /= 10) {
            for (int i = 10; i >= 2; i -= ys) {
                const double v = 0.1 * i * W;
                // The top decade comes first: for k = 1 and i = 10 the value is yTop, which lies
                // yLogs decades above yMin and so at the top of the plot.
                const double y = f.plotBottom - Log10(v / yMin) * Py;
                g.SetColor(palette::kBlack);
                g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotLeft - 5),
                           y);
                if (i == 10) {
                    // Below 0.1 one decimal would read 0.0: such decades are written in
                    // scientific notation.
                    const QString label = v >= 0.1 ? PlotNumber(v, "-###.0") : Scientific(v);
                    g.DrawText(label, static_cast<double>(f.plotLeft - g.TextWidth(label) - 7),
                               y + f.labelAscent / 2.0);
                    if (gGraph.yMajor) {
                        g.SetColor(gGraph.gridColour);
                        g.DrawLine(static_cast<double>(f.plotLeft), y,
                                   static_cast<double>(f.plotRight), y);
                    }
                } else if (gGraph.yMinor) {
                    g.SetColor(gGraph.minorGridColour);
                    g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotRight),
                               y);
                }
            }
        }
    }
    // Must run before the curve loop, which takes slot 0 like the other entries and would
    // otherwise draw values from an earlier plan or tissue state.
    RefreshIsoSlot0();

    if (scaled) {
        f.BeginClip();
        const std::vector<double> fractions = DecadeFractions();
        const double ph = static_cast<double>(f.plotHeight);
        const double pw = static_cast<double>(f.plotWidth);
        for (const IsoEffectClass& c : gIsoCurves) {
            if (!c.enable) {
                continue;
            }
            // Count, label flag and dash phases start afresh for each curve, so no segment joins
            // one curve to the next and each can get its own label.
            int64_t count = 0;
            bool labelled = false;
            int32_t lqPhase = 0;
            int32_t lqlPhase = 0;
            double px = 0, pyLQ = 0, pyLQL = 0;
            // The late style dresses the LQ curve and the acute style the LQ-L curve, whichever
            // tissue side is current.
            const PlotFrame::CurveStyle lq = PlotFrame::Style(c.lateStyle);
            const PlotFrame::CurveStyle lql = PlotFrame::Style(c.acuteStyle);
            double V = xStart;
            for (int k = 1; k <= xLogs; ++k, V /= 10) {
                for (double fr : fractions) {
                    const double d = fr * V;
                    const IsoEffectPoint p =
                        CalcIsoEffectPoint(d, c.BED, c.RBE, c.abRatio, c.DT, c.RE1, c.gaRatio);
                    // Inside the clip, positions are measured from the plot's own corner, so
                    // plotLeft and plotBottom are not added as they are for the grid.
                    const double x = pw - Log10(d / xMin) * Px;
                    // A dose that is not positive has no logarithm; NAN marks the point as having
                    // no height.
                    const double yLQ = p.lqDose > 0 ? ph - Log10(p.lqDose / yMin) * Py : NAN;
                    const double yLQL = p.lqlDose > 0 ? ph - Log10(p.lqlDose / yMin) * Py : NAN;
                    if (count > 0) {
                        // A segment is drawn only if its end point needs at least one whole
                        // fraction, since less than one fraction is no treatment.
                        if (c.plotLQ && p.lqFractions >= 1) {
                            g.SetColor(lq.color);
                            g.SetPenWidth(lq.penWidth);
                            f.DrawSegment(px, pyLQ, x, yLQ, lq, lqPhase);
                            g.SetPenWidth(1);
                            // The ratio is written once per curve, beside the start of the first
                            // LQ segment drawn with a finite start; a curve showing LQ-L alone
                            // gets no label.
                            if (gGraph.plotLegend && !labelled && std::isfinite(pyLQ)) {
                                const QString label = PlotNumber(c.abRatio, "##.0");
                                g.SetFont(GetPlotFont(), TitleSize(), true, false);
                                const int w = g.TextWidth(label);
                                g.DrawText(label, px - w - 8, pyLQ + f.labelHeight);
                                labelled = true;
                            }
                        }
                        if (c.plotLQL && p.lqlFractions >= 1) {
                            g.SetColor(lql.color);
                            g.SetPenWidth(lql.penWidth);
                            f.DrawSegment(px, pyLQL, x, yLQL, lql, lqlPhase);
                            g.SetPenWidth(1);
                        }
                    }
                    // Updated even when no segment was drawn, so a curve that resumes after a gap
                    // starts from its neighbouring point instead of bridging the gap.
                    px = x;
                    pyLQ = yLQ;
                    pyLQL = yLQL;
                    ++count;
                }
            }
        }
        f.EndClip();
    }
    f.DrawAxes();
}

void DrawRecipIsoEffectPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width,
                            int64_t height) {
    PlotFrame f(g, left, top, width, height);
    // Here firstF and numF are the lowest and highest dose per fraction in Gy, not counts of
    // fractions.
    BeginIsoFrame(f, gGraph.firstF, gGraph.numF);
    gGraph.numXLogs = 2;
    f.DrawAxisTitles(QStringLiteral("Dose/Fraction (Gy)"),
                     QStringLiteral("Reciprocal Total Dose (Gy-1)"));
    f.UseTickFont();
    const bool acute = gAcute;
    const RegimenClass& course = gPlan.ActiveCourse();
    const TissueSide& side = gTissue.Side(acute);
    const double ab = side.abRatio;
    const double DT = side.DTInEffect();
    const double DTk = side.DTk;
    const double ga = CalcGammaAlpha(side, ab, DT, DTk);
    const double RE1 = ab > 0 ? course.RBE + DT / ab : course.RBE;
    const double BED = GetTotalBED(gPlan, acute);
    f.DrawNGrid(gGraph.firstF, gGraph.numF);

    gGraph.recipIsoMode = RecipIsoMode::EveryDivision;
    const double first = gGraph.firstF;
    const double last = gGraph.numF;
    // The reciprocal total doses of the shown curves, dose per fraction d from first to last in
    // steps of 0.5 Gy: LQ 1/D = (RBE + d/ab)/BED, LQ-L with the dose per fraction above DT.
    const auto reciprocals = [&](double d) {
        // Zero stands for no result, and the return turns it into NAN. With BED 60, RBE 1, a ratio
        // of 10 and d = 2, the LQ dose is 60/1.2 = 50 Gy, plotted as 0.02.
        double dLQ = 0;
        double dLQL = 0;
        if (ab > 0) {
            dLQ = BED / (course.RBE + d / ab);
            if (d >= DT) {
                // The effect of one fraction: the LQ part up to DT plus a straight line of slope
                // ga beyond it. BED divided by this is the number of fractions, and times d the
                // total dose. At d = DT this equals the LQ result, so the curves part without a
                // step.
                const double perFraction = DT * RE1 + (d - DT) * ga;
                dLQL = perFraction != 0 ? BED / perFraction * d : 0.0;
            } else {
                dLQL = dLQ;
            }
        }
        return std::pair<double, double>(dLQ != 0 ? 1.0 / dLQ : NAN, dLQL != 0 ? 1.0 / dLQL : NAN);
    };
    double yTop = 0;
    if (gGraph.yRangeAuto) {
        // The automatic range reaches the highest point of the curves drawn.
        double highest = 0;
        // The same limit guards the drawing loop below; it keeps either loop to at most 20001
        // steps. Both use the same doses, so the range covers the points drawn.
        if (last - first <= 10000) {
            for (double d = first; d <= last; d += 0.5) {
                const auto [lq, lql] = reciprocals(d);
                if (gGraph.plotLQ && std::isfinite(lq)) {
                    highest = std::max(highest, lq);
                }
                if (gGraph.plotLQL && std::isfinite(lql)) {
                    highest = std::max(highest, lql);
                }
            }
        }
        yTop = NiceCeiling(highest);
    }
    // Serves a fixed range as well as an automatic one that found no point. With lowBED 0 and
    // hiBED 50 the top is 1/50 = 0.02.
    if (yTop <= 0) {
        const double span = gGraph.hiBED - gGraph.lowBED;
        yTop = span != 0 ? 1.0 / span : 0.0;
    }
    f.SetYRange(0, yTop);
    if (f.yScaled && gGraph.plotDivisions >= 1) {
        const int32_t divisions = std::min<int32_t>(gGraph.plotDivisions, kMaxGridLines);
        // Three decimals, or as many more (up to six) as the division step needs, so that
        // neighbouring labels never read alike.
        const double step = f.yRange / divisions;
        static const char* const kPatterns[] = {"#.000", "#.0000", "#.00000", "#.000000"};
        int extra = 0;
        // Looks for the first precision at which the step is a whole number of last digits. A step
        // of 0.0125 gives 12.5, then 125, so four decimals are used; after three failures six are
        // taken.
        for (double scaled = step * 1000; extra < 3; ++extra, scaled *= 10) {
            if (std::fabs(scaled - std::round(scaled)) < 1e-6) {
                break;
            }
        }
        const char* pattern = kPatterns[extra];
        for (int32_t k = 0; k <= divisions; ++k) {
            // Computed from k rather than by adding steps, so rounding errors do not build up
            // towards the top line.
            const double value = k * f.yRange / divisions;
            const double y = f.plotBottom - value * f.yScale;
            if (gGraph.yMajor) {
                g.SetColor(gGraph.gridColour);
                g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotRight), y);
            }
            g.SetColor(palette::kBlack);
            g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotLeft - 5), y);
            const QString label = value > 0 ? PlotNumber(value, pattern) : QStringLiteral("0");
            g.DrawText(label, static_cast<double>(f.plotLeft - g.TextWidth(label) - 7),
                       y + f.labelAscent / 2.0);
        }
    }

    if (f.xScaled && f.yScaled && last - first <= 10000) {
        f.BeginClip();
        const PlotFrame::CurveStyle lq = PlotFrame::Style(gGraph.late);
        const PlotFrame::CurveStyle lql = PlotFrame::Style(gGraph.acute);
        int32_t lqPhase = 0, lqlPhase = 0;
        double px = 0, pyLQ = 0, pyLQL = 0;
        bool started = false;
        const double ph = static_cast<double>(f.plotHeight);
        for (double d = first; d <= last; d += 0.5) {
            const double x = (d - first) * f.xScale;
            const auto [lqReciprocal, lqlReciprocal] = reciprocals(d);
            // A reciprocal of NAN carries through to the height, while one above the chosen range
            // gives a negative height, outside the plot box.
            const double yLQ = ph - lqReciprocal * f.yScale;
            const double yLQL = ph - lqlReciprocal * f.yScale;
            // The first dose only supplies a starting point, as a segment needs two.
            if (started) {
                if (gGraph.plotLQ) {
                    g.SetColor(lq.color);
                    g.SetPenWidth(lq.penWidth);
                    f.DrawSegment(px, pyLQ, x, yLQ, lq, lqPhase);
                    g.SetPenWidth(1);
                }
                if (gGraph.plotLQL) {
                    g.SetColor(lql.color);
                    g.SetPenWidth(lql.penWidth);
                    f.DrawSegment(px, pyLQL, x, yLQL, lql, lqlPhase);
                    g.SetPenWidth(1);
                }
            }
            px = x;
            pyLQ = yLQ;
            pyLQL = yLQL;
            started = true;
        }
        f.EndClip();
    }
    // Drawn after the clip has ended, so the axes lie over the grid and curves and are not cut at
    // the plot's edge.
    f.DrawAxes();
}
