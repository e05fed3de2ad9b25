#include "storage/PatientList.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "storage/AppDatabase.h"
#include "storage/StoredYes.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string_view>
#include <tuple>

namespace {

constexpr int kSlots = 8;
const QString kNotIncluded = QStringLiteral("not included");

QString Slot(int n, const char* column) {
    return QStringLiteral("Course%1").arg(n) + QLatin1String(column);
}

// A slot's name, start and plan, in that order, as the statements select them. The name and
// start of a slot marked "not included" come as nulls, so that the rows carry no text for slots
// that are never shown (IncludedCourses drops them, as it drops a slot without a start). Only
// the mark itself is caught there, whatever collation the column was given (one that ignores
// trailing spaces is held off by the length); a title that differs from it in case or spacing
// comes whole and IncludedCourses judges it.
void AddSlotColumns(QStringList& columns, int n) {
    const QString marked = QStringLiteral("CASE WHEN %1 = '%2' AND length(%1) = %3 THEN NULL "
                                          "ELSE %4 END");
    for (const char* column : {"Name", "Date"}) {
        columns << marked.arg(Slot(n, "Name"), kNotIncluded)
                       .arg(kNotIncluded.size())
                       .arg(Slot(n, column));
    }
    columns << Slot(n, "Plan");
}

// The columns the window shows; the plan image and the other patient fields are left out.
QString ListColumns() {
    QStringList columns = {"Filename", "Name",     "ID",      "Site",    "Revision",
                           "Doctor",   "Resident", "Planner", "EmailOK", "EmailCC"};
    for (int n = 1; n <= kSlots; ++n) {
        AddSlotColumns(columns, n);
    }
    return columns.join(QStringLiteral(", "));
}

// Any included slot whose start lies in [?, ?); the two values are appended for each slot.
QString AnySlotInWindow(const DateWindow& window, QVariantList& values) {
    QStringList alternatives;
    for (int n = 1; n <= kSlots; ++n) {
        alternatives << QStringLiteral("((%1 <> '%2') AND (%3 >= ?) AND (%3 < ?))")
                            .arg(Slot(n, "Name"), kNotIncluded, Slot(n, "Date"));
        values << DatabaseDateText(window.first) << DatabaseDateText(window.end);
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// A date column as either database returns it: a date (server) or its text (local file).
QDate StoredDay(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDate) {
        return value.toDate();
    }
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// The slots' name, date and plan columns follow one another from firstSlot on, as the
// statements select them; read by position, as ten thousand rows are read at a time.
template <typename Row>
std::vector<StoredCourseStart> IncludedCourses(const Row& record, int firstSlot) {
    std::vector<StoredCourseStart> courses;
    courses.reserve(kSlots);
    for (int n = 1; n <= kSlots; ++n) {
        const int column = firstSlot + 3 * (n - 1);
        QString name = record.value(column).toString();
        if (name.compare(kNotIncluded, Qt::CaseInsensitive) == 0) {
            continue;
        }
        const QDate day = StoredDay(record.value(column + 1));
        // A slot without a readable start has nothing to show.
        if (!day.isValid()) {
            continue;
        }
        courses.push_back({day, std::move(name), record.value(column + 2).toBool(), n});
    }
    std::stable_sort(
        courses.begin(), courses.end(),
        [](const StoredCourseStart& a, const StoredCourseStart& b) { return a.day < b.day; });
    return courses;
}

bool Connected(AppDatabase*& database) {
    database = AppDatabase::Instance();
    if (database == nullptr) {
        return false;
    }
    switch (database->ActiveDatabaseLocation()) {
    case kDatabaseLocalFile:
        return gLocalConnected && database->HasLocalDatabase();
    case kDatabaseServer:
        return gRemoteConnected && database->HasRemoteDatabase();
    default:
        return false;
    }
}

// Connected, or a server session that broke during this run: the action's first statement
// connects again, or says why it could not.
bool ConnectedOrReconnecting(AppDatabase*& database) {
    return Connected(database) ||
           (database != nullptr && database->ActiveDatabaseLocation() == kDatabaseServer &&
            database->RemoteConnectionLost());
}

} // namespace

std::optional<QDate> ParseDatabaseDate(const QString& text) {
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) {
        return std::nullopt;
    }
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const QDate day(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!day.isValid() || day.year() < 1) {
        return std::nullopt;
    }
    return day;
}

QString DatabaseDateText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<DateWindow> PatientListWindow(const PatientListFilter& filter, const QDate& today,
                                            QString* error) {
    if (filter.firstDayIndex == 0) {
        return std::nullopt;
    }
    const auto notADate = [error](const QString& text) {
        if (error) {
            *error = QStringLiteral("\"%1\" is not a date. Type the date as year-month-day, "
                                    "for example %2.")
                         .arg(text, QStringLiteral("2024-03-01"));
        }
        return std::nullopt;
    };
    DateWindow window;
    switch (filter.firstDayIndex) {
    case 2:
        window.first = QDate(today.year(), today.month(), 1);
        break;
    case 3: {
        const std::optional<QDate> typed = ParseDatabaseDate(filter.firstDay.trimmed());
        if (!typed) {
            return notADate(filter.firstDay);
        }
        window.first = *typed;
        break;
    }
    default:
        window.first = today;
        break;
    }
    switch (filter.lastDayIndex) {
    case 0:
        window.end = today.addYears(1);
        break;
    case 1: {
        const std::optional<QDate> typed = ParseDatabaseDate(filter.lastDay.trimmed());
        if (!typed) {
            return notADate(filter.lastDay);
        }
        // The typed day is part of the window, like the day a look-ahead row writes.
        window.end = typed->addDays(1);
        break;
    }
    default: {
        // "n days from <typed day>" counts from the typed first day, as its label says; every
        // other first day counts from today.
        const QDate from = filter.firstDayIndex == 3 ? window.first : today;
        window.end = from.addDays(std::clamp(filter.lookAheadDays, 0, 36500) + 1);
        break;
    }
    }
    if (window.end <= window.first) {
        if (error) {
            *error =
                QStringLiteral("The last day, %1, is before the first day, %2: no course can "
                               "lie between them.")
                    .arg(DatabaseDateText(window.end.addDays(-1)), DatabaseDateText(window.first));
        }
        return std::nullopt;
    }
    return window;
}

namespace {

// The filter's conditions, joined by AND, with their values appended; empty for no condition.
// *dated tells whether they hold a date window.
QString FilterConditions(const PatientListFilter& filter, const QDate& today, BoundQuery& query,
                         bool* dated = nullptr) {
    QStringList conditions;
    const struct {
        const char* column;
        const std::optional<QString>& value;
    } staff[] = {
        {"Doctor", filter.doctor}, {"Resident", filter.resident}, {"Planner", filter.planner}};
    for (const auto& person : staff) {
        if (person.value) {
            conditions << QStringLiteral("(%1 = ?)").arg(QLatin1String(person.column));
            query.values << *person.value;
        }
    }
    const std::optional<DateWindow> window = PatientListWindow(filter, today, &query.error);
    if (!query.error.isEmpty()) {
        return QString();
    }
    if (window) {
        conditions << AnySlotInWindow(*window, query.values);
    }
    if (dated) {
        *dated = window.has_value();
    }
    return conditions.join(QStringLiteral(" AND "));
}

// The columns of ListColumns; after them, a row of the local file carries the columns that
// place it in the list's order, and a counted read on the server, which takes no order's
// columns, the list's count.
constexpr int kListColumns = 10 + 3 * kSlots;
constexpr int kSortKeyColumn = kListColumns;
constexpr int kServerCountColumn = kListColumns;
QString SortKeyColumns() {
    return QStringLiteral(", CAST(Name AS BLOB), CAST(Filename AS BLOB), rowid");
}

// A stored value as the list shows it: a text or a blob as UTF-8, each byte sequence that is not
// UTF-8 replaced by the replacement character; a number as its digits.
QString ReadableText(const QVariant& stored, const QVariant& bytes) {
    switch (stored.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QString::fromUtf8(bytes.toByteArray());
    default:
        return stored.toString();
    }
}

// A stored value for its place in the order: a text as its bytes.
std::pair<QVariant, bool> ExactValue(const QVariant& stored, const QVariant& bytes) {
    if (stored.metaType().id() == QMetaType::QString) {
        return {bytes.toByteArray(), true};
    }
    return {stored, false};
}

PatientListRow ListRow(const QSqlQuery& record, bool sortKey) {
    PatientListRow row;
    row.key = record.value(0).toString();
    row.name = record.value(1).toString();
    if (sortKey) {
        const QVariant name = record.value(1);
        const QVariant key = record.value(0);
        row.name = ReadableText(name, record.value(kSortKeyColumn));
        StoredSortKey place;
        std::tie(place.name, place.nameIsText) = ExactValue(name, record.value(kSortKeyColumn));
        std::tie(place.key, place.keyIsText) = ExactValue(key, record.value(kSortKeyColumn + 1));
        place.rowId = record.value(kSortKeyColumn + 2).toLongLong();
        row.sortKey = std::move(place);
    }
    row.id = record.value(2).toString();
    row.site = record.value(3).toString();
    row.revision = record.value(4).toString();
    row.doctor = record.value(5).toString();
    row.resident = record.value(6).toString();
    row.planner = record.value(7).toString();
    row.emailOK = StoredYes(record.value(8));
    row.emailCC = record.value(9).toString();
    row.courses = IncludedCourses(record, 10);
    return row;
}

} // namespace

BoundQuery PatientListQuery(const PatientListFilter& filter, const QDate& today, bool server,
                            const std::optional<PatientListPosition>& after, int limit) {
    return PatientListQuery(filter, today, server, PatientListRead{after, false, 0, limit});
}

BoundQuery PatientListQuery(const PatientListFilter& filter, const QDate& today, bool server,
                            const PatientListRead& read) {
    const std::optional<PatientListPosition>& after = read.from;
    // Backward, each term of the order is read descending and a position is passed going down.
    const QString past = read.backward ? QStringLiteral(") < (") : QStringLiteral(") > (");
    const QString direction = read.backward ? QStringLiteral(" DESC") : QString();
    using Dialect = AppDatabase::Dialect;
    const Dialect dialect = server ? Dialect::PostgreSQL : Dialect::SQLite;
    BoundQuery query;
    bool dated = false;
    QString conditions = FilterConditions(filter, today, query, &dated);
    if (!query.error.isEmpty()) {
        return query;
    }
    // The count of every row the filter lists, whatever the read takes of them; its values come
    // first, as its subquery stands in the select list.
    QString counted;
    QVariantList values;
    if (read.counted) {
        counted = QStringLiteral(", (SELECT COUNT(*) FROM Patients") +
                  (conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions) +
                  QLatin1Char(')');
        values = query.values;
    }
    // The local file reads a date window through the slots' start indexes and sorts the rows it
    // finds; taking the order's index instead, SQLite would walk every row of the table outside
    // the window. So the order's terms are written there as expressions that index does not hold
    // (the same order); the server weighs both ways by its statistics.
    const bool byStart = dated && !server;
    const QString name = AppDatabase::PatientNameOrder(dialect, byStart ? QStringLiteral("+Name")
                                                                        : QStringLiteral("Name"));
    const QString key =
        (byStart ? QStringLiteral("+") : QString()) + AppDatabase::PatientKeyOrder(dialect);
    // On the local file the row id ends the order, and a position read from it is bound exactly
    // as stored.
    const QString rowId = server ? QString() : QStringLiteral(", rowid");
    if (after) {
        // The position's own name, ordered as the column is: a row value, so that the order's
        // index finds the first row after it.
        QString beyond;
        if (after->stored && !server) {
            const StoredSortKey& at = *after->stored;
            const auto bound = [&query](const QVariant& value, bool text) {
                if (text && !value.toByteArray().isEmpty()) {
                    // The text's own bytes, not their reading as UTF-8 and back.
                    query.values << value;
                    return QStringLiteral("CAST(? AS TEXT)");
                }
                if (text) {
                    query.values << QStringLiteral("");
                    return QStringLiteral("?");
                }
                if (value.metaType().id() == QMetaType::QByteArray &&
                    value.toByteArray().isEmpty()) {
                    // An empty blob, which a bound empty byte array would make a null.
                    return QStringLiteral("CAST('' AS BLOB)");
                }
                query.values << value;
                return QStringLiteral("?");
            };
            const QString storedName = bound(at.name, at.nameIsText);
            const QString storedKey = bound(at.key, at.keyIsText);
            query.values << at.rowId;
            beyond = QStringLiteral("((") + name + QStringLiteral(", ") + key + rowId + past +
                     AppDatabase::PatientNameOrder(dialect, storedName) + QStringLiteral(", ") +
                     storedKey + QStringLiteral(", ?))");
        } else {
            beyond = QStringLiteral("((") + name + QStringLiteral(", ") + key + past +
                     AppDatabase::PatientNameOrder(dialect, QStringLiteral("?")) +
                     QStringLiteral(", ?))");
            query.values << after->name << after->key;
        }
        conditions = conditions.isEmpty() ? beyond : conditions + QStringLiteral(" AND ") + beyond;
    }
    query.sql = QStringLiteral("SELECT ") + ListColumns() +
                (server ? QString() : SortKeyColumns()) + counted +
                QStringLiteral(" FROM Patients");
    if (read.counted) {
        query.values = values + query.values;
    }
    if (!conditions.isEmpty()) {
        query.sql += QStringLiteral(" WHERE ") + conditions;
    }
    query.sql += QStringLiteral(" ORDER BY ") + name + direction + QStringLiteral(", ") + key +
                 direction + (server ? QString() : rowId + direction);
    if (read.limit > 0) {
        query.sql += QStringLiteral(" LIMIT ?");
        query.values << read.limit;
    } else if (read.offset > 0 && !server) {
        // The local file skips rows only within a limit; -1 is none.
        query.sql += QStringLiteral(" LIMIT -1");
    }
    if (read.offset > 0) {
        query.sql += QStringLiteral(" OFFSET ?");
        query.values << read.offset;
    }
    return query;
}

BoundQuery PatientListCountQuery(const PatientListFilter& filter, const QDate& today) {
    BoundQuery query;
    const QString conditions = FilterConditions(filter, today, query);
    if (!query.error.isEmpty()) {
        return query;
    }
    query.sql = QStringLiteral("SELECT COUNT(*) FROM Patients");
    if (!conditions.isEmpty()) {
        query.sql += QStringLiteral(" WHERE ") + conditions;
    }
    return query;
}

namespace {

// Runs a list statement, each row read as the list shows it, into rows. False when it could not
// run (the database layer has said why); rows is then untouched.
bool ReadListRows(AppDatabase& database, bool server, const BoundQuery& query,
                  std::vector<PatientListRow>& rows, std::size_t expected, const char* caller) {
    std::vector<PatientListRow> fetched;
    fetched.reserve(expected);
    if (!database.MySQLSelectEach(caller, query.sql, query.values,
                                  [&fetched, server](const QSqlQuery& record) {
                                      fetched.push_back(ListRow(record, !server));
                                  })) {
        return false;
    }
    rows = std::move(fetched);
    return true;
}

bool OnServer(const AppDatabase* database) {
    return database != nullptr && database->ActiveDialect() == AppDatabase::Dialect::PostgreSQL;
}

bool ReportError(const BoundQuery& query, QString* error) {
    if (query.error.isEmpty()) {
        return false;
    }
    if (error) {
        *error = query.error;
    }
    return true;
}

} // namespace

bool FetchPatientListPage(const PatientListFilter& filter, const QDate& today,
                          const std::optional<PatientListPosition>& after, int limit,
                          std::vector<PatientListRow>& rows, bool& more, QString* error,
                          const char* caller) {
    AppDatabase* database = AppDatabase::Instance();
    const bool server = OnServer(database);
    // One row beyond the page tells whether another page follows.
    const BoundQuery query =
        PatientListQuery(filter, today, server, after, limit > 0 ? limit + 1 : 0);
    if (ReportError(query, error) || database == nullptr) {
        return false;
    }
    std::vector<PatientListRow> fetched;
    if (!ReadListRows(*database, server, query, fetched,
                      limit > 0 ? static_cast<std::size_t>(limit) + 1 : 0, caller)) {
        return false;
    }
    more = limit > 0 && fetched.size() > static_cast<std::size_t>(limit);
    if (more) {
        fetched.pop_back();
    }
    rows = std::move(fetched);
    return true;
}

bool CountPatientList(const PatientListFilter& filter, const QDate& today, int& count,
                      QString* error, const char* caller) {
    AppDatabase* database = AppDatabase::Instance();
    const BoundQuery query = PatientListCountQuery(filter, today);
    if (ReportError(query, error) || database == nullptr) {
        return false;
    }
    std::optional<int> counted;
    if (!database->MySQLSelectEach(
            caller, query.sql, query.values,
            [&counted](const QSqlQuery& record) { counted = record.value(0).toInt(); }) ||
        !counted) {
        return false;
    }
    count = *counted;
    return true;
}

bool FetchPatientListHead(const PatientListFilter& filter, const QDate& today, int limit,
                          std::vector<PatientListRow>& rows, int& count, QString* error,
                          const char* caller) {
    AppDatabase* database = AppDatabase::Instance();
    const bool server = OnServer(database);
    limit = std::max(limit, 0);
    if (!server || limit == 0) {
        int counted = 0;
        if (!CountPatientList(filter, today, counted, error, caller)) {
            return false;
        }
        PatientListSpan span;
        span.count = std::min(counted, limit);
        span.total = counted;
        std::vector<PatientListRow> fetched;
        if (span.count > 0 && !FetchPatientListSpan(filter, today, span, fetched, error, caller)) {
            return false;
        }
        rows = std::move(fetched);
        count = counted;
        return true;
    }
    PatientListRead read;
    read.limit = limit;
    read.counted = true;
    const BoundQuery query = PatientListQuery(filter, today, server, read);
    if (ReportError(query, error) || database == nullptr) {
        return false;
    }
    // No row: the list is empty, the page being its start.
    int counted = 0;
    std::vector<PatientListRow> fetched;
    fetched.reserve(static_cast<std::size_t>(limit));
    if (!database->MySQLSelectEach(caller, query.sql, query.values,
                                   [&fetched, &counted](const QSqlQuery& record) {
                                       if (fetched.empty()) {
                                           counted = record.value(kServerCountColumn).toInt();
                                       }
                                       fetched.push_back(ListRow(record, false));
                                   })) {
        return false;
    }
    rows = std::move(fetched);
    count = counted;
    return true;
}

bool FetchPatientListSpan(const PatientListFilter& filter, const QDate& today,
                          const PatientListSpan& span, std::vector<PatientListRow>& rows,
                          QString* error, const char* caller) {
    AppDatabase* database = AppDatabase::Instance();
    const bool server = OnServer(database);
    PatientListRead read;
    read.limit = std::max(span.count, 0);
    const int first = std::max(span.first, 0);
    if (span.after) {
        read.from = span.after;
    } else if (span.before && read.limit > 0) {
        read.from = span.before;
        read.backward = true;
    } else if (span.total >= 0 && read.limit > 0 && span.total - (first + read.limit) < first) {
        // Nearer the end: counted off from there, the rows after the span skipped.
        read.backward = true;
        read.offset = std::max(span.total - (first + read.limit), 0);
        // A span running past the end holds only the rows up to it.
        read.limit = std::min(read.limit, std::max(span.total - first, 0));
        if (read.limit == 0) {
            rows.clear();
            return true;
        }
    } else {
        read.offset = first;
    }
    const BoundQuery query = PatientListQuery(filter, today, server, read);
    if (ReportError(query, error) || database == nullptr) {
        return false;
    }
    std::vector<PatientListRow> fetched;
    if (!ReadListRows(*database, server, query, fetched, static_cast<std::size_t>(read.limit),
                      caller)) {
        return false;
    }
    if (read.backward) {
        std::reverse(fetched.begin(), fetched.end());
    }
    rows = std::move(fetched);
    return true;
}

bool FetchConsentingStaff(const PatientListFilter& filter, const QDate& today,
                          std::vector<PatientListRow>& staff, const char* caller) {
    BoundQuery query;
    const QString conditions = FilterConditions(filter, today, query);
    AppDatabase* database = AppDatabase::Instance();
    if (!query.error.isEmpty() || database == nullptr) {
        return false;
    }
    QString sql =
        QStringLiteral("SELECT DISTINCT Doctor, Resident, Planner, EmailOK FROM Patients");
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions;
    }
    std::vector<PatientListRow> found;
    if (!database->MySQLSelectEach(caller, sql, query.values, [&found](const QSqlQuery& record) {
            // Consent is judged as the list judges it, whatever the column holds.
            if (StoredYes(record.value(3))) {
                PatientListRow row;
                row.doctor = record.value(0).toString();
                row.resident = record.value(1).toString();
                row.planner = record.value(2).toString();
                row.emailOK = true;
                found.push_back(std::move(row));
            }
        })) {
        return false;
    }
    staff = std::move(found);
    return true;
}

bool FetchPatientList(const PatientListFilter& filter, const QDate& today,
                      std::vector<PatientListRow>& rows, QString* error, const char* caller) {
    bool more = false;
    return FetchPatientListPage(filter, today, std::nullopt, 0, rows, more, error, caller);
}

BoundQuery OutlookQuery(const QDate& firstDay) {
    BoundQuery query;
    const QString condition =
        AnySlotInWindow({firstDay, firstDay.addDays(kOutlookDays)}, query.values);
    QStringList columns = {"Filename", "Name"};
    for (int n = 1; n <= kSlots; ++n) {
        AddSlotColumns(columns, n);
    }
    query.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Patients WHERE ") + condition;
    return query;
}

bool FetchOutlook(const QDate& firstDay, OutlookDays& days) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !firstDay.isValid()) {
        return false;
    }
    const BoundQuery query = OutlookQuery(firstDay);
    struct Found {
        int day;
        QString name;
        QString key;
        int slot;
        OutlookEntry entry;
    };
    std::vector<Found> found;
    if (!database->MySQLSelectEach(
            "UpdateWeekLists", query.sql, query.values, [&](const QSqlQuery& record) {
                const QString name = record.value(1).toString();
                for (const StoredCourseStart& course : IncludedCourses(record, 2)) {
                    const qint64 day = firstDay.daysTo(course.day);
                    if (day < 0 || day >= kOutlookDays) {
                        continue;
                    }
                    const QString text =
                        course.name.isEmpty() ? name : name + QLatin1Char(' ') + course.name;
                    found.push_back({static_cast<int>(day),
                                     name,
                                     record.value(0).toString(),
                                     course.slot,
                                     {text, course.planComplete}});
                }
            })) {
        return false;
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.day != b.day) {
            return a.day < b.day;
        }
        if (const int byName = a.name.compare(b.name, Qt::CaseInsensitive); byName != 0) {
            return byName < 0;
        }
        return std::tie(a.key, a.slot) < std::tie(b.key, b.slot);
    });
    OutlookDays staged;
    for (Found& entry : found) {
        staged[static_cast<std::size_t>(entry.day)].push_back(std::move(entry.entry));
    }
    days = std::move(staged);
    return true;
}

DeleteOutcome DeleteStoredPlan(const QString& key) {
    AppDatabase* database = nullptr;
    if (!ConnectedOrReconnecting(database)) {
        return DeleteOutcome::NotConnected;
    }
    if (!database->MySQLExecute("begin transaction")) {
        return DeleteOutcome::Failed;
    }
    std::optional<SqlRowSet> rows;
    if (!database->MySQLSelect("DoDeleteDBPatient",
                               "SELECT Filename FROM Patients WHERE Filename = ?", rows, {key})) {
        database->MySQLRollback();
        return DeleteOutcome::Failed;
    }
    if (rows->empty()) {
        database->MySQLRollback();
        return DeleteOutcome::NotFound;
    }
    if (!database->MySQLExecute("DELETE FROM Patients WHERE Filename = ?", {key})) {
        database->MySQLRollback();
        return DeleteOutcome::Failed;
    }
    if (!database->MySQLCommit()) {
        database->MySQLRollback();
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

int AutoDeleteAge(int setting) {
    if (setting < 1) {
        return 30;
    }
    return std::min(setting, 36500);
}

std::optional<QDate> LastFractionDay(const QByteArray& planDocument) {
    if (planDocument.isEmpty()) {
        return std::nullopt;
    }
    BinaryStream stream(
        std::string_view(planDocument.constData(), static_cast<std::size_t>(planDocument.size())));
    PlanState plan;
    try {
        if (ReadPlanDocument(stream, plan) != DocumentReadResult::kRead) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    double last = 0;
    bool included = false;
    for (const RegimenClass& course : plan.courses) {
        if (!course.include) {
            continue;
        }
        included = true;
        // The latest of the start, the end and every fraction the course holds.
        last =
            std::max({last, course.startDate.SecondsFrom1970(), course.endDate.SecondsFrom1970()});
        const int fractions =
            std::clamp(course.numFractions, 0, RegimenClass::kFractionDateSlots - 2);
        for (int i = 1; i <= fractions; ++i) {
            const double fraction = course.fractionDate[static_cast<std::size_t>(i)];
            if (std::isfinite(fraction)) {
                last = std::max(last, fraction);
            }
        }
    }
    if (!included) {
        return QDate();
    }
    const DateTime day(last);
    return QDate(static_cast<int>(day.Year()), static_cast<int>(day.Month()),
                 static_cast<int>(day.Day()));
}

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

QDate LocalDayOf(double secondsFrom1970) {
    const DateTime at(secondsFrom1970);
    return QDate(static_cast<int>(at.Year()), static_cast<int>(at.Month()),
                 static_cast<int>(at.Day()));
}

} // namespace

bool DeletionNeedsConfirmation(int due, int stored) {
    return due > kMaxUnaskedDeletions || (due > 1 && static_cast<qint64>(due) * 10 > stored);
}

namespace {

// The file SQLite has open as the local database; none for one held in memory.
std::optional<std::filesystem::path> OpenLocalFile(AppDatabase* database) {
    std::optional<SqlRowSet> rows;
    if (!database->MySQLSelect("AutoDeletePatients",
                               "SELECT file FROM pragma_database_list WHERE name = 'main'", rows) ||
        rows->empty()) {
        return std::nullopt;
    }
    const QString file = rows->front().value(0).toString();
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Beside the local file: the day of its last deletion run, as its date text.
std::filesystem::path LastDeletionRunFile(const std::filesystem::path& database) {
    std::filesystem::path file = database;
    file += ".last-deletion-run";
    return file;
}

// Invalid when there is no record, or none that reads as a day.
QDate ReadLastDeletionRun(const std::filesystem::path& database) {
    std::string bytes;
    if (ReadRegularFile(LastDeletionRunFile(database), bytes, 64) != FileReadStatus::kRead) {
        return QDate();
    }
    const std::optional<QDate> day = ParseDatabaseDate(
        QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed());
    return day ? *day : QDate();
}

// A record that cannot be written leaves the next run to count from the days plans were stored.
void WriteLastDeletionRun(const std::filesystem::path& database, const QDate& day) {
    const QByteArray text = (DatabaseDateText(day) + QLatin1Char('\n')).toLatin1();
    WriteFileAtomically(LastDeletionRunFile(database),
                        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// One pass of the automatic deletion in its own transaction: deletes the old plans unless there
// are so many that they need a confirmation for more than confirmedDue plans.
std::optional<OldPlanDeletion> DeleteOldPlansOnce(AppDatabase* database, int ageDays,
                                                  int confirmedDue) {
    const bool server = database->ActiveDatabaseLocation() == kDatabaseServer;
    if (!database->MySQLExecute("begin transaction")) {
        return std::nullopt;
    }
    const auto fail = [database]() -> std::optional<OldPlanDeletion> {
        database->MySQLRollback();
        return std::nullopt;
    };

    // On the server its own clock counts, so that no workstation with a wrong clock can remove
    // the clinic's plans; now() is the transaction's start, the same for every statement below.
    // The same statement finds the latest day a plan was stored on: the slots of courses not
    // included carry it.
    OldPlanDeletion result;
    result.onServer = server;
    std::optional<SqlRowSet> rows;
    const double computerSeconds = DateTime::Now().SecondsFrom1970();
    result.computerDay = LocalDayOf(computerSeconds);
    QStringList storedOn;
    for (int n = 1; n <= kSlots; ++n) {
        QString date = Slot(n, "Date");
        if (!server) {
            // Text written by other tools that is no date is left out, not compared as one.
            date = QStringLiteral("CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
                                  "THEN substr(%1, 1, 10) END")
                       .arg(date);
        }
        storedOn << QStringLiteral("MAX(CASE WHEN lower(%1) = '%2' THEN %3 END)")
                        .arg(Slot(n, "Name"), kNotIncluded, date);
    }
    const QString found = (server ? QStringLiteral("SELECT EXTRACT(EPOCH FROM now()), COUNT(*), ")
                                  : QStringLiteral("SELECT COUNT(*), ")) +
                          storedOn.join(QStringLiteral(", ")) + QStringLiteral(" FROM Patients");
    if (!database->MySQLSelect("AutoDeletePatients", found, rows) || rows->empty()) {
        return fail();
    }
    const QSqlRecord& counted = rows->front();
    const int first = server ? 1 : 0;
    double nowSeconds = computerSeconds;
    if (server) {
        bool ok = false;
        nowSeconds = counted.value(0).toDouble(&ok);
        if (!ok || !std::isfinite(nowSeconds)) {
            return fail();
        }
        result.serverDay = LocalDayOf(nowSeconds);
    }
    result.stored = counted.value(first).toInt();
    for (int n = 0; n < kSlots; ++n) {
        const QVariant value = counted.value(first + 1 + n);
        const std::optional<QDate> day = value.metaType().id() == QMetaType::QDate
                                             ? std::optional<QDate>(value.toDate())
                                             : ParseDatabaseDate(value.toString());
        if (day && day->isValid() &&
            (!result.newestStored.isValid() || *day > result.newestStored)) {
            result.newestStored = *day;
        }
    }
    result.today = server ? result.serverDay : result.computerDay;
    if (server && std::abs(nowSeconds - computerSeconds) > kSecondsPerDay) {
        result.doubt = ClockDoubt::ClocksDisagree;
    } else if (result.newestStored.isValid() &&
               (result.newestStored > result.computerDay ||
                (server && result.newestStored > result.serverDay))) {
        result.doubt = ClockDoubt::StoredLater;
    }
    if (result.doubt != ClockDoubt::None) {
        database->MySQLRollback();
        return result;
    }
    std::optional<std::filesystem::path> localFile;
    if (!server) {
        localFile = OpenLocalFile(database);
        if (localFile) {
            result.lastRun = ReadLastDeletionRun(*localFile);
        }
        QDate from = result.newestStored;
        if (result.lastRun.isValid() && (!from.isValid() || result.lastRun > from)) {
            from = result.lastRun;
        }
        if (from.isValid() && from.daysTo(result.today) > kForwardJumpDays) {
            result.jumpedFrom = from;
        }
    }
    // Only a run that judged by a clock in step with the file's days is a deletion run.
    const auto recordRun = [&result, &localFile] {
        if (localFile && result.lastRun != result.today) {
            WriteLastDeletionRun(*localFile, result.today);
        }
    };
    const QDate cutoff = result.today.addDays(-AutoDeleteAge(ageDays));

    // The text comparison only narrows the rows to read: each is judged below from dates that
    // are read strictly, and one that cannot be read stays.
    QStringList dateColumns;
    QStringList conditions;
    QVariantList values;
    for (int n = 1; n <= kSlots; ++n) {
        dateColumns << Slot(n, "Date");
        conditions << QStringLiteral("(%1 < ?)").arg(Slot(n, "Date"));
        values << DatabaseDateText(cutoff);
    }
    if (!database->MySQLSelect("AutoDeletePatients",
                               QStringLiteral("SELECT Filename, VelquinFileImage, ") +
                                   dateColumns.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM Patients WHERE ") +
                                   conditions.join(QStringLiteral(" AND ")),
                               rows, values)) {
        return fail();
    }
    struct Due {
        QString key;
        QByteArray document;
    };
    std::vector<Due> due;
    for (const QSqlRecord& record : *rows) {
        bool old = true;
        for (int n = 0; n < kSlots && old; ++n) {
            const QVariant value = record.value(2 + n);
            const std::optional<QDate> day = value.metaType().id() == QMetaType::QDate
                                                 ? std::optional<QDate>(value.toDate())
                                                 : ParseDatabaseDate(value.toString());
            old = day && day->isValid() && *day < cutoff;
        }
        const QByteArray document = record.value(1).toByteArray();
        const std::optional<QDate> last = old ? LastFractionDay(document) : std::nullopt;
        // A plan that includes no course has only the days it was stored on.
        if (old && last && (!last->isValid() || *last < cutoff)) {
            due.push_back({record.value(0).toString(), document});
            if (last->isValid()) {
                if (!result.oldestLastFraction.isValid() || *last < result.oldestLastFraction) {
                    result.oldestLastFraction = *last;
                }
                if (!result.newestLastFraction.isValid() || *last > result.newestLastFraction) {
                    result.newestLastFraction = *last;
                }
            }
        }
    }
    result.due = static_cast<int>(due.size());
    if (due.empty()) {
        database->MySQLRollback();
        if (!result.jumpedFrom.isValid()) {
            recordRun();
        }
        return result;
    }
    const bool ask =
        DeletionNeedsConfirmation(result.due, result.stored) || result.jumpedFrom.isValid();
    if (ask && result.due > confirmedDue) {
        database->MySQLRollback();
        result.heldBack = true;
        return result;
    }
    for (const Due& plan : due) {
        // Only the row as it was judged: one stored again meanwhile stays.
        if (!database->MySQLExecute(
                "DELETE FROM Patients WHERE Filename = ? AND VelquinFileImage = ?",
                {plan.key, plan.document})) {
            return fail();
        }
    }
    if (!database->MySQLCommit()) {
        return fail();
    }
    result.deleted = result.due;
    recordRun();
    return result;
}

} // namespace

std::optional<OldPlanDeletion> DeleteOldStoredPlans(int ageDays, const ConfirmDeletion& confirm) {
    AppDatabase* database = nullptr;
    if (!Connected(database)) {
        return std::nullopt;
    }
    std::optional<OldPlanDeletion> run = DeleteOldPlansOnce(database, ageDays, 0);
    if (!run || !run->heldBack || !confirm) {
        return run;
    }
    // Asked with no transaction open; the answer covers at most the plans it was asked about.
    const int asked = run->due;
    if (!confirm(*run)) {
        return run;
    }
    return DeleteOldPlansOnce(database, ageDays, asked);
}

QString ClockDoubtText(const OldPlanDeletion& run) {
    switch (run.doubt) {
    case ClockDoubt::ClocksDisagree:
        return QStringLiteral("Old plans kept: this computer's clock reads %1, the "
                              "server's %2.")
            .arg(DatabaseDateText(run.computerDay), DatabaseDateText(run.serverDay));
    case ClockDoubt::StoredLater: {
        const bool computer = run.newestStored > run.computerDay;
        return QStringLiteral("Old plans kept: a plan was stored on %1, after %2's "
                              "date, %3.")
            .arg(DatabaseDateText(run.newestStored),
                 computer ? QStringLiteral("this computer") : QStringLiteral("the server"),
                 DatabaseDateText(computer ? run.computerDay : run.serverDay));
    }
    case ClockDoubt::None:
        break;
    }
    return QString();
}
