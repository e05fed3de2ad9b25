/*
 * Watches the application's events for top-level windows being shown, sizes each one's backing
 * store and has the kernel make the pages of its image in a single madvise call. Failure at any
 * step only yields false, and the watcher ignores that result.
 */
#include "app/WindowBuffers.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

#ifndef MADV_POPULATE_WRITE
// For system headers that lack the constant; a kernel that does not know the advice refuses it,
// and MakePages returns false.
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// The whole pages of [bits, bits + bytes), made writable and present in one call.
bool MakePages(const uchar* bits, qsizetype bytes) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || bits == nullptr || bytes <= 0) {
        return false;
    }
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto begin = reinterpret_cast<std::uintptr_t>(bits);
    // The start is rounded up and the end down, so memory next to the buffer is left alone. With
    // pages of 4096, 10000 bytes at address 4100 give 8192 to 12288, one page.
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end = (begin + static_cast<std::uintptr_t>(bytes)) & ~(page - 1);
    if (end <= first) {
        return false;
    }
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                MakeWindowBuffer(widget);
            }
        }
        // False lets the event go on to the widget.
        return false;
    }
};

} // namespace

bool MakeWindowBuffer(QWidget* window) {
    if (window == nullptr || !window->isWindow()) {
        return false;
    }
    QBackingStore* store = window->backingStore();
    if (store == nullptr) {
        return false;
    }
    // The size the window's first paint gives the buffer itself; the paint then finds it made.
    if (store->size() != window->size()) {
        store->resize(window->size());
    }
    QPaintDevice* device = store->paintDevice();
    // The cast below is valid only for an image device.
    if (device == nullptr || device->devType() != QInternal::Image) {
        return false;
    }
    const auto* image = static_cast<const QImage*>(device);
    // constBits does not detach, so the pages made are those of the store's own image and not of a
    // copy.
    return MakePages(image->constBits(), image->sizeInBytes());
}

QObject* MakeWindowBuffersWhenShown(QApplication& application) {
    auto* watcher = new ShowWatcher(&application);
    application.installEventFilter(watcher);
    return watcher;
}
