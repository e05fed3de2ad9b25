#pragma once

// The program's single-instance windows that other code reaches through the window registry.
enum class AppWindow {
    Plan,            // VelquinWndw
    ESC,             // ESCWndw
    Calendar,        // CalendarWndw
    PatientDatabase, // PatientDatabaseWndw
    Preview,         // PreviewWndw
    Plot,            // PlotWndw
    Preferences,     // VelquinPrefsWndw1
    About,           // VelquinAboutWndw
    ReadMe,          // HelpWndw
    Maker,           // DravikWndw
    Tolerance,       // ToleranceWndw, shown modal within the plan window
    Makeup,          // MakeupWndw, shown modal within the plan window
    // Not a window: the number of windows above it. A new window goes before it, so that the
    // registry's table grows with the enumeration.
    Count,
};

inline constexpr int kAppWindowCount = static_cast<int>(AppWindow::Count);
