#include "AlertRecorder.h"
#include "GuiInput.h"

#include "app/DravikWndw.h"
#include "app/Pictures.h"
#include "app/UpdateServer.h"
#include "app/VelquinAboutWndw.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Where the windows' pictures are left for a look.
QString ShotPath(const QString& name) {
    const QString folder = QDir::temp().filePath("velquin-shots");
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        Pictures::SetLoaderForTests({});
    }
    AlertRecorder alerts;
};

// A label's text fits its box: nothing of it is cut off.
void ExpectTextFits(const QLabel* label) {
    const QRect needed = label->fontMetrics().boundingRect(
        label->contentsRect(), static_cast<int>(label->alignment()) | Qt::TextWordWrap,
        label->text());
    EXPECT_LE(needed.height(), label->height()) << label->objectName().toStdString();
    EXPECT_LE(needed.width(), label->width()) << label->objectName().toStdString();
}

TEST_F(ShellWindowsTest, TheAboutWindowShowsTheVersionAndTheModels) {
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    EXPECT_EQ(VelquinAboutWndw::Instance(), about);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->Timer1->isActive());
    about->Show();
    EXPECT_TRUE(about->Timer1->isActive());
    EXPECT_EQ(about->Timer1->interval(), 1000);
    EXPECT_EQ(about->windowTitle(), "About Velquin");
    EXPECT_EQ(about->size(), QSize(550, 350));
    EXPECT_EQ(about->Version->text(), "Velquin 1.9.0");
    EXPECT_TRUE(about->StaticText2->text().startsWith("The biologically effective dose (BED)"));
    EXPECT_EQ(about->ClockCanvas->geometry(), QRect(28, 34, 128, 128));
    EXPECT_EQ(about->URLBtn3->text(), "Check for updates");
    EXPECT_EQ(about->URLBtn->text(), UpdateServerHost());
    EXPECT_FALSE(about->ProgressWheel1->isVisible());
    for (const QLabel* label : {about->Version, about->StaticText1, about->StaticText2}) {
        ExpectTextFits(label);
    }
    EXPECT_TRUE(about->grab().save(ShotPath("about.png")));

    gui::Click(about->URLBtn);
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0].toString(), MakerWebAddress());
    // A click on the clock does nothing.
    gui::Click(about->ClockCanvas);
    EXPECT_TRUE(alerts.messages.empty());

    about->close();
    EXPECT_FALSE(about->Timer1->isActive());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VelquinAboutWndw* fresh = VelquinAboutWndw::Instance();
    EXPECT_EQ(fresh->Version->text(), "Velquin 1.9.0");
    delete fresh;
}

TEST_F(ShellWindowsTest, TheClockIsDrawnOverItsFace) {
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    QImage surface(128, 128, QImage::Format_ARGB32);
    surface.fill(Qt::transparent);
    {
        QPainter g(&surface);
        about->DrawClock(g, 128, 128);
    }
    EXPECT_TRUE(surface.save(ShotPath("clock.png")));
    // The hub's inner colour sits at the centre.
    EXPECT_EQ(surface.pixelColor(64, 63), QColor(gTeal.r, gTeal.g, gTeal.b));
    delete about;
}

TEST_F(ShellWindowsTest, TheMakerWindowIsOneInstanceWithItsLogo) {
    DravikWndw* maker = DravikWndw::Instance();
    maker->Show();
    EXPECT_EQ(DravikWndw::Instance(), maker);
    EXPECT_EQ(maker->windowTitle(), "Dravik");
    EXPECT_EQ(maker->size(), QSize(480, 252));
    EXPECT_EQ(maker->Canvas1->geometry(), QRect(20, 14, 200, 200));
    for (const QLabel* label : {maker->StaticText1, maker->StaticText2}) {
        ExpectTextFits(label);
    }
    EXPECT_TRUE(maker->grab().save(ShotPath("maker.png")));
    gui::Click(maker->URLBtn);
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0].toString(), MakerWebAddress());
    EXPECT_TRUE(maker->isVisible());
    maker->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(DravikWndw::Instance(), nullptr);
    delete DravikWndw::Instance();
}

TEST_F(ShellWindowsTest, PictureSheetForALook) {
    const QStringList names = Pictures::Names();
    QImage sheet(620, 1400, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter g(&sheet);
    int x = 10;
    int y = 10;
    int rowHeight = 0;
    for (const QString& name : names) {
        const QPixmap* picture = Pictures::Get(name);
        ASSERT_NE(picture, nullptr);
        const QSize size = picture->size() * (picture->width() <= 32 ? 3 : 1);
        if (x + size.width() > 610) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        const bool dark = name.endsWith("_Dark.png");
        g.fillRect(QRect(QPoint(x, y), size), dark ? QColor(40, 42, 48) : QColor(236, 236, 236));
        g.drawPixmap(QRect(QPoint(x, y), size), *picture);
        x += size.width() + 10;
        rowHeight = std::max(rowHeight, size.height());
    }
    g.end();
    EXPECT_TRUE(sheet.save(ShotPath("pictures.png")));
}

} // namespace
