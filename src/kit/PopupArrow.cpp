/*
 * Draws a downward triangle that opens a popup menu on a left press. Disclose first offers the
 * press to mouseDown, then has constructMenu fill a menu, shows it through runMenu and passes the
 * choice to menuAction. The handlers are replaceable members.
 */
#include "kit/PopupArrow.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PopupArrow::PopupArrow(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    runMenu = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
}

void PopupArrow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 2, -1, -2);
    QPainterPath triangle;
    triangle.moveTo(box.left(), box.top());
    triangle.lineTo(box.right(), box.top());
    triangle.lineTo(box.center().x(), box.bottom());
    triangle.closeSubpath();
    const QColor ink = isEnabled() ? palette().color(QPalette::WindowText)
                                   : palette().color(QPalette::Disabled, QPalette::WindowText);
    g.fillPath(triangle, ink);
}

void PopupArrow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    Disclose(at.x(), at.y());
    // Runs after every left press, even when no menu opened or nothing was chosen.
    if (pressDone) {
        pressDone();
    }
}

void PopupArrow::Disclose(int x, int y) {
    if (mouseDown && mouseDown(x, y)) {
        return;
    }
    QMenu menu(this);
    // No menu is shown without a builder, when the builder declines, or when it adds no items.
    if (!constructMenu || !constructMenu(menu, x, y) || menu.isEmpty()) {
        return;
    }
    // The menu opens at the widget's bottom-left corner; null means it was dismissed.
    QAction* chosen = runMenu ? runMenu(menu, mapToGlobal(QPoint(0, height()))) : nullptr;
    if (chosen && menuAction) {
        menuAction(chosen);
    }
}
