// Delivery through the run's sender to the loopback SMTP server: STARTTLS with log-in, TLS from
// the first byte, the failures a user must see (wrong password, no STARTTLS, an untrusted
// certificate, a closed port, a refused recipient, a silent server), and the password kept out
// of every text and message.

#include "MailTestSupport.h"
#include "StallingSmtpServer.h"

#include "base/UserAlerts.h"
#include "database/mail/MailCenter.h"
#include "database/mail/MailMessage.h"
#include "database/mail/MailSender.h"
#include "database/mail/ScheduleHtml.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/Globals.h"
#include "support/Alerts.h"
#include "support/TestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

class SmtpDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(testservers::loadSmtp(server, &why)) << "SMTP test server unavailable: " << why;
        ASSERT_GT(server.starttlsPort, 0) << "the SMTP server has no STARTTLS listener";
        InitGlobals();
        gPrefs.smtpServer = server.host;
        gPrefs.smtpPort = std::to_string(server.starttlsPort);
        gPrefs.smtpSecurity = kSmtpStartTls;
        gPrefs.smtpAuthenticate = true;
        // A log-in name of this test's own: other tests mail the same server at the same time.
        gPrefs.smtpUsername = server.user + ".delivery" + std::to_string(::getpid());
        gPrefs.emailFromAddress = "velquin@clinic.test";
        secrets = std::make_shared<MemorySecrets>();
        secrets->entries[kSmtpPasswordEntry] = server.password;
        SetSecretStore(secrets);
        SetSmtpTransportOptions({server.caFile, 5, 20});
        alerts.Install();
        marker = "Delivery " + std::to_string(::getpid()) + " " +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        mailtest::WaitUntilIdle(30000);
        SetSmtpTransportOptions({});
        SetSecretStore(nullptr);
        alerts.Remove();
    }

    MailMessage Message(const std::string& to, const std::string& tag = "") const {
        MailMessage message;
        message.from = gPrefs.emailFromAddress;
        message.to = {to};
        message.subject = marker + tag;
        message.text = "This is an HTML email";
        message.html = "<HTML><BODY>" + marker + tag + "</BODY></HTML>";
        return message;
    }

    // AUTH attempts that this test's log-in name made.
    int AuthAttempts() const {
        const std::string log = mailtest::Slurp(server.authLog);
        const std::string end = " " + gPrefs.smtpUsername + "\n";
        int count = 0;
        for (std::size_t at = log.find(end); at != std::string::npos; at = log.find(end, at + 1)) {
            ++count;
        }
        return count;
    }

    testservers::SmtpServer server;
    std::shared_ptr<MemorySecrets> secrets;
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
    std::string marker;
};

TEST_F(SmtpDeliveryTest, StartTlsWithLogInDeliversEachMessageOnceInOrder) {
    std::vector<MailMessage> batch;
    for (const char* tag : {" one", " two", " three"}) {
        batch.push_back(Message("doctor@clinic.test", tag));
    }
    batch[1].cc = {"cc1@clinic.test", "cc2@clinic.test"};
    EXPECT_EQ(MailCenter::Instance().Submit(batch, true), 3);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    for (const char* tag : {" one", " two", " three"}) {
        const auto found =
            mailtest::Captured(server.captureDir, "Subject: " + marker + tag + "\r\n");
        ASSERT_EQ(found.size(), 1u) << tag;
        EXPECT_NE(found[0].find("X-Authenticated: yes"), std::string::npos);
        EXPECT_EQ(mailtest::Header(found[0], "X-Mailer"), "Velquin SMTP");
    }
    const auto second = mailtest::Captured(server.captureDir, "Subject: " + marker + " two\r\n");
    EXPECT_NE(second[0].find("X-Envelope-To: cc1@clinic.test"), std::string::npos);
    EXPECT_NE(second[0].find("X-Envelope-To: cc2@clinic.test"), std::string::npos);
    EXPECT_EQ(mailtest::Header(second[0], "Cc"), "cc1@clinic.test, cc2@clinic.test");
    // The last status names the last recipient; the summary counts the batch.
    EXPECT_EQ(MailCenter::Instance().LastStatus().toStdString(),
              "message sent to doctor@clinic.test");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3 of 3 messages were sent.");
    // The password was read from the secret store for the batch, once.
    EXPECT_EQ(secrets->fetches, 1);
}

TEST_F(SmtpDeliveryTest, ImplicitTlsDeliversWithVerifiedCertificate) {
    gPrefs.smtpSecurity = kSmtpImplicitTls;
    gPrefs.smtpPort = std::to_string(server.tlsPort);
    EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, false), 1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    const auto found = mailtest::Captured(server.captureDir, "Subject: " + marker + "\r\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("X-Authenticated: yes"), std::string::npos);
    // A timed mailing opens no dialog.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SmtpDeliveryTest, FailuresAreShownWithTheirRecipientAndNothingIsSent) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* statusPart;
        bool authSeen;
        // The setting the words send the user to.
        const char* check;
    };
    const Case cases[] = {
        {"wrong password", [this] { secrets->entries[kSmtpPasswordEntry] = "not-the-password"; },
         "535", true, "Check Username and Password on the SMTP Settings page of Preferences."},
        // The plain listener offers no STARTTLS: the send fails before any AUTH.
        {"no STARTTLS", [this] { gPrefs.smtpPort = std::to_string(server.port); }, "STARTTLS",
         false, "Check Security and Port on the SMTP Settings page of Preferences."},
        {"untrusted certificate",
         [] {
             SetSmtpTransportOptions({"", 5, 20});
         },
         "certificate", false,
         "its certificate is signed by an authority this computer does not trust"},
        {"refused recipient", [] {}, "550", true,
         "refused a recipient of the message. Check the e-mail addresses in the staff lists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs.smtpPort = std::to_string(server.starttlsPort);
        secrets->entries[kSmtpPasswordEntry] = server.password;
        SetSmtpTransportOptions({server.caFile, 5, 20});
        messages.clear();
        c.arrange();
        const int before = AuthAttempts();
        const std::string to = std::string(c.name) == "refused recipient" ? "refused@clinic.test"
                                                                          : "doctor@clinic.test";
        MailMessage message = Message(to, std::string(" ") + c.name);
        EXPECT_EQ(MailCenter::Instance().Submit({message}, true), 1);
        ASSERT_TRUE(mailtest::WaitUntilIdle());
        EXPECT_TRUE(
            mailtest::Captured(server.captureDir, "Subject: " + message.subject + "\r\n").empty());
        const std::string status = MailCenter::Instance().LastStatus().toStdString();
        EXPECT_NE(status.find(to), std::string::npos) << status;
        EXPECT_NE(status.find(c.statusPart), std::string::npos) << status;
        EXPECT_NE(status.find(c.check), std::string::npos) << status;
        // Every failure names the server and its port.
        EXPECT_NE(status.find("mail server " + server.host + ", port " + gPrefs.smtpPort),
                  std::string::npos)
            << status;
        EXPECT_EQ(status.find(server.password), std::string::npos);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("0 of 1 message was sent. Not sent:\n" + to, 0), 0u)
            << messages[0];
        EXPECT_EQ(AuthAttempts() > before, c.authSeen);
    }
}

TEST_F(SmtpDeliveryTest, LogInWithoutTlsAndBadSettingsAreRefusedBeforeConnecting) {
    gPrefs.smtpSecurity = kSmtpNoTls;
    gPrefs.smtpPort = std::to_string(server.port);
    const int before = AuthAttempts();
    EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, true), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("encrypted connection"), std::string::npos);
    // The password was not even read.
    EXPECT_EQ(secrets->fetches, 0);

    // Without log-in, "none" sends in the clear.
    gPrefs.smtpAuthenticate = false;
    messages.clear();
    EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, false), 1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    const auto found = mailtest::Captured(server.captureDir, "Subject: " + marker + "\r\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("X-Authenticated: no"), std::string::npos);
    EXPECT_EQ(AuthAttempts(), before);

    // A malformed address is refused with its name; the others of the batch still go.
    gPrefs.smtpAuthenticate = true;
    gPrefs.smtpSecurity = kSmtpStartTls;
    gPrefs.smtpPort = std::to_string(server.starttlsPort);
    EXPECT_EQ(
        MailCenter::Instance().Submit(
            {Message("doctor@@clinic.test", " bad"), Message("doctor@clinic.test", " good")}, true),
        1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    EXPECT_EQ(mailtest::Captured(server.captureDir, "Subject: " + marker + " good\r\n").size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("1 of 2 messages were sent."), std::string::npos);
    EXPECT_NE(messages[0].find("\"doctor@@clinic.test\""), std::string::npos);
}

TEST_F(SmtpDeliveryTest, ClosedPortAndSilentServerAreReportedInTimeWithTheUiResponsive) {
    // A port nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    // A server that accepts and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SetSmtpTransportOptions({server.caFile, 1, 3});
    for (const quint16 port : {closed, silent.serverPort()}) {
        SCOPED_TRACE(port);
        gPrefs.smtpPort = std::to_string(port);
        messages.clear();
        EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, true), 1);
        // Handing over does not wait for the network: the delivery's outcome comes back through
        // the event loop, which has not turned since.
        EXPECT_TRUE(MailCenter::Instance().Busy());
        QElapsedTimer clock;
        clock.start();
        int turns = 0;
        while (MailCenter::Instance().Busy() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ++turns;
        }
        // Ended by the time-outs of 1 and 3 seconds, long before the wait's bound.
        EXPECT_FALSE(MailCenter::Instance().Busy());
        // The event loop kept turning while the sender waited for the silent server.
        if (port != closed) {
            EXPECT_GT(turns, 10);
        }
        const std::string status = MailCenter::Instance().LastStatus().toStdString();
        EXPECT_EQ(status.rfind("Not sent to doctor@clinic.test: ", 0), 0u) << status;
        ASSERT_EQ(messages.size(), 1u);
    }
}

TEST_F(SmtpDeliveryTest, ThePasswordAppearsInNoStatusSummaryOrMessage) {
    const std::string password = "s3cret-" + std::to_string(::getpid());
    secrets->entries[kSmtpPasswordEntry] = password;
    std::vector<QString> statuses;
    // Every status the sender's events write, captured as they come.
    QObject watcher;
    QObject::connect(&MailSender::Instance(), &MailSender::SocketError, &watcher,
                     [&](const QString&, const QString& error, int) { statuses.push_back(error); });
    QObject::connect(
        &MailSender::Instance(), &MailSender::ServerError, &watcher,
        [&](int, const QString& error, const QString&, int) { statuses.push_back(error); });
    QObject::connect(&MailSender::Instance(), &MailSender::Connected, &watcher,
                     [&](const QString& greeting) { statuses.push_back(greeting); });
    MailCenter::Instance().Submit({Message("doctor@clinic.test")}, true);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    statuses.push_back(MailCenter::Instance().LastStatus());
    ASSERT_FALSE(statuses.empty());
    for (const QString& status : statuses) {
        EXPECT_FALSE(status.contains(QString::fromStdString(password))) << status.toStdString();
    }
    for (const std::string& text : messages) {
        EXPECT_EQ(text.find(password), std::string::npos);
    }
    // Nor in anything the server received (the log-in is base64: look for that too).
    for (const auto& entry : std::filesystem::directory_iterator(server.captureDir)) {
        const std::string text = mailtest::Slurp(entry.path());
        EXPECT_EQ(text.find(password), std::string::npos);
    }
    EXPECT_EQ(gPrefs.smtpPassword, "");
}

} // namespace

namespace {

TEST_F(SmtpDeliveryTest, StoppingAbortsTheDeliveryInProgressAndJoinsTheThread) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SetSmtpTransportOptions({server.caFile, 30, 60});
    MailSender sender;
    std::atomic<int> finished{0};
    QObject::connect(&sender, &MailSender::SocketError, [&](auto&&...) { ++finished; });
    QObject::connect(&sender, &MailSender::MessageSent, [&](auto&&...) { ++finished; });
    MailSender::Job job;
    job.message = Message("doctor@clinic.test");
    job.config.server = "127.0.0.1";
    job.config.port = silent.serverPort();
    job.config.security = kSmtpNoTls;
    sender.Enqueue(job);
    sender.Enqueue(job); // still queued when the sender stops: dropped, never sent
    QThread::msleep(300);
    EXPECT_EQ(sender.Pending(), 2);
    // The stop returns before the time-outs of 30 and 60 seconds could end the delivery: only the
    // stop can have ended it.
    QElapsedTimer clock;
    clock.start();
    sender.Stop();
    EXPECT_LT(clock.elapsed(), 30000);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.load(), 0);
    // A stopped sender holds nothing and takes nothing more.
    EXPECT_EQ(sender.Pending(), 0);
    sender.Enqueue(job);
    EXPECT_EQ(sender.Pending(), 0);
}

} // namespace

namespace {

TEST_F(SmtpDeliveryTest, DeliveredScheduleDecodesToTheDrawnHtmlWithNonAsciiAndMarkupNames) {
    PatientListRow row;
    row.key = "zoe.vqn";
    row.name = QString::fromUtf8("Zo\xC3\xAB <&> M\xC3\xBCller");
    row.doctor = "Ames";
    row.emailOK = true;
    row.courses = {
        {QDate::currentDate(), QString::fromUtf8("Kopf & Hals \xE2\x80\x93 Boost"), false, 1}};
    PatientListModel list;
    list.SetToday(QDate::currentDate());
    list.SetRows({row});
    MailMessage message = Message("doctor@clinic.test");
    message.subject = marker + " \xC3\xA9t\xC3\xA9";
    message.html = DrawHTML(list, "Dr. \xC3\x85str\xC3\xB6m", DefaultColumnWidths(),
                            QDateTime::currentDateTime(), "Klinik \"Nord\"");
    ASSERT_EQ(MailCenter::Instance().Submit({message}, false), 1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    const auto found = mailtest::Captured(server.captureDir, "X-Mailer: Velquin SMTP");
    std::vector<std::string> mine;
    for (const std::string& mail : found) {
        const std::string subject = mailtest::Header(mail, "Subject");
        if (subject.find("=?UTF-8?B?") == 0) {
            std::string decoded;
            for (std::size_t at = 0; (at = subject.find("=?UTF-8?B?", at)) != std::string::npos;) {
                const std::size_t end = subject.find("?=", at + 10);
                decoded += QByteArray::fromBase64(
                               QByteArray::fromStdString(subject.substr(at + 10, end - at - 10)))
                               .toStdString();
                at = end;
            }
            if (decoded == message.subject) {
                mine.push_back(mail);
            }
        }
    }
    ASSERT_EQ(mine.size(), 1u) << MailCenter::Instance().LastStatus().toStdString();
    const std::vector<mailtest::Part> parts = mailtest::Parts(mine[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].contentType, "text/html; charset=UTF-8");
    EXPECT_EQ(parts[1].body, message.html);
    EXPECT_NE(parts[1].body.find("Zo\xC3\xAB &lt;&amp;&gt; M\xC3\xBCller<BR>"), std::string::npos);
    EXPECT_EQ(mailtest::Header(mine[0], "From"), "velquin@clinic.test");
    EXPECT_EQ(mailtest::Header(mine[0], "To"), "doctor@clinic.test");
    EXPECT_NE(mailtest::Header(mine[0], "Date"), "");
    EXPECT_EQ(mailtest::Header(mine[0], "Message-ID").rfind("<", 0), 0u);
}

} // namespace

namespace {

// Quitting stops the delivery in progress at once, whatever the server is doing: not answering
// at all, silent after its greeting, or keeping the final reply to DATA back. The time-outs are
// half a minute and more, so a stop that returns before them was not waiting for one (a
// stop that waited would take 30 seconds; what a busy machine adds is far less).
TEST_F(SmtpDeliveryTest, StoppingEndsAtOnceInEveryStateOfADelivery) {
    using Mode = mailtest::StallingSmtpServer::Mode;
    const struct {
        const char* name;
        Mode mode;
    } cases[] = {
        {"no greeting", Mode::Silent},
        {"after the greeting", Mode::AfterGreeting},
        {"after DATA", Mode::AfterData},
    };
    // Time-outs of half a minute and more: only the stop can end the delivery before them.
    SetSmtpTransportOptions({server.caFile, 30, 60});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::StallingSmtpServer stalling(c.mode);
        MailSender sender;
        MailSender::Job job;
        job.message = Message("doctor@clinic.test");
        job.config.server = "127.0.0.1";
        job.config.port = stalling.Port();
        job.config.security = kSmtpNoTls;
        sender.Enqueue(job);
        QElapsedTimer wait;
        wait.start();
        while (!stalling.Stalling() && wait.elapsed() < 60000) {
            QThread::msleep(10);
        }
        ASSERT_TRUE(stalling.Stalling());
        // Let the client settle into its wait for the reply.
        QThread::msleep(300);
        QElapsedTimer clock;
        clock.start();
        sender.Stop();
        EXPECT_LT(clock.elapsed(), 30000);
    }
}

// A server that offers STARTTLS and then refuses it is reported with its own reply, and the
// log-in never leaves.
TEST_F(SmtpDeliveryTest, StartTlsRefusedWith454IsShownWithTheServersReply) {
    mailtest::StallingSmtpServer refusing(mailtest::StallingSmtpServer::Mode::RefuseStartTls);
    gPrefs.smtpServer = "127.0.0.1";
    gPrefs.smtpPort = std::to_string(refusing.Port());
    EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, true), 1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    const std::string status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(status.find("refused STARTTLS"), std::string::npos) << status;
    EXPECT_NE(status.find("454 4.7.0 TLS not available due to temporary reason"), std::string::npos)
        << status;
    EXPECT_EQ(status.find("does not offer"), std::string::npos) << status;
    EXPECT_NE(status.find("doctor@clinic.test"), std::string::npos) << status;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("454 4.7.0"), std::string::npos) << messages[0];
}

} // namespace

namespace {

// A mail server whose certificate is its own, signed by no authority (as a clinic's server set
// up by hand may be): the name matches and the certificate is fresh, so the words name the
// issuer, not the name or the date. The TLS handshake fails before any SMTP, so a bare TLS
// server (openssl s_server) on loopback stands for the mail server.
TEST_F(SmtpDeliveryTest, ASelfSignedCertificateIsNamedAsSuch) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString key = folder.filePath("server.key");
    const QString certificate = folder.filePath("server.pem");
    QProcess make;
    make.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                           certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                           "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess tlsServer;
    tlsServer.start("openssl", {"s_server", "-quiet", "-accept",
                                QStringLiteral("127.0.0.1:%1").arg(port), "-cert", certificate,
                                "-key", key});
    ASSERT_TRUE(tlsServer.waitForStarted(30000));
    bool listening = false;
    for (int i = 0; i < 300 && !listening; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        listening = socket.waitForConnected(100);
        if (!listening) {
            tlsServer.waitForFinished(100);
        }
    }
    ASSERT_TRUE(listening) << "openssl s_server did not listen";

    gPrefs.smtpSecurity = kSmtpImplicitTls;
    gPrefs.smtpPort = std::to_string(port);
    gPrefs.smtpServer = "127.0.0.1";
    EXPECT_EQ(MailCenter::Instance().Submit({Message("doctor@clinic.test")}, true), 1);
    ASSERT_TRUE(mailtest::WaitUntilIdle());
    tlsServer.kill();
    tlsServer.waitForFinished();
    const std::string status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(status.find("its certificate is self-signed"), std::string::npos) << status;
    EXPECT_EQ(status.find("the name the certificate is for"), std::string::npos) << status;
    EXPECT_EQ(status.find("expired"), std::string::npos) << status;
    ASSERT_EQ(messages.size(), 1u);
}

} // namespace
