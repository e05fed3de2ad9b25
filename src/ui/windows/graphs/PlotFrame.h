#pragma once

#include "base/Color.h"
#include "graphs/PlotSurface.h"
#include "state/GraphSettings.h"

#include <QString>

#include <cstdint>
#include <vector>

// The frame every graph draws around its curves: white background, bold title over the plot,
// x-axis title below it, the y-axis title turned on its side at the left edge, the x grid of
// the number-of-fractions axis with ticks and labels, the linear y range and grid, the curves
// cut to the plot rectangle, the two axis lines and the legend lines. Graphs call the steps in
// their own order. Every scale is checked: a range without a finite, non-zero span leaves the
// frame's `scaled` false, and then no curve point, grid value or label is drawn from it.
class PlotFrame {
public:
    PlotFrame(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);

    PlotSurface& g;
    int64_t left, top, width, height, bottom;
    int labelHeight = 0, labelAscent = 0, digitsWidth = 0;
    int titleHeight = 0, titleAscent = 0, titleDescent = 0;
    int64_t plotLeft = 0, plotRight = 0, plotWidth = 0, xCentre = 0;
    int64_t plotTop = 0, plotBottom = 0, plotHeight = 0, yCentre = 0;
    double xLow = 0, xHigh = 0, xScale = 0;
    double bottomValue = 0, yRange = 0, yScale = 0;
    bool xScaled = false;
    bool yScaled = false;

    // Steps 1 to 4: background, label font (at marginPoints, bold) and horizontal layout for
    // the x range xLow to xHigh.
    void BeginLayout(double low, double high, int marginPoints);
    // Title and vertical layout; an empty title is measured but not drawn.
    void DrawTitle(const QString& title);
    // x-axis title at its baseline offset above the bottom, then the rotated y-axis title.
    void DrawAxisTitles(const QString& xTitle, const QString& yTitle);
    // Tick-label font: label size, not bold; measures labelHeight and labelAscent again.
    void UseTickFont();
    // The x grid of the n axis from first to last with labels of n in plain decimal.
    void DrawNGrid(int64_t first, int64_t last);
    // The tick and label geometry of a major x position at x.
    void DrawXTickLabel(double x, const QString& label);

    // y range: automatic (0 to AutoRangeTop(largest)) or the manual range of the settings.
    void SetAutoYRange(double largest);
    void SetYRange(double bottom, double range);
    void SetManualYRange();
    // Grid values as offsets above bottomValue.
    std::vector<double> HundredsGrid() const;  // 0, 100, ... up to the top
    std::vector<double> TenthsGrid() const;    // k * range / 10, k = 0 to 10
    std::vector<double> DivisionsGrid() const; // the manual range's divisions
    // Grid line (gGraph.yMajor), tick and label (pattern) at each value; `labelled` false for a
    // value draws its line and tick only.
    void DrawYGrid(const std::vector<double>& values, const char* pattern);
    void DrawYGridLine(double value, const char* pattern, bool labelled);

    // Mapping into the clipped plot surface.
    double MapX(double x) const { return (x - xLow) * xScale; }
    double MapY(double y) const;

    struct CurveStyle {
        Color color;
        int penWidth = 1;
        int offset = 0;
        bool dashed = false;
    };
    static CurveStyle Style(const Color& color, bool heavy, bool dashed);
    // The pen of a curve as the graph settings store its style.
    static CurveStyle Style(const ::CurveStyle& curve) {
        return Style(curve.colour, curve.heavy, curve.dashed);
    }
    // Joins the points of a series on the clipped surface; (x[i], y[i]) are data values.
    // Segments are cut to the plot rectangle and drawn only with finite ends. round: both
    // mapped coordinates rounded before the offset is taken off.
    void DrawCurve(const std::vector<double>& x, const std::vector<double>& y,
                   const CurveStyle& style, bool round = false);
    // One segment between mapped points, with the style's pen and the dash phase.
    void DrawSegment(double px0, double py0, double px1, double py1, const CurveStyle& style,
                     int32_t& phase);
    void BeginClip();
    void EndClip();

    void DrawAxes();

    // Legend font: graph font, bold, italic off, at the size given.
    void UseLegendFont(int points);

    // Whether the plot rectangle has room to draw into.
    bool HasPlotArea() const { return plotWidth > 0 && plotHeight > 0; }

private:
    bool clipped_ = false;
    double lastYLabel_ = -1e300;
};

// The graph font: gGraph.plotFontName when installed, else "System"; sizes by gGraph.plotFontSize.
QString GetPlotFont();
int LabelSize();
int TitleSize();

// The dashed line of whole-pixel ends on g, 10 steps on and 10 off; phase carried.
void DrawDashedLine(PlotSurface& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t& phase);

// A number by the graphs' pattern; "—" for a value that is not finite.
QString PlotNumber(double value, const char* pattern);
