/*
 * Lays out and draws a graph's background, titles, grids, labels, axes and curves on a
 * PlotSurface, with fonts and grid settings read from gGraph. BeginLayout fixes the horizontal
 * measures and the x scale, DrawTitle then the vertical ones, and SetYRange needs both done before
 * it can derive the y scale. UseTickFont replaces the label metrics that the tick and grid steps
 * read. Grids and axes use coordinates of the whole surface, while MapX, MapY and DrawSegment
 * count from the plot's top-left corner, inside the clip that DrawCurve opens and closes.
 */
#include "graphs/PlotFrame.h"

#include "base/Palette.h"
#include "engine/PlotMath.h"
#include "state/FontExists.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"

#include <cmath>

// PainterSurface::SetFont turns the name "System" into the application's font, so a missing font
// still gives readable text.
QString GetPlotFont() {
    return FontExists(gGraph.plotFontName) ? QString::fromStdString(gGraph.plotFontName)
                                           : QStringLiteral("System");
}

int LabelSize() {
    return PlotLabelSize(gGraph.plotFontSize);
}

int TitleSize() {
    return PlotTitleSize(gGraph.plotFontSize);
}

// The phase goes in and out by reference, so the next segment of a curve continues the dash
// pattern instead of starting it anew at each data point.
void DrawDashedLine(PlotSurface& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                    int32_t& phase) {
    for (const DashStep& s : DashedLineSteps(x1, y1, x2, y2, phase)) {
        g.DrawLine(static_cast<double>(s.x1), static_cast<double>(s.y1), static_cast<double>(s.x2),
                   static_cast<double>(s.y2));
    }
}

QString PlotNumber(double value, const char* pattern) {
    if (!std::isfinite(value)) {
        return QStringLiteral("\u2014");
    }
    return QString::fromStdString(FormatNumber(value, pattern));
}

PlotFrame::PlotFrame(PlotSurface& surface, int64_t l, int64_t t, int64_t w, int64_t h)
    : g(surface), left(l), top(t), width(w), height(h), bottom(t + h) {}

void PlotFrame::BeginLayout(double low, double high, int marginPoints) {
    // This fill covers the whole box, which PlotBackdrop requires before it keeps a picture of the
    // frame.
    g.SetColor(palette::kWhite);
    g.FillRect(static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
               static_cast<double>(height));
    g.SetFont(GetPlotFont(), marginPoints, true, false);
    labelHeight = g.TextHeight();
    labelAscent = g.TextAscent();
    digitsWidth = g.TextWidth(QStringLiteral("000000"));
    // The left margin holds the turned y title and a six-digit label. With left 0, width 600,
    // labelHeight 16 and digitsWidth 48, plotLeft is 72, plotRight 580 and plotWidth 508.
    plotLeft = left + labelHeight + digitsWidth + 8;
    plotRight = left + width - 20;
    plotWidth = plotRight - plotLeft;
    xCentre = static_cast<int64_t>(plotLeft + plotWidth / 2.0);
    xLow = low;
    xHigh = high;
    const double span = high - low;
    // A zero or non-finite span would make the division below meaningless, so the scale stays 0
    // and DrawCurve draws nothing.
    xScaled = std::isfinite(span) && span != 0 && plotWidth > 0;
    xScale = xScaled ? static_cast<double>(plotWidth) / span : 0.0;
}

void PlotFrame::DrawTitle(const QString& title) {
    g.SetFont(GetPlotFont(), TitleSize(), true, false);
    titleHeight = g.TextHeight();
    titleAscent = g.TextAscent();
    if (!title.isEmpty()) {
        g.SetColor(palette::kBlack);
        const int w = g.TextWidth(title);
        g.DrawText(title, xCentre - w / 2.0, static_cast<double>(top + titleAscent + 2));
    }
    // The title's height is reserved once above the plot and twice below, for the tick labels and
    // the x title. With top 0, bottom 400 and titleHeight 20, the plot runs from 28 to 352. An
    // empty title reserves the same room.
    plotTop = top + titleHeight + 8;
    plotBottom = bottom - titleHeight - titleHeight - 8;
    plotHeight = plotBottom - plotTop;
    yCentre = static_cast<int64_t>(plotTop + plotHeight / 2.0);
}

void PlotFrame::DrawAxisTitles(const QString& xTitle, const QString& yTitle) {
    g.SetFont(GetPlotFont(), TitleSize(), true, false);
    titleAscent = g.TextAscent();
    titleDescent = g.TextHeight() - titleAscent;
    g.SetColor(palette::kBlack);
    const int w = g.TextWidth(xTitle);
    g.DrawText(xTitle, xCentre - w / 2.0, static_cast<double>(bottom - titleDescent - 1));
    // At 270 degrees the text reads upward and its ascent points left, so the baseline stands one
    // ascent in from the edge to keep the letters inside the box.
    g.DrawRotatedText(yTitle, static_cast<double>(left + titleAscent + 1),
                      static_cast<double>(yCentre), 270);
    g.SetBold(false);
}

// Call this before drawing ticks and labels, which are placed by labelAscent. The margins set by
// BeginLayout do not move.
void PlotFrame::UseTickFont() {
    g.SetFont(GetPlotFont(), LabelSize(), false, false);
    labelHeight = g.TextHeight();
    labelAscent = g.TextAscent();
}

void PlotFrame::DrawXTickLabel(double x, const QString& label) {
    g.SetColor(palette::kBlack);
    g.DrawLine(x, static_cast<double>(plotBottom), x, static_cast<double>(plotBottom + 5));
    const int w = g.TextWidth(label);
    g.DrawText(label, x - w / 2.0, static_cast<double>(plotBottom + 5 + labelAscent + 1));
}

void PlotFrame::DrawNGrid(int64_t first, int64_t last) {
    // Bounded: a grid of more lines than the plot has pixels draws nothing useful.
    if (last < first || last - first > 100000) {
        return;
    }
    int64_t c = 0;
    for (int64_t v = first; v <= last; ++v, ++c) {
        const double x = plotLeft + c * xScale;
        if (!IsMajorPosition(v, gGraph.xMajorIncr)) {
            if (gGraph.xMinor) {
                g.SetColor(gGraph.minorGridColour);
                g.DrawLine(x, static_cast<double>(plotTop), x, static_cast<double>(plotBottom));
            }
            continue;
        }
        if (gGraph.xMajor) {
            g.SetColor(gGraph.gridColour);
            g.DrawLine(x, static_cast<double>(plotTop), x, static_cast<double>(plotBottom));
        }
        DrawXTickLabel(x, QString::number(v));
    }
}

void PlotFrame::SetYRange(double bottomV, double range) {
    bottomValue = bottomV;
    yRange = range;
    // Unlike the x span, the range must be positive: a manual range whose top is at or below its
    // bottom leaves yScaled false. plotHeight must already be set by DrawTitle.
    yScaled = std::isfinite(bottomV) && std::isfinite(range) && range > 0 && plotHeight > 0;
    yScale = yScaled ? (1.0 / yRange) * plotHeight : 0.0;
}

void PlotFrame::SetAutoYRange(double largest) {
    SetYRange(0, AutoRangeTop(largest));
}

void PlotFrame::SetManualYRange() {
    SetYRange(gGraph.lowBED, gGraph.hiBED - gGraph.lowBED);
}

// Divides by yRange, so check yScaled first. With plotHeight 400, bottomValue 50 and yRange 200, a
// y of 100 maps to 300, counted down from the plot's top.
double PlotFrame::MapY(double y) const {
    return plotHeight - (y - bottomValue) * (1.0 / yRange) * plotHeight;
}

std::vector<double> PlotFrame::HundredsGrid() const {
    std::vector<double> values;
    if (!yScaled) {
        return values;
    }
    const double step = BoundedGridStep(yRange, 100);
    // Multiplying k by the step avoids the rounding error of repeated addition. A range of 250
    // with a step of 100 gives 0, 100 and 200; the top itself gets no line.
    for (int k = 0; k * step <= yRange && k <= kMaxGridLines; ++k) {
        values.push_back(k * step);
    }
    return values;
}

std::vector<double> PlotFrame::TenthsGrid() const {
    std::vector<double> values;
    if (!yScaled) {
        return values;
    }
    for (int k = 0; k <= 10; ++k) {
        values.push_back(0.1 * k * yRange);
    }
    return values;
}

std::vector<double> PlotFrame::DivisionsGrid() const {
    std::vector<double> values;
    // Fewer than one division returns no values, which also keeps the division below from dividing
    // by zero.
    if (!yScaled || gGraph.plotDivisions < 1) {
        return values;
    }
    const int32_t divisions = std::min<int32_t>(gGraph.plotDivisions, kMaxGridLines);
    for (int32_t k = 0; k <= divisions; ++k) {
        values.push_back(k * yRange / divisions);
    }
    return values;
}

// The value is an offset above bottomValue, which is added back only for the label's text.
void PlotFrame::DrawYGridLine(double value, const char* pattern, bool labelled) {
    const double y = plotBottom - value * yScale;
    if (!std::isfinite(y)) {
        return;
    }
    if (gGraph.yMajor) {
        g.SetColor(gGraph.gridColour);
        g.DrawLine(static_cast<double>(plotLeft), y, static_cast<double>(plotRight), y);
    }
    g.SetColor(palette::kBlack);
    g.DrawLine(static_cast<double>(plotLeft), y, static_cast<double>(plotLeft - 5), y);
    // A label that would overlap the one drawn before it is left out; its line and tick stay.
    if (labelled && std::fabs(y - lastYLabel_) >= labelAscent) {
        const QString label = PlotNumber(bottomValue + value, pattern);
        const int w = g.TextWidth(label);
        g.DrawText(label, static_cast<double>(plotLeft - w - 7), y + labelAscent / 2.0);
        lastYLabel_ = y;
    }
}

void PlotFrame::DrawYGrid(const std::vector<double>& values, const char* pattern) {
    for (double v : values) {
        DrawYGridLine(v, pattern, true);
    }
}

PlotFrame::CurveStyle PlotFrame::Style(const Color& color, bool heavy, bool dashed) {
    CurveStyle s;
    s.color = color;
    s.penWidth = heavy ? 3 : 1;
    s.offset = heavy ? 1 : 0;
    s.dashed = dashed;
    return s;
}

// Clips do not nest: a second call does nothing, and the first EndClip closes the clip, so
// DrawCurve also closes one its caller opened. PlotBackdrop pictures only what comes before the
// first clip.
void PlotFrame::BeginClip() {
    if (!clipped_) {
        g.BeginClip(static_cast<double>(plotLeft), static_cast<double>(plotTop),
                    static_cast<double>(plotWidth), static_cast<double>(plotHeight));
        clipped_ = true;
    }
}

void PlotFrame::EndClip() {
    if (clipped_) {
        g.EndClip();
        clipped_ = false;
    }
}

void PlotFrame::DrawSegment(double px0, double py0, double px1, double py1, const CurveStyle& style,
                            int32_t& phase) {
    // Cut to the plot rectangle with a margin for the pen, so that no coordinate handed on
    // is far outside it, however steep the curve.
    const double m = 4;
    if (!ClipSegment(px0, py0, px1, py1, -m, -m, plotWidth + m, plotHeight + m)) {
        return;
    }
    px0 -= style.offset;
    py0 -= style.offset;
    px1 -= style.offset;
    py1 -= style.offset;
    if (style.dashed) {
        // The casts drop the fraction toward zero, so 12.7 becomes 12. They rely on the cut above
        // to keep the values within range.
        DrawDashedLine(g, static_cast<int64_t>(px0), static_cast<int64_t>(py0),
                       static_cast<int64_t>(px1), static_cast<int64_t>(py1), phase);
    } else {
        g.DrawLine(px0, py0, px1, py1);
    }
}

void PlotFrame::DrawCurve(const std::vector<double>& x, const std::vector<double>& y,
                          const CurveStyle& style, bool round) {
    if (!xScaled || !yScaled || !HasPlotArea()) {
        return;
    }
    // Surplus values of the longer series are ignored, and fewer than two points draw no segment.
    const size_t count = std::min(x.size(), y.size());
    BeginClip();
    g.SetColor(style.color);
    g.SetPenWidth(style.penWidth);
    int32_t phase = 0;
    auto at = [&](size_t i, double& px, double& py) {
        px = MapX(x[i]);
        py = MapY(y[i]);
        if (round) {
            px = std::round(px);
            py = std::round(py);
        }
    };
    for (size_t i = 1; i < count; ++i) {
        double px0, py0, px1, py1;
        at(i - 1, px0, py0);
        at(i, px1, py1);
        DrawSegment(px0, py0, px1, py1, style, phase);
    }
    // The surface keeps its pen width after the clip ends, so without this reset the axes and
    // ticks drawn after a heavy curve would be three pixels wide.
    g.SetPenWidth(1);
    EndClip();
}

// Call this with no clip open, since a clip moves the origin to the plot's corner and would
// displace both lines.
void PlotFrame::DrawAxes() {
    g.SetColor(palette::kBlack);
    g.DrawLine(static_cast<double>(plotLeft), static_cast<double>(plotBottom),
               static_cast<double>(plotRight), static_cast<double>(plotBottom));
    g.DrawLine(static_cast<double>(plotLeft), static_cast<double>(plotBottom),
               static_cast<double>(plotLeft), static_cast<double>(plotTop));
}

void PlotFrame::UseLegendFont(int points) {
    g.SetFont(GetPlotFont(), points, true, false);
}
