// What the plan window shows of the computed plan: the course results list, the totals row
// under it, the BED display, the formula line and the absolute dose label.
#include "base/Palette.h"
#include "engine/Implants.h"
#include "plan/VelquinWndw.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"

#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/PlanEvaluation.h"
#include "engine/TissuePairs.h"
#include "kit/ModelValues.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanFont.h"
#include "kit/PlanListBox.h"
#include "schedule/HolidayHorizon.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QTableWidgetItem>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr int kColumns = 14;
// Columns count from 0. The list builder, the mouse handlers and both painters share these three
// positions, while the remaining columns are written as plain numbers, so moving a column means
// changing the constants and the literals together.
constexpr int kIncludeColumn = 2;
constexpr int kAcuteColumn = 10;
constexpr int kLateColumn = 11;
// The tag in column 0 holds the slot a row shows; the tags in columns 7 and 8 hold the start and
// end dates as seconds, for comparing rows.
constexpr int kTagRole = PlanListBox::kTagRole;

// Guards the casts to std::size_t in this file: an index of -1 would turn into a huge array
// position. It serves for rows as well as courses, since the list has one row for each slot.
bool IsSlot(int index) {
    return index >= 0 && index < Plan::kCourseSlots;
}

// The course index a row shows, from the tag of its first cell; -1 when it has none.
int CourseOfRow(const PlanListBox* list, int row) {
    // item() gives null for a row outside the table, such as the -1 of currentRow() when nothing
    // is current, so callers may pass that row on unchecked.
    const QTableWidgetItem* cell = list->item(row, 0);
    if (!cell) {
        return -1;
    }
    // An untagged cell converts to 0, which is a valid slot; only the ok flag tells it from the
    // first course.
    bool ok = false;
    const int index = cell->data(kTagRole).toInt(&ok);
    return ok ? index : -1;
}

} // namespace

// --- Course results list ---------------------------------------------------------------------

void VelquinWndw::InitCourseList() {
    PlanListBox* list = Get<PlanListBox>("CourseListBox");
    // BuildCourseList addresses rows by slot number, so the table must not reorder itself while
    // its cells are being written.
    list->setSortingEnabled(false);
    list->horizontalHeader()->setSortIndicatorShown(false);
    // The time columns say over their headers how the plan counts them; rich text, so it wraps.
    const std::pair<int, const char*> hints[] = {{12, kPlanCorrectionHint}, {13, kPlanGapHint}};
    for (const auto& [column, hint] : hints) {
        if (QTableWidgetItem* header = list->horizontalHeaderItem(column)) {
            // The hint is escaped before it goes between the rich text tags, so a character such
            // as < in its words shows as itself and is not read as markup.
            header->setToolTip(QStringLiteral("<qt>") + QString::fromLatin1(hint).toHtmlEscaped() +
                               QStringLiteral("</qt>"));
        }
    }
}

// Rewrites the whole list from gPlan and gTissue, then the totals row and the holiday warning,
// which depend on the same plan. It computes no doses itself, so the plan has to be recalculated
// before this runs.
void VelquinWndw::BuildCourseList() {
    PlanListBox* list = Get<PlanListBox>("CourseListBox");
    list->checkColumn = kIncludeColumn;
    // The headers of columns 10 to 12 follow the biological model, and column 12 also follows
    // gAcute, because the correction written there is a different quantity on each side.
    if (gTissue.bioModel == BioModel::BED) {
        list->SetHeaderText(10, QStringLiteral("A BEDn"));
        list->SetHeaderText(11, QStringLiteral("L BEDn"));
        list->SetHeaderText(12, gAcute ? QStringLiteral("Repop.") : QStringLiteral("Repair"));
    } else if (gTissue.bioModel == BioModel::TDF) {
        list->SetHeaderText(10, QStringLiteral("TDFn"));
        list->SetHeaderText(11, QStringLiteral("na"));
        list->SetHeaderText(12, QStringLiteral("na"));
    }

    // The rows are made once and rewritten in place: the list always holds the eight slots in
    // slot order, which is what deleting and re-adding them would give.
    if (list->rowCount() != Plan::kCourseSlots) {
        list->setRowCount(Plan::kCourseSlots);
    }
    for (int r = 0; r < Plan::kCourseSlots; ++r) {
        const RegimenClass& c = gPlan.courses[static_cast<std::size_t>(r)];
        QString acuteName;
        QString lateName;
        // Model names exist for the BED display only; under TDF both stay empty and the acute cell
        // carries just its figure.
        if (gTissue.bioModel == BioModel::BED) {
            acuteName = QString::fromStdString(GetBEDModelName(gTissue.acute, c.type));
            lateName = QString::fromStdString(GetBEDModelName(gTissue.late, c.type));
        }
        const QString acuteText = Fmt(c.AcuteBED, "-####.00") + QStringLiteral("  ") + acuteName;
        // Under TDF the one figure is the course's TDF, under its header; the column headed
        // "na" shows nothing rather than the same figure again.
        const QString lateText = gTissue.bioModel == BioModel::TDF
                                     ? QString()
                                     : Fmt(c.LateBED, "-####.00") + QStringLiteral("  ") + lateName;
        QString correction;
        // Without repopulation, or under TDF, the text stays empty but is still written to the
        // cell below, which wipes a correction left from an earlier setting.
        if (gTissue.includeRepopulation && gTissue.bioModel == BioModel::BED) {
            // The acute correction is a loss, so its sign is turned: an AcutePC of 3.5 is shown as
            // -3.5. The late one is shown as stored, with three decimals.
            correction = gAcute ? Fmt(-c.AcutePC, "-###.00") : Fmt(c.LateRC, "##.000");
        }

        list->SetCellText(r, 0, QString::number(r + 1));
        // CourseOfRow reads this tag back, and the click handlers and painters find their course
        // through it.
        list->SetCellTag(r, 0, r);
        list->SetCellText(r, 1, QString::fromStdString(c.name));
        list->SetCellChecked(r, kIncludeColumn, c.include);
        list->SetCellText(r, 3, QString::fromStdString(CourseTypeName(c.type)));
        list->SetCellText(r, 4, Fmt(c.totalDose, "#####.0"));
        list->SetCellText(r, 5, CourseCountText(c));
        list->SetCellText(r, 6, DosePerFractionText(c, c.RxFrac, c.doseRate, "####.0"));
        list->SetCellDate(r, 7, c.startDate);
        list->SetCellDate(r, 8, c.endDate);
        const int elapsed = GetElapsedDays(c, gTissue);
        // The calendar days the course spans (a course of a few hours: its one day), and the
        // elapsed days its biology counts when time runs T - 1.
        QString days = Fmt(CourseDaysShown(c), "###");
        // A course with numDays 10 and 9 elapsed days gets "(9)" after its day count; when the two
        // are equal nothing is added.
        if (elapsed < c.numDays) {
            days += QStringLiteral("(") + Fmt(elapsed, "-#") + QStringLiteral(")");
        }
        list->SetCellText(r, 9, days);
        // An excluded course gets an empty tag. CourseListBox_CompareRows orders such a course by
        // its slot before it comes to read the dates.
        list->SetCellTag(r, 7, c.include ? QVariant(c.startDate.SecondsFrom1970()) : QVariant());
        list->SetCellTag(r, 8, c.include ? QVariant(c.endDate.SecondsFrom1970()) : QVariant());
        list->SetCellText(r, kAcuteColumn, acuteText);
        list->SetCellText(r, kLateColumn, lateText);
        list->SetCellText(r, 12, correction);
        list->SetCellText(r, 13, Fmt(c.gap, "###"));
    }
    // Bold and underline follow the active course; the rows whose look changed repaint.
    list->RefreshRowLooks();
    // Qt keeps the current cell apart from the selection, so both are dropped. With currentRow()
    // back at -1, a later press on the same row counts as a change again.
    if (!list->selectedItems().isEmpty() || list->currentRow() >= 0) {
        list->clearSelection();
        list->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    }
    // Both follow the rows because the rebuild is the one place that refreshes them with the list;
    // a caller of BuildCourseList need not call them as well.
    BuildCourseTotals();
    ShowHolidayHorizon();
}

namespace {

// The words of a schedule past the holiday set's listed years, in the colour of a warning.
const QColor kHorizonWordsColor(0xB0, 0x00, 0x00);

} // namespace

// Each property is compared before it is set, because this runs with every rebuild of the list and
// an unchanged label should not be laid out and painted again.
void VelquinWndw::ShowHolidayHorizon() {
    auto* words = Get<QLabel>("HolidayHorizonText");
    const QString text = HolidayHorizonWords(LastYearOfCourses(gPlan));
    if (words->textFormat() != Qt::PlainText) {
        // The set's name comes from a file name: shown as it is.
        words->setTextFormat(Qt::PlainText);
    }
    // The label's own palette is copied and one role replaced, so its other colours stay as they
    // were.
    if (QPalette palette = words->palette();
        palette.color(QPalette::WindowText) != kHorizonWordsColor) {
        palette.setColor(QPalette::WindowText, kHorizonWordsColor);
        words->setPalette(palette);
    }
    if (words->text() != text) {
        words->setText(text);
        // The tip repeats the words so that they can be read in full where the label is too narrow
        // for them.
        words->setToolTip(text);
    }
}

void VelquinWndw::CourseListBox_Open(PlanListBox*) {
    BuildCourseList();
}

namespace {

// The intended-course mark of a BED cell: set on this course alone, or taken off it.
void ToggleIntended(int course, bool acute) {
    RegimenClass& target = gPlan.courses[static_cast<std::size_t>(course)];
    // A reference to the clicked mark, so the last line of the function writes straight into the
    // course once the loop has cleared it.
    bool& mark = acute ? target.AcuteIntended : target.LateIntended;
    if (mark) {
        mark = false;
        return;
    }
    // At most one mark stands in the plan, across both columns and all slots. With the acute mark
    // on course 2, a click on the late cell of course 4 clears the first and sets the second;
    // another click there takes it off and leaves none.
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].AcuteIntended = false;
        gPlan.courses[static_cast<std::size_t>(slot)].LateIntended = false;
    }
    // Has to come after the loop, which clears this same mark along with the others.
    mark = true;
}

} // namespace

// Toggles the intended mark for a click on one of the two BED cells. CourseListBox_Change may
// already have toggled it on the press, but it disarms the list first, so the same click is not
// counted twice while the list stays disarmed.
bool VelquinWndw::CourseListBox_CellClick(PlanListBox* sender, int row, int column, int, int) {
    if (!armed_.courseList) {
        return false;
    }
    const int course = CourseOfRow(sender, row);
    if (IsSlot(course) && (column == kAcuteColumn || column == kLateColumn)) {
        ToggleIntended(course, column == kAcuteColumn);
        // The mark lives in the course and is drawn by the painters; no cell text changes, so the
        // repaint has to be asked for.
        sender->viewport()->update();
    }
    return false;
}

// Makes the course of the newly selected row the active one, and handles a press on a BED cell on
// the way. The column comes from the position of the last press, as the selection itself only
// tells the row.
void VelquinWndw::CourseListBox_Change(PlanListBox* sender) {
    if (!armed_.courseList) {
        return;
    }
    // The list selects on the press, before a check box toggles on the release: a press on an
    // "Incl." box is left to the box, and a press on a BED cell marks it here, since the
    // rebuild below ends the click.
    const int pressedColumn = sender->columnAt(input_.LastPress(sender).x());
    // Leaves before the list is disarmed. CourseListBox_CellAction tests the same flag when the
    // box toggles, and would ignore the toggle if it were cleared here.
    if (pressedColumn == kIncludeColumn) {
        return;
    }
    // Disarmed before anything that rebuilds the list: the rebuild clears the selection, and a
    // change reported from that must not be taken for the user choosing a course.
    armed_.courseList = false;
    const int row = sender->currentRow();
    const int course = CourseOfRow(sender, row);
    // Both are tested because both are used: the course for the mark, the row as the slot to
    // activate. The two agree since the rows stand in slot order.
    if (!IsSlot(row) || !IsSlot(course)) {
        return;
    }
    if (pressedColumn == kAcuteColumn || pressedColumn == kLateColumn) {
        // Done before the course is activated, so that the rebuild already finds the new mark in
        // the plan.
        ToggleIntended(course, pressedColumn == kAcuteColumn);
    }
    SetActiveCourse(row);
    update();
}

// Carries a toggled "Incl." box into the plan and has the plan recalculated. The check box is the
// source here; in BuildCourseList the course is the source and the box follows it.
void VelquinWndw::CourseListBox_CellAction(PlanListBox* sender, int row, int column) {
    if (!armed_.courseList) {
        return;
    }
    // The recalculation writes this same box again through BuildCourseList, and with the flag down
    // an action reported from that is turned away at the top.
    armed_.courseList = false;
    const int course = CourseOfRow(sender, row);
    if (!IsSlot(course) || column != kIncludeColumn) {
        return;
    }
    const QTableWidgetItem* cell = sender->item(row, column);
    // A missing cell counts as unchecked and excludes the course. The value must be in the plan
    // before HandleTRChanged, which recalculates from it.
    gPlan.courses[static_cast<std::size_t>(course)].include =
        cell && cell->checkState() == Qt::Checked;
    HandleTRChanged();
    update();
}

// Gives the values by which a change in a row's look can be noticed. A course property that a
// painter starts to use has to be added here too, or the row may keep its old look.
std::vector<int64_t> VelquinWndw::CourseListBox_RowLook(PlanListBox* sender, int row) const {
    // What the two cell painters below read besides the cells.
    const int k = CourseOfRow(sender, row);
    if (!IsSlot(row) || !IsSlot(k)) {
        // A row without a course has no course colours or marks to compare; its own bold state and
        // the index are enough.
        return {row == gPlan.ActiveSlot(), k};
    }
    const RegimenClass& c = gPlan.courses[static_cast<std::size_t>(k)];
    // The colour is folded into one integer below, eight bits for each part: red 1, green 2 and
    // blue 3 give 0x010203, so any difference in one part changes the value.
    const Color& color = kCourseColors[static_cast<std::size_t>(k)];
    return {row == gPlan.ActiveSlot(),
            k,
            c.include,
            c.simulation,
            c.AcuteIntended,
            c.LateIntended,
            (color.r << 16) | (color.g << 8) | color.b};
}

// Fills one cell and returns true when it has done so. The painter's origin is the cell's own
// corner, which is why the rectangle starts at 0, 0.
bool VelquinWndw::CourseListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row,
                                                    int column) {
    if (!IsSlot(row)) {
        return false;
    }
    const QRect whole(0, 0, sender->columnWidth(column), sender->rowHeight(row));
    const int k = CourseOfRow(sender, row);
    // A row that shows no course gets the plain stripe, and its index must not reach the course
    // arrays below.
    if (!IsSlot(k)) {
        g.fillRect(whole, PlanListBox::Stripe(row));
        return true;
    }
    const RegimenClass& c = gPlan.courses[static_cast<std::size_t>(k)];
    const QColor slotColor = ToQColor(kCourseColors[static_cast<std::size_t>(k)]);
    // The number cell keeps the slot's colour even for an excluded course, so the colour of a
    // course can still be found.
    if (column == 0) {
        g.fillRect(whole, slotColor);
        return true;
    }
    if (column == kAcuteColumn || column == kLateColumn) {
        const bool intended = column == kAcuteColumn ? c.AcuteIntended : c.LateIntended;
        // An intended course keeps its colour in the marked BED cell even when it is excluded; the
        // frame then sets the mark apart from a merely included course.
        if (c.include || intended) {
            g.fillRect(whole, slotColor);
            if (intended) {
                g.setPen(ToQColor(palette::kBlack));
                g.setBrush(Qt::NoBrush);
                // Qt draws the right and bottom edges of an outline one pixel beyond the
                // rectangle's size. In a cell 50 wide the right edge would fall at x = 50, outside
                // it; the smaller rectangle puts it at 49.
                g.drawRect(whole.adjusted(0, 0, -1, -1));
            }
        } else {
            g.fillRect(whole, PlanListBox::Stripe(row));
        }
        return true;
    }
    g.fillRect(whole, c.include ? slotColor : PlanListBox::Stripe(row));
    return true;
}

// Sets only the pen and the font. It returns false on each path, so the text itself is left for
// the list to draw with them.
bool VelquinWndw::CourseListBox_CellTextPaint(PlanListBox* sender, QPainter& g, int row, int column,
                                              int, int) {
    if (!IsSlot(row)) {
        return false;
    }
    const int k = CourseOfRow(sender, row);
    if (IsSlot(k)) {
        const RegimenClass& c = gPlan.courses[static_cast<std::size_t>(k)];
        // Black is for courses that count; an excluded course or a simulation is grey, except in
        // the number cell, which is black for each course.
        const bool counts = c.include && !c.simulation;
        QColor color = ToQColor(counts ? 0x000000 : 0x808080);
        if (column == 0) {
            color = ToQColor(0x000000);
        } else if (column == kAcuteColumn || column == kLateColumn) {
            const bool intended = column == kAcuteColumn ? c.AcuteIntended : c.LateIntended;
            // The marked BED cell turns red, also for an excluded course. An included simulation
            // keeps its grey there, and only the frame from the background painter shows its mark.
            if (intended && !(c.include && c.simulation)) {
                color = ToQColor(0xC00000);
            }
        }
        g.setPen(color);
    }
    QFont font = g.font();
    const bool active = row == gPlan.ActiveSlot();
    // Bold and underline are set both ways, not just switched on, so a painter that comes with the
    // active row's font does not carry it into the next cell.
    font.setBold(active);
    font.setUnderline(active && column == 0);
    g.setFont(font);
    return false;
}

// Returns true when result holds the order: 1 puts row1 after row2, -1 before it. Columns without
// a rule of their own return false with result 0.
bool VelquinWndw::CourseListBox_CompareRows(PlanListBox* sender, int row1, int row2, int column,
                                            int& result) {
    result = 0;
    const int t1 = CourseOfRow(sender, row1);
    const int t2 = CourseOfRow(sender, row2);
    // An index past the eight slots goes after the courses, whatever the column.
    if (t1 > 7) {
        result = 1;
        return true;
    }
    if (t2 > 7) {
        result = -1;
        return true;
    }
    const auto included = [](int t) {
        return IsSlot(t) && gPlan.courses[static_cast<std::size_t>(t)].include;
    };
    const auto byIndex = [&] { return t1 > t2 ? 1 : -1; };
    // As soon as one of the two courses is excluded, the slot numbers decide and the column's
    // values are not looked at.
    if ((IsSlot(t1) && !included(t1)) || (IsSlot(t2) && !included(t2))) {
        result = byIndex();
        return true;
    }
    switch (column) {
    case 0:
        result = byIndex();
        return true;
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
        // Compared as numbers because text order would put "10.00" before "9.00", and because the
        // BED cells carry a model name after the figure.
        result = sender->LeadingNumber(row1, column) > sender->LeadingNumber(row2, column) ? 1 : -1;
        return true;
    case 7:
    case 8: {
        const QTableWidgetItem* a = sender->item(row1, column);
        const QTableWidgetItem* b = sender->item(row2, column);
        // Dates are compared by the seconds in their tags, not by the text shown; a missing cell
        // counts as 0.
        const double tagA = a ? a->data(kTagRole).toDouble() : 0;
        const double tagB = b ? b->data(kTagRole).toDouble() : 0;
        result = tagA > tagB ? 1 : -1;
        return true;
    }
    default:
        return false;
    }
}

// --- Plan totals row -------------------------------------------------------------------------

void VelquinWndw::BuildCourseTotals() {
    // The totals list uses the same column numbers as the course list, so each total stands under
    // its column. The figures are taken ready from gPlan; nothing is added up from the rows.
    PlanListBox* list = Get<PlanListBox>("TotalsListBox");
    if (list->rowCount() != 1) {
        list->setRowCount(1);
    }
    list->SetCellText(0, 1, QStringLiteral("Total"));
    list->SetCellText(0, 4, Fmt(gPlan.dose, "#####.0"));
    list->SetCellText(0, 5, QString::number(gPlan.fractions));
    list->SetCellDate(0, 7, gPlan.treatmentStart);
    list->SetCellDate(0, 8, gPlan.treatmentEnd);
    list->SetCellText(0, 9, Fmt(gPlan.days, "###"));
    // The number format always keeps the sign of a negative value, so a negative total is
    // never shown as a positive one.
    list->SetCellText(0, 10, Fmt(gPlan.totalAcuteBED, "####.00"));
    // Under TDF the plan's one TDF stands under "TDFn" alone, as the courses' do.
    list->SetCellText(
        0, 11, gTissue.bioModel == BioModel::TDF ? QString() : Fmt(gPlan.totalLateBED, "####.00"));
    if (gTissue.bioModel == BioModel::BED) {
        QString correction;
        // The sum of the rows above in their own sign and places: the repopulation lost (Gy,
        // negative), or the shares of late BED recovered (positive), as the report prints them.
        if (gTissue.includeRepopulation) {
            correction = gAcute ? Fmt(-gPlan.acutePC, "-####.00") : Fmt(gPlan.lateRC, "##.000");
        }
        // Written even when empty, so that switching repopulation off clears the figure shown
        // before.
        list->SetCellText(0, 12, correction);
    } else if (gTissue.bioModel == BioModel::TDF) {
        list->SetCellText(0, 12, QString());
    }
}

void VelquinWndw::TotalsListBox_Open(PlanListBox*) {
    BuildCourseTotals();
}

bool VelquinWndw::TotalsListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row,
                                                    int column) {
    g.fillRect(QRect(0, 0, sender->columnWidth(column), sender->rowHeight(row)),
               PlanListBox::Stripe(row));
    return true;
}

bool VelquinWndw::TotalsListBox_CellTextPaint(PlanListBox*, QPainter& g, int, int, int, int) {
    g.setPen(ToQColor(0x000000));
    return false;
}

// --- BED display, formula line, absolute dose --------------------------------------------------

void VelquinWndw::ShowPlanTotals() {
    // Painted only when a figure or its look differs from the one shown.
    Get<PlanCanvas>("BEDCanvas")->Refresh();
    UpdateFormula();
    BuildCourseList();
    // A plan of 6000 over 42 days reads "6000 cGy in 42 days"; one of a single day keeps "day"
    // without the s.
    QString text = Fmt(gPlan.dose, "#####") + QStringLiteral(" cGy in ") + Fmt(gPlan.days, "###") +
                   QStringLiteral(" day");
    if (gPlan.days > 1) {
        text += QStringLiteral("s");
    }
    if (Get<QLabel>("AbsDoseInNumDays")->text() != text) {
        Get<QLabel>("AbsDoseInNumDays")->setText(text);
    }
}

// The painting goes through UpdateBED2, which takes its lines afresh from the plan, so a repaint
// for any reason shows the current figures.
void VelquinWndw::BEDCanvas_Paint(PlanCanvas*, QPainter& g) {
    UpdateBED2(g);
}

namespace {

// What the BED display shows of the plan now.
struct BEDLines {
    QString title;
    QString mainLine;
    // The alpha/beta ratio of the same side as the line before it, in brackets.
    QString mainNote;
    QString secondLine;
    QString secondNote;
    QColor mainColor;
    bool capped = false;
};

// Both BEDLook and UpdateBED2 take their content from here, so the look that is compared and the
// picture that is drawn cannot drift apart.
BEDLines BEDDisplayLines() {
    BEDLines lines;
    QString& title = lines.title;
    QString& mainLine = lines.mainLine;
    QString& mainNote = lines.mainNote;
    QString& secondLine = lines.secondLine;
    QString& secondNote = lines.secondNote;
    const auto line = [](const char* label, double value) {
        QString text = QString::fromLatin1(label) + Fmt(value, "-####.00") + QStringLiteral(" Gy");
        // A negative figure is marked as doubtful: -1.5 reads "-1.50 Gy?".
        if (value < 0) {
            text += QStringLiteral("?");
        }
        return text;
    };
    const auto note = [](double ratio) {
        return QStringLiteral("(") + Fmt(ratio, "##.0") + QStringLiteral(")");
    };
    if (gTissue.bioModel == BioModel::BED) {
        title = QStringLiteral("Biologically Effective Dose");
        const QString acuteLine = line("Acute BED = ", gPlan.totalAcuteBED);
        const QString lateLine = line("Late BED = ", gPlan.totalLateBED);
        const QString acuteNote = note(gTissue.acute.abRatio);
        const QString lateNote = note(gTissue.late.abRatio);
        // gAcute decides which side is the large main line; the other side becomes the small
        // second line, and each note goes with its own line.
        mainLine = gAcute ? acuteLine : lateLine;
        mainNote = gAcute ? acuteNote : lateNote;
        secondLine = gAcute ? lateLine : acuteLine;
        secondNote = gAcute ? lateNote : acuteNote;
    } else if (gTissue.bioModel == BioModel::TDF) {
        // The second line and its note stay empty under TDF. UpdateBED2 takes that as the sign to
        // stop after the main line.
        title = QStringLiteral("Time Dose Factor");
        mainLine = QStringLiteral("TDF = ") + Fmt(gPlan.targetAcuteBED, "-####.00");
        if (gPlan.targetAcuteBED < 0) {
            mainLine += QStringLiteral("?");
        }
    }

    QColor& mainColor = lines.mainColor;
    mainColor = ToQColor(palette::kBlack);
    if (gTissue.includeRepopulation) {
        // With repopulation counted, the main line turns red when the correction is larger than
        // the BED: 12 against 10 does so, while equal values stay black. Without it, only a
        // negative BED changes the colour.
        if (GetTotalPC(gPlan, gAcute) > GetTotalBED(gPlan, gAcute)) {
            mainColor = ToQColor(0xFF4040);
        }
    } else if (GetTotalBED(gPlan, gAcute) < 0) {
        mainColor = ToQColor(0x802020);
    }

    lines.capped = PlanCorrectionCapped(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    return lines;
}

} // namespace

// Puts what the picture depends on into one string: the lines, the colours, fonts and the canvas
// size, by which the lines are centred. Something new drawn in UpdateBED2 that can change by
// itself belongs here too.
QString VelquinWndw::BEDLook() {
    const BEDLines lines = BEDDisplayLines();
    const PlanCanvas* canvas = Get<PlanCanvas>("BEDCanvas");
    // The separator keeps neighbouring fields apart: a width of 112 and height of 3 would
    // otherwise read the same as 11 and 23.
    return QStringList{lines.title,
                       lines.mainLine,
                       lines.mainNote,
                       lines.secondLine,
                       lines.secondNote,
                       QString::number(lines.mainColor.rgba()),
                       QString::number(ToQColor(palette::kBlack).rgba()),
                       QString::number(lines.capped),
                       PlanLayoutFont(20, true).key(),
                       PlanLayoutFont(12, false).key(),
                       QString::number(canvas->width()),
                       QString::number(canvas->height())}
        .join(QLatin1Char('\n'));
}

// Lays the display out from three fixed places: the title from the top, the main line around the
// middle, the second line from the bottom edge. Widths are measured for the device being painted
// on, so the centring holds there.
void VelquinWndw::UpdateBED2(QPainter& g) {
    const BEDLines lines = BEDDisplayLines();
    const QString& title = lines.title;
    const QString& mainLine = lines.mainLine;
    const QString& mainNote = lines.mainNote;
    const QString& secondLine = lines.secondLine;
    const QString& secondNote = lines.secondNote;
    const QColor& mainColor = lines.mainColor;

    const QPaintDevice* device = g.device();
    if (!device) {
        return;
    }
    const int W = device->width();
    const int H = device->height();
    const int M = H / 2;

    // Each line keeps its layout while its text stays; measuring it lays it out for the draw.
    KeptText& titleText = bedTexts_[0];
    // Each line has its own entry and must keep it. Two lines sharing one would replace each
    // other's text at every paint, and the kept layout would be lost.
    KeptText& mainText = bedTexts_[1];
    KeptText& mainNoteText = bedTexts_[2];
    KeptText& secondText = bedTexts_[3];
    KeptText& secondNoteText = bedTexts_[4];
    KeptText& cappedText = bedTexts_[5];

    g.setPen(ToQColor(palette::kBlack));
    QFont font = PlanLayoutFont(12, true);
    g.setFont(font);
    double titleBottom = 0;
    {
        const QFontMetricsF metrics(font, device);
        const int T = static_cast<int>(titleText.Advance(title, font, device));
        const int A = static_cast<int>(metrics.ascent());
        // The point given is the baseline, so the ascent is added to the top margin. In a width of
        // 300, a title 200 wide starts at x = 50.
        titleText.Draw(g, QPointF((W - T) / 2, 6 + A + 2), title);
        // Kept for the capped notice, which hangs below the title.
        titleBottom = 6 + A + 2 + metrics.descent();
    }

    g.setPen(mainColor);
    const QFont main20 = PlanLayoutFont(20, true);
    const QFont main18 = PlanLayoutFont(18, true);
    const QFontMetricsF m20(main20, device);
    const QFontMetricsF m18(main18, device);
    const int Wm = static_cast<int>(mainText.Advance(mainLine, main20, device));
    // Half an ascent below the middle sets the line about centred on it: with a height of 100 and
    // an ascent of 30 the baseline lies at 65.
    const int Ym = static_cast<int>(m20.ascent() / 2 + M);
    const int Wn = static_cast<int>(mainNoteText.Advance(mainNote, main18, device));
    // Line and note are centred as one piece. With W = 300, a line of 160 and a note of 40, the
    // line starts at 50 and the note at 210.
    const int x = (W - Wm - Wn) / 2;
    g.setFont(main20);
    mainText.Draw(g, QPointF(x, Ym), mainLine);
    g.setFont(main18);
    // A whole ascent below the middle, so the note's top is level with the middle and it sits
    // lower than the main line, like a subscript.
    mainNoteText.Draw(g, QPointF(x + Wm, static_cast<int>(m18.ascent() + M)), mainNote);

    // Under TDF the painting ends here, so the capped notice further down belongs to the BED
    // display alone.
    if (secondLine.isEmpty() && secondNote.isEmpty()) {
        return;
    }
    g.setPen(ToQColor(palette::kBlack));
    const QFont second12 = PlanLayoutFont(12, false);
    const QFont second10 = PlanLayoutFont(10, false);
    const QFontMetricsF m12(second12, device);
    const QFontMetricsF m10(second10, device);
    const int Ws = static_cast<int>(secondText.Advance(secondLine, second12, device));
    const int Wb = static_cast<int>(secondNoteText.Advance(secondNote, second10, device));
    const int x2 = (W - Ws - Wb) / 2;
    // Puts the bottom of the note 8 pixels above the lower edge: with H = 100, a font height of 14
    // and an ascent of 11 the baseline is 89.
    const int Yb = static_cast<int>(m10.ascent() + (H - 8) - m10.height());
    g.setFont(second10);
    secondNoteText.Draw(g, QPointF(x2 + Ws, Yb), secondNote);
    // The larger second line is placed so that its bottom meets the note's baseline. With the
    // baseline at 89, a height of 17 and an ascent of 13, its top is 72 and its own baseline 85.
    const int Y2 = static_cast<int>(Yb - m12.height());
    g.setFont(second12);
    secondText.Draw(g, QPointF(x2, static_cast<int>(Y2 + m12.ascent())), secondLine);

    if (lines.capped) {
        // Under the title: a BED shown stopped at 0 because its correction was larger.
        const QString capped = QString::fromLatin1(kRepopulationCappedText);
        const QFont small = PlanLayoutFont(9, false);
        const QFontMetricsF m9(small, device);
        g.setFont(small);
        g.setPen(ToQColor(0xC00000));
        const int Wc = static_cast<int>(cappedText.Advance(capped, small, device));
        cappedText.Draw(g, QPointF((W - Wc) / 2, static_cast<int>(titleBottom + m9.ascent())),
                        capped);
    }
}

// Chooses the text by model and course type only; no course values are put in, apart from the two
// TDF exponents.
QString VelquinWndw::GetFormula(const RegimenClass& course) {
    static const QString lq = QStringLiteral("LQ: BED=N*d*[RBE+(d/(a/b))]");
    QString formula;
    if (gTissue.bioModel == BioModel::BED) {
        switch (course.type) {
        case CourseType::EBRT:
            formula = lq;
            break;
        case CourseType::SRS:
        case CourseType::HDR:
        case CourseType::SBRT: {
            // For these three types the formula follows the model set for the side shown, so
            // switching between acute and late can change the line.
            const int model = gTissue.Side(gAcute).bedModel;
            if (model == BEDModel::LQ) {
                formula = lq;
            } else if (model == BEDModel::LQL) {
                formula =
                    QStringLiteral("LQ-L: BED=N*(DT*[RBE+(DT/(a/b))] + [(g/a)*(d-DT)]) for d > DT");
            }
            break;
        }
        case CourseType::LDR:
            formula = QStringLiteral("LQ: BED=R*T*[RBE+((g*R*T)/(a/b))] | "
                                     "g=(2/uT)*(1-((1-exp(-uT))/uT)), u=0.693/Thalf repair");
            break;
        case CourseType::Perm:
            formula = QStringLiteral("LQ: BED=(R0/L)*[RBE+(R0/((u+L)*(a/b)))] | "
                                     "u=0.693/Thalf repair, L=0.693/Thalf decay");
            break;
        }
        // An unknown type leaves before the proliferation term is added; otherwise that term would
        // stand alone as the whole formula.
        if (!IsKnownCourseType(course.type)) {
            return QString();
        }
        AppendProliferation(formula);
    } else if (gTissue.bioModel == BioModel::TDF) {
        switch (course.type) {
        case CourseType::EBRT:
        case CourseType::SRS:
        case CourseType::HDR:
        case CourseType::SBRT:
            // The exponents come from the course's own biology, so two courses of the same type
            // can show different formulas.
            formula = QStringLiteral("TDF=1e-3*N*d^") + Fmt(course.biology.TDFdPower, "-#.000") +
                      QStringLiteral("*(T/N)^") + Fmt(course.biology.TDFTNPower, "-#.000") +
                      QStringLiteral("*RBE");
            break;
        case CourseType::LDR:
            formula = QStringLiteral("TDF=4.76e-3*r^1.35*Teq*RBE where Teq=(1-e^-1.35LT)/(1.35*L)");
            break;
        case CourseType::Perm:
            formula = QStringLiteral("TDF=4.76e-3*r^1.35*Teq*RBE where Teq=1/(1.35*L)");
            break;
        }
    }
    return formula;
}

// Adds the repopulation loss to the end of a BED formula, in the form that useK selects. The plain
// LQ line then reads "LQ: BED=N*d*[RBE+(d/(a/b))]-k(T-Tk)".
void VelquinWndw::AppendProliferation(QString& formula) {
    if (!gTissue.includeRepopulation) {
        return;
    }
    formula += gTissue.useK ? QStringLiteral("-k(T-Tk)") : QStringLiteral("-((0.693*T)/(a*Tpot))");
}

void VelquinWndw::StdFormula_Paint(PlanCanvas*, QPainter& g) {
    DrawFormula(g);
}

// FormulaLook and DrawFormula both ask here, so the line compared is the line drawn.
QString VelquinWndw::ActiveFormula() {
    const int index = gPlan.ActiveSlot();
    return GetFormula(gPlan.courses[static_cast<std::size_t>(index)]);
}

// The canvas width is part of the look because it decides where the line is cut; the height is
// not, since the line hangs from the top edge.
QString VelquinWndw::FormulaLook() {
    const PlanCanvas* canvas = Get<PlanCanvas>("StdFormula");
    return ActiveFormula() + QLatin1Char('\n') + PlanLayoutFont(9, false).key() +
           QLatin1Char('\n') + QString::number(FormulaColor().rgba()) + QLatin1Char('\n') +
           QString::number(canvas->width());
}

QColor VelquinWndw::FormulaColor() {
    // The line stands on the window's own background: it takes the palette's text colour, so
    // that it reads on a dark desktop as on a light one.
    return Get<PlanCanvas>("StdFormula")->palette().color(QPalette::WindowText);
}

void VelquinWndw::DrawFormula(QPainter& g) {
    const QPaintDevice* device = g.device();
    if (!device) {
        return;
    }
    const QString formula = ActiveFormula();
    const QFont font = PlanLayoutFont(9, false);
    g.setFont(font);
    g.setPen(FormulaColor());
    const QFontMetricsF metrics(font, device);
    // One pixel is kept free at the right, and a formula that is still too long ends in an
    // ellipsis instead of being cut through a character.
    const int width = device->width() - 1;
    g.drawText(QPointF(0, metrics.ascent()), metrics.elidedText(formula, Qt::ElideRight, width));
}

void VelquinWndw::UpdateFormula() {
    // Painted only when the line differs from the one shown (a keystroke rarely changes it).
    Get<PlanCanvas>("StdFormula")->Refresh();
}
