#pragma once

#include "kit/NamedControls.h"

#include <QWidget>

class QPainter;

// "Dravik": who distributes the program, with the maker's logo and a button to its web site.
// Its controls are reached by name: "Canvas1", "StaticText1", "StaticText2", "URLBtn".
class DravikWndw : public QWidget, public NamedControls {
    Q_OBJECT
public:
    // The window, created (hidden) when there is none.
    static DravikWndw* Instance();
    // Makes the window visible and brings it to the front.
    void Show();

    void Canvas1_Paint(QPainter& g);
    void URLBtn_Action();

    ~DravikWndw() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    DravikWndw();

    QWidget* Canvas1 = nullptr; // the logo, painted through eventFilter
};
