/*
 * Paints two of the program's graphs onto a surface and box given by the caller: the surviving
 * fraction against a single dose, on a logarithmic axis, and the complication probability of a
 * chosen organ against dose or BED. Both read the program-wide plan, tissue and graph settings
 * afresh at each call. A PlotFrame first works out the plot rectangle, then the background picture
 * goes down, then grid, ticks, curves, axes and legend on top, so the order of the calls is the
 * order of the layers. The survival graph also writes the current parameters into the first stored
 * curve before it draws the stored curves.
 */
#include "base/Palette.h"
#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/PlotMath.h"
#include "engine/TissuePairs.h"
#include "graphs/Graphs.h"
#include "graphs/Picture.h"
#include "graphs/PlotFrame.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/IsoEffectClass.h"
#include "state/NumberFormat.h"
#include "state/ToleranceClass.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// Plot types 5 (single-fraction survival) and 9 (NTCP), each with the background picture.

namespace {

// Reads the bytes as UTF-8, which keeps accents and Greek letters in organ and model names intact.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// "-##.0e": one decimal of the mantissa and the exponent, "1.0e-3"; "—" when not finite.
QString Scientific(double value) {
    // Infinity and NaN have no exponent, and the cast to int further down could not hold one.
    if (!std::isfinite(value)) {
        return QStringLiteral("\u2014");
    }
    // Zero has to leave here, since its logarithm is minus infinity.
    if (value == 0) {
        return QStringLiteral("0.0e0");
    }
    // The floor keeps the mantissa in 1 to 10 for small values too: 0.0025 has a logarithm of
    // -2.6, which gives exponent -3 and mantissa 2.5.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    double mantissa = value / std::pow(10.0, exponent);
    // Rounding to one decimal can carry the mantissa up to 10. For 0.00996 the exponent is -3 and
    // the mantissa 9.96, which would show as 10.0e-3; dividing once more gives 0.996 and exponent
    // -2, shown as 1.0e-2.
    if (std::fabs(std::round(mantissa * 10) / 10) >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    return Q(FormatNumber(mantissa, "-#.0")) + QStringLiteral("e") + QString::number(exponent);
}

namespace {

// One tissue side's values as the legend prints them and as stored curve 0 takes them. D0, Dq and
// DT are doses in Gy; beta, gamma, D0, n and Dq are derived from the others.
struct SurvivalParams {
    double ab, DT, DTk, alpha, beta, gamma, D0, n, Dq;
};

// Takes the tissue side that gAcute selects and alpha from the active course. DT is the value in
// effect, not the stored field, and every derived value below has to use that same one.
SurvivalParams CurrentSurvivalParams() {
    SurvivalParams s{};
    const TissueSide& side = gTissue.Side(gAcute);
    s.ab = side.abRatio;
    s.DT = side.DTInEffect();
    s.DTk = side.DTk;
    s.alpha = gPlan.ActiveCourse().biology.Alpha;
    // An alpha/beta that is not positive gives a beta of 0 and so a purely linear exponent.
    // Otherwise alpha 0.3 with a ratio of 10 gives 0.03.
    s.beta = s.ab > 0 ? s.alpha / s.ab : 0.0;
    s.gamma = CalcGamma(side, s.alpha, s.ab, s.DT, s.DTk);
    // Nothing else here gives n a value: CalcD0 delivers it through its last argument. Dq needs
    // both D0 and n, so its line must stay after this one.
    s.D0 = CalcD0(side, s.alpha, s.ab, s.DT, s.DTk, s.n);
    s.Dq = TimesLog(s.D0, s.n);
    return s;
}

// Slot 0 of the stored curves shows the current parameters; writing the same values again
// changes nothing.
void RefreshCurveSlot0(const SurvivalParams& s) {
    // Without any stored curve there is no slot to fill, and the graph then shows axes, data
    // points and legend but no curve.
    if (gIsoCurves.empty()) {
        return;
    }
    const bool acute = gAcute;
    IsoEffectClass& c = gIsoCurves[0];
    // Switched on at each paint, so the curve of the current parameters is drawn even if slot 0
    // had been turned off.
    c.enable = true;
    c.courseNum = gPlan.ActiveSlot();
    c.BED = GetTotalBED(gPlan, acute);
    c.alpha = s.alpha;
    c.abRatio = s.ab;
    c.beta = s.beta;
    c.n = s.n;
    c.DT = s.DT;
    c.DTk = s.DTk;
    c.gamma = s.gamma;
    c.gaRatio = CalcGammaAlpha(gTissue.Side(acute), s.ab, s.DT, s.DTk);
    c.RBE = gPlan.ActiveCourse().RBE;
    // The relative effectiveness at a dose of DT: an RBE of 1, a DT of 6 and a ratio of 3 give 1 +
    // 6/3 = 3. The guard avoids dividing by a ratio of zero.
    c.RE1 = s.ab > 0 ? c.RBE + s.DT / s.ab : c.RBE;
    c.TakeStylesFrom(gGraph);
}

// Most decades the survival axis shows.
constexpr int32_t kMostDecades = 30;

} // namespace

// Needs a frame whose layout is done, since the target is measured from its plot rectangle. Does
// nothing when pictures are switched off, none is set or the image is null.
void DrawBackgroundPicture(PlotSurface& g, const PlotFrame& f) {
    if (!gGraph.showPicture || !gGraph.bkgPicture || gGraph.bkgPicture->Image().isNull()) {
        return;
    }
    const double L = static_cast<double>(f.plotLeft);
    const double T = static_cast<double>(f.plotTop);
    const double W = static_cast<double>(f.plotWidth);
    const double H = static_cast<double>(f.plotHeight);
    // The place is held in fractions of the plot rectangle, so the picture moves and grows with
    // the graph. With plotLeft 60, plotWidth 400 and destLeft 0.25 its left edge is at 160.
    const QRectF target(L + W * gGraph.picture.destLeft, T + H * gGraph.picture.destTop,
                        W * gGraph.picture.destWidth, H * gGraph.picture.destHeight);
    // The part of the image to show is passed on as stored, not scaled by the plot size.
    const QRectF source(gGraph.picture.srcLeft, gGraph.picture.srcTop, gGraph.picture.srcWidth,
                        gGraph.picture.srcHeight);
    g.DrawImage(gGraph.bkgPicture->Image(), target, source);
}

// Works out the two axes separately, each with its own condition (xOk, yOk). Points and curves
// need both, while the frame's axes and the legend are drawn even when one of them cannot be
// scaled.
void DrawSurvivingFraction(PlotSurface& g, int64_t left, int64_t top, int64_t width,
                           int64_t height) {
    PlotFrame f(g, left, top, width, height);
    f.BeginLayout(gGraph.firstF, gGraph.numF, TitleSize());
    const QString title = QStringLiteral("Single Fraction Dose-Response");
    f.DrawTitle(QString());
    // The picture goes down before grid, ticks and curves, which would otherwise be hidden under
    // it.
    DrawBackgroundPicture(g, f);
    f.DrawTitle(title);
    f.DrawAxisTitles(QStringLiteral("Dose (Gy)"), QStringLiteral("Surviving Fraction"));
    f.UseTickFont();
    const SurvivalParams s = CurrentSurvivalParams();
    // Has to run before the loop over gIsoCurves, which would otherwise show the parameters of an
    // earlier paint.
    RefreshCurveSlot0(s);

    // Here numF is the dose at the right end of the axis, not a count: firstF 0 and numF 20 span
    // 20 Gy. The upper limit on the span bounds the number of ticks and curve steps in one paint.
    const double span = static_cast<double>(gGraph.numF) - gGraph.firstF;
    const bool xOk = f.xScaled && span > 0 && span <= 10000;
    if (xOk) {
        int64_t j = 0;
        // Far left of any label, so the first one passes the overlap test.
        double lastLabelEnd = -1e9;
        // One tick per Gy, both ends included when the span is whole; j counts the ticks as an
        // integer for the label step.
        for (double N = 0; N <= span; N += 1.0, ++j) {
            const double x = f.plotLeft + N * f.xScale;
            if (gGraph.xMajor) {
                g.SetColor(gGraph.gridColour);
                g.DrawLine(x, static_cast<double>(f.plotTop), x, static_cast<double>(f.plotBottom));
            }
            g.SetColor(palette::kBlack);
            g.DrawLine(x, static_cast<double>(f.plotBottom), x,
                       static_cast<double>(f.plotBottom + 5));
            // An increment of 0 labels each tick, and testing it first keeps it out of the
            // remainder. The steps count from the start of the axis, not from dose 0: firstF 2
            // with an increment of 5 labels 2, 7 and 12.
            if (gGraph.xMajorIncr == 0 || j % gGraph.xMajorIncr == 0) {
                const QString label = PlotNumber(gGraph.firstF + N, "##.0");
                const int w = g.TextWidth(label);
                // A label that would run into the one before it is left out.
                if (x - w / 2.0 > lastLabelEnd + 2) {
                    g.DrawText(label, x - w / 2.0,
                               static_cast<double>(f.plotBottom + 5 + f.labelAscent + 1));
                    lastLabelEnd = x + w / 2.0;
                }
            }
        }
    }

    // Fewer than one decade leaves yOk false, so no vertical scale, points or curves are drawn.
    const int32_t L = std::min(gGraph.numYLogs, kMostDecades);
    const bool yOk = L >= 1 && f.HasPlotArea();
    // Scales the logarithm so that 1 lies at the top and 10^-L at the bottom. With L = 4, k is
    // 1/-9.21; a survival of 0.01 has a logarithm of -4.605, so it lies at 0.5 of the height, 200
    // pixels down in a plot 400 high.
    const double k = yOk ? 1.0 / std::log(std::pow(10.0, -L)) : 0.0;
    const double ph = static_cast<double>(f.plotHeight);
    // With plotN the scale moves down by one decade, so the top stands for 10 and the bottom for
    // 10^-(L-1). That makes room for curves that start above 1. The shift is cut to whole pixels,
    // and both ticks and curves must use it.
    const int64_t offset = gGraph.plotN && yOk ? static_cast<int64_t>(ph / L) : 0;
    if (yOk) {
        // With more than five decades the ticks are thinned to 10, 8, 6, 4 and 2, so they do not
        // crowd.
        const int step = L > 5 ? 2 : 1;
        // The top of the first decade, 10 or 1, in agreement with the offset above.
        double t = gGraph.plotN ? 10 : 1;
        for (int decade = 1; decade <= L; ++decade) {
            // Goes down within the decade, from its top value to a fifth of it: for t = 1 from 1.0
            // to 0.2. The value 0.1 is then drawn as the top of the next decade, so no tick is
            // drawn twice.
            for (int i = 10; i >= 2; i -= step) {
                const double v = 0.1 * i * t;
                const double y = f.plotTop + ph * k * std::log(v) + offset;
                g.SetColor(palette::kBlack);
                g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotLeft - 5),
                           y);
                // Just the top of each decade has a label and a major grid line. The value 1 is
                // written plainly as 1.0, the others with an exponent.
                if (i == 10) {
                    const QString label = v == 1 ? PlotNumber(v, "-##.0") : Scientific(v);
                    const int w = g.TextWidth(label);
                    g.DrawText(label, static_cast<double>(f.plotLeft - w - 7),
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
            t *= 0.1;
        }
    }
    g.SetColor(palette::kBlack);

    // The same mapping as the ticks, but without plotTop: inside the clip, coordinates start at
    // the plot rectangle's corner. Zero or negative survival has no logarithm and becomes NaN,
    // which the data loop skips.
    auto yOf = [&](double survival) {
        return survival > 0 ? offset + ph * k * std::log(survival)
                            : std::numeric_limits<double>::quiet_NaN();
    };
    if (xOk && yOk) {
        // Until EndClip, x and y are relative to the plot rectangle, so plotLeft and plotTop must
        // not be added here.
        f.BeginClip();
        if (gGraph.plotData) {
            // Doses and survivals are two parallel lists; if one is longer, its surplus has no
            // partner and is left out.
            const size_t count = std::min(gGraph.dataDoses.size(), gGraph.dataSF.size());
            g.SetColor(palette::kBlack);
            for (size_t i = 0; i < count; ++i) {
                // Measured doses are held in hundredths of a Gy: 200 is drawn at 2 Gy.
                const double x = (0.01 * gGraph.dataDoses[i] - gGraph.firstF) * f.xScale;
                const double y = yOf(gGraph.dataSF[i]);
                // The margin of 10 pixels keeps a dot whose centre is just outside, as part of it
                // may still show at the edge. Points farther off are not drawn.
                if (!std::isfinite(x) || !std::isfinite(y) || x < -10 || y < -10 ||
                    x > f.plotWidth + 10 || y > ph + 10) {
                    continue;
                }
                g.FillEllipse(x - 3, y - 3, 7, 7);
            }
        }
        for (const IsoEffectClass& c : gIsoCurves) {
            if (!c.enable) {
                continue;
            }
            struct Curve {
                bool on;
                const CurveStyle& style;
            };
            // The order here is tied to ys below: entry m switches and styles ys[m]. The second
            // entry belongs to s3 and the third to s2, so the two lists must be changed together.
            const Curve curves[5] = {
                {c.plotLQ, c.lateStyle},     {c.plotLQLX, c.acute2Style}, {c.plotLQL, c.acuteStyle},
                {c.plotAlpha, c.alphaStyle}, {c.plotBeta, c.betaStyle},
            };
            // Each of the five curves carries its own phase from segment to segment, and starts
            // afresh for the next stored set.
            std::array<int32_t, 5> phase{};
            std::array<double, 5> prevY{};
            double prevX = 0;
            bool first = true;
            // Samples every half Gy, from the axis start, and joins the samples with straight
            // segments.
            for (double N = 0; N <= span; N += 0.5) {
                const double d = gGraph.firstF + N;
                // An RBE that is zero or negative counts as 1. It multiplies the alpha term alone,
                // not beta.
                const double rbe = c.RBE > 0 ? c.RBE : 1.0;
                // The linear-quadratic survival: alpha 0.3, beta 0.03 and 2 Gy give exp(-(0.6 +
                // 0.12)) = 0.49.
                const double s1 = std::exp(-(rbe * c.alpha * d + c.beta * d * d));
                // Follows the LQ curve below DT and goes on from there with slope gamma on the log
                // axis. Both branches agree at d = DT, so there is no jump. With alpha 0.3, beta
                // 0.03, DT 6 and gamma 0.66, a dose of 8 gives exp(-(2.88 + 1.32)) = 0.015.
                const double s2 = c.DT > d
                                      ? s1
                                      : std::exp(-(rbe * c.alpha * c.DT + c.beta * c.DT * c.DT +
                                                   c.gamma * (d - c.DT)));
                // A straight line on the log axis that meets zero dose at n. For n above 1 it
                // starts above 1, where the plotN scale has its extra decade.
                const double s3 = c.n * std::exp(-c.gamma * d);
                const double s4 = std::exp(-rbe * c.alpha * d);
                const double s5 = std::exp(-c.beta * d * d);
                // All five are worked out whether shown or not, so the indexes stay in step with
                // curves and prevY.
                const double ys[5] = {yOf(s1), yOf(s3), yOf(s2), yOf(s4), yOf(s5)};
                const double x = N * f.xScale;
                // The first sample has no predecessor; it just becomes the start of the first
                // segment.
                if (!first) {
                    for (int m = 0; m < 5; ++m) {
                        if (!curves[m].on) {
                            continue;
                        }
                        const PlotFrame::CurveStyle st = PlotFrame::Style(curves[m].style);
                        g.SetColor(st.color);
                        g.SetPenWidth(st.penWidth);
                        f.DrawSegment(prevX, prevY[m], x, ys[m], st, phase[m]);
                        // Back to a width of 1, so a thick curve does not thicken what is drawn
                        // next.
                        g.SetPenWidth(1);
                    }
                }
                prevX = x;
                std::copy(std::begin(ys), std::end(ys), prevY.begin());
                first = false;
            }
        }
        f.EndClip();
    }
    f.DrawAxes();

    if (!gGraph.plotLegend) {
        return;
    }
    const RegimenClass& course = gPlan.ActiveCourse();
    f.UseLegendFont(TitleSize());
    const int lx = static_cast<int>(f.plotLeft + 32);
    // Seven is the number of legend lines: the first baseline lies seven text heights above the
    // axis and the last one height above it. A further line needs a larger number here, or it
    // would run into the axis.
    int y = static_cast<int>(f.plotBottom - 7 * g.TextHeight());
    // The two model names double as the colour key, in the acute and late colours; the values
    // after them are black.
    g.SetColor(gGraph.acute.colour);
    g.DrawSubscriptText(QStringLiteral("Model = ") +
                            Q(GetPlotModality(course.type, s.ab, s.DT, gAcute, gTissue)),
                        lx, y);
    y += g.TextHeight();
    g.SetColor(gGraph.late.colour);
    g.DrawText(QStringLiteral("Model = LQ"), lx, y);
    y += g.TextHeight();
    g.SetBold(false);
    g.SetColor(palette::kBlack);
    g.DrawText(QStringLiteral("\u03b1/\u03b2 = ") + PlotNumber(s.alpha, "##.000") + "/" +
                   PlotNumber(s.beta, "##.000") + " = " + PlotNumber(s.ab, "##.000"),
               lx, y);
    y += g.TextHeight();
    g.DrawSubscriptText(QStringLiteral("D<sub>0</sub> = ") + PlotNumber(s.D0, "###.00") +
                            QStringLiteral(" Gy"),
                        lx, y);
    y += g.TextHeight();
    g.DrawSubscriptText(QStringLiteral("D<sub>q</sub> = ") + PlotNumber(s.Dq, "###.00") +
                            QStringLiteral(" Gy"),
                        lx, y);
    y += g.TextHeight();
    g.DrawSubscriptText(QStringLiteral("D<sub>T</sub> = ") + PlotNumber(s.DT, "###.00") +
                            QStringLiteral(" Gy"),
                        lx, y);
    y += g.TextHeight();
    g.DrawText(QStringLiteral("n = ") + PlotNumber(s.n, "##.00"), lx, y);
}

// --- Plot type 9 ----------------------------------------------------------------------------

namespace {

// A graph that has nothing to draw says why, in words wrapped to the box, on a white box.
void DrawNothingToDraw(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height,
                       const QString& why) {
    g.SetColor(palette::kWhite);
    g.FillRect(static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
               static_cast<double>(height));
    g.SetFont(GetPlotFont(), TitleSize(), false, false);
    g.SetColor(palette::kBlack);
    // Leaves 20 pixels free on either side. A box narrower than that still gets a room of 1, which
    // puts each word on its own line.
    const int room = static_cast<int>(std::max<int64_t>(1, width - 40));
    QStringList lines;
    QString line;
    for (const QString& word : why.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is taken whatever its width, so a word wider than the room
        // sticks out but is not cut, and no empty line arises.
        if (!line.isEmpty() && g.TextWidth(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is still pending when the words run out.
    if (!line.isEmpty()) {
        lines << line;
    }
    const int step = g.TextHeight();
    // Centres the block of lines; the ascent turns its top into the first baseline. A height of
    // 400 with two lines of 16 and an ascent of 12 gives 200 - 16 + 12 = 196, counted from the top
    // of the box.
    double y = static_cast<double>(top) + static_cast<double>(height) / 2.0 -
               step * static_cast<double>(lines.size()) / 2.0 + g.TextAscent();
    for (const QString& text : lines) {
        g.DrawText(
            text,
            static_cast<double>(left) + (static_cast<double>(width) - g.TextWidth(text)) / 2.0, y);
        y += step;
    }
}

} // namespace

// Settles first whether there is anything to draw, then gathers the settings into one input, lets
// ComputeNTCPGraph work out ranges, steps, curve and markers, and only draws from that result.
void DrawNTCPPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height) {
    // The negative case is tested before the cast, which would turn it into a huge index.
    if (gToleranceIndex < 0 || static_cast<size_t>(gToleranceIndex) >= gToleranceItems.size()) {
        DrawNothingToDraw(g, left, top, width, height,
                          QStringLiteral("Choose an organ in the Normal Tissue Tolerance window"));
        return;
    }
    if (gTissue.bioModel != BioModel::BED) {
        DrawNothingToDraw(g, left, top, width, height,
                          QStringLiteral("The NTCP graph is drawn for the LQ model only: choose "
                                         "LQ for the plan to see it"));
        return;
    }
    NTCPInputs in;
    // Points into the program-wide list, and the legend reads the organ through it at the end, so
    // the list must not change during the paint.
    in.entry = &gToleranceItems[static_cast<size_t>(gToleranceIndex)];
    in.column = gToleranceColumn;
    in.toleranceShown = WindowRegistry::IsVisible(AppWindow::Tolerance);
    in.active = gPlan.ActiveCourse();
    in.toleranceDpF = gToleranceDpF;
    in.lateAutoDT = gTissue.late.autoDT;
    in.lateModel = gTissue.late.bedModel;
    in.xAxisBED = gGraph.xAxisBED;
    in.xRangeAuto = gGraph.xRangeAuto;
    in.firstF = gGraph.firstF;
    in.numF = gGraph.numF;
    in.xMajorIncr = gGraph.xMajorIncr;
    const NTCPGraph m = ComputeNTCPGraph(in, gTissue, UserRadionuclideOf(gPrefs), gPlan);

    PlotFrame f(g, left, top, width, height);
    // The layout uses the range in m, which need not be the one in the settings.
    f.BeginLayout(m.xLow, m.xHigh, LabelSize());
    f.DrawTitle(QString());
    DrawBackgroundPicture(g, f);
    // Set before measuring: asc and desc place the axis titles, tick labels and legend below, and
    // belong to this font.
    g.SetFont(GetPlotFont(), TitleSize(), true, false);
    const int asc = g.TextAscent();
    const int desc = g.TextHeight() - asc;

    // The title is kept twice: xDrawn with subscript tags, and xMeasured without them, because the
    // tags would be counted as letters in the width used for centring. The wording of both must
    // stay the same.
    const QString abText = PlotNumber(m.ab, "###.00");
    QString xMeasured;
    QString xDrawn;
    if (gGraph.xAxisBED) {
        xMeasured = QStringLiteral("BED Gy(") + abText + ")";
        xDrawn = QStringLiteral("BED Gy<sub>(") + abText + ")</sub>";
    } else {
        xMeasured = QStringLiteral("Total dose (Gy) delivered in ") + PlotNumber(m.n, "###") +
                    QStringLiteral(" fractions");
        xDrawn = xMeasured;
    }
    g.SetColor(palette::kBlack);
    g.DrawSubscriptText(xDrawn, static_cast<int>(f.xCentre - g.TextWidth(xMeasured) / 2),
                        static_cast<int>(top + height - desc - 2));
    g.SetBold(false);

    // An empty or reversed range counts as 1, which keeps the division below defined.
    const double range = m.xHigh - m.xLow > 0 ? m.xHigh - m.xLow : 1.0;
    const double xScale = f.plotWidth > 0 ? f.plotWidth / range : 0.0;
    // Hands the frame this graph's own horizontal mapping, before the curve and the markers are
    // drawn through it.
    f.xLow = m.xLow;
    f.xScale = xScale;
    f.xScaled = f.plotWidth > 0;
    if (f.xScaled) {
        // The axis is labelled to its end: its last unit is labelled too when the label steps
        // do not reach it, and a label that would run into the end's is left out for it.
        const int64_t units = static_cast<int64_t>(std::floor(m.xHigh - m.xLow));
        const auto labelled = [&m, units](int64_t i) {
            return IsMajorPosition(i, m.labelStep) || i == units;
        };
        const QString endLabel = PlotNumber(m.xLow + static_cast<double>(units), "###.0");
        // Centred under its tick, but kept inside the graph's right edge.
        const double rightEdge = static_cast<double>(left + width - 1);
        // With the right edge at 499, a label 30 wide under a tick at 490 would start at 475 and
        // stick out; it is moved to 469.
        const auto labelLeft = [&g, rightEdge](double px, const QString& label) {
            const int w = g.TextWidth(label);
            return std::min(px - w / 2.0, rightEdge - w);
        };
        // Worked out before the loop, because the labels to the left of the end have to make room
        // for it.
        const double endLeft =
            labelLeft(f.plotLeft + static_cast<double>(units) * xScale, endLabel);
        int64_t i = 0;
        double lastLabelEnd = -1e9;
        for (double x = m.xLow; x <= m.xHigh; x += 1.0, ++i) {
            const double px = f.plotLeft + (x - m.xLow) * xScale;
            // The last whole unit counts as major even off the step, since only major positions
            // get as far as a tick and a label.
            const bool major = IsMajorPosition(i, m.majorStep) || i == units;
            if (!major) {
                if (gGraph.xMinor) {
                    g.SetColor(gGraph.minorGridColour);
                    g.DrawLine(px, static_cast<double>(f.plotTop), px,
                               static_cast<double>(f.plotBottom));
                }
                continue;
            }
            if (gGraph.xMajor) {
                g.SetColor(gGraph.gridColour);
                g.DrawLine(px, static_cast<double>(f.plotTop), px,
                           static_cast<double>(f.plotBottom));
            }
            g.SetColor(palette::kBlack);
            g.DrawLine(px, static_cast<double>(f.plotBottom), px,
                       static_cast<double>(f.plotBottom + 5));
            if (labelled(i)) {
                const QString label = PlotNumber(x, "###.0");
                const int w = g.TextWidth(label);
                const double at = labelLeft(px, label);
                // A label that would run into the one before it, or into the end's, is left out.
                const bool clearOfEnd = i == units || at + w + 2 < endLeft;
                // An earlier label was accepted only if it ended more than 2 pixels before
                // endLeft, so the end label itself passes this test.
                if (at > lastLabelEnd + 2 && clearOfEnd) {
                    g.DrawText(label, at, static_cast<double>(f.plotBottom + 5 + asc + 1));
                    lastLabelEnd = at + w;
                }
            }
        }
    }
    g.SetColor(palette::kBlack);
    g.DrawRotatedText(QStringLiteral("% Normal Tissue Complication Probability (NTCP)"),
                      static_cast<double>(left + asc + 1), static_cast<double>(f.yCentre), 270);
    // The automatic scale is 0 to 100 percent with a tick and label every 5. The manual one is
    // left to the frame.
    if (gGraph.yRangeAuto) {
        f.SetYRange(0, 100);
        if (f.yScaled) {
            for (int v = 0; v <= 100; v += 5) {
                const double y = f.plotBottom - v * f.yScale;
                if (gGraph.yMajor) {
                    g.SetColor(gGraph.gridColour);
                    g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotRight),
                               y);
                }
                g.SetColor(palette::kBlack);
                g.DrawLine(static_cast<double>(f.plotLeft), y, static_cast<double>(f.plotLeft - 5),
                           y);
                const QString label = PlotNumber(v, "###.0");
                g.DrawText(label, static_cast<double>(f.plotLeft - g.TextWidth(label) - 7),
                           y + asc / 2.0);
            }
        }
    } else {
        // The frame places its labels by this ascent, which must be that of the font in use here.
        f.labelAscent = asc;
        f.SetManualYRange();
        f.DrawYGrid(f.DivisionsGrid(), "###");
    }

    if (f.xScaled && f.yScaled) {
        f.DrawCurve(m.x, m.pct, PlotFrame::Style(gGraph.late));
        f.BeginClip();
        g.SetPenWidth(1);
        g.SetColor(gGraph.late.colour);
        for (size_t i = 0; i < m.markerX.size(); ++i) {
            // The first three markers lie on the 5 percent level, those after them on the 50
            // percent level.
            const double level = i < 3 ? 5.0 : 50.0;
            // The place within its group sets a marker's size: squares of 5, 7 and 9 pixels for v
            // = 0, 1 and 2, each centred on its point, so markers that coincide can still be told
            // apart.
            const auto v = static_cast<double>(i % 3);
            const double px = f.MapX(m.markerX[i]);
            const double py = f.MapY(level);
            // A dose level without a finite position, or one extremely far off the plot, has no
            // marker.
            if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e6) {
                continue;
            }
            g.DrawRect(px - (v + 2), py - (v + 2), 2 * v + 5, 2 * v + 5);
        }
        f.EndClip();
    }
    f.DrawAxes();

    if (gGraph.plotLegend) {
        const std::string organ = in.entry->organ;
        // As with the axis title, plain is measured and drawn is painted, so each addition below
        // goes to both.
        QString plain = QStringLiteral("5 Yr Tolerance for ") + Q(m.volumeLabel) + " " + Q(organ) +
                        QStringLiteral(", a/b=") + abText + QStringLiteral(" Gy");
        QString drawn = plain;
        const CourseType type = gPlan.ActiveCourse().type;
        // DT matters to the linear-quadratic-linear model alone, and k is named only when it
        // differs from 1.
        if (IsTissueModelType(type) && gTissue.late.bedModel == BEDModel::LQL) {
            const QString dt = PlotNumber(m.DT, "###.00") + QStringLiteral(" Gy");
            plain += QStringLiteral(", DT=") + dt;
            drawn += QStringLiteral(", D<sub>T</sub>=") + dt;
            if (m.DTk != 1) {
                const QString kText = QStringLiteral(", k=") + PlotNumber(m.DTk, "###.00");
                plain += kText;
                drawn += kText;
            }
        }
        g.SetColor(palette::kBlack);
        g.DrawSubscriptText(drawn, static_cast<int>(f.xCentre - g.TextWidth(plain) / 2),
                            static_cast<int>(f.plotTop - desc - 2));
    }
}
