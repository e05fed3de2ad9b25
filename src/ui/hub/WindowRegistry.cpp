/*
 * Builds each window of the program on first demand, hands the same one back until it is
 * destroyed, and shows windows, plain or modal. A request goes through a static table of slots
 * indexed by kind: an existing instance is returned at once; otherwise the factory runs and its
 * result is stored, opened, and then passed to the creation observer. The creation block and the
 * choice to quit each stop new windows, while existing ones stay reachable.
 */
#include "hub/WindowRegistry.h"

#include "hub/OpenEventHandler.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

#include <array>
#include <utility>

namespace {

bool gCreationBlocked = false;
bool gQuitting = false;
bool gQuittingFromMenu = false;

WindowRegistry::CreationObserver& Observer() {
    static WindowRegistry::CreationObserver observer;
    return observer;
}

} // namespace

// The kind is used as an index unchecked, so its value must lie from 0 to kAppWindowCount - 1.
WindowRegistry::Slot& WindowRegistry::SlotOf(AppWindow kind) {
    static std::array<Slot, kAppWindowCount> table;
    return table[static_cast<std::size_t>(kind)];
}

void WindowRegistry::SetFactory(AppWindow kind, Factory factory) {
    SlotOf(kind).factory = std::move(factory);
}

bool WindowRegistry::HasFactory(AppWindow kind) {
    return static_cast<bool>(SlotOf(kind).factory);
}

QWidget* WindowRegistry::Get(AppWindow kind) {
    Slot& slot = SlotOf(kind);
    if (slot.instance) {
        return slot.instance;
    }
    if (!slot.factory || slot.creating || CreationBlocked()) {
        return nullptr;
    }
    // A factory that asks for its own kind gets nullptr instead of recursing. The catch clears the
    // mark, since a throw would otherwise leave the kind refused until Reset.
    slot.creating = true;
    QWidget* window = nullptr;
    try {
        window = slot.factory();
    } catch (...) {
        slot.creating = false;
        throw;
    }
    slot.creating = false;
    if (!window) {
        return nullptr;
    }
    slot.instance = window;
    if (auto* opening = dynamic_cast<OpenEventHandler*>(window)) {
        opening->Open();
    }
    // Open may have destroyed the window; the QPointer is then null, the observer is not called
    // and the caller gets nullptr.
    if (slot.instance && Observer()) {
        Observer()(kind, slot.instance);
    }
    return slot.instance;
}

void WindowRegistry::SetCreationObserver(CreationObserver observer) {
    Observer() = std::move(observer);
}

QWidget* WindowRegistry::Existing(AppWindow kind) {
    return SlotOf(kind).instance;
}

bool WindowRegistry::IsVisible(AppWindow kind) {
    QWidget* window = Existing(kind);
    return window && window->isVisible();
}

void WindowRegistry::BlockCreation(bool blocked) {
    gCreationBlocked = blocked;
}

bool WindowRegistry::CreationBlocked() {
    // Once the user has chosen to quit, closing windows must not bring others back.
    return gCreationBlocked || gQuitting;
}

void WindowRegistry::SetQuitting(bool quitting) {
    gQuitting = quitting;
}

bool WindowRegistry::Quitting() {
    return gQuitting;
}

void WindowRegistry::SetQuittingFromMenu(bool quitting) {
    gQuittingFromMenu = quitting;
}

bool WindowRegistry::QuittingFromMenu() {
    return gQuittingFromMenu;
}

void WindowRegistry::Reset() {
    for (int i = 0; i < kAppWindowCount; ++i) {
        Slot& slot = SlotOf(static_cast<AppWindow>(i));
        // Emptied before the delete, so that code run by the window's destruction cannot build
        // this kind again.
        slot.factory = {};
        delete slot.instance.data();
        slot.instance = nullptr;
        slot.creating = false;
    }
    gCreationBlocked = false;
    gQuitting = false;
    gQuittingFromMenu = false;
}

void RunModalWithin(QWidget* window, QWidget* parent) {
    if (!window || window->isVisible()) {
        return;
    }
    if (parent && window->parentWidget() != parent) {
        // Qt::Dialog keeps the window a top-level one; with a parent alone it could be embedded in
        // it.
        window->setParent(parent, window->windowFlags() | Qt::Dialog);
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->exec();
        return;
    }
    window->setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    // Hidden, closed or destroyed: the modal showing is over.
    struct HideWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) {
                loop->quit();
            }
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QWidget> alive(window);
    window->show();
    // The window may be hidden again by now, and a quit sent before exec is lost, so entering the
    // loop then could wait forever.
    if (window->isVisible()) {
        loop.exec();
    }
    if (alive) {
        alive->removeEventFilter(&watcher);
    }
}

void ShowWindow(QWidget* window) {
    if (!window) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}
