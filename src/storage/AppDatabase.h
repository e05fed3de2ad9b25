#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <functional>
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
//
// Every statement has a time-out, the databaseTimeOut setting (15 s without a preferences file):
// the busy time-out of the local file, the server's statement time-out, and a deadline a little
// later after which a server that does not answer at all (a frozen one) counts as lost. A
// statement that fails inside a transaction has that transaction rolled back at once, before
// anything else is sent; its later statements fail quietly until the caller ends it, so the
// action shows the one message of its first failure.
class AnswerDeadline;
class QSqlQuery;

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
    static QString CreateSQLPatientsTableMessage(const QString& table,
                                                 Dialect dialect = Dialect::SQLite);
    static QString CreateSQLNamesTableMessage(const QString& table,
                                              Dialect dialect = Dialect::SQLite);

    // The location whose connection the data operations use: gPrefs.databaseLocation, except
    // that the local file stands in for the server after ConnectToLocalDatabaseInPlaceOfServer.
    int ActiveDatabaseLocation() const;
    bool UsingLocalInPlaceOfServer() const;

    // The dialect of the connection the data operations use.
    Dialect ActiveDialect() const;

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
    // The rows of a select one at a time, forward only, without a record per row: eachRow reads
    // the current row by column position. A failure while the rows are read is reported like
    // any other and gives false; the rows passed on by then are to be thrown away.
    bool MySQLSelectEach(const QString& caller, const QString& sql, const QVariantList& values,
                         const std::function<void(const QSqlQuery&)>& eachRow);
    bool MySQLExecute(const QString& sql, const QVariantList& values = {});
    bool MySQLCommit();
    bool MySQLRollback();
    // Inserts row into table (one of the four tables, columns of that table only).
    bool MyInsertRecord(const QString& table, const SqlInsertRow& row);
    // Inserts row into table, or replaces the row stored under its key (the table's first
    // column, which row must hold), in one statement: of two workstations storing one key at
    // once, both succeed and the later one's row stays. Columns that row leaves out are emptied.
    bool MyInsertOrReplaceRecord(const QString& table, const SqlInsertRow& row);

    // While one lives, the failure message of a data operation also says what the failure means
    // for the user's action: notDone after a failure, unconfirmed after a commit whose session
    // broke, when the server never said whether it committed (notDone when empty). The
    // connection made again for the action reports its failure the same way.
    class ActionOutcome {
    public:
        ActionOutcome(AppDatabase& database, QString notDone, QString unconfirmed = {});
        ~ActionOutcome();
        ActionOutcome(const ActionOutcome&) = delete;
        ActionOutcome& operator=(const ActionOutcome&) = delete;

    private:
        friend class AppDatabase;
        AppDatabase& database;
        const ActionOutcome* outer;
        QString notDone;
        QString unconfirmed;
    };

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
    // The time-out of every database action, in seconds: that of the databaseTimeOut setting,
    // 15 without a preferences file.
    static int ActionTimeOutSeconds();
    // "number, text" of a failure as the messages show it.
    static QString FailureText(const QSqlError& failure);
    // Names of the tables and of their columns, in creation order.
    static const std::vector<QString>& TableNames();
    static std::vector<QString> ColumnNames(const QString& table);
    // The patient list's order, as ORDER BY terms and as the indexes that serve them hold
    // them: by name (column or bound value name), letters A to Z of either case alike, a missing
    // name as an empty one, then by the key, on both databases alike.
    static QString PatientNameOrder(Dialect dialect, const QString& name = QStringLiteral("Name"));
    static QString PatientKeyOrder(Dialect dialect);
    // The indexes of the patient list (its order, its order within each staff filter, the staff
    // of its rows, and each included slot's start for its date filter and the outlook), each
    // created only when missing; then the start indexes of earlier versions are dropped.
    static QStringList PatientListIndexStatements(Dialect dialect);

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
    // What the layer knows of the transaction the caller opened on one connection.
    struct TransactionState {
        // "begin transaction" ran and nothing has ended the transaction yet.
        bool open = false;
        // A statement of it failed and the layer rolled it back; the caller has not ended it.
        bool abandoned = false;
    };
    TransactionState& TransactionOf(const Target& target);
    // The statement may run: false, quietly, while the caller's transaction is abandoned. A new
    // "begin transaction" starts afresh.
    bool MayRun(const Target& target, const QString& sql);
    // The failure of a statement: rolls back the open transaction before anything else is sent,
    // then reports once. overdue: the server's answer did not come in time.
    void FailStatement(const Target& target, const QString& what, const QSqlError& failure,
                       bool overdue);
    // The insert of MyInsertRecord (replace false) and MyInsertOrReplaceRecord.
    bool InsertRow(const QString& table, const SqlInsertRow& row, bool replace);
    // The deadline of a server statement; see AnswerDeadline. Nested scopes share the outer one.
    class DeadlineScope {
    public:
        DeadlineScope(AppDatabase& database, bool remote);
        ~DeadlineScope();
        DeadlineScope(const DeadlineScope&) = delete;
        DeadlineScope& operator=(const DeadlineScope&) = delete;
        bool Passed() const;

    private:
        AppDatabase& database;
        bool armed = false;
    };
    // Shows a message of the layer; the deadline of the action's statements waits meanwhile.
    void Tell(const QString& message);
    // Watches the current server connection's next answer; see AnswerDeadline.
    void ArmDeadline();
    // A failure message of the current action, with what the failure means for the action.
    QString WithOutcome(QString message, bool unconfirmed) const;
    void ShowFailure(const QString& message);
    std::optional<QSqlDatabase>& NewConnection(std::optional<QSqlDatabase>& slot,
                                               const QString& driver, const QString& role);
    static void Release(std::optional<QSqlDatabase>& slot);
    bool CreateRemoteTable(const QString& table, QSqlError* failure);
    // Creates the patient list's missing indexes on database; false when one could not be made.
    static bool CreatePatientListIndexes(QSqlDatabase& database, Dialect dialect,
                                         QSqlError* failure);
    // A local file whose Patients table holds the large columns before the list's columns is
    // rewritten in today's column order, in one transaction, with every row, moved a step at a
    // time so that the file keeps its size and the launch window shows the count; the indexes
    // on the table, the views and the triggers that other programs added are made again as they
    // were, then the list's indexes. Another program holding the file is waited for a moment
    // only. A failure leaves the file as it was and says so; the file is used as it is. A failure
    // that would come again is remembered beside the file and the rewrite is not tried again
    // until the file's schema, the SQLite library or the rewrite changes. False only when the
    // rewrite failed or was not tried.
    bool UpgradeLocalPatientsTable(const std::filesystem::path& file);
    void ReportDataFailure(const Target& target, const QString& what, const QSqlError& failure,
                           bool overdue = false, bool commit = false);
    // True when the server session can no longer be used: the client library reports the
    // connection bad, or the failure's SQLSTATE is a connection failure or a server shutdown.
    bool RemoteSessionBroken(const QSqlError& failure) const;
    // "number, text" of a server failure, with the client library's own text where the failure
    // carries none.
    QString RemoteFailureText(const QSqlError& failure) const;
    void MarkRemoteConnectionLost(const QString& what, const QString& reason, bool unconfirmed);
    // A lost connection is tried again once per turn of the event loop at most.
    void HoldReconnectUntilNextEvent();
    bool TryReconnect();
    // Notes a "begin transaction" run on the connection of target.
    void NoteTransactionStatement(const Target& target, const QString& sql);

    std::optional<QSqlDatabase> myLocalDB;
    std::optional<QSqlDatabase> myRemoteDB;
    bool localInPlaceOfServer = false;
    // pg_backend_pid() of the open server session, as the connection list reports it.
    QString ownSessionId;
    // The server session broke; the next action reconnects.
    bool remoteLost = false;
    // The transactions the callers opened on the local file and on the server session. A
    // transaction of a broken server session stays open here until the caller ends it.
    TransactionState localTransaction;
    TransactionState remoteTransaction;
    const ActionOutcome* outcome = nullptr;
    std::unique_ptr<AnswerDeadline> deadline;
    int deadlineDepth = 0;
    // Set while a reconnect must wait for the event loop; shared with the queued call that
    // clears it, which does nothing once this object is gone.
    std::shared_ptr<bool> reconnectHeld = std::make_shared<bool>(false);
};
