#include "app/WindowBuffers.h"
#include "GuiInput.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// Whether this kernel makes pages ahead at all (Linux 5.14 and later).
bool SystemMakesPagesAhead() {
    const long page = sysconf(_SC_PAGESIZE);
    void* memory = mmap(nullptr, static_cast<size_t>(page), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return false;
    }
    const bool made = madvise(memory, static_cast<size_t>(page), MADV_POPULATE_WRITE) == 0;
    munmap(memory, static_cast<size_t>(page));
    return made;
}

const QImage* BufferImage(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->paintDevice() == nullptr ||
        store->paintDevice()->devType() != QInternal::Image) {
        return nullptr;
    }
    return static_cast<const QImage*>(store->paintDevice());
}

// The share of the buffer's whole pages that are in memory.
double ResidentShare(const QImage& image) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end =
        (begin + static_cast<std::uintptr_t>(image.sizeInBytes())) & ~(page - 1);
    if (end <= first) {
        return 0;
    }
    std::vector<unsigned char> resident((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) {
        return 0;
    }
    size_t in = 0;
    for (unsigned char flags : resident) {
        in += flags & 1;
    }
    return static_cast<double>(in) / static_cast<double>(resident.size());
}

// A window that paints a picture of its own over the whole buffer.
class Painted : public QWidget {
public:
    Painted() { resize(640, 480); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(222, 233, 247));
        p.setPen(QColor(30, 60, 120));
        for (int x = 0; x < width(); x += 16) {
            p.drawLine(x, 0, width() - x, height());
        }
    }
};

// What a shown window puts on its screen.
QImage OnScreen(QWidget& window) {
    EXPECT_TRUE(gui::WaitExposed(&window));
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

TEST(WindowBuffers, AShownWindowsBufferIsMadeAtItsSizeWithEveryPageInMemory) {
    if (!SystemMakesPagesAhead()) {
        GTEST_SKIP() << "this kernel does not make pages ahead";
    }
    Painted window;
    window.winId(); // the native window and its buffer, not yet painted
    ASSERT_TRUE(MakeWindowBuffer(&window));
    EXPECT_EQ(window.backingStore()->size(), window.size());
    const QImage* image = BufferImage(window);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), window.size() * window.devicePixelRatio());
    EXPECT_EQ(ResidentShare(*image), 1.0);
}

TEST(WindowBuffers, WindowsMadeAsShownPutTheSamePixelsOnTheScreen) {
    Painted plain;
    plain.move(0, 0);
    plain.show();
    const QImage expected = OnScreen(plain);
    plain.hide();

    QObject* watcher = MakeWindowBuffersWhenShown(*qApp);
    Painted made;
    made.move(0, 0);
    made.show();
    // Made when shown, before its first paint: the paint found the buffer at the window's size.
    EXPECT_EQ(made.backingStore()->size(), made.size());
    const QImage shown = OnScreen(made);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(shown, expected);
    delete watcher;
}

TEST(WindowBuffers, WidgetsWithoutABufferOfTheirOwnAreLeftAlone) {
    EXPECT_FALSE(MakeWindowBuffer(nullptr));
    QWidget window;
    window.resize(200, 100);
    auto* child = new QWidget(&window);
    EXPECT_FALSE(MakeWindowBuffer(child));   // a child paints into its window's buffer
    EXPECT_FALSE(MakeWindowBuffer(&window)); // no native window yet, so no buffer
    EXPECT_EQ(window.backingStore(), nullptr);
}

} // namespace
