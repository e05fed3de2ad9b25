#include "storage/PatientList.h"

#include "state/Globals.h"
#include "storage/AppDatabase.h"
#include "storage/StoredYes.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kSlots = 8;
const QString kNotIncluded = QStringLiteral("not included");

QString Slot(int n, const char* column) {
    return QStringLiteral("Course%1").arg(n) + QLatin1String(column);
}

// The columns the window shows; the plan image and the other patient fields are left out.
QString ListColumns() {
    QStringList columns = {"Filename", "Name",     "ID",      "Site",    "Revision",
                           "Doctor",   "Resident", "Planner", "EmailOK", "EmailCC"};
    for (int n = 1; n <= kSlots; ++n) {
        columns << Slot(n, "Name") << Slot(n, "Date") << Slot(n, "Plan");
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
std::vector<StoredCourseStart> IncludedCourses(const QSqlRecord& record, int firstSlot) {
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
    case 0:
        return gLocalConnected && database->HasLocalDatabase();
    case 1:
        return gRemoteConnected && database->HasRemoteDatabase();
    default:
        return false;
    }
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
    default:
        window.end = today.addDays(std::clamp(filter.lookAheadDays, 0, 36500) + 1);
        break;
    }
    return window;
}

BoundQuery PatientListQuery(const PatientListFilter& filter, const QDate& today) {
    BoundQuery query;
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
        return query;
    }
    if (window) {
        conditions << AnySlotInWindow(*window, query.values);
    }
    query.sql = QStringLiteral("SELECT ") + ListColumns() + QStringLiteral(" FROM Patients");
    if (!conditions.isEmpty()) {
        query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return query;
}

bool FetchPatientList(const PatientListFilter& filter, const QDate& today,
                      std::vector<PatientListRow>& rows, QString* error, const char* caller) {
    const BoundQuery query = PatientListQuery(filter, today);
    if (!query.error.isEmpty()) {
        if (error) {
            *error = query.error;
        }
        return false;
    }
    AppDatabase* database = AppDatabase::Instance();
    std::optional<SqlRowSet> records;
    if (database == nullptr || !database->MySQLSelect(caller, query.sql, records, query.values)) {
        return false;
    }
    std::vector<PatientListRow> fetched;
    fetched.reserve(records->size());
    for (const QSqlRecord& record : *records) {
        PatientListRow row;
        row.key = record.value(0).toString();
        row.name = record.value(1).toString();
        row.id = record.value(2).toString();
        row.site = record.value(3).toString();
        row.revision = record.value(4).toString();
        row.doctor = record.value(5).toString();
        row.resident = record.value(6).toString();
        row.planner = record.value(7).toString();
        row.emailOK = StoredYes(record.value(8));
        row.emailCC = record.value(9).toString();
        row.courses = IncludedCourses(record, 10);
        fetched.push_back(std::move(row));
    }
    // Both databases list the rows in the same order: by name, then by the unique key.
    std::sort(fetched.begin(), fetched.end(), [](const PatientListRow& a, const PatientListRow& b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        if (byName != 0) {
            return byName < 0;
        }
        return a.key < b.key;
    });
    rows = std::move(fetched);
    return true;
}

bool FetchOutlook(const QDate& firstDay, OutlookDays& days) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !firstDay.isValid()) {
        return false;
    }
    QVariantList values;
    const QString condition = AnySlotInWindow({firstDay, firstDay.addDays(kOutlookDays)}, values);
    QStringList columns = {"Filename", "Name"};
    for (int n = 1; n <= kSlots; ++n) {
        columns << Slot(n, "Name") << Slot(n, "Date") << Slot(n, "Plan");
    }
    const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM Patients WHERE ") + condition;
    std::optional<SqlRowSet> records;
    if (!database->MySQLSelect("UpdateWeekLists", sql, records, values)) {
        return false;
    }
    struct Found {
        int day;
        QString name;
        QString key;
        int slot;
        OutlookEntry entry;
    };
    std::vector<Found> found;
    for (const QSqlRecord& record : *records) {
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
    if (!Connected(database)) {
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

std::optional<int> DeleteOldStoredPlans(const QDate& today, int ageDays) {
    AppDatabase* database = nullptr;
    if (!Connected(database) || !today.isValid()) {
        return std::nullopt;
    }
    const QString cutoff = DatabaseDateText(today.addDays(-AutoDeleteAge(ageDays)));
    QStringList conditions;
    QVariantList values;
    for (int n = 1; n <= kSlots; ++n) {
        conditions << QStringLiteral("(%1 < ?)").arg(Slot(n, "Date"));
        values << cutoff;
    }
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!database->MySQLExecute("begin transaction")) {
        return std::nullopt;
    }
    std::optional<SqlRowSet> due;
    if (!database->MySQLSelect("AutoDeletePatients",
                               QStringLiteral("SELECT Filename FROM Patients") + where, due,
                               values)) {
        database->MySQLRollback();
        return std::nullopt;
    }
    if (due->empty()) {
        database->MySQLRollback();
        return 0;
    }
    if (!database->MySQLExecute(QStringLiteral("DELETE FROM Patients") + where, values)) {
        database->MySQLRollback();
        return std::nullopt;
    }
    if (!database->MySQLCommit()) {
        database->MySQLRollback();
        return std::nullopt;
    }
    return static_cast<int>(due->size());
}
