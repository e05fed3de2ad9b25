/*
 * Drives the About window and the maker window through their shared instances, and with them the
 * update check and the picture store. Clicks and keys go in through the gui helpers, and what the
 * program says or opens is read back from the fixture's AlertRecorder. An instance outlives the
 * test body that asked for it, so a test that makes a window also deletes it, or closes it and
 * flushes the deferred deletes, before it ends. Tests that need a server name it before they make
 * the window.
 */
#include "AlertRecorder.h"
#include "GuiInput.h"
#include "base/Palette.h"

#include "app/CheckForUpdates.h"
#include "app/DravikWndw.h"
#include "app/UpdateServer.h"
#include "app/VelquinAboutWndw.h"
#include "kit/Pictures.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Where the windows' pictures are left for a look.
QString ShotPath(const QString& name) {
    // The folder is made first because saving an image does not create missing folders; mkpath
    // also succeeds when it is already there.
    const QString folder = QDir::temp().filePath("velquin-shots");
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// The update server a build or a run names, for one test.
class ScopedUpdateServer {
public:
    // The variable is unset at the end of the scope, not put back to an earlier value, so two of
    // these must not be nested.
    explicit ScopedUpdateServer(const char* url) { qputenv("VELQUIN_UPDATE_URL", url); }
    ~ScopedUpdateServer() { qunsetenv("VELQUIN_UPDATE_URL"); }
    // A copy would unset the variable at its own end while the first object is still in scope.
    ScopedUpdateServer(const ScopedUpdateServer&) = delete;
    ScopedUpdateServer& operator=(const ScopedUpdateServer&) = delete;
};

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        Pictures::SetLoaderForTests({});
    }
    // GoogleTest builds a new fixture for each test, so the exact counts below refer to what that
    // one test caused.
    AlertRecorder alerts;
};

// A label's text fits its box: nothing of it is cut off.
void ExpectTextFits(const QLabel* label) {
    // Measures the text wrapped to the contents rectangle. The result may reach beyond that
    // rectangle when the text needs more room, for instance in width for one long word, and that
    // is what the two checks catch.
    const QRect needed = label->fontMetrics().boundingRect(
        label->contentsRect(), static_cast<int>(label->alignment()) | Qt::TextWordWrap,
        label->text());
    EXPECT_LE(needed.height(), label->height()) << label->objectName().toStdString();
    EXPECT_LE(needed.width(), label->width()) << label->objectName().toStdString();
}

TEST_F(ShellWindowsTest, TheAboutWindowShowsTheVersionAndTheModels) {
    const ScopedUpdateServer server("http://127.0.0.1:9");
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    EXPECT_EQ(VelquinAboutWndw::Instance(), about);
    EXPECT_FALSE(about->isVisible());
    // Timer1 follows the window's visibility: making the window leaves it stopped, Show starts it
    // and close stops it.
    EXPECT_FALSE(about->findChild<QTimer*>("Timer1")->isActive());
    about->Show();
    EXPECT_TRUE(about->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_EQ(about->findChild<QTimer*>("Timer1")->interval(), 1000);
    EXPECT_EQ(about->windowTitle(), "About Velquin");
    EXPECT_EQ(about->size(), QSize(550, 350));
    EXPECT_EQ(about->Control<QLabel>("Version")->text(), "Velquin 1.9.0");
    EXPECT_TRUE(about->Control<QLabel>("StaticText2")
                    ->text()
                    .startsWith("The biologically effective dose (BED)"));
    EXPECT_EQ(about->Control<QWidget>("ClockCanvas")->geometry(), QRect(28, 34, 128, 128));
    EXPECT_EQ(about->Control<QPushButton>("URLBtn3")->text(), "Check for updates");
    EXPECT_EQ(about->Control<QPushButton>("URLBtn")->text(), UpdateServerHost());
    EXPECT_FALSE(about->Control<QWidget>("ProgressWheel1")->isVisible());
    for (const QLabel* label :
         {about->Control<QLabel>("Version"), about->Control<QLabel>("StaticText1"),
          about->Control<QLabel>("StaticText2")}) {
        ExpectTextFits(label);
    }
    EXPECT_TRUE(about->grab().save(ShotPath("about.png")));

    gui::Click(about->Control<QPushButton>("URLBtn"));
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0].toString(), MakerWebAddress());
    // A click on the clock does nothing.
    gui::Click(about->Control<QWidget>("ClockCanvas"));
    // This covers the URLBtn click too: a page that opens brings no message.
    EXPECT_TRUE(alerts.messages.empty());

    about->close();
    EXPECT_FALSE(about->findChild<QTimer*>("Timer1")->isActive());
    // A deletion put off with deleteLater happens only when such events are delivered, and the
    // test body runs no event loop to do it. From here on, about must be taken as gone and
    // Instance asked again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VelquinAboutWndw* fresh = VelquinAboutWndw::Instance();
    EXPECT_EQ(fresh->Control<QLabel>("Version")->text(), "Velquin 1.9.0");
    delete fresh;
}

// The models text wraps inside margins of its own and never between "LQ-" and "L" (other
// hyphenated words may break at their hyphen).
TEST_F(ShellWindowsTest, TheModelsTextKeepsItsMarginsAndItsModelNamesWhole) {
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    const QLabel* label = about->Control<QLabel>("StaticText2");
    const QRect text = label->contentsRect();
    EXPECT_GE(text.left(), 10);
    // QRect::right() is left + width - 1, so 11 is subtracted to leave 10 pixels free: in a label
    // 100 wide, right may be at most 89, with columns 90 to 99 empty.
    EXPECT_LE(text.right(), label->width() - 11);
    QString plain = label->text();
    // U+2060 is the invisible word joiner, which forbids a line break. It is taken out of this
    // copy so the phrase compares as read; the layout below uses the label's own text.
    plain.remove(QChar(0x2060));
    EXPECT_TRUE(plain.contains(QStringLiteral("linear-quadratic-linear (LQ-L), and historic")));
    // QLabel does not tell where it breaks its lines, so the wrapping is done again with the same
    // text, font and width.
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before textStart and
        // textLength are read.
        line.setLineWidth(text.width());
        lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // With a single line there would be no break, and the check for split names would prove
    // nothing.
    ASSERT_GE(lines.size(), 2);
    EXPECT_LE(lines.size(), 3) << "the text must fit the label's three lines";
    for (const QString& line : lines) {
        EXPECT_FALSE(line.endsWith(QStringLiteral("LQ-"))) << line.toStdString();
    }
    delete about;
}

TEST_F(ShellWindowsTest, TheClockIsDrawnOverItsFace) {
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    QImage surface(128, 128, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    surface.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter g(&surface);
        about->DrawClock(g, 128, 128);
    }
    EXPECT_TRUE(surface.save(ShotPath("clock.png")));
    // The hub's inner colour sits at the centre.
    EXPECT_EQ(surface.pixelColor(64, 63),
              QColor(palette::kTeal.r, palette::kTeal.g, palette::kTeal.b));
    delete about;
}

TEST_F(ShellWindowsTest, TheMakerWindowIsOneInstanceWithItsLogo) {
    const ScopedUpdateServer server("http://127.0.0.1:9");
    DravikWndw* maker = DravikWndw::Instance();
    maker->Show();
    EXPECT_EQ(DravikWndw::Instance(), maker);
    EXPECT_EQ(maker->windowTitle(), "Dravik");
    EXPECT_EQ(maker->size(), QSize(480, 252));
    EXPECT_EQ(maker->Control<QWidget>("Canvas1")->geometry(), QRect(20, 14, 200, 200));
    for (const QLabel* label :
         {maker->Control<QLabel>("StaticText1"), maker->Control<QLabel>("StaticText2")}) {
        ExpectTextFits(label);
    }
    EXPECT_TRUE(maker->grab().save(ShotPath("maker.png")));
    gui::Click(maker->Control<QPushButton>("URLBtn"));
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0].toString(), MakerWebAddress());
    EXPECT_TRUE(maker->isVisible());
    maker->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked only for null, not against maker: a new window may get the address of the deleted
    // one.
    EXPECT_NE(DravikWndw::Instance(), nullptr);
    delete DravikWndw::Instance();
}

// Escape closes the About and the maker windows, wherever the focus is in them, as their
// close boxes do.
TEST_F(ShellWindowsTest, EscapeClosesTheAboutAndTheMakerWindows) {
    const ScopedUpdateServer server("http://127.0.0.1:9");
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    about->Show();
    ASSERT_TRUE(about->isVisible());
    gui::KeyClick(about->Control<QPushButton>("URLBtn3"), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->findChild<QTimer*>("Timer1")->isActive());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    DravikWndw* maker = DravikWndw::Instance();
    maker->Show();
    ASSERT_TRUE(maker->isVisible());
    gui::KeyClick(maker->Control<QPushButton>("URLBtn"), Qt::Key_Escape);
    EXPECT_FALSE(maker->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Instance makes a window if none is left, so neither window outlives the test.
    delete DravikWndw::Instance();
    delete VelquinAboutWndw::Instance();
}

TEST_F(ShellWindowsTest, WithoutAnUpdateServerNothingOffersOrNamesOne) {
    // Stops here if a server is named after all, as the checks below would then test the wrong
    // case.
    ASSERT_FALSE(HasUpdateServer()); // the test build names no server
    EXPECT_TRUE(UpdateServerHost().isEmpty());
    EXPECT_TRUE(VersionInfoUrl().isEmpty());
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    about->Show();
    // A child of a hidden window is never visible, so only after Show does this tell that the
    // button itself is hidden.
    EXPECT_FALSE(about->Control<QPushButton>("URLBtn3")->isVisible());
    EXPECT_FALSE(about->Control<QPushButton>("URLBtn")->isVisible());
    EXPECT_TRUE(about->grab().save(ShotPath("about-without-server.png")));
    delete about;
    DravikWndw* maker = DravikWndw::Instance();
    maker->Show();
    EXPECT_FALSE(maker->Control<QPushButton>("URLBtn")->isVisible());
    delete maker;

    // The start-up check stays quiet; the menu's check says why it cannot run.
    CheckForUpdates(false);
    // Checked before the second call, so the one message counted below must come from
    // CheckForUpdates(true).
    EXPECT_TRUE(alerts.messages.empty());
    CheckForUpdates(true);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], kNoUpdateServer);
    EXPECT_TRUE(alerts.opened.empty());
    EXPECT_TRUE(alerts.stopAlerts.empty());
}

TEST_F(ShellWindowsTest, APageThatCannotBeOpenedIsNamedToTheUser) {
    const ScopedUpdateServer server("http://127.0.0.1:9");
    alerts.browserWorks = false;
    DravikWndw* maker = DravikWndw::Instance();
    maker->Show();
    gui::Click(maker->Control<QPushButton>("URLBtn"));
    ASSERT_EQ(alerts.messages.size(), 1u);
    // The address in the message is built on the server named above; change both together.
    EXPECT_EQ(alerts.messages[0],
              "Velquin could not open http://127.0.0.1:9/Velquin/. No web browser or program to "
              "open it was found on this computer; open it by hand, or set up a default web "
              "browser.");
    delete maker;
}

TEST_F(ShellWindowsTest, PictureSheetForALook) {
    const QStringList names = Pictures::Names();
    // The height is fixed and must hold every row, since the painter clips what falls below it.
    QImage sheet(620, 1400, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter g(&sheet);
    int x = 10;
    int y = 10;
    int rowHeight = 0;
    for (const QString& name : names) {
        const QPixmap* picture = Pictures::Get(name);
        ASSERT_NE(picture, nullptr);
        // Pictures up to 32 pixels wide are tripled: 32 becomes 96, while 33 stays 33.
        const QSize size = picture->size() * (picture->width() <= 32 ? 3 : 1);
        // 610 keeps a margin of 10 at the right: at x = 560 a picture 60 wide would end at 620, so
        // it starts a new row below the tallest picture of this one.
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
