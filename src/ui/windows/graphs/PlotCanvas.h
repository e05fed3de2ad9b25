#pragma once

#include "graphs/PlotBackdrop.h"

#include <QWidget>

class PlotWndw;

// The graph window's canvas: every paint draws the graph afresh through the window, over the
// picture of its frame while the frame stays the same (PlotBackdrop).
class PlotCanvas : public QWidget {
    Q_OBJECT
public:
    PlotCanvas(PlotWndw* owner, QWidget* parent);

    PlotBackdrop& Backdrop() { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A new palette, font or style forgets the frame's picture, as does a change of the fonts
    // installed.
    void changeEvent(QEvent* event) override;

private:
    PlotWndw* owner_;
    PlotBackdrop backdrop_;
};
