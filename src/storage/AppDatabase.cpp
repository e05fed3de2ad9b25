#include "storage/AppDatabase.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "storage/AnswerDeadline.h"
#include "storage/LaunchProgress.h"
#include "storage/NetworkInterfaces.h"
#include "storage/PlainText.h"
#include "storage/PostgresClient.h"
#include "storage/ServerProbe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMetaObject>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

AppDatabase* gInstance = nullptr;

const QString kDefaultFileName = QStringLiteral("VelquinDatabase.sqlite");
const QString kDefaultServerDatabase = QStringLiteral("VelquinDatabase");
const QString kPatients = QStringLiteral("Patients");
const std::vector<QString> kStaffTables = {QStringLiteral("Doctors"), QStringLiteral("Residents"),
                                           QStringLiteral("Planners")};

struct ColumnDefinition {
    QString name;
    QString type;
};

std::vector<ColumnDefinition> PatientsColumns() {
    std::vector<ColumnDefinition> columns = {
        {"Filename", "varchar"}, {"Name", "varchar"},     {"ID", "varchar"},
        {"Revision", "varchar"}, {"Doctor", "varchar"},   {"Resident", "varchar"},
        {"Planner", "varchar"},  {"Gender", "varchar"},   {"Site", "varchar"},
        {"Stage", "varchar"},    {"Protocol", "varchar"}, {"Misc", "varchar"},
        {"EmailCC", "varchar"},  {"EmailOK", "boolean"}};
    for (int n = 1; n <= 8; ++n) {
        const QString course = QStringLiteral("Course%1").arg(n);
        columns.push_back({course + "Name", "varchar"});
        columns.push_back({course + "Date", "date"});
        columns.push_back({course + "Plan", "boolean"});
        columns.push_back({course + "Data", "blob"});
    }
    // The large columns last: a row's leading columns, all that the patient list reads, then
    // lie on the row's own page of the local file, and its plan image is read only with the
    // plan.
    columns.push_back({"Private", "blob"});
    columns.push_back({"VelquinFileImage", "blob"});
    return columns;
}

// The patient list's order: by name, letters of either case alike, a missing name as an empty
// one, then by the key. The same order on both databases: the server's own collation is never
// used.
QString NameOrderExpression(AppDatabase::Dialect dialect, const QString& name) {
    if (dialect == AppDatabase::Dialect::SQLite) {
        return QStringLiteral("COALESCE(%1, '') COLLATE NOCASE").arg(name);
    }
    return QStringLiteral("(translate(COALESCE(%1, ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                          "'abcdefghijklmnopqrstuvwxyz') COLLATE \"C\")")
        .arg(name);
}

QString KeyOrderExpression(AppDatabase::Dialect dialect) {
    return dialect == AppDatabase::Dialect::SQLite ? QStringLiteral("Filename")
                                                   : QStringLiteral("(Filename COLLATE \"C\")");
}

std::vector<ColumnDefinition> NamesColumns() {
    return {{"Name", "varchar"},    {"Email", "boolean"},      {"Maildays", "varchar"},
            {"Address", "varchar"}, {"Mailsent", "TimeStamp"}, {"Private", "blob"}};
}

bool IsStaffTable(const QString& table) {
    return std::find(kStaffTables.begin(), kStaffTables.end(), table) != kStaffTables.end();
}

QString CreateTableStatement(const QString& table, const std::vector<ColumnDefinition>& columns,
                             AppDatabase::Dialect dialect) {
    QStringList definitions;
    bool first = true;
    for (const ColumnDefinition& column : columns) {
        QString type = column.type;
        if (dialect == AppDatabase::Dialect::PostgreSQL && type == "blob") {
            type = QStringLiteral("bytea");
        }
        QString definition = column.name + ' ' + type;
        if (first) {
            definition += QStringLiteral(" NOT NULL PRIMARY KEY");
            first = false;
        }
        definitions << definition;
    }
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + ')';
}

QSqlError PlainFailure(const QString& text) {
    return QSqlError(QString(), text, QSqlError::ConnectionError, QStringLiteral("0"));
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QString PathText(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The client library's connection of a server connection; nullptr when it has none.
PGconn* ClientConnection(const QSqlDatabase& database) {
    if (database.driver() == nullptr) {
        return nullptr;
    }
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 &&
                              qstrcmp(handle.typeName(), "pg_conn*") != 0)) {
        return nullptr;
    }
    return *static_cast<PGconn* const*>(handle.constData());
}

bool IsTransactionStart(const QString& sql) {
    const QString statement = sql.trimmed();
    return statement.compare(QLatin1String("begin transaction"), Qt::CaseInsensitive) == 0 ||
           statement.compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0;
}

} // namespace

int AppDatabase::TimeOutSeconds(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    std::size_t end = pos;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
    }
    // Read with "." as the point in every locale; from_chars takes no "+".
    if (pos < end && text[pos] == '+') {
        ++pos;
    }
    double seconds = 0;
    const std::from_chars_result read =
        std::from_chars(text.data() + pos, text.data() + end, seconds, std::chars_format::fixed);
    if (read.ec != std::errc() || !std::isfinite(seconds) || seconds < 1) {
        return 1;
    }
    // A day is far beyond any useful time-out; it keeps the value within an int.
    return static_cast<int>(std::min(seconds, 86400.0));
}

int AppDatabase::ActionTimeOutSeconds() {
    return gPrefsFound ? TimeOutSeconds(gPrefs.databaseTimeOut) : 15;
}

namespace {

// "number, text" of a server that let the action's time-out pass without an answer.
QString NoAnswerText() {
    const int seconds = AppDatabase::ActionTimeOutSeconds();
    return QStringLiteral("0, the server did not answer within %1 second%2")
        .arg(seconds)
        .arg(seconds == 1 ? "" : "s");
}

bool ExecOn(QSqlDatabase& database, const QString& sql, QSqlError* failure) {
    QSqlQuery query(database);
    if (!query.exec(sql)) {
        *failure = query.lastError();
        return false;
    }
    return true;
}

// Runs sql with its values bound; false with *failure set on a database error.
bool RunQuery(QSqlQuery& query, const QString& sql, const QVariantList& values,
              QSqlError* failure) {
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values) {
                // Both databases store the same text: PostgreSQL refuses a NUL, SQLite keeps
                // it, and no control character belongs in the program's texts.
                if (value.typeId() == QMetaType::QString) {
                    query.addBindValue(WithoutControlCharacters(value.toString(), true));
                } else {
                    query.addBindValue(value);
                }
            }
            ok = query.exec();
        }
    }
    if (!ok) {
        *failure = query.lastError();
    }
    return ok;
}

} // namespace

AppDatabase::AppDatabase() {
    if (gInstance == nullptr) {
        gInstance = this;
    }
}

AppDatabase::~AppDatabase() {
    Release(myLocalDB);
    Release(myRemoteDB);
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

AppDatabase* AppDatabase::Instance() {
    return gInstance;
}

// --- Tables ---------------------------------------------------------------------------------

const std::vector<QString>& AppDatabase::TableNames() {
    static const std::vector<QString> names = {kPatients, kStaffTables[0], kStaffTables[1],
                                               kStaffTables[2]};
    return names;
}

std::vector<QString> AppDatabase::ColumnNames(const QString& table) {
    std::vector<ColumnDefinition> columns;
    if (table == kPatients) {
        columns = PatientsColumns();
    } else if (IsStaffTable(table)) {
        columns = NamesColumns();
    }
    std::vector<QString> names;
    for (const ColumnDefinition& column : columns) {
        names.push_back(column.name);
    }
    return names;
}

QString AppDatabase::PatientNameOrder(Dialect dialect, const QString& name) {
    return NameOrderExpression(dialect, name);
}

QString AppDatabase::PatientKeyOrder(Dialect dialect) {
    return KeyOrderExpression(dialect);
}

QStringList AppDatabase::PatientListIndexStatements(Dialect dialect) {
    const QString order = NameOrderExpression(dialect, QStringLiteral("Name")) +
                          QStringLiteral(", ") + KeyOrderExpression(dialect);
    QStringList statements;
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS PatientsListOrder ON Patients (") +
                      order + QLatin1Char(')');
    for (const QString& column :
         {QStringLiteral("Doctor"), QStringLiteral("Resident"), QStringLiteral("Planner")}) {
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS PatientsListBy%1 ON Patients "
                                     "(%1, ")
                              .arg(column) +
                          order + QLatin1Char(')');
    }
    // The staff of the consenting rows, read from the index alone.
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS PatientsListStaff ON Patients "
                                 "(Doctor, Resident, Planner, EmailOK)");
    // Each included slot's start: a date window over the eight slots (the list's date filter,
    // the outlook) is read as a union of index ranges instead of a scan of the table. The slots
    // marked "not included" carry the day the plan was stored, so most recent rows have six of
    // them in any window around today; the index leaves them out, with the very condition the
    // window's statements write, so that both databases use it and never look at those rows.
    for (int n = 1; n <= 8; ++n) {
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS PatientsCourse%1Start ON "
                                     "Patients (Course%1Date) WHERE (Course%1Name <> 'not "
                                     "included')")
                          .arg(n);
    }
    // Then the slots' start indexes of earlier versions go: they held every slot.
    for (int n = 1; n <= 8; ++n) {
        statements << QStringLiteral("DROP INDEX IF EXISTS PatientsCourse%1Date").arg(n);
    }
    return statements;
}

bool AppDatabase::CreatePatientListIndexes(QSqlDatabase& database, Dialect dialect,
                                           QSqlError* failure) {
    for (const QString& statement : PatientListIndexStatements(dialect)) {
        if (!ExecOn(database, statement, failure)) {
            return false;
        }
    }
    return true;
}

AppDatabase::Dialect AppDatabase::ActiveDialect() const {
    return ActiveDatabaseLocation() == kDatabaseServer ? Dialect::PostgreSQL : Dialect::SQLite;
}

QString AppDatabase::CreateSQLPatientsTableMessage(const QString& table, Dialect dialect) {
    return CreateTableStatement(table, PatientsColumns(), dialect);
}

QString AppDatabase::CreateSQLNamesTableMessage(const QString& table, Dialect dialect) {
    return CreateTableStatement(table, NamesColumns(), dialect);
}

QString AppDatabase::FailureText(const QSqlError& failure) {
    QString number = failure.nativeErrorCode().trimmed();
    if (number.isEmpty()) {
        number = QStringLiteral("0");
    }
    QString text = failure.databaseText().trimmed();
    if (text.isEmpty()) {
        text = failure.driverText().trimmed();
    }
    return number + QStringLiteral(", ") + text;
}

// --- Connections ----------------------------------------------------------------------------

void AppDatabase::Release(std::optional<QSqlDatabase>& slot) {
    if (!slot) {
        return;
    }
    const QString name = slot->connectionName();
    slot->close();
    slot.reset();
    QSqlDatabase::removeDatabase(name);
}

std::optional<QSqlDatabase>& AppDatabase::NewConnection(std::optional<QSqlDatabase>& slot,
                                                        const QString& driver,
                                                        const QString& role) {
    static int serial = 0;
    Release(slot);
    slot =
        QSqlDatabase::addDatabase(driver, QStringLiteral("velquin-%1-%2").arg(role).arg(++serial));
    if (driver == QLatin1String("QSQLITE")) {
        // A file that another program holds busy is waited for as long as any other action.
        slot->setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(ActionTimeOutSeconds() * 1000));
        localTransaction = {};
    } else {
        remoteTransaction = {};
    }
    return slot;
}

void AppDatabase::Init() {
    Release(myLocalDB);
    Release(myRemoteDB);
    localInPlaceOfServer = false;
    ownSessionId.clear();
    remoteLost = false;
    localTransaction = {};
    remoteTransaction = {};
    *reconnectHeld = false;
}

std::optional<fs::path> AppDatabase::GetLocalDatabase() const {
    std::error_code error;
    if (!gPrefs.databaseFile.empty()) {
        // A file the user named is that file or none: the default file never stands in for it.
        const fs::path file(gPrefs.databaseFile);
        if (fs::is_regular_file(file, error)) {
            return file;
        }
        return std::nullopt;
    }
    const fs::path folder = GetDataFolder();
    if (fs::is_directory(folder, error)) {
        const fs::path file = folder / kDefaultFileName.toStdString();
        if (fs::is_regular_file(file, error)) {
            return file;
        }
    }
    return std::nullopt;
}

bool AppDatabase::ConnectToLocalDatabase() {
    std::optional<QSqlDatabase>& database =
        NewConnection(myLocalDB, QStringLiteral("QSQLITE"), QStringLiteral("local"));
    const std::optional<fs::path> file = GetLocalDatabase();
    if (!file && !gPrefs.databaseFile.empty()) {
        // A new empty database in place of the named one would hide the patients it holds.
        ShowMessage("The local database file " + gPrefs.databaseFile +
                    " does not exist. Choose an existing file on the Database Settings page of "
                    "the preferences, or leave the field blank to use the default file.");
        return false;
    }
    if (file) {
        database->setDatabaseName(PathText(*file));
        QSqlError failure;
        bool ok = database->open();
        if (!ok) {
            failure = database->lastError();
        } else {
            // Opening never reads the file; a file that is not a database fails here.
            ok = ExecOn(*database, QStringLiteral("SELECT count(*) FROM sqlite_master"), &failure);
        }
        if (!ok) {
            database->close();
            ShowMessage(("DatabaseException from ConnectToLocalDatabase: " + FailureText(failure))
                            .toStdString());
            return false;
        }
        // The patients' file is the user's alone, whatever mode it was given elsewhere; a file of
        // another user's keeps its mode (the change is refused).
        std::error_code modeError;
        fs::permissions(*file, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, modeError);
        ShowLaunchProgress(file->filename().string() + " found", true);
        UpgradeLocalPatientsTable(*file);
        return true;
    }

    ShowLaunchProgress("Creating new database file", true);
    if (!CreateLocalDatabaseFile()) {
        return false;
    }
    ShowLaunchProgress("Creating new patients table", false);
    static const char* const kProgress[] = {"Creating new doctors table",
                                            "Creating new residents table",
                                            "Creating new planners table"};
    for (std::size_t i = 0; i < kStaffTables.size(); ++i) {
        if (CreateLocalNamesTable(kStaffTables[i])) {
            ShowLaunchProgress(kProgress[i], false);
        }
    }
    return true;
}

namespace {

// Bumped whenever the rewrite changes, so that a file it once failed on is tried again.
constexpr int kRearrangeVersion = 3;
// The rows of one step of the rewrite hold about this many bytes, and at most a sixty-fourth of
// the file: the file grows by one step's rows at most.
constexpr qint64 kRearrangeStepBytes = 8 * 1024 * 1024;
constexpr qint64 kRearrangeStepShareOfFile = 64;
// The page cache of the rewrite, in KiB: a step's rows and the pages they free stay in memory
// while the step copies and deletes them, and the journal is synced once per few steps instead
// of once per step. A quarter of the file, between the least and the most: each sync of the
// journal comes when the cache is full of pages changed since the last, so a larger file gets
// a larger cache rather than more syncs.
constexpr qint64 kRearrangeLeastCacheKiB = 64 * 1024;
constexpr qint64 kRearrangeMostCacheKiB = 256 * 1024;
constexpr qint64 kRearrangeCacheShareOfFile = 4;
// The old rows are read through a map of the file, of at most this many bytes (SQLite's own
// limit is lower), rather than a copy of each page.
constexpr qint64 kRearrangeMapBytes = qint64(1) << 31;
// The launch window's count is written at most this often, and after the first and last step.
constexpr qint64 kRearrangeProgressMilliseconds = 100;
// How long the rewrite waits for another program to let go of the file: start-up never waits
// the whole action time-out for it.
constexpr int kRearrangeBusyMilliseconds = 2000;
// What comes after the last row has moved (the indexes, the commit), as a share of the time the
// rows took: the time left that the launch window shows includes it.
constexpr double kRearrangeTailShare = 0.4;

// Has the system start writing the rewrite's journal to the disk after each step, so that the
// sync SQLite makes before it spills pages to the file, and the one at the commit, find most of
// it written already, and the disk works while the rows move. Only the journal: a descriptor of
// the database file itself, once closed, would release SQLite's locks on it. The journal is
// let go of before the commit deletes it.
class JournalWriteBack {
public:
    explicit JournalWriteBack(const fs::path& database)
        : journal_(database.string() + "-journal") {}
    ~JournalWriteBack() { Stop(); }
    JournalWriteBack(const JournalWriteBack&) = delete;
    JournalWriteBack& operator=(const JournalWriteBack&) = delete;

    void Start() {
        if (fd_ < 0) {
            // Made by SQLite at the first page it journals; until then there is nothing to write.
            fd_ = ::open(journal_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd_ >= 0) {
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    }
    void Stop() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    std::string journal_;
    int fd_ = -1;
};

// Beside the file: the failure of a rewrite that cannot succeed on the file as it is.
fs::path RearrangeFailureMarker(const fs::path& file) {
    return file.parent_path() / (file.filename().string() + ".not-rearranged");
}

// The file's tables, views, triggers and indexes, the SQLite library and the rewrite itself, as
// a digest: a failure that depends on none of them changing is not tried again.
QByteArray SchemaFingerprint(QSqlDatabase& database) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kRearrangeVersion));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT sqlite_version()")) && query.next()) {
        hash.addData(query.value(0).toString().toUtf8());
    }
    if (!query.exec(
            QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"))) {
        return {};
    }
    while (query.next()) {
        for (int i = 0; i < 4; ++i) {
            hash.addData("\x1f");
            hash.addData(query.value(i).toString().toUtf8());
        }
        hash.addData("\x1e");
    }
    return hash.result().toHex();
}

// A failure that the next start may not meet: the file busy, the disk full, an input or output
// error, memory. Any other leaves the rewrite to fail the same way again.
bool PassingFailure(const QSqlError& failure) {
    bool number = false;
    const int code = failure.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == 5 /* BUSY */ || code == 6 /* LOCKED */ || code == 7 /* NOMEM */ ||
                      code == 10 /* IOERR */ || code == 13 /* FULL */);
}

// "100,000": the count as the launch window shows it, whatever the locale.
std::string GroupedCount(qint64 count) {
    std::string digits = std::to_string(count);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    return digits;
}

// What another program added that goes with the Patients table when it is dropped, or that
// names it and must be read again when the new table takes its name: the indexes on it, every
// view and every trigger, in the order they were made.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

} // namespace

bool AppDatabase::UpgradeLocalPatientsTable(const fs::path& file) {
    QSqlDatabase& database = *myLocalDB;
    std::vector<QString> present;
    {
        QSqlQuery columns(database);
        columns.setForwardOnly(true);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(Patients)"))) {
            return true;
        }
        while (columns.next()) {
            present.push_back(columns.value(1).toString());
        }
    }
    const std::vector<QString> wanted = ColumnNames(kPatients);
    const fs::path marker = RearrangeFailureMarker(file);
    std::error_code markerError;
    QSqlError failure;
    if (present == wanted || present.empty()) {
        // Without them the list is only slower: a file that refuses them is used as it is.
        if (!present.empty()) {
            CreatePatientListIndexes(database, Dialect::SQLite, &failure);
            fs::remove(marker, markerError);
        }
        return true;
    }
    std::vector<QString> sortedPresent = present;
    std::vector<QString> sortedWanted = wanted;
    std::sort(sortedPresent.begin(), sortedPresent.end());
    std::sort(sortedWanted.begin(), sortedWanted.end());
    if (sortedPresent != sortedWanted) {
        // A table of another shape is read by its column names as it is.
        CreatePatientListIndexes(database, Dialect::SQLite, &failure);
        return true;
    }

    const auto scalar = [&database](const QString& sql, qint64 otherwise) -> qint64 {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(sql) || !query.next()) {
            return otherwise;
        }
        return query.value(0).isNull() ? otherwise : query.value(0).toLongLong();
    };
    // Rows that other programs' foreign keys delete with a patient stay: the rewrite deletes
    // nothing anybody stored.
    const bool foreignKeys = scalar(QStringLiteral("PRAGMA foreign_keys"), 0) == 1;
    if (foreignKeys) {
        ExecOn(database, QStringLiteral("PRAGMA foreign_keys = OFF"), &failure);
    }
    ExecOn(database,
           QStringLiteral("PRAGMA busy_timeout = %1")
               .arg(std::min(kRearrangeBusyMilliseconds, ActionTimeOutSeconds() * 1000)),
           &failure);
    // The connection's page cache and deletion mode while the rows move, put back afterwards.
    const qint64 cacheSize = scalar(QStringLiteral("PRAGMA cache_size"), -2000);
    const qint64 secureDelete = scalar(QStringLiteral("PRAGMA secure_delete"), 0);
    const qint64 mapSize = scalar(QStringLiteral("PRAGMA mmap_size"), 0);
    const auto restore = [&] {
        QSqlError ignored;
        ExecOn(database,
               QStringLiteral("PRAGMA busy_timeout = %1").arg(ActionTimeOutSeconds() * 1000),
               &ignored);
        ExecOn(database, QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize), &ignored);
        ExecOn(database, QStringLiteral("PRAGMA secure_delete = %1").arg(secureDelete), &ignored);
        ExecOn(database, QStringLiteral("PRAGMA mmap_size = %1").arg(mapSize), &ignored);
        if (foreignKeys) {
            ExecOn(database, QStringLiteral("PRAGMA foreign_keys = ON"), &ignored);
        }
    };

    // A rewrite that failed on this file as it is now was said once and is not tried again.
    const QByteArray fingerprint = SchemaFingerprint(database);
    {
        QFile remembered(PathText(marker));
        if (!fingerprint.isEmpty() && remembered.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = remembered.read(64 * 1024).split('\n');
            if (lines.size() > 1 && lines[0] == "VelquinRearrangeFailure" &&
                lines[1] == fingerprint) {
                restore();
                return false;
            }
        }
    }

    // Every row copied in one transaction: SQLite makes the whole change, or none of it, even
    // when the program or the computer stops half-way. Each step copies rows to the new table
    // and deletes them from the old one, so the pages they free hold the next rows and the file
    // keeps its size.
    ShowLaunchProgress("Rearranging the patients table", false);
    QStringList names;
    for (const QString& column : wanted) {
        names << column;
    }
    const QString columns = names.join(QStringLiteral(", "));
    const QString scratch = QStringLiteral("VelquinPatientsRearranged");

    // why: the failure in the user's words; reason: SQLite's.
    const auto fail = [&](const QString& why, const QSqlError& reason) {
        QSqlQuery rollback(database);
        rollback.exec(QStringLiteral("ROLLBACK"));
        rollback.finish();
        restore();
        const bool passing = PassingFailure(reason);
        bool remembered = false;
        if (!passing && !fingerprint.isEmpty()) {
            QSaveFile save(PathText(marker));
            if (save.open(QIODevice::WriteOnly)) {
                save.write("VelquinRearrangeFailure\n" + fingerprint + '\n' + why.toUtf8() + ": " +
                           FailureText(reason).toUtf8() + '\n');
                remembered = save.commit();
            }
        }
        QString text = QStringLiteral("The patients table of ") + PathText(file) +
                       QStringLiteral(" could not be rearranged for a faster patient list: ") +
                       why + QStringLiteral(" (") + FailureText(reason) +
                       QStringLiteral("). The file is unchanged and holds every stored plan; "
                                      "Velquin uses it as it is");
        if (remembered) {
            text += QStringLiteral(" and does not try again until the file's tables, views, "
                                   "triggers or indexes change.");
        } else {
            text += QStringLiteral(" and tries again at the next start.");
        }
        ShowMessage(text.toStdString());
        return false;
    };

    // Until the commit the journal beside the file holds the old content of every page the rows
    // move into, so the disk needs about the file's size again, and a little for the list's
    // indexes. A disk without that room is not filled to find it out: other programs, and this
    // one's restore image, need what is left of it.
    {
        std::error_code spaceError;
        const std::uintmax_t size = fs::file_size(file, spaceError);
        const fs::space_info space =
            spaceError ? fs::space_info{} : fs::space(fs::absolute(file).parent_path(), spaceError);
        const std::uintmax_t needed = size + size / 8 + (1u << 20);
        if (!spaceError && space.available < needed) {
            const auto megabytes = [](std::uintmax_t bytes) {
                return QString::number((bytes + (1u << 20) - 1) >> 20);
            };
            return fail(QStringLiteral("its disk has ") + megabytes(space.available) +
                            QStringLiteral(" MB free and the rewrite needs about ") +
                            megabytes(needed) + QStringLiteral(" MB beside the file"),
                        QSqlError(QString(), QStringLiteral("database or disk is full"),
                                  QSqlError::StatementError, QStringLiteral("13")));
        }
    }

    if (!ExecOn(database, QStringLiteral("BEGIN IMMEDIATE"), &failure)) {
        const int code = failure.nativeErrorCode().toInt() & 0xff;
        return fail(code == 5 || code == 6 ? QStringLiteral("another program is using the file")
                                           : QStringLiteral("the file cannot be changed"),
                    failure);
    }

    std::vector<SchemaObject> kept;
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND ((type = "
                "'index' AND tbl_name = 'Patients' COLLATE NOCASE) OR type IN ('view', "
                "'trigger')) ORDER BY rowid"))) {
            return fail(QStringLiteral("its views, triggers and indexes could not be read"),
                        query.lastError());
        }
        while (query.next()) {
            kept.push_back(
                {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
        }
    }
    const auto quoted = [](const QString& name) {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    // All go before the copy: no trigger of another program sees the rows move, no view stands
    // in the way of the new table taking the old one's name, and no index of the old table is
    // kept up to date while its rows are deleted.
    for (const SchemaObject& object : kept) {
        const QString drop = QStringLiteral("DROP ") + object.type.toUpper() +
                             QStringLiteral(" IF EXISTS ") + quoted(object.name);
        if (!ExecOn(database, drop, &failure)) {
            return fail(QStringLiteral("the ") + object.type + QLatin1Char(' ') + object.name +
                            QStringLiteral(" could not be set aside"),
                        failure);
        }
    }

    if (!ExecOn(database, CreateSQLPatientsTableMessage(scratch), &failure)) {
        return fail(QStringLiteral("its new table could not be made"), failure);
    }
    const qint64 total = scalar(QStringLiteral("SELECT COUNT(*) FROM Patients"), -1);
    if (total < 0) {
        return fail(QStringLiteral("its rows could not be counted"), database.lastError());
    }
    const std::string totalText = GroupedCount(total);

    // The rows move in one pass, in steps of about the same number of bytes, each one statement
    // that copies them and one that deletes them, both prepared once. The step's rows and the
    // pages they free stay in a larger page cache meanwhile: the delete finds the rows the copy
    // has just read, and the pages spill to the file, with a sync of the journal before each
    // spill, a few times per hundred megabytes instead of every two. The old rows are read
    // through a map of the file, and the journal goes to the disk as it is written. A deleted
    // row's pages are not zeroed on the way: the next step's rows overwrite them, and the rows
    // are in the new table anyway. The indexes are made once, after the last row.
    std::error_code sizeError;
    const qint64 fileBytes = static_cast<qint64>(fs::file_size(file, sizeError));
    const qint64 cacheKiB = std::clamp<qint64>(fileBytes / kRearrangeCacheShareOfFile / 1024,
                                               kRearrangeLeastCacheKiB, kRearrangeMostCacheKiB);
    ExecOn(database, QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB), &failure);
    ExecOn(database, QStringLiteral("PRAGMA secure_delete = FAST"), &failure);
    ExecOn(database, QStringLiteral("PRAGMA mmap_size = %1").arg(kRearrangeMapBytes), &failure);
    const qint64 stepBytes =
        std::max<qint64>(1, std::min(kRearrangeStepBytes, fileBytes / kRearrangeStepShareOfFile));
    const qint64 rowBytes = std::max<qint64>(1, fileBytes / std::max<qint64>(1, total));
    const qint64 stepRows = std::clamp<qint64>(stepBytes / rowBytes, 1, 10000);
    QSqlQuery boundary(database);
    QSqlQuery copy(database);
    QSqlQuery remove(database);
    boundary.setForwardOnly(true);
    // Each row keeps its row id too, for a program that keeps it.
    if (!boundary.prepare(
            QStringLiteral("SELECT rowid FROM Patients ORDER BY rowid LIMIT 1 OFFSET ?")) ||
        !copy.prepare(QStringLiteral("INSERT INTO ") + scratch + QStringLiteral(" (rowid, ") +
                      columns + QStringLiteral(") SELECT rowid, ") + columns +
                      QStringLiteral(" FROM Patients WHERE rowid <= ? ORDER BY rowid")) ||
        !remove.prepare(QStringLiteral("DELETE FROM Patients WHERE rowid <= ?"))) {
        const QSqlError why = boundary.lastError().isValid() ? boundary.lastError()
                              : copy.lastError().isValid()   ? copy.lastError()
                                                             : remove.lastError();
        return fail(QStringLiteral("its rows could not be copied"), why);
    }
    JournalWriteBack journalWriteBack(file);
    qint64 copied = 0;
    // The launch window's clock times the rows and the time left; read once per step.
    const qint64 movingSince = LaunchClockNanoseconds();
    std::optional<qint64> shownAt;
    const auto due = [&shownAt](qint64 now) {
        return !shownAt || now - *shownAt >= kRearrangeProgressMilliseconds * 1000000;
    };
    while (copied < total) {
        // The last row id of this step; the rest of the table for the last step.
        boundary.bindValue(0, stepRows - 1);
        if (!boundary.exec()) {
            return fail(QStringLiteral("its rows could not be copied"), boundary.lastError());
        }
        const qint64 last = boundary.next() ? boundary.value(0).toLongLong()
                                            : std::numeric_limits<qint64>::max();
        boundary.finish();
        copy.bindValue(0, last);
        if (!copy.exec()) {
            return fail(QStringLiteral("its rows could not be copied"), copy.lastError());
        }
        const int moved = copy.numRowsAffected();
        remove.bindValue(0, last);
        if (!remove.exec()) {
            return fail(QStringLiteral("its rows could not be copied"), remove.lastError());
        }
        if (moved <= 0 || remove.numRowsAffected() != moved) {
            // The rows copied are not the rows the step takes from the old table.
            return fail(QStringLiteral("its rows could not be copied"),
                        PlainFailure(QStringLiteral("the copy does not hold every row")));
        }
        copied += moved;
        journalWriteBack.Start();
        const qint64 now = LaunchClockNanoseconds();
        if (due(now) || copied == total) {
            shownAt = now;
            // Short enough for the launch window's line with a million plans and minutes left.
            std::string line = "Rearranging plans: " + GroupedCount(copied) + " of " + totalText;
            if (copied < total) {
                // The rest of the rows at the pace of those moved so far, and what follows them.
                const double seconds = static_cast<double>(now - movingSince) / 1e9;
                const double perRow = seconds / static_cast<double>(copied);
                line += ", " + TimeLeftText(perRow * static_cast<double>(total - copied) +
                                            kRearrangeTailShare * perRow *
                                                static_cast<double>(total));
            }
            ShowLaunchProgress(line, false);
        }
    }
    copy.finish();
    remove.finish();
    journalWriteBack.Stop();
    const qint64 movedAt = LaunchClockNanoseconds();
    const double movedSeconds = static_cast<double>(movedAt - movingSince) / 1e9;
    // The copy holds every row, or the old table stays.
    if (copied != total || scalar(QStringLiteral("SELECT COUNT(*) FROM Patients"), -1) != 0 ||
        scalar(QStringLiteral("SELECT COUNT(*) FROM ") + scratch, -1) != total) {
        return fail(QStringLiteral("its rows could not be copied"),
                    PlainFailure(QStringLiteral("the copy does not hold every row")));
    }
    // What follows the rows, one statement at a time: the time left counts down as they go,
    // at the pace of those made so far once that says more, and the window paints meanwhile.
    const double tailSeconds = kRearrangeTailShare * movedSeconds;
    // The old table's drop with the new one's rename, what other programs added, the list's
    // indexes and the commit.
    std::size_t tailStatements = kept.size() + 2;
    std::size_t tailDone = 0;
    const auto showTail = [&](bool always) {
        const qint64 now = LaunchClockNanoseconds();
        if (!always && !due(now)) {
            return;
        }
        shownAt = now;
        const double spent = static_cast<double>(now - movedAt) / 1e9;
        double left = tailSeconds - spent;
        if (tailDone > 0 && tailDone < tailStatements) {
            left = std::max(left, spent / static_cast<double>(tailDone) *
                                      static_cast<double>(tailStatements - tailDone));
        }
        ShowLaunchProgress("Rearranging plans: indexing, " + TimeLeftText(left), false);
    };
    const QStringList listIndexes = PatientListIndexStatements(Dialect::SQLite);
    tailStatements += static_cast<std::size_t>(listIndexes.size());
    showTail(true);
    if (!ExecOn(database, QStringLiteral("DROP TABLE Patients"), &failure) ||
        !ExecOn(database,
                QStringLiteral("ALTER TABLE ") + scratch + QStringLiteral(" RENAME TO Patients"),
                &failure)) {
        return fail(QStringLiteral("its new table could not take the old one's place"), failure);
    }
    ++tailDone;
    showTail(false);
    // What other programs added, made again as they made it: indexes, then views, then the
    // triggers, which may be on the views.
    for (const char* type : {"index", "view", "trigger"}) {
        for (const SchemaObject& object : kept) {
            if (object.type != QLatin1String(type)) {
                continue;
            }
            if (!ExecOn(database, object.sql, &failure)) {
                return fail(QStringLiteral("the ") + object.type + QLatin1Char(' ') + object.name +
                                QStringLiteral(" that another program added could not be made "
                                               "again"),
                            failure);
            }
            ++tailDone;
            showTail(false);
        }
    }
    for (const QString& statement : listIndexes) {
        if (!ExecOn(database, statement, &failure)) {
            return fail(QStringLiteral("the patient list's indexes could not be made"), failure);
        }
        ++tailDone;
        showTail(false);
    }
    if (!ExecOn(database, QStringLiteral("COMMIT"), &failure)) {
        return fail(QStringLiteral("the change could not be written"), failure);
    }
    restore();
    // A file kept in write-ahead-log mode: the log that held the change is emptied, so the
    // rewrite does not stay on the disk twice.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_journal_mode WHERE journal_mode = "
                              "'wal'"),
               0) == 1) {
        ExecOn(database, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &failure);
    }
    fs::remove(marker, markerError);
    ShowLaunchProgress("Patients table rearranged", false);
    return true;
}

bool AppDatabase::ConnectToLocalDatabaseInPlaceOfServer() {
    const bool connected = ConnectToLocalDatabase();
    localInPlaceOfServer = connected;
    return connected;
}

bool AppDatabase::CreateLocalDatabaseFile() {
    if (!myLocalDB) {
        NewConnection(myLocalDB, QStringLiteral("QSQLITE"), QStringLiteral("local"));
    }
    std::error_code error;
    const fs::path folder = GetDataFolder();
    if (!fs::is_directory(folder, error)) {
        DisplayLocalDatabaseError(
            QStringLiteral("CreateLocalDatabaseFile"),
            PlainFailure(QStringLiteral("the data folder %1 does not exist").arg(PathText(folder))),
            false);
        return false;
    }
    const fs::path file = folder / kDefaultFileName.toStdString();
    const bool existed = fs::exists(file, error);
    if (!existed) {
        // The database holds every stored patient: created for the user alone. SQLite gives its
        // journal the same mode.
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    myLocalDB->close();
    myLocalDB->setDatabaseName(PathText(file));
    if (!myLocalDB->open()) {
        DisplayLocalDatabaseError(QStringLiteral("CreateLocalDatabaseFile"), myLocalDB->lastError(),
                                  false);
        return false;
    }
    QSqlError failure;
    if (!ExecOn(*myLocalDB, CreateSQLPatientsTableMessage(kPatients), &failure)) {
        ShowMessage(("DatabaseException from CreateLocalDatabaseFile: " + FailureText(failure))
                        .toStdString());
        // A file without its Patients table would be taken for a good one at the next start.
        myLocalDB->close();
        if (!existed) {
            QFile::remove(PathText(file));
        }
        return false;
    }
    // Without them the list is only slower.
    CreatePatientListIndexes(*myLocalDB, Dialect::SQLite, &failure);
    return true;
}

bool AppDatabase::CreateLocalNamesTable(const QString& table) {
    if (!myLocalDB || !IsStaffTable(table)) {
        return false;
    }
    QSqlError failure;
    if (!ExecOn(*myLocalDB, CreateSQLNamesTableMessage(table), &failure)) {
        ShowMessage(
            ("DatabaseException from CreateLocalNamesTable(" + table + "): " + FailureText(failure))
                .toStdString());
        return false;
    }
    return true;
}

bool AppDatabase::CreateRemoteTable(const QString& table, QSqlError* failure) {
    const QString sql = table == kPatients
                            ? CreateSQLPatientsTableMessage(table, Dialect::PostgreSQL)
                            : CreateSQLNamesTableMessage(table, Dialect::PostgreSQL);
    return ExecOn(*myRemoteDB, sql, failure);
}

namespace {

// The port the client library connects to when the settings name none.
constexpr int kPostgresPort = 5432;

} // namespace

bool AppDatabase::ConnectToRemoteDatabase() {
    if (CountNetworkInterfaces() <= 0) {
        return false;
    }
    const QString databaseName =
        gPrefs.databaseName.empty() ? kDefaultServerDatabase : FromStd(gPrefs.databaseName);

    std::optional<QSqlDatabase>& database =
        NewConnection(myRemoteDB, QStringLiteral("QPSQL"), QStringLiteral("remote"));
    ownSessionId.clear();
    localInPlaceOfServer = false;
    remoteTransaction = {};
    // The name is a connection parameter, never part of a statement.
    database->setDatabaseName(databaseName);

    PrefsClass defaults;
    defaults.InitDatabaseSettings();
    const PrefsClass& settings = gPrefsFound ? gPrefs : defaults;
    database->setHostName(FromStd(settings.databaseHost));
    database->setUserName(FromStd(settings.databaseUsername));
    database->setPassword(FromStd(settings.databasePassword));
    const int timeOut = ActionTimeOutSeconds();
    bool portOk = false;
    const int port = FromStd(gPrefs.databasePort).trimmed().toInt(&portOk);
    if (portOk && port > 0 && port <= 65535) {
        database->setPort(port);
    }
    database->setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=Velquin").arg(timeOut));

    // Made again within an action, the connection's failure is that action's one message.
    const DeadlineScope* watch = nullptr;
    const auto failed = [this, &watch](const QSqlError& failure) {
        ShowFailure("DatabaseException from ConnectToRemoteDatabase: " +
                    (watch != nullptr && watch->Passed() ? NoAnswerText() : FailureText(failure)));
        return false;
    };
    // A connection that cannot be made is told in words: what failed and which setting to
    // check, the server's own message after them.
    const auto notConnected = [&](const QString& clientMessage) {
        ShowFailure(QString::fromStdString(ServerConnectionFailureText(
            clientMessage.toStdString(), settings.databaseHost,
            portOk && port > 0 && port <= 65535 ? port : kPostgresPort, timeOut,
            settings.databaseUsername, databaseName.toStdString())));
        return false;
    };
    if (!database->open()) {
        const QSqlError failure = database->lastError();
        QString clientMessage = failure.databaseText().trimmed();
        if (clientMessage.isEmpty()) {
            clientMessage = failure.driverText().trimmed();
        }
        return notConnected(clientMessage);
    }
    const DeadlineScope scope(*this, true);
    watch = &scope;
    QSqlError failure;
    // The server ends every statement of this session that runs longer than the time-out.
    if (!ExecOn(*database, QStringLiteral("SET statement_timeout = %1").arg(timeOut * 1000),
                &failure)) {
        if (scope.Passed()) {
            return notConnected(QStringLiteral("the server did not answer"));
        }
        return failed(failure);
    }

    // The connection list: this program's own session only, found by its backend process.
    QSqlQuery connections(*database);
    if (!RunQuery(connections,
                  QStringLiteral("SELECT pg_backend_pid()::text AS id, "
                                 "COALESCE(host(inet_client_addr()), 'local') AS address, "
                                 "session_user::text AS username"),
                  {}, &failure)) {
        return failed(failure);
    }
    if (!connections.isSelect()) {
        Tell(QStringLiteral("Unable to get connections list from server"));
        return true;
    }
    if (connections.next()) {
        gRemoteConnectionID = connections.value("id").toString().toStdString();
        gRemoteAddress = connections.value("address").toString().toStdString();
        gRemoteUsername = connections.value("username").toString().toStdString();
        ownSessionId = FromStd(gRemoteConnectionID);
    }
    connections.finish();

    // The table list: base tables of the current schema of the connected database.
    QSqlQuery tables(*database);
    if (!RunQuery(tables,
                  QStringLiteral("SELECT table_name::text AS tablename "
                                 "FROM information_schema.tables "
                                 "WHERE table_catalog = current_database() "
                                 "AND table_schema = current_schema() "
                                 "AND table_type = 'BASE TABLE'"),
                  {}, &failure)) {
        return failed(failure);
    }
    if (!tables.isSelect()) {
        Tell(QStringLiteral("Unable to get list from server"));
        return true;
    }
    std::vector<bool> seen(TableNames().size(), false);
    while (tables.next()) {
        const QString listed = tables.value("tablename").toString();
        for (std::size_t i = 0; i < TableNames().size(); ++i) {
            if (listed.compare(TableNames()[i], Qt::CaseInsensitive) == 0) {
                seen[i] = true;
            }
        }
    }
    tables.finish();

    for (std::size_t i = 0; i < TableNames().size(); ++i) {
        if (seen[i]) {
            continue;
        }
        const QString& table = TableNames()[i];
        if (!CreateRemoteTable(table, &failure)) {
            return failed(failure);
        }
        Tell("Table " + table + " created on remote server");
    }
    // Made once for every workstation; a server that refuses them (another workstation making
    // them at this moment, a user without the right) only lists more slowly.
    QSqlQuery indexes(*database);
    if (RunQuery(indexes,
                 QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                "current_schema() AND indexname = 'patientscourse8start'"),
                 {}, &failure) &&
        indexes.next() && indexes.value(0).toInt() == 0) {
        indexes.finish();
        CreatePatientListIndexes(*database, Dialect::PostgreSQL, &failure);
    }
    return true;
}

int AppDatabase::ActiveDatabaseLocation() const {
    if (gPrefs.databaseLocation == kDatabaseServer && localInPlaceOfServer) {
        return kDatabaseLocalFile;
    }
    return gPrefs.databaseLocation;
}

bool AppDatabase::UsingLocalInPlaceOfServer() const {
    return gPrefs.databaseLocation == kDatabaseServer && localInPlaceOfServer;
}

void AppDatabase::CloseLocalDatabase() {
    Release(myLocalDB);
    localInPlaceOfServer = false;
}

bool AppDatabase::CloseRemoteConnection(const QString& id, QSqlError* failure) {
    if (!myRemoteDB) {
        *failure = PlainFailure(QStringLiteral("there is no connection to the SQL server"));
        return false;
    }
    if (id.isEmpty() || id != ownSessionId) {
        *failure = PlainFailure(QStringLiteral("connection %1 is not this program's").arg(id));
        return false;
    }
    myRemoteDB->close();
    ownSessionId.clear();
    return true;
}

void AppDatabase::ReleaseRemoteDatabase() {
    Release(myRemoteDB);
    ownSessionId.clear();
}

bool AppDatabase::ResetConnections() {
    localInPlaceOfServer = false;
    remoteLost = false;
    localTransaction = {};
    remoteTransaction = {};
    *reconnectHeld = false;
    if (myLocalDB) {
        Release(myLocalDB);
        gLocalConnected = false;
    }
    if (myRemoteDB) {
        // This program's own session always ends, whether or not the server named its id.
        QSqlError failure;
        if (!ownSessionId.isEmpty() && FromStd(gRemoteConnectionID) == ownSessionId &&
            !CloseRemoteConnection(ownSessionId, &failure)) {
            ShowMessage(("Error closing connection: " + FailureText(failure)).toStdString());
        }
        ReleaseRemoteDatabase();
        gRemoteConnectionID.clear();
        gRemoteConnected = false;
    }
    switch (gPrefs.databaseLocation) {
    case kDatabaseLocalFile:
        gLocalConnected = ConnectToLocalDatabase();
        return gLocalConnected;
    case kDatabaseServer:
        gRemoteConnected = ConnectToRemoteDatabase();
        return gRemoteConnected;
    default:
        return false;
    }
}

void AppDatabase::CloseAtShutDown() {
    if (myLocalDB) {
        myLocalDB->close();
    }
    if (myRemoteDB && !gRemoteConnectionID.empty()) {
        QSqlError failure;
        if (!CloseRemoteConnection(FromStd(gRemoteConnectionID), &failure)) {
            ShowMessage(("Error closing connection: " + FailureText(failure)).toStdString());
        }
    }
}

// --- Data operations ------------------------------------------------------------------------

AppDatabase::Target AppDatabase::SelectTarget(bool mayReconnect) {
    Target target;
    switch (ActiveDatabaseLocation()) {
    case kDatabaseLocalFile:
        if (gLocalConnected && myLocalDB) {
            target.database = &*myLocalDB;
        }
        break;
    case kDatabaseServer:
        target.remote = true;
        if (mayReconnect && remoteLost && !gRemoteConnected && !remoteTransaction.open &&
            !*reconnectHeld) {
            TryReconnect();
        }
        if (gRemoteConnected && myRemoteDB) {
            target.database = &*myRemoteDB;
        }
        break;
    default:
        target.recognized = false;
        break;
    }
    return target;
}

QString AppDatabase::WithOutcome(QString message, bool unconfirmed) const {
    if (outcome != nullptr) {
        const QString& consequence = unconfirmed && !outcome->unconfirmed.isEmpty()
                                         ? outcome->unconfirmed
                                         : outcome->notDone;
        if (!consequence.isEmpty()) {
            message += QStringLiteral("\n\n") + consequence;
        }
    }
    return message;
}

void AppDatabase::ShowFailure(const QString& message) {
    Tell(WithOutcome(message, false));
}

void AppDatabase::ReportDataFailure(const Target& target, const QString& what,
                                    const QSqlError& failure, bool overdue, bool commit) {
    if (!target.remote) {
        ShowFailure("Local databaseException from " + what + ": " + FailureText(failure));
        return;
    }
    if (overdue) {
        MarkRemoteConnectionLost(what, NoAnswerText(), commit);
        return;
    }
    if (RemoteSessionBroken(failure)) {
        MarkRemoteConnectionLost(what, RemoteFailureText(failure), commit);
        return;
    }
    ShowFailure("Remote databaseException from " + what + ": " + RemoteFailureText(failure));
}

bool AppDatabase::RemoteSessionBroken(const QSqlError& failure) const {
    if (myRemoteDB) {
        // The driver closes a connection that the client library found broken.
        if (!myRemoteDB->isOpen()) {
            return true;
        }
        const PGconn* connection = ClientConnection(*myRemoteDB);
        if (connection != nullptr && ClientConnectionBad(connection)) {
            return true;
        }
    }
    // Class 08: connection exceptions; 57P01-57P03: the server is shutting down or restarting.
    const QString state = failure.nativeErrorCode().trimmed();
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
           state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

QString AppDatabase::RemoteFailureText(const QSqlError& failure) const {
    QString number = failure.nativeErrorCode().trimmed();
    if (number.isEmpty()) {
        number = QStringLiteral("0");
    }
    QString text = failure.databaseText().trimmed();
    // The driver ends the server's text with the SQLSTATE in brackets, "()" when it has none.
    const QString state = QStringLiteral("(%1)").arg(failure.nativeErrorCode().trimmed());
    if (text.endsWith(state)) {
        text = text.left(text.size() - state.size()).trimmed();
    }
    if (text.isEmpty()) {
        text = failure.driverText().trimmed();
    }
    if (text.isEmpty() && myRemoteDB) {
        if (const PGconn* connection = ClientConnection(*myRemoteDB)) {
            text = QString::fromLocal8Bit(ClientErrorMessage(connection).c_str()).trimmed();
        }
    }
    if (text.isEmpty()) {
        text = myRemoteDB && !myRemoteDB->isOpen()
                   ? QStringLiteral("the connection to the server is closed")
                   : QStringLiteral("the server gave no reason");
    }
    return number + QStringLiteral(", ") + text;
}

void AppDatabase::MarkRemoteConnectionLost(const QString& what, const QString& reason,
                                           bool unconfirmed) {
    const QString message =
        WithOutcome("Remote databaseException from " + what + ": " + reason, unconfirmed) +
        QStringLiteral("\n\nThe connection to the SQL server was lost. "
                       "Velquin connects again at the next database action.");
    // The session is gone with its id: nothing is left to close on the server.
    gRemoteConnected = false;
    remoteLost = true;
    ownSessionId.clear();
    gRemoteConnectionID.clear();
    *reconnectHeld = true;
    Tell(message);
    // Released only once the message box has closed: its own event loop must not let the
    // rest of this action reconnect.
    HoldReconnectUntilNextEvent();
}

void AppDatabase::HoldReconnectUntilNextEvent() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        *reconnectHeld = false;
        return;
    }
    *reconnectHeld = true;
    std::weak_ptr<bool> held = reconnectHeld;
    QMetaObject::invokeMethod(
        application,
        [held] {
            if (const std::shared_ptr<bool> flag = held.lock()) {
                *flag = false;
            }
        },
        Qt::QueuedConnection);
}

bool AppDatabase::TryReconnect() {
    *reconnectHeld = true;
    // The action was promised a new connection: where none can be tried, it says why.
    if (CountNetworkInterfaces() <= 0) {
        ShowFailure(QStringLiteral("Velquin could not connect to the database server ") +
                    FromStd(gPrefs.databaseHost) +
                    QStringLiteral(": this computer has no network connection. Velquin connects "
                                   "again at the next database action."));
        HoldReconnectUntilNextEvent();
        return false;
    }
    if (ConnectToRemoteDatabase()) {
        gRemoteConnected = true;
        remoteLost = false;
        *reconnectHeld = false;
        return true;
    }
    HoldReconnectUntilNextEvent();
    return false;
}

AppDatabase::TransactionState& AppDatabase::TransactionOf(const Target& target) {
    return target.remote ? remoteTransaction : localTransaction;
}

void AppDatabase::NoteTransactionStatement(const Target& target, const QString& sql) {
    if (IsTransactionStart(sql)) {
        TransactionOf(target) = {true, false};
    }
}

bool AppDatabase::MayRun(const Target& target, const QString& sql) {
    TransactionState& transaction = TransactionOf(target);
    if (!transaction.abandoned) {
        return true;
    }
    if (IsTransactionStart(sql)) {
        // The caller has moved on to a new transaction; the abandoned one is long over.
        transaction = {};
        return true;
    }
    return false;
}

void AppDatabase::Tell(const QString& message) {
    // The user may read as long as they like: no deadline runs while no statement does. An
    // action that another event starts while the message is open watches its own statements.
    const int depth = deadlineDepth;
    deadlineDepth = 0;
    if (depth > 0 && deadline) {
        deadline->Disarm();
    }
    ShowMessage(message.toStdString());
    deadlineDepth = depth;
    if (depth > 0) {
        ArmDeadline();
    }
}

void AppDatabase::ArmDeadline() {
    // The current connection's socket: a message's event loop may have connected again.
    const PGconn* connection = myRemoteDB ? ClientConnection(*myRemoteDB) : nullptr;
    const int socket = connection != nullptr ? ClientSocket(connection) : -1;
    if (socket < 0) {
        return;
    }
    if (!deadline) {
        deadline = std::make_unique<AnswerDeadline>();
    }
    // The server's own statement time-out answers first while the server runs; the session is
    // cut only when it does not answer at all.
    deadline->Arm(socket, std::chrono::seconds(ActionTimeOutSeconds()) + std::chrono::seconds(2));
}

AppDatabase::DeadlineScope::DeadlineScope(AppDatabase& owner, bool remote) : database(owner) {
    if (!remote || !database.myRemoteDB) {
        return;
    }
    armed = true;
    if (database.deadlineDepth++ == 0) {
        database.ArmDeadline();
    }
}

AppDatabase::DeadlineScope::~DeadlineScope() {
    if (armed && --database.deadlineDepth == 0 && database.deadline) {
        database.deadline->Disarm();
    }
}

bool AppDatabase::DeadlineScope::Passed() const {
    return armed && database.deadline && database.deadline->Passed();
}

void AppDatabase::FailStatement(const Target& target, const QString& what, const QSqlError& failure,
                                bool overdue) {
    TransactionState& transaction = TransactionOf(target);
    const bool broken = target.remote && (overdue || RemoteSessionBroken(failure));
    if (transaction.open && !broken) {
        // Before anything else reaches the server: in an aborted transaction it would refuse
        // even the freeing of the failed statement, which would then stay in the session.
        QSqlQuery rollback(*target.database);
        QSqlError ignored;
        // Still open when even that failed: the caller's own rollback then tries again.
        transaction = {!RunQuery(rollback, QStringLiteral("ROLLBACK"), {}, &ignored), true};
    }
    ReportDataFailure(target, what, failure, overdue);
}

bool AppDatabase::MySQLSelect(const QString& caller, const QString& sql,
                              std::optional<SqlRowSet>& rows, const QVariantList& values) {
    rows.reset();
    SqlRowSet result;
    // A connection lost while the rows are read ends the walk early: it is reported, and
    // nothing is kept.
    if (!MySQLSelectEach(caller, sql, values,
                         [&result](const QSqlQuery& row) { result.push_back(row.record()); })) {
        return false;
    }
    rows = std::move(result);
    return true;
}

bool AppDatabase::MySQLSelectEach(const QString& caller, const QString& sql,
                                  const QVariantList& values,
                                  const std::function<void(const QSqlQuery&)>& eachRow) {
    const Target target = SelectTarget();
    if (!target.recognized) {
        ShowMessage("MySQLSelect error: database location constant not recognized");
        return false;
    }
    if (target.database == nullptr || !MayRun(target, sql)) {
        return false;
    }
    const QString what = "MySQLSelect (called by " + caller + ")";
    const DeadlineScope scope(*this, target.remote);
    QSqlQuery query(*target.database);
    QSqlError failure;
    if (!RunQuery(query, sql, values, &failure)) {
        FailStatement(target, what, failure, scope.Passed());
        return false;
    }
    if (!query.isSelect()) {
        return false;
    }
    while (query.next()) {
        eachRow(query);
    }
    if (query.lastError().isValid()) {
        FailStatement(target, what, query.lastError(), scope.Passed());
        return false;
    }
    return true;
}

bool AppDatabase::MySQLExecute(const QString& sql, const QVariantList& values) {
    // A new transaction in a later action: the broken session's one is long gone.
    if (remoteLost && remoteTransaction.open && !*reconnectHeld && IsTransactionStart(sql)) {
        remoteTransaction = {};
    }
    const Target target = SelectTarget();
    if (!target.recognized) {
        ShowMessage("MySQLExecute error: database location constant not recognized");
        return false;
    }
    if (target.database == nullptr || !MayRun(target, sql)) {
        return false;
    }
    const DeadlineScope scope(*this, target.remote);
    QSqlQuery query(*target.database);
    QSqlError failure;
    if (!RunQuery(query, sql, values, &failure)) {
        FailStatement(target, QStringLiteral("MySQLExecute"), failure, scope.Passed());
        return false;
    }
    NoteTransactionStatement(target, sql);
    return true;
}

bool AppDatabase::MySQLCommit() {
    return EndTransaction("MySQLCommit", true);
}

bool AppDatabase::MySQLRollback() {
    return EndTransaction("MySQLRollback", false);
}

bool AppDatabase::EndTransaction(const char* operation, bool commit) {
    // Ending a transaction never reconnects: a new session would not hold it.
    const Target target = SelectTarget(false);
    if (!target.recognized) {
        ShowMessage(std::string(operation) + " error: database location constant not recognized");
        return false;
    }
    if (target.remote && remoteLost) {
        // The server discarded the broken session's transaction; the user has been told.
        const bool wasOpen = remoteTransaction.open;
        remoteTransaction = {};
        return wasOpen && !commit;
    }
    if (target.database == nullptr) {
        return false;
    }
    const DeadlineScope scope(*this, target.remote);
    TransactionState& transaction = TransactionOf(target);
    if (transaction.abandoned) {
        // Rolled back when its statement failed, and told then.
        if (transaction.open) {
            QSqlQuery rollback(*target.database);
            QSqlError ignored;
            RunQuery(rollback, QStringLiteral("ROLLBACK"), {}, &ignored);
        }
        transaction = {};
        return !commit;
    }
    QSqlQuery query(*target.database);
    QSqlError failure;
    // Run as a statement, so that a failure carries the database's own code.
    if (RunQuery(query, commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {},
                 &failure)) {
        transaction = {};
        return true;
    }
    const bool overdue = scope.Passed();
    const bool broken = target.remote && (overdue || RemoteSessionBroken(failure));
    if (!broken) {
        if (commit && transaction.open) {
            // The local file keeps a transaction whose commit failed; the server has ended it
            // already and only notes the extra rollback.
            QSqlQuery rollback(*target.database);
            QSqlError ignored;
            transaction = {!RunQuery(rollback, QStringLiteral("ROLLBACK"), {}, &ignored), true};
        } else {
            transaction = {};
        }
    }
    // A broken session keeps the mark: the caller's rollback then succeeds quietly.
    ReportDataFailure(target, QLatin1String(operation), failure, overdue, commit);
    return false;
}

bool AppDatabase::MyInsertRecord(const QString& table, const SqlInsertRow& row) {
    return InsertRow(table, row, false);
}

bool AppDatabase::MyInsertOrReplaceRecord(const QString& table, const SqlInsertRow& row) {
    return InsertRow(table, row, true);
}

bool AppDatabase::InsertRow(const QString& table, const SqlInsertRow& row, bool replace) {
    // Both are the row insertion to the user.
    const QString what = QStringLiteral("MyInsertRecord");
    const Target target = SelectTarget();
    if (!target.recognized) {
        ShowMessage(what.toStdString() + " error: database location constant not recognized");
        return false;
    }
    if (target.database == nullptr || !MayRun(target, QString())) {
        return false;
    }
    // Identifiers only from the fixed table definitions.
    const std::vector<QString> known = ColumnNames(table);
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto& [column, value] : row) {
        if (std::find(known.begin(), known.end(), column) == known.end() ||
            columns.contains(column)) {
            ReportDataFailure(target, what,
                              PlainFailure("no column " + column + " in table " + table));
            return false;
        }
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    if (columns.isEmpty()) {
        ReportDataFailure(target, what, PlainFailure("no values to insert into " + table));
        return false;
    }
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                  columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  marks.join(QStringLiteral(", ")) + ')';
    if (replace) {
        if (!columns.contains(known.front())) {
            ReportDataFailure(target, what,
                              PlainFailure("no " + known.front() + " for the row of " + table));
            return false;
        }
        // Every other column takes the new row's value, empty where the row has none, as a
        // replaced row would be.
        QStringList updates;
        for (std::size_t i = 1; i < known.size(); ++i) {
            updates << known[i] + QStringLiteral(" = excluded.") + known[i];
        }
        sql += QStringLiteral(" ON CONFLICT (") + known.front() +
               QStringLiteral(") DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    }
    const DeadlineScope scope(*this, target.remote);
    QSqlQuery query(*target.database);
    QSqlError failure;
    if (!RunQuery(query, sql, values, &failure)) {
        FailStatement(target, what, failure, scope.Passed());
        return false;
    }
    return true;
}

AppDatabase::ActionOutcome::ActionOutcome(AppDatabase& owner, QString whenNotDone,
                                          QString whenUnconfirmed)
    : database(owner), outer(owner.outcome), notDone(std::move(whenNotDone)),
      unconfirmed(std::move(whenUnconfirmed)) {
    database.outcome = this;
}

AppDatabase::ActionOutcome::~ActionOutcome() {
    database.outcome = outer;
}

// --- Error reporting ------------------------------------------------------------------------

void AppDatabase::DisplayLocalDatabaseError(const QString& where, const QSqlError& failure,
                                            bool rollback) {
    ShowMessage(("Local database error from " + where + ": " + FailureText(failure)).toStdString());
    if (rollback && myLocalDB && myLocalDB->isOpen()) {
        myLocalDB->rollback();
    }
}

void AppDatabase::DisplayRemoteDatabaseError(const QString& where, const QSqlError& failure,
                                             bool rollback) {
    ShowMessage(
        ("Remote database error from " + where + ": " + FailureText(failure)).toStdString());
    if (rollback && myRemoteDB && myRemoteDB->isOpen()) {
        myRemoteDB->rollback();
    }
    HandleRemoteDatabaseError(where);
}

void AppDatabase::HandleRemoteDatabaseError(const QString& /*where*/) {
    if (myRemoteDB && !gRemoteConnectionID.empty()) {
        QSqlError failure;
        if (CloseRemoteConnection(FromStd(gRemoteConnectionID), &failure)) {
            ShowMessage("The connection to the SQL server has been closed, try reconnecting in "
                        "Velquin preferences.");
        } else {
            ShowMessage(
                ("Error closing connection to SQL server: " + FailureText(failure)).toStdString());
        }
    }
    gRemoteConnected = false;
}
