// The daily mailing around a start-up held by a message: the program's own start-up against a
// database of the PostgreSQL test server whose Planners table is gone, so that start-up says
// "Table Planners created on remote server" and waits for OK, with the mail going to the
// loopback SMTP server and the program's clock set by the test. The user answers the message
// inside the mailing's hour, or after it.

#include "AppTestSupport.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "database/MailTestSupport.h"
#include "database/PatientDatabaseWndw.h"
#include "database/mail/ScheduledMail.h"
#include "hub/MinuteTimer.h"
#include "settings/PersonsListClass.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/StaffLists.h"
#include "storage/AppDatabase.h"
#include "support/StoredPatientRows.h"
#include "support/TestServers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QUuid>

#include <unistd.h>

#include <algorithm>

namespace {

class StartUpMailing : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InstallShippedData();
        // The minute tasks as the program installs them.
        PatientDatabaseWndw::InstallFactory();
        SetClock([this] { return now; });
        std::string why;
        ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
        scratch = "velquin_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
        ASSERT_TRUE(Admin(pg.database, "CREATE DATABASE " + scratch));
        subject = "Held start-up " + std::to_string(::getpid());
    }

    void TearDown() override {
        mailtest::WaitUntilIdle(30000);
        EndRun();
        SetMinuteTasks({}, {});
        ResetMinuteTicks();
        WatchScheduledMailFrom(0);
        SetSmtpTransportOptions({});
        SetClock({});
        if (!scratch.empty()) {
            Admin(pg.database, "DROP DATABASE IF EXISTS " + scratch + " WITH (FORCE)");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("StartUpMailingAdmin"));
        QLocale::setDefault(QLocale::system());
        ShellTest::TearDown();
    }

    void At(int day, int hour, int minute) {
        now = DateTime::FromLocal(2024, 2, day, hour, minute).SecondsFrom1970();
    }

    // One statement of the test itself, on a connection apart from the program's.
    bool Admin(const std::string& database, const std::string& statement) {
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("StartUpMailingAdmin"))
                                  ? QSqlDatabase::database(QStringLiteral("StartUpMailingAdmin"),
                                                           false)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                              QStringLiteral("StartUpMailingAdmin"));
            db.close();
            db.setHostName(QString::fromStdString(pg.host));
            db.setPort(pg.port);
            db.setUserName(QString::fromStdString(pg.user));
            db.setPassword(QString::fromStdString(pg.password));
            db.setDatabaseName(QString::fromStdString(database));
            if (!db.open()) {
                ADD_FAILURE() << db.lastError().text().toStdString();
                return false;
            }
            QSqlQuery query(db);
            done = query.exec(QString::fromStdString(statement));
            EXPECT_TRUE(done) << statement << ": " << query.lastError().text().toStdString();
            db.close();
        }
        return done;
    }

    // The preferences of the clinic: the scratch database of the server, the daily mailing at
    // 04:00 to the loopback server.
    void WriteClinicPreferences() {
        ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp));
        InitGlobals();
        LoadPreferences();
        ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp));
        gPrefs.smtpPassword = smtp.password;
        gPrefs.databaseLocation = 1;
        gPrefs.databaseHost = pg.host;
        gPrefs.databasePort = std::to_string(pg.port);
        gPrefs.databaseUsername = pg.user;
        gPrefs.databasePassword = pg.password;
        gPrefs.databaseName = scratch;
        gPrefs.databaseTimeOut = "10";
        gPrefs.emailFromAddress = "velquin@clinic.test";
        gPrefs.emailSubject = subject;
        gPrefs.numDays = 7;
        gPrefs.emailEnable = true;
        gPrefs.emailTime = 4;
        ASSERT_TRUE(SavePreferences());
    }

    // A first run makes the server's tables; three doctors, each with a patient whose course
    // starts on Wednesday 28 February, are stored, and the doctors take the daily mailing on
    // weekdays.
    void SetUpTheClinic() {
        ASSERT_NO_FATAL_FAILURE(WriteClinicPreferences());
        At(25, 12, 0);
        RunStartUp();
        ASSERT_TRUE(gRemoteConnected) << Messages();
        gDoctors.persons.clear();
        for (const char* name : {"Ames", "Baker", "Cole"}) {
            ASSERT_TRUE(AppDatabase::Instance()->MyInsertRecord(
                "Patients",
                StoredPatientRow({.name = QStringLiteral("Patient of ") + QString::fromUtf8(name),
                                  .doctor = QString::fromUtf8(name),
                                  .resident = QStringLiteral("Rex"),
                                  .emailOK = true,
                                  .cc = QString(),
                                  .courses = {{"Main", "2024-02-28"}},
                                  .notIncludedOn = "2024-02-20"})))
                << Messages();
            PersonClass doctor;
            doctor.name = name;
            doctor.email = true;
            doctor.mailDays = "23456";
            doctor.address = std::string(name) + "@clinic.test";
            gDoctors.persons.push_back(doctor);
        }
        gDoctors.numPersons = 3;
        ASSERT_TRUE(SaveDoctorsList());
        EndRun();
        mailtest::WaitUntilIdle(30000);
    }

    // A start at 03:55 on day whose message of the missing Planners table the user answers at
    // hour:minute; then the event loop runs as it does once start-up is over.
    void StartHeldUntil(int day, int hour, int minute) {
        ASSERT_TRUE(Admin(scratch, "DROP TABLE Planners"));
        bool asked = false;
        alerts.whileShown = [&, this](const std::string& text) {
            if (text == "Table Planners created on remote server") {
                asked = true;
                At(day, hour, minute);
            }
        };
        At(day, 3, 55);
        RunStartUp();
        alerts.whileShown = {};
        ASSERT_TRUE(asked) << Messages();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        mailtest::WaitUntilIdle(30000);
    }

    std::vector<std::string> Delivered() { return mailtest::Delivered(smtp, subject); }

    // The next-mail line of the patient database window as it opens.
    std::string DailyMailLine() {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->Open();
        return window->Control<QLabel>("DailyMail")->text().toStdString();
    }

    // "4:00 AM" in this locale's own short style.
    static std::string FourAM() {
        return QLocale().toString(QTime(4, 0), QLocale::ShortFormat).toStdString();
    }

    double now = 0;
    testservers::PgServer pg;
    testservers::SmtpServer smtp;
    std::string scratch;
    std::string subject;
};

TEST_F(StartUpMailing, AMessageLeftOpenPastTheHourRecordsTheMissedDayAndOneAnsweredInItMails) {
    ASSERT_NO_FATAL_FAILURE(SetUpTheClinic());

    // Monday: the message waits from 03:55 to 05:10. Nobody can be mailed any more; the day is
    // kept as missed, in the preferences file too, and the status says so.
    ASSERT_NO_FATAL_FAILURE(StartHeldUntil(26, 5, 10));
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 0);
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
    EXPECT_EQ(MailCenter::Instance().LastStatus().toStdString(),
              "Daily e-mail of 2/26/24 not sent: Velquin was held from 03:55 to 05:10.");
    EXPECT_EQ(DailyMailLine(), "Next scheduled email: " + FourAM() +
                                   " on Tuesday, February 27, 2024; not sent on 2/26/24");
    {
        const PrefsClass running = gPrefs;
        gPrefs.missedScheduledEmailDate = 0;
        ASSERT_TRUE(LoadPreferences());
        EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
        gPrefs = running;
    }
    EndRun();
    mailtest::WaitUntilIdle(30000);

    // Tuesday: the message is answered at 04:30, inside the hour: the day's mailing is made as
    // soon as start-up is over, one schedule to each doctor.
    ASSERT_NO_FATAL_FAILURE(StartHeldUntil(27, 4, 30));
    std::vector<std::string> sent = Delivered();
    ASSERT_EQ(sent.size(), 3u) << MailCenter::Instance().LastStatus().toStdString();
    for (const char* doctor : {"Ames", "Baker", "Cole"}) {
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [&](const std::string& message) {
                                    return message.find(std::string("X-Envelope-To: ") + doctor +
                                                        "@clinic.test") != std::string::npos;
                                }),
                  1)
            << doctor;
    }
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240227);
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
    EXPECT_EQ(DailyMailLine(), "Next scheduled email: " + FourAM() +
                                   " on Wednesday, February 28, 2024");
    // Later ticks of the hour do not mail again.
    At(27, 4, 40);
    RunMinuteTick();
    mailtest::WaitUntilIdle(30000);
    EXPECT_EQ(Delivered().size(), 3u);
}

} // namespace
