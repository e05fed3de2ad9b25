#pragma once

#include <cstdint>

// A rectangle in screen pixels, origin at the top-left corner of the main screen.
struct WindowRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One of the six main windows as the window states see it. Content coordinates describe the
// area inside the title bar and border; the outer bounds include the frame.
class StateWindow {
public:
    virtual ~StateWindow() = default;

    virtual int32_t ContentTop() const = 0;
    virtual int32_t ContentLeft() const = 0;
    virtual int32_t ContentWidth() const = 0;
    virtual int32_t ContentHeight() const = 0;
    virtual void SetContentTop(int32_t top) = 0;
    virtual void SetContentLeft(int32_t left) = 0;
    virtual void SetContentWidth(int32_t width) = 0;
    virtual void SetContentHeight(int32_t height) = 0;

    virtual WindowRect OuterBounds() const = 0;
    virtual void SetOuterBounds(const WindowRect& bounds) = 0;

    virtual int32_t MinWidth() const = 0;
    virtual int32_t MinHeight() const = 0;
};
