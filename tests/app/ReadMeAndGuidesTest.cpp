#include "AlertRecorder.h"
#include "GuiInput.h"

#include "app/HelpClass.h"
#include "app/HelpWndw.h"
#include "app/UpdateServer.h"
#include "app/UserGuides.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QFontMetricsF>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class ReadMeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid() && data.isValid() && app.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
        InitGlobals();
        gPrefs.Init();
        gPrefs.dataFolder = data.path().toStdString();
        SetAppFolderOverride(std::filesystem::path(app.path().toStdString()));
    }
    void TearDown() override {
        delete HelpWndw::Instance();
        SetAppFolderOverride(std::nullopt);
        gHelp.reset();
    }

    static void Write(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void LoadHelp() {
        gHelp = std::make_shared<HelpClass>();
        gHelp->Init();
        gHelp->Load("ReadMe.txt");
    }

    QTemporaryDir home;
    QTemporaryDir data;
    QTemporaryDir app;
    AlertRecorder alerts;
};

TEST_F(ReadMeTest, LoadsTheWholeTextOfTheDataFolder) {
    Write(data.filePath("ReadMe.txt"), "Velquin\nline two\n\xce\xb1/\xce\xb2 = 3\n");
    LoadHelp();
    EXPECT_TRUE(gHelp->valid);
    EXPECT_EQ(gHelp->fileName, "ReadMe.txt");
    EXPECT_EQ(gHelp->text, "Velquin\nline two\n\xce\xb1/\xce\xb2 = 3\n");
    EXPECT_TRUE(alerts.messages.empty());
    HelpWndw* window = HelpWndw::Instance();
    EXPECT_EQ(window->Control<QTextEdit>("HelpField")->toPlainText(),
              QString::fromUtf8("Velquin\nline two\nα/β = 3\n"));
}

// A read-me of a few kilobytes takes a few kilobytes: it is read at its size, not at the
// reader's 4 MiB bound.
TEST_F(ReadMeTest, IsReadAtItsSize) {
    QByteArray content;
    for (int line = 0; line < 100; ++line) {
        content += "A line of the read-me, thirty bytes.\n";
    }
    Write(data.filePath("ReadMe.txt"), content);
    LoadHelp();
    ASSERT_TRUE(gHelp->valid);
    EXPECT_EQ(gHelp->text, content.toStdString());
    EXPECT_LT(gHelp->text.capacity(), std::size_t{64 * 1024});
}

TEST_F(ReadMeTest, AMissingFileIsReportedAndTheWindowNamesIt) {
    LoadHelp();
    EXPECT_FALSE(gHelp->valid);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], "The file ReadMe.txt does not exist.");
    EXPECT_EQ(HelpWndw::Instance()->Control<QTextEdit>("HelpField")->toPlainText(),
              "ReadMe.txt not found.");
}

TEST_F(ReadMeTest, AFolderInPlaceOfTheFileIsNotAText) {
    QDir(data.path()).mkdir("ReadMe.txt");
    LoadHelp();
    EXPECT_FALSE(gHelp->valid);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], "The file ReadMe.txt is not a text file.");
}

TEST_F(ReadMeTest, AnEmptyFileLoads) {
    Write(data.filePath("ReadMe.txt"), "");
    LoadHelp();
    EXPECT_TRUE(gHelp->valid);
    EXPECT_TRUE(HelpWndw::Instance()->Control<QTextEdit>("HelpField")->toPlainText().isEmpty());
}

TEST_F(ReadMeTest, AMissingPreferredFolderFallsBackToTheProgramsFolder) {
    gPrefs.dataFolder = (home.path() + "/no such folder").toStdString();
    Write(app.filePath("ReadMe.txt"), "from the program folder");
    LoadHelp();
    EXPECT_TRUE(gHelp->valid);
    EXPECT_EQ(gHelp->text, "from the program folder");
}

TEST_F(ReadMeTest, ANameCannotLeadOutOfTheDataFolder) {
    Write(home.filePath("secret.txt"), "not for the read-me window");
    gHelp = std::make_shared<HelpClass>();
    gHelp->Init();
    gHelp->Load("../" + QFileInfo(home.path()).fileName().toStdString() + "/secret.txt");
    EXPECT_FALSE(gHelp->valid);
    EXPECT_TRUE(gHelp->text.empty());
}

TEST_F(ReadMeTest, TheWindowIsOneInstanceThatShowsTheSameTextAgainAfterClosing) {
    Write(data.filePath("ReadMe.txt"), "the text");
    LoadHelp();
    HelpWndw* window = HelpWndw::Instance();
    EXPECT_EQ(HelpWndw::Instance(), window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Velquin Read Me");
    window->Show();
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpWndw* again = HelpWndw::Instance();
    EXPECT_EQ(again->Control<QTextEdit>("HelpField")->toPlainText(), "the text");
    EXPECT_TRUE(again->Control<QTextEdit>("HelpField")->isReadOnly());
}

TEST_F(ReadMeTest, ButtonsKeepTheirPlaceAboveTheBottomEdge) {
    LoadHelp();
    HelpWndw* window = HelpWndw::Instance();
    window->Show();
    EXPECT_EQ(window->height(), 480);
    EXPECT_GE(window->width(), 640);
    EXPECT_EQ(window->Control<QPushButton>("HelpBtn")->geometry(), QRect(20, 438, 150, 22));
    EXPECT_EQ(window->Control<QPushButton>("OnlineBtn")->geometry(), QRect(190, 438, 150, 22));
    EXPECT_EQ(window->Control<QTextEdit>("HelpField")->geometry(),
              QRect(20, 20, window->width() - 40, 400));
    for (const QSize size : {QSize(900, 700), QSize(300, 200)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(window->Control<QPushButton>("HelpBtn")->geometry(),
                  QRect(20, size.height() - 42, 150, 22));
        EXPECT_EQ(window->Control<QPushButton>("OnlineBtn")->geometry(),
                  QRect(190, size.height() - 42, 150, 22));
        EXPECT_EQ(window->Control<QTextEdit>("HelpField")->geometry(),
                  QRect(20, 20, size.width() - 40, size.height() - 80));
    }
}

TEST_F(ReadMeTest, TheShippedReadMeKeepsItsColumnsInAFixedPitchFont) {
    QFile shipped(QStringLiteral(VELQUIN_SOURCE_DATA_DIR "/ReadMe.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Write(data.filePath("ReadMe.txt"), shipped.readAll());
    LoadHelp();
    HelpWndw* window = HelpWndw::Instance();
    window->Show();
    QApplication::processEvents();
    // What the reader sees: every character the read-me uses advances as far as every other.
    // (A font's fixed-pitch flag is not that: fontconfig's monospace may be a font that reports
    // itself proportional although all its glyphs have one advance.)
    const QFontMetricsF metrics(window->Control<QTextEdit>("HelpField")->font());
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    ASSERT_GT(advance, 0.0);
    QSet<QChar> seen;
    for (const QChar c : window->Control<QTextEdit>("HelpField")->toPlainText()) {
        if (c.isPrint() && !seen.contains(c)) {
            seen.insert(c);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(c), advance)
                << "character " << static_cast<int>(c.unicode());
        }
    }
    // Every line of the shipped text is one line on the screen: none wraps at the window's
    // opening width, so indented formulas and underlines stay in their columns.
    const QTextDocument* document = window->Control<QTextEdit>("HelpField")->document();
    int wrapped = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.layout() && block.layout()->lineCount() > 1) {
            ++wrapped;
            ADD_FAILURE() << "wraps: " << block.text().toStdString();
        }
    }
    EXPECT_EQ(wrapped, 0);
    ASSERT_TRUE(QDir().mkpath(QDir::temp().filePath("velquin-shots")));
    EXPECT_TRUE(window->grab().save(QDir::temp().filePath("velquin-shots/readme.png")));
}

TEST_F(ReadMeTest, TheLocalGuideOpensItsStartPage) {
    Write(data.filePath("VelquinUserGuide/Index.htm"), "<html></html>");
    Write(data.filePath("ReadMe.txt"), "read me");
    LoadHelp();
    gui::Click(HelpWndw::Instance()->Control<QPushButton>("HelpBtn"));
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0], QUrl::fromLocalFile(data.filePath("VelquinUserGuide/Index.htm")));
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(ReadMeTest, AMissingGuideIsExplainedAndShowsTheReadMeWindowOnce) {
    QDir(data.path()).mkdir("VelquinUserGuide");
    LoadHelp();
    alerts.messages.clear();
    ShowLocalUserGuide();
    const std::string message = "The file 'Index.htm' must be in the 'VelquinUserGuide' folder "
                                "in the Velquin application folder. You may need to reinstall "
                                "Velquin.";
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], message);
    EXPECT_TRUE(alerts.opened.empty());
    HelpWndw* window = HelpWndw::Instance();
    EXPECT_TRUE(window->isVisible());
    ShowLocalUserGuide();
    EXPECT_EQ(alerts.messages.size(), 2u);
    EXPECT_EQ(HelpWndw::Instance(), window);
}

TEST_F(ReadMeTest, TheOnlineGuideIsOnTheMakersServer) {
    qputenv("VELQUIN_UPDATE_URL", "http://127.0.0.1:9");
    LoadHelp();
    gui::Click(HelpWndw::Instance()->Control<QPushButton>("OnlineBtn"));
    qunsetenv("VELQUIN_UPDATE_URL");
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_EQ(alerts.opened[0].toString(), "http://127.0.0.1:9/Velquin/Index.htm");

    // A build that names no server has no Internet guide, and says so.
    alerts.messages.clear();
    gui::Click(HelpWndw::Instance()->Control<QPushButton>("OnlineBtn"));
    EXPECT_EQ(alerts.opened.size(), 1u);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0],
              "The Internet user guide is not available: this copy of Velquin was built without "
              "the address of the Velquin web site. The user guide on this computer is under "
              "Help > Local User Guide...");
}

TEST_F(ReadMeTest, AGuideThatCannotBeOpenedIsNamedToTheUser) {
    Write(data.filePath("VelquinUserGuide/Index.htm"), "<html></html>");
    Write(data.filePath("ReadMe.txt"), "read me");
    LoadHelp();
    alerts.browserWorks = false;
    ShowLocalUserGuide();
    ASSERT_EQ(alerts.opened.size(), 1u);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], "Velquin could not open " +
                                      data.filePath("VelquinUserGuide/Index.htm").toStdString() +
                                      ". No web browser or program to open it was found on this "
                                      "computer; open it by hand, or set up a default web "
                                      "browser.");
}

// With no hook the desktop's own launcher is run. One that finds no browser ends with an error
// (xdg-open: 3, no program for the file), which the platform's detached start never sees; the
// user is told where the guide is once it has ended.
TEST_F(ReadMeTest, AGuideTheDesktopsLauncherCannotOpenIsNamedToTheUser) {
    Write(data.filePath("VelquinUserGuide/Index.htm"), "<html></html>");
    Write(data.filePath("ReadMe.txt"), "read me");
    LoadHelp();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    Write(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.asked\"\nexit 3\n");
    QFile::setPermissions(bin.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    SetDesktopHooks({});
    ShowLocalUserGuide();
    qputenv("PATH", path);
    EXPECT_TRUE(alerts.messages.empty()); // nothing is known before the launcher has ended
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.messages.empty(), 60000);
    const QString guide = data.filePath("VelquinUserGuide/Index.htm");
    EXPECT_EQ(alerts.messages, (std::vector<std::string>{
                                   "Velquin could not open " + guide.toStdString() +
                                   ". No web browser or program to open it was found on this "
                                   "computer; open it by hand, or set up a default web browser."}));
    QFile asked(bin.filePath("xdg-open.asked"));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(asked.readAll()), guide);
}

int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = file.readAll();
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                            pdf.count("/Type /Page "));
}

int PrintToPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    EXPECT_EQ(HelpWndw::Instance()->CountPages(), 1);
    HelpWndw::Instance()->DrawPage(&painter, page.left(), page.top(), page.width(), page.height());
    painter.end();
    return PdfPages(path);
}

TEST_F(ReadMeTest, PrintingLaysTheWholeTextOnAsManyPagesAsItNeeds) {
    QByteArray longText;
    for (int line = 1; line <= 400; ++line) {
        longText += "Line " + QByteArray::number(line) + " of the read-me text.\n";
    }
    Write(data.filePath("ReadMe.txt"), longText);
    LoadHelp();
    const int pages = PrintToPdf(data.filePath("long.pdf"));
    EXPECT_GE(pages, 5);
    EXPECT_LE(pages, 12);
}

TEST_F(ReadMeTest, AShortOrEmptyTextPrintsOnePage) {
    Write(data.filePath("ReadMe.txt"), "");
    LoadHelp();
    EXPECT_EQ(PrintToPdf(data.filePath("empty.pdf")), 1);
    HelpWndw::Instance()->DrawPage(nullptr, 0, 0, 100, 100);
}

} // namespace

namespace {

TEST_F(ReadMeTest, TheShippedReadMeAndGuideLoadFromTheDataFolder) {
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    LoadHelp();
    ASSERT_TRUE(gHelp->valid);
    // The read-me tells what the program does not do; the formulas are in the guide.
    EXPECT_NE(gHelp->text.find("What Velquin does not do"), std::string::npos);
    ShowLocalUserGuide();
    ASSERT_EQ(alerts.opened.size(), 1u);
    EXPECT_TRUE(alerts.opened[0].toLocalFile().endsWith("VelquinUserGuide/Index.htm"));
    EXPECT_TRUE(alerts.messages.empty());
    HelpWndw* window = HelpWndw::Instance();
    window->Show();
    const QString folder = QDir::temp().filePath("velquin-shots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("readme.png")));
}

} // namespace
