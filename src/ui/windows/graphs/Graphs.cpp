/*
 * Turns a plot type number into a call through a table indexed by that number, so the order of the
 * entries is the numbering and the bound must match the table's length.
 */
#include "graphs/Graphs.h"

bool DrawPlotOfType(int32_t plotType, PlotSurface& g, int64_t left, int64_t top, int64_t width,
                    int64_t height) {
    using Draw = void (*)(PlotSurface&, int64_t, int64_t, int64_t, int64_t);
    static constexpr Draw kGraphs[] = {
        DrawESCPlot,        DrawBEDPlot,       DrawConstDosePerFrac,
        DrawConstTotalDose, DrawConstEffects,  DrawSurvivingFraction,
        DrawESCLQLPlot,     DrawIsoEffectPlot, DrawRecipIsoEffectPlot,
        DrawNTCPPlot,
    };
    if (plotType < 0 || plotType > 9) {
        return false;
    }
    kGraphs[plotType](g, left, top, width, height);
    return true;
}
