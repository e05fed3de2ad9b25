#pragma once

#include <cstdint>

class BinaryStream;
class StateWindow;

// Where the six main windows of a run stand, the graphs window's size, and the main screen's
// measurements, in screen pixels.
class WindowsStateClass {
public:
    int32_t CalendarWndwLeft = 0;
    int32_t CalendarWndwTop = 0;
    int32_t DatabaseWndwLeft = 0;
    int32_t DatabaseWndwTop = 0;
    int32_t ESCWndwLeft = 0;
    int32_t ESCWndwTop = 0;
    int32_t PreviewWndwLeft = 0;
    int32_t PreviewWndwTop = 0;
    int32_t VelquinWndwLeft = 0;
    int32_t VelquinWndwTop = 0;
    int32_t PlotWndwTop = 0;
    int32_t PlotWndwLeft = 0;
    int32_t PlotWndwWidth = 0;
    int32_t PlotWndwHeight = 0;
    int32_t mainScreenHeight = 0;
    int32_t mainScreenWidth = 0;
    int32_t mainScreenAvailHeight = 0;
    int32_t mainScreenAvailWidth = 0;
    int32_t mainScreenAvailTop = 0;
    int32_t mainScreenAvailLeft = 0;
    int32_t mainScreenRight = 0;
    int32_t mainScreenBottom = 0;

    // Lays the six windows out on the main screen (plan and ESC side by side, centred; the
    // others cascaded from the plan window) and records their outer top-left corners. Every
    // window is kept inside the available area, its top-left corner first.
    void Init();
    // Moves each window to its recorded content position and sizes the graphs window.
    void Install();
    // Reads a window-states record. A header other than "Velquin Window States" (letter case
    // aside) beeps, shows the damage message and changes nothing; a stream that ends early
    // throws BinaryStreamError and changes nothing.
    void Read(BinaryStream& stream);
    void Write(BinaryStream& stream) const;
    // Limits a content top and left so that the window lies inside the available area as last
    // measured (never above or left of it, nor of pixel 1).
    void ValidateTopLeft(const StateWindow& window, int32_t& top, int32_t& left) const;
    // Measures the screen again, validates every recorded position and brings the graphs window
    // up to its minimum size.
    void ValidateAll();
    // Records every window's current content top and left.
    void UpdateAll();

private:
    void MeasureMainScreen();
    // Moves an outer top-left so that a window of that outer size lies in the available area.
    void KeepOnScreen(int32_t& top, int32_t& left, int32_t outerWidth, int32_t outerHeight) const;
};

extern WindowsStateClass gWindowsState;
