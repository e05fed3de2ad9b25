/*
 * A replaceable probe, when set, decides the answer ahead of Qt's live keyboard query.
 */
#include "kit/ControlKey.h"

#include <QGuiApplication>

#include <utility>

namespace {

std::function<bool()>& Probe() {
    // Built on first use, so static initialization order does not matter.
    static std::function<bool()> probe;
    return probe;
}

} // namespace

bool ControlKeyHeld() {
    if (Probe()) {
        return Probe()();
    }
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SetControlKeyProbe(std::function<bool()> probe) {
    Probe() = std::move(probe);
}
