#include "kit/ScreenFit.h"

#include "kit/NamedControls.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QRect PlaceInside(QRect frame, QRect available) {
    if (available.isEmpty()) {
        return frame;
    }
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (frame.right() > available.right()) {
        frame.moveRight(available.right());
    }
    if (frame.bottom() > available.bottom()) {
        frame.moveBottom(available.bottom());
    }
    if (frame.left() < available.left()) {
        frame.moveLeft(available.left());
    }
    if (frame.top() < available.top()) {
        frame.moveTop(available.top());
    }
    return frame;
}

namespace {

QMargins FramedMargins(const QWidget* window) {
    if (!window->isVisible() || !window->windowHandle() ||
        window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return {};
    }
    return window->windowHandle()->frameMargins();
}

bool IsKeptWindow(const QWidget* widget) {
    if (!widget || !widget->isWindow()) {
        return false;
    }
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

constexpr const char* kScrollsProperty = "velquinScrollsInScreen";

// Keeps the control that takes the focus in view, however the focus came to it (Tab, an access
// key, a click, the program).
void FollowFocus(QScrollArea* scroll) {
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now)) {
            // The whole control, not only its text cursor as ensureWidgetVisible would.
            const QRect place(now->mapTo(scroll->widget(), QPoint()), now->size());
            scroll->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 8,
                                  place.height() / 2 + 8);
        }
    });
}

// Gives window's content a scroll area, once, and lets the window be resized up to its whole
// size.
void MakeScrollable(QWidget* window) {
    const QSize whole = window->size();
    if (!window->property(kScrollsProperty).toBool()) {
        window->setProperty(kScrollsProperty, true);
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            if (QWidget* content = main->centralWidget();
                content && !qobject_cast<QScrollArea*>(content)) {
                main->takeCentralWidget();
                auto* scroll = new QScrollArea(main);
                scroll->setObjectName(content->objectName() + QStringLiteral("Scroll"));
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setFocusPolicy(Qt::NoFocus);
                scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                scroll->setWidget(content);
                FollowFocus(scroll);
                main->setCentralWidget(scroll);
            }
            if (QLayout* layout = main->layout()) {
                layout->setSizeConstraint(QLayout::SetDefaultConstraint);
            }
        } else if (!window->layout()) {
            // A dialog laid out in pixels: its controls move, in their places, onto a page that
            // scrolls.
            auto* page = new QWidget;
            page->setObjectName(window->objectName() + QStringLiteral("Page"));
            page->setFixedSize(whole);
            const QObjectList children = window->children();
            for (QObject* object : children) {
                auto* child = qobject_cast<QWidget*>(object);
                if (!child || child->isWindow()) {
                    continue;
                }
                const bool hidden = child->isHidden();
                const QRect place = child->geometry();
                child->setParent(page);
                child->setGeometry(place);
                child->setVisible(!hidden);
            }
            controls::ChainInReadingOrder(page);
            auto* scroll = new QScrollArea(window);
            scroll->setObjectName(window->objectName() + QStringLiteral("Scroll"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setFocusPolicy(Qt::NoFocus);
            scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            scroll->setWidget(page);
            FollowFocus(scroll);
            auto* layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(scroll);
            scroll->show();
        }
    }
    window->setMinimumSize(std::min(whole.width(), 320), std::min(whole.height(), 240));
    window->setMaximumSize(window->maximumSize().expandedTo(whole));
}

// Set on a dialog this file centred over its window, so that the later passes centre it again
// (its size known only once it is shown), and never one the program placed itself.
constexpr const char* kCentredProperty = "velquinCentredOverItsWindow";

// A dialog of a window that is shown where the toolkit or the window system puts it: the
// program did not move it itself before it was shown.
bool FollowsItsWindow(const QWidget* widget) {
    if (widget->windowType() != Qt::Dialog || !widget->parentWidget() ||
        !widget->parentWidget()->window()->isVisible()) {
        return false;
    }
    return widget->property(kCentredProperty).toBool() || !widget->testAttribute(Qt::WA_Moved);
}

class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (IsKeptWindow(widget)) {
                Keep(widget);
                // Again once the window system has framed it, whose frame is known only then.
                QPointer<QWidget> shown(widget);
                for (const int wait : {0, 250}) {
                    QTimer::singleShot(wait, this, [shown] {
                        if (shown && shown->isVisible()) {
                            Keep(shown);
                        }
                    });
                }
            }
        } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            // Shown again, a dialog the user has moved meanwhile is centred again only when the
            // program leaves it unplaced.
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->property(kCentredProperty).isValid()) {
                widget->setProperty(kCentredProperty, QVariant());
                widget->setAttribute(Qt::WA_Moved, false);
            }
        }
        return false;
    }

private:
    static void Keep(QWidget* widget) {
        if (FollowsItsWindow(widget)) {
            PlaceOverItsWindow(widget);
        }
        KeepInsideScreen(widget);
    }
};

} // namespace

QMargins FrameMarginsOf(const QWidget* window) {
    if (!window) {
        return {};
    }
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return {};
    }
    if (const QMargins own = FramedMargins(window); !own.isNull()) {
        return own;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && IsKeptWindow(other)) {
            if (const QMargins margins = FramedMargins(other); !margins.isNull()) {
                return margins;
            }
        }
    }
    return {};
}

void KeepInsideScreen(QWidget* window) {
    if (!IsKeptWindow(window)) {
        return;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QMargins margins = FrameMarginsOf(window);
    const QRect frame = window->geometry().marginsAdded(margins);
    const QRect placed = PlaceInside(frame, available);
    if (placed.size() != frame.size()) {
        const QSize cut = placed.marginsRemoved(margins).size();
        // A window that can be resized and whose least size fits lays itself out anew at the
        // smaller size; one of a fixed size, or that cannot be made small enough, scrolls.
        const bool fixed = window->minimumSize() == window->maximumSize();
        if (fixed || window->minimumWidth() > cut.width() ||
            window->minimumHeight() > cut.height()) {
            MakeScrollable(window);
        }
        window->resize(cut);
    }
    if (placed.topLeft() != frame.topLeft()) {
        // A window's position is its frame's corner.
        window->move(placed.topLeft());
    }
}

namespace {

QPointer<ScreenKeeper>& Keeper() {
    static QPointer<ScreenKeeper> keeper;
    return keeper;
}

} // namespace

QRect CentredOver(QSize frame, QRect owner, QRect available) {
    QRect placed(QPoint(), frame);
    placed.moveCenter(owner.center());
    return PlaceInside(placed, available);
}

void PlaceOverItsWindow(QWidget* dialog) {
    if (!dialog || !dialog->isWindow() || !dialog->parentWidget()) {
        return;
    }
    const QWidget* owner = dialog->parentWidget()->window();
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen || !owner->isVisible()) {
        return;
    }
    const QMargins margins = FrameMarginsOf(dialog);
    const QRect frame = dialog->geometry().marginsAdded(margins);
    const QRect placed =
        CentredOver(frame.size(), owner->frameGeometry(), screen->availableGeometry());
    if (placed.topLeft() != frame.topLeft()) {
        dialog->move(placed.topLeft());
    }
    dialog->setProperty(kCentredProperty, true);
}

QWidget* OwnerForDialog() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // The front-most of the program's windows: the last shown that is still shown.
    QWidget* owner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && IsKeptWindow(window) &&
            (!owner || window->windowType() == Qt::Window)) {
            owner = window;
        }
    }
    return owner;
}

void KeepWindowsInsideScreens() {
    if (!Keeper()) {
        Keeper() = new ScreenKeeper(qApp);
        qApp->installEventFilter(Keeper());
    }
}

void StopKeepingWindowsInsideScreens() {
    // A filter deleted is taken off the application's filters, its pending checks with it.
    delete Keeper().data();
}
