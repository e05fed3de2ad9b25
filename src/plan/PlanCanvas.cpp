/*
 * Draws the backdrop at the top left corner and then calls the paint callback, whose drawing
 * therefore lies on top; either may be missing.
 */
#include "plan/PlanCanvas.h"

#include <QPainter>

PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void PlanCanvas::SetBackdrop(const QPixmap* picture) {
    // Keeps its own QPixmap, so the caller's may be destroyed afterwards; null removes the
    // backdrop.
    backdrop_ = picture ? *picture : QPixmap();
    update();
}

void PlanCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!backdrop_.isNull()) {
        g.drawPixmap(0, 0, backdrop_);
    }
    if (paint) {
        paint(g);
    }
}
