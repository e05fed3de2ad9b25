#pragma once

#include "hub/ReadMeView.h"
#include "kit/NamedControls.h"

#include <QWidget>

class QPainter;
class QPushButton;
class QTextEdit;

// "Velquin Read Me": the read-me text loaded at start-up, with buttons that open the local and
// the online user guide. It prints as one document of as many pages as the text needs. Its
// controls are reached by name: "HelpField", "HelpBtn" and "OnlineBtn".
class HelpWndw : public QWidget, public NamedControls, public ReadMeView {
    Q_OBJECT
public:
    // The read-me window, created (hidden) when there is none.
    static HelpWndw* Instance();
    // Makes the window visible and brings it to the front.
    void Show();

    void HelpBtn_Action();
    void OnlineBtn_Action();
    void HandleResize();

    // The print driver's view of the window: one document page, drawn by one DrawPage call that
    // prints every page of the text onto g, starting new pages itself.
    int CountPages() const override { return 1; }
    void DrawPage(QPainter* g, int left, int top, int width, int height) override;

    ~HelpWndw() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    HelpWndw();
    void Open();

    // Filled once by the constructor.
    QTextEdit* HelpField = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* OnlineBtn = nullptr;
};
