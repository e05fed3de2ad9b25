/*
 * Builds press and release event pairs and hands them straight to the given widget with sendEvent,
 * so both are handled before a helper returns. Typing a string goes through the single-key helper,
 * one character at a time.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// Key presses and mouse clicks delivered to real widgets the way the window system delivers
// them, through the widget's event filters.
namespace TestInput {

inline QString KeyText(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        // With Control held, letters become control codes 1 to 26: for Ctrl+C, 'C' - 'A' + 1 = 3.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return QString(QChar(key - Qt::Key_A + 1));
        }
        return {};
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        return {};
    }
}

inline void keyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                     QString text = {}) {
    // Only a null text is worked out from the key; an empty but non-null string is sent as given.
    if (text.isNull()) {
        text = KeyText(key, modifiers);
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

inline void keyClicks(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const char latin = c.toLatin1();
        Qt::Key key = static_cast<Qt::Key>(c.toUpper().unicode());
        if (latin >= 'a' && latin <= 'z') {
            key = static_cast<Qt::Key>(Qt::Key_A + (latin - 'a'));
        }
        // Both 'a' and 'A' arrive as Key_A without a Shift modifier; only the text tells them
        // apart.
        keyClick(widget, key, {}, QString(c));
    }
}

inline void mouseClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local = QPointF(widget->rect().center());
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, {});
    QApplication::sendEvent(widget, &press);
    // The buttons argument is the state after the event, so the release lists none held.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, {}, {});
    QApplication::sendEvent(widget, &release);
}

} // namespace TestInput
