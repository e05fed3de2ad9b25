// The daily mailing over a seeded SQLite patient database with the fixed clock of the window
// fixture (Monday 26 February 2024, 10:30): who is mailed on which weekday, which patients a
// schedule and a notice may name, the minute timer around the configured hour and across a
// restart, and sending by hand from the window's buttons, all delivered to the loopback SMTP
// server.

#include "DatabaseWindowFixture.h"
#include "GuiInput.h"
#include "MailTestSupport.h"

#include "database/mail/MailCenter.h"
#include "database/mail/ScheduledMail.h"
#include "database/mail/SmtpTransport.h"
#include "hub/MinuteTimer.h"
#include "settings/PreferencesFile.h"
#include "settings/ProgramFolders.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFiles.h"
#include "support/TestServers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTime>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct Patient {
    const char* name;
    const char* doctor;
    const char* resident;
    bool emailOK;
    const char* cc;
    const char* start; // the one included course
};

class ScheduledMailTest : public DatabaseWindowTest {
protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        gDoctors.persons.clear();
        gDoctors.numPersons = 0;
        gResidents = gDoctors;
        gPlanners = gDoctors;
        gPrefs.numDays = 7;
        gPrefs.clinicName = "North";
        gPrefs.emailFromAddress = "velquin@clinic.test";
        subject = "Daily " + std::to_string(::getpid()) + " " +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        gPrefs.emailSubject = subject;
    }
    void TearDown() override {
        mailtest::WaitUntilIdle(30000);
        SetSmtpTransportOptions({});
        SetSecretStore(nullptr);
        QLocale::setDefault(QLocale::system());
        DatabaseWindowTest::TearDown();
    }

    // Points the mail at the loopback server's STARTTLS listener with its log-in.
    void UseMailServer() { ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp)); }

    // New preferences of defaults in the test home, with the daily mailing at hour to the loopback
    // server. Saving the preferences after the run keeps the password in the secret store from
    // what loading them put into gPrefs.
    void UseDailyMail(int hour) {
        UseMailServer();
        ASSERT_FALSE(LoadPreferences()); // a new preferences file of defaults
        UseMailServer();
        gPrefs.smtpPassword = smtp.password;
        gPrefs.emailFromAddress = "velquin@clinic.test";
        gPrefs.emailSubject = subject;
        gPrefs.numDays = 7;
        gPrefs.emailEnable = true;
        gPrefs.emailTime = hour;
    }

    std::vector<std::string> Delivered() { return mailtest::Delivered(smtp, subject); }

    void StorePatient(const Patient& p) {
        ASSERT_TRUE(database->MyInsertRecord(
            "Patients", StoredPatientRow({.name = QString::fromUtf8(p.name),
                                          .doctor = QString::fromUtf8(p.doctor),
                                          .resident = QString::fromUtf8(p.resident),
                                          .emailOK = p.emailOK,
                                          .cc = QString::fromUtf8(p.cc),
                                          .courses = {{"Main", p.start}},
                                          .notIncludedOn = "2024-02-20"})));
    }

    static PersonClass Person(const char* name, bool email, const char* days) {
        PersonClass person;
        person.name = name;
        person.email = email;
        person.mailDays = days;
        person.address = std::string(name) + "@clinic.test";
        std::replace(person.address.begin(), person.address.end(), ' ', '.');
        return person;
    }

    static void Staff(PersonsListClass& list, std::vector<PersonClass> people) {
        list.persons = std::move(people);
        list.numPersons = static_cast<int32_t>(list.persons.size());
    }

    // What a mailing would send, as (first recipient, patients named in order) lines.
    static std::vector<std::string> Summary(const std::vector<MailMessage>& messages) {
        std::vector<std::string> lines;
        for (const MailMessage& m : messages) {
            std::string line = m.to.empty() ? "-" : m.to.front();
            line += m.html.empty() ? " notice" : " schedule";
            for (const char* name : {"Alder", "Birch", "Cedar", "Dogwood", "Elm"}) {
                if ((m.html + m.text).find(name) != std::string::npos) {
                    line += std::string(" ") + name;
                }
            }
            for (const std::string& cc : m.cc) {
                line += " cc:" + cc;
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<MailMessage> Compose(const std::string& weekday) {
        return ComposeScheduledMailing(weekday, QDate(2024, 2, 26),
                                       QDateTime(QDate(2024, 2, 26), QTime(10, 30)));
    }

    testservers::SmtpServer smtp;
    std::string subject;
};

using Lines = std::vector<std::string>;

TEST_F(ScheduledMailTest, WhoIsMailedOnWhichDayAndWhichPatientsTheyAreTold) {
    // Today is 2024-02-26; with 7 days of look-ahead the window runs to 2024-03-05 included
    // (today + 7 + 1).
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-26"});
    StorePatient({"Birch", "Ames", "Rex", false, "kin@x.test", "2024-02-27"}); // no consent
    StorePatient({"Cedar", "Ames", "Roy", true, "kin@x.test, gp@x.test", "2024-03-04"});
    StorePatient({"Dogwood", "Ames", "Rex", true, "", "2024-03-06"}); // past the window
    StorePatient({"Elm", "Bell", "Roy", false, "", "2024-02-28"});

    const struct {
        const char* name;
        std::vector<PersonClass> doctors;
        std::vector<PersonClass> residents;
        const char* weekday;
        Lines sent;
    } cases[] = {
        {"doctor on a mail day, notices follow his schedule",
         {Person("Ames", true, "23456")},
         {},
         "2",
         {"Ames@clinic.test schedule Alder Cedar",
          "Ames@clinic.test notice Cedar cc:kin@x.test cc:gp@x.test"}},
        {"not on Sunday", {Person("Ames", true, "23456")}, {}, "1", {}},
        {"Sundays only",
         {Person("Ames", true, "1")},
         {},
         "1",
         {"Ames@clinic.test schedule Alder Cedar",
          "Ames@clinic.test notice Cedar cc:kin@x.test cc:gp@x.test"}},
        {"days with other characters between",
         {Person("Ames", true, "2, 4")},
         {},
         "4",
         {"Ames@clinic.test schedule Alder Cedar",
          "Ames@clinic.test notice Cedar cc:kin@x.test cc:gp@x.test"}},
        {"e-mail off", {Person("Ames", false, "1234567")}, {}, "2", {}},
        {"no mail days", {Person("Ames", true, "")}, {}, "2", {}},
        // Bell's only patient does not consent: Bell gets nothing at all.
        {"no consenting patient", {Person("Bell", true, "2")}, {}, "2", {}},
        // Residents get their own consenting patients and never a notice.
        {"residents by their own role",
         {},
         {Person("Rex", true, "2"), Person("Roy", true, "2")},
         "2",
         {"Rex@clinic.test schedule Alder", "Roy@clinic.test schedule Cedar"}},
        // A person whose name reads like the everyone filter is just a name.
        {"a doctor named All Doctors", {Person("All Doctors", true, "2")}, {}, "2", {}},
        {"doctors then residents, in list order",
         {Person("Bell", true, "2"), Person("Ames", true, "2")},
         {Person("Rex", true, "2")},
         "2",
         {"Ames@clinic.test schedule Alder Cedar",
          "Ames@clinic.test notice Cedar cc:kin@x.test cc:gp@x.test",
          "Rex@clinic.test schedule Alder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff(gDoctors, c.doctors);
        Staff(gResidents, c.residents);
        EXPECT_EQ(Summary(Compose(c.weekday)), c.sent);
    }
}

TEST_F(ScheduledMailTest, LookAheadRunsThroughOneDayPastTheSetting) {
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-26"});
    StorePatient({"Birch", "Ames", "Rex", true, "", "2024-02-27"});
    StorePatient({"Cedar", "Ames", "Rex", true, "", "2024-02-28"});
    StorePatient({"Dogwood", "Ames", "Rex", true, "", "2024-02-25"});
    Staff(gDoctors, {Person("Ames", true, "2")});
    const struct {
        int numDays;
        const char* sent;
    } cases[] = {
        {0, "Ames@clinic.test schedule Alder Birch"},
        {1, "Ames@clinic.test schedule Alder Birch Cedar"},
        {-5, "Ames@clinic.test schedule Alder Birch"}, // clamped to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numDays);
        gPrefs.numDays = c.numDays;
        EXPECT_EQ(Summary(Compose("2")), Lines{c.sent});
    }
}

TEST_F(ScheduledMailTest, TheWindowsListStaysAsTheUserLeftIt) {
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-26"});
    StorePatient({"Elm", "Bell", "Roy", true, "", "2024-06-28"});
    Staff(gDoctors, {Person("Ames", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    ASSERT_EQ(ListNames(window), QStringList({"Alder", "Elm"}));
    window->Control<QTableView>("PatientDBListBox")->selectRow(1);
    const int queries = window->listQueries;
    EXPECT_EQ(Summary(Compose("2")), Lines{"Ames@clinic.test schedule Alder"});
    EXPECT_EQ(ListNames(window), QStringList({"Alder", "Elm"}));
    EXPECT_EQ(window->SelectedRowIndex(), 1);
    EXPECT_EQ(window->listQueries, queries);
}

TEST_F(ScheduledMailTest, TimerMailsOnceInTheConfiguredHourAndNotAgainAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(UseDailyMail(4));
    // Saved as the preferences dialog's OK does: the daily run writes only its own date.
    ASSERT_TRUE(SavePreferences());
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-03-01"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    const struct {
        int day, hour, minute;
        size_t delivered; // messages delivered so far
    } ticks[] = {
        {27, 3, 20, 0}, {27, 3, 59, 0}, {27, 4, 0, 1},  {27, 4, 1, 1},
        {27, 4, 59, 1}, {27, 5, 20, 1}, {28, 3, 59, 1}, {28, 4, 20, 2},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(std::to_string(t.day) + " " + std::to_string(t.hour) + ":" +
                     std::to_string(t.minute));
        SetAt(2024, 2, t.day, t.hour, t.minute);
        RunMinuteTick();
        EXPECT_EQ(Delivered().size(), t.delivered)
            << gPrefs.lastScheduledEmailDate << " "
            << MailCenter::Instance().LastStatus().toStdString() << " " << messages.size();
    }
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240228);
    EXPECT_TRUE(gScheduledEmailSent);
    // The day of the run is in the preferences file: a restart inside the hour does not mail
    // again.
    gPrefs.lastScheduledEmailDate = 0;
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240228);
    UseMailServer();
    gPrefs.smtpPassword = smtp.password;
    ResetMinuteTicks();
    SetAt(2024, 2, 28, 4, 40);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 2u);
    // Nothing opened a dialog.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());
}

// Settings changed for this run only stay out of the file: the daily run writes the day of its
// run and nothing else.
TEST_F(ScheduledMailTest, TheDailyRunWritesOnlyItsDateIntoThePreferencesFile) {
    ASSERT_NO_FATAL_FAILURE(UseDailyMail(10));
    gPrefs.clinicName = "Saved clinic";
    gPrefs.autoDelete = false;
    gPrefs.autoDeleteDays = 90;
    ASSERT_TRUE(SavePreferences());
    const fs::path file = *GetPreferencesFolder() / "VelquinPreferences";
    std::string before;
    ASSERT_TRUE(ReadWholeFile(file, before));

    // For this run only, as the dialog allows.
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 1;
    gPrefs.clinicName = "This run only";
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    RunMinuteTick();
    ASSERT_EQ(Delivered().size(), 1u);
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240226);

    std::string after;
    ASSERT_TRUE(ReadWholeFile(file, after));
    ASSERT_EQ(after.size(), before.size());
    const PrefsClass running = gPrefs;
    ASSERT_TRUE(LoadPreferences());
    EXPECT_FALSE(gPrefs.autoDelete);
    EXPECT_EQ(gPrefs.autoDeleteDays, 90);
    EXPECT_EQ(gPrefs.clinicName, "Saved clinic");
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240226);
    // Byte for byte the old file but for the four bytes of the date.
    int differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        differing += after[i] != before[i];
    }
    EXPECT_LE(differing, 4);
    EXPECT_EQ(running.clinicName, "This run only");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScheduledMailTest, StartInsideTheHourMailsAtTheFirstTickAndDisabledNeverDoes) {
    UseMailServer();
    gPrefs.emailTime = 10;
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    gPrefs.emailEnable = false;
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 0u);
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 0);
    gPrefs.emailEnable = true;
    RunMinuteTick();
    const std::vector<std::string> sent = Delivered();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("X-Envelope-To: Ames@clinic.test"), std::string::npos);
    // The HTML part is the staff schedule as drawn, with the patient's name.
    const std::vector<mailtest::Part> parts = mailtest::Parts(sent[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].body, "This is an HTML email");
    EXPECT_NE(parts[1].body.find(">\r\nAlder<BR>\r\n"), std::string::npos);
    EXPECT_NE(parts[1].body.find(" for Ames by the North Velquin"), std::string::npos);
    // Delivery is recorded against the person.
    EXPECT_EQ(gDoctors.persons[0].mailSent, now);
}

TEST_F(ScheduledMailTest, ATimedRunShowsADatabaseFailureInTheStatusLineNotADialog) {
    UseMailServer();
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    Staff(gDoctors, {Person("Ames", true, "2")});
    ASSERT_TRUE(database->MySQLExecute("DROP TABLE Patients"));
    RunMinuteTick();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(MailCenter::Instance().LastStatus().left(14), "Daily e-mail: ");
    // The day counts as done: a failing database is not asked again every minute.
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240226);
    // Messages reach the user again afterwards.
    ShowMessage("after");
    EXPECT_EQ(messages, std::vector<std::string>{"after"});
}

// A timed run whose rows could not be read is a failed run: it is tried again at the next tick
// for the persons it could not read, and the status line says so.
TEST_F(ScheduledMailTest, ATimedRunThatCouldNotReadItsRowsIsRetried) {
    UseMailServer();
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    ASSERT_TRUE(database->MySQLExecute("ALTER TABLE Patients RENAME TO PatientsAway"));
    SetAt(2024, 2, 26, 10, 30);
    RunMinuteTick();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Delivered().size(), 0u);
    EXPECT_EQ(
        MailCenter::Instance().LastStatus(),
        "Daily e-mail: could not read the patients of Ames; next try at 10:31, last at 10:45.");
    // Sent by hand meanwhile: after the database's own message, one names who got nothing.
    messages.clear();
    EXPECT_EQ(RunScheduledMailing("2", true), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "The patients of Ames could not be read from the database: "
                               "nothing was sent to them.");
    messages.clear();
    ASSERT_TRUE(database->MySQLExecute("ALTER TABLE PatientsAway RENAME TO Patients"));
    SetAt(2024, 2, 26, 10, 31);
    RunMinuteTick();
    mailtest::WaitUntilIdle(30000);
    EXPECT_EQ(Delivered().size(), 1u) << MailCenter::Instance().LastStatus().toStdString();
    // Done for the day.
    SetAt(2024, 2, 26, 10, 32);
    RunMinuteTick();
    mailtest::WaitUntilIdle(30000);
    EXPECT_EQ(Delivered().size(), 1u);
    EXPECT_TRUE(messages.empty());
}

// A timed run that delivered nothing is tried again after 1, 2, 4 and 8 minutes, then every
// quarter of an hour while the configured hour lasts, and the status line says when the next and
// the last try come; one that delivered is not repeated.
TEST_F(ScheduledMailTest, AFailedTimedRunIsRetriedOverTheHour) {
    UseMailServer();
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const std::string closed = std::to_string(probe.serverPort());
    probe.close();
    const std::string open = gPrefs.smtpPort;

    // Down at the run and at the first retry, up for the second, which comes two minutes later.
    gPrefs.smtpPort = closed;
    SetAt(2024, 2, 26, 10, 30);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 0u);
    std::string status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_EQ(status.rfind("Daily e-mail: nothing was delivered (Not sent to Ames@clinic.test", 0),
              0u)
        << status;
    EXPECT_NE(status.find("; next try at 10:31, last at 10:45."), std::string::npos) << status;
    SetAt(2024, 2, 26, 10, 31);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 0u);
    status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(status.find("; next try at 10:33, last at 10:45."), std::string::npos) << status;
    gPrefs.smtpPort = open;
    SetAt(2024, 2, 26, 10, 32);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 0u);
    SetAt(2024, 2, 26, 10, 33);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 1u) << MailCenter::Instance().LastStatus().toStdString();
    SetAt(2024, 2, 26, 10, 34);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 1u);

    // The next day it never gets through: tried at 10:00, 10:01, 10:03, 10:07, 10:15, 10:30 and
    // 10:45 of the minute ticks, then no more that day.
    gPrefs.smtpPort = closed;
    std::vector<std::string> tries;
    for (int minute = 0; minute <= 59; ++minute) {
        SetAt(2024, 2, 27, 10, minute);
        const QString before = MailCenter::Instance().LastStatus();
        RunMinuteTick();
        mailtest::WaitUntilIdle(30000);
        if (MailCenter::Instance().LastStatus() != before) {
            tries.push_back(std::to_string(minute));
        }
    }
    EXPECT_EQ(tries, (std::vector<std::string>{"0", "1", "3", "7", "15", "30", "45"}));
    status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(status.find("; gave up at 10:45 after 7 tries."), std::string::npos) << status;
    // A day given up is a day whose mailing could not be made.
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240227);
    EXPECT_EQ(Delivered().size(), 1u);
    gPrefs.smtpPort = open;
    SetAt(2024, 2, 27, 11, 0);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 1u);

    // A failure late in the hour is not retried after it (Alder's course has started by then:
    // the schedule would be of Birch).
    StorePatient({"Birch", "Ames", "Rex", true, "", "2024-03-01"});
    gPrefs.smtpPort = closed;
    SetAt(2024, 2, 29, 10, 59);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 1u);
    status = MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(status.find("; gave up at 10:59 after one try."), std::string::npos) << status;
    gPrefs.smtpPort = open;
    SetAt(2024, 2, 29, 11, 0);
    RunMinuteTick();
    EXPECT_EQ(Delivered().size(), 1u);
    EXPECT_TRUE(messages.empty());
}

// Only a mailing hour that ended between two checks without the day's run, on a day somebody is
// mailed, is a missed day: the ticks stopped before it and came back after it (a message or the
// preferences left open, a computer asleep). A day already mailed, a Sunday nobody is mailed on
// and a gap that ends before the hour is over are none.
TEST_F(ScheduledMailTest, AMailingHourThatPassedWithoutItsRunIsAMissedDay) {
    UseMailServer();
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    Staff(gDoctors, {Person("Ames", true, "23456")});
    const struct {
        const char* what;
        int fromDay, fromHour, fromMinute;
        int toDay, toHour, toMinute;
        int32_t lastRun;
        int32_t missed;
        const char* said; // the start of the status line, or nothing
    } cases[] = {
        {"the hour passed between two ticks", 26, 9, 50, 26, 11, 5, 0, 20240226,
         "Daily e-mail of 2/26/24 not sent: Velquin was held from 09:50 to 11:05."},
        {"the day was mailed before", 26, 9, 50, 26, 11, 5, 20240226, 0, nullptr},
        {"a Sunday", 25, 9, 50, 25, 11, 5, 0, 0, nullptr},
        {"the gap ends before the hour is over", 26, 9, 50, 26, 9, 59, 0, 0, nullptr},
        {"three weekdays asleep", 26, 9, 50, 29, 9, 0, 0, 20240228,
         "Daily e-mail of 2/26/24 to 2/28/24 not sent: Velquin was held from 2/26/24 09:50 to "
         "09:00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchScheduledMailFrom(0);
        ResetMinuteTicks();
        MailCenter::Instance().Report(QString());
        gPrefs.lastScheduledEmailDate = c.lastRun;
        gPrefs.missedScheduledEmailDate = 0;
        SetAt(2024, 2, c.fromDay, c.fromHour, c.fromMinute);
        RunMinuteTick();
        SetAt(2024, 2, c.toDay, c.toHour, c.toMinute);
        RunMinuteTick();
        EXPECT_EQ(gPrefs.missedScheduledEmailDate, c.missed);
        const std::string status = MailCenter::Instance().LastStatus().toStdString();
        if (c.said) {
            EXPECT_EQ(status, c.said);
        } else {
            EXPECT_EQ(status, "");
        }
    }

    // Switched on in the preferences after the hour: the hour passed while it was off.
    WatchScheduledMailFrom(0);
    gPrefs.lastScheduledEmailDate = 0;
    gPrefs.missedScheduledEmailDate = 0;
    gPrefs.emailEnable = false;
    SetAt(2024, 2, 26, 9, 50);
    RunMinuteTick();
    gPrefs.emailEnable = true;
    SetAt(2024, 2, 26, 11, 5);
    RunMinuteTick();
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 0);
    EXPECT_EQ(Delivered().size(), 0u);
    EXPECT_TRUE(messages.empty());
}

// A missed day is kept in the preferences file, so that the next run still knows it, and the
// next-mail line names it until a later day's mailing is made; that mailing leaves the missed
// day in the file beside its own.
TEST_F(ScheduledMailTest, AMissedDayIsKeptInTheFileAndNamedUntilALaterMailing) {
    ASSERT_NO_FATAL_FAILURE(UseDailyMail(10));
    ASSERT_TRUE(SavePreferences());
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-03-01"});
    Staff(gDoctors, {Person("Ames", true, "23456")});
    const auto dailyMailLine = [] {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->Open();
        return window->Control<QLabel>("DailyMail")->text().toStdString();
    };
    const auto inTheFile = [] {
        const PrefsClass running = gPrefs;
        gPrefs.lastScheduledEmailDate = -1;
        gPrefs.missedScheduledEmailDate = -1;
        EXPECT_TRUE(LoadPreferences());
        const std::pair<int32_t, int32_t> dates{gPrefs.lastScheduledEmailDate,
                                                gPrefs.missedScheduledEmailDate};
        gPrefs = running;
        return dates;
    };

    // Monday's hour passes between two ticks (09:50 and 11:05): nothing is mailed that day.
    SetAt(2024, 2, 26, 9, 50);
    RunMinuteTick();
    SetAt(2024, 2, 26, 11, 5);
    RunMinuteTick();
    mailtest::WaitUntilIdle(30000);
    ASSERT_TRUE(Delivered().empty());
    ASSERT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
    EXPECT_EQ(inTheFile(), std::make_pair(0, 20240226));
    // "10:00 AM" in this locale's own short style.
    const std::string ten = QLocale().toString(QTime(10, 0), QLocale::ShortFormat).toStdString();
    EXPECT_EQ(dailyMailLine(), "Next scheduled email: " + ten +
                                   " on Tuesday, February 27, 2024; not sent on 2/26/24");

    // Tuesday's mailing is made at 10:00.
    SetAt(2024, 2, 27, 10, 0);
    RunMinuteTick();
    mailtest::WaitUntilIdle(30000);
    ASSERT_EQ(Delivered().size(), 1u) << MailCenter::Instance().LastStatus().toStdString();
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 20240227);
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
    EXPECT_EQ(inTheFile(), std::make_pair(20240227, 20240226));
    EXPECT_EQ(dailyMailLine(), "Next scheduled email: " + ten + " on Wednesday, February 28, 2024");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScheduledMailTest, MenuCommandMailsWhateverTheSettingsAndSummarises) {
    UseMailServer();
    gPrefs.emailEnable = false;
    StorePatient({"Alder", "Ames", "Rex", true, "kin@x.test", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    EXPECT_TRUE(window->HandleMenuItem("EmailSendDailyNow"));
    EXPECT_EQ(Delivered().size(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2 of 2 messages were sent.");
    EXPECT_EQ(gPrefs.lastScheduledEmailDate, 0);
    EXPECT_EQ(window->Control<QLabel>("emailStatus")->text(), "message sent to Ames@clinic.test");
    EXPECT_TRUE(window->Control<QProgressBar>("ProgressBar1")->isHidden());
}

// --- Sending by hand -----------------------------------------------------------------------

TEST_F(ScheduledMailTest, StaffButtonsMailEachPersonOnlyTheirOwnConsentingDisplayedRows) {
    UseMailServer();
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    StorePatient({"Birch", "Ames", "Rex", false, "", "2024-02-27"});
    StorePatient({"Cedar", "Bell", "Rex", true, "", "2024-02-28"});
    StorePatient({"Elm", "Cole", "Rex", true, "", "2024-02-28"});
    Staff(gDoctors, {Person("Ames", true, "2"), Person("Bell", false, "2"),
                     Person("Cole", true, "2"), Person("Dunn", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    // Under "All Doctors": Ames and Cole are asked (Bell declines e-mail, Dunn has no patient).
    answer = DialogButton::Action;
    ASSERT_TRUE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());
    window->Control<QPushButton>("EmailDoctorBtn")->click();
    EXPECT_EQ(questions,
              (std::vector<std::string>{"Email a patient schedule to Ames at Ames@clinic.test?",
                                        "Email a patient schedule to Cole at Cole@clinic.test?"}));
    const std::vector<std::string> sent = Delivered();
    ASSERT_EQ(sent.size(), 2u);
    for (const std::string& mail : sent) {
        const std::string html = mailtest::Parts(mail).back().body;
        const bool toAmes = mail.find("X-Envelope-To: Ames@clinic.test") != std::string::npos;
        EXPECT_EQ(html.find("Alder") != std::string::npos, toAmes);
        EXPECT_EQ(html.find("Elm") != std::string::npos, !toAmes);
        EXPECT_EQ(html.find("Birch"), std::string::npos);
        EXPECT_EQ(html.find("Cedar"), std::string::npos);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2 of 2 messages were sent.");
    // Sending by hand records no mailing time.
    EXPECT_EQ(gDoctors.persons[0].mailSent, 0);

    // The question offers "Yes" and one way to say no, "No" (Escape answers it too); "No" sends
    // nothing.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().actionCaption, "Yes");
    EXPECT_EQ(requests.back().cancelCaption, "No");
    EXPECT_TRUE(requests.back().cancelVisible);
    EXPECT_FALSE(requests.back().alternateVisible);
    questions.clear();
    messages.clear();
    answer = DialogButton::Cancel;
    window->Control<QPushButton>("EmailDoctorBtn")->click();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(Delivered().size(), 2u);
    EXPECT_TRUE(messages.empty());

    // Residents: Rex is not in the residents' list, so nobody is to be mailed.
    EXPECT_FALSE(window->Control<QPushButton>("EmailResidentBtn")->isEnabled());
    // A named doctor with no consenting displayed patient: the button is off.
    window->DoctorsMenu_Change(2); // Bell
    EXPECT_FALSE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());
    window->DoctorsMenu_Change(1); // Ames
    EXPECT_TRUE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());
}

// Sending by hand from the window to a server that fails: the summary names the server, its
// port and the setting to check; a new send clears the old failure from the status line as it
// starts; a send that waits shows a window with Cancel, which stops it at once.
TEST_F(ScheduledMailTest, AFailedSendIsToldByServerAndPortAndAWaitCanBeCancelled) {
    UseMailServer();
    StorePatient({"Alder", "Ames", "Rex", true, "", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    window->show();
    ASSERT_TRUE(gui::WaitExposed(window));
    QPushButton* send = window->Control<QPushButton>("EmailDoctorBtn");
    QLabel* status = window->Control<QLabel>("emailStatus");
    const auto sendAndWait = [&] {
        messages.clear();
        gui::Click(send);
        EXPECT_TRUE(mailtest::WaitUntilIdle(10000));
        gui::Settle();
    };
    gPrefs.smtpServer = "127.0.0.1";

    // A port nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const std::string closed = std::to_string(probe.serverPort());
    probe.close();
    gPrefs.smtpPort = closed;
    sendAndWait();
    const std::string refused =
        "Velquin could not connect to the mail server 127.0.0.1, port " + closed +
        ": nothing there accepts connections. Check Server and Port on the SMTP Settings page of "
        "Preferences, and that the mail server is running.";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "0 of 1 message was sent. Not sent:\nAmes@clinic.test: " + refused);
    EXPECT_EQ(status->text().toStdString(), "Not sent to Ames@clinic.test: " + refused);

    // A server that accepts and never says a word, with a time-out of one second.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const std::string port = std::to_string(silent.serverPort());
    gPrefs.smtpPort = port;
    SetSmtpTransportOptions({smtp.caFile, 1, 3});
    sendAndWait();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "0 of 1 message was sent. Not sent:\nAmes@clinic.test: Velquin could "
                           "not connect to the mail server 127.0.0.1, port " +
                               port +
                               ": it did not answer within 1 second. Check Server and Port on the "
                               "SMTP Settings page of Preferences, that the mail server is "
                               "running and that the network lets its port through.");

    // Long time-outs: the user waits, and cancels.
    SetSmtpTransportOptions({smtp.caFile, 30, 60});
    messages.clear();
    gui::Click(send);
    // The last failure is gone from the status line as soon as the send starts.
    EXPECT_EQ(status->text().toStdString(),
              "Connecting to the mail server 127.0.0.1, port " + port + "\u2026");
    QElapsedTimer clock;
    clock.start();
    while (!(MailCenter::Instance().WaitWindow() &&
             MailCenter::Instance().WaitWindow()->isVisible()) &&
           clock.elapsed() < 60000) {
        gui::Wait(20);
    }
    QProgressDialog* wait = MailCenter::Instance().WaitWindow();
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->labelText().toStdString(),
              "Sending message 1 of 1 through the mail server 127.0.0.1, port " + port + "\u2026");
    EXPECT_TRUE(MailCenter::Instance().Busy());
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        wait->grab().save(folder + "/mail-wait.png");
    }
    QPushButton* cancel = wait->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "&Cancel");
    // Idle before the time-outs of 30 and 60 seconds could end the delivery: Cancel ended it.
    gui::Click(cancel);
    EXPECT_TRUE(mailtest::WaitUntilIdle(25000));
    gui::Settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Sending was cancelled. 0 of 1 message was sent.");
    EXPECT_EQ(MailCenter::Instance().WaitWindow(), nullptr);
    // Nothing of the finished wait comes back.
    gui::Wait(200);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(top) && top->isVisible());
    }
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(ScheduledMailTest, PatientButtonMailsItsStaffAndTheCopyListAfterOneQuestion) {
    UseMailServer();
    StorePatient({"Alder", "Ames", "Rex", true, "kin@x.test\r\ngp@x.test", "2024-02-27"});
    StorePatient({"Birch", "Ames", "Rex", false, "kin@x.test", "2024-02-27"});
    StorePatient({"Cedar", "Bell", "Rex", true, "kin@x.test", "2024-02-28"});
    Staff(gDoctors, {Person("Ames", true, "2"), Person("Bell", false, "2")});
    Staff(gResidents, {Person("Rex", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    ASSERT_EQ(ListNames(window), QStringList({"Alder", "Birch", "Cedar"}));

    window->Control<QTableView>("PatientDBListBox")->selectRow(1); // Birch does not consent
    EXPECT_FALSE(window->Control<QPushButton>("SendEmailBtn")->isEnabled());
    EXPECT_FALSE(window->DoSendDBPatient());
    EXPECT_TRUE(questions.empty());

    window->Control<QTableView>("PatientDBListBox")->selectRow(0);
    ASSERT_TRUE(window->Control<QPushButton>("SendEmailBtn")->isEnabled());
    window->Control<QPushButton>("SendEmailBtn")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Email the course schedule of Alder to Ames at Ames@clinic.test and "
                            "Rex at Rex@clinic.test and cc kin@x.test\r\ngp@x.test?");
    const std::vector<std::string> sent = Delivered();
    ASSERT_EQ(sent.size(), 3u);
    const auto notice = std::find_if(sent.begin(), sent.end(), [](const std::string& mail) {
        return mail.find("Content-Type: text/plain") != std::string::npos &&
               mail.find("multipart") == std::string::npos;
    });
    ASSERT_NE(notice, sent.end());
    EXPECT_EQ(mailtest::Header(*notice, "To"), "Ames@clinic.test");
    EXPECT_EQ(mailtest::Header(*notice, "Cc"), "kin@x.test, gp@x.test");
    const std::string text = mailtest::Parts(*notice).front().body;
    EXPECT_EQ(text.rfind("This email was generated on Monday, February 26, 2024 at 10:30:00", 0),
              0u);
    EXPECT_NE(text.find("regarding the treatment schedule of patient Alder by the North Velquin "
                        "patient tracking system. "),
              std::string::npos);
    EXPECT_NE(text.find("Please contact Doctor Ames (Ames@clinic.test) for further information."),
              std::string::npos);

    // Bell declines e-mail: the notice goes to the copy list alone, and names nobody's address.
    questions.clear();
    window->Control<QTableView>("PatientDBListBox")->selectRow(2);
    window->Control<QPushButton>("SendEmailBtn")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Email the course schedule of Cedar to Rex at Rex@clinic.test and cc kin@x.test?");
    const std::vector<std::string> after = Delivered();
    ASSERT_EQ(after.size(), 5u);
    const auto alone = std::count_if(after.begin(), after.end(), [](const std::string& mail) {
        return mailtest::Header(mail, "To") == "kin@x.test" &&
               mailtest::Parts(mail).front().body.find("patient Cedar") != std::string::npos;
    });
    EXPECT_EQ(alone, 1);
}

} // namespace

namespace {

TEST_F(ScheduledMailTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    UseMailServer();
    StorePatient({"Alder", "Ames", "Rex", true, "kin@x.test", "2024-02-27"});
    Staff(gDoctors, {Person("Ames", true, "2")});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Open();
    window->show();
    window->HandleMenuItem("EmailSendDailyNow");
    // While the sender works: the busy bar and the status line.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-mail-busy.png"));
    EXPECT_EQ(Delivered().size(), 2u);
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-mail-sent.png"));
    // The longest status lines of the timed mailing's tries.
    MailCenter::Instance().Report(QStringLiteral("Daily e-mail: could not read the patients of "
                                                 "Ames, Rex; next try at 10:07, last at 10:45."));
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-mail-retry.png"));
    MailCenter::Instance().Report(QStringLiteral(
        "Daily e-mail: could not read the patients of Ames, Rex; gave up at 10:45 after 7 tries."));
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-mail-gave-up.png"));
    // A day whose mailing could not be made, in the next-mail line and the status line.
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    WatchScheduledMailFrom(DateTime::FromLocal(2024, 2, 26, 9, 55).SecondsFrom1970());
    SetAt(2024, 2, 26, 11, 10);
    RunMinuteTick();
    EXPECT_EQ(gPrefs.missedScheduledEmailDate, 20240226);
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-mail-missed.png"));
}

} // namespace
