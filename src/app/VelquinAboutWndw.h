#pragma once

#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;
class QTimer;
class VersionInfoRequest;

// "About Velquin": the maker, the running version and a clock that moves once a second over the
// backdrop, with a button that asks the maker's web server for the current release.
class VelquinAboutWndw : public QWidget {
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

    QWidget* ClockCanvas = nullptr;
    QLabel* Version = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* URLBtn3 = nullptr;
    QPushButton* URLBtn = nullptr;
    QWidget* ProgressWheel1 = nullptr;
    QTimer* Timer1 = nullptr;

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

    VersionInfoRequest* request_ = nullptr; // the running check, if any
    bool released_ = false;                 // closed while a check was waiting
    QTimer* wheelTimer_ = nullptr;
    int wheelStep_ = 0;
};
