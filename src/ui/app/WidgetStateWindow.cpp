/*
 * Measures and moves a top-level widget in two ways: the content functions use its geometry, which
 * leaves out the title bar and borders, and the outer bounds use the frame around it. Each
 * function tests window_ first, since the pointer turns null when the widget is destroyed.
 */
#include "app/WidgetStateWindow.h"

#include <algorithm>

int32_t WidgetStateWindow::ContentTop() const {
    return window_ ? window_->geometry().top() : 0;
}

int32_t WidgetStateWindow::ContentLeft() const {
    return window_ ? window_->geometry().left() : 0;
}

int32_t WidgetStateWindow::ContentWidth() const {
    return window_ ? window_->width() : 0;
}

int32_t WidgetStateWindow::ContentHeight() const {
    return window_ ? window_->height() : 0;
}

void WidgetStateWindow::SetContentTop(int32_t top) {
    if (window_) {
        QRect area = window_->geometry();
        // moveTop shifts the whole rectangle and keeps its height; setTop would move only the
        // upper edge and so resize the window.
        area.moveTop(top);
        window_->setGeometry(area);
    }
}

void WidgetStateWindow::SetContentLeft(int32_t left) {
    if (window_) {
        QRect area = window_->geometry();
        area.moveLeft(left);
        window_->setGeometry(area);
    }
}

void WidgetStateWindow::SetContentWidth(int32_t width) {
    if (window_) {
        // A negative width becomes 0 and the height stays as it is.
        window_->resize(std::max(width, 0), window_->height());
    }
}

void WidgetStateWindow::SetContentHeight(int32_t height) {
    if (window_) {
        window_->resize(window_->width(), std::max(height, 0));
    }
}

WindowRect WidgetStateWindow::OuterBounds() const {
    if (!window_) {
        return {};
    }
    const QRect frame = window_->frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

// With a frame of 810 by 640 around a content of 800 by 600, the extras are 10 and 40, so bounds
// of 500 by 400 give a content of 490 by 360. Bounds smaller than the frame's own thickness would
// come out negative; the window's minimum size then takes over.
void WidgetStateWindow::SetOuterBounds(const WindowRect& bounds) {
    if (!window_) {
        return;
    }
    // move() places the frame's corner; the frame's thickness stays what the window system gives.
    const QRect frame = window_->frameGeometry();
    const int extraWidth = frame.width() - window_->width();
    const int extraHeight = frame.height() - window_->height();
    window_->move(bounds.left, bounds.top);
    window_->resize(std::max(bounds.width - extraWidth, window_->minimumWidth()),
                    std::max(bounds.height - extraHeight, window_->minimumHeight()));
}

int32_t WidgetStateWindow::MinWidth() const {
    return window_ ? window_->minimumWidth() : 0;
}

int32_t WidgetStateWindow::MinHeight() const {
    return window_ ? window_->minimumHeight() : 0;
}
