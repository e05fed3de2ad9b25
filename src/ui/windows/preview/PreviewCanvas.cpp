/*
 * Hands painting to the preview window and turns wheel movement into scroll bar positions.
 */
#include "preview/PreviewCanvas.h"

#include "preview/PreviewWndw.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

PreviewCanvas::PreviewCanvas(PreviewWndw* window, QWidget* parent)
    : QWidget(parent), window_(window) {
    setFocusPolicy(Qt::NoFocus);
    // Spares Qt erasing the background, which requires Canvas1_Paint to cover the whole area on
    // every paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    window_->Canvas1_Paint(painter);
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
    // Shift or a sideways wheel scrolls across; the plain wheel scrolls down the page.
    const QPoint delta = event->angleDelta();
    const bool across = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = window_->Control<QScrollBar>(across ? "ScrollBarH" : "ScrollBarV");
    if (!bar || !bar->isVisible()) {
        event->ignore();
        return;
    }
    // A wheel notch reports 120 units: with a single step of 20 it scrolls 60 pixels. Smaller
    // movements, as from touchpads, scroll a quarter of their units.
    const int steps = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
    const int pixels =
        steps != 0 ? steps * 3 * bar->singleStep() : (delta.x() != 0 ? delta.x() : delta.y()) / 4;
    bar->setValue(bar->value() - pixels);
    event->accept();
}
