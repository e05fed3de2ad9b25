// The daily mailing's query on the PostgreSQL server: the same rows as the local file, with a
// quote in a staff name bound as a value.

#include "database/mail/ScheduledMail.h"
#include "settings/PersonsListClass.h"
#include "storage/PatientDatabaseFixture.h"
#include "support/StoredPatientRows.h"

#include <QLocale>

namespace {

class ScheduledMailServerTest : public PatientDatabaseFixture {};

TEST_F(ScheduledMailServerTest, DoctorsOwnConsentingPatientsInTheWindowFromTheServer) {
    ConnectServerScratch();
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
    doctor.mailDays = "23456";
    doctor.address = "ohara@clinic.test";
    gDoctors.persons = {doctor};
    gDoctors.numPersons = 1;
    gPrefs.numDays = 7;
    gPrefs.emailFromAddress = "velquin@clinic.test";

    std::vector<PatientListRow> rows;
    ASSERT_TRUE(
        FetchStaffPatients(MailRole::Doctor, "O'Hara", QDate(2024, 2, 26), gPrefs.numDays, rows));
    ASSERT_EQ(rows.size(), 2u); // Alder and Birch; Cedar starts after the window
    EXPECT_EQ(rows[0].name, "Alder");
    EXPECT_EQ(rows[1].name, "Birch");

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

} // namespace
