/*
 * Paints a downward triangle and sends a left click or an opening key down one path: both handlers
 * call Press, which runs Disclose and then pressDone. Disclose consults the owner's callbacks in
 * turn and can stop at several points. The callbacks are public members that may be empty, so each
 * is tested before its call.
 */
#include "kit/PopupArrow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Qt asks with the object's class name and then its base classes' names, so a subclass matches
// too; null leaves the object to other factories.
QAccessibleInterface* AccessibleArrow(const QString& className, QObject* object) {
    if (className == QLatin1String("PopupArrow") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ButtonMenu);
    }
    return nullptr;
}

bool OpensTheMenu(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        // The keypad's Enter carries KeypadModifier, which is masked out; Ctrl+Space still leaves
        // a modifier and is refused.
        return !(key.modifiers() & ~Qt::KeypadModifier);
    case Qt::Key_Down:
        return key.modifiers() == Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

PopupArrow::PopupArrow(QWidget* parent) : QWidget(parent) {
    // A static initialiser runs once, so many arrows install one factory.
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleArrow);
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    runMenu = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
}

void PopupArrow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &g, this);
    }
    g.setRenderHint(QPainter::Antialiasing);
    // At 10 by 10 the box runs from (1, 2) to (9, 8), putting the tip at (5, 8).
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
    Press(at.x(), at.y());
}

void PopupArrow::keyPressEvent(QKeyEvent* event) {
    // A held key must not open the menu again once it closes.
    if (!OpensTheMenu(*event) || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The key stands for a press at the arrow's middle.
    Press(width() / 2, height() / 2);
}

void PopupArrow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PopupArrow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Disclose is separate so that pressDone follows each of its early returns.
void PopupArrow::Press(int x, int y) {
    Disclose(x, y);
    if (pressDone) {
        pressDone();
    }
}

void PopupArrow::Disclose(int x, int y) {
    if (mouseDown && mouseDown(x, y)) {
        return;
    }
    // The menu and the actions it owns die on return, so menuAction must not keep such an action.
    QMenu menu(this);
    if (!constructMenu || !constructMenu(menu, x, y) || menu.isEmpty()) {
        return;
    }
    QAction* chosen = runMenu ? runMenu(menu, mapToGlobal(QPoint(0, height()))) : nullptr;
    if (chosen && menuAction) {
        menuAction(chosen);
    }
}
