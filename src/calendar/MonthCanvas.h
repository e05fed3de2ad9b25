#pragma once

#include "calendar/MonthDrawing.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// One of the course calendar's four month squares (225 x 225 pixels). The canvas knows only its
// slot (0 to 3, left to right); the window tells it how to paint and what the month shows, and
// hears of every press with the press's point and modifier keys. It takes no keyboard focus, so
// a click on a month leaves the focus where it was.
class MonthCanvas : public QWidget {
    Q_OBJECT
public:
    MonthCanvas(int slot, QWidget* parent = nullptr);

    int Slot() const { return slot_; }

    // Draws the month into the canvas; painting changes no state.
    std::function<void(QPainter& g, int slot)> paint;
    // What the month shows now, as painting it would draw it.
    std::function<MonthFace(int slot)> face;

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

private:
    // Marks the difference between what was shown and `now`, and remembers `now` as shown.
    void MarkChanged(const MonthFace& now);

    int slot_ = 0;
    std::optional<MonthFace> shown_;
};
