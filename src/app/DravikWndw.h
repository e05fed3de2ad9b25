#pragma once

#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;

// "Dravik": who distributes the program, with the maker's logo and a button to its web site.
class DravikWndw : public QWidget {
    Q_OBJECT
public:
    // The window, created (hidden) when there is none.
    static DravikWndw* Instance();
    // Makes the window visible and brings it to the front.
    void Show();

    void Canvas1_Paint(QPainter& g);
    void URLBtn_Action();

    QWidget* Canvas1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QPushButton* URLBtn = nullptr;

    ~DravikWndw() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    DravikWndw();
};
