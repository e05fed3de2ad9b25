#pragma once

#include "app/WidgetStateWindow.h"
#include "settings/WindowsHost.h"

#include <array>

// The main screen and the six main windows for the window states, through the window registry.
// A window that this build does not have stands as an empty window of size 0.
class QtWindowsHost : public WindowsHost {
public:
    ScreenGeometry MainScreen() override;
    StateWindow& Window(MainWindow which) override;
    StateWindow* ExistingWindow(MainWindow which) override;

    // Gives every main window its start-up place when the registry first creates it.
    static void PlaceWindowsWhenCreated();

private:
    std::array<WidgetStateWindow, kMainWindowCount> windows_;
};
