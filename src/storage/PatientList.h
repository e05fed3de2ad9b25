#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The queries behind the patient database window, free of widgets: the filtered list of stored
// plans, the two-week outlook of course starts, deleting one stored plan and the automatic
// deletion of old ones. Course starts are stored as local calendar dates ('YYYY-MM-DD'), so
// every date range here is a half-open range of such dates [first, end), bound as parameters:
// the local file and the server compare them alike and return the same rows.

// One included course of a stored plan.
struct StoredCourseStart {
    QDate day;                 // local calendar day of the first fraction
    QString name;              // the course's title
    bool planComplete = false; // "RTP complete"
    int slot = 0;              // 1 to 8
};

// Where a row lies in the list's order exactly as the local file sorts it: its Name and
// Filename as stored (a text as its bytes, whatever they hold; a blob, a number or nothing as
// it is) and its row id, the last tie-break. The server's texts are read exactly as stored and
// need none of this.
struct StoredSortKey {
    QVariant name;           // QByteArray for a text or a blob, the number, or null
    bool nameIsText = false; // name holds the bytes of a text
    QVariant key;
    bool keyIsText = false;
    qint64 rowId = 0;
};

// One stored plan as the patient list shows it. key is the row's Filename, the stored key that
// Open and Delete use.
struct PatientListRow {
    QString key;
    QString name;
    QString id;
    QString site;
    QString revision;
    QString doctor;
    QString resident;
    QString planner;
    bool emailOK = false;
    QString emailCC;
    // The included courses, earliest first; courses that start on the same day keep slot order.
    std::vector<StoredCourseStart> courses;
    // Where the row lies in the order, when the list was read from the local file.
    std::optional<StoredSortKey> sortKey;
};

// The list's filter as the window holds it.
struct PatientListFilter {
    // The staff names to match exactly; none: every doctor (resident, planner).
    std::optional<QString> doctor;
    std::optional<QString> resident;
    std::optional<QString> planner;
    // 0 "All Courses" (no date condition), 1 "Today", 2 "This Month", 3 "Enter Manually"
    // (firstDay); any other value counts from today.
    int firstDayIndex = 0;
    // 0 "All Days" (one year), 1 "Enter Manually" (lastDay, that day included), else the
    // look-ahead of lookAheadDays days (today + lookAheadDays included; with the first day
    // "Enter Manually", firstDay + lookAheadDays).
    int lastDayIndex = 0;
    QString firstDay;
    QString lastDay;
    int lookAheadDays = 0;
};

// A statement with its bound values, or the reason it could not be made (error not empty).
struct BoundQuery {
    QString sql;
    QVariantList values;
    QString error;
};

// A date typed as YYYY-MM-DD (four, two and two digits) that names a real day; none otherwise.
std::optional<QDate> ParseDatabaseDate(const QString& text);
// The date as the date columns and the date fields hold it.
QString DatabaseDateText(const QDate& day);

// The first day and the day after the last day of the filter's course window; none when the
// filter has no date condition. error is set when a typed date is not a date or the window
// ends before it begins.
struct DateWindow {
    QDate first;
    QDate end; // exclusive
};
std::optional<DateWindow> PatientListWindow(const PatientListFilter& filter, const QDate& today,
                                            QString* error);

// The list's order: by patient name, the letters A to Z of either case alike, a missing name as
// an empty one, then by key; the databases sort, with the same order on both.
//
// Where a page of the list ends: the name and key of its last row. The next page begins after
// it, so rows stored or deleted meanwhile neither repeat a row nor skip one.
struct PatientListPosition {
    PatientListPosition() = default;
    PatientListPosition(QString atName, QString atKey,
                        std::optional<StoredSortKey> atStored = std::nullopt)
        : name(std::move(atName)), key(std::move(atKey)), stored(std::move(atStored)) {}
    QString name;
    QString key;
    // The row's place as stored, when it was read from the local file: the next page then
    // begins exactly after it, whatever bytes its name and key hold. Without it, name and key
    // are compared as texts.
    std::optional<StoredSortKey> stored;
};

// How a statement reads the list: from its first row on or, backward, from its last row on (the
// rows then come last first); only the rows past a position (after it, or before it backward);
// offset rows more skipped; at most limit rows (0: every one left). counted: each row also
// carries, in a last column, the count of every row the filter lists, taken by the same
// statement.
struct PatientListRead {
    std::optional<PatientListPosition> from;
    bool backward = false;
    int offset = 0;
    int limit = 0;
    bool counted = false;
};

// The list's statement for the filter on the given day, the matching rows the read asks for,
// for the local file (server false) or the server.
BoundQuery PatientListQuery(const PatientListFilter& filter, const QDate& today, bool server,
                            const PatientListRead& read);
// Every matching row in the list's order; with after, only the rows after that position; with
// limit above 0, at most that many rows.
BoundQuery PatientListQuery(const PatientListFilter& filter, const QDate& today,
                            bool server = false,
                            const std::optional<PatientListPosition>& after = std::nullopt,
                            int limit = 0);
// The statement counting the rows the filter lists.
BoundQuery PatientListCountQuery(const PatientListFilter& filter, const QDate& today);

// Runs the list query (caller names it in database messages) and fills rows, in the list's
// order. False when the query could not run; rows is then untouched. A bad typed date is
// returned in *error without running anything.
bool FetchPatientList(const PatientListFilter& filter, const QDate& today,
                      std::vector<PatientListRow>& rows, QString* error,
                      const char* caller = "BuildPatientDBList");

// One page of the list: at most limit rows (limit above 0) after the position after (none: from
// the first row). more tells whether rows follow the page. As FetchPatientList otherwise.
bool FetchPatientListPage(const PatientListFilter& filter, const QDate& today,
                          const std::optional<PatientListPosition>& after, int limit,
                          std::vector<PatientListRow>& rows, bool& more, QString* error,
                          const char* caller = "BuildPatientDBList");

// The rows the filter lists, counted; false when the query failed (a bad typed date in *error, as
// FetchPatientList).
bool CountPatientList(const PatientListFilter& filter, const QDate& today, int& count,
                      QString* error, const char* caller = "BuildPatientDBList");

// The list's first rows, at most limit of them, and count, the rows the filter lists: on the
// server by one statement, its rows carrying the count; on the local file, where a statement
// costs no trip, by the count and the page's own statement. As FetchPatientList otherwise.
bool FetchPatientListHead(const PatientListFilter& filter, const QDate& today, int limit,
                          std::vector<PatientListRow>& rows, int& count, QString* error,
                          const char* caller = "BuildPatientDBList");

// A stretch of the list: count rows from its row first on (count 0: every row from there to the
// end). It is read from a neighbouring row's position when one is known, so that it joins that
// row exactly: after, the row just before first; else before, the row just after the stretch.
// Otherwise it is counted off from the list's start or, when total (the rows the list holds,
// -1 when not known) puts it nearer the end, from the list's end, so that a stretch anywhere in
// the list is read without the rows before it.
struct PatientListSpan {
    int first = 0;
    int count = 0;
    std::optional<PatientListPosition> after;
    std::optional<PatientListPosition> before;
    int total = -1;
};
// The rows of the span, in the list's order: as many as it asks for unless the list ends first
// (or changed since it was counted). As FetchPatientList otherwise.
bool FetchPatientListSpan(const PatientListFilter& filter, const QDate& today,
                          const PatientListSpan& span, std::vector<PatientListRow>& rows,
                          QString* error, const char* caller = "BuildPatientDBList");
// Where a row of the list lies, for the rows read next to it.
inline PatientListPosition PositionOf(const PatientListRow& row) {
    return PatientListPosition{row.name, row.key, row.sortKey};
}

// The staff of the rows the filter lists whose patients consent to e-mail, each combination of
// doctor, resident and planner once (in rows with only those names and emailOK set), without
// reading the rows themselves. False when the query failed; staff is then untouched.
bool FetchConsentingStaff(const PatientListFilter& filter, const QDate& today,
                          std::vector<PatientListRow>& staff,
                          const char* caller = "BuildPatientDBList");

// One row of an outlook day list.
struct OutlookEntry {
    QString text; // the patient's name, then " " and the course title when it has one
    bool planComplete = false;
};
inline constexpr int kOutlookDays = 14;
using OutlookDays = std::array<std::vector<OutlookEntry>, kOutlookDays>;

// The outlook's statement: the rows with an included course that starts within the fourteen days
// from firstDay.
BoundQuery OutlookQuery(const QDate& firstDay);
// The courses that start on each of the fourteen days from firstDay, by one query
// ("UpdateWeekLists") read forward by column position; a patient with two courses on one day has
// two entries, in slot order. False when the query failed; days is then untouched.
bool FetchOutlook(const QDate& firstDay, OutlookDays& days);

// Deleting the stored plan of a key.
enum class DeleteOutcome { Deleted, NotConnected, NotFound, Failed };
// Removes the row of that key in one transaction. Database failures are shown by the database
// layer; the transaction is rolled back after any failed step.
DeleteOutcome DeleteStoredPlan(const QString& key);

// The age limit that automatic deletion uses for a setting: below 1 it is 30, and it is never
// more than 36500 days.
int AutoDeleteAge(int setting);

// Automatic deletion. A stored plan is old when the last fraction of its last included course
// (read from the plan document the row holds) and every course date of its row lie more than
// ageDays calendar days before today: a plan with a course running or still to come is never
// old, nor is a row whose document or dates cannot be read. Today is the server's (its now()) on
// the server and the computer's clock for the local file, each as a local calendar day.
//
// Nothing is deleted while a clock looks wrong: when the computer's clock and the server's lie
// more than a day apart, or when a plan was stored on a day after today (by the computer's
// clock, or by the server's): the days the plans were stored on are the dates the slots of
// courses not included carry.
//
// The local file has no second clock, so a clock that jumped ahead is caught by the days it
// leaves behind: the day of the last deletion run (kept beside the file, in
// "<file>.last-deletion-run") and the latest day a plan was stored on. When today lies more than
// kForwardJumpDays after the later of the two, every deletion is asked for first, whatever its
// size. Only a run that judged with no such jump, or whose deletion was confirmed, counts as a
// deletion run: one declined or with nothing due leaves the day as it was, so a clinic closed
// for a fortnight is asked once, and a clock gone wrong goes on being asked about.
enum class ClockDoubt {
    None,
    ClocksDisagree, // the computer's and the server's clock lie more than a day apart
    StoredLater,    // a plan was stored on a day after today
};
struct OldPlanDeletion {
    int stored = 0;        // plans in the table
    int due = 0;           // plans old enough to go
    int deleted = 0;       // plans removed
    bool heldBack = false; // due was too many at once and was not confirmed: nothing removed
    QDate today;           // the day the ages were counted from
    QDate computerDay;     // today by the computer's clock
    QDate serverDay;       // today by the server's clock; invalid for the local file
    bool onServer = false; // the ages were counted by the server's clock
    ClockDoubt doubt = ClockDoubt::None; // not None: nothing was judged or deleted
    QDate newestStored; // the latest day a plan was stored on; invalid when none is known
    QDate lastRun;      // the day of the last deletion run on the local file; invalid: none
    // The later of lastRun and newestStored when today lies more than kForwardJumpDays after it
    // (the local file only): the deletion is then asked for first. Invalid otherwise.
    QDate jumpedFrom;
    // The earliest and the latest last fraction of the due plans; invalid when none has one.
    QDate oldestLastFraction;
    QDate newestLastFraction;
};
// More than this many at once, or more than a tenth of the stored plans (when more than one),
// is asked for first.
inline constexpr int kMaxUnaskedDeletions = 20;
// A local run more than this many days after the last deletion run and the latest day a plan was
// stored on asks before it deletes anything.
inline constexpr int kForwardJumpDays = 7;
bool DeletionNeedsConfirmation(int due, int stored);
// Deletes the old plans in one transaction. When DeletionNeedsConfirmation holds, or the local
// file's clock jumped ahead, nothing is deleted until confirm(run), asked with no transaction
// open and given what was found (due, stored, today, the due plans' last fractions, the day a
// jump came from), says yes; the plans are then judged again and deleted when no more than those
// asked about are due. None when nothing could be done (no connection, a database failure: the
// layer has said so).
using ConfirmDeletion = std::function<bool(const OldPlanDeletion& found)>;
std::optional<OldPlanDeletion> DeleteOldStoredPlans(int ageDays, const ConfirmDeletion& confirm);
// Why a run with a doubtful clock deleted nothing, naming the dates, for the status line; empty
// when the run had no doubt.
QString ClockDoubtText(const OldPlanDeletion& run);
// The local calendar day on which the last fraction of the plan document's last included course
// lies; none when the document cannot be read or includes no course.
std::optional<QDate> LastFractionDay(const QByteArray& planDocument);
