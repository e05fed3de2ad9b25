/*
 * Exercises the database object on a local SQLite file: creating it, choosing it, running
 * statements and transactions, and using it in place of a server. The fixture supplies the object,
 * the preferences and the lists that collect messages and launch lines. Three helpers look into
 * the file through connections of their own, so the schema is checked without relying on the
 * object under test. Data operations need an open connection, which most tests get from
 * ConnectLocal, and they report through a return value plus a recorded message. Two plain tests
 * for quoting and the time-out text close the file.
 */
#include "PatientDatabaseFixture.h"

#include "storage/SQLQuote.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

using LocalDatabase = PatientDatabaseFixture;

// Column name, declared type and key flag of every column of a table, read from the file by a
// connection of the test's own.
std::vector<std::string> DeclaredColumns(const QString& file, const QString& table) {
    std::vector<std::string> columns;
    // Qt keeps connections in one table for the whole process, and adding a name again replaces
    // the older connection. A fresh unique name keeps this one apart from the program's.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner block ends the lives of the query and the database handle before
        // removeDatabase is called. Qt warns about a connection still in use, and leaves its
        // queries unusable, if a handle outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("PRAGMA table_info(" + table + ")"));
        // Each row becomes one string, such as "Filename varchar KEY NOT NULL", so a whole table
        // can be compared as a list. SQLite gives pk as the column's position within the key, and
        // any nonzero number counts as key.
        while (query.next()) {
            // SQLite reports some declared types in capitals; the statement text keeps them.
            columns.push_back(query.value("name").toString().toStdString() + " " +
                              query.value("type").toString().toLower().toStdString() +
                              (query.value("pk").toInt() ? " KEY" : "") +
                              (query.value("notnull").toInt() ? " NOT NULL" : ""));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return columns;
}

// Returns the text that SQLite stored when the table was made, which keeps the letter case of the
// types. The result is empty if nothing has that name. The table is a value in the WHERE clause
// here, so it can be bound.
QString CreateStatementOf(const QString& file, const QString& table) {
    QString sql;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.prepare("SELECT sql FROM sqlite_master WHERE name = ?"));
        query.addBindValue(table);
        EXPECT_TRUE(query.exec());
        if (query.next()) {
            sql = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return sql;
}

// The type filter leaves out the index that SQLite makes by itself for each text primary key.
// Sorting by name makes the result comparable with a fixed list.
std::vector<std::string> TablesOf(const QString& file) {
    std::vector<std::string> tables;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(
            query.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (query.next()) {
            tables.push_back(query.value(0).toString().toStdString());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

// Builds the expected list in table order: 14 leading columns, 4 for each of 8 courses and 2 large
// ones, 14 + 32 + 2 = 48. The order matters, since the lists are compared element by element.
std::vector<std::string> ExpectedPatientsColumns() {
    std::vector<std::string> columns = {"Filename varchar KEY NOT NULL",
                                        "Name varchar",
                                        "ID varchar",
                                        "Revision varchar",
                                        "Doctor varchar",
                                        "Resident varchar",
                                        "Planner varchar",
                                        "Gender varchar",
                                        "Site varchar",
                                        "Stage varchar",
                                        "Protocol varchar",
                                        "Misc varchar",
                                        "EmailCC varchar",
                                        "EmailOK boolean"};
    for (int n = 1; n <= 8; ++n) {
        const std::string course = "Course" + std::to_string(n);
        columns.push_back(course + "Name varchar");
        columns.push_back(course + "Date date");
        columns.push_back(course + "Plan boolean");
        columns.push_back(course + "Data blob");
    }
    // The large columns after those the patient list reads.
    columns.push_back("Private blob");
    columns.push_back("VelquinFileImage blob");
    return columns;
}

TEST_F(LocalDatabase, NewFileHoldsExactlyTheFourTablesWithTheirColumns) {
    // There is no file yet, so this one call creates the file and then the tables, and leaves a
    // launch line for each step. No message may appear, because nothing here is an error.
    EXPECT_TRUE(database->ConnectToLocalDatabase()) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(launch, (std::vector<std::string>{
                          "Creating new database file", "Creating new patients table",
                          "Creating new doctors table", "Creating new residents table",
                          "Creating new planners table"}));
    ASSERT_TRUE(QFileInfo::exists(DefaultFile()));
    EXPECT_TRUE(
        CreateStatementOf(DefaultFile(), "Doctors").contains("Mailsent TimeStamp, Private blob"));
    EXPECT_TRUE(CreateStatementOf(DefaultFile(), "Patients").contains("VelquinFileImage blob)"));
    EXPECT_EQ(TablesOf(DefaultFile()),
              (std::vector<std::string>{"Doctors", "Patients", "Planners", "Residents"}));
    const std::vector<std::string> patients = DeclaredColumns(DefaultFile(), "Patients");
    // The count is checked apart from the list, so an omission made in both the statement and the
    // expected list would still show.
    EXPECT_EQ(patients.size(), 48u);
    EXPECT_EQ(patients, ExpectedPatientsColumns());
    // The three staff tables share one layout. The type reads "timestamp" here because the helper
    // turns types to lower case, while the stored statement has TimeStamp.
    const std::vector<std::string> staff = {"Name varchar KEY NOT NULL", "Email boolean",
                                            "Maildays varchar",          "Address varchar",
                                            "Mailsent timestamp",        "Private blob"};
    for (const char* table : {"Doctors", "Residents", "Planners"}) {
        EXPECT_EQ(DeclaredColumns(DefaultFile(), table), staff) << table;
    }
}

TEST_F(LocalDatabase, CreateStatementsReadAsDeclared) {
    // The statement builders can be called without a connection, so their text is compared
    // directly. Without a dialect argument the SQLite form results.
    const QString patients = AppDatabase::CreateSQLPatientsTableMessage("Patients");
    EXPECT_TRUE(patients.startsWith(
        "CREATE TABLE Patients (Filename varchar NOT NULL PRIMARY KEY, Name varchar, ID varchar"));
    EXPECT_TRUE(patients.endsWith(
        "Course8Plan boolean, Course8Data blob, Private blob, VelquinFileImage blob)"));
    EXPECT_EQ(AppDatabase::CreateSQLNamesTableMessage("Doctors").toStdString(),
              "CREATE TABLE Doctors (Name varchar NOT NULL PRIMARY KEY, Email boolean, Maildays "
              "varchar, Address varchar, Mailsent TimeStamp, Private blob)");
    // The server has no blob type: bytea stands in for it, everything else stays.
    const QString server =
        AppDatabase::CreateSQLPatientsTableMessage("Patients", AppDatabase::Dialect::PostgreSQL);
    EXPECT_FALSE(server.contains("blob"));
    EXPECT_TRUE(server.endsWith(
        "Course8Plan boolean, Course8Data bytea, Private bytea, VelquinFileImage bytea)"));
}

TEST_F(LocalDatabase, LaunchLinesOfAnExistingFileOnlyWhileTheLaunchWindowIsVisible) {
    ConnectLocal();
    database->Init();

    // ConnectLocal has already made the file, so the connect takes the branch for an existing
    // file: one line naming it, and none about creating tables.
    EXPECT_TRUE(database->ConnectToLocalDatabase());
    EXPECT_EQ(launch, std::vector<std::string>{"VelquinDatabase.sqlite found"});

    launch.clear();
    // With the launch window hidden the connect still succeeds; just the line is left out. The
    // list is emptied first, or the line from the connect above would remain in it.
    launchVisible = false;
    EXPECT_TRUE(database->ConnectToLocalDatabase());
    EXPECT_TRUE(launch.empty());
}

TEST_F(LocalDatabase, ChoiceOfTheLocalFile) {
    // No file named and no default file: none, and a connect creates the default.
    gPrefs.databaseFile.clear();
    // Asking for the file must not create it; the connect on the next line does that. The later
    // parts of this test build on the default file made here.
    EXPECT_FALSE(database->GetLocalDatabase().has_value());
    EXPECT_TRUE(database->ConnectToLocalDatabase());
    EXPECT_TRUE(QFileInfo::exists(DefaultFile()));
    ASSERT_TRUE(database->GetLocalDatabase().has_value());
    EXPECT_EQ(QString::fromStdString(database->GetLocalDatabase()->string()), DefaultFile());

    // The setting names a missing file while the default exists: none, and a connect reports
    // the named file instead of opening the default or creating anything.
    const std::string missing = (home.path() + "/elsewhere/Missing.sqlite").toStdString();
    gPrefs.databaseFile = missing;
    // The default file exists by now, so an empty result shows that a named but missing file is
    // not quietly exchanged for it.
    EXPECT_FALSE(database->GetLocalDatabase().has_value());
    messages.clear();
    EXPECT_FALSE(database->ConnectToLocalDatabase());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(missing), std::string::npos) << messages[0];
    // Opening a missing file with SQLite normally creates it, so the check for existence has to
    // come before the open. The setting must survive as well, so that the user can see and correct
    // it.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
    EXPECT_EQ(gPrefs.databaseFile, missing);

    // The setting names an existing file: that one.
    const QString own = home.path() + "/Own.sqlite";
    // A copy of the default file is a complete database under another name, which is enough to
    // show which of the two was chosen.
    ASSERT_TRUE(QFile::copy(DefaultFile(), own));
    gPrefs.databaseFile = own.toStdString();
    EXPECT_EQ(QString::fromStdString(database->GetLocalDatabase()->string()), own);
    launch.clear();
    EXPECT_TRUE(database->ConnectToLocalDatabase());
    // The launch line gives the bare file name, not the path.
    EXPECT_EQ(launch, std::vector<std::string>{"Own.sqlite found"});
}

TEST_F(LocalDatabase, FileThatIsNotADatabaseIsReportedAndNotUsed) {
    QFile file(DefaultFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite does not read the header when a file is opened but at the first statement that needs
    // it. The connect must therefore run a statement to notice this content; result code 26 is
    // SQLite's "not a database".
    file.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes, so the connect below sees the full content.
    file.close();

    EXPECT_FALSE(database->ConnectToLocalDatabase());
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0], "DatabaseException from ConnectToLocalDatabase: 26, file is not a "
                           "database");
    // The line that the file was found must wait until the content has proved readable.
    EXPECT_TRUE(launch.empty());
}

TEST_F(LocalDatabase, NewFileThatCannotBeCreatedIsReported) {
    // A folder where the file should go: SQLite cannot create the file there.
    ASSERT_TRUE(QDir().mkpath(DefaultFile()));
    EXPECT_FALSE(database->ConnectToLocalDatabase());
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0], "Local database error from CreateLocalDatabaseFile: 14, unable to open "
                           "database file")
        << messages[0];
    // The launch line is written before the attempt, so it remains even though the creation fails.
    // No table lines follow, since the work stops at the first failure.
    EXPECT_EQ(launch, std::vector<std::string>{"Creating new database file"});
}

// --- data operations ---

TEST_F(LocalDatabase, UnknownLocationIsReportedByEveryDataOperation) {
    ConnectLocal();
    gPrefs.databaseLocation = 2;
    // The result starts out holding a set, so that a failed select can be seen to clear it.
    // Otherwise a caller could take old rows for the answer.
    std::optional<SqlRowSet> rows = SqlRowSet{};
    EXPECT_FALSE(database->MySQLSelect("Caller", "SELECT 1", rows));
    EXPECT_FALSE(rows.has_value());
    EXPECT_FALSE(database->MySQLExecute("SELECT 1"));
    EXPECT_FALSE(database->MySQLCommit());
    EXPECT_FALSE(database->MySQLRollback());
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "A"}}));
    // One message per call, in call order and with the name of the operation, so the text alone
    // tells which one failed.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "MySQLSelect error: database location constant not recognized",
                            "MySQLExecute error: database location constant not recognized",
                            "MySQLCommit error: database location constant not recognized",
                            "MySQLRollback error: database location constant not recognized",
                            "MyInsertRecord error: database location constant not recognized"}));
}

TEST_F(LocalDatabase, ClosedConnectionGivesFalseWithoutAMessage) {
    ConnectLocal();
    // Two ways of being closed: in the first round the flag is down although ConnectLocal opened a
    // connection, in the second the connection object is gone. Both give false without a message,
    // so testing just one of the two conditions would not do.
    for (const bool flag : {false, true}) {
        gLocalConnected = flag;
        if (flag) {
            database->CloseLocalDatabase(); // flag set but no connection object
        }
        std::optional<SqlRowSet> rows = SqlRowSet{};
        EXPECT_FALSE(database->MySQLSelect("Caller", "SELECT 1", rows));
        EXPECT_FALSE(rows.has_value());
        EXPECT_FALSE(database->MySQLExecute("begin transaction"));
        EXPECT_FALSE(database->MySQLCommit());
        EXPECT_FALSE(database->MySQLRollback());
        EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "A"}}));
    }
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(LocalDatabase, SelectGivesTrueExactlyForARowSet) {
    ConnectLocal();
    std::optional<SqlRowSet> rows;
    // True means that a row set came back, even one with no rows. Callers must look at the set
    // itself to learn whether anything was found.
    EXPECT_TRUE(database->MySQLSelect("Caller", "SELECT Name FROM Doctors", rows));
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->empty());

    // A statement without a row set.
    EXPECT_FALSE(database->MySQLSelect("Caller", "DELETE FROM Doctors", rows));
    // The set from the select above is cleared. Since no message is recorded either, false here
    // means "no row set" rather than an error.
    EXPECT_FALSE(rows.has_value());
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(LocalDatabase, DatabaseFailuresNameTheOperationAndTheError) {
    ConnectLocal();
    std::optional<SqlRowSet> rows;
    // The select names its caller in the message, because many parts of a program may run selects;
    // the other operations give just their own name.
    EXPECT_FALSE(database->MySQLSelect("BuildPatientDBList", "SELECT Nope FROM Patients", rows));
    EXPECT_FALSE(database->MySQLExecute("DELETE FROM Nowhere"));
    EXPECT_FALSE(database->MySQLCommit()); // no transaction open
    EXPECT_FALSE(database->MyInsertRecord("Patients", {{"Name", "no key"}}));
    ASSERT_EQ(messages.size(), 4u) << Messages();
    EXPECT_EQ(messages[0], "Local databaseException from MySQLSelect (called by "
                           "BuildPatientDBList): 1, no such column: Nope");
    EXPECT_EQ(messages[1], "Local databaseException from MySQLExecute: 1, no such table: Nowhere");
    EXPECT_EQ(messages[2], "Local databaseException from MySQLCommit: 1, cannot commit - no "
                           "transaction is active")
        << messages[2];
    // SQLite's extended code for a missing NOT NULL value is 1299, made from the constraint code
    // 19 and 5 x 256. Filename is the column left out. The search from position 0 yields 0 exactly
    // when the message starts with this text, so the wording after the code is left open.
    EXPECT_EQ(messages[3].rfind("Local databaseException from MyInsertRecord: 1299, ", 0), 0u)
        << messages[3];
}

TEST_F(LocalDatabase, InsertTakesOnlyTheTablesColumns) {
    ConnectLocal();
    // Names of tables and columns cannot be bound like values, so they are compared with the real
    // ones before a statement is built. Refused are an unknown column, an unknown table, a column
    // given twice and a record with no columns, each with one message.
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "A"}, {"Name; DROP", "x"}}));
    EXPECT_FALSE(database->MyInsertRecord("Doctors; DROP TABLE Patients", {{"Name", "A"}}));
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "A"}, {"Name", "B"}}));
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {}));
    EXPECT_EQ(messages.size(), 4u);
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Caller", "SELECT Name FROM Doctors", rows));
    // Looks at the effect as well as the return values: no row was stored by any of the refused
    // inserts, and all four tables are still there.
    EXPECT_TRUE(rows->empty());
    EXPECT_EQ(TablesOf(DefaultFile()).size(), 4u);
}

TEST_F(LocalDatabase, ValuesTravelBoundWhateverTheyHold) {
    ConnectLocal();
    // The names hold a single quote, a backslash, a whole statement, a double quote and letters
    // outside ASCII. Each would be altered or would break the statement if it were pasted into the
    // text without care.
    const QString names[] = {"O'Brien", "back\\slash", "'; DROP TABLE Doctors; --", "quo\"te",
                             "Zoë ß"};
    for (const QString& name : names) {
        EXPECT_TRUE(database->MyInsertRecord(
            "Doctors", {{"Name", name}, {"Email", true}, {"Address", name + "@example.org"}}))
            << Messages();
    }
    for (const QString& name : names) {
        std::optional<SqlRowSet> rows;
        // The name is bound in the condition too, so storing and finding must treat it alike.
        // Exactly one row has to match, with the text unchanged.
        ASSERT_TRUE(database->MySQLSelect(
            "Caller", "SELECT Name, Email, Address FROM Doctors WHERE Name = ?", rows, {name}));
        ASSERT_EQ(rows->size(), 1u) << name.toStdString();
        EXPECT_EQ((*rows)[0].value("Name").toString(), name);
        EXPECT_TRUE((*rows)[0].value("Email").toBool());
    }
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(LocalDatabase, TransactionsGoThroughTheDataOperations) {
    ConnectLocal();
    // There is no operation of its own for starting a transaction; the statement goes through
    // MySQLExecute, and commit and rollback must reach the same connection.
    ASSERT_TRUE(database->MySQLExecute("begin transaction"));
    ASSERT_TRUE(database->MyInsertRecord("Planners", {{"Name", "Kept"}}));
    ASSERT_TRUE(database->MySQLCommit());
    ASSERT_TRUE(database->MySQLExecute("begin transaction"));
    // The row was committed before, so the rollback has something to bring back. If the delete had
    // run outside the transaction, the final select would find no row.
    ASSERT_TRUE(database->MySQLExecute("DELETE FROM Planners WHERE Name = ?", {"Kept"}));
    ASSERT_TRUE(database->MySQLRollback());
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Caller", "SELECT Name FROM Planners", rows));
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].value(0).toString(), "Kept");
}

TEST_F(LocalDatabase, LocalFileStandsInForAnUnreachableServerForTheRun) {
    gPrefs.databaseLocation = 1;
    // Storing the result in gLocalConnected is left to the caller; without it the data operations
    // below would take the local connection as closed and return false.
    gLocalConnected = database->ConnectToLocalDatabaseInPlaceOfServer();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_EQ(database->ActiveDatabaseLocation(), 0);
    EXPECT_TRUE(database->UsingLocalInPlaceOfServer());
    EXPECT_EQ(gPrefs.databaseLocation, 1);
    EXPECT_TRUE(database->MyInsertRecord("Doctors", {{"Name", "Stored locally"}}));
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Caller", "SELECT Name FROM Doctors", rows));
    EXPECT_EQ(rows->size(), 1u);

    // Releasing the connections, as a reset does, ends the stand-in.
    database->CloseLocalDatabase();
    EXPECT_EQ(database->ActiveDatabaseLocation(), 1);
    // The active location is the server again and no server connection exists, so the select fails
    // quietly. It must not go on reading the local file.
    EXPECT_FALSE(database->MySQLSelect("Caller", "SELECT Name FROM Doctors", rows));
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST(SQLQuoteText, DoublesSingleQuotesOnly) {
    // Each single quote becomes two and no quotes are put around the text, so an empty text stays
    // empty and two quotes become four. Adding the outer quotes is the caller's part.
    EXPECT_EQ(SQLQuote(""), "");
    EXPECT_EQ(SQLQuote("O'Brien"), "O''Brien");
    EXPECT_EQ(SQLQuote("''"), "''''");
    EXPECT_EQ(SQLQuote("back\\slash \"x\""), "back\\slash \"x\"");
}

// The leading number is cut to whole seconds and then held between 1 and 86400. So 2.9 gives 2,
// 0.5 is cut to 0 and raised to 1, and 99999999999 is lowered to 86400. Text after the number is
// ignored, and text without a leading number gives 1. 1e400 is too large for a double and gives 1
// too, not the upper limit.
TEST(ConnectionTimeOut, NumberTheTextBeginsWithAtLeastOneSecond) {
    const struct {
        const char* text;
        int seconds;
    } cases[] = {{"15", 15},
                 {"0", 1},
                 {"0.5", 1},
                 {"", 1},
                 {"abc", 1},
                 {"-5", 1},
                 {"2.9", 2},
                 {"30 seconds", 30},
                 {" 7", 7},
                 {"1e400", 1},
                 {"99999999999", 86400}};
    for (const auto& c : cases) {
        EXPECT_EQ(AppDatabase::TimeOutSeconds(c.text), c.seconds) << '"' << c.text << '"';
    }
}

} // namespace
