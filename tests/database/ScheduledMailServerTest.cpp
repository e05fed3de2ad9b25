// The daily mailing's query on the PostgreSQL server: the same rows as the local file, with a
// quote in a staff name bound as a value.

#include "MailTestSupport.h"

#include "base/Clock.h"
#include "database/mail/ScheduledMail.h"
#include "settings/PersonsListClass.h"
#include "storage/PatientDatabaseFixture.h"
#include "support/PrivatePgCluster.h"
#include "support/StoredPatientRows.h"

#include <QCoreApplication>
#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Runs the mailing's queries against real PostgreSQL servers and checks what is composed, sent and
// reported. The first test calls the fetch and compose steps directly with a fixed date. The tests
// on the private cluster store patients while it is up, set the preferences and staff lists, pause
// it, then alternate between setting the clock and calling ScheduledMailTick. Their results are
// read from two places: the mail that reached the SMTP server, picked out by subject, and the
// status line of MailCenter.
class ScheduledMailServerTest : public PatientDatabaseFixture {};

TEST_F(ScheduledMailServerTest, DoctorsOwnConsentingPatientsInTheWindowFromTheServer) {
    ConnectServerScratch();
    // Alder meets every condition and each other row fails one: Birch has not consented, Cedar
    // starts 13 days after 26 February with a window of 7, and Dogwood has another doctor.
    const struct {
        const char* name;
        const char* doctor;
        bool emailOK;
        const char* start;
        const char* cc;
    } stored[] = {
        {"Alder", "O'Hara", true, "2024-02-27", "kin@x.test"},
        {"Birch", "O'Hara", false, "2024-02-27", "kin@x.test"},
        {"Cedar", "O'Hara", true, "2024-03-10", ""},
        {"Dogwood", "Ames", true, "2024-02-27", ""},
    };
    for (const auto& p : stored) {
        ASSERT_TRUE(database->MyInsertRecord(
            "Patients", StoredPatientRow({.name = QString::fromUtf8(p.name),
                                          .doctor = QString::fromUtf8(p.doctor),
                                          .resident = "Rex",
                                          .emailOK = p.emailOK,
                                          .cc = QString::fromUtf8(p.cc),
                                          .courses = {{"Main", p.start}},
                                          .notIncludedOn = "2024-02-20"})))
            << Messages();
    }
    PersonClass doctor;
    doctor.name = "O'Hara";
    doctor.email = true;
    // The day string holds the "2" that ComposeScheduledMailing is given below for 26 February
    // 2024, a Monday.
    doctor.mailDays = "23456";
    doctor.address = "ohara@clinic.test";
    gDoctors.persons = {doctor};
    // The count is a field apart from the vector, so the two have to be set together.
    gDoctors.numPersons = 1;
    gPrefs.numDays = 7;
    gPrefs.emailFromAddress = "velquin@clinic.test";

    std::vector<PatientListRow> rows;
    // The fetch filters by doctor and window but not by consent, so Birch is expected among the
    // rows although emailOK is false. Consent takes effect only when the messages are composed.
    ASSERT_TRUE(
        FetchStaffPatients(MailRole::Doctor, "O'Hara", QDate(2024, 2, 26), gPrefs.numDays, rows));
    ASSERT_EQ(rows.size(), 2u); // Alder and Birch; Cedar starts after the window
    EXPECT_EQ(rows[0].name, "Alder");
    EXPECT_EQ(rows[1].name, "Birch");

    // Two messages are expected: the doctor's list, then the letter about Alder copied to the cc
    // address. Birch has the same cc address, so a missed consent check would show as a third
    // message or as Birch's name in the doctor's list.
    const std::vector<MailMessage> messages = ComposeScheduledMailing(
        "2", QDate(2024, 2, 26), QDateTime(QDate(2024, 2, 26), QTime(10, 30)));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].to, std::vector<std::string>{"ohara@clinic.test"});
    EXPECT_NE(messages[0].html.find("Alder"), std::string::npos);
    EXPECT_EQ(messages[0].html.find("Birch"), std::string::npos);
    EXPECT_EQ(messages[1].cc, std::vector<std::string>{"kin@x.test"});
    EXPECT_NE(messages[1].text.find("patient Alder"), std::string::npos);
    EXPECT_TRUE(messages.empty() || Messages().empty()) << Messages();
}

// The server stops before the tick of the mailing's hour and is back a minute later: the run
// could not read its rows, so it is tried again at the next tick, and it is delivered then. A
// private cluster is stopped, so the shared test server stays up for the tests beside this one.
class ScheduledMailStoppedServerTest : public PatientDatabaseFixture {
protected:
    // A failed ASSERT returns from SetUp, so without a cluster the test body is skipped, but
    // GoogleTest still calls TearDown.
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        std::string why;
        ASSERT_TRUE(cluster.Start(&why)) << why;
        WatchScheduledMailFrom(0);
    }

    // Mail still under way is waited for first, because the steps after it take away the transport
    // options, the secret store and the clock. These are set through free functions and would
    // otherwise carry over into later tests. The database is initialised again while the cluster
    // still runs, and only then is the cluster stopped.
    void TearDown() override {
        mailtest::WaitUntilIdle(30000);
        SetSmtpTransportOptions({});
        SetSecretStore(nullptr);
        SetClock({});
        database->Init();
        cluster.Stop();
        PatientDatabaseFixture::TearDown();
    }

    // Sets the clock to a local time on 26 February 2024. The lambda holds a copy of the value, so
    // time stands still until the next call.
    static void At(int hour, int minute) {
        const double seconds = DateTime::FromLocal(2024, 2, 26, hour, minute).SecondsFrom1970();
        SetClock([seconds] { return seconds; });
    }

    // GoogleTest builds a new fixture object for each test, so a cluster paused by one test is not
    // the one the next test uses.
    PrivatePgCluster cluster;
    testservers::SmtpServer smtp;
};

TEST_F(ScheduledMailStoppedServerTest,
       AMailingThatCouldNotReadItsRowsIsRetriedOnceTheServerIsBack) {
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    ASSERT_TRUE(
        database->MyInsertRecord("Patients", StoredPatientRow({.name = "Alder",
                                                               .doctor = "Ames",
                                                               .resident = "Rex",
                                                               .emailOK = true,
                                                               .cc = "",
                                                               .courses = {{"Main", "2024-02-27"}},
                                                               .notIncludedOn = "2024-02-20"})))
        << Messages();
    // Assertions inside a helper return only from the helper; the wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp));
    // The process id keeps the subject distinct between runs, and Delivered counts by subject.
    const std::string subject = "Stopped server " + std::to_string(::getpid());
    gPrefs.emailSubject = subject;
    gPrefs.emailFromAddress = "velquin@clinic.test";
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    gPrefs.numDays = 7;
    PersonClass doctor;
    doctor.name = "Ames";
    doctor.email = true;
    doctor.mailDays = "23456";
    doctor.address = "ames@clinic.test";
    gDoctors.persons = {doctor};
    gDoctors.numPersons = 1;
    // Drops whatever the preparation reported, so the checks below cover the ticks alone.
    messages.clear();

    ASSERT_TRUE(cluster.Run("pg-pause"));
    At(10, 0);
    ScheduledMailTick();
    // A failed read is reported in the status line only and raises no message.
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(mailtest::Delivered(smtp, subject).size(), 0u);
    EXPECT_EQ(
        MailCenter::Instance().LastStatus(),
        "Daily e-mail: could not read the patients of Ames; next try at 10:01, last at 10:45.");

    ASSERT_TRUE(cluster.Run("pg-resume"));
    QCoreApplication::processEvents();
    At(10, 1);
    ScheduledMailTick();
    const std::vector<std::string> sent = mailtest::Delivered(smtp, subject);
    // One message, to the doctor: the patient's cc is empty, so no letter goes out for Alder.
    ASSERT_EQ(sent.size(), 1u) << MailCenter::Instance().LastStatus().toStdString();
    EXPECT_NE(sent[0].find("X-Envelope-To: ames@clinic.test"), std::string::npos);
    // Done for the day.
    At(10, 2);
    ScheduledMailTick();
    EXPECT_EQ(mailtest::Delivered(smtp, subject).size(), 1u);
    EXPECT_TRUE(messages.empty()) << Messages();
}

// The server away for five minutes from the tick of the mailing's hour: the tries at 10:00, 10:01
// and 10:03 find it stopped, the one at 10:07 finds it back. Each person is mailed once, whatever
// the ticks that follow in the hour.
TEST_F(ScheduledMailStoppedServerTest, AnOutageOfMinutesDoesNotCostTheDaysSchedules) {
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    // Both patients share doctor and resident and have no cc, so the mailing comes to two
    // messages, one for each staff member, and not one for each patient.
    for (const char* name : {"Alder", "Birch"}) {
        ASSERT_TRUE(database->MyInsertRecord("Patients",
                                             StoredPatientRow({.name = name,
                                                               .doctor = "Ames",
                                                               .resident = "Rex",
                                                               .emailOK = true,
                                                               .cc = "",
                                                               .courses = {{"Main", "2024-02-27"}},
                                                               .notIncludedOn = "2024-02-20"})))
            << Messages();
    }
    ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp));
    const std::string subject = "Outage " + std::to_string(::getpid());
    gPrefs.emailSubject = subject;
    gPrefs.emailFromAddress = "velquin@clinic.test";
    gPrefs.emailEnable = true;
    gPrefs.emailTime = 10;
    gPrefs.numDays = 7;
    const auto person = [](const char* name, const char* address) {
        PersonClass made;
        made.name = name;
        made.email = true;
        made.mailDays = "23456";
        made.address = address;
        return made;
    };
    gDoctors.persons = {person("Ames", "ames@clinic.test")};
    gDoctors.numPersons = 1;
    gResidents.persons = {person("Rex", "rex@clinic.test")};
    gResidents.numPersons = 1;
    messages.clear();

    ASSERT_TRUE(cluster.Run("pg-pause"));
    std::vector<int> tries;
    for (int minute = 0; minute <= 59; ++minute) {
        if (minute == 5) {
            ASSERT_TRUE(cluster.Run("pg-resume"));
        }
        At(10, minute);
        // A try is recognised by the status it leaves, which works because each failure names a
        // new time for the next try. The wait before the comparison lets a delivery finish and
        // report within its own minute.
        const QString before = MailCenter::Instance().LastStatus();
        ScheduledMailTick();
        mailtest::WaitUntilIdle(30000);
        if (MailCenter::Instance().LastStatus() != before) {
            tries.push_back(minute);
        }
    }
    // The gaps double: 1, 2, then 4 minutes. The server is back at minute 5, but nothing is tried
    // until minute 7, and the ticks after that success leave the status alone.
    EXPECT_EQ(tries, (std::vector<int>{0, 1, 3, 7}));
    const std::vector<std::string> sent = mailtest::Delivered(smtp, subject);
    ASSERT_EQ(sent.size(), 2u) << MailCenter::Instance().LastStatus().toStdString();
    std::vector<std::string> to;
    for (const std::string& message : sent) {
        to.push_back(mailtest::Header(message, "X-Envelope-To"));
    }
    // Sorted so that the order of arrival does not matter.
    std::sort(to.begin(), to.end());
    EXPECT_EQ(to, (std::vector<std::string>{"ames@clinic.test", "rex@clinic.test"}));
    EXPECT_TRUE(messages.empty()) << Messages();

    // The next day the server stays away the whole hour: the status line says when the tries end
    // and, after the last, that none follows.
    ASSERT_TRUE(cluster.Run("pg-pause"));
    // At() is tied to 26 February, so the clock is set by hand here; minute 45 is 2700 seconds
    // after nextDay.
    const double nextDay = DateTime::FromLocal(2024, 2, 27, 10, 0).SecondsFrom1970();
    std::vector<std::string> statuses;
    for (int minute = 0; minute <= 59; ++minute) {
        const double seconds = nextDay + 60.0 * minute;
        SetClock([seconds] { return seconds; });
        const QString before = MailCenter::Instance().LastStatus();
        ScheduledMailTick();
        mailtest::WaitUntilIdle(30000);
        if (MailCenter::Instance().LastStatus() != before) {
            statuses.push_back(MailCenter::Instance().LastStatus().toStdString());
        }
    }
    // Seven tries fit the doubling gaps: minutes 0, 1, 3, 7, 15 and 31, then 45, since the next
    // gap of 32 would pass the limit.
    ASSERT_EQ(statuses.size(), 7u);
    EXPECT_EQ(statuses.front(), "Daily e-mail: could not read the patients of Ames, Rex; next try "
                                "at 10:01, last at 10:45.");
    EXPECT_EQ(statuses.back(), "Daily e-mail: could not read the patients of Ames, Rex; gave up "
                               "at 10:45 after 7 tries.");
    // The count covers both days, so 2 means that nothing was sent on the second.
    EXPECT_EQ(mailtest::Delivered(smtp, subject).size(), 2u);
    EXPECT_TRUE(messages.empty()) << Messages();
}

} // namespace
