#include "calendar/MonthCanvas.h"

#include <QMouseEvent>
#include <QPainter>

MonthCanvas::MonthCanvas(int slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MonthCanvas::paintEvent(QPaintEvent*) {
    if (!paint) {
        return;
    }
    QPainter g(this);
    paint(g, slot_);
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
