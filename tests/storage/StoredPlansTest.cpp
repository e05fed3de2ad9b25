/*
 * Checks how a plan in the global patient and plan objects becomes a row of the Patients table and
 * comes back as a file, once with the local file and once with the server. Most tests fill the
 * globals with SetPlan, store them with AddPatientToDatabase or SavePlan, and then read the table
 * with plain SQL. The row's key is built from name, ID, site and revision, so changing one of
 * these makes a new row while other changes replace the old one. Connection flags, hooks and the
 * changed mark are shared by the whole program, so tests that alter them put them back.
 */
#include "PatientDatabaseFixture.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "state/PlanChangeMark.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"
#include "storage/SavePlan.h"
#include "storage/StoredPlans.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

class StoredPlans : public PatientDatabaseFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
    }

    // The test's own look at the table, through the program's connection.
    SqlRowSet Rows(const QString& sql = "SELECT * FROM Patients ORDER BY Filename",
                   const QVariantList& values = {}) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed select yields an empty set, which the callers' size checks then catch.
        std::optional<SqlRowSet> rows;
        EXPECT_TRUE(database->MySQLSelect("Test", sql, rows, values)) << Messages();
        return rows.value_or(SqlRowSet{});
    }

    static std::string Text(const QSqlRecord& row, const char* column) {
        return row.value(column).toString().toStdString();
    }
    // Converted to a date first, so the text is the same whether the driver returns text or a
    // date.
    static std::string Date(const QSqlRecord& row, const char* column) {
        return row.value(column).toDate().toString(Qt::ISODate).toStdString();
    }

    // Writes the plan as it is in memory at the moment of the call. A test that wants the stored
    // bytes must call it before changing the plan, or set the plan back first.
    static QByteArray CurrentDocument() {
        BinaryStream stream;
        EXPECT_TRUE(WriteDocument(stream));
        const auto& bytes = stream.Bytes();
        // This constructor copies the bytes, so the result outlives the stream.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    // The site stays empty, so the key of this plan is Smith_123_2.vqn.
    void SetPlan() {
        gPatient.Init();
        gPatient.name = "Smith";
        gPatient.ID = "123";
        gPatient.revision = "2";
        gPatient.gender = "F";
        gPatient.stage = "T2N0";
        gPatient.protocol = "RTOG 0126";
        gPatient.misc = "left side";
        gPatient.emailcc = "a@example.org, b@example.org";
        gPatient.emailOK = false;
        gDoctorName = "Dr. Who";
        gResidentName = "Res";
        gPlannerName = "Plan";
        // Only the patient is reset by Init above, so the courses are switched off here one by one
        // before two of them are filled.
        for (RegimenClass& course : gPlan.courses) {
            course.include = false;
            course.planComplete = false;
        }
        gPlan.courses[0].include = true;
        gPlan.courses[0].name = "Prostate";
        gPlan.courses[0].startDate = DateTime::FromLocal(2024, 3, 5, 12);
        gPlan.courses[0].planComplete = true;
        gPlan.courses[1].name = "Boost";
        gPlan.courses[1].startDate = DateTime::FromLocal(2024, 4, 1, 12);
        gPlan.courses[1].planComplete = true; // kept though the course is not included
    }

    // Refuses only an insert whose Misc is 'refuse', so rows already stored stay valid and a store
    // with other text succeeds while the trigger is in place.
    void InstallRefusingTrigger() {
        if (GetParam() == Where::LocalFile) {
            ASSERT_TRUE(database->MySQLExecute(
                "CREATE TRIGGER refuse BEFORE INSERT ON Patients WHEN NEW.Misc = 'refuse' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            ASSERT_TRUE(database->MySQLExecute(
                "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.misc = 'refuse' THEN "
                "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            ASSERT_TRUE(database->MySQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON Patients "
                                               "FOR EACH ROW EXECUTE FUNCTION refuse()"));
        }
    }
};

TEST_P(StoredPlans, RowHoldsThePatientStaffAndCourseSummary) {
    SetPlan();
    // Courses that are not included are stored with the current date, so the test needs the same
    // day in the same form.
    const std::string today = DatabaseDateText(DateTime::Now().SecondsFrom1970());
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();

    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const QSqlRecord& row = rows[0];
    // An empty site stays out of the key.
    EXPECT_EQ(Text(row, "Filename"), "Smith_123_2.vqn");
    EXPECT_EQ(Text(row, "Name"), "Smith");
    EXPECT_EQ(Text(row, "ID"), "123");
    EXPECT_EQ(Text(row, "Site"), "");
    EXPECT_EQ(Text(row, "Revision"), "2");
    EXPECT_EQ(Text(row, "Doctor"), "Dr. Who");
    EXPECT_EQ(Text(row, "Resident"), "Res");
    EXPECT_EQ(Text(row, "Planner"), "Plan");
    EXPECT_EQ(Text(row, "Gender"), "F");
    EXPECT_EQ(Text(row, "Stage"), "T2N0");
    EXPECT_EQ(Text(row, "Protocol"), "RTOG 0126");
    EXPECT_EQ(Text(row, "Misc"), "left side");
    EXPECT_EQ(Text(row, "EmailCC"), "a@example.org, b@example.org");
    EXPECT_FALSE(row.value("EmailOK").toBool());
    // Writing the same plan twice must give the same bytes, or this comparison could not hold.
    EXPECT_EQ(row.value("VelquinFileImage").toByteArray(), CurrentDocument());

    // Columns count from one and the array from zero: Course1 is courses[0].
    EXPECT_EQ(Text(row, "Course1Name"), "Prostate");
    EXPECT_EQ(Date(row, "Course1Date"), "2024-03-05");
    EXPECT_TRUE(row.value("Course1Plan").toBool());
    // The second course has the name Boost and the date 1 April in memory, but it is not included.
    // Name and date are replaced in the row, and only its completed state comes through.
    EXPECT_EQ(Text(row, "Course2Name"), "not included");
    EXPECT_EQ(Date(row, "Course2Date"), today);
    EXPECT_TRUE(row.value("Course2Plan").toBool());
    for (const char* slot : {"Course3", "Course8"}) {
        EXPECT_EQ(Text(row, (std::string(slot) + "Name").c_str()), "not included");
        EXPECT_EQ(Date(row, (std::string(slot) + "Date").c_str()), today);
        EXPECT_FALSE(row.value((std::string(slot) + "Plan").c_str()).toBool());
    }
    // Storing leaves these columns null.
    EXPECT_TRUE(row.value("Private").isNull());
    EXPECT_TRUE(row.value("Course1Data").isNull());

    // The dates compare as dates with dates in SQL date form.
    EXPECT_EQ(Rows("SELECT Filename FROM Patients WHERE Course1Date >= ?", {"2024-03-05"}).size(),
              1u);
    // The course starts at noon, yet nothing is later than its own day: only the date is stored.
    // With the time kept, this comparison could find the row.
    EXPECT_EQ(Rows("SELECT Filename FROM Patients WHERE Course1Date > ?", {"2024-03-05"}).size(),
              0u);
    EXPECT_EQ(Rows("SELECT Filename FROM Patients WHERE Course1Date < ?", {"2024-12-01"}).size(),
              1u);
}

TEST_P(StoredPlans, StoringAgainReplacesTheRow) {
    SetPlan();
    AddPatientToDatabase();
    // Neither of these changes is part of the key, so the second store must land on the same row.
    gPatient.stage = "T3";
    gPlan.courses[0].name = "Prostate and nodes";
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "Stage"), "T3");
    EXPECT_EQ(Text(rows[0], "Course1Name"), "Prostate and nodes");
    EXPECT_EQ(rows[0].value("VelquinFileImage").toByteArray(), CurrentDocument());

    // Another revision is another key: the old row stays.
    gPatient.revision = "3";
    AddPatientToDatabase();
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_P(StoredPlans, EmptyNameAndIdAreStoredUnderTheirStandIns) {
    gPatient.Init();
    const std::string today = DatabaseDateText(DateTime::Now().SecondsFrom1970());
    AddPatientToDatabase();
    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The date stands in for the missing ID, so on 5 March 2024 the key would be
    // Unknown_2024-03-05.vqn.
    EXPECT_EQ(Text(rows[0], "Filename"), "Unknown_" + today + ".vqn");
    EXPECT_EQ(Text(rows[0], "Name"), "Unknown");
    EXPECT_EQ(Text(rows[0], "ID"), today);
}

TEST_P(StoredPlans, FetchWritesTheStoredDocumentByteForByte) {
    SetPlan();
    AddPatientToDatabase();
    // Taken before the name changes below, as the bytes are made from the plan in memory.
    const QByteArray stored = CurrentDocument();
    const std::string key = Text(Rows()[0], "Filename");

    // The plan in memory changes; the fetched file is still the stored one.
    gPatient.name = "Someone else";
    // Into this run's private fetch folder, not the patients folder others may share.
    const std::string name = GetPatientFromDatabase(key);
    EXPECT_TRUE(IsFetchedPlanImageName(QFileInfo(QString::fromStdString(name)).fileName())) << name;
    EXPECT_TRUE(IsThisRunsFetchedImage(QString::fromStdString(name))) << name;
    EXPECT_EQ(QFileInfo(QString::fromStdString(name)).absolutePath(), FetchedImageFolder());
    QFile fetched(QString::fromStdString(name));
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), stored);
    fetched.close();
    // The file holds patient data, so neither the group nor others may read it.
    EXPECT_EQ(fetched.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});

    // Reading it brings the stored patient back, and removes it.
    EXPECT_EQ(ReadPlanDocumentFile(fetched.fileName()), DocumentReadResult::kRead);
    // The name in memory was overwritten above, so Smith can only have come from the file.
    EXPECT_EQ(gPatient.name, "Smith");
    EXPECT_FALSE(fetched.exists());
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(StoredPlans, KeysWithQuotesAndBackslashes) {
    // Pasted into SQL, the last name would close the quoted text and run its own DELETE. The third
    // mixes both special characters, where a wrong order of escaping would show.
    const std::string names[] = {"O'Brien", "back\\slash", "Ma'\\'ry",
                                 "x'; DELETE FROM Patients; --"};
    for (const std::string& name : names) {
        SetPlan();
        gPatient.name = name;
        AddPatientToDatabase();
        // The second store has to find the row of the first by this key, so the quoting is tried
        // on replacing as well as on inserting.
        gPatient.misc = "second store";
        AddPatientToDatabase();
    }
    EXPECT_TRUE(messages.empty()) << Messages();
    // Eight stores and four rows: each second store replaced the first, and no name removed the
    // row of another.
    ASSERT_EQ(Rows().size(), std::size(names));
    for (const std::string& name : names) {
        SetPlan();
        gPatient.name = name;
        // The ID, the empty site and the revision are the ones SetPlan gives.
        const std::string key = MakePlanFileName(name, "123", "", "2");
        const SqlRowSet rows =
            Rows("SELECT Misc FROM Patients WHERE Filename = ?", {QString::fromStdString(key)});
        ASSERT_EQ(rows.size(), 1u) << key;
        EXPECT_EQ(Text(rows[0], "Misc"), "second store");
        // SetPlan has put back "left side", but the stored document was written with the later
        // text, so it is set again before the expected bytes are made.
        gPatient.misc = "second store";
        const QByteArray expected = CurrentDocument();
        const std::string fetchedName = GetPatientFromDatabase(key);
        ASSERT_TRUE(IsThisRunsFetchedImage(QString::fromStdString(fetchedName))) << key;
        QFile fetched(QString::fromStdString(fetchedName));
        ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
        EXPECT_EQ(fetched.readAll(), expected) << key;
    }
}

// PostgreSQL cannot hold a NUL in a text and SQLite can: without the control characters, both
// store the same texts, under the same key, and the plan is found again by it.
TEST_P(StoredPlans, ControlCharactersAreLeftOutAlikeInBothDatabases) {
    SetPlan();
    // The lengths are given because a string made from a plain literal ends at its first NUL. Here
    // two letters, the NUL, three letters and the escape character make 7.
    gPatient.name = std::string("Sm\0ith\x1b", 7);
    gPatient.misc = std::string("left\0 side\x7f", 11);
    gPatient.emailcc = std::string("a@example.org\n\0b@example.org", 28);
    gDoctorName = std::string("Dr.\x01 Who", 8);
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "Name"), "Smith");
    EXPECT_EQ(Text(rows[0], "Misc"), "left side");
    // The line break stays while the NUL beside it goes, so not every control character is dropped
    // from this field.
    EXPECT_EQ(Text(rows[0], "EmailCC"), "a@example.org\nb@example.org");
    EXPECT_EQ(Text(rows[0], "Doctor"), "Dr. Who");
    const std::string key = Text(rows[0], "Filename");
    // The set of characters to look for contains a NUL itself and needs its length too.
    EXPECT_EQ(key.find_first_of(std::string("\0\x1b", 2)), std::string::npos) << key;

    // Stored again under the key of the same texts: still one row.
    AddPatientToDatabase();
    EXPECT_EQ(Rows().size(), 1u);
    // The key is built from the fields in memory, not copied from the row, so both ways have to
    // arrive at the same text.
    const std::string fetched = GetPatientFromDatabase(
        MakePlanFileName(gPatient.name, gPatient.ID, gPatient.site, gPatient.revision));
    EXPECT_EQ(QFileInfo(QString::fromStdString(fetched))
                  .fileName()
                  .toStdString()
                  .rfind("VelquinTempFileImage-", 0),
              0u)
        << fetched;
    EXPECT_TRUE(IsThisRunsFetchedImage(QString::fromStdString(fetched)));
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(StoredPlans, FetchingAMissingKeyWritesNothing) {
    SetPlan();
    AddPatientToDatabase();
    // This fixed name is the answer for a key without a row. It is no error, so no message is
    // shown.
    EXPECT_EQ(GetPatientFromDatabase("Nobody_1.vqn"), "unknown.vqn");
    EXPECT_TRUE(QDir(GetPatientsFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(StoredPlans, FailedInsertionKeepsTheOldRow) {
    SetPlan();
    AddPatientToDatabase();
    // Installed after the first store, so there is a good row for the refused one to endanger.
    InstallRefusingTrigger();
    gPatient.misc = "refuse";
    AddPatientToDatabase();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    // Searched for inside the message, because its beginning names the local or the remote
    // database.
    EXPECT_NE(messages[0].find("databaseException from MyInsertRecord: "), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("refused"), std::string::npos) << messages[0];
    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The old text is still there, so whatever the store did to this row before the insert failed
    // was undone.
    EXPECT_EQ(Text(rows[0], "Misc"), "left side");

    // The connection is still usable afterwards.
    messages.clear();
    gPatient.misc = "accepted";
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(Text(Rows()[0], "Misc"), "accepted");
}

TEST_P(StoredPlans, WithoutAnOpenConnectionNothingHappens) {
    SetPlan();
    AddPatientToDatabase();
    // Only the flags change and the connection itself stays open, so setting the right one again
    // below is enough to read the table.
    gLocalConnected = false;
    gRemoteConnected = false;
    gPatient.misc = "not stored";
    AddPatientToDatabase();
    EXPECT_EQ(GetPatientFromDatabase("Smith_123_2.vqn"), "unknown.vqn");
    EXPECT_TRUE(messages.empty()) << Messages();
    // Sets back only the flag of the database this run uses; the other stays false.
    gLocalConnected = GetParam() == Where::LocalFile;
    gRemoteConnected = GetParam() == Where::Server;
    EXPECT_EQ(Text(Rows()[0], "Misc"), "left side");
}

TEST_P(StoredPlans, SaveToDatabaseStoresAndRefreshes) {
    int refreshed = 0;
    SetPatientDatabaseRefresh([&] { ++refreshed; });
    // No plan file wanted: no dialog at all.
    gPrefs.saveLocalPatient = false;
    int dialogs = 0;
    // Returning no name is what a cancelled dialog does. The counter shows whether the dialog was
    // asked for at all.
    SetPlanFileHooks({[&](const PlanFileHooks::SaveFileRequest&) -> std::optional<QString> {
                          ++dialogs;
                          return std::nullopt;
                      },
                      [](const QString&) {},
                      {}});
    SetPlan();
    SavePlan();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Rows().size(), 1u);

    // A plan file wanted but its dialog cancelled: stored all the same.
    gPrefs.saveLocalPatient = true;
    // A new revision gives a new key, so a store that went through shows as a second row.
    gPatient.revision = "5";
    SavePlan();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(Rows().size(), 2u);
    // Both hooks refer to counters that live in this test, so they must be gone before it ends.
    SetPatientDatabaseRefresh({});
    SetPlanFileHooks({});
}

// Storing the plan counts as saving it: the changed mark is cleared only when the row holds the
// plan as it is now.
TEST_P(StoredPlans, SaveToDatabaseClearsTheChangedMarkOnlyWhenStored) {
    gPrefs.saveLocalPatient = false;
    SetPlan();
    // Drops any mark left from before, so that the state checked next comes from this test alone.
    ForgetPlanMark();
    MarkPlanChanged();
    ASSERT_TRUE(PlanChangedSinceMarked());
    SavePlan();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(PlanChangedSinceMarked());

    // A store that fails keeps the mark.
    gPatient.misc = "refuse";
    InstallRefusingTrigger();
    // Nothing marked the plan after the save: changing a field is enough for it to count as
    // changed.
    ASSERT_TRUE(PlanChangedSinceMarked());
    SavePlan();
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(PlanChangedSinceMarked());

    // So does one without a connection.
    messages.clear();
    gPatient.misc = "not stored";
    gLocalConnected = false;
    gRemoteConnected = false;
    SavePlan();
    EXPECT_TRUE(PlanChangedSinceMarked());
    EXPECT_TRUE(messages.empty()) << Messages();
    // The mark outlives the test, so it is dropped for the next one.
    ForgetPlanMark();
}

// Every test above runs twice, and WhereName supplies the part of the test name that tells the
// runs apart.
INSTANTIATE_TEST_SUITE_P(Database, StoredPlans, ::testing::Values(Where::LocalFile, Where::Server),
                         WhereName);

} // namespace
