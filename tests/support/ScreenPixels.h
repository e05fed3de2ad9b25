#pragma once

// What a window shows against what it would show painted afresh, for tests of windows that
// repaint only what changed: on the offscreen platform a top-level window's screen is its
// backing store, which keeps every pixel a partial paint left alone. And the parts of a widget
// its paint events covered.

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace gui {

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines
// define them.
inline double Luminance(QColor color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

inline double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels the screen shows of widget, as the window's last paints left them.
inline QImage Shown(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->screen()
        ->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels of widget when its whole window is painted afresh now.
inline QImage Fresh(const QWidget* widget) {
    QWidget* window = widget->window();
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// The union of the regions of the paint events a widget receives while this lives, in the
// widget's coordinates.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintedRegion() override { widget_->removeEventFilter(this); }

    QRegion region;
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }

private:
    QWidget* widget_;
};

} // namespace gui
