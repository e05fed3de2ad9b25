#include "app/FillsInPlace.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> gInPlace{false};

using ContainsFunction = bool (*)(const QThreadPool*, const QThread*);

// Qt's own QThreadPool::contains, the next definition after this program's.
ContainsFunction QtContains() {
    static const ContainsFunction function = reinterpret_cast<ContainsFunction>(
        dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return function;
}

} // namespace

void FillInPlaceOnTheGuiThread(bool inPlace) {
    gInPlace.store(inPlace, std::memory_order_relaxed);
}

bool FillsInPlaceOnTheGuiThread() {
    return gInPlace.load(std::memory_order_relaxed);
}

// The program's definition takes the place of Qt's in the whole process (as a program's own
// operator new does), so the raster engine's question reaches it.
bool QThreadPool::contains(const QThread* thread) const {
    if (gInPlace.load(std::memory_order_relaxed) && thread != nullptr &&
        QCoreApplication::instance() != nullptr &&
        thread == QCoreApplication::instance()->thread() &&
        this == QThreadPool::globalInstance()) {
        return true;
    }
    if (const ContainsFunction qt = QtContains()) {
        return qt(this, thread);
    }
    // Without Qt's answer, every fill is made in place: never a hand-over that could wait for
    // the very thread that waits.
    return true;
}
