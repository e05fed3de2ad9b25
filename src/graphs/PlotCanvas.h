#pragma once

#include <QWidget>

class PlotWndw;

// The graph window's canvas: every paint draws the graph afresh through the window.
class PlotCanvas : public QWidget {
    Q_OBJECT
public:
    PlotCanvas(PlotWndw* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlotWndw* owner_;
};
