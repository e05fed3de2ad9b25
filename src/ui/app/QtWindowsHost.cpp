/*
 * Translates between the window states' MainWindow values and the registry's AppWindow values, and
 * hands the states the primary screen's geometry and a wrapper for each window asked for. Lookups
 * go from MainWindow through KindOf to the registry; the creation observer goes the other way,
 * through MainWindowOf to gWindowsState. Both lookups share the slots in windows_, which are
 * refreshed on use.
 */
#include "app/QtWindowsHost.h"

#include "hub/WindowRegistry.h"
#include "settings/WindowsStateClass.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

AppWindow KindOf(MainWindow which) {
    switch (which) {
    case MainWindow::Plan:
        return AppWindow::Plan;
    case MainWindow::ESC:
        return AppWindow::ESC;
    case MainWindow::Calendar:
        return AppWindow::Calendar;
    case MainWindow::Database:
        return AppWindow::PatientDatabase;
    case MainWindow::Preview:
        return AppWindow::Preview;
    case MainWindow::Plot:
        return AppWindow::Plot;
    }
    return AppWindow::Plan;
}

// The inverse of KindOf for the six main windows; the two switches must agree, or a window is
// placed under another's state.
std::optional<MainWindow> MainWindowOf(AppWindow kind) {
    switch (kind) {
    case AppWindow::Plan:
        return MainWindow::Plan;
    case AppWindow::ESC:
        return MainWindow::ESC;
    case AppWindow::Calendar:
        return MainWindow::Calendar;
    case AppWindow::PatientDatabase:
        return MainWindow::Database;
    case AppWindow::Preview:
        return MainWindow::Preview;
    case AppWindow::Plot:
        return MainWindow::Plot;
    // The windows without a remembered place; every window is named, so that a new one is
    // placed here or not by choice.
    case AppWindow::Preferences:
    case AppWindow::About:
    case AppWindow::ReadMe:
    case AppWindow::Maker:
    case AppWindow::Tolerance:
    case AppWindow::Makeup:
    case AppWindow::Count:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ScreenGeometry QtWindowsHost::MainScreen() {
    ScreenGeometry geometry;
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, the caller gets ScreenGeometry's defaults.
    if (!screen) {
        return geometry;
    }
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    geometry.height = full.height();
    geometry.width = full.width();
    // With a 40-pixel panel along the top of a 1920x1080 screen, height is 1080, availHeight 1040
    // and availTop 40.
    geometry.availHeight = available.height();
    geometry.availWidth = available.width();
    geometry.availTop = available.top();
    geometry.availLeft = available.left();
    return geometry;
}

StateWindow& QtWindowsHost::Window(MainWindow which) {
    WidgetStateWindow& slot = windows_[static_cast<std::size_t>(which)];
    QWidget* window = WindowRegistry::Get(KindOf(which));
    // Rewrapped only when the registry's widget differs; the slot is assigned in place, so
    // references handed out earlier follow the change.
    if (slot.Widget() != window) {
        slot = WidgetStateWindow(window);
    }
    return slot;
}

StateWindow* QtWindowsHost::ExistingWindow(MainWindow which) {
    QWidget* window = WindowRegistry::Existing(KindOf(which));
    // Returns before touching the slot, which may still wrap an earlier widget.
    if (!window) {
        return nullptr;
    }
    WidgetStateWindow& slot = windows_[static_cast<std::size_t>(which)];
    if (slot.Widget() != window) {
        slot = WidgetStateWindow(window);
    }
    return &slot;
}

void QtWindowsHost::PlaceWindowsWhenCreated() {
    WindowRegistry::SetCreationObserver([](AppWindow kind, QWidget*) {
        // Kinds that map to nullopt, such as Preferences, are left unplaced.
        if (const std::optional<MainWindow> which = MainWindowOf(kind)) {
            gWindowsState.Place(*which);
        }
    });
}
