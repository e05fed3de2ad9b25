#pragma once

#include <QLabel>
#include <QWidget>

#include <cstdint>

// The small progress window that stands on the screen while the program starts: a backdrop and
// one centred line of progress text. It takes no input and cannot be closed by the user; start-up
// hides it and the hidden instance stays for the rest of the run.
class LaunchWndw : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 225;

    // The single instance, created hidden on first use.
    static LaunchWndw* Instance();
    // The instance when it exists.
    static LaunchWndw* Existing();

    QLabel* Message() const { return message_; }
    // Writes a progress line: the label's text, then the line's strip repainted at once.
    void ShowLine(const QString& text);
    // Repaints the whole window now, so that a new text is seen while start-up goes on.
    void UpdateWindow();
    void Init();

    int32_t offset = 0;

signals:
    // Every progress line written, in order.
    void LineShown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LaunchWndw();
    void CentreOnMainScreen();

    QLabel* message_ = nullptr;
};
