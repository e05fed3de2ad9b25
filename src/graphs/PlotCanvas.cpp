/*
 * Passes each paint of the canvas, with its current size, to the owning graph window.
 */
#include "graphs/PlotCanvas.h"

#include "graphs/PlotWndw.h"

#include <QPainter>

PlotCanvas::PlotCanvas(PlotWndw* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
}

void PlotCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    owner_->Canvas1_Paint(g, width(), height());
}
