#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// One of the course calendar's four month squares (225 x 225 pixels). The canvas knows only its
// slot (0 to 3, left to right); the window tells it how to paint and hears of every press with
// the press's point and modifier keys. It takes no keyboard focus, so a click on a month leaves
// the focus where it was.
class MonthCanvas : public QWidget {
    Q_OBJECT
public:
    MonthCanvas(int slot, QWidget* parent = nullptr);

    int Slot() const { return slot_; }

    // Draws the month into the canvas; painting changes no state.
    std::function<void(QPainter& g, int slot)> paint;

signals:
    // A left-button press at (x, y) in canvas pixels.
    void Pressed(int slot, int x, int y, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int slot_ = 0;
};
