/*
 * Runs the staff table code against a real database, once with the local file and once with the
 * server. Rows go in and come out through SqlStaffDatabase, and plain SQL through the fixture's
 * database shows columns or sets up triggers. PersonsListClass reaches its tables through the
 * database installed with SetStaffDatabase, so those tests install one first and take it out again
 * afterwards. The fixture gathers what the user would be told in messages, and an empty list there
 * is part of what most tests check.
 */
#include "PatientDatabaseFixture.h"

#include "base/DateTime.h"
#include "settings/PersonsListClass.h"
#include "settings/StaffDatabase.h"
#include "storage/SqlStaffDatabase.h"

#include <algorithm>
#include <optional>

namespace {

class StaffTables : public PatientDatabaseFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        // The base set-up comes first: the connection is made on top of the state it prepares.
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
    }

    // Built without being handed a connection. It works on whatever the program has connected,
    // which is why clearing the two connected flags is enough to make its calls fail.
    SqlStaffDatabase staff;
};

TEST_P(StaffTables, RowsWrittenAndReadBackWithBoundValues) {
    // The apostrophe and the backslash are the characters that pasted SQL text would mangle. The
    // second row covers the other end: no days, no address and no mailed time.
    const StaffRow first{"O'Neil \\ MD", true, "135", "oneil@example.org"};
    const StaffRow second{"Ng", false, "", ""};
    // Local wall-clock time turned into seconds. The column must show the same 14:30:15 again, so
    // writing has to convert back in the same time zone.
    const double mailed = DateTime::FromLocal(2024, 3, 5, 14, 30, 15).SecondsFrom1970();
    ASSERT_TRUE(staff.BeginTransaction());
    ASSERT_TRUE(staff.InsertRow("Doctors", first, mailed));
    ASSERT_TRUE(staff.InsertRow("Doctors", second, std::nullopt));
    ASSERT_TRUE(staff.Commit());

    std::vector<StaffRow> rows;
    ASSERT_TRUE(staff.SelectRows("Doctors", "ReadFromDatabase", rows));
    // The indexes below rely on the order of insertion: sorted by name, Ng would come before
    // O'Neil.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, first.name);
    EXPECT_TRUE(rows[0].email);
    EXPECT_EQ(rows[0].mailDays, "135");
    EXPECT_EQ(rows[0].address, "oneil@example.org");
    EXPECT_FALSE(rows[1].email);

    std::optional<SqlRowSet> stored;
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Mailsent FROM Doctors WHERE Name = ?", stored,
                                      {QString::fromStdString(first.name)}));
    // Going through a date-time and a fixed format makes the check independent of the type in
    // which each driver returns the column.
    EXPECT_EQ((*stored)[0].value(0).toDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString(),
              "2024-03-05 14:30:15");

    // The update finds the row by its stored name, takes the new letter case, and keeps the
    // time when none is given.
    StaffRow renamed = first;
    renamed.name = "O'NEIL \\ MD";
    renamed.email = false;
    // The second argument is the name the row has now, the third holds all its new values,
    // including the new name.
    ASSERT_TRUE(staff.UpdateRow("Doctors", first.name, renamed, std::nullopt));
    ASSERT_TRUE(staff.SelectRows("Doctors", "ReadFromDatabase", rows));
    // Still two rows: the new spelling changed the old row and did not add a third.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Email, Mailsent FROM Doctors WHERE Name = ?",
                                      stored, {QString::fromStdString(renamed.name)}));
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_FALSE((*stored)[0].value(0).toBool());
    EXPECT_FALSE((*stored)[0].value(1).isNull());
    EXPECT_TRUE(messages.empty()) << Messages();
}

// The name travels as a bound value: quotes and SQL in it delete nothing else.
TEST_P(StaffTables, DeleteRemovesOnlyTheRowOfThatName) {
    // Pasted between quotes, the second name would give WHERE Name = 'x' OR '1'='1', which is true
    // for every row and would empty the table.
    const std::vector<StaffRow> start = {{"O'Neil", true, "2", "o@b.test"},
                                         {"x' OR '1'='1", false, "", ""},
                                         {"Baker", false, "", ""}};
    ASSERT_TRUE(staff.BeginTransaction());
    for (const StaffRow& row : start) {
        ASSERT_TRUE(staff.InsertRow("Residents", row, std::nullopt));
    }
    ASSERT_TRUE(staff.Commit());

    ASSERT_TRUE(staff.BeginTransaction());
    EXPECT_TRUE(staff.DeleteRow("Residents", "x' OR '1'='1"));
    // Deleting a name without a row counts as success, so the result does not tell a caller
    // whether a row was there.
    EXPECT_TRUE(staff.DeleteRow("Residents", "nobody"));
    ASSERT_TRUE(staff.Commit());
    std::vector<StaffRow> rows;
    ASSERT_TRUE(staff.SelectRows("Residents", "ReadFromDatabase", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "O'Neil");
    EXPECT_EQ(rows[1].name, "Baker");

    // Through the staff list's delete, which finds the stored name letter case aside.
    SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
    // This call is static and is given only a table and a name, so the database installed just
    // before is the one it uses.
    EXPECT_TRUE(PersonsListClass::DeleteFromDatabase("Residents", "o'neil"));
    ASSERT_TRUE(staff.SelectRows("Residents", "ReadFromDatabase", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Baker");
    // Refused because of the table, although the connection is open, and without a message.
    EXPECT_FALSE(staff.DeleteRow("Patients", "Baker"));
    EXPECT_TRUE(messages.empty()) << Messages();

    // Without a connection nothing is deleted and the caller hears of it.
    gLocalConnected = false;
    // Both flags are cleared so that the test means the same for the local file and the server.
    gRemoteConnected = false;
    EXPECT_FALSE(PersonsListClass::DeleteFromDatabase("Residents", "Baker"));
    SetStaffDatabase(nullptr);
}

// A staff list read from its table keeps each person's last-mailed time; a row without one
// keeps the time this run knows for that name.
TEST_P(StaffTables, AListReadFromItsTableKeepsTheLastMailedTimes) {
    const double mailed = DateTime::FromLocal(2024, 3, 5, 14, 30, 15).SecondsFrom1970();
    const double earlier = DateTime::FromLocal(2024, 3, 1, 4, 0, 0).SecondsFrom1970();
    ASSERT_TRUE(staff.BeginTransaction());
    ASSERT_TRUE(staff.InsertRow("Doctors", {"Ames", true, "23456", "a@x.test"}, mailed));
    ASSERT_TRUE(staff.InsertRow("Doctors", {"Baker", true, "2", "b@x.test"}, std::nullopt));
    ASSERT_TRUE(staff.Commit());
    std::vector<StaffRow> rows;
    ASSERT_TRUE(staff.SelectRows("Doctors", "ReadFromDatabase", rows));
    ASSERT_EQ(rows.size(), 2u);
    // Exact comparison of doubles works here because the time is a whole number of seconds.
    EXPECT_EQ(rows[0].mailSent, mailed);
    // A null time reads as 0, the value that stands for never mailed.
    EXPECT_EQ(rows[1].mailSent, 0);

    SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
    PersonsListClass list;
    list.persons.resize(1);
    // The other letter case is deliberate: the time must carry over to the stored Baker all the
    // same.
    list.persons[0].name = "BAKER";
    list.persons[0].mailSent = earlier;
    list.numPersons = 1;
    ASSERT_TRUE(list.ReadFromDatabase("Doctors"));
    // Taken out before the checks that follow, since a failing ASSERT would leave the test at once
    // with the database still installed.
    SetStaffDatabase(nullptr);
    ASSERT_EQ(list.persons.size(), 2u);
    // Ames takes 5 March from its row. Baker's row has no time, so it takes 1 March from the BAKER
    // that was in the list before reading.
    EXPECT_EQ(list.persons[0].mailSent, mailed);
    EXPECT_EQ(list.persons[1].mailSent, earlier);
    EXPECT_TRUE(messages.empty()) << Messages();

    // Times that are not times read as none.
    for (const QVariant& bad :
         {QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("2024-02-30 10:00:00")),
          QVariant(QStringLiteral("2024-03-05 14:30:15 and more")),
          QVariant(QStringLiteral("yesterday"))}) {
        // 30 February does not exist, and a valid time followed by other text is rejected whole,
        // not cut down to its valid part.
        EXPECT_EQ(SqlStaffDatabase::MailSentSeconds(bad), 0) << bad.toString().toStdString();
    }
}

TEST_P(StaffTables, OnlyTheThreeStaffTables) {
    // One row is put in beforehand to show that a refused select leaves the caller's rows alone.
    std::vector<StaffRow> rows = {StaffRow{"kept", false, "", ""}};
    EXPECT_FALSE(staff.SelectRows("Patients", "ReadFromDatabase", rows));
    EXPECT_FALSE(staff.InsertRow("Doctors; DROP TABLE Patients", {}, std::nullopt));
    // Table names must match exactly, letter case included. SQL cannot bind a table name as a
    // value, so this check decides which names get through.
    EXPECT_FALSE(staff.UpdateRow("doctors", "x", {}, std::nullopt));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(StaffTables, WithoutAConnectionEveryOperationFailsSilently) {
    gLocalConnected = false;
    gRemoteConnected = false;
    std::vector<StaffRow> rows;
    EXPECT_FALSE(staff.SelectRows("Planners", "ReadFromDatabase", rows));
    EXPECT_FALSE(staff.InsertRow("Planners", {"A", false, "", ""}, std::nullopt));
    EXPECT_FALSE(staff.BeginTransaction());
    EXPECT_FALSE(staff.DeleteRow("Planners", "A"));
    EXPECT_FALSE(staff.Commit());
    EXPECT_FALSE(staff.Rollback());
    EXPECT_TRUE(messages.empty()) << Messages();
}

// The whole list is saved in one transaction: when the database refuses one of its persons
// part-way (a trigger of the database's own, as a lost server or a constraint would), every row
// keeps its old values and no new row stays.
TEST_P(StaffTables, AListRefusedPartWayLeavesTheStoredListAsItWas) {
    // The starting rows are committed on their own, so undoing the later save cannot reach them.
    ASSERT_TRUE(staff.BeginTransaction());
    ASSERT_TRUE(staff.InsertRow("Doctors", {"Ames", true, "2", "old@b.test"}, std::nullopt));
    ASSERT_TRUE(staff.InsertRow("Doctors", {"Baker", false, "3", "baker@b.test"}, std::nullopt));
    ASSERT_TRUE(staff.Commit());
    // SQLite can raise the error inside the trigger, PostgreSQL needs a function for it. Both fire
    // on inserts only, so the updates of Ames and Baker are let through.
    if (GetParam() == Where::LocalFile) {
        ASSERT_TRUE(database->MySQLExecute(
            "CREATE TRIGGER refuse_zed BEFORE INSERT ON Doctors WHEN NEW.Name = 'Zed' "
            "BEGIN SELECT RAISE(ABORT, 'Zed is refused'); END"));
    } else {
        ASSERT_TRUE(database->MySQLExecute(
            "CREATE FUNCTION refuse_zed() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
            "NEW.Name = 'Zed' THEN RAISE EXCEPTION 'Zed is refused'; END IF; RETURN NEW; END $$"));
        ASSERT_TRUE(database->MySQLExecute("CREATE TRIGGER refuse_zed BEFORE INSERT ON Doctors "
                                           "FOR EACH ROW EXECUTE FUNCTION refuse_zed()"));
    }
    SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
    PersonsListClass list;
    const auto person = [](const char* name, const char* address) {
        PersonClass p;
        p.Init();
        p.name = name;
        p.email = true;
        p.mailDays = "23456";
        p.address = address;
        return p;
    };
    // Ames changed and Carol added before the refused Zed, Baker changed after it.
    list.persons = {person("Ames", "new@b.test"), person("Carol", "carol@b.test"),
                    person("Zed", "zed@b.test"), person("baker", "new-baker@b.test")};
    // The count is kept by hand and has to agree with the size of persons.
    list.numPersons = 4;
    messages.clear();
    // Ames is updated and Carol inserted before Zed fails, so a save without a common transaction
    // would leave both changes behind.
    EXPECT_FALSE(list.UpdateDatabase("Doctors"));
    std::vector<StaffRow> rows;
    ASSERT_TRUE(staff.SelectRows("Doctors", "ReadFromDatabase", rows));
    ASSERT_EQ(rows.size(), 2u);
    for (const StaffRow& row : rows) {
        EXPECT_EQ(row.address, row.name == "Ames" ? "old@b.test" : "baker@b.test") << row.name;
    }
    // One message: the database's, with what was kept.
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("Zed is refused"), std::string::npos) << messages[0];
    const std::string kept =
        "\n\nThe Doctors list could not be saved in the database; the stored list is unchanged.";
    // Compares the end of the message. The min keeps the unsigned subtraction from wrapping: for a
    // message shorter than the expected ending the start is 0 and the whole message is compared.
    EXPECT_EQ(messages[0].substr(messages[0].size() - std::min(messages[0].size(), kept.size())),
              kept);

    // Without the refused person the whole list is written at once.
    list.persons.erase(list.persons.begin() + 2);
    // Four persons less Zed at index 2.
    list.numPersons = 3;
    messages.clear();
    EXPECT_TRUE(list.UpdateDatabase("Doctors")) << Messages();
    ASSERT_TRUE(staff.SelectRows("Doctors", "ReadFromDatabase", rows));
    // Three rows, not four: the person spelled baker updated the stored Baker.
    ASSERT_EQ(rows.size(), 3u);
    for (const StaffRow& row : rows) {
        EXPECT_NE(row.address.find(row.name == "Carol" ? "carol" : "new"), std::string::npos)
            << row.name;
    }
    SetStaffDatabase(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Database, StaffTables, ::testing::Values(Where::LocalFile, Where::Server),
                         WhereName);

} // namespace
