#pragma once

#include "settings/StateWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The six main windows, each reached through its single-instance accessor.
enum class MainWindow { Plan, ESC, Calendar, Database, Preview, Plot };
// The number of main windows (Plot is the last), which sizes every table kept per main window.
inline constexpr std::size_t kMainWindowCount = static_cast<std::size_t>(MainWindow::Plot) + 1;

// The main screen's full size and its available area (less task bars and docks).
struct ScreenGeometry {
    int32_t height = 0;
    int32_t width = 0;
    int32_t availHeight = 0;
    int32_t availWidth = 0;
    int32_t availTop = 0;
    int32_t availLeft = 0;
};

// The screens and windows the window states work on. The user interface installs it at
// start-up; Window creates the window when it does not exist yet (the plan window shown, the
// others hidden), ExistingWindow never does. Tests install fake screens and windows.
class WindowsHost {
public:
    virtual ~WindowsHost() = default;
    virtual ScreenGeometry MainScreen() = 0;
    virtual StateWindow& Window(MainWindow which) = 0;
    // The window when it exists, else nullptr. A host whose windows always exist (a test's)
    // need not override it.
    virtual StateWindow* ExistingWindow(MainWindow which) { return &Window(which); }
};

// nullptr until installed; the window-state operations that need windows then do nothing.
void SetWindowsHost(std::shared_ptr<WindowsHost> host);
WindowsHost* GetWindowsHost();
