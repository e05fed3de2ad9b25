/*
 * Shows one month square, passes its input to functions set from outside, and presents it to
 * screen readers as a list with one item. Repainting rests on shown_, the last known face of the
 * month: Refresh and paintEvent compare it with the present face and mark only the difference. The
 * outside functions can be emptied at any time, so they are tested before use. The accessible
 * objects keep no data of their own; they ask the canvas each time, through a factory that the
 * first canvas installs.
 */
#include "calendar/MonthCanvas.h"

#include "kit/AccessibleText.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// The item finds its canvas as its parent, so it must not be given another one. While a canvas is
// being destroyed its children go after its own class part has ended; the cast then gives null,
// and the callers test for that.
MonthCanvas* CanvasOf(QObject* item) {
    return item ? qobject_cast<MonthCanvas*>(item->parent()) : nullptr;
}

// The cursor's day: a list item named by the day in words, where the day's square is.
class CursorDayAccessible : public QAccessibleObject {
public:
    explicit CursorDayAccessible(CursorDayItem* item) : QAccessibleObject(item) {}

    bool isValid() const override { return QAccessibleObject::isValid() && Canvas(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Canvas());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override {
        MonthCanvas* canvas = Canvas();
        return canvas && canvas->window() ? canvas->window()->windowHandle() : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        MonthCanvas* canvas = Canvas();
        if (t == QAccessible::Name && canvas && canvas->cursorDay) {
            return canvas->cursorDay(canvas->Slot());
        }
        return {};
    }
    QRect rect() const override {
        MonthCanvas* canvas = Canvas();
        const QRect day = canvas ? canvas->CursorDayRect() : QRect();
        // Screen readers work in screen coordinates, so the corner is mapped from the canvas while
        // the size stays as it is.
        return day.isEmpty() ? QRect() : QRect(canvas->mapToGlobal(day.topLeft()), day.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        MonthCanvas* canvas = Canvas();
        // The day's words are empty while the cursor is in another month. The item then reports
        // itself invisible, neither selected nor focused, so a month without the cursor offers no
        // day.
        const bool shown = canvas && canvas->isVisible() && !text(QAccessible::Name).isEmpty();
        s.invisible = !shown;
        s.focusable = true;
        s.selectable = true;
        s.selected = shown;
        s.focused = shown && canvas->hasFocus();
        return s;
    }

private:
    MonthCanvas* Canvas() const { return CanvasOf(object()); }
};

// A month: a list named by its month and year, whose one item is the cursor's day.
class MonthAccessible : public QAccessibleWidget {
public:
    explicit MonthAccessible(MonthCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}

    // Stays 1 even when the cursor is in another month; the item then tells its absence through
    // its state, and the list's structure does not change as the cursor moves.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Canvas()->CursorItem()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Canvas()->CursorItem() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QRect day = Canvas()->CursorDayRect();
        // The point comes in screen coordinates and the square is in canvas pixels, so the point
        // is mapped first. Anywhere outside the cursor's day there is no child.
        return !day.isEmpty() && day.contains(Canvas()->mapFromGlobal(QPoint(x, y))) ? child(0)
                                                                                     : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Canvas()->hasFocus() && !Canvas()->CursorDayRect().isEmpty() ? child(0) : nullptr;
    }

private:
    MonthCanvas* Canvas() const { return static_cast<MonthCanvas*>(widget()); }
};

// Qt hands over class names as plain text, so renaming either class without changing the text here
// loses its interface. Null leaves the object to Qt's other factories.
QAccessibleInterface* MonthAccessibles(const QString& className, QObject* object) {
    if (className == QLatin1String("MonthCanvas") && object && object->isWidgetType()) {
        return new MonthAccessible(static_cast<MonthCanvas*>(object));
    }
    if (className == QLatin1String("CursorDayItem") && CanvasOf(object)) {
        return new CursorDayAccessible(static_cast<CursorDayItem*>(object));
    }
    return nullptr;
}

} // namespace

MonthCanvas::MonthCanvas(int slot, QWidget* parent)
    : QWidget(parent), slot_(slot), cursorItem_(new CursorDayItem(this)) {
    // The initialiser of a static local runs once, so the factory is installed a single time
    // however many canvases are made.
    static const bool installed = [] {
        QAccessible::installFactory(MonthAccessibles);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MonthCanvas::Detach() {
    paint = nullptr;
    face = nullptr;
    key = nullptr;
    focus = nullptr;
    cursorDay = nullptr;
}

QRect MonthCanvas::CursorDayRect() const {
    if (!face) {
        return {};
    }
    // Cells without a day are empty and are passed over; the first day flagged as the cursor's
    // gives the square.
    for (const std::optional<MonthDayFace>& day : face(slot_).days) {
        if (day && day->cursor) {
            return QRect(day->x, day->y, day->width, day->height);
        }
    }
    return {};
}

// The new name is sent before the focus, and the focus only if this month holds the cursor's day.
void MonthCanvas::AnnounceCursorDay() {
    QAccessibleEvent named(cursorItem_, QAccessible::NameChanged);
    controls::TellScreenReaders(named);
    if (hasFocus() && !CursorDayRect().isEmpty()) {
        QAccessibleEvent focused(cursorItem_, QAccessible::Focus);
        controls::TellScreenReaders(focused);
    }
}

void MonthCanvas::Refresh() {
    // Without a face there is nothing to compare, so the whole square is painted.
    if (!face) {
        update();
        return;
    }
    if (!isVisible()) {
        shown_.reset();
        return;
    }
    MarkChanged(face(slot_));
}

void MonthCanvas::MarkChanged(const MonthFace& now) {
    if (shown_ && *shown_ == now) {
        return;
    }
    // No region, either because nothing was shown yet or because MonthFaceChange gives none, means
    // the whole square.
    const std::optional<QRegion> changed =
        shown_ ? MonthFaceChange(*shown_, now, this) : std::nullopt;
    if (changed) {
        update(*changed);
    } else {
        update();
    }
    // Remembered when marked, before the paint has happened. The paint that follows then finds the
    // same face and marks nothing more, so painting does not keep asking for another paint.
    shown_ = now;
}

void MonthCanvas::paintEvent(QPaintEvent* event) {
    if (!paint) {
        return;
    }
    {
        QPainter g(this);
        paint(g, slot_);
    }
    if (!face) {
        return;
    }
    // What was just painted is the month as it is now. Where it differs from what the canvas
    // showed (the month changed without a refresh), the parts outside this paint are marked too.
    const MonthFace now = face(slot_);
    if (shown_) {
        MarkChanged(now);
    } else if ((QRegion(rect()) - event->region()).isEmpty()) {
        shown_ = now;
    }
}

void MonthCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    emit Pressed(slot_, at.x(), at.y(), event->modifiers());
    event->accept();
}

void MonthCanvas::keyPressEvent(QKeyEvent* event) {
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The call may close the window and destroy this canvas and its functions with it.
    const QPointer<MonthCanvas> alive(this);
    // A copy, because the call may empty or destroy the member, for example through Detach, while
    // the function is still running.
    const auto handler = key;
    const bool acted = handler(slot_, event->key(), event->modifiers());
    // When the window acted on the key only the event is touched, as the canvas may be gone by
    // then.
    if (acted) {
        event->accept();
    } else if (alive) {
        QWidget::keyPressEvent(event);
    }
}

void MonthCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FocusChanged(true);
}

void MonthCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FocusChanged(false);
}

// The window hears first, so the face that Refresh then reads includes whatever the handler
// changed.
void MonthCanvas::FocusChanged(bool focused) {
    const QPointer<MonthCanvas> alive(this);
    if (focus) {
        const auto handler = focus;
        handler(slot_, focused);
    }
    if (alive) {
        Refresh();
        if (focused) {
            // After the toolkit has told the reader of the canvas's own focus.
            QTimer::singleShot(0, this, [this] {
                // The focus may have left again before the timer fires, so it is asked for anew.
                // The timer is bound to the canvas and does not fire once that is destroyed.
                if (hasFocus()) {
                    AnnounceCursorDay();
                }
            });
        }
    }
}
