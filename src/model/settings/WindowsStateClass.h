#pragma once

#include "settings/WindowsHost.h"

#include <array>
#include <cstdint>

class BinaryStream;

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
    // window is kept inside the available area, its top-left corner first. Only the plan and
    // ESC windows are reached (and so created): start-up shows both right afterwards. The
    // others that exist are placed now; one that does not is placed by Place when it is first
    // created.
    void Init();
    // Puts a window that has just been created at its place of the start-up layout, kept on
    // the screen, the first time in a run only: a window closed and opened again comes up where
    // its own layout puts it. Nothing before Init has laid the windows out, nor for a window
    // that does not exist.
    void Place(MainWindow which);
    // Moves each existing window to its recorded content position and sizes the graphs window.
    void Install();
    // Reads a window-states record. A header other than "Velquin Window States" (letter case
    // aside) beeps, shows the damage message and changes nothing; a stream that ends early
    // throws BinaryStreamError and changes nothing.
    void Read(BinaryStream& stream);
    void Write(BinaryStream& stream) const;
    // Limits a content top and left so that the window lies inside the available area as last
    // measured (never above or left of it, nor of pixel 1).
    void ValidateTopLeft(const StateWindow& window, int32_t& top, int32_t& left) const;
    // Measures the screen again, validates every recorded position and brings an existing
    // graphs window up to its minimum size.
    void ValidateAll();
    // Records every existing window's current content top and left.
    void UpdateAll();

private:
    // Sets a window's outer top-left from its two fields, kept on the screen.
    void PlaceAt(StateWindow& window, int32_t& top, int32_t& left);
    void PlacePreview(StateWindow& preview);
    // Which windows have had their start-up place, by MainWindow.
    std::array<bool, kMainWindowCount> placed_{};
    bool laidOut_ = false;

    void MeasureMainScreen();
    // Moves an outer top-left so that a window of that outer size lies in the available area.
    void KeepOnScreen(int32_t& top, int32_t& left, int32_t outerWidth, int32_t outerHeight) const;
};

extern WindowsStateClass gWindowsState;
