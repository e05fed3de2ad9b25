#include "AppTestSupport.h"

#include "GuiInput.h"
#include "app/AppComponents.h"
#include "app/ProgramStartUp.h"
#include "hub/RefreshOperations.h"
#include "kit/ModelValues.h"
#include "settings/WindowsStateClass.h"

#include "settings/PersonsListClass.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/RVPrefsClass.h"
#include "state/HolidayClass.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"
#include "support/TestServers.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

const Lines kLoadingLines = {"Loading help files", "Loading biology data", "Loading preset data",
                             "Loading holidays",   "Loading doctors",      "Loading residents",
                             "Loading planners"};

Lines Concat(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The shared in-memory store, with every entry asked for in order.
class RecordingSecrets : public MemorySecrets {
public:
    std::optional<std::string> Fetch(const std::string& entry) override {
        fetched.push_back(entry);
        return MemorySecrets::Fetch(entry);
    }
    std::vector<std::string> fetched;
};

// Preferences that log in to the test server pg.
void UseServer(PrefsClass& prefs, const testservers::PgServer& pg) {
    prefs.databaseLocation = 1;
    prefs.databaseHost = pg.host;
    prefs.databasePort = std::to_string(pg.port);
    prefs.databaseUsername = pg.user;
    prefs.databasePassword = pg.password;
    prefs.databaseName = pg.database;
    prefs.databaseTimeOut = "10";
}

class StartUp : public ShellTest {
protected:
    // Writes a preferences file as a user's earlier run would have left it.
    void WritePreferences(const std::function<void(PrefsClass&)>& change) {
        InitGlobals();
        LoadPreferences();
        change(gPrefs);
        ASSERT_TRUE(SavePreferences());
    }
};

TEST_F(StartUp, FirstRunCreatesSettingsAndDatabaseAndEndsWithThePlanWindowInFront) {
    InstallShippedData();
    RunStartUp();

    const Lines expected = Concat({"Creating new database file", "Creating new patients table",
                                   "Creating new doctors table", "Creating new residents table",
                                   "Creating new planners table", "SQLite connected"},
                                  kLoadingLines);
    EXPECT_EQ(launch, expected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_TRUE(QFile::exists(ConfigFolder() + "/VelquinPreferences"));
    EXPECT_TRUE(QFile::exists(ConfigFolder() + "/VelquinRVPreferences"));
    // The database is the user's, in the data folder filled from the shipped data; the
    // program's folder is left as shipped.
    EXPECT_TRUE(QFile::exists(DataFolder() + "/VelquinDatabase.sqlite"));
    EXPECT_TRUE(QFile::exists(DataFolder() + "/VelquinStaff/VelquinDoctors.txt"));
    EXPECT_FALSE(QFile::exists(AppFolder() + "/VelquinDatabase.sqlite"));
    EXPECT_TRUE(gPrefsFound);
    EXPECT_TRUE(app->rvPrefsFound);
    EXPECT_TRUE(gLocalConnected);
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_EQ(helpLoads, 1);
    EXPECT_FALSE(gAcuteTissues.empty());
    EXPECT_FALSE(gPresets.empty());
    EXPECT_EQ(gHolidaySet, "USA");
    EXPECT_FALSE(gHolidays.dateList.empty());
    EXPECT_TRUE(updateChecks.empty()) << "no update check unless the preferences ask";

    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(FakePlanWndw::created, 1);
    EXPECT_EQ(plan->opened, 1);
    EXPECT_TRUE(plan->isVisible());
    ASSERT_NE(esc, nullptr);
    EXPECT_TRUE(esc->isVisible());
    EXPECT_TRUE(app->StartUpDone());
}

// With the program's own windows: once start-up is over and the window system has shown both
// windows, the plan window is the active one and holds the focus, the equivalent course window
// open beside it.
TEST_F(StartUp, FirstRunLeavesThePlanWindowActiveWithTheFocusInIt) {
    InstallShippedData();
    InstallAppComponents();
    RunStartUp();
    QWidget* planWindow = WindowRegistry::Existing(AppWindow::Plan);
    QWidget* escWindow = WindowRegistry::Existing(AppWindow::ESC);
    ASSERT_NE(planWindow, nullptr);
    ASSERT_NE(escWindow, nullptr);
    EXPECT_TRUE(gui::WaitExposed(planWindow));
    EXPECT_TRUE(gui::WaitExposed(escWindow));
    // Whatever the window system still has to say about the two windows.
    gui::Wait(500);
    gui::Settle();
    EXPECT_TRUE(escWindow->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), planWindow)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("no window"))
        << " is active";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), planWindow) << focus->objectName().toStdString();
    WindowRegistry::Reset();
}

TEST_F(StartUp, WarmRunFindsItsFilesAndDatabase) {
    InstallShippedData();
    RunStartUp();
    EndRun();
    RunStartUp();

    const Lines expected = Concat({"Preferences file found", "RV Preferences file found",
                                   "VelquinDatabase.sqlite found", "SQLite connected"},
                                  kLoadingLines);
    EXPECT_EQ(launch, expected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_TRUE(gPrefsFound);
    EXPECT_TRUE(app->rvPrefsFound);
}

// A plan window that brings back the previous run's plan from the restore image, as the real
// one does when it opens.
class RestoringPlanWndw : public FakePlanWndw {
public:
    void Open() override {
        FakePlanWndw::Open();
        LoadRestore();
    }
};

// A start that brings back a plan with changes never saved says so once start-up is done, and
// from when they are; a plan without such changes comes back without a word.
TEST_F(StartUp, APlanBroughtBackWithUnsavedChangesIsToldOfWithItsTime) {
    InstallShippedData();
    for (const bool unsaved : {true, false}) {
        SCOPED_TRACE(unsaved);
        InitGlobals();
        gPatient.name = "Left unsaved";
        QFile::remove(ConfigFolder() + "/VelquinRestore");
        ASSERT_TRUE(LoadRestore()); // the image of the run before
        if (unsaved) {
            MarkPlanChanged();
        } else {
            MarkPlanUnchanged();
        }
        const QDateTime before = QDateTime::currentDateTime();
        ASSERT_TRUE(SaveRestore());
        const QDateTime after = QDateTime::currentDateTime();
        ForgetPlanMark();

        WindowRegistry::SetFactory(AppWindow::Plan, [this] {
            plan = new RestoringPlanWndw();
            return plan;
        });
        RunStartUp();
        EXPECT_TRUE(messages.empty()) << "told before start-up was done: " << Messages();
        QCoreApplication::processEvents();
        if (!unsaved) {
            EXPECT_TRUE(messages.empty()) << Messages();
            EndRun();
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << Messages();
        EXPECT_NE(messages[0].find("Velquin brought back the plan you were working on, with "
                                   "changes that had not been saved when Velquin last ended"),
                  std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find("Save the plan to keep them."), std::string::npos);
        // The time the image was written, in local time, to the minute.
        const auto stamp = [](const QDateTime& t) {
            return ("at " + QLocale().toString(t.time(), QStringLiteral("HH:mm")) + " on " +
                    MediumDate(t.date()))
                .toStdString();
        };
        EXPECT_TRUE(messages[0].find(stamp(before)) != std::string::npos ||
                    messages[0].find(stamp(after)) != std::string::npos)
            << messages[0];
        EndRun();
    }
}

TEST_F(StartUp, LocalDatabaseThatCannotBeOpenedIsReportedAndStartUpGoesOn) {
    InstallShippedData();
    const QString broken = AppFolder() + "/broken.sqlite";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    WritePreferences([&](PrefsClass& prefs) { prefs.databaseFile = broken.toStdString(); });
    RunStartUp();

    const Lines expected =
        Concat({"Preferences file found", "SQLite NOT connected"}, kLoadingLines);
    EXPECT_EQ(launch, expected) << Messages();
    EXPECT_FALSE(gLocalConnected);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("ConnectToLocalDatabase"), std::string::npos) << Messages();
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
}

TEST_F(StartUp, UnreachableServerFallsBackToTheLocalFileAndKeepsTheLocation) {
    InstallShippedData();
    WritePreferences([](PrefsClass& prefs) {
        prefs.databaseLocation = 1;
        prefs.databaseHost = "127.0.0.1";
        prefs.databasePort = "1"; // nothing listens there
        prefs.databaseTimeOut = "2";
    });
    RunStartUp();

    const Lines expected = Concat({"Preferences file found", "Creating new database file",
                                   "Creating new patients table", "Creating new doctors table",
                                   "Creating new residents table", "Creating new planners table"},
                                  kLoadingLines);
    EXPECT_EQ(launch, expected) << Messages();
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_TRUE(gLocalConnected);
    EXPECT_EQ(gPrefs.databaseLocation, 1);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Velquin could not connect to the database server 127.0.0.1, "
                                "port 1: nothing there accepts connections.",
                                0),
              0u)
        << Messages();
    EXPECT_TRUE(app->Database().UsingLocalInPlaceOfServer());
}

TEST_F(StartUp, ServerConnectionIsAnnouncedAndOnlyThisProgramsSessionEndsAtShutDown) {
    InstallShippedData();
    testservers::PgServer pg;
    std::string why;
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << why;
    WritePreferences([&](PrefsClass& prefs) { UseServer(prefs, pg); });
    RunStartUp();
    EXPECT_EQ(launch, Concat({"Preferences file found", "SQL server connected"}, kLoadingLines))
        << Messages();
    ASSERT_TRUE(gRemoteConnected);
    ASSERT_FALSE(gRemoteConnectionID.empty());

    // Another workstation's session on the same server.
    const QString other = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", other);
        db.setHostName(QString::fromStdString(pg.host));
        db.setPort(pg.port);
        db.setUserName(QString::fromStdString(pg.user));
        db.setPassword(QString::fromStdString(pg.password));
        db.setDatabaseName(QString::fromStdString(pg.database));
        ASSERT_TRUE(db.open());
        const QString ownId = QString::fromStdString(gRemoteConnectionID);

        // A fresh server database announces the tables it creates; only shut-down is judged here.
        messages.clear();
        app->Close();
        EXPECT_TRUE(messages.empty()) << Messages();
        // The server ends a backend a moment after its client has gone: give it a few seconds.
        int sessions = -1;
        QElapsedTimer waited;
        waited.start();
        do {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec("SELECT count(*) FROM pg_stat_activity WHERE pid = " +
                                   QString::number(ownId.toLongLong())));
            ASSERT_TRUE(query.next());
            sessions = query.value(0).toInt();
            if (sessions != 0) {
                QThread::msleep(20);
            }
        } while (sessions != 0 && waited.elapsed() < 5000);
        EXPECT_EQ(sessions, 0) << "this program's session ended";
        QSqlQuery alive(db);
        EXPECT_TRUE(alive.exec("SELECT 1")) << "the other session is untouched";
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
    EndRun();
}

// No log-in is needed to start with the local database file: start-up asks the secret store
// (on a desktop, the session's secret service) nothing. The passwords are there when first read.
TEST_F(StartUp, AsksTheSecretStoreNothingWhenNoLogInNeedsIt) {
    InstallShippedData();
    // A first run writes the settings files; the passwords were set in an earlier session.
    RunStartUp();
    EndRun();
    auto secrets = std::make_shared<RecordingSecrets>();
    secrets->Store(kSmtpPasswordEntry, "mail pw");
    secrets->Store(kDatabasePasswordEntry, "db pw");
    secrets->Store(kRVDatabasePasswordEntry, "rv pw");
    SetSecretStore(secrets);

    RunStartUp();
    EXPECT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(secrets->fetched.empty());

    EXPECT_EQ(gPrefs.smtpPassword, "mail pw");
    EXPECT_EQ(gPrefs.databasePassword, "db pw");
    EXPECT_EQ(gRVPrefs.databasePassword, "rv pw");
    EXPECT_EQ(secrets->fetched,
              (Lines{kSmtpPasswordEntry, kDatabasePasswordEntry, kRVDatabasePasswordEntry}));
}

// Logging in to the database server is the one use of a password at start-up: only its password
// is fetched, once, and the connection is made with it.
TEST_F(StartUp, ServerLogInFetchesOnlyTheDatabasePassword) {
    InstallShippedData();
    testservers::PgServer pg;
    std::string why;
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << why;
    RunStartUp();
    EndRun();
    auto secrets = std::make_shared<RecordingSecrets>();
    SetSecretStore(secrets);
    WritePreferences([&](PrefsClass& prefs) {
        UseServer(prefs, pg);
        prefs.smtpPassword = "mail pw";
    });
    ASSERT_FALSE(pg.password.empty()) << "the test server asks for a password";
    secrets->fetched.clear();

    RunStartUp();
    EXPECT_EQ(launch, Concat({"Preferences file found", "RV Preferences file found",
                              "SQL server connected"},
                             kLoadingLines))
        << Messages();
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(secrets->fetched, Lines{kDatabasePasswordEntry});
    app->Close();
}

TEST_F(StartUp, UnknownLocationConnectsNothingAndWritesNoConnectionLine) {
    InstallShippedData();
    WritePreferences([](PrefsClass& prefs) { prefs.databaseLocation = 2; });
    RunStartUp();
    EXPECT_EQ(launch, Concat({"Preferences file found"}, kLoadingLines)) << Messages();
    EXPECT_FALSE(gLocalConnected);
    EXPECT_FALSE(gRemoteConnected);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
}

TEST_F(StartUp, MissingDataFilesAreWarnedOneByOneAndStartUpCompletes) {
    // A program folder without any of the shipped data.
    RunStartUp();
    const std::vector<std::string> expected = {
        "WARNING: The file VelquinBiology in the VelquinData folder could not be found.",
        "WARNING: The file VelquinPresets in the VelquinData folder could not be found.",
        "WARNING: The file USA in the VelquinHolidays folder could not be found.",
        "WARNING: The file VelquinDoctors in the VelquinStaff folder could not be found.",
        "WARNING: The file VelquinResidents in the VelquinStaff folder could not be found.",
        "WARNING: The file VelquinPlanners in the VelquinStaff folder could not be found."};
    for (const std::string& warning : expected) {
        EXPECT_NE(std::find(messages.begin(), messages.end(), warning), messages.end())
            << warning << "\n"
            << Messages();
    }
    EXPECT_TRUE(gHolidays.dateList.empty());
    EXPECT_TRUE(gDoctors.persons.empty());
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
}

TEST_F(StartUp, LoadsTheClinicsOwnHolidaySet) {
    InstallShippedData();
    WritePreferences([](PrefsClass& prefs) { prefs.holidays = "Canada"; });
    RunStartUp();
    EXPECT_EQ(gHolidaySet, "Canada");
    EXPECT_FALSE(gHolidays.dateList.empty());
    EXPECT_TRUE(messages.empty()) << Messages();

    EndRun();
    WritePreferences([](PrefsClass& prefs) { prefs.holidays = "Atlantis"; });
    RunStartUp();
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "WARNING: The file Atlantis in the VelquinHolidays folder could not be found."});
    EXPECT_TRUE(gHolidays.dateList.empty());
}

// A holiday set of the user's data folder that is still, byte for byte, one an earlier program
// shipped is replaced by the one shipped now, and the user is told once, after start-up, which
// set and why.
TEST_F(StartUp, AnUntouchedEarlierHolidaySetIsReplacedAndTheUserIsToldWhichAndWhyOnce) {
    InstallShippedData();
    const std::filesystem::path holidays =
        std::filesystem::path(DataFolder().toStdString()) / "VelquinHolidays";
    std::filesystem::create_directories(holidays);
    const std::filesystem::path earlier = std::filesystem::path(VELQUIN_TEST_DATA_DIR) / ".." /
                                          ".." / "settings" / "data" / "EarlierShipped2036" /
                                          "VelquinHolidays" / "Canada.txt";
    std::filesystem::copy_file(earlier, holidays / "Canada.txt",
                               std::filesystem::copy_options::overwrite_existing);
    ForgetSeedingForTests();
    RunStartUp();
    EXPECT_TRUE(messages.empty()) << "told before start-up was done: " << Messages();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Velquin replaced the holiday set Canada "
                                "(VelquinHolidays/Canada.txt) in your data folder",
                                0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find("until 2051."), std::string::npos) << messages[0];
    EndRun();

    ForgetSeedingForTests();
    RunStartUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(StartUp, UpdateCheckRunsLastAndReportsOnlyNewsWhenThePreferencesAskForIt) {
    InstallShippedData();
    WritePreferences([](PrefsClass& prefs) { prefs.checkForUpdates = true; });
    bool planInFrontAtCheck = false;
    ShellServices services = GetShellServices();
    services.checkForUpdates = [&](bool showAll) {
        updateChecks.push_back(showAll);
        planInFrontAtCheck = plan && plan->isVisible() && !LaunchWndw::Instance()->isVisible();
    };
    SetShellServices(services);
    RunStartUp();
    EXPECT_EQ(updateChecks, std::vector<bool>{false});
    EXPECT_TRUE(planInFrontAtCheck);
}

TEST_F(StartUp, PlanWindowIsMadeOnceAndIsItsOwnInstanceWhileOpening) {
    InstallShippedData();
    // A plan file that exists: one that does not is told, not opened.
    const QString doe = temp.filePath("Doe.vqn");
    QFile file(doe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RunStartUp({doe});
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->nestedAccessFoundSelf);
    EXPECT_TRUE(plan->prefsLoadedWhenOpened) << "the plan window opens after the settings";
    // The default-window callback that follows start-up finds the same window.
    FakePlanWndw* first = plan;
    const QRect where = plan->geometry();
    OpenDefaultWindow();
    EXPECT_EQ(FakePlanWndw::created, 1);
    EXPECT_EQ(plan, first);
    EXPECT_EQ(plan->geometry(), where);
    EXPECT_EQ(plan->openedFiles, std::vector<QString>{doe});
}

TEST_F(StartUp, CreatesOnlyTheWindowsItShowsAndPlacesTheOthersWhenFirstShown) {
    InstallShippedData();
    QtWindowsHost::PlaceWindowsWhenCreated();
    std::map<AppWindow, int> made;
    for (const AppWindow kind :
         {AppWindow::Calendar, AppWindow::PatientDatabase, AppWindow::Preview, AppWindow::Plot,
          AppWindow::About, AppWindow::ReadMe, AppWindow::Maker, AppWindow::Preferences}) {
        WindowRegistry::SetFactory(kind, [kind, &made] {
            ++made[kind];
            auto* window = new QWidget();
            window->resize(400, 300);
            return window;
        });
    }
    RunStartUp();
    EXPECT_TRUE(made.empty()) << "start-up created a window it does not show";
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(esc, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_TRUE(esc->isVisible());

    // What a change of the plan asks of the other windows creates none of them.
    UpdateCalendarWndw();
    UpdatePreviewFrom(plan);
    UpdateBEDGraph();
    EXPECT_TRUE(made.empty());

    // The window menu creates the calendar, which then stands where the start-up layout put it.
    ASSERT_GT(gWindowsState.mainScreenRight, 0) << "the layout ran";
    EXPECT_TRUE(app->WindowCourseCalendar_Action(0));
    EXPECT_EQ(made[AppWindow::Calendar], 1);
    QWidget* calendar = WindowRegistry::Existing(AppWindow::Calendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->frameGeometry().top(), gWindowsState.CalendarWndwTop);
    EXPECT_EQ(calendar->frameGeometry().left(), gWindowsState.CalendarWndwLeft);

    // Closed and shown again, it comes up where its own layout puts it: the start-up place is
    // given once per run.
    delete calendar;
    calendar = WindowRegistry::Get(AppWindow::Calendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_NE(calendar->frameGeometry().topLeft(),
              QPoint(gWindowsState.CalendarWndwLeft, gWindowsState.CalendarWndwTop));
    WindowRegistry::SetCreationObserver({});
}

TEST_F(StartUp, AnUnexpectedFailureIsShownOnceAndThePlanWindowStillComesUp) {
    InstallShippedData();
    WindowRegistry::SetFactory(AppWindow::ESC,
                               []() -> QWidget* { throw std::runtime_error("no ESC window"); });
    RunStartUp();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("no ESC window"), std::string::npos);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
}

TEST_F(StartUp, NoWindowIsMadeAgainOnceTheProgramQuits) {
    InstallShippedData();
    RunStartUp();
    delete plan;
    plan = nullptr;
    WindowRegistry::BlockCreation(true);
    EXPECT_EQ(WindowRegistry::Get(AppWindow::Plan), nullptr);
    EXPECT_EQ(FakePlanWndw::created, 1);
}

TEST(AppObject, VersionData) {
    App app;
    EXPECT_EQ(App::Instance(), &app);
    EXPECT_EQ(app.MajorVersion(), 1);
    EXPECT_EQ(app.MinorVersion(), 9);
    EXPECT_EQ(app.BugVersion(), 0);
    EXPECT_EQ(app.VersionNumber(), 190);
    EXPECT_EQ(app.StageCode(), 3);
    EXPECT_EQ(app.ShortVersion(), "Velquin 1.9.0");
    EXPECT_EQ(app.PackageCode(), "APPLVQN");
    EXPECT_FALSE(WindowRegistry::Quitting());
}

} // namespace

namespace {

TEST_F(StartUp, NoWindowIsMadeWhileTheUserHasChosenToQuit) {
    InstallShippedData();
    RunStartUp();
    WindowRegistry::SetQuitting(true);
    EXPECT_EQ(WindowRegistry::Get(AppWindow::Calendar), nullptr);
    WindowRegistry::SetFactory(AppWindow::Calendar, [] { return new QWidget(); });
    EXPECT_EQ(WindowRegistry::Get(AppWindow::Calendar), nullptr);
    WindowRegistry::SetQuitting(false); // "Don't quit"
    EXPECT_NE(WindowRegistry::Get(AppWindow::Calendar), nullptr);
}

TEST_F(StartUp, RecordAndVerifyPreferencesNotWritableAreNotCountedAsFound) {
    InstallShippedData();
    // A folder in place of the file: the defaults cannot be written.
    ASSERT_TRUE(QDir().mkpath(ConfigFolder() + "/VelquinRVPreferences"));
    RunStartUp();
    EXPECT_FALSE(app->rvPrefsFound);
    EXPECT_TRUE(gPrefsFound);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
}

} // namespace
