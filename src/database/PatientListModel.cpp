/*
 * Holds the rows read so far from a paged reader and works out each cell's text, colours and tag
 * from them on request. Load replaces the list and keeps the reader; canFetchMore and fetchMore,
 * which the view calls, then append pages through FetchPage until more_ turns false, while SetRows
 * installs a complete list that has no reader. The position for the next page comes from the last
 * row held, so rows_ must keep the reader's order. Lookups of a row or a course go through Row and
 * CourseAt, which answer nullptr outside the data.
 */
#include "database/PatientListModel.h"

#include "kit/ModelValues.h"
#include "state/Globals.h"
#include "state/NoonDates.h"

#include <QLocale>

namespace {

} // namespace

qint64 DaysAhead(const QDate& today, const QDate& day) {
    // Negative for a past day. QDate::daysTo gives 0 if either date is invalid, the same as for
    // today itself.
    return today.daysTo(day);
}

QColor DayAheadColor(qint64 days) {
    if (days < 0 || days > 6) {
        return QColor();
    }
    // The index is the number of days ahead, not the day of the week: a start three days from
    // today takes entry 3, whatever weekday that is.
    return ToQColor(gWeekdayColors[static_cast<std::size_t>(days)]);
}

PatientListModel::PatientListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PatientListModel::SetRows(std::vector<PatientListRow> rows) {
    std::vector<PatientListRow> staff;
    for (const PatientListRow& row : rows) {
        if (row.emailOK) {
            PatientListRow names;
            names.doctor = row.doctor;
            names.resident = row.resident;
            names.planner = row.planner;
            names.emailOK = true;
            staff.push_back(std::move(names));
        }
    }
    beginResetModel();
    rows_ = std::move(rows);
    staff_ = std::move(staff);
    reader_ = nullptr;
    more_ = false;
    endResetModel();
}

bool PatientListModel::Load(Reader reader, const StaffReader& staffOf) {
    std::vector<PatientListRow> first;
    std::vector<PatientListRow> staff;
    bool more = false;
    // The tests run left to right, so an empty function is not called and the staff are read only
    // after the first page. Both results wait in local vectors, and the old list stays in place
    // until the outcome is known.
    if (!reader || !reader(std::nullopt, kPageRows, first, more) || !staffOf || !staffOf(staff)) {
        Clear();
        return false;
    }
    beginResetModel();
    rows_ = std::move(first);
    staff_ = std::move(staff);
    // The reader is kept after its first call, together with any state it changed there: the one
    // from LoadPatientList has by then dropped its error pointer, so later pages do not write
    // through it.
    reader_ = std::move(reader);
    more_ = more;
    endResetModel();
    return true;
}

bool PatientListModel::FetchPage(int limit) {
    // Without a last row there is no position to continue from, so an empty list counts as fully
    // read.
    if (!more_ || rows_.empty()) {
        more_ = false;
        return true;
    }
    const PatientListRow& last = rows_.back();
    std::vector<PatientListRow> page;
    bool more = false;
    if (!reader_ || !reader_(PatientListPosition{last.name, last.key, last.sortKey}, limit, page, more)) {
        // Told once by the database layer; the rows read so far stay.
        more_ = false;
        return false;
    }
    more_ = more;
    // An empty page must end here, since beginInsertRows needs a last index that is not below the
    // first.
    if (page.empty()) {
        return true;
    }
    const int first = RowCount();
    // Both ends are inclusive and counted before the insertion: with 400 rows held, a page of 400
    // is announced as 400 to 799.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(page.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(page.begin()),
                 std::make_move_iterator(page.end()));
    endInsertRows();
    return true;
}

bool PatientListModel::FetchAll() {
    // The rest in one statement.
    return FetchPage(0);
}

bool PatientListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void PatientListModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) {
        FetchPage(kPageRows);
    }
}

void PatientListModel::Clear() {
    // Going through SetRows drops the staff, the reader and more_ along with the rows, and resets
    // the view.
    SetRows({});
}

const PatientListRow* PatientListModel::Row(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)];
}

void PatientListModel::SetToday(const QDate& today) {
    if (today == today_) {
        return;
    }
    today_ = today;
    if (!rows_.empty()) {
        // Today affects only the background of the course cells, so just columns 7 to 14 are
        // announced.
        emit dataChanged(index(0, kFirstCourseColumn), index(RowCount() - 1, kEmailColumn - 1));
    }
}

const StoredCourseStart* PatientListModel::CourseAt(int row, int column) const {
    const PatientListRow* record = Row(row);
    // Column 7 is course 0 and column 14 is course 7. A row with three courses fills columns 7 to
    // 9 and gives nullptr from column 10 on.
    const int course = column - kFirstCourseColumn;
    if (!record || course < 0 || course >= 8 ||
        course >= static_cast<int>(record->courses.size())) {
        return nullptr;
    }
    return &record->courses[static_cast<std::size_t>(course)];
}

QString PatientListModel::Heading(int column) {
    static const char* const headings[kColumns] = {
        "Patient",    "ID",         "Site",       "Vers.",      "Doctor",     "Resident",
        "Planner",    "Start Date", "Start Date", "Start Date", "Start Date", "Start Date",
        "Start Date", "Start Date", "Start Date", "Email",      "cc"};
    if (column < 0 || column >= kColumns) {
        return QString();
    }
    return QString::fromLatin1(headings[column]);
}

QString PatientListModel::CellText(int row, int column) const {
    const PatientListRow* record = Row(row);
    if (!record) {
        return QString();
    }
    switch (column) {
    case 0:
        return record->name;
    case 1:
        return record->id;
    case 2:
        return record->site;
    case 3:
        return record->revision;
    case 4:
        return record->doctor;
    case 5:
        return record->resident;
    case 6:
        return record->planner;
    case kEmailColumn:
        return record->emailOK ? QStringLiteral("yes") : QStringLiteral("no");
    case kEmailColumn + 1:
        return record->emailCC;
    default:
        break;
    }
    if (const StoredCourseStart* course = CourseAt(row, column)) {
        return QLocale().toString(course->day, QLocale::ShortFormat) + QLatin1Char(' ') +
               course->name;
    }
    return QString();
}

double PatientListModel::CellTag(int row, int column) const {
    const StoredCourseStart* course = CourseAt(row, column);
    if (!course) {
        return 0;
    }
    const double noon =
        MakeDate(course->day.year(), course->day.month(), course->day.day()).SecondsFrom1970();
    return course->planComplete ? -noon : noon;
}

QColor PatientListModel::CellColor(int row, int column) const {
    const QColor base = row % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
    const StoredCourseStart* course = CourseAt(row, column);
    // A complete plan keeps the striped background however near its start is; TextColor marks it
    // instead.
    if (!course || course->planComplete) {
        return base;
    }
    const QColor day = DayAheadColor(DaysAhead(today_, course->day));
    return day.isValid() ? day : base;
}

QColor PatientListModel::TextColor(int row, int column) const {
    const StoredCourseStart* course = CourseAt(row, column);
    return course && course->planComplete ? ToQColor(gDarkGreen) : QColor(0, 0, 0);
}

int PatientListModel::rowCount(const QModelIndex& parent) const {
    // A flat table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : RowCount();
}

int PatientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant PatientListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::BackgroundRole:
        return CellColor(index.row(), index.column());
    case Qt::ForegroundRole:
        return TextColor(index.row(), index.column());
    case TagRole:
        return CellTag(index.row(), index.column());
    default:
        return QVariant();
    }
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return Heading(section);
    }
    return QVariant();
}
