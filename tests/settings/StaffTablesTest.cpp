/*
 * Checks how staff lists are read from, saved to and deleted from a database table, and what is
 * left when a step fails. FakeStaffDatabase stands in for the database: it holds rows in memory,
 * logs the calls made to it in order and fails where a test tells it to. A typical test fills
 * Doctors(), runs a PersonsListClass method or a load or save function, then compares the rows,
 * the log and the messages. The log is what proves the order of begin, select, writes, and commit
 * or rollback. The fixture registers a new fake and resets gPrefs and gDoctors for every test.
 */
#include "SettingsTestSupport.h"

#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/StaffDatabase.h"
#include "settings/StaffLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row of the fake table: the part the lists read, plus two columns that a save must not lose.
// An empty mailSent means that no mailing time was ever written.
struct StoredRow {
    StaffRow row;
    std::optional<double> mailSent;
    std::string privateData;
};

// Staff tables in memory, with transactions that can be rolled back and failures on request.
class FakeStaffDatabase : public StaffDatabase {
public:
    bool SelectRows(const std::string& table, const std::string& callerName,
                    std::vector<StaffRow>& rows) override {
        log.push_back("select " + table + " " + callerName);
        // Cleared before the failure check, so a failed select hands back no rows; a caller that
        // used them anyway would empty its list.
        rows.clear();
        if (failSelect) {
            return false;
        }
        for (const StoredRow& stored : Table(table)) {
            rows.push_back(stored.row);
        }
        return true;
    }
    bool UpdateRow(const std::string& table, const std::string& storedName, const StaffRow& row,
                   std::optional<double> mailSent) override {
        // Logs the name used to find the row, not the new one, so "update ABLE" shows that the
        // stored spelling was passed. Logging comes before the failure check, so a failed write
        // appears in the log too.
        log.push_back("update " + storedName);
        if (!inTransaction) {
            writesOutsideTransaction++;
        }
        if (WriteFails()) {
            return false;
        }
        for (StoredRow& stored : Table(table)) {
            // Compares exactly, letter case included. Matching names letter case aside is
            // therefore left to the code under test, which has to pass the stored spelling.
            if (stored.row.name == storedName) {
                stored.row = row;
                // Without a value the old mailing time stays, and privateData is not touched by an
                // update.
                if (mailSent) {
                    stored.mailSent = mailSent;
                }
                return true;
            }
        }
        // Updating a name that is not there fails, whereas DeleteRow counts a missing name as
        // done.
        return false;
    }
    bool InsertRow(const std::string& table, const StaffRow& row,
                   std::optional<double> mailSent) override {
        log.push_back("insert " + row.name);
        if (!inTransaction) {
            writesOutsideTransaction++;
        }
        if (WriteFails()) {
            return false;
        }
        Table(table).push_back({row, mailSent, ""});
        return true;
    }
    bool DeleteRow(const std::string& table, const std::string& storedName) override {
        log.push_back("delete " + storedName);
        if (!inTransaction) {
            writesOutsideTransaction++;
        }
        if (WriteFails()) {
            return false;
        }
        std::vector<StoredRow>& rows = Table(table);
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->row.name == storedName) {
                rows.erase(it);
                return true;
            }
        }
        return true;
    }
    bool BeginTransaction() override {
        log.push_back("begin");
        // A failed begin takes no copy and opens no transaction, so there is nothing to roll back.
        if (failBegin) {
            return false;
        }
        inTransaction = true;
        // Copies all the tables, which lets Rollback put back every change made since, whatever
        // kind of write made it.
        saved = tables;
        return true;
    }
    bool Commit() override {
        log.push_back("commit");
        // The transaction stays open after a failed commit, so a following Rollback still restores
        // the saved copy.
        if (failCommit) {
            return false;
        }
        inTransaction = false;
        return true;
    }
    bool Rollback() override {
        log.push_back("rollback");
        // Leaves the changed rows in place and the transaction open.
        if (failRollback) {
            return false;
        }
        if (inTransaction) {
            tables = saved;
        }
        inTransaction = false;
        return true;
    }

    // Finds a table by its exact name and adds an empty one if there is none. Adding a table can
    // move the others in memory, so a reference returned earlier should not be kept across a call
    // with a new name.
    std::vector<StoredRow>& Table(const std::string& name) {
        for (auto& [tableName, rows] : tables) {
            if (tableName == name) {
                return rows;
            }
        }
        tables.push_back({name, {}});
        return tables.back().second;
    }

    std::vector<std::pair<std::string, std::vector<StoredRow>>> tables, saved;
    std::vector<std::string> log;
    bool inTransaction = false;
    int writesOutsideTransaction = 0;
    bool failSelect = false, failBegin = false, failCommit = false, failRollback = false;
    int failWriteNumber = 0; // the n-th write (from 1) fails; 0 for none
    int writes = 0;

private:
    // Counts every write, failed ones included. With failWriteNumber 2 the first write gives 1 ==
    // 2 and passes, the second gives 2 == 2 and fails, and the third passes again. The count is at
    // least 1 when compared, so 0 never matches.
    bool WriteFails() { return ++writes == failWriteNumber; }
};

// Leaves mailSent as Init sets it; a test that needs a mailing time assigns it afterwards.
PersonClass Person(const std::string& name, bool email, const std::string& days,
                   const std::string& address) {
    PersonClass person;
    person.Init();
    person.name = name;
    person.email = email;
    person.mailDays = days;
    person.address = address;
    return person;
}

class StaffTablesTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        database = std::make_shared<FakeStaffDatabase>();
        SetStaffDatabase(database);
        gPrefs.Init();
        gDoctors.Init();
    }
    void TearDown() override {
        SetStaffDatabase(nullptr);
        gPrefs.Init();
        gDoctors.Init();
        SettingsTest::TearDown();
    }
    // Goes through the current database pointer, so it follows a test that replaces the fake.
    std::vector<StoredRow>& Doctors() { return database->Table("Doctors"); }

    std::shared_ptr<FakeStaffDatabase> database;
};

TEST_F(StaffTablesTest, ReadFromDatabaseTakesTheRowsInTheirOrder) {
    // Zed stands before Able to show that reading does not sort.
    Doctors() = {{{"Zed", true, "246", "zed@clinic.test"}, 1.6e9, "blob"},
                 {{"Able", false, "", ""}, std::nullopt, ""}};
    PersonsListClass list;
    EXPECT_TRUE(list.ReadFromDatabase("Doctors"));
    ASSERT_EQ(list.numPersons, 2);
    EXPECT_EQ(list.persons[0].name, "Zed");
    EXPECT_TRUE(list.persons[0].email);
    EXPECT_EQ(list.persons[0].mailDays, "246");
    EXPECT_EQ(list.persons[0].address, "zed@clinic.test");
    EXPECT_EQ(list.persons[0].mailSent, 0); // Mailsent is not read
    EXPECT_EQ(list.persons[1].name, "Able");
    EXPECT_EQ(list.persons[1].address, ""); // no placeholder from a table
    EXPECT_EQ(database->log, (std::vector<std::string>{"select Doctors ReadFromDatabase"}));

    // An empty table is a successful read and empties the list, unlike a failed query, which keeps
    // it.
    Doctors().clear();
    EXPECT_TRUE(list.ReadFromDatabase("Doctors"));
    EXPECT_EQ(list.numPersons, 0);
}

TEST_F(StaffTablesTest, FailedQueryKeepsTheListAndIsReportedAsADatabaseFailure) {
    // This flag sends loading and saving of the doctors to the table in place of the file.
    gPrefs.doctorsSQL = true;
    gDoctors.persons = {Person("Kept", false, "", "")};
    gDoctors.numPersons = 1;
    database->failSelect = true;
    EXPECT_FALSE(LoadDoctorsList());
    EXPECT_EQ(gDoctors.numPersons, 1);

    gDoctors.Init();
    LoadStaffListsAtStartUp(nullptr);
    // Residents and planners come from their (missing) files; only the doctors use the table.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "WARNING: The doctors list could not be read from the table Doctors "
                           "of the patient database.");
}

TEST_F(StaffTablesTest, UnknownTableOrNoDatabaseFails) {
    PersonsListClass list;
    list.persons = {Person("A", false, "", "")};
    // Both names are refused before any call is made, as the empty log shows, so no such text gets
    // as far as the database.
    EXPECT_FALSE(list.ReadFromDatabase("Patients"));
    EXPECT_FALSE(list.AddUserToDatabase(0, "Doctors; DROP TABLE Patients"));
    EXPECT_TRUE(database->log.empty());
    SetStaffDatabase(nullptr);
    EXPECT_FALSE(list.ReadFromDatabase("Doctors"));
    EXPECT_EQ(list.numPersons, 0);
}

TEST_F(StaffTablesTest, SaveUpdatesRowsLetterCaseAsideAndAddsNewOnes) {
    // ABLE matches the list's Able and is updated, Baker has no row and is inserted, and Gone is
    // in the table but not in the list, so it is left alone.
    Doctors() = {{{"ABLE", false, "7", "old@clinic.test"}, 1.5e9, "private data"},
                 {{"Gone", true, "1", "gone@clinic.test"}, std::nullopt, "x"}};
    gPrefs.doctorsSQL = true;
    gDoctors.persons = {Person("Able", true, "23456", "able@clinic.test"),
                        Person("Baker", false, "2", "baker@clinic.test")};
    gDoctors.numPersons = 2;
    EXPECT_TRUE(SaveDoctorsList());
    EXPECT_EQ(database->writesOutsideTransaction, 0);
    EXPECT_FALSE(database->inTransaction);

    ASSERT_EQ(Doctors().size(), 3u);
    // The row takes the list's letter case; Private and the mailing time stay.
    EXPECT_EQ(Doctors()[0].row.name, "Able");
    EXPECT_TRUE(Doctors()[0].row.email);
    EXPECT_EQ(Doctors()[0].row.mailDays, "23456");
    EXPECT_EQ(Doctors()[0].row.address, "able@clinic.test");
    EXPECT_EQ(Doctors()[0].privateData, "private data");
    // The list's Able has no mailing time from this run, so the update passes none and the stored
    // 1.5e9 survives.
    EXPECT_EQ(Doctors()[0].mailSent, 1.5e9);
    // No row is deleted.
    EXPECT_EQ(Doctors()[1].row.name, "Gone");
    EXPECT_EQ(Doctors()[2].row.name, "Baker");
    EXPECT_FALSE(Doctors()[2].mailSent.has_value());

    // One select serves the whole list, and it runs inside the transaction, after begin.
    EXPECT_EQ(database->log, (std::vector<std::string>{"begin", "select Doctors UpdateDatabase",
                                                       "update ABLE", "insert Baker", "commit"}));
    EXPECT_TRUE(messages.empty());

    // Back in the list after the next read, the removed person included.
    EXPECT_TRUE(LoadDoctorsList());
    EXPECT_EQ(gDoctors.numPersons, 3);
}

TEST_F(StaffTablesTest, MailingTimeOfThisRunIsWritten) {
    Doctors() = {{{"Able", true, "2", "a@b.test"}, 1.0e9, ""}};
    PersonsListClass list;
    // Only persons is filled and numPersons is left alone, yet both entries are written: the
    // update goes by the vector.
    list.persons = {Person("able", true, "2", "a@b.test"), Person("New", true, "", "n@b.test")};
    list.persons[0].mailSent = 1.7e9;
    // The extra 60 tells the two times apart, so a time written to the wrong row would show.
    list.persons[1].mailSent = 1.7e9 + 60;
    EXPECT_TRUE(list.UpdateDatabase("Doctors"));
    EXPECT_EQ(Doctors()[0].mailSent, 1.7e9);
    EXPECT_EQ(Doctors()[1].mailSent, 1.7e9 + 60);
}

TEST_F(StaffTablesTest, NamesEqualLetterCaseAsideShareOneRow) {
    // Matching has to cover accented letters as well, since é and É, ñ and Ñ differ here. The
    // first entry is inserted and the second must then find that new row, although the table is
    // read once per save; so names written during the save count as stored. The last entry wins.
    PersonsListClass list;
    list.persons = {Person("José Núñez", false, "2", "first@b.test"),
                    Person("JOSÉ NÚÑEZ", true, "3", "second@b.test")};
    EXPECT_TRUE(list.UpdateDatabase("Doctors"));
    ASSERT_EQ(Doctors().size(), 1u);
    EXPECT_EQ(Doctors()[0].row.name, "JOSÉ NÚÑEZ");
    EXPECT_EQ(Doctors()[0].row.address, "second@b.test");

    // With two stored names equal letter case aside, only the first is updated.
    Doctors() = {{{"able", false, "", "1"}, std::nullopt, ""},
                 {{"ABLE", false, "", "2"}, std::nullopt, ""}};
    list.persons = {Person("Able", true, "", "new")};
    EXPECT_TRUE(list.UpdateDatabase("Doctors"));
    EXPECT_EQ(Doctors()[0].row.address, "new");
    EXPECT_EQ(Doctors()[1].row.address, "2");
}

TEST_F(StaffTablesTest, EmptyListRunsNoStatement) {
    PersonsListClass list;
    EXPECT_TRUE(list.UpdateDatabase("Doctors"));
    // Not even a begin is logged.
    EXPECT_TRUE(database->log.empty());
}

// The whole list is one transaction: a failure at any entry leaves the stored list as it was.
TEST_F(StaffTablesTest, FailureAtOneEntryLeavesTheStoredListAsItWas) {
    Doctors() = {{{"A", true, "2", "old@b.test"}, std::nullopt, ""}};
    PersonsListClass list;
    list.persons = {Person("A", false, "", "new@b.test"), Person("B", false, "", ""),
                    Person("C", false, "", "")};
    database->failWriteNumber = 2;
    EXPECT_FALSE(list.UpdateDatabase("Doctors"));
    ASSERT_EQ(Doctors().size(), 1u);
    EXPECT_EQ(Doctors()[0].row.address, "old@b.test");
    EXPECT_FALSE(database->inTransaction);
    EXPECT_EQ(database->log, (std::vector<std::string>{"begin", "select Doctors UpdateDatabase",
                                                       "update A", "insert B", "rollback"}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "The Doctors list could not be saved in the database; the stored list is "
                  "unchanged."}));
}

TEST_F(StaffTablesTest, FailedCommitRollsBackAndRollbackFailureIsReported) {
    PersonsListClass list;
    list.persons = {Person("A", false, "", "")};
    database->failCommit = true;
    EXPECT_FALSE(list.AddUserToDatabase(0, "Doctors"));
    EXPECT_TRUE(Doctors().empty());
    // A failed commit followed by a good rollback is reported by the return value alone; a message
    // appears only when the rollback fails too.
    EXPECT_TRUE(messages.empty());

    database->failRollback = true;
    EXPECT_FALSE(list.AddUserToDatabase(0, "Doctors"));
    EXPECT_EQ(messages, (std::vector<std::string>{"AddUserToDatabase rollback failed."}));
}

TEST_F(StaffTablesTest, FailedBeginWritesNothing) {
    PersonsListClass list;
    list.persons = {Person("A", false, "", "")};
    database->failBegin = true;
    EXPECT_FALSE(list.AddUserToDatabase(0, "Doctors"));
    // No rollback follows, because no transaction was opened.
    EXPECT_EQ(database->log, (std::vector<std::string>{"begin"}));
}

TEST_F(StaffTablesTest, IndexOutsideTheListWritesNothing) {
    PersonsListClass list;
    list.persons = {Person("A", false, "", "")};
    // These are the nearest values on either side of 0, the one valid index. The index is checked
    // before begin, so the log stays empty.
    for (int64_t index : {int64_t{-1}, int64_t{1}}) {
        messages.clear();
        EXPECT_FALSE(list.AddUserToDatabase(index, "Doctors"));
        EXPECT_EQ(messages, (std::vector<std::string>{"AddUserToDatabase failed."}));
    }
    EXPECT_TRUE(database->log.empty());
}

TEST_F(StaffTablesTest, FailedLookUpRollsBackAndIsReported) {
    PersonsListClass list;
    list.persons = {Person("A", false, "", "")};
    // The look-up runs inside the transaction, so its failure has to end in a rollback. Unlike a
    // failed commit, it also gives a message.
    database->failSelect = true;
    EXPECT_FALSE(list.AddUserToDatabase(0, "Doctors"));
    EXPECT_EQ(database->log,
              (std::vector<std::string>{"begin", "select Doctors AddUserToDatabase", "rollback"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"AddUserToDatabase failed."}));
}

TEST_F(StaffTablesTest, DatabaseFlagKeepsLoadAndSaveAwayFromTheStaffFolder) {
    // With a folder that does not exist, any attempt to use the staff files would add a message of
    // its own and break the last check.
    gPrefs.dataFolder = (temp / "no such folder").string();
    gPrefs.doctorsSQL = true;
    database->failSelect = true;
    EXPECT_FALSE(LoadDoctorsList());
    gDoctors.persons = {Person("A", false, "", "")};
    // Saving reads the table first, so the select must work again for the save to get as far as
    // its write. The failed load made no writes, so the insert of A is write 1 and fails.
    database->failSelect = false;
    database->failWriteNumber = 1;
    EXPECT_FALSE(SaveDoctorsList());
    EXPECT_EQ(database->log.front(), "select Doctors ReadFromDatabase");
    EXPECT_EQ(database->log.back(), "rollback");
    // The failed save says so; no "does not exist" message for a file.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "The Doctors list could not be saved in the database; the stored list is "
                  "unchanged."}));
}

TEST_F(StaffTablesTest, DeleteFindsTheRowLetterCaseAsideInItsOwnTransaction) {
    Doctors() = {{{"O'Neil", true, "2", "o@b.test"}, std::nullopt, ""},
                 {{"ABLE", false, "", ""}, std::nullopt, ""},
                 {{"able", false, "", ""}, std::nullopt, ""}};
    // The name given differs in letter case, and the fake deletes only on an exact match, so the
    // stored spelling O'Neil has to be looked up first, as the log confirms.
    EXPECT_TRUE(PersonsListClass::DeleteFromDatabase("Doctors", "o'neil"));
    ASSERT_EQ(Doctors().size(), 2u);
    EXPECT_EQ(Doctors()[0].row.name, "ABLE");
    EXPECT_EQ(database->log, (std::vector<std::string>{"begin", "select Doctors DoDeleteDBPerson",
                                                       "delete O'Neil", "commit"}));
    EXPECT_EQ(database->writesOutsideTransaction, 0);

    // Of two stored names equal letter case aside only the first goes, as an update finds it.
    EXPECT_TRUE(PersonsListClass::DeleteFromDatabase("Doctors", "Able"));
    ASSERT_EQ(Doctors().size(), 1u);
    EXPECT_EQ(Doctors()[0].row.name, "able");

    // A name the table does not hold leaves it as it is and counts as done.
    database->log.clear();
    EXPECT_TRUE(PersonsListClass::DeleteFromDatabase("Doctors", "Nobody"));
    EXPECT_EQ(Doctors().size(), 1u);
    EXPECT_EQ(database->log,
              (std::vector<std::string>{"begin", "select Doctors DoDeleteDBPerson", "commit"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StaffTablesTest, FailedDeleteRollsBackAndKeepsTheRow) {
    // The cases fail one step later each time, and each log holds the steps up to the failure. All
    // but the failed begin then end with a rollback.
    const std::vector<StoredRow> start = {{{"A", false, "", ""}, std::nullopt, ""}};
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the fake comes
        // in as the argument.
        void (*arrange)(FakeStaffDatabase&);
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"begin", [](FakeStaffDatabase& db) { db.failBegin = true; }, {"begin"}},
        {"look-up",
         [](FakeStaffDatabase& db) { db.failSelect = true; },
         {"begin", "select Doctors DoDeleteDBPerson", "rollback"}},
        {"statement",
         [](FakeStaffDatabase& db) { db.failWriteNumber = 1; },
         {"begin", "select Doctors DoDeleteDBPerson", "delete A", "rollback"}},
        {"commit",
         [](FakeStaffDatabase& db) { db.failCommit = true; },
         {"begin", "select Doctors DoDeleteDBPerson", "delete A", "commit", "rollback"}},
    };
    for (const Case& c : cases) {
        // Each case needs a new fake, since the failure flags and the write count would carry
        // over. It must be registered again too, or the code under test would go on using the old
        // one.
        database = std::make_shared<FakeStaffDatabase>();
        SetStaffDatabase(database);
        Doctors() = start;
        c.arrange(*database);
        EXPECT_FALSE(PersonsListClass::DeleteFromDatabase("Doctors", "A")) << c.what;
        // In the commit case the row had already been erased, so it is there again only because of
        // the rollback.
        EXPECT_EQ(Doctors().size(), 1u) << c.what;
        EXPECT_EQ(database->log, c.log) << c.what;
    }
    EXPECT_FALSE(PersonsListClass::DeleteFromDatabase("Patients", "A"));
    SetStaffDatabase(nullptr);
    EXPECT_FALSE(PersonsListClass::DeleteFromDatabase("Doctors", "A"));
}

// The second argument of StaffFromRows is the earlier list, used only as a source of mailing
// times; Baker is in it but not in the rows, so Baker is dropped together with 1.6e9.
TEST_F(StaffTablesTest, RowsBecomePersonsKeepingTheirMailingTime) {
    PersonClass mailed = Person("Able", true, "2", "a@b.test");
    mailed.mailSent = 1.7e9;
    PersonClass other = Person("Baker", true, "3", "b@b.test");
    other.mailSent = 1.6e9;
    const std::vector<StaffRow> rows = {{"Zed", false, "", ""},
                                        {"", true, "23456", "blank@b.test"},
                                        {" \t", false, "", ""},
                                        {"ABLE", false, "135", " x y "},
                                        {"Baker2", true, "", ""}};
    const std::vector<PersonClass> persons = StaffFromRows(rows, {mailed, other});
    ASSERT_EQ(persons.size(), 3u); // the two blank names are dropped
    EXPECT_EQ(persons[0].name, "Zed");
    EXPECT_EQ(persons[0].mailSent, 0);
    // The texts as typed; the mailing time of the same name, letter case aside.
    EXPECT_EQ(persons[1].name, "ABLE");
    EXPECT_FALSE(persons[1].email);
    EXPECT_EQ(persons[1].mailDays, "135");
    EXPECT_EQ(persons[1].address, " x y ");
    EXPECT_EQ(persons[1].mailSent, 1.7e9);
    EXPECT_EQ(persons[2].name, "Baker2"); // a renamed person is a new one
    EXPECT_EQ(persons[2].mailSent, 0);
    // Without rows the result is empty, even though the earlier list had someone in it.
    EXPECT_TRUE(StaffFromRows({}, {mailed}).empty());
}

TEST_F(StaffTablesTest, RepeatedNamesAreFoundLetterCaseAside) {
    EXPECT_EQ(RepeatedStaffName({}), std::nullopt);
    EXPECT_EQ(RepeatedStaffName({Person("A", false, "", ""), Person("B", false, "", "")}),
              std::nullopt);
    // The result is the later spelling, JOSÉ, not the first one it repeats. Accented letters are
    // matched letter case aside here as well.
    EXPECT_EQ(RepeatedStaffName({Person("José", false, "", ""), Person("B", false, "", ""),
                                 Person("JOSÉ", false, "", "")}),
              "JOSÉ");
}

} // namespace
