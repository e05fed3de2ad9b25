/*
 * Watches key presses on a field and settles, before the field sees them, whether they pass. A
 * press is offered to TypeCommaAsPoint, then reported to keyDown_, then tested by
 * NumericKeyRefused.
 */
#include "kit/NumericKeyFilter.h"

#include <QKeyEvent>

#include <utility>

NumericKeyFilter::NumericKeyFilter(NumericKeyKind kind, std::function<void()> keyDown,
                                   QObject* parent)
    : QObject(parent), kind_(kind), keyDown_(std::move(keyDown)) {}

NumericKeyFilter* NumericKeyFilter::Install(QObject* field, NumericKeyKind kind,
                                            std::function<void()> keyDown) {
    auto* filter = new NumericKeyFilter(kind, std::move(keyDown), field);
    field->installEventFilter(filter);
    return filter;
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    try {
        // The point sent in place of a comma comes back through this filter, so keyDown_ runs
        // once, for the point.
        if (TypeCommaAsPoint(watched, *static_cast<QKeyEvent*>(event), kind_)) {
            return true;
        }
        if (keyDown_) {
            keyDown_();
        }
        return NumericKeyRefused(*static_cast<QKeyEvent*>(event), kind_);
    } catch (...) {
        // A failing dirty-flag handler must not take the event loop down; the key is dropped.
        return true;
    }
}
