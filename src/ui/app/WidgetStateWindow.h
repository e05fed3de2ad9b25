/*
 * Lets code that knows only StateWindow read and set the place of a QWidget. It refers to the
 * widget without owning it, so the widget may be destroyed first.
 */
#pragma once

#include "settings/StateWindow.h"

#include <QPointer>
#include <QWidget>

// A Qt window as the window states see it; a missing window measures 0 and ignores moves.
class WidgetStateWindow : public StateWindow {
public:
    explicit WidgetStateWindow(QWidget* window = nullptr) : window_(window) {}

    // Null when no widget was given or it has since been destroyed.
    QWidget* Widget() const { return window_; }

    int32_t ContentTop() const override;
    int32_t ContentLeft() const override;
    int32_t ContentWidth() const override;
    int32_t ContentHeight() const override;
    void SetContentTop(int32_t top) override;
    void SetContentLeft(int32_t left) override;
    void SetContentWidth(int32_t width) override;
    void SetContentHeight(int32_t height) override;
    WindowRect OuterBounds() const override;
    void SetOuterBounds(const WindowRect& bounds) override;
    int32_t MinWidth() const override;
    int32_t MinHeight() const override;

private:
    // Becomes null by itself when the widget is deleted.
    QPointer<QWidget> window_;
};
