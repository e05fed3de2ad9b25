#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

// A drawing surface: an optional fixed backdrop picture, then whatever paint draws over it.
// It takes no keyboard focus.
class PlanCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PlanCanvas(QWidget* parent = nullptr);

    void SetBackdrop(const QPixmap* picture);
    const QPixmap& Backdrop() const { return backdrop_; }

    std::function<void(QPainter& g)> paint;
    // What paint draws now, in one text (its words, colours and font), for a canvas that is
    // refreshed rather than marked: a refresh whose look is the one painted marks nothing.
    std::function<QString()> look;

    // Marks the canvas for painting when its look differs from the one last painted or marked
    // (every time when it has no look). Hidden, it marks nothing, since showing paints it.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A backdrop without transparency that covers the whole canvas hides what lies behind it:
    // the parent's background is then not painted under the canvas.
    void UpdateOpaque();

    QPixmap backdrop_;
    std::optional<QString> shownLook_;
};
