#pragma once

#include "base/Palette.h"
#include "storage/PatientList.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The patient list of the patient database window: one row per stored plan in 17 columns
// (patient, ID, site, version, doctor, resident, planner, eight course starts earliest first,
// e-mail flag, copy list). Texts, colours and the course cells' tags are made when the view asks
// for them, so ten thousand stored plans cost nothing until they scroll into view. The row keeps
// its stored key for Open and Delete. Printing reads the same model.
//
// Load counts the list's rows and reads its first page; any other page is read when a row of it
// is first asked for (data(), Row(), CellText()...), by itself: a view scrolled or jumped
// anywhere in the list (Ctrl+End, the scroll bar dragged to the bottom) reads only the page it
// shows, from the neighbouring page's edge when that is held, else counted off from the nearer
// end of the list. Pages far from those asked for are dropped, so memory holds a few pages
// whatever the list's length. What needs every listed row (printing, mailing the list) reads
// them all first with FetchAll, and they are then kept until the next Load.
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

    // Pages held while the list is read a page at a time; the least recently asked for goes
    // first.
    static constexpr int kPagesKept = 8;

    // Reads a stretch of a list (PatientListSpan: rows from a row on, and what is known of
    // their neighbours). False when it could not be read.
    using Reader =
        std::function<bool(const PatientListSpan& span, std::vector<PatientListRow>& rows)>;
    // Reads the first rows of a list, at most limit of them, and counts all its rows; false
    // when it could not.
    using Head = std::function<bool(int limit, std::vector<PatientListRow>& rows, int& count)>;
    // Reads the staff of the list's consenting rows; false when it could not.
    using StaffReader = std::function<bool(std::vector<PatientListRow>& staff)>;

    // The list that reader reads: its rows counted, its first page, and the staff of its
    // consenting rows. False when any of them could not be read; the list is then empty.
    // (LoadPatientList loads the list of the database.)
    bool Load(Reader reader, const Head& head, const StaffReader& staff);
    // Reads every row of the loaded list and keeps them; false when they could not be read.
    bool FetchAll();
    // Every row is held (SetRows, FetchAll).
    bool HoldsAll() const { return whole_; }
    // Pages of the loaded list held now (0 when HoldsAll).
    int PagesHeld() const { return held_; }
    // Of every row of the loaded list whose patient consents to e-mail: the combinations of
    // doctor, resident and planner, each once. SetRows gives those of its rows.
    const std::vector<PatientListRow>& ConsentingStaff() const { return staff_; }

    void SetRows(std::vector<PatientListRow> rows);
    void Clear();
    // The row, its page read first when it is not held; nullptr beyond the list or when its
    // page could not be read (its cells are then blank). The pointer holds until another page
    // is read.
    const PatientListRow* Row(int row) const;
    int RowCount() const { return count_; }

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

private:
    struct Page {
        std::vector<PatientListRow> rows;
        bool held = false;
        uint64_t used = 0;
    };
    // Reads page (a number below Pages()), dropping the least recently used page beyond
    // kPagesKept; false when it could not be read (no page is asked for again until the next
    // Load: the database layer has said why once).
    bool ReadPage(int page) const;
    int Pages() const { return (count_ + kPageRows - 1) / kPageRows; }
    void Reset(std::vector<PatientListRow> all, int count, std::vector<PatientListRow> staff,
               Reader reader);

    // Every row, when the list is held whole.
    std::vector<PatientListRow> all_;
    bool whole_ = true;
    int count_ = 0;
    // The pages by number, when it is read a page at a time.
    mutable std::vector<Page> pages_;
    mutable int held_ = 0;
    mutable uint64_t uses_ = 0;
    mutable bool failed_ = false;
    std::vector<PatientListRow> staff_;
    QDate today_;
    // The loaded list's reader.
    Reader reader_;
};

// The tint of each day of the outlook's first week, Sunday first; slot 7 stays black.
inline constexpr std::array<Color, 8> kWeekdayColors = {
    palette::kLightRed, palette::kPureOrange, palette::kYellow, palette::kLightGreen,
    palette::kCyan,     palette::kSkyBlue,    palette::kTan,    palette::kBlack};

// The days from today to day, counted in calendar days.
qint64 DaysAhead(const QDate& today, const QDate& day);
// The colour of a day 0 to 6 days ahead; an invalid colour for any other count.
QColor DayAheadColor(qint64 days);
