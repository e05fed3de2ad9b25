#pragma once

#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

// Routes a chosen menu item by its name: first to the window it was chosen in (or the active
// window) when that window is a MenuHandler, then to the application object's handler of that
// name. "FileQuit" without a window handler quits the program. A failure inside a handler is
// caught here and shown as one message; the program goes on.
class MenuDispatcher {
public:
    // True when some handler carried the item out.
    static bool Dispatch(QWidget* window, const QString& itemName, int index = 0);
    // Connects every named action of the bar's menus (the action's objectName is the item name)
    // to Dispatch for window, and each menu's opening to the window's EnableMenuItems.
    static void Attach(QMenuBar* bar, QWidget* window);
    static void Attach(QMenu* menu, QWidget* window);
    // Asks window (when a MenuHandler) to enable its items.
    static void EnableMenuItems(QWidget* window);
};
