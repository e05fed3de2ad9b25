#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QMenu;

// A small triangle beside a field that offers a list to choose from. A press first reports
// itself (mouseDown), then has the list built into an empty menu (constructMenu, which answers
// whether to show it) and shows that menu under the arrow; the chosen item goes to menuAction.
// The arrow is a Tab stop (a click leaves the focus where it was): with the focus on it, Space,
// Enter, F4 or Alt+Down act as the press, and the focus is drawn around it. Screen readers read
// it as a button that opens a menu.
class PopupArrow : public QWidget {
    Q_OBJECT
public:
    explicit PopupArrow(QWidget* parent = nullptr);

    std::function<bool(int x, int y)> mouseDown;
    std::function<bool(QMenu& menu, int x, int y)> constructMenu;
    std::function<bool(QAction* item)> menuAction;
    // After the press and whatever menu it showed are done.
    std::function<void()> pressDone;

    // The menu's place on the screen; tests replace running it with picking an item.
    std::function<QAction*(QMenu& menu, const QPoint& globalPos)> runMenu;

    QSize sizeHint() const override { return {10, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Press(int x, int y);
    void Disclose(int x, int y);
};
