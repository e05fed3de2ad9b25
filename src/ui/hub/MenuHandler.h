#pragma once

#include <QString>

// A window that answers menu items itself. The menu dispatcher offers every chosen item to the
// window in front first; only when it returns false does the application's handler of that
// name run.
class MenuHandler {
public:
    virtual ~MenuHandler() = default;
    // True when the window carried out the item.
    virtual bool HandleMenuItem(const QString& itemName) = 0;
    // Enables the window's own items before a menu of its bar opens.
    virtual void EnableMenuItems() {}
};
