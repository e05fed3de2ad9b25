#pragma once

#include <QString>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// Routes a chosen menu item by its name: first to the window it was chosen in (or the active
// window) when that window is a MenuHandler, then to the application's handler of that name.
// "FileQuit" without a window handler quits the program. A failure inside a handler is caught
// here and shown as one message; the program goes on.
class MenuDispatcher {
public:
    // What the application object carries out itself, installed by it for its lifetime: its
    // handler of an item by name (true when it had one) and File > Quit. Without them no item
    // reaches an application handler and "FileQuit" ends the event loop.
    struct ApplicationMenu {
        std::function<bool(const QString& itemName, int index)> handle;
        std::function<void()> quit;
    };
    static void SetApplicationMenu(ApplicationMenu menu);

    // True when some handler carried the item out.
    static bool Dispatch(QWidget* window, const QString& itemName, int index = 0);
    // Connects every named action of the bar's menus (the action's objectName is the item name)
    // to Dispatch for window, and each menu's opening to the window's EnableMenuItems.
    static void Attach(QMenuBar* bar, QWidget* window);
    static void Attach(QMenu* menu, QWidget* window);
    // Asks window (when a MenuHandler) to enable its items.
    static void EnableMenuItems(QWidget* window);
};
