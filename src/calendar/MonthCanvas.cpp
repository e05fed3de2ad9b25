/*
 * Shows one month through functions its owner supplies and repaints only what changed. Refresh and
 * paintEvent both ask face for the month's present look and hand it to MarkChanged, which compares
 * it with shown_, the look last recorded. Presses go out as a signal; keys and focus changes go to
 * callbacks that may destroy the canvas, so its members are used afterwards only if a QPointer
 * still holds it.
 */
#include "calendar/MonthCanvas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

MonthCanvas::MonthCanvas(int slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MonthCanvas::Detach() {
    paint = nullptr;
    face = nullptr;
    key = nullptr;
    focus = nullptr;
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
    // Recorded before the queued paint runs, so that paintEvent then finds no difference and marks
    // nothing; otherwise each paint would ask for another.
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
        // A first paint of only part of the square leaves shown_ empty, so the next Refresh of the
        // visible canvas marks all of it.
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

void MonthCanvas::keyPressEvent(QKeyEvent* event) {
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The call may close the window and destroy this canvas and its functions with it.
    const QPointer<MonthCanvas> alive(this);
    // A copy, because destroying the canvas would destroy the stored function while it is still
    // running.
    const auto handler = key;
    const bool acted = handler(slot_, event->key(), event->modifiers());
    if (acted) {
        event->accept();
    } else if (alive) {
        QWidget::keyPressEvent(event);
    }
}

void MonthCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FocusChanged(true);
}

void MonthCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FocusChanged(false);
}

void MonthCanvas::FocusChanged(bool focused) {
    const QPointer<MonthCanvas> alive(this);
    if (focus) {
        const auto handler = focus;
        handler(slot_, focused);
    }
    if (alive) {
        // Runs after the handler so that whatever it changed in the month's look is marked too.
        Refresh();
    }
}
