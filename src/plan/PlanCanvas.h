#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// A drawing surface: an optional fixed backdrop picture, then whatever paint draws over it.
// It takes no keyboard focus.
class PlanCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PlanCanvas(QWidget* parent = nullptr);

    void SetBackdrop(const QPixmap* picture);
    const QPixmap& Backdrop() const { return backdrop_; }

    std::function<void(QPainter& g)> paint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
};
