// The preferences dialog's database page against a real SQLite file and the test PostgreSQL
// server: switching the location, Connect with typed settings, the connection line, refused
// ports and time-outs, the local file chosen or named; and the user's own radionuclide carried
// into the plan.
#include "PrefsTestSupport.h"

#include "GuiInput.h"
#include "engine/Implants.h"
#include "hub/MinuteTimer.h"
#include "kit/PlanListBox.h"
#include "plan/VelquinWndw.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Connection = PrefsDialogTest;

TEST_F(Connection, LocalAndServerBackAndForthThroughTheMenu) {
    std::string why;
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
    const std::string scratch = CreateScratchDatabase();
    ConnectLocal();
    // The server settings are typed on the page and made to count by Connect.
    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(), "Local connection");
    gui::TypeInto(w->Control<QLineEdit>("databaseHost"), QString::fromStdString(pg.host));
    gui::TypeInto(w->Control<QLineEdit>("databasePort"), QString::number(pg.port));
    gui::TypeInto(w->Control<QLineEdit>("databaseUsername"), QString::fromStdString(pg.user));
    gui::TypeInto(w->Control<QLineEdit>("databasePassword"), QString::fromStdString(pg.password));
    gui::TypeInto(w->Control<QLineEdit>("databaseName"), QString::fromStdString(scratch));
    gui::TypeInto(w->Control<QLineEdit>("databaseTimeout"), "10");
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    EXPECT_EQ(gPrefs.databaseHost, pg.host);
    EXPECT_EQ(gPrefs.databaseName, scratch);
    EXPECT_TRUE(gLocalConnected); // still the file: the location is local

    // Choosing the server connects nothing yet; Connect does.
    gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 1);
    EXPECT_EQ(gPrefs.databaseLocation, 1);
    EXPECT_TRUE(gLocalConnected);
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(),
              "Not connected yet: Connect, or OK, connects to the database chosen.");
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    EXPECT_FALSE(gLocalConnected);
    EXPECT_FALSE(database->HasLocalDatabase());
    const std::string firstId = gRemoteConnectionID;
    EXPECT_FALSE(firstId.empty());
    EXPECT_EQ(w->Control<QLabel>("Connection")->text().toStdString(),
              "Remote connection: username = " + pg.user + " @ " + gRemoteAddress +
                  ", ID = " + firstId);

    // Back to the file, connected by OK: the server session ends on the server too.
    gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 0);
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(),
              "Not connected yet: Connect, or OK, connects to the database chosen.");
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    EXPECT_TRUE(gLocalConnected) << Messages();
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_TRUE(gRemoteConnectionID.empty());
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(), "Local connection");
    QSqlDatabase admin = OpenServerConnection(pg.database);
    QSqlQuery sessions(admin);
    ASSERT_TRUE(sessions.exec(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                                  .arg(QString::fromStdString(firstId))));
    ASSERT_TRUE(sessions.next());
    // The server may take a moment to drop the backend of a closed connection.
    for (int i = 0; i < 50 && sessions.value(0).toInt() != 0; ++i) {
        gui::Wait(100);
        sessions.exec(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                          .arg(QString::fromStdString(firstId)));
        sessions.next();
    }
    EXPECT_EQ(sessions.value(0).toInt(), 0);
    // The new database got its tables; nothing failed.
    for (const std::string& message : messages) {
        EXPECT_NE(message.find("created on remote server"), std::string::npos) << message;
    }
}

TEST_F(Connection, TheResetEndsTheOwnSessionEvenWithoutItsId) {
    ConnectServerScratch();
    const std::string id = gRemoteConnectionID;
    // The server named no id for this session.
    gRemoteConnectionID.clear();
    gPrefs.databaseLocation = 0;
    EXPECT_TRUE(database->ResetConnections()) << Messages();
    EXPECT_FALSE(database->HasRemoteDatabase());
    EXPECT_FALSE(gRemoteConnected);
    QSqlDatabase admin = OpenServerConnection(pg.database);
    QSqlQuery sessions(admin);
    int count = 1;
    for (int i = 0; i < 50 && count != 0; ++i) {
        ASSERT_TRUE(sessions.exec(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                                      .arg(QString::fromStdString(id))));
        ASSERT_TRUE(sessions.next());
        count = sessions.value(0).toInt();
        if (count != 0) {
            gui::Wait(100);
        }
    }
    EXPECT_EQ(count, 0);
}

TEST_F(Connection, PortsAndTimeOutsAreCheckedBeforeAnythingCloses) {
    ConnectLocal();
    const struct {
        const char* port;
        const char* timeOut;
        const char* message;
    } cases[] = {
        {"70000", "10", "The database server port must be a whole number from 1 to 65535."},
        {"54x", "10", "The database server port must be a whole number from 1 to 65535."},
        {"5432", "0",
         "The database server timeout must be a whole number of seconds from 1 to 600."},
        {"5432", "ten",
         "The database server timeout must be a whole number of seconds from 1 to 600."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port + std::string(" ") + c.timeOut);
        gPrefs.databasePort = c.port;
        gPrefs.databaseTimeOut = c.timeOut;
        VelquinPrefsWndw1* w = Opened();
        messages.clear();
        gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 1);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        // Nothing changed: the location, the menu and the open file.
        EXPECT_EQ(gPrefs.databaseLocation, 0);
        EXPECT_EQ(w->Control<QComboBox>("DatabaseMenu")->currentIndex(), 0);
        EXPECT_TRUE(gLocalConnected);
        EXPECT_TRUE(database->HasLocalDatabase());
        Press(w->Control<QPushButton>("CancelButton"));
    }
}

TEST_F(Connection, ANamedFileThatIsMissingIsReportedNotReplaced) {
    ConnectLocal();
    VelquinPrefsWndw1* w = Opened();
    const QString missing = home.path() + "/moved/Patients.sqlite";
    gui::TypeInto(w->Control<QPlainTextEdit>("databaseFile"), missing);
    gui::Settle();
    EXPECT_EQ(gPrefs.databaseFile, missing.toStdString());
    messages.clear();
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(missing.toStdString()), std::string::npos) << messages[0];
    EXPECT_FALSE(gLocalConnected);
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(), "No local connection");
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Connection, BrowseChoosesTheLocalFileAndCancelKeepsIt) {
    VelquinPrefsWndw1* w = Opened();
    dialogs.openFiles.push_back(std::nullopt);
    gui::Click(w->Control<QPushButton>("databaseBrowseBtn"));
    gui::Settle();
    EXPECT_TRUE(gPrefs.databaseFile.empty());
    EXPECT_TRUE(w->Control<QPlainTextEdit>("databaseFile")->toPlainText().isEmpty());
    dialogs.openFiles.push_back(QString("/srv/velquin/Patients.sqlite"));
    gui::Click(w->Control<QPushButton>("databaseBrowseBtn"));
    gui::Settle();
    EXPECT_EQ(gPrefs.databaseFile, "/srv/velquin/Patients.sqlite");
    EXPECT_EQ(w->Control<QPlainTextEdit>("databaseFile")->toPlainText(),
              "/srv/velquin/Patients.sqlite");
    EXPECT_FALSE(w->InputArmed());
}

TEST_F(Connection, FolderChoicesAndTheirCancel) {
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    const std::filesystem::path patients = home.filePath("chosen-patients").toStdString();
    std::filesystem::create_directories(patients);
    dialogs.folders.push_back(std::nullopt);
    gui::Click(w->Control<QPushButton>("BrowseBtn"));
    gui::Settle();
    EXPECT_TRUE(gPrefs.patientsFolder.empty());
    EXPECT_EQ(dialogs.folderTitles.back(), "Select Folder");
    dialogs.folders.push_back(patients);
    gui::Click(w->Control<QPushButton>("BrowseBtn"));
    gui::Settle();
    EXPECT_EQ(gPrefs.patientsFolder, patients.string());
    EXPECT_EQ(w->Control<QPlainTextEdit>("patientsFolder")->toPlainText().toStdString(),
              patients.string());

    const std::string before = gPrefs.dataFolder;
    dialogs.folders.push_back(std::nullopt);
    gui::Click(w->Control<QPushButton>("DataBrowseBtn"));
    gui::Settle();
    EXPECT_EQ(gPrefs.dataFolder, before);
    // Typed paths lose their surrounding blanks when read back.
    gui::TypeInto(w->Control<QPlainTextEdit>("dataFolder"), "  /typed/data  ");
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_EQ(gPrefs.dataFolder, "/typed/data");
}

// --- Connecting to a server that refuses or never answers -------------------------------------

// A loopback port: one that refuses connections (the socket is closed again) or one whose
// listening socket takes connections into its queue and never answers them.
class LoopbackPort {
public:
    explicit LoopbackPort(bool keepListening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (keepListening) {
            EXPECT_EQ(::listen(fd_, 8), 0);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class ServerChoice : public PrefsDialogTest {
protected:
    // The dialog with the server chosen in the menu and host, port and time-out typed after.
    VelquinPrefsWndw1* ChooseServerAt(int port, const char* timeOut) {
        ConnectLocal();
        VelquinPrefsWndw1* w = Opened();
        gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 1);
        gui::TypeInto(w->Control<QLineEdit>("databaseHost"), "127.0.0.1");
        gui::TypeInto(w->Control<QLineEdit>("databasePort"), QString::number(port));
        gui::TypeInto(w->Control<QLineEdit>("databaseTimeout"), timeOut);
        gui::Settle();
        messages.clear();
        return w;
    }
    // Nothing of the connection changed: the local file is still open, no server is.
    void ExpectLocalFileStillOpen() {
        EXPECT_TRUE(gLocalConnected);
        EXPECT_TRUE(database->HasLocalDatabase());
        EXPECT_FALSE(gRemoteConnected);
        EXPECT_FALSE(database->HasRemoteDatabase());
    }
};

TEST_F(ServerChoice, ChoosingTheServerConnectsNothingAndKeepsWhatWasTyped) {
    ConnectLocal();
    VelquinPrefsWndw1* w = Opened();
    gui::TypeInto(w->Control<QLineEdit>("databaseHost"), "db.clinic.test");
    gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 1);
    gui::Settle();
    EXPECT_TRUE(messages.empty()) << Messages();
    ExpectLocalFileStillOpen();
    EXPECT_EQ(w->Control<QLineEdit>("databaseHost")->text(), "db.clinic.test");
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(),
              "Not connected yet: Connect, or OK, connects to the database chosen.");
    // Cancel puts the location back; the file was never closed.
    Press(w->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(gPrefs.databaseLocation, 0);
    ExpectLocalFileStillOpen();
}

TEST_F(ServerChoice, ARefusedPortIsToldInWordsAndOKStaysOpen) {
    const LoopbackPort closed(false);
    VelquinPrefsWndw1* w = ChooseServerAt(closed.port(), "5");
    QPointer<VelquinPrefsWndw1> still(w);
    gui::Click(w->Control<QPushButton>("OKButton"));
    gui::Settle();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    const std::string port = std::to_string(closed.port());
    EXPECT_EQ(messages[0], "Velquin could not connect to the database server 127.0.0.1, port " +
                               port +
                               ": nothing there accepts connections. Check Host and Port on the "
                               "Database Settings page of Preferences, and that the server is "
                               "running.");
    // The dialog stays for the settings to be mended; nothing was closed.
    ASSERT_TRUE(still);
    EXPECT_TRUE(w->isVisible());
    ExpectLocalFileStillOpen();
    EXPECT_EQ(gPrefs.databasePort, port);
    Press(w->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(gPrefs.databaseLocation, 0);
    ExpectLocalFileStillOpen();
}

TEST_F(ServerChoice, AServerThatNeverAnswersShowsConnectingWithCancel) {
    const LoopbackPort silent(true);
    VelquinPrefsWndw1* w = ChooseServerAt(silent.port(), "30");
    // Connect waits in an event loop of its own: the "Connecting..." window comes up, timers
    // run meanwhile, and Cancel ends the wait at once, telling nothing.
    QString shown;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(10);
    QElapsedTimer clock;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(w->connecting && w->connecting->isVisible(), 25000);
        shown = w->connecting->labelText();
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            w->connecting->grab().save(folder + "/prefs-connecting.png");
            w->grab().save(folder + "/prefs-database-pending.png");
        }
        const int before = ticks;
        gui::Wait(200);
        EXPECT_GT(ticks, before);
        clock.start();
        QPushButton* cancel = w->connecting->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancel");
        gui::Click(cancel);
    });
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    // Long before the 30-second time-out: Cancel ended the wait.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(
        shown,
        QString("Connecting to the database server 127.0.0.1, port %1\u2026").arg(silent.port()));
    EXPECT_EQ(w->connecting, nullptr);
    EXPECT_TRUE(messages.empty()) << Messages();
    ExpectLocalFileStillOpen();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ServerChoice, AServerThatNeverAnswersIsToldWhenTheTimeOutPasses) {
    const LoopbackPort silent(true);
    VelquinPrefsWndw1* w = ChooseServerAt(silent.port(), "1");
    QElapsedTimer clock;
    clock.start();
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    // The field's second, not a longer time-out (the message names the second).
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0], "Velquin could not connect to the database server 127.0.0.1, port " +
                               std::to_string(silent.port()) +
                               ": it did not answer within 1 second. Check Host and Port on the "
                               "Database Settings page of Preferences, that the server is "
                               "running and that the network lets its port through; a slow "
                               "network may need a longer Timeout.");
    ExpectLocalFileStillOpen();
}

TEST_F(ServerChoice, NothingOfAFinishedWaitOpensOverItsAnswer) {
    const LoopbackPort closed(false);
    VelquinPrefsWndw1* w = ChooseServerAt(closed.port(), "5");
    // The user reads the answer for a while: no "Connecting..." window may open over it, not
    // even after the seconds a progress window waits before showing itself.
    QElapsedTimer clock;
    qint64 answeredAfter = -1;
    QStringList opened;
    alerts.whileShown = [&](const std::string&) {
        answeredAfter = clock.elapsed();
        QElapsedTimer reading;
        reading.start();
        while (reading.elapsed() < 4600 && opened.isEmpty()) {
            gui::Wait(50);
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(top);
                    progress && progress->isVisible()) {
                    opened << progress->labelText();
                }
            }
        }
    };
    clock.start();
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    alerts.whileShown = {};
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_GE(answeredAfter, 0);
    // The refusal was told, well before the 5-second time-out could have been.
    EXPECT_LT(answeredAfter, 2500);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(w->connecting, nullptr);
}

TEST_F(ServerChoice, AnUnknownHostIsToldAsSuch) {
    ConnectLocal();
    VelquinPrefsWndw1* w = Opened();
    gui::ChoosePopupRow(w->Control<QComboBox>("DatabaseMenu"), 1);
    gui::TypeInto(w->Control<QLineEdit>("databaseHost"), "no-such-host.invalid");
    gui::TypeInto(w->Control<QLineEdit>("databaseTimeout"), "5");
    messages.clear();
    gui::Click(w->Control<QPushButton>("DatabaseConnectBtn"));
    gui::Settle();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("no-such-host.invalid"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Check Host"), std::string::npos) << messages[0];
    ExpectLocalFileStillOpen();
}

// --- The user's own radionuclide -----------------------------------------------------------------

class OtherRadionuclide : public PrefsDialogTest {
protected:
    void SetUp() override {
        PrefsDialogTest::SetUp();
        VelquinWndw::InstallFactory();
        plan = VelquinWndw::Instance();
        ASSERT_NE(plan, nullptr);
        // Course 0: HDR with the user's radionuclide, 30 x 200 cGy. Course 1: HDR Ir-192 with
        // an RBE typed by hand. Course 2: external beam with RBE 1.1.
        for (int slot = 0; slot < 3; ++slot) {
            RegimenClass& c = gPlan.courses[std::size_t(slot)];
            c.include = slot == 0;
        }
        gPlan.courses[0].type = CourseType::HDR;
        gPlan.courses[0].isotope = IsotopeCode::Other;
        gPlan.courses[0].RBE = 1;
        gPlan.courses[1].type = CourseType::HDR;
        gPlan.courses[1].isotope = IsotopeCode::Ir192;
        gPlan.courses[1].RBE = 1.3;
        gPlan.courses[2].type = CourseType::EBRT;
        gPlan.courses[2].RBE = 1.1;
        gPlan.courseIndex = 0;
        gESCCourse.type = CourseType::LDR;
        gESCCourse.isotope = IsotopeCode::Other;
        gESCCourse.RBE = 1;
        plan->InitCourseList();
        plan->UpdateAllTreatment();
        plan->HandleTRChanged();
    }
    VelquinWndw* plan = nullptr;
};

TEST_F(OtherRadionuclide, AnAcceptedRBEReachesOnlyItsCoursesAndThePlanBED) {
    // 30 x 2 Gy at alpha/beta 10, BED = n d (RBE + d / (a/b)): RBE 1 gives 60 * 1.2 = 72 Gy.
    ASSERT_NEAR(gPlan.courses[0].AcuteBED, 72.0, 1e-9);
    VelquinPrefsWndw1* w = Opened();
    // Opening changes no course.
    EXPECT_EQ(gPlan.courses[1].RBE, 1.3);
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("otherRBE"), "1.5");
    gui::Settle();
    EXPECT_EQ(gPrefs.otherRBE, 1.5);
    EXPECT_EQ(gPlan.courses[0].RBE, 1.5);
    EXPECT_EQ(gPlan.courses[1].RBE, 1.3);
    EXPECT_EQ(gPlan.courses[2].RBE, 1.1);
    EXPECT_EQ(gESCCourse.RBE, 1.5);
    // RBE 1.5: 60 * (1.5 + 0.2) = 102 Gy, at once, through the plan's recalculation.
    EXPECT_NEAR(gPlan.courses[0].AcuteBED, 102.0, 1e-9);
    EXPECT_NEAR(gPlan.totalAcuteBED, 102.0, 1e-9);
    // The plan window's RBE field shows the active course's new RBE.
    ASSERT_EQ(gPlan.courseIndex, 0);
    EXPECT_EQ(plan->Control<QLineEdit>("CourseRBE")->text(), "1.50");

    // Cancel puts the RBE back, in the setting and in the course.
    Press(w->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(gPrefs.otherRBE, 1);
    EXPECT_EQ(gPlan.courses[0].RBE, 1);
    EXPECT_NEAR(gPlan.totalAcuteBED, 72.0, 1e-9);
    EXPECT_EQ(plan->Control<QLineEdit>("CourseRBE")->text(), "1.00");
}

// Course 0 as a permanent implant of the user's radionuclide: 5 cGy/h, RBE 1, repair half-time
// 0.693 h (mu = 1 per hour), alpha/beta 10. Total dose = 1.44 x 5 cGy/h x half-life in hours,
// BED = (R0 / lambda)(RBE + R0 / ((mu + lambda) ab)), R0 = 0.05 Gy/h, lambda = 0.693 / half-life:
//   10 days, 240 h, lambda 0.0028875:  1728.0 cGy; 17.316017 x 1.0049856 = 17.40 Gy
//   28.875 days, 693 h, lambda 0.001:  4989.6 cGy; 50 x (1 + 0.05 / 10.01) = 50.25 Gy
//   57.75 days, 1386 h, lambda 0.0005: 9979.2 cGy; 100 x (1 + 0.05 / 10.005) = 100.50 Gy
TEST_F(OtherRadionuclide, ATypedHalfLifeReachesThePlanWindowsImplantFigures) {
    RegimenClass& course = gPlan.courses[0];
    course.type = CourseType::Perm;
    course.doseRate = 5;
    course.biology.Thalf = 0.693;
    plan->InitCourseList();
    plan->UpdateAllTreatment();
    plan->HandleTRChanged();
    const auto cell = [this](int column) {
        return plan->Control<PlanListBox>("CourseListBox")->item(0, column)->text();
    };
    ASSERT_EQ(gPrefs.otherThalf, 10);
    EXPECT_EQ(cell(4), "1728.0");
    EXPECT_TRUE(cell(10).startsWith("17.40 ")) << cell(10).toStdString();
    EXPECT_EQ(plan->Control<QLabel>("CourseThalfLabel")->text(), "10.0 days");

    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("otherThalfText"), "28.875");
    gui::Settle();
    EXPECT_EQ(cell(4), "4989.6");
    EXPECT_TRUE(cell(10).startsWith("50.25 ")) << cell(10).toStdString();
    EXPECT_EQ(plan->Control<PlanListBox>("TotalsListBox")->item(0, 10)->text(), "50.25");
    EXPECT_EQ(plan->Control<QLabel>("CourseThalfLabel")->text(), "28.9 days");
    gui::TypeInto(w->Control<QLineEdit>("otherThalfText"), "57.75");
    gui::Settle();
    EXPECT_EQ(cell(4), "9979.2");
    EXPECT_TRUE(cell(10).startsWith("100.50 ")) << cell(10).toStdString();

    // Cancel puts the half-life back, and the figures with it.
    Press(w->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(gPrefs.otherThalf, 10);
    EXPECT_EQ(cell(4), "1728.0");
    EXPECT_TRUE(cell(10).startsWith("17.40 ")) << cell(10).toStdString();
}

} // namespace

namespace {

TEST_F(Connection, TheRunsTimerWaitsWhileTheDialogIsOpen) {
    int minutes = 0;
    SetMinuteTasks([&] { ++minutes; }, {});
    ResetMinuteTicks();
    RunMinuteTick();
    EXPECT_EQ(minutes, 1);
    VelquinPrefsWndw1* w = Opened();
    RunMinuteTick();
    EXPECT_EQ(minutes, 1);
    Press(w->Control<QPushButton>("OKButton"));
    RunMinuteTick();
    EXPECT_EQ(minutes, 2);
    SetMinuteTasks({}, {});
}

} // namespace
