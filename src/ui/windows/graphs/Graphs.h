#pragma once

#include <cstdint>

class PlotSurface;

// The ten graphs of the graph window. Each draws the whole graph, frame and titles included,
// into the box (left, top, width, height) of g from the program-wide plan and settings, and
// changes neither: the fractionation is varied on copies of the current course.
void DrawESCPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawBEDPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawConstDosePerFrac(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawConstTotalDose(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawConstEffects(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawSurvivingFraction(PlotSurface& g, int64_t left, int64_t top, int64_t width,
                           int64_t height);
void DrawESCLQLPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawIsoEffectPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);
void DrawRecipIsoEffectPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width,
                            int64_t height);
void DrawNTCPPlot(PlotSurface& g, int64_t left, int64_t top, int64_t width, int64_t height);

// The graph of plotType (0 to 9); any other type draws nothing. False when nothing was drawn.
bool DrawPlotOfType(int32_t plotType, PlotSurface& g, int64_t left, int64_t top, int64_t width,
                    int64_t height);
