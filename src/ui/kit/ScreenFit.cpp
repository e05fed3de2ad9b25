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

class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (IsKeptWindow(widget)) {
                KeepInsideScreen(widget);
                // Again once the window system has framed it, whose frame is known only then.
                QPointer<QWidget> shown(widget);
                for (const int wait : {0, 250}) {
                    QTimer::singleShot(wait, this, [shown] {
                        if (shown && shown->isVisible()) {
                            KeepInsideScreen(shown);
                        }
                    });
                }
            }
        }
        return false;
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
