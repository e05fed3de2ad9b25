// A store that fails tells the user once, with the database's own code, that the plan was not
// stored; it leaves nothing behind in the session; and no statement waits longer than the
// time-out setting.

#include "PatientDatabaseFixture.h"

#include "state/PlanDocument.h"
#include "storage/StoredPlans.h"

#include <QCoreApplication>

#include <chrono>
#include <optional>
#include <thread>

namespace {

class StoreFailures : public PatientDatabaseFixture {
protected:
    static void SetPlan(const std::string& misc) {
        gPatient.Init();
        gPatient.name = "Smith";
        gPatient.ID = "123";
        gPatient.misc = misc;
    }

    // The stored Misc of the plan, read by a connection of the test's own.
    std::optional<std::string> ServerMisc() {
        QSqlDatabase look = OpenServerConnection(scratchDatabases.back());
        QSqlQuery query(look);
        if (!query.exec("SELECT Misc FROM Patients WHERE Filename = 'Smith_123.vqn'") ||
            !query.next()) {
            return std::nullopt;
        }
        return query.value(0).toString().toStdString();
    }

    // Prepared statements still allocated in the program's own session.
    int PreparedStatementsLeft() {
        std::optional<SqlRowSet> rows;
        // Without bound values: this select prepares nothing itself.
        EXPECT_TRUE(
            database->MySQLSelect("Test", "SELECT count(*) FROM pg_prepared_statements", rows))
            << Messages();
        return rows && !rows->empty() ? rows->front().value(0).toInt() : -1;
    }

    bool Contains(std::size_t message, const std::string& text) const {
        return message < messages.size() && messages[message].find(text) != std::string::npos;
    }
};

TEST_F(StoreFailures, SessionCutDuringTheCommitIsOneMessageWithTheServersCode) {
    ConnectServerScratch();
    SetPlan("before");
    AddPatientToDatabase();
    ASSERT_TRUE(messages.empty()) << Messages();
    // The server ends the session while it commits the next store.
    ASSERT_TRUE(database->MySQLExecute(
        "CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN IF NEW.misc = 'cut' THEN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
        "RETURN NEW; END $$ LANGUAGE plpgsql"));
    ASSERT_TRUE(database->MySQLExecute(
        "CREATE CONSTRAINT TRIGGER cut AFTER INSERT OR UPDATE ON Patients DEFERRABLE INITIALLY "
        "DEFERRED FOR EACH ROW EXECUTE FUNCTION cut()"));

    SetPlan("cut");
    AddPatientToDatabase();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Remote databaseException from MySQLCommit: 57P01, ", 0), 0u)
        << messages[0];
    EXPECT_TRUE(Contains(0, "terminating connection")) << messages[0];
    // Whether the server committed before it went is unknown: the user is told to store again.
    EXPECT_TRUE(Contains(0, "The database did not confirm that the plan Smith_123.vqn was "
                            "stored"))
        << messages[0];
    EXPECT_TRUE(Contains(0, "Velquin connects again at the next database action")) << messages[0];
    EXPECT_EQ(ServerMisc(), "before");

    // The next store connects again and is kept.
    QCoreApplication::processEvents();
    messages.clear();
    SetPlan("after");
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(ServerMisc(), "after");
}

TEST_F(StoreFailures, FailedStoreIsRolledBackBeforeItsStatementIsFreed) {
    ConnectServerScratch();
    SetPlan("before");
    AddPatientToDatabase();
    ASSERT_TRUE(database->MySQLExecute(
        "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.misc = 'refuse' THEN "
        "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    ASSERT_TRUE(database->MySQLExecute("CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON "
                                       "Patients FOR EACH ROW EXECUTE FUNCTION refuse()"));
    ASSERT_EQ(PreparedStatementsLeft(), 0);

    for (int store = 0; store < 3; ++store) {
        messages.clear();
        SetPlan("refuse");
        AddPatientToDatabase();
        ASSERT_EQ(messages.size(), 1u) << Messages();
        EXPECT_EQ(messages[0].rfind("Remote databaseException from MyInsertRecord: P0001, ", 0), 0u)
            << messages[0];
        EXPECT_TRUE(Contains(0, "refused")) << messages[0];
        EXPECT_TRUE(Contains(0, "The plan Smith_123.vqn was not stored in the database."))
            << messages[0];
    }
    messages.clear();
    EXPECT_EQ(PreparedStatementsLeft(), 0);
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(ServerMisc(), "before");

    // The session goes on as before.
    SetPlan("accepted");
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(ServerMisc(), "accepted");
}

TEST_F(StoreFailures, StatementOfATransactionThatFailedRunsNoMore) {
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "local file");
        if (server) {
            ConnectServerScratch();
        } else {
            ConnectLocal();
        }
        ASSERT_TRUE(database->MySQLExecute("begin transaction"));
        ASSERT_TRUE(database->MyInsertRecord("Doctors", {{"Name", "First"}}));
        EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "First"}}));
        ASSERT_EQ(messages.size(), 1u) << Messages();
        // Rolled back at once: the caller's later statements would otherwise run on their own.
        EXPECT_FALSE(database->MyInsertRecord("Doctors", {{"Name", "Second"}}));
        EXPECT_FALSE(database->MySQLExecute("DELETE FROM Planners"));
        EXPECT_FALSE(database->MySQLCommit());
        EXPECT_EQ(messages.size(), 1u) << Messages();
        std::optional<SqlRowSet> rows;
        ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Name FROM Doctors", rows));
        EXPECT_TRUE(rows->empty());

        // A failed transaction ended by its rollback is quiet too; the next one runs.
        ASSERT_TRUE(database->MySQLExecute("begin transaction"));
        EXPECT_FALSE(database->MySQLExecute("DELETE FROM Nowhere"));
        EXPECT_TRUE(database->MySQLRollback());
        ASSERT_TRUE(database->MySQLExecute("begin transaction"));
        ASSERT_TRUE(database->MyInsertRecord("Doctors", {{"Name", "Kept"}}));
        ASSERT_TRUE(database->MySQLCommit());
        ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Name FROM Doctors", rows));
        EXPECT_EQ(rows->size(), 1u);
        EXPECT_EQ(messages.size(), 2u) << Messages();
        messages.clear();
        database->Init();
    }
}

TEST_F(StoreFailures, ServerEndsAStatementThatOutlastsTheTimeOut) {
    ConnectServerScratch();
    gPrefs.databaseTimeOut = "1";
    ASSERT_TRUE(database->ResetConnections()) << Messages();
    const std::string session = gRemoteConnectionID;
    std::optional<SqlRowSet> rows;
    EXPECT_FALSE(database->MySQLSelect("Test", "SELECT pg_sleep(4)", rows));
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Remote databaseException from MySQLSelect (called by Test): "
                                "57014, ",
                                0),
              0u)
        << messages[0];
    EXPECT_TRUE(Contains(0, "statement timeout")) << messages[0];
    // The server answered: the session goes on.
    EXPECT_TRUE(gRemoteConnected);
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT 1", rows)) << Messages();
    EXPECT_EQ(gRemoteConnectionID, session);
}

TEST_F(StoreFailures, ReadingAFailureAtLeisureKeepsTheSession) {
    ConnectServerScratch();
    gPrefs.databaseTimeOut = "1";
    ASSERT_TRUE(database->ResetConnections()) << Messages();
    const std::string session = gRemoteConnectionID;
    // The user keeps the message open well past the time-out of the statement it tells of.
    alerts.whileShown = [](const std::string&) {
        std::this_thread::sleep_for(std::chrono::seconds(4));
    };
    ASSERT_TRUE(database->MySQLExecute("begin transaction"));
    EXPECT_FALSE(database->MySQLExecute("DELETE FROM Nowhere WHERE Name = ?", {"x"}));
    EXPECT_TRUE(database->MySQLRollback());
    std::optional<SqlRowSet> rows;
    EXPECT_TRUE(database->MySQLSelect("Test", "SELECT 1", rows));
    EXPECT_EQ(messages.size(), 1u) << Messages();
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(gRemoteConnectionID, session);
}

TEST_F(StoreFailures, BusyLocalFileIsWaitedForAsLongAsTheTimeOut) {
    gPrefs.databaseTimeOut = "7";
    ConnectLocal();
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Test", "PRAGMA busy_timeout", rows)) << Messages();
    EXPECT_EQ(rows->front().value(0).toInt(), 7000);

    // Another program holds the file for longer: the store gives up and says so.
    gPrefs.databaseTimeOut = "1";
    ASSERT_TRUE(database->ResetConnections());
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(DefaultFile());
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
        SetPlan("while busy");
        AddPatientToDatabase();
        ASSERT_TRUE(hold.exec("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other-program");
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Local databaseException from MyInsertRecord: 5, ", 0), 0u)
        << messages[0];
    EXPECT_TRUE(Contains(0, "database is locked")) << messages[0];
    EXPECT_TRUE(Contains(0, "The plan Smith_123.vqn was not stored in the database."))
        << messages[0];

    messages.clear();
    AddPatientToDatabase();
    EXPECT_TRUE(messages.empty()) << Messages();
}

} // namespace
