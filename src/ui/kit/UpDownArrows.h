#pragma once

#include <QWidget>

class QToolButton;

// A pair of small step buttons beside a numeric field: the upper one raises the value, the lower
// one lowers it. Holding a button repeats its step. The arrows never take the keyboard focus, so
// stepping leaves the caret where it was.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};
