#pragma once

#include "calendar/MonthDrawing.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// The day under the keyboard's cursor as a screen reader meets it: an item of the month whose
// accessible name is the day told in words (MonthCanvas::cursorDay). It holds nothing; its
// interface reads the canvas it belongs to.
class CursorDayItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// One of the course calendar's four month squares (225 x 225 pixels). The canvas knows only its
// slot (0 to 3, left to right); the window tells it how to paint and what the month shows, and
// hears of every press with the press's point and modifier keys, of every key while it has the
// focus and of the focus coming and going. It takes the focus by Tab and by a click, so that the
// keyboard can move the window's day cursor over its days.
//
// The canvas holds no pointer to the window; the window's functions are its only link, and the
// window empties them (Detach) before it goes, so a canvas that outlives its window's code, or
// is destroyed with the focus, calls nothing. A handler that destroys the canvas is safe: the
// canvas runs a copy of the function and touches nothing of itself once the call comes back to a
// destroyed canvas.
class MonthCanvas : public QWidget {
    Q_OBJECT
public:
    MonthCanvas(int slot, QWidget* parent = nullptr);

    int Slot() const { return slot_; }

    // Draws the month into the canvas; painting changes no state.
    std::function<void(QPainter& g, int slot)> paint;
    // What the month shows now, as painting it would draw it.
    std::function<MonthFace(int slot)> face;
    // A key pressed while the canvas has the focus; true when the window acted on it. A key it
    // leaves goes on as to any widget (Tab moves the focus on).
    std::function<bool(int slot, int key, Qt::KeyboardModifiers modifiers)> key;
    // The focus came to the canvas (true) or left it (false).
    std::function<void(int slot, bool focused)> focus;
    // The day under the keyboard's cursor in words ("Monday 18 January 2027, Course 1 …"), or
    // empty while the cursor is not on a day of this month.
    std::function<QString(int slot)> cursorDay;

    // The screen reader's side of the month: a list whose one item is the cursor's day (its
    // name cursorDay, its place the day's square), the item holding the reader's focus while
    // the canvas has the focus.
    CursorDayItem* CursorItem() const { return cursorItem_; }
    // Tells a screen reader that the cursor's day changed (it moved, or what the day holds did):
    // the item's name changed and, while the canvas has the focus, the focus is on it. The
    // window calls it after each move; the canvas itself once the focus has come to it.
    void AnnounceCursorDay();
    // The square of the cursor's day in canvas pixels; empty without one.
    QRect CursorDayRect() const;

    // Empties the window's functions: the canvas then paints nothing and acts on nothing.
    void Detach();

    // Marks for painting what the month shows differently from what the canvas last showed:
    // the days whose drawing changed, or the whole square when the heading, the font or the
    // days shown did, or when nothing has been shown yet. Hidden, it marks nothing and forgets
    // what it showed, since showing paints the whole square.
    void Refresh();

signals:
    // A left-button press at (x, y) in canvas pixels.
    void Pressed(int slot, int x, int y, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Marks the difference between what was shown and `now`, and remembers `now` as shown.
    void MarkChanged(const MonthFace& now);
    // Tells the window of the focus, then shows the cursor as it now stands.
    void FocusChanged(bool focused);

    int slot_ = 0;
    std::optional<MonthFace> shown_;
    CursorDayItem* cursorItem_ = nullptr;
};
