#pragma once

#include "hub/AppWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Single instances of the program's windows. Each window kind has a factory, installed at
// start-up by the code that builds the window; the first access creates the window through it
// and keeps it until the window is destroyed. The factory only constructs; a window that is an
// OpenEventHandler has its Open called after it is registered, so a nested access during the
// opening returns this window and never builds a second one.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    // Replaces the factory of a kind; an empty factory means the window does not exist in this
    // build, so its accessor returns nothing.
    static void SetFactory(AppWindow kind, Factory factory);
    static bool HasFactory(AppWindow kind);

    // The window's instance, created when none exists; nullptr without a factory, while the
    // kind is being created, or once creation is blocked.
    static QWidget* Get(AppWindow kind);
    // The instance when it exists; never creates one.
    static QWidget* Existing(AppWindow kind);
    // Whether the instance exists and is visible; never creates one.
    static bool IsVisible(AppWindow kind);

    // Called once for every window the registry creates, after its Open; the window states
    // install it to give a main window its start-up place. An empty observer removes it.
    using CreationObserver = std::function<void(AppWindow, QWidget*)>;
    static void SetCreationObserver(CreationObserver observer);

    // While the program quits (and while the user has chosen to quit) no window is created
    // again.
    static void BlockCreation(bool blocked);
    static bool CreationBlocked();

    // The user's choice to quit, set by the plan window's quit confirmation: while it is up no
    // window is created, and closing the plan window ends the program.
    static void SetQuitting(bool quitting);
    static bool Quitting();
    // True while File > Quit closes every window, so the plan window knows the user already
    // chose to quit and asks nothing.
    static void SetQuittingFromMenu(bool quitting);
    static bool QuittingFromMenu();

    // Forgets every factory and instance (the instances are deleted), lifts the block and the
    // choice to quit; the creation observer stays. For tests.
    static void Reset();

private:
    struct Slot {
        Factory factory;
        QPointer<QWidget> instance;
        bool creating = false;
    };
    static Slot& SlotOf(AppWindow kind);
};

// Shows a window and brings it to the front.
void ShowWindow(QWidget* window);
// Shows a window modal within parent and returns once it is hidden again; a dialog runs its own
// loop. Nothing when there is no window or it is already shown.
void RunModalWithin(QWidget* window, QWidget* parent);
