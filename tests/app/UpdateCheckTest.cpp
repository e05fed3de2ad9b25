/*
 * Answers the update check from a server on the loopback interface and compares the alerts that
 * come out, word for word, with what each reply must lead to. The parsing tests call
 * ParseVersionReply and ReplyField directly. The others set a reply, run CheckForUpdates or the
 * About window's own check, and read what an AlertRecorder caught. The environment variable set by
 * the fixture leads the requests to that server, so it must be in place before a check starts. A
 * check returns when it has ended, so its results can be read on the next line.
 */
#include "AlertRecorder.h"
#include "GuiInput.h"
#include "LoopbackHttpServer.h"

#include "app/CheckForUpdates.h"
#include "app/UpdateServer.h"
#include "app/VelquinAboutWndw.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/VersionReply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>

#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

// Compared whole with the alert, so a change of wording in the application must be made here too.
const std::string kCouldNotConnect =
    "Could not check for updates due to an error while trying to connect to the world wide web.";
const std::string kAboutCouldNotConnect =
    "This application has detected an error while trying to connect to the world wide web. "
    "Please check your settings and try again.";

TEST(VersionReplyTest, ReadsFieldOneFromItsStart) {
    struct Case {
        const char* body;
        int64_t version;
        const char* shown;
    };
    // The number ends at the first character that is not a digit, while the shown text runs on to
    // the tab or line end: "1.9.1" counts as 1 but is shown in full. Leading spaces are passed
    // over for the number and kept in the text.
    for (const Case& c :
         {Case{"190", 190, "190"}, Case{"190.9", 190, "190.9"}, Case{"191abc", 191, "191abc"},
          Case{"1.9.1", 1, "1.9.1"}, Case{"191\tVelquin191.deb\t/downloads", 191, "191"},
          Case{"190\r\n", 190, "190"}, Case{"  185", 185, "  185"}}) {
        const std::optional<VersionReply> reply = ParseVersionReply(c.body);
        ASSERT_TRUE(reply) << c.body;
        EXPECT_EQ(reply->version, c.version) << c.body;
        EXPECT_EQ(reply->versionText, c.shown) << c.body;
    }
}

TEST(VersionReplyTest, ARepliesWithoutANumberAreNoAnswer) {
    // "\t191" has an empty first field, so the number in the second does not count. The last body
    // is all digits, but 22 of them do not fit in 64 bits; it must be refused, not wrapped or
    // clamped.
    for (const char* body :
         {"", "\t191", "abc", "<html>Not Found</html>", "-191", "1234567890123456789012"}) {
        EXPECT_FALSE(ParseVersionReply(body)) << body;
    }
}

TEST(VersionReplyTest, TheShownTextIsCutAndFreeOfControlCharacters) {
    const std::string body = "191" + std::string(200, 'x') + "\x07\x1b";
    const std::optional<VersionReply> reply = ParseVersionReply(body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->version, 191);
    EXPECT_EQ(reply->versionText.size(), kMaxShownVersionLength);
    // Just the escape character is dropped; the printable rest of the sequence, "[31m", stays.
    EXPECT_EQ(ParseVersionReply("191\x1b[31m")->versionText, "191[31m");
}

TEST(VersionReplyTest, FieldsSplitAtTabs) {
    // Fields are counted from 1, and one beyond the last is empty, not an error.
    EXPECT_EQ(ReplyField("a\tb\tc", 1), "a");
    EXPECT_EQ(ReplyField("a\tb\tc", 3), "c");
    EXPECT_EQ(ReplyField("a\tb", 3), "");
    // The replies below are chosen around this number: 190 is the same version, 191 a newer one,
    // 189 and 185 older ones. When it changes, they must change with it.
    EXPECT_EQ(RunningVersionNumber(), 190);
}

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        gPrefs.Init();
        gPrefs.updatesTimeout = 5;
        qputenv("VELQUIN_UPDATE_URL", server.BaseUrl().toUtf8());
    }
    void TearDown() override { qunsetenv("VELQUIN_UPDATE_URL"); }

    // Sets body and status together, so that an error status from an earlier case does not linger
    // into the next.
    void Reply(const QByteArray& body, const QByteArray& status = "200 OK") {
        server.body = body;
        server.status = status;
    }

    LoopbackHttpServer server;
    AlertRecorder alerts;
};

TEST_F(UpdateCheckTest, AskesForTheVersionFileOnTheServer) {
    Reply("190");
    CheckForUpdates(true);
    EXPECT_TRUE(server.request.startsWith("GET /Velquin/VersionInfo.txt HTTP/1.1\r\n"))
        << server.request.toStdString();
    EXPECT_EQ(VersionInfoUrl().toString(), server.BaseUrl() + "/Velquin/VersionInfo.txt");
}

TEST_F(UpdateCheckTest, ReportsEachOutcomeWhenAskedForAll) {
    struct Case {
        QByteArray body;
        std::string message; // empty: the newer-version alert
        QString alert;
    };
    // Comparison goes by the leading number alone: "190.9" reads as 190 and is up-to-date, and
    // "1.9.1" reads as 1, below 190, and so is called prerelease.
    const Case cases[] = {
        {"190", "Your version is up-to-date", {}},
        {"190.9", "Your version is up-to-date", {}},
        {"189", "Your version is prerelease, the current release is 189", {}},
        {"1.9.1", "Your version is prerelease, the current release is 1.9.1", {}},
        {"191", {}, "A newer version (191) of this application is available for download."},
        {"191abc", {}, "A newer version (191abc) of this application is available for download."},
        {"191\tVelquin-1.9.1.deb\t/files",
         {},
         "A newer version (191) of this application is available for download."},
    };
    for (const Case& c : cases) {
        // While it lives, this recorder catches the alerts in place of the fixture's, so each case
        // counts from empty lists.
        AlertRecorder recorder;
        Reply(c.body);
        CheckForUpdates(true);
        if (c.message.empty()) {
            EXPECT_TRUE(recorder.messages.empty()) << c.body.toStdString();
            ASSERT_EQ(recorder.stopAlerts.size(), 1u) << c.body.toStdString();
            EXPECT_EQ(recorder.stopAlerts[0], c.alert);
            EXPECT_EQ(recorder.explanations[0], "You can download it from 127.0.0.1.");
        } else {
            EXPECT_TRUE(recorder.stopAlerts.empty()) << c.body.toStdString();
            ASSERT_EQ(recorder.messages.size(), 1u) << c.body.toStdString();
            EXPECT_EQ(recorder.messages[0], c.message);
        }
    }
}

TEST_F(UpdateCheckTest, AtStartUpOnlyANewerVersionIsReported) {
    for (const QByteArray& quiet : {QByteArray("190"), QByteArray("185")}) {
        Reply(quiet);
        CheckForUpdates(false);
    }
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(alerts.stopAlerts.empty());
    Reply("191");
    CheckForUpdates(false);
    EXPECT_EQ(alerts.stopAlerts.size(), 1u);
}

TEST_F(UpdateCheckTest, AFailedRequestIsReportedAsAFailedCheckNeverAsPrerelease) {
    struct Case {
        QByteArray body;
        QByteArray status;
    };
    // Either half can spoil an answer: a good number under status 500 fails, and so does status
    // 200 with an empty body or one without a number.
    const Case failures[] = {
        {"", "200 OK"},
        {"<html><body>Not Found</body></html>", "404 Not Found"},
        {"191", "500 Internal Server Error"},
        {"<html>welcome</html>", "200 OK"},
    };
    for (const Case& c : failures) {
        // Unlike an up-to-date or prerelease outcome, a failure is reported at start-up as well.
        for (const bool showAll : {true, false}) {
            AlertRecorder recorder;
            Reply(c.body, c.status);
            CheckForUpdates(showAll);
            ASSERT_EQ(recorder.messages.size(), 1u) << c.status.toStdString();
            EXPECT_EQ(recorder.messages[0], kCouldNotConnect) << c.status.toStdString();
            EXPECT_TRUE(recorder.stopAlerts.empty());
        }
    }
}

TEST_F(UpdateCheckTest, ARefusedConnectionIsAFailedCheck) {
    // The address is taken while the server still listens; after the close, nothing accepts
    // connections there.
    const QString url = server.BaseUrl();
    server.close();
    qputenv("VELQUIN_UPDATE_URL", url.toUtf8());
    CheckForUpdates(true);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], kCouldNotConnect);
}

TEST_F(UpdateCheckTest, ASilentServerTimesOutAfterThePreferredTimeAndRestoresTheCursor) {
    server.silent = true;
    gPrefs.updatesTimeout = 1;
    QElapsedTimer clock;
    clock.start();
    CheckForUpdates(true);
    // Not before the preferred second; well before the half minute of a longer time-out (what a
    // busy machine adds to a second's wait is far less).
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], kCouldNotConnect);
    // The wait's cursor must be taken off on the time-out path too, or it would stay over the
    // whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UpdateCheckTest, WithoutANetworkNoRequestIsSentWithEitherArgument) {
    alerts.network = false;
    // A newer version stands ready, so a request sent by mistake would show both in the count and
    // as a stop alert.
    Reply("191");
    CheckForUpdates(false);
    CheckForUpdates(true);
    EXPECT_EQ(server.requests, 0);
    ASSERT_EQ(alerts.messages.size(), 2u);
    EXPECT_EQ(alerts.messages[1], kCouldNotConnect);
}

TEST_F(UpdateCheckTest, TheWaitKeepsTheEventLoopRunning) {
    server.silent = true;
    gPrefs.updatesTimeout = 1;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    CheckForUpdates(true);
    // A 50 ms timer could tick about 20 times in the one-second wait; 5 leaves room for a slow
    // machine, while a blocked event loop would give none.
    EXPECT_GE(ticks, 5);
}

TEST_F(UpdateCheckTest, TheAboutWindowReportsEveryOutcomeInItsOwnWords) {
    VelquinAboutWndw* about = VelquinAboutWndw::Instance();
    about->Show();
    Reply("191");
    // The click runs the whole check before it returns. The later outcomes call CheckVersion
    // directly, and their messages gather in the fixture's recorder in the order of the calls.
    gui::Click(about->Control<QPushButton>("URLBtn3"));
    ASSERT_EQ(alerts.stopAlerts.size(), 1u);
    EXPECT_EQ(alerts.stopAlerts[0],
              "A newer version (191) of this application is available for download");
    EXPECT_EQ(alerts.explanations[0], "You can download it at " + MakerWebAddress() + ".");
    Reply("190");
    about->CheckVersion();
    Reply("185");
    about->CheckVersion();
    Reply("", "404 Not Found");
    about->CheckVersion();
    ASSERT_EQ(alerts.messages.size(), 3u);
    EXPECT_EQ(alerts.messages[0], "Your version is up-to-date");
    EXPECT_EQ(alerts.messages[1], "Your version is prerelease, the current release is 185");
    EXPECT_EQ(alerts.messages[2], kAboutCouldNotConnect);
    // The last check failed, so this also shows that a failure hides the wheel and enables the
    // button again.
    EXPECT_FALSE(about->Control<QWidget>("ProgressWheel1")->isVisible());
    EXPECT_TRUE(about->Control<QPushButton>("URLBtn3")->isEnabled());
    about->close();
    QApplication::processEvents();
}

TEST_F(UpdateCheckTest, ClosingTheAboutWindowDuringACheckEndsItQuietly) {
    server.silent = true;
    gPrefs.updatesTimeout = 30;
    // Turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<VelquinAboutWndw> about = VelquinAboutWndw::Instance();
    about->Show();
    // The window is closed while the check still waits for the server.
    gui::ModalOptions during;
    during.find = [about] { return about.data(); };
    during.delayMs = 200;
    QElapsedTimer clock;
    clock.start();
    // CheckVersion is still waiting in the first function when the second runs from its event loop
    // and closes the window. The window must therefore outlive that call.
    EXPECT_TRUE(gui::AnswerModal<VelquinAboutWndw>(
        [&] { about->CheckVersion(); },
        [](VelquinAboutWndw& shown) {
            EXPECT_TRUE(shown.Control<QWidget>("ProgressWheel1")->isVisible());
            EXPECT_FALSE(shown.Control<QPushButton>("URLBtn3")->isEnabled());
            shown.close();
        },
        during));
    // Ended long before the 30-second time-out: the closing ended it.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(alerts.stopAlerts.empty());
    // Deferred deletions are delivered by hand here, since no event loop is running to do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    // The next About command makes a new window.
    VelquinAboutWndw* fresh = VelquinAboutWndw::Instance();
    EXPECT_NE(fresh, nullptr);
    delete fresh;
}

TEST_F(UpdateCheckTest, TheVersionShowsAsPlainTextInTheAlert) {
    // The digits end at "<", so this is version 191 and newer; the tags must reach the alert's
    // text unchanged.
    Reply("191<b>bold</b>");
    CheckForUpdates(true);
    ASSERT_EQ(alerts.stopAlerts.size(), 1u);
    EXPECT_EQ(alerts.stopAlerts[0],
              "A newer version (191<b>bold</b>) of this application is available for download.");
}

} // namespace
