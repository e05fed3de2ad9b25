/*
 * Draws a backdrop and a callback's output, and skips repaints that would show nothing new.
 * Refresh and paintEvent share shownLook_, the look last painted or marked; SetBackdrop clears it
 * because the backdrop may change while the look text stays the same.
 */
#include "kit/PlanCanvas.h"

#include <QPaintEvent>
#include <QPainter>

PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void PlanCanvas::SetBackdrop(const QPixmap* picture) {
    backdrop_ = picture ? *picture : QPixmap();
    shownLook_.reset();
    UpdateOpaque();
    update();
}

void PlanCanvas::UpdateOpaque() {
    const QSizeF size = backdrop_.deviceIndependentSize();
    // With the opaque attribute set, a smaller or translucent backdrop would leave stale pixels
    // showing, so each resize decides again.
    const bool covers = !backdrop_.isNull() && !backdrop_.hasAlphaChannel() &&
                        size.width() >= width() && size.height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void PlanCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateOpaque();
}

void PlanCanvas::Refresh() {
    if (!look) {
        update();
        return;
    }
    if (!isVisible()) {
        shownLook_.reset();
        return;
    }
    QString now = look();
    if (shownLook_ != now) {
        shownLook_ = std::move(now);
        update();
    }
}

void PlanCanvas::paintEvent(QPaintEvent* event) {
    {
        QPainter g(this);
        if (!backdrop_.isNull()) {
            g.drawPixmap(0, 0, backdrop_);
        }
        if (paint) {
            paint(g);
        }
    }
    if (!look) {
        return;
    }
    // What was just painted is the canvas as it is now; a look that changed without a refresh
    // has the rest of the canvas painted too.
    QString now = look();
    if ((QRegion(rect()) - event->region()).isEmpty()) {
        shownLook_ = std::move(now);
    } else if (shownLook_ != now) {
        // Storing the look before marking ends the cycle: the follow-up paint finds it unchanged.
        shownLook_ = std::move(now);
        update();
    }
}
