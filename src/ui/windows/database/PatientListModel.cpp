/*
 * Serves the patient list to a table view, either from one complete vector of rows or from pages
 * read from the database when a row on them is first asked for. Every cell's text, tag and colour
 * is worked out from the record that Row returns, so merely painting a cell can run a query. A
 * limited number of pages stays in memory and the least recently used goes first. A failed read is
 * remembered and stops further reading until the model is reset by the next Load, SetRows or
 * Clear. FetchAll turns a paged list into a complete one for callers that need every row.
 */
#include "database/PatientListModel.h"

#include "base/Palette.h"
#include "kit/ModelValues.h"
#include "state/Globals.h"
#include "state/NoonDates.h"

#include <QLocale>

#include <algorithm>

// Negative for a day already past, 0 for today.
qint64 DaysAhead(const QDate& today, const QDate& day) {
    return today.daysTo(day);
}

// The index is the distance from today, not the day of the week: today takes entry 0 and a day six
// days off entry 6. Outside that week the colour is invalid, which CellColor reads as "keep the
// row's stripe".
QColor DayAheadColor(qint64 days) {
    if (days < 0 || days > 6) {
        return QColor();
    }
    return ToQColor(kWeekdayColors[static_cast<std::size_t>(days)]);
}

PatientListModel::PatientListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The one place where the list's whole state is replaced, between the two reset signals so that
// views drop their indexes. With a reader the model is paged and all is left unused; without one,
// all must hold every row and count must be its size, because Row indexes it unchecked beyond
// count.
void PatientListModel::Reset(std::vector<PatientListRow> all, int count,
                             std::vector<PatientListRow> staff, Reader reader) {
    beginResetModel();
    all_ = std::move(all);
    count_ = count;
    // Must be read before reader is moved from below, after which testing it would tell nothing.
    whole_ = !reader;
    pages_.clear();
    held_ = 0;
    failed_ = false;
    staff_ = std::move(staff);
    reader_ = std::move(reader);
    if (!whole_) {
        // One empty slot per page, so that Row can index pages_ directly; the rows themselves come
        // with ReadPage or Load.
        pages_.resize(static_cast<std::size_t>(Pages()));
    }
    endResetModel();
}

// For rows already in memory. The staff list gets one entry per consenting row, holding just the
// names and the consent; a doctor with three such patients appears three times.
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
    // Taken before the call, since the order in which arguments are evaluated is not fixed and
    // rows may already have been moved from.
    const int count = static_cast<int>(rows.size());
    Reset(std::move(rows), count, std::move(staff), nullptr);
}

// Both queries finish before the model is touched, so views never see a count without its staff.
// The head query runs first, and if it fails the staff query is skipped; either failure empties
// the model instead of leaving the previous list on show.
bool PatientListModel::Load(Reader reader, const Head& head, const StaffReader& staffOf) {
    int count = 0;
    std::vector<PatientListRow> first;
    std::vector<PatientListRow> staff;
    if (!reader || !head || !staffOf || !head(kPageRows, first, count) || !staffOf(staff)) {
        Clear();
        return false;
    }
    count = std::max(count, 0);
    // Keeps the first page within the count, so that a head query returning more rows than asked
    // for cannot put rows on page 0 that belong to no valid row number.
    if (first.size() > static_cast<std::size_t>(std::min(count, static_cast<int>(kPageRows)))) {
        first.resize(static_cast<std::size_t>(std::min(count, static_cast<int>(kPageRows))));
    }
    Reset({}, count, std::move(staff), std::move(reader));
    // An empty list has no pages, and front() on an empty vector is undefined.
    if (count > 0) {
        Page& page = pages_.front();
        page.rows = std::move(first);
        page.held = true;
        page.used = ++uses_;
        held_ = 1;
    }
    return true;
}

// Const because it is reached from data(), so the page cache it changes is not part of the model's
// visible state. If kPageRows were 100 and the count 250, page 2 would start at row 200 and ask
// for the remaining 50.
bool PatientListModel::ReadPage(int number) const {
    if (failed_ || !reader_ || number < 0 || number >= Pages()) {
        return false;
    }
    const auto at = static_cast<std::size_t>(number);
    PatientListSpan span;
    span.first = number * kPageRows;
    span.count = std::min(static_cast<int>(kPageRows), count_ - span.first);
    span.total = count_;
    // Joined to a neighbour held whole, so that paging through the list neither repeats nor
    // skips a row.
    if (number > 0 && pages_[at - 1].held &&
        pages_[at - 1].rows.size() == static_cast<std::size_t>(kPageRows)) {
        span.after = PositionOf(pages_[at - 1].rows.back());
    } else if (number + 1 < Pages() && pages_[at + 1].held && !pages_[at + 1].rows.empty()) {
        span.before = PositionOf(pages_[at + 1].rows.front());
    }
    std::vector<PatientListRow> rows;
    if (!reader_(span, rows)) {
        // Keeps each repaint from running the failing query again for every visible cell. Pages
        // already held stay readable.
        failed_ = true;
        return false;
    }
    // Rows beyond the count (stored since it was taken) wait for the next Load.
    if (rows.size() > static_cast<std::size_t>(span.count)) {
        rows.resize(static_cast<std::size_t>(span.count));
    }
    Page& page = pages_[at];
    page.rows = std::move(rows);
    page.held = true;
    page.used = ++uses_;
    ++held_;
    // Drops the page with the lowest use number: of pages last used at 4, 9 and 10, the one at 4
    // goes. The page just read carries the highest number, so it is not the one dropped while
    // another is held.
    while (held_ > kPagesKept) {
        Page* oldest = nullptr;
        for (Page& candidate : pages_) {
            if (candidate.held && (!oldest || candidate.used < oldest->used)) {
                oldest = &candidate;
            }
        }
        // Swapping with an empty vector releases the memory, which clear() would keep. Pointers
        // that Row returned into this page are invalid from here on.
        std::vector<PatientListRow>().swap(oldest->rows);
        oldest->held = false;
        --held_;
    }
    return true;
}

// Replaces the pages with the complete list. On failure the count and the held pages stay as they
// were, but no more pages are read.
bool PatientListModel::FetchAll() {
    if (whole_) {
        return true;
    }
    if (failed_ || !reader_) {
        return false;
    }
    // The rest in one statement.
    PatientListSpan span;
    // Only the total is set: the span names no neighbour and no part of the list, which asks for
    // all of it.
    span.total = count_;
    std::vector<PatientListRow> rows;
    if (!reader_(span, rows)) {
        failed_ = true;
        return false;
    }
    const int count = static_cast<int>(rows.size());
    // The list as it is now: rows stored or deleted since it was counted are listed or go.
    if (count > count_) {
        // The change in length is announced at the end of the list, wherever the rows really came
        // or went: from 120 to 123 rows, rows 120 to 122 are inserted; from 120 to 118, rows 118
        // and 119 are removed. The dataChanged below then covers rows that moved. Qt needs this
        // call before count_ changes.
        beginInsertRows(QModelIndex(), count_, count - 1);
    } else if (count < count_) {
        beginRemoveRows(QModelIndex(), count, count_ - 1);
    }
    // Kept so that the closing call matches the opening one after count_ has been overwritten.
    const int before = count_;
    all_ = std::move(rows);
    count_ = count;
    whole_ = true;
    pages_.clear();
    held_ = 0;
    if (count > before) {
        endInsertRows();
    } else if (count < before) {
        endRemoveRows();
    }
    if (count > 0) {
        emit dataChanged(index(0, 0), index(count - 1, kColumns - 1));
    }
    return true;
}

// Leaves a complete list of no rows rather than a paged one, so FetchAll on a cleared model
// succeeds without a query. The failure flag is cleared too.
void PatientListModel::Clear() {
    SetRows({});
}

// Null for a row outside the list, on a page that could not be read, or missing from a page that
// came back shorter than counted; callers must check. The pointer is for immediate use: asking for
// a row on another page can drop the page it points into, and FetchAll or a reset discards them
// all.
const PatientListRow* PatientListModel::Row(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    if (whole_) {
        return &all_[static_cast<std::size_t>(row)];
    }
    const int number = row / kPageRows;
    Page& page = pages_[static_cast<std::size_t>(number)];
    if (!page.held && !ReadPage(number)) {
        return nullptr;
    }
    // Each access renews the page's place, so the pages on screen outlast those scrolled past.
    page.used = ++uses_;
    const auto within = static_cast<std::size_t>(row % kPageRows);
    return within < page.rows.size() ? &page.rows[within] : nullptr;
}

// Only the colours of the course columns depend on today, so just those are repainted. The early
// return lets a regular tick call this without cost while the date is unchanged.
void PatientListModel::SetToday(const QDate& today) {
    if (today == today_) {
        return;
    }
    today_ = today;
    if (RowCount() > 0) {
        emit dataChanged(index(0, kFirstCourseColumn), index(RowCount() - 1, kEmailColumn - 1));
    }
}

// Maps a column to a place in the record's courses: by the headings the first start date is column
// 7, so column 9 gives courses[2], the third course. Columns outside the eight course columns, and
// courses the patient does not have, give null, which lets the cell functions call it for every
// column.
const StoredCourseStart* PatientListModel::CourseAt(int row, int column) const {
    const PatientListRow* record = Row(row);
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

// A row that cannot be read shows as blank cells. Columns not named in the switch fall through to
// the course lookup, which leaves the cell empty when there is no course.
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

// Packs two facts into one number: the size is noon of the start day in seconds from 1970, and a
// minus sign marks a complete plan. 0 means that the cell has no course.
double PatientListModel::CellTag(int row, int column) const {
    const StoredCourseStart* course = CourseAt(row, column);
    if (!course) {
        return 0;
    }
    const double noon =
        MakeDate(course->day.year(), course->day.month(), course->day.day()).SecondsFrom1970();
    return course->planComplete ? -noon : noon;
}

// Only a course whose plan is not complete gets a day colour: one starting in 3 days takes entry
// 3, while one starting in 7 days, or yesterday, keeps the white or grey stripe of its row.
QColor PatientListModel::CellColor(int row, int column) const {
    const QColor base = row % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
    const StoredCourseStart* course = CourseAt(row, column);
    if (!course || course->planComplete) {
        return base;
    }
    const QColor day = DayAheadColor(DaysAhead(today_, course->day));
    return day.isValid() ? day : base;
}

QColor PatientListModel::TextColor(int row, int column) const {
    const StoredCourseStart* course = CourseAt(row, column);
    return course && course->planComplete ? ToQColor(palette::kDarkGreen) : QColor(0, 0, 0);
}

// A valid parent is a cell, and cells of a table have no children; returning the count there would
// make the model look like a tree.
int PatientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int PatientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// One painted cell asks for several roles, and each looks its row up again through Row, so the
// first may read the page and the others find it held. An empty QVariant for other roles leaves
// the view its defaults.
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

// Only the column headings have text; the vertical header gets none.
QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return Heading(section);
    }
    return QVariant();
}
