#include "app/FillsInPlace.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Restores Qt's own answers after each test.
class FillsInPlace : public ::testing::Test {
protected:
    void TearDown() override { FillInPlaceOnTheGuiThread(false); }
};

// A picture with the fills Qt hands over: a gradient over 300 rows, antialiased curves, and a
// small image stretched over the whole height.
QImage DrawPicture() {
    QImage image(500, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(252, 253, 255));
    sky.setColorAt(1, QColor(222, 233, 247));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 5; ++i) {
        QPainterPath path;
        path.moveTo(0, 290);
        for (int step = 1; step <= 60; ++step) {
            const double t = step / 60.0;
            path.lineTo(500 * t, 290 - 280 * (1 - std::exp(-3.2 * (0.55 + 0.22 * i) * t)));
        }
        p.setPen(QPen(QColor(62, 170, 150, 40), 1.4));
        p.drawPath(path);
    }
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(30, 60, 120, 90));
    p.drawImage(QRectF(480, 0, 16, 300), tile);
    return image;
}

TEST_F(FillsInPlace, TheGuiThreadCountsAsOneOfTheGlobalPoolsOwnOnlyWhenAsked) {
    QThreadPool* global = QThreadPool::globalInstance();
    QThread* gui = QCoreApplication::instance()->thread();
    EXPECT_FALSE(global->contains(gui));

    FillInPlaceOnTheGuiThread();
    EXPECT_TRUE(FillsInPlaceOnTheGuiThread());
    EXPECT_TRUE(global->contains(gui));
    QThreadPool other;
    EXPECT_FALSE(other.contains(gui));  // only the pool Qt's fills use

    // Every other question keeps Qt's answer: a thread of the pool is its own, another is not.
    std::atomic<bool> poolThreadIsOwn{false};
    QSemaphore ran;
    global->start([&] {
        poolThreadIsOwn = QThreadPool::globalInstance()->contains(QThread::currentThread());
        ran.release();
    });
    ran.acquire();
    EXPECT_TRUE(poolThreadIsOwn);
    bool workerIsOwn = true;
    QThread* worker = QThread::create([&] { workerIsOwn = global->contains(QThread::currentThread()); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(workerIsOwn);

    FillInPlaceOnTheGuiThread(false);
    EXPECT_FALSE(global->contains(gui));
}

TEST_F(FillsInPlace, FillsMadeInPlaceGiveTheSamePixels) {
    const QImage handedOver = DrawPicture();
    FillInPlaceOnTheGuiThread();
    const QImage inPlace = DrawPicture();
    EXPECT_EQ(inPlace, handedOver);
}

TEST_F(FillsInPlace, TheGuiThreadPaintsWhileThePoolIsBusy) {
    // The pool's one thread is held; a fill handed to it would wait for it.
    QThreadPool* global = QThreadPool::globalInstance();
    const int threads = global->maxThreadCount();
    global->setMaxThreadCount(1);
    QSemaphore holding;
    QSemaphore release;
    global->start([&] {
        holding.release();
        release.acquire();
    });
    holding.acquire();
    // Should the picture wait for the pool after all, the pool is let go after a while and the
    // test fails rather than hangs.
    std::atomic<bool> painted{false};
    std::atomic<bool> letGo{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !painted; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!painted) {
            letGo = true;
            release.release();
        }
    });

    FillInPlaceOnTheGuiThread();
    const QImage picture = DrawPicture();
    painted = true;
    watchdog.join();
    if (!letGo) {
        release.release();
    }
    global->waitForDone();
    global->setMaxThreadCount(threads);
    EXPECT_FALSE(letGo) << "the GUI thread's fills waited for the pool";
    EXPECT_FALSE(picture.isNull());
}

} // namespace
