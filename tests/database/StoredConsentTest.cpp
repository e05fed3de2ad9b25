// Consent to e-mail (a patient's EmailOK) and a staff member's wish for e-mail (Email) as rows
// written by another tool hold them, on the local file and on the server: only the program's
// own yes (and the server's boolean true) names a patient or mails a person, in the schedules
// and copy notices delivered to the loopback SMTP server and in the list the window shows.

#include "MailTestSupport.h"
#include "support/StoredPatientRows.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "database/PatientListModel.h"
#include "database/mail/MailCenter.h"
#include "database/mail/ScheduledMail.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PersonsListClass.h"
#include "settings/SecretStore.h"
#include "settings/StaffDatabase.h"
#include "storage/PatientDatabaseFixture.h"
#include "storage/SqlStaffDatabase.h"

#include <QLocale>

#include <unistd.h>

#include <cstdio>

namespace {

// Each test stores one row per entry of a value table, runs the Monday mailing under a fixed
// clock, and compares what the loopback server received with the entry's yes flag. The position in
// the table is the key throughout: Numbered turns it into a patient or doctor name, and the checks
// search for that name again. SetUp connects the database chosen by the test parameter and
// installs the clock, staff database and mail settings; TearDown lets mailing finish before it
// takes them away. The first test varies the patient's consent and holds the doctor's wish at yes,
// the second does the reverse.
struct StoredValue {
    const char* label;
    QVariant value;
    bool yes;
};

// What other tools leave in a boolean column of the local file, which keeps any value: only
// the integer 1 the program binds for yes (text "1" is stored as that integer) is yes.
std::vector<StoredValue> LocalFileValues() {
    // The QVariant type matters as much as the content: integer 1, text "1" and a one-byte blob
    // holding 1 are bound differently, and the blob counts as no.
    return {
        {"program's yes", QVariant(true), true},
        {"integer 1", QVariant(qlonglong(1)), true},
        {"text 1", QString("1"), true},
        {"program's no", QVariant(false), false},
        {"NULL", QVariant(), false},
        {"no", QString("no"), false},
        {"NO", QString("NO"), false},
        {"f", QString("f"), false},
        {"N", QString("N"), false},
        {"off", QString("off"), false},
        {"blank", QString(" "), false},
        {"FALSE with a blank", QString("FALSE "), false},
        {"empty", QString(""), false},
        {"t", QString("t"), false},
        {"true", QString("true"), false},
        {"yes", QString("yes"), false},
        {"integer 2", QVariant(qlonglong(2)), false},
        {"integer -1", QVariant(qlonglong(-1)), false},
        {"blob", QVariant(QByteArray("\x01", 1)), false},
    };
}

// The server's boolean column takes only what it reads as a boolean: its true is yes.
std::vector<StoredValue> ServerValues() {
    // Text "t" and "yes" are yes here but no in the local file's table, so the two tables can't be
    // merged.
    return {
        {"program's yes", QVariant(true), true},
        {"program's no", QVariant(false), false},
        {"NULL", QVariant(), false},
        {"text t", QString("t"), true},
        {"text yes", QString("yes"), true},
        {"no", QString("no"), false},
        {"f", QString("f"), false},
        {"N", QString("N"), false},
        {"off", QString("off"), false},
        {"FALSE with a blank", QString("FALSE "), false},
    };
}

class StoredConsentTest : public PatientDatabaseFixture,
                          public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
        // Text formatted through the default locale would otherwise depend on the machine running
        // the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Monday 26 February 2024, 10:30: weekday "2".
        const double now = DateTime::FromLocal(2024, 2, 26, 10, 30).SecondsFrom1970();
        // The lambda holds its own copy of now, so the clock stays valid after SetUp returns.
        SetClock([now] { return now; });
        SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
        ASSERT_NO_FATAL_FAILURE(mailtest::UseLoopbackMail(smtp));
        gPrefs.numDays = 7;
        gPrefs.emailFromAddress = "velquin@clinic.test";
        // The process id and the test name, which for a parameterized test ends in LocalFile or
        // Server, keep the subject distinct between runs. Delivered() looks the mail up by it.
        subject = "Consent " + std::to_string(::getpid()) + " " +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        gPrefs.emailSubject = subject;
        gDoctors.Init();
        gResidents.Init();
        gPlanners.Init();
    }
    // The wait comes first because mailing still under way may need the transport options, secret
    // store, staff database and clock that the next lines reset. The base fixture goes last,
    // mirroring SetUp.
    void TearDown() override {
        mailtest::WaitUntilIdle(30000);
        SetSmtpTransportOptions({});
        SetSecretStore(nullptr);
        SetStaffDatabase(nullptr);
        SetClock({});
        QLocale::setDefault(QLocale::system());
        PatientDatabaseFixture::TearDown();
    }

    std::vector<StoredValue> Values() const {
        return GetParam() == Where::LocalFile ? LocalFileValues() : ServerValues();
    }

    // Two padded digits keep text order equal to index order: Pt02X sorts before Pt10X, while Pt2X
    // would sort after it. The closing X ends the number, so a search for one name can't match the
    // start of a longer one.
    static QString Numbered(const char* stem, std::size_t i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%02zuX", stem, i);
        return QString::fromLatin1(text);
    }

    // A stored plan of doctor with one course starting tomorrow and a copy list.
    void StorePatient(const QString& name, const QString& doctor, const QVariant& emailOK) {
        ASSERT_TRUE(database->MyInsertRecord("Patients",
                                             StoredPatientRow({.name = name,
                                                               .doctor = doctor,
                                                               .resident = "Rex",
                                                               .emailOK = emailOK,
                                                               .cc = name.toLower() + "@kin.test",
                                                               .courses = {{"Main", "2024-02-27"}},
                                                               .notIncludedOn = "2024-02-20"})))
            << Messages();
    }

    std::vector<std::string> Delivered() { return mailtest::Delivered(smtp, subject); }

    testservers::SmtpServer smtp;
    std::string subject;
};

TEST_P(StoredConsentTest, OnlyTheProgramsYesNamesAPatientInTheScheduleNoticesAndList) {
    const std::vector<StoredValue> values = Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        StorePatient(Numbered("Pt", i), "Ames", values[i].value);
    }
    // Ames is set up in memory with e-mail on and Monday ("2") among her mail days, so only the
    // patients' stored consent decides the outcome.
    PersonClass ames;
    ames.name = "Ames";
    ames.email = true;
    ames.mailDays = "23456";
    ames.address = "ames@clinic.test";
    gDoctors.persons = {ames};
    gDoctors.numPersons = 1;

    // The list the window shows reads the same answer.
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList(PatientListFilter(), QDate(2024, 2, 26), rows, nullptr));
    // The loop below indexes rows by table position, so a differing count must stop the test here.
    ASSERT_EQ(rows.size(), values.size());
    PatientListModel list;
    list.SetToday(QDate(2024, 2, 26));
    list.SetRows(rows);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].label);
        ASSERT_EQ(rows[i].name, Numbered("Pt", i));
        EXPECT_EQ(rows[i].emailOK, values[i].yes);
        EXPECT_EQ(list.CellText(static_cast<int>(i), PatientListModel::kEmailColumn),
                  values[i].yes ? "yes" : "no");
    }

    ASSERT_GT(RunScheduledMailing("2", false), 0) << Messages();
    const std::vector<std::string> delivered = Delivered();
    std::string schedule;
    std::vector<std::string> notices;
    for (const std::string& mail : delivered) {
        // Schedule and notices share the subject; the HTML content type tells them apart.
        if (mail.find("Content-Type: text/html") != std::string::npos) {
            schedule = mailtest::Parts(mail).at(1).body;
        } else {
            notices.push_back(mailtest::Parts(mail).front().body);
        }
    }
    // Without this check, an absent schedule would satisfy every entry that expects no name.
    ASSERT_FALSE(schedule.empty()) << MailCenter::Instance().LastStatus().toStdString();
    int yes = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].label);
        const std::string name = Numbered("Pt", i).toStdString();
        EXPECT_EQ(schedule.find(name) != std::string::npos, values[i].yes);
        int named = 0;
        for (const std::string& notice : notices) {
            named += notice.find(name) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(named, values[i].yes ? 1 : 0);
        yes += values[i].yes ? 1 : 0;
    }
    // Both tables hold three yes entries, so three notices are expected. The total also catches a
    // notice that names none of the patients.
    EXPECT_EQ(notices.size(), static_cast<std::size_t>(yes));
}

TEST_P(StoredConsentTest, OnlyTheProgramsYesMailsAStaffMember) {
    const std::vector<StoredValue> values = Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QString doctor = Numbered("Dr", i);
        ASSERT_TRUE(database->MySQLExecute(
            "INSERT INTO Doctors (Name, Email, Maildays, Address) VALUES (?, ?, ?, ?)",
            {doctor, values[i].value, QString("23456"), doctor.toLower() + "@clinic.test"}))
            << values[i].label << " " << Messages();
        // Every doctor gets one consenting patient, so a doctor without mail can only be explained
        // by the doctor's own Email value.
        StorePatient(Numbered("Pt", i), doctor, QVariant(true));
    }
    // Reading the list back from the table puts the stored Email values through the program's own
    // conversion. Doctors who don't want mail are still loaded, hence the full count.
    ASSERT_TRUE(gDoctors.ReadFromDatabase("Doctors"));
    ASSERT_EQ(gDoctors.numPersons, static_cast<int32_t>(values.size()));

    ASSERT_GT(RunScheduledMailing("2", false), 0) << Messages();
    const std::vector<std::string> delivered = Delivered();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].label);
        const std::string address = Numbered("Dr", i).toLower().toStdString() + "@clinic.test";
        int mailed = 0;
        for (const std::string& mail : delivered) {
            mailed += mailtest::Header(mail, "To") == address ? 1 : 0;
        }
        // A doctor who is mailed gets the schedule and one notice for the patient's copy list.
        EXPECT_EQ(mailed, values[i].yes ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Database, StoredConsentTest,
                         ::testing::Values(Where::LocalFile, Where::Server),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             // These suffixes become part of the test names, which may hold only
                             // letters, digits and underscores here.
                             return info.param == Where::LocalFile ? "LocalFile" : "Server";
                         });

} // namespace
