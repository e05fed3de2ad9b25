/*
 * Runs the database object against a real PostgreSQL server: creating tables, recognising its own
 * session, reporting failures, and recovering when a session ends. Most tests start with an empty
 * scratch database and check the results through a second connection that the program knows
 * nothing about. A connect returns its success, which the caller stores in gRemoteConnected, while
 * the connect itself records the session in gRemoteConnectionID. After a loss, the turn of the
 * event loop separates one user action from the next and so decides when a reconnect may happen.
 * The last tests switch between file and server with ResetConnections.
 */
#include "PatientDatabaseFixture.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>
#include <set>

namespace {

using ServerDatabase = PatientDatabaseFixture;

// Connects the program to a new empty database of the test server.
#define CONNECT_TO_SCRATCH_DATABASE(scratch)                                                       \
    std::string why;                                                                               \
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;   \
    const std::string scratch = CreateScratchDatabase();                                           \
    ASSERT_TRUE(UseTestServer(scratch, &why)) << why

// Names come back as the server stores them: an unquoted name is folded to lower case and a quoted
// one keeps its letters. Restricting the type to BASE TABLE leaves out views, which the same
// catalogue lists.
std::set<std::string> BaseTables(QSqlDatabase& db) {
    std::set<std::string> tables;
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                           "current_schema() AND table_type = 'BASE TABLE'"));
    while (query.next()) {
        tables.insert(query.value(0).toString().toStdString());
    }
    return tables;
}

// Gives "name type" strings in table order, so positions can be checked by index. The table name
// is compared as a value here and is not folded, so it has to be passed in lower case.
std::vector<std::string> ColumnsOf(QSqlDatabase& db, const QString& table) {
    std::vector<std::string> columns;
    QSqlQuery query(db);
    EXPECT_TRUE(query.prepare("SELECT column_name, data_type FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND table_name = ? "
                              "ORDER BY ordinal_position"));
    query.addBindValue(table);
    EXPECT_TRUE(query.exec());
    while (query.next()) {
        columns.push_back(query.value(0).toString().toStdString() + " " +
                          query.value(1).toString().toStdString());
    }
    return columns;
}

TEST_F(ServerDatabase, EmptyDatabaseGetsEveryTable) {
    // The macro declares both why and the named variable in the test's own scope, and its
    // assertions leave the test at once when the server cannot be used. It therefore has to stand
    // directly in the test body, once per scope.
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    ASSERT_TRUE(database->ConnectToRemoteDatabase()) << Messages();
    // The messages keep the capitals of the CREATE statements, whereas the server lists the names
    // in lower case.
    EXPECT_EQ(messages, (std::vector<std::string>{"Table Patients created on remote server",
                                                  "Table Doctors created on remote server",
                                                  "Table Residents created on remote server",
                                                  "Table Planners created on remote server"}));
    QSqlDatabase check = OpenServerConnection(scratch);
    EXPECT_EQ(BaseTables(check),
              (std::set<std::string>{"doctors", "patients", "planners", "residents"}));
    const std::vector<std::string> patients = ColumnsOf(check, "patients");
    ASSERT_EQ(patients.size(), 48u);
    EXPECT_EQ(patients[0], "filename character varying");
    EXPECT_EQ(patients[13], "emailok boolean");
    // The large columns after those the patient list reads.
    EXPECT_EQ(patients[15], "course1date date");
    // Course n starts at index 14 + 4 x (n - 1), after the 14 leading columns. For course 8 that
    // is 42, and its data column, the fourth of the group, is at 45.
    EXPECT_EQ(patients[45], "course8data bytea");
    EXPECT_EQ(patients[46], "private bytea");
    EXPECT_EQ(patients[47], "velquinfileimage bytea");
    EXPECT_EQ(ColumnsOf(check, "planners"),
              (std::vector<std::string>{"name character varying", "email boolean",
                                        "maildays character varying", "address character varying",
                                        "mailsent timestamp without time zone", "private bytea"}));

    // A second connection finds every table and creates none.
    messages.clear();
    // Connecting again while the first connection exists must work, and the existing tables must
    // be recognised although their stored names are in lower case.
    ASSERT_TRUE(database->ConnectToRemoteDatabase()) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(ServerDatabase, OnlyTheMissingTablesAreCreated) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    {
        // The setup connection lives in a block of its own, so its handle is gone before the
        // program connects.
        QSqlDatabase setup = OpenServerConnection(scratch);
        QSqlQuery query(setup);
        // Listed in other letter cases; they count as present.
        ASSERT_TRUE(query.exec("CREATE TABLE patients (Filename varchar PRIMARY KEY)"));
        // The quotes keep the capitals in the stored name. A comparison that minds the case would
        // miss this table and create a second one called doctors.
        ASSERT_TRUE(query.exec("CREATE TABLE \"DOCTORS\" (Name varchar)"));
        ASSERT_TRUE(query.exec("CREATE TABLE Residents (Name varchar)"));
        // A view is not a table.
        ASSERT_TRUE(query.exec("CREATE VIEW planners AS SELECT 1 AS x"));
    }
    // The missing table makes the whole connect fail, even though the other three are present.
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    // The view stands where the table would go: the creation fails and is reported.
    ASSERT_EQ(messages.size(), 1u) << Messages();
    // 42P07 is PostgreSQL's code for a relation that already exists. Views and tables share one
    // set of names within a schema, so the view blocks the new table. The text after the code is
    // not compared.
    EXPECT_EQ(messages[0].rfind("DatabaseException from ConnectToRemoteDatabase: 42P07, ", 0), 0u)
        << messages[0];

    messages.clear();
    {
        QSqlDatabase setup = OpenServerConnection(scratch);
        QSqlQuery query(setup);
        ASSERT_TRUE(query.exec("DROP VIEW planners"));
    }
    ASSERT_TRUE(database->ConnectToRemoteDatabase()) << Messages();
    // A single message shows that the three tables made by hand were left alone.
    EXPECT_EQ(messages, std::vector<std::string>{"Table Planners created on remote server"});
    QSqlDatabase check = OpenServerConnection(scratch);
    // DOCTORS appears once and in capitals: it was accepted as it is, with no lower-case twin
    // beside it.
    EXPECT_EQ(BaseTables(check),
              (std::set<std::string>{"DOCTORS", "patients", "planners", "residents"}));
}

TEST_F(ServerDatabase, OwnSessionIsFoundAndOtherSessionsSurviveShutDown) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    // Another workstation's session: same role, same address, opened first.
    QSqlDatabase other = OpenServerConnection(scratch);
    QSqlQuery otherQuery(other);
    ASSERT_TRUE(otherQuery.exec("SELECT pg_backend_pid()"));
    ASSERT_TRUE(otherQuery.next());
    const std::string otherPid = otherQuery.value(0).toString().toStdString();

    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    std::optional<SqlRowSet> rows;
    // The program's own connection asks the server for its process id, which gives an independent
    // value to hold against the recorded one. The cast to text makes both sides strings.
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT pg_backend_pid()::text", rows));
    const std::string ownPid = (*rows)[0].value(0).toString().toStdString();
    EXPECT_EQ(gRemoteConnectionID, ownPid);
    EXPECT_NE(gRemoteConnectionID, otherPid);
    EXPECT_EQ(gRemoteUsername, pg.user);
    EXPECT_EQ(gRemoteAddress, "127.0.0.1");

    // Another session's id is never closed.
    QSqlError failure;
    // The call must decline an id that is not the program's own. That the session really lives on
    // is shown further down, where the same connection still answers queries.
    EXPECT_FALSE(database->CloseRemoteConnection(QString::fromStdString(otherPid), &failure));

    messages.clear();
    // Closes through the regular way out of the program. It must be quiet, since a user who is
    // leaving should see no message.
    database->CloseAtShutDown();
    EXPECT_TRUE(messages.empty()) << Messages();

    ASSERT_TRUE(otherQuery.exec("SELECT pid::text FROM pg_stat_activity WHERE datname = "
                                "current_database()"));
    std::set<std::string> sessions;
    while (otherQuery.next()) {
        sessions.insert(otherQuery.value(0).toString().toStdString());
    }
    // The server may take a moment to end the closed session; the other one is still there.
    EXPECT_TRUE(sessions.count(otherPid));
    // Waits up to 50 x 100 ms, about five seconds, and stops as soon as the process id has left
    // the list. If it is already absent from the list read above, the loop does not run at all.
    for (int i = 0; i < 50 && sessions.count(ownPid); ++i) {
        QThread::msleep(100);
        // The list is rebuilt in each round; without clearing it the old id would stay in the set
        // and the wait could not end early.
        sessions.clear();
        ASSERT_TRUE(otherQuery.exec("SELECT pid::text FROM pg_stat_activity"));
        while (otherQuery.next()) {
            sessions.insert(otherQuery.value(0).toString().toStdString());
        }
    }
    EXPECT_FALSE(sessions.count(ownPid));
}

TEST_F(ServerDatabase, StatementsAndFailuresOnTheServer) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    messages.clear();

    const QString names[] = {"O'Brien", "back\\slash", "'; DROP TABLE Doctors; --", "Zoë"};
    // The inserts share one transaction, so the commit has to succeed before the selects can count
    // as reading stored rows.
    ASSERT_TRUE(database->MySQLExecute("begin transaction"));
    for (const QString& name : names) {
        EXPECT_TRUE(database->MyInsertRecord("Doctors", {{"Name", name}, {"Email", true}}));
    }
    ASSERT_TRUE(database->MySQLCommit());
    for (const QString& name : names) {
        std::optional<SqlRowSet> rows;
        // The question mark is the same placeholder as in the local tests, so callers need no
        // second form of a statement for the server.
        ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Name, Email FROM Doctors WHERE Name = ?",
                                          rows, {name}));
        ASSERT_EQ(rows->size(), 1u) << name.toStdString();
        EXPECT_EQ((*rows)[0].value(0).toString(), name);
        EXPECT_TRUE((*rows)[0].value(1).toBool());
    }

    std::optional<SqlRowSet> rows;
    EXPECT_FALSE(database->MySQLSelect("BuildPatientDBList", "SELECT Nope FROM Patients", rows));
    EXPECT_FALSE(database->MySQLExecute("DELETE FROM"));
    ASSERT_EQ(messages.size(), 2u) << Messages();
    // The code is the server's five-character state, not a number as with SQLite: 42703 is an
    // unknown column and, below, 42601 a syntax error. Just the beginning is compared, because the
    // rest is the server's own wording.
    EXPECT_EQ(messages[0].rfind("Remote databaseException from MySQLSelect (called by "
                                "BuildPatientDBList): 42703, ",
                                0),
              0u)
        << messages[0];
    EXPECT_EQ(messages[1].rfind("Remote databaseException from MySQLExecute: 42601, ", 0), 0u)
        << messages[1];
    // A failure marks nothing: the connection stays usable.
    EXPECT_TRUE(gRemoteConnected);
    // A rejected statement must not be confused with a lost connection. The next select runs on
    // the same session without a reconnect.
    EXPECT_TRUE(database->MySQLSelect("Test", "SELECT 1", rows));
}

TEST_F(ServerDatabase, ServerDatabaseNameDefaultsAndIsNeverSpliced) {
    std::string why;
    ASSERT_TRUE(UseTestServer("", &why)) << why;
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    ASSERT_EQ(messages.size(), 1u) << Messages();
    // The server's answer quotes the name it was asked for, which reveals the default that was
    // used. It also shows that the capitals arrive unchanged, not folded as in an unquoted SQL
    // name.
    EXPECT_NE(messages[0].find("\"VelquinDatabase\" does not exist"), std::string::npos)
        << messages[0];

    messages.clear();
    // The quote and the statement inside are part of one odd database name. The server looks for
    // exactly that name and reports that it does not exist.
    gPrefs.databaseName = "x'; DROP DATABASE velquin_test; --";
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("does not exist"), std::string::npos) << messages[0];
    QSqlDatabase check = OpenServerConnection(pg.database);
    // That the test database still opens proves that the text was not run as a statement.
    EXPECT_TRUE(check.isOpen());
}

TEST_F(ServerDatabase, WrongPasswordIsReportedWithoutThePassword) {
    std::string why;
    ASSERT_TRUE(UseTestServer("", &why)) << why;
    // The database named here exists, so the password is the one thing wrong and the message can
    // be tied to it.
    gPrefs.databaseName = pg.database;
    gPrefs.databasePassword = "Secret-Wrong-Pw";
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    ASSERT_EQ(messages.size(), 1u);
    // The message starts with what the user can act on, naming server, port and user. The server's
    // own reason is expected after it and is searched for separately.
    EXPECT_EQ(messages[0].rfind("The database server " + pg.host + ", port " +
                                    std::to_string(pg.port) + " did not accept the user \"" +
                                    pg.user + "\" with the password given. Check Username and "
                                              "Password on the Database Settings page of "
                                              "Preferences.",
                                0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find("password authentication failed"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("Secret-Wrong-Pw"), std::string::npos);

    // Without a preferences file the defaults stand for host, user, password and time-out.
    messages.clear();
    gPrefsFound = false;
    // The password in the preferences is now right, yet the connect must fail: with gPrefsFound
    // down these values are not used. The message must not show the password in this case either.
    gPrefs.databasePassword = pg.password;
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find(pg.password), std::string::npos);
}

TEST_F(ServerDatabase, NoNetworkInterfaceMeansNoAttempt) {
    std::string why;
    ASSERT_TRUE(UseTestServer("velquin_test", &why)) << why;
    // The counter is replaced so that the machine seems to have no network. The server settings
    // are valid, so the failure can come from nothing else.
    SetNetworkInterfaceCounter([] { return 0; });
    EXPECT_FALSE(database->ConnectToRemoteDatabase());
    EXPECT_TRUE(messages.empty());
    // No connection object may be left behind, and no message is shown: being offline is not
    // treated as an error.
    EXPECT_FALSE(database->HasRemoteDatabase());
}

TEST_F(ServerDatabase, LostConnectionHandling) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    messages.clear();

    // With no id known, nothing is sent and nothing shown.
    const std::string id = gRemoteConnectionID;
    // The id is kept aside and then cleared to reach the branch without a session. The flag must
    // drop in this branch as well.
    gRemoteConnectionID.clear();
    database->HandleRemoteDatabaseError("Test");
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_TRUE(messages.empty()) << Messages();

    // The call above lowered the flag, so id and flag are both put back to bring about the second
    // case.
    gRemoteConnectionID = id;
    gRemoteConnected = true;
    database->HandleRemoteDatabaseError("Test");
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_EQ(messages, std::vector<std::string>{"The connection to the SQL server has been "
                                                 "closed, try reconnecting in Velquin "
                                                 "preferences."});
    // The id and the connection object are kept here, unlike after a session found dead during a
    // statement, where the id is emptied.
    EXPECT_EQ(gRemoteConnectionID, id);
    EXPECT_TRUE(database->HasRemoteDatabase());

    // The data operations are silent from now on.
    messages.clear();
    std::optional<SqlRowSet> rows;
    // The object still exists but the flag is down, and the flag decides. No reconnect is tried
    // either: that is reserved for a connection marked as lost.
    EXPECT_FALSE(database->MySQLSelect("Test", "SELECT 1", rows));
    EXPECT_TRUE(messages.empty());
}

// Ends this program's own backend from a connection of the test (the shared server stays up).
void EndProgramSession(QSqlDatabase& admin, const std::string& sessionId) {
    QSqlQuery kill(admin);
    // The server ends the process, but the program's side learns of it at its next statement, not
    // before. The id is bound as text and cast to int, which is the type the function takes.
    ASSERT_TRUE(kill.prepare("SELECT pg_terminate_backend(?::int)"));
    kill.addBindValue(QString::fromStdString(sessionId));
    ASSERT_TRUE(kill.exec()) << kill.lastError().text().toStdString();
}

TEST_F(ServerDatabase, EndedSessionIsToldOnceAndTheNextActionReconnects) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    messages.clear();
    // Kept before the loss, since the program empties the recorded id and the test needs the old
    // one to prove that a new session was made.
    const std::string firstSession = gRemoteConnectionID;
    QSqlDatabase admin = OpenServerConnection(scratch);
    EndProgramSession(admin, firstSession);

    std::optional<SqlRowSet> rows;
    // This is the first statement after the end of the session, so the loss is found here. It gets
    // the single message, and the statement is not repeated on a new connection.
    EXPECT_FALSE(
        database->MySQLSelect("BuildPatientDBList", "SELECT Filename FROM Patients", rows));
    EXPECT_FALSE(rows.has_value());
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Remote databaseException from MySQLSelect (called by "
                                "BuildPatientDBList): ",
                                0),
              0u)
        << messages[0];
    // The server's own reason, and what happens next.
    EXPECT_NE(messages[0].find("terminating connection"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Velquin connects again at the next database action"),
              std::string::npos)
        << messages[0];
    // The loss is recorded in three places: the flag goes down, the connection is marked as lost
    // and the id is emptied. The mark is what permits a later reconnect.
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_TRUE(database->RemoteConnectionLost());
    EXPECT_TRUE(gRemoteConnectionID.empty());

    // The rest of the same action stays quiet and does not reconnect.
    messages.clear();
    // No event has been processed since the loss, so these calls belong to the same action. The
    // user has been told once, and a message for each further call would only repeat that.
    EXPECT_FALSE(database->MySQLExecute("begin transaction"));
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "A"}}));
    // Rollback gives false here because no transaction was open when the session ended; the begin
    // above had already failed.
    EXPECT_FALSE(database->MySQLRollback());
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_FALSE(gRemoteConnected);

    // The next action connects again, as a new session.
    QCoreApplication::processEvents();
    // The select itself brings about the reconnect and then runs, so the caller sees an ordinary
    // success and need not call connect.
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Filename FROM Patients", rows)) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_FALSE(database->RemoteConnectionLost());
    EXPECT_FALSE(gRemoteConnectionID.empty());
    EXPECT_NE(gRemoteConnectionID, firstSession);
    database->CloseAtShutDown();
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(ServerDatabase, TransactionOfAnEndedSessionIsNeverCarriedOver) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    messages.clear();
    QSqlDatabase admin = OpenServerConnection(scratch);

    // The transaction is open when the session is ended, which is what sets this test apart from
    // the one before. The server undoes the first insert by itself.
    ASSERT_TRUE(database->MySQLExecute("begin transaction")) << Messages();
    ASSERT_TRUE(database->MyInsertRecord("Doctors", {{"Name", "First"}})) << Messages();
    EndProgramSession(admin, gRemoteConnectionID);
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "Second"}}));
    ASSERT_EQ(messages.size(), 1u) << Messages();

    // Even after the event loop has turned, the broken transaction's statements fail quietly
    // rather than run on their own in a new session; its rollback is what the server did.
    QCoreApplication::processEvents();
    messages.clear();
    // On a new session without a transaction this insert would be stored at once, on its own, and
    // leave half of the caller's work behind.
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "Third"}}));
    // The commit has to fail, or the caller would believe that the rows had been stored.
    EXPECT_FALSE(database->MySQLCommit());
    EXPECT_TRUE(messages.empty()) << Messages();
    // A new begin is the point where the broken transaction is left behind: it may reconnect, and
    // the rollback that follows belongs to the new transaction.
    ASSERT_TRUE(database->MySQLExecute("begin transaction")) << Messages();
    EXPECT_TRUE(database->MySQLRollback()) << Messages();

    QSqlQuery names(admin);
    ASSERT_TRUE(names.exec("SELECT count(*) FROM Doctors"));
    ASSERT_TRUE(names.next());
    // Zero covers two things at once: First was undone by the server, and Second and Third were
    // not stored by any session. The count comes from the test's own connection.
    EXPECT_EQ(names.value(0).toInt(), 0);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(ServerDatabase, RollbackInTheActionThatLostTheSessionSucceedsQuietly) {
    CONNECT_TO_SCRATCH_DATABASE(scratch);
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    messages.clear();
    QSqlDatabase admin = OpenServerConnection(scratch);

    ASSERT_TRUE(database->MySQLExecute("begin transaction")) << Messages();
    EndProgramSession(admin, gRemoteConnectionID);
    EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "Lost"}}));
    // The server has already undone the transaction, so the rollback has reached its aim and gives
    // true. The same call gave false in the earlier test, where no transaction had been open.
    EXPECT_TRUE(database->MySQLRollback());
    // The one message is that of the failed insert; the rollback adds none.
    EXPECT_EQ(messages.size(), 1u) << Messages();
}

} // namespace

namespace {

using DatabaseReset = PatientDatabaseFixture;

TEST_F(DatabaseReset, SwitchingBetweenTheFileAndTheServer) {
    ConnectServerScratch();
    // Saved so that the session made on the way back can be told from this one.
    const std::string firstId = gRemoteConnectionID;

    // To the local file: the server session ends, the file opens.
    gPrefs.databaseLocation = 0;
    // The reset reads the location from the preferences, so that has to be set first. It closes
    // whatever is open, connects to the chosen side and sets both flags itself, with no assignment
    // by the caller.
    EXPECT_TRUE(database->ResetConnections()) << Messages();
    EXPECT_TRUE(gLocalConnected);
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_TRUE(gRemoteConnectionID.empty());
    EXPECT_FALSE(database->HasRemoteDatabase());
    // Leaves a row in the file's table. The server's table has the same name and no rows, so the
    // select further down shows which side answered.
    EXPECT_TRUE(database->MyInsertRecord("Doctors", {{"Name", "Local"}}));

    // Back to the server: the file closes, a new session is recorded.
    gPrefs.databaseLocation = 1;
    EXPECT_TRUE(database->ResetConnections()) << Messages();
    EXPECT_FALSE(gLocalConnected);
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_FALSE(gRemoteConnectionID.empty());
    // A different id proves that a new session was opened and recorded instead of the old one
    // being taken up again.
    EXPECT_NE(gRemoteConnectionID, firstId);
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Name FROM Doctors", rows));
    EXPECT_TRUE(rows->empty()); // the server's table, not the file's
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(DatabaseReset, EndsTheLocalStandInForTheServer) {
    std::string why;
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
    const std::string scratch = CreateScratchDatabase();
    ASSERT_TRUE(UseTestServer(scratch, &why)) << why;
    // Server and database are right and the password is wrong, which brings about an unreachable
    // server without stopping the shared one.
    gPrefs.databasePassword = "wrong";
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_FALSE(gRemoteConnected);
    gLocalConnected = database->ConnectToLocalDatabaseInPlaceOfServer();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_EQ(database->ActiveDatabaseLocation(), 0);
    // Drops the message about the refused password, so a failure of the reset below prints its own
    // messages alone.
    messages.clear();

    gPrefs.databasePassword = pg.password;
    EXPECT_TRUE(database->ResetConnections()) << Messages();
    EXPECT_EQ(database->ActiveDatabaseLocation(), 1);
    EXPECT_FALSE(gLocalConnected);
    EXPECT_TRUE(gRemoteConnected);
    database->CloseAtShutDown();
}

} // namespace
