#pragma once

// What the refresh operations ask of the graph window.
class PlotView {
public:
    virtual ~PlotView() = default;
    // Selects the plot-type row gGraph.plotType without counting it as the user's choice.
    virtual void UpdateMenu() = 0;
    // Repaints the graph canvas; the window then tells the hub (GraphRedrawnIn) for the preview.
    virtual void UpdatePlots() = 0;
};
