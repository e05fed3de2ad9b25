#pragma once

#include "base/Color.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Defined by the graphs layer; the model only holds it.
class Picture;

// The source rectangle in picture pixels, the destination as fractions of the plot rectangle.
struct PictureSettings {
    int32_t srcLeft = 0;
    int32_t srcTop = 0;
    int32_t srcWidth = 500;
    int32_t srcHeight = 500;
    double destLeft = 0;
    double destTop = 0;
    double destWidth = 1;
    double destHeight = 1;

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

// How one curve is drawn: its colour, a heavy (wider) pen, a dashed line.
struct CurveStyle {
    Color colour;
    bool heavy = false;
    bool dashed = false;

    friend bool operator==(const CurveStyle&, const CurveStyle&) = default;
};

// Values of GraphSettings::recipIsoMode, as plan documents store them: the step of the labelled
// y divisions of the reciprocal-dose graph, none until that graph is first drawn, which labels
// every division.
struct RecipIsoMode {
    enum : int32_t { NotDrawn = 0, EveryDivision = 1 };
};

// What the ten graphs read each time they draw: the graph shown, its size and font, the curves
// and grids drawn, the ranges, the survival-curve parts and data points, the iso-effect axes,
// the background picture and the style of every curve. The program's settings are gGraph
// (state/Globals.h); InitGlobals and the reset functions of state/ProgramDefaults.h give them
// their values, plan documents carry them.
struct GraphSettings {
    // Curves of the BED family; slot 16 is set only by plan documents.
    static constexpr int kBEDCurves = 17;

    int32_t plotType = 0; // 0 to 9 (kPlot... of state/WindowCodes.h)
    int32_t plotWidth = 0;
    int32_t plotHeight = 0;
    std::string plotFontName;
    int32_t plotFontSize = 0; // index into kLabelSizes and kTitleSizes
    bool plotAcute = false;
    bool plotLate = false;
    bool plotLegend = false;

    // Grids and the number-of-fractions axis.
    bool xMajor = false;
    bool xMinor = false;
    bool yMajor = false;
    bool yMinor = false;
    int32_t xMajorIncr = 0;
    int32_t plotDivisions = 0;

    // Ranges.
    bool yRangeAuto = false;
    bool xRangeAuto = false;
    double lowBED = 0;
    double hiBED = 0;
    int32_t firstF = 0;
    int32_t numF = 0;
    double lateF = 0;
    bool plotDpF = false;
    bool plotDRF = false;

    // The survival curves and their data points.
    bool plotAlpha = false;
    bool plotBeta = false;
    bool plotLQ = false;
    bool plotLQL = false;
    bool plotLQLX = false;
    bool plotN = false;
    bool plotData = false;
    // Dose in cGy and surviving fraction, slot by slot.
    std::vector<double> dataDoses;
    std::vector<double> dataSF;

    // The iso-effect and NTCP axes.
    bool xAxisBED = false;
    int32_t numXLogs = 0;
    int32_t numYLogs = 0;
    double isoXMax = 0; // Gy
    double isoYMax = 0; // Gy
    int32_t recipIsoMode = RecipIsoMode::NotDrawn;

    // The background picture.
    bool showPicture = false;
    std::shared_ptr<Picture> bkgPicture;
    // Empty when no picture file is chosen.
    std::filesystem::path bkgPictureFile;
    PictureSettings picture;

    // Curve styles: the acute and late curves and their second curves, the grid lines, the BED
    // family (whose slots 4 and 5 also draw the alpha and beta survival curves).
    CurveStyle acute;
    CurveStyle late;
    CurveStyle acute2;
    CurveStyle late2;
    Color gridColour;      // major grid lines
    Color minorGridColour; // minor grid lines
    std::array<CurveStyle, kBEDCurves> bed{};
};
