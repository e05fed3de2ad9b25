#include "calendar/MonthCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

MonthCanvas::MonthCanvas(int slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MonthCanvas::Refresh() {
    if (!face) {
        update();
        return;
    }
    if (!isVisible()) {
        shown_.reset();
        return;
    }
    MarkChanged(face(slot_));
}

void MonthCanvas::MarkChanged(const MonthFace& now) {
    if (shown_ && *shown_ == now) {
        return;
    }
    const std::optional<QRegion> changed =
        shown_ ? MonthFaceChange(*shown_, now, this) : std::nullopt;
    if (changed) {
        update(*changed);
    } else {
        update();
    }
    shown_ = now;
}

void MonthCanvas::paintEvent(QPaintEvent* event) {
    if (!paint) {
        return;
    }
    {
        QPainter g(this);
        paint(g, slot_);
    }
    if (!face) {
        return;
    }
    // What was just painted is the month as it is now. Where it differs from what the canvas
    // showed (the month changed without a refresh), the parts outside this paint are marked too.
    const MonthFace now = face(slot_);
    if (shown_) {
        MarkChanged(now);
    } else if ((QRegion(rect()) - event->region()).isEmpty()) {
        shown_ = now;
    }
}

void MonthCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    emit Pressed(slot_, at.x(), at.y(), event->modifiers());
    event->accept();
}
