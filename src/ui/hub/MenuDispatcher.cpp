/*
 * Carries a menu choice from a QAction to the code that handles it. Attach connects the actions
 * once; each click then enters Dispatch, which tries the front window, the installed application
 * menu and finally the built-in quit, stopping at the first that accepts. The application menu is
 * one shared object, replaced as a whole by SetApplicationMenu.
 */
#include "hub/MenuDispatcher.h"

#include "base/UserAlerts.h"
#include "hub/MenuHandler.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <exception>
#include <utility>

namespace {

MenuDispatcher::ApplicationMenu& Application() {
    static MenuDispatcher::ApplicationMenu menu;
    return menu;
}

// A child widget is resolved to its top-level window. The result may be null when no window of the
// program is active; the callers' dynamic_cast then gives null too.
QWidget* FrontWindow(QWidget* window) {
    if (window) {
        return window->window();
    }
    return QApplication::activeWindow();
}

void ReportFailure(const QString& itemName, const char* what) {
    std::string text = "The command " + itemName.toStdString() + " could not be completed";
    if (what && *what) {
        text += ": ";
        text += what;
    } else {
        text += " because of an unexpected error.";
    }
    ShowMessage(text);
}

} // namespace

void MenuDispatcher::SetApplicationMenu(ApplicationMenu menu) {
    Application() = std::move(menu);
}

// False means either that nobody took the item or that a handler threw, in which case the message
// has already been shown.
bool MenuDispatcher::Dispatch(QWidget* window, const QString& itemName, int index) {
    try {
        QWidget* front = FrontWindow(window);
        if (auto* handler = dynamic_cast<MenuHandler*>(front)) {
            if (handler->HandleMenuItem(itemName)) {
                return true;
            }
        }
        // Copied: a handler may install another application menu while it runs.
        const ApplicationMenu application = Application();
        if (application.handle && application.handle(itemName, index)) {
            return true;
        }
        // Reached only after both handlers declined, so a window can keep the program open by
        // returning true for this item.
        if (itemName == QLatin1String("FileQuit")) {
            if (application.quit) {
                application.quit();
            } else {
                QCoreApplication::quit();
            }
            return true;
        }
    } catch (const std::exception& failure) {
        ReportFailure(itemName, failure.what());
    } catch (...) {
        ReportFailure(itemName, nullptr);
    }
    return false;
}

void MenuDispatcher::EnableMenuItems(QWidget* window) {
    try {
        if (auto* handler = dynamic_cast<MenuHandler*>(FrontWindow(window))) {
            handler->EnableMenuItems();
        }
    } catch (const std::exception& failure) {
        ReportFailure(QStringLiteral("EnableMenuItems"), failure.what());
    } catch (...) {
        ReportFailure(QStringLiteral("EnableMenuItems"), nullptr);
    }
}

// Call it once for a menu, after its actions are in place: a second call would connect them again
// and run each choice twice, and actions added later are not connected.
void MenuDispatcher::Attach(QMenu* menu, QWidget* window) {
    if (!menu) {
        return;
    }
    // If the window is destroyed before the menu, the pointer is null and the item goes to the
    // active window instead.
    QPointer<QWidget> target(window);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [target] { MenuDispatcher::EnableMenuItems(target); });
    const QList<QAction*> actions = menu->actions();
    // The index passed on is the place in this menu, separators and submenus included: in Open,
    // separator, Save, the last gets 2. A submenu counts from 0 again.
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->menu()) {
            Attach(action->menu(), window);
            continue;
        }
        if (action->isSeparator() || action->objectName().isEmpty()) {
            continue;
        }
        const QString name = action->objectName();
        QObject::connect(action, &QAction::triggered, action,
                         [target, name, i] { MenuDispatcher::Dispatch(target, name, i); });
    }
}

void MenuDispatcher::Attach(QMenuBar* bar, QWidget* window) {
    if (!bar) {
        return;
    }
    for (QAction* action : bar->actions()) {
        if (action->menu()) {
            Attach(action->menu(), window);
        }
    }
}
