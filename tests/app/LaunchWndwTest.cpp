#include "app/LaunchWndw.h"
#include "storage/LaunchProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(LaunchWindow, FixedUntitledButtonlessWindowWithOneCentredLine) {
    LaunchWndw* launch = LaunchWndw::Instance();
    EXPECT_EQ(launch, LaunchWndw::Instance());
    EXPECT_EQ(launch->windowTitle(), "Velquin");
    EXPECT_EQ(launch->size(), QSize(500, 225));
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

} // namespace
