/*
 * Tests the small window that shows progress lines while the program starts: its fixed look, its
 * refusal to be closed, and how little it repaints for a new line. All tests share the one window
 * Instance returns, so a test that shows it or writes to it hides it and clears the line at the
 * end; the first test expects an empty line.
 */
#include "app/LaunchWndw.h"
#include "storage/LaunchProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(LaunchWindow, FixedUntitledButtonlessWindowWithOneCentredLine) {
    LaunchWndw* launch = LaunchWndw::Instance();
    EXPECT_EQ(launch, LaunchWndw::Instance());
    EXPECT_EQ(launch->windowTitle(), "Velquin");
    EXPECT_EQ(launch->size(), QSize(500, 225));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(launch->minimumSize(), launch->maximumSize());
    const Qt::WindowFlags flags = launch->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);

    QLabel* message = launch->Message();
    EXPECT_EQ(message->objectName(), "Message");
    EXPECT_EQ(message->geometry(), QRect(20, 186, 460, 20));
    EXPECT_TRUE(message->text().isEmpty());
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(message->wordWrap());
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(0, 0, 127));
    EXPECT_EQ(message->font().pointSize(), 12);
    EXPECT_EQ(launch->offset, 0);
}

TEST(LaunchWindow, UserCannotCloseItAndWritingWhileHiddenShowsNothing) {
    LaunchWndw* launch = LaunchWndw::Instance();
    launch->show();
    // QWidget::close returns false when the window ignores the close event.
    EXPECT_FALSE(launch->close());
    EXPECT_TRUE(launch->isVisible());
    launch->ShowLine("SQLite connected");
    EXPECT_EQ(launch->Message()->text(), "SQLite connected");
    launch->grab().save(QStringLiteral(VELQUIN_BUILD_BIN_DIR "/LaunchWndw.png"));

    launch->hide();
    launch->ShowLine("Creating new patients table");
    EXPECT_FALSE(launch->isVisible()) << "a reconnection later leaves it hidden";
    launch->Message()->clear();
}

// A progress line repaints the strip of the line alone, the backdrop under it included, and the
// window then looks as a repaint of the whole would leave it.
TEST(LaunchWindow, AProgressLineRepaintsOnlyItsStrip) {
    LaunchWndw* launch = LaunchWndw::Instance();
    launch->show();
    // Paints still pending from showing the window are worked off before the recorder goes in;
    // otherwise they would be counted as the progress line's.
    launch->UpdateWindow();
    QCoreApplication::processEvents();

    // Collects the painted areas of the window and its label in the window's coordinates, joined
    // into one rectangle. It returns false so that the events still reach the widgets and the
    // painting really happens.
    struct PaintRecorder : QObject {
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(receiver);
                const QRect area = static_cast<QPaintEvent*>(event)->rect();
                painted |= QRect(widget->mapTo(widget->window(), area.topLeft()), area.size());
            }
            return false;
        }
        QRect painted;
    } recorder;
    launch->installEventFilter(&recorder);
    launch->Message()->installEventFilter(&recorder);
    launch->ShowLine("Loading biology data");
    launch->removeEventFilter(&recorder);
    launch->Message()->removeEventFilter(&recorder);
    // Equality checks both directions: the whole strip was painted and nothing outside it. No
    // events are processed between ShowLine and this check, so the repaint must happen inside
    // ShowLine itself.
    EXPECT_EQ(recorder.painted, launch->Message()->geometry());

    // What reached the screen, against what a repaint of the whole window puts there.
    const auto onScreen = [launch] {
        // Reads the pixels back from the screen; grabbing the widget would render it afresh and
        // hide a stale area.
        return launch->screen()->grabWindow(launch->winId()).toImage();
    };
    const QImage shown = onScreen();
    launch->repaint();
    EXPECT_EQ(onScreen(), shown);
    EXPECT_EQ(launch->Message()->text(), "Loading biology data");

    launch->hide();
    launch->Message()->clear();
}

} // namespace
