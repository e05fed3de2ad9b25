#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The rows that a select returned, read out whole, so that they outlive the statement.
using SqlRowSet = std::vector<QSqlRecord>;
// The column values of one row to insert, by column name.
using SqlInsertRow = std::vector<std::pair<QString, QVariant>>;

// The patient database of the application object: the local SQLite file or a database on the
// PostgreSQL server, chosen by gPrefs.databaseLocation. It opens or creates the local file,
// connects to the server and creates the tables it lacks, and runs every statement of the
// program on the connection of the current location. Failures are shown to the user through
// ShowMessage; no operation opens or ends a transaction unless asked to.
//
// Statements carry their values as bound parameters ("?" placeholders with values); table and
// column names come only from the fixed lists of this class. The application object creates one
// instance at start-up; the first instance created becomes Instance().
//
// A server session that breaks (the server stopped or restarted, the network went away) is
// recognised from the client library's connection status: the user is told once, with the
// server's reason, and the connection counts as lost. The next database action connects again;
// the statements that follow the failure within the same event (a rollback, a second query of the
// same command) do not, so one action never stacks messages or connection time-outs. A
// transaction begun on the broken session is never carried over to a new one: its statements
// fail quietly until the caller ends it, and its rollback succeeds, since the server has already
// discarded it.
class AppDatabase {
public:
    enum class Dialect { SQLite, PostgreSQL };

    AppDatabase();
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // The program's instance; nullptr when none exists (every data operation of callers that go
    // through it then behaves as with no open connection).
    static AppDatabase* Instance();

    // --- Connections --------------------------------------------------------------------------
    // Releases both connections (none) and the local fallback.
    void Init();
    // Opens the local file, creating the default file with its four tables when missing; a
    // named file that is missing is reported and not replaced. True when usable.
    bool ConnectToLocalDatabase();
    // Start-up with location 1 when the server cannot be reached: opens the local file and, when
    // that succeeds, has the data operations use it for the rest of the run (or until the
    // connections are reset).
    bool ConnectToLocalDatabaseInPlaceOfServer();
    // Connects to the server, records this program's own session and creates the missing tables;
    // true when connected.
    bool ConnectToRemoteDatabase();
    // The existing local file to open: the file the databaseFile setting names (none when that
    // file is missing), else VelquinDatabase.sqlite of the data folder when it exists.
    std::optional<std::filesystem::path> GetLocalDatabase() const;
    bool CreateLocalDatabaseFile();
    // table: "Doctors", "Residents" or "Planners".
    bool CreateLocalNamesTable(const QString& table);
    bool CreateRemoteDatabaseTable();
    bool CreateRemoteNamesTable(const QString& table);
    static QString CreateSQLPatientsTableMessage(const QString& table,
                                                 Dialect dialect = Dialect::SQLite);
    static QString CreateSQLNamesTableMessage(const QString& table,
                                              Dialect dialect = Dialect::SQLite);

    // The location whose connection the data operations use: gPrefs.databaseLocation, except
    // that the local file stands in for the server after ConnectToLocalDatabaseInPlaceOfServer.
    int ActiveDatabaseLocation() const;
    bool UsingLocalInPlaceOfServer() const;

    bool HasLocalDatabase() const { return myLocalDB.has_value(); }
    bool HasRemoteDatabase() const { return myRemoteDB.has_value(); }
    // Closes the local file and releases its connection (none).
    void CloseLocalDatabase();
    // The server command that closes connection id: this program's own session ends with a
    // normal disconnect; any other id is refused, other workstations' sessions are never
    // touched. False with *failure set when it could not be done.
    bool CloseRemoteConnection(const QString& id, QSqlError* failure);
    // Releases the server connection (none).
    void ReleaseRemoteDatabase();
    // The preferences dialog's reconnect: closes the local file (clearing gLocalConnected), ends
    // this program's server session whether or not its id is known (releasing the connection,
    // emptying the id and clearing gRemoteConnected; "Error closing connection: " when the
    // server refused the close, after which the connection is released all the same), and
    // connects by the location setting, storing the result in its flag. True when the location's
    // connection is open afterwards.
    bool ResetConnections();
    // The application's close event: closes the local file and ends this program's server
    // session when its id is known ("Error closing connection: " on failure).
    void CloseAtShutDown();

    // --- Data operations ----------------------------------------------------------------------
    // Each works on the connection of ActiveDatabaseLocation() when it is open and its flag
    // (gLocalConnected, gRemoteConnected) is set, else returns false without a message.
    //
    // True when the statement returned a row set, which is left in rows (none otherwise).
    bool MySQLSelect(const QString& caller, const QString& sql, std::optional<SqlRowSet>& rows,
                     const QVariantList& values = {});
    bool MySQLExecute(const QString& sql, const QVariantList& values = {});
    bool MySQLCommit();
    bool MySQLRollback();
    // Inserts row into table (one of the four tables, columns of that table only).
    bool MyInsertRecord(const QString& table, const SqlInsertRow& row);

    // --- Error reporting ----------------------------------------------------------------------
    void DisplayLocalDatabaseError(const QString& where, const QSqlError& failure, bool rollback);
    void DisplayRemoteDatabaseError(const QString& where, const QSqlError& failure, bool rollback);
    // Ends this program's server session and marks the server connection lost.
    void HandleRemoteDatabaseError(const QString& where);
    // The server session broke during this run and has not been restored yet.
    bool RemoteConnectionLost() const { return remoteLost; }

    // Connection time-out of a time-out text: the number the text begins with, in whole seconds,
    // at least 1.
    static int TimeOutSeconds(const std::string& text);
    // "number, text" of a failure as the messages show it.
    static QString FailureText(const QSqlError& failure);
    // Names of the tables and of their columns, in creation order.
    static const std::vector<QString>& TableNames();
    static std::vector<QString> ColumnNames(const QString& table);

private:
    struct Target {
        QSqlDatabase* database = nullptr;
        bool remote = false;
        bool recognized = true;
    };
    // mayReconnect: a lost server connection may be restored for this operation.
    Target SelectTarget(bool mayReconnect = true);
    // Commits (commit) or rolls back the open transaction; operation names it in messages.
    bool EndTransaction(const char* operation, bool commit);
    std::optional<QSqlDatabase>& NewConnection(std::optional<QSqlDatabase>& slot,
                                               const QString& driver, const QString& role);
    static void Release(std::optional<QSqlDatabase>& slot);
    bool CreateRemoteTable(const QString& table, QSqlError* failure);
    void ReportDataFailure(const Target& target, const QString& what, const QSqlError& failure);
    // True when the server session can no longer be used: the client library reports the
    // connection bad, or the failure's SQLSTATE is a connection failure or a server shutdown.
    bool RemoteSessionBroken(const QSqlError& failure) const;
    // "number, text" of a server failure, with the client library's own text where the failure
    // carries none.
    QString RemoteFailureText(const QSqlError& failure) const;
    void MarkRemoteConnectionLost(const QString& what, const QSqlError& failure);
    // A lost connection is tried again once per turn of the event loop at most.
    void HoldReconnectUntilNextEvent();
    bool TryReconnect();
    // Notes the transaction statements run on the server connection.
    void NoteTransactionStatement(const Target& target, const QString& sql);

    std::optional<QSqlDatabase> myLocalDB;
    std::optional<QSqlDatabase> myRemoteDB;
    bool localInPlaceOfServer = false;
    // pg_backend_pid() of the open server session, as the connection list reports it.
    QString ownSessionId;
    // The server session broke; the next action reconnects.
    bool remoteLost = false;
    // "begin transaction" ran on the server session and no commit or rollback has ended it yet.
    bool remoteTransactionOpen = false;
    // Set while a reconnect must wait for the event loop; shared with the queued call that
    // clears it, which does nothing once this object is gone.
    std::shared_ptr<bool> reconnectHeld = std::make_shared<bool>(false);
};
