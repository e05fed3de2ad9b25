/*
 * Reads and writes staff rows through the shared AppDatabase instance; the class holds no state of
 * its own. The row methods fetch that instance and check the table name first, and return false
 * before building any SQL if either is missing. Mail times leave through MailSentText and return
 * through MailSentSeconds, so a change to the text format must be made in both. Transactions live
 * in the database layer, and the methods here only forward to it.
 */
#include "storage/SqlStaffDatabase.h"

#include "base/DateTime.h"
#include "storage/AppDatabase.h"
#include "storage/StoredYes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <exception>

namespace {

// Table names come from this list only.
bool IsStaffTable(const std::string& table) {
    // The match is exact, so "doctors" is refused. The name is concatenated into the SQL because a
    // ? placeholder cannot stand for a table.
    return table == "Doctors" || table == "Residents" || table == "Planners";
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Both forms are reduced to the same six numbers, which then pass one range check. A NULL value
// becomes empty text and fails the length test.
double SqlStaffDatabase::MailSentSeconds(const QVariant& value) {
    // The local date and time as MailSentText writes it, or as the server returns its timestamp.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The fields are taken as the QDateTime holds them, with no time zone conversion.
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime at = value.toDateTime();
        if (!at.isValid()) {
            return 0;
        }
        year = at.date().year();
        month = at.date().month();
        day = at.date().day();
        hour = at.time().hour();
        minute = at.time().minute();
        second = at.time().second();
    } else {
        const QByteArray text = value.toString().toLatin1();
        char end = 0;
        // A result of 6 means six numbers and nothing after them. "2024-03-05 14:07:9x" also has
        // 19 characters, but %c then reads the x, the count is 7 and the text is refused.
        if (text.size() != 19 || std::sscanf(text.constData(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year,
                                             &month, &day, &hour, &minute, &second, &end) != 6) {
            return 0;
        }
    }
    // The lower bounds matter because %2d also accepts a sign, as in "-5". QDate refuses days such
    // as 2023-02-29.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
        minute < 0 || second < 0) {
        return 0;
    }
    // An exception here becomes 0, so one odd row does not end the loop in SelectRows.
    try {
        return DateTime::FromLocal(year, month, day, hour, minute, second).SecondsFrom1970();
    } catch (const std::exception&) {
        return 0;
    }
}

// Zero padding gives a four-digit year exactly 19 characters, the length MailSentSeconds insists
// on.
std::string SqlStaffDatabase::MailSentText(double secondsFrom1970) {
    const DateTime time(secondsFrom1970);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(time.Year()),
                  static_cast<int>(time.Month()), static_cast<int>(time.Day()),
                  static_cast<int>(time.Hour()), static_cast<int>(time.Minute()),
                  static_cast<int>(time.Second()));
    return text;
}

// The rows are gathered in a local vector and moved out at the end, so after a false return the
// caller's vector is unchanged.
bool SqlStaffDatabase::SelectRows(const std::string& table, const std::string& callerName,
                                  std::vector<StaffRow>& rows) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !IsStaffTable(table)) {
        return false;
    }
    std::optional<SqlRowSet> result;
    if (!database->MySQLSelect(
            FromStd(callerName),
            "SELECT Name, Email, Maildays, Address, Mailsent FROM " + FromStd(table), result)) {
        return false;
    }
    std::vector<StaffRow> read;
    read.reserve(result->size());
    for (const QSqlRecord& record : *result) {
        StaffRow row;
        row.name = record.value("Name").toString().toStdString();
        row.email = StoredYes(record.value("Email"));
        row.mailDays = record.value("Maildays").toString().toStdString();
        row.address = record.value("Address").toString().toStdString();
        row.mailSent = MailSentSeconds(record.value("Mailsent"));
        read.push_back(std::move(row));
    }
    rows = std::move(read);
    return true;
}

// The row is found by storedName while row.name is written, which is how a rename works. Without
// mailSent the column keeps its value.
bool SqlStaffDatabase::UpdateRow(const std::string& table, const std::string& storedName,
                                 const StaffRow& row, std::optional<double> mailSent) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !IsStaffTable(table)) {
        return false;
    }
    QString sql =
        "UPDATE " + FromStd(table) + " SET Name = ?, Email = ?, Maildays = ?, Address = ?";
    QVariantList values = {FromStd(row.name), row.email, FromStd(row.mailDays),
                           FromStd(row.address)};
    if (mailSent) {
        sql += ", Mailsent = ?";
        values << FromStd(MailSentText(*mailSent));
    }
    // Values bind by position, so storedName must be appended last: it is the sixth value with a
    // mail time and the fifth without.
    sql += " WHERE Name = ?";
    values << FromStd(storedName);
    return database->MySQLExecute(sql, values);
}

bool SqlStaffDatabase::InsertRow(const std::string& table, const StaffRow& row,
                                 std::optional<double> mailSent) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !IsStaffTable(table)) {
        return false;
    }
    SqlInsertRow values = {{"Name", FromStd(row.name)},
                           {"Email", row.email},
                           {"Maildays", FromStd(row.mailDays)},
                           {"Address", FromStd(row.address)}};
    // Without a time, Mailsent is left out of the record altogether.
    if (mailSent) {
        values.emplace_back("Mailsent", FromStd(MailSentText(*mailSent)));
    }
    return database->MyInsertRecord(FromStd(table), values);
}

// Deletes every row with this name, since Name is the only condition.
bool SqlStaffDatabase::DeleteRow(const std::string& table, const std::string& storedName) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr || !IsStaffTable(table)) {
        return false;
    }
    return database->MySQLExecute("DELETE FROM " + FromStd(table) + " WHERE Name = ?",
                                  {FromStd(storedName)});
}

bool SqlStaffDatabase::BeginTransaction() {
    AppDatabase* database = AppDatabase::Instance();
    return database != nullptr && database->MySQLExecute("begin transaction");
}

bool SqlStaffDatabase::Commit() {
    AppDatabase* database = AppDatabase::Instance();
    return database != nullptr && database->MySQLCommit();
}

bool SqlStaffDatabase::Rollback() {
    AppDatabase* database = AppDatabase::Instance();
    return database != nullptr && database->MySQLRollback();
}

// The caller must keep the returned pointer for as long as the action runs, as the ActionOutcome
// ends with its last copy. A shared_ptr<void> still runs the right destructor. Without a database
// the result is null.
std::shared_ptr<void> SqlStaffDatabase::ReportFailuresAs(const std::string& notDone) {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr) {
        return nullptr;
    }
    return std::make_shared<AppDatabase::ActionOutcome>(*database, FromStd(notDone));
}
