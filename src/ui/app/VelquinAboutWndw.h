#pragma once

#include "kit/NamedControls.h"

#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;
class QTimer;
class VersionInfoRequest;

// "About Velquin": the maker, the running version and a clock that moves once a second over the
// backdrop, with a button that asks the maker's web server for the current release. Its controls
// are reached by name: "ClockCanvas", "Version", "StaticText1", "StaticText2", "URLBtn3",
// "URLBtn" and "ProgressWheel1"; the clock's one-second timer is its child "Timer1".
class VelquinAboutWndw : public QWidget, public NamedControls {
    Q_OBJECT
public:
    // The open About window, created (hidden) when there is none.
    static VelquinAboutWndw* Instance();
    // Makes the window visible and brings it to the front.
    void Show();

    // Draws the clock for the current local time on a surface of the given size.
    void DrawClock(QPainter& g, int width, int height);
    // One update check, reported in a message. Returns when the message is dismissed.
    void CheckVersion();

    void ClockCanvas_Paint(QPainter& g);
    void Timer1_Action();
    void URLBtn3_Action();
    void URLBtn_Action();

    ~VelquinAboutWndw() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    VelquinAboutWndw();
    void Open();
    void Activate();
    void PaintWheel(QPainter& g);

    // The controls the window's own code works on, filled once by the constructor.
    QWidget* ClockCanvas = nullptr;
    QLabel* Version = nullptr;
    QPushButton* URLBtn3 = nullptr;
    QWidget* ProgressWheel1 = nullptr;
    QTimer* Timer1 = nullptr;

    VersionInfoRequest* request_ = nullptr; // the running check, if any
    bool released_ = false;                 // closed while a check was waiting
    QTimer* wheelTimer_ = nullptr;
    int wheelStep_ = 0;
};
