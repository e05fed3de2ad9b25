#pragma once

#include "storage/PatientList.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>

#include <functional>
#include <optional>
#include <vector>

// The patient list of the patient database window: one row per stored plan in 17 columns
// (patient, ID, site, version, doctor, resident, planner, eight course starts earliest first,
// e-mail flag, copy list). Texts, colours and the course cells' tags are made when the view asks
// for them, so ten thousand stored plans cost nothing until they scroll into view. The row keeps
// its stored key for Open and Delete. Printing reads the same model.
//
// Load reads the list a page at a time: the first page at once, each further
// one when the view scrolls to the end of the rows read (canFetchMore, fetchMore), so that a
// hundred thousand stored plans show their first rows at once. What needs every listed row
// (printing, mailing the list) reads the rest first with FetchAll.
class PatientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 17;
    static constexpr int kFirstCourseColumn = 7;
    static constexpr int kEmailColumn = 15;
    // A course cell's tag: its start as seconds since 1970 (noon of the day), negated when the
    // plan is complete; 0 for every other cell.
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit PatientListModel(QObject* parent = nullptr);

    // Rows of one page of the database list.
    static constexpr int kPageRows = 400;

    // Reads rows of a list after a position (none: from its first row): at most limit rows (0:
    // all the rest), more telling whether rows follow. False when they could not be read.
    using Reader = std::function<bool(const std::optional<PatientListPosition>& after, int limit,
                                      std::vector<PatientListRow>& rows, bool& more)>;
    // Reads the staff of the list's consenting rows; false when it could not.
    using StaffReader = std::function<bool(std::vector<PatientListRow>& staff)>;

    // The list that reader reads: its first page, and the staff of its consenting rows. False
    // when either could not be read; the list is then empty. (LoadPatientList loads the list of
    // the database.)
    bool Load(Reader reader, const StaffReader& staff);
    // Reads the rest of the loaded list; false when a page could not be read.
    bool FetchAll();
    // Rows of the loaded list are still to be read.
    bool HasMore() const { return more_; }
    // Of every row of the loaded list whose patient consents to e-mail: the combinations of
    // doctor, resident and planner, each once. SetRows gives those of its rows.
    const std::vector<PatientListRow>& ConsentingStaff() const { return staff_; }

    void SetRows(std::vector<PatientListRow> rows);
    void Clear();
    const PatientListRow* Row(int row) const;
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // The day the cell colours count from.
    void SetToday(const QDate& today);
    QDate Today() const { return today_; }

    QString CellText(int row, int column) const;
    double CellTag(int row, int column) const;
    // White for even rows, F0F0F0 for odd ones; a course cell of a plan that is not complete and
    // starts within the next six days has the colour of its day.
    QColor CellColor(int row, int column) const;
    // Dark green for the course cells of complete plans, else black.
    QColor TextColor(int row, int column) const;
    static QString Heading(int column);
    // The course shown in a course cell, nullptr for an empty one.
    const StoredCourseStart* CourseAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Reads the next limit rows (0: all the rest); false when they could not be read (no more
    // are asked for then).
    bool FetchPage(int limit);

    std::vector<PatientListRow> rows_;
    std::vector<PatientListRow> staff_;
    QDate today_;
    // The loaded list's reader, and whether rows follow those read.
    Reader reader_;
    bool more_ = false;
};

// The days from today to day, counted in calendar days.
qint64 DaysAhead(const QDate& today, const QDate& day);
// The colour of a day 0 to 6 days ahead; an invalid colour for any other count.
QColor DayAheadColor(qint64 days);
