/*
 * Builds the plan report by turning the plan state into a flow of measured items and dealing that
 * flow out onto sheets. For each group of included courses, ReportFlow measures lines, table rows
 * and totals, and stores with them functions that draw them later at a given baseline. Paginate
 * fills sheets with pointers to those items, so the flows must outlive the sheets. CountPages runs
 * this layout on a scratch image; DrawPage runs it anew on the real painter and draws the one
 * sheet asked for.
 */
#include "plan/PlanReport.h"

#include "base/Palette.h"
#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "kit/ModelValues.h"
#include "plan/ReportLayout.h"

#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "kit/DrawSubscriptText.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace report;

// One piece of the report's flow: drawn with its first baseline at y, after which the flow
// moves down by height. Spacers draw nothing and are dropped at the top of a sheet.
struct FlowItem {
    // Paginate decides by kind: a spacer never starts a sheet, a table head stays with the first
    // row, a row that starts a sheet brings the heading along, and a line ends the table.
    enum class Kind { kSpacer, kLine, kTableHead, kTableRow };
    Kind kind = Kind::kLine;
    // The full step to the next item's baseline. Drawing code must stay within it, as neither
    // Paginate nor DrawPage measures anything again.
    int64_t height = 0;
    // The distance from the item's top edge down to its first baseline. The item covers y - ascent
    // to y - ascent + height.
    int64_t ascent = 0;
    // Runs long after the layout step that made it, so it must hold its values by copy and set the
    // font and pen it needs itself.
    std::function<void(QPainter&, int64_t y)> draw;
    // Lines after this one that go on the same sheet with it (a heading and its lines).
    int keepWithNext = 0;
};

// kFitted: whole on one line in a condensed or smaller type where it must be (FitOnOneLine),
// wrapped in the smallest only when even that is too wide.
enum class CellMode { kWrapped, kFitted, kSubscript };

// What one course shows in one row. A row's function returns no Cell at all where the row does not
// apply to the course, and the column then stays blank.
struct Cell {
    QString text;
    QColor color;
    CellMode mode = CellMode::kWrapped;
};

// How a row label is set: kNone on one line at any width, kWidth wrapped at the column width,
// kFitted shrunk to one line and wrapped only if that fails.
enum class LabelMode { kNone, kWidth, kFitted };

// One table row before measuring. A heading row has an empty cell function, which AddRow must not
// call; emptyLineBefore puts a spacer of one table line above the row.
struct RowSpec {
    const char* label;
    LabelMode labelMode;
    bool emptyLineBefore;
    bool heading;
    std::function<std::optional<Cell>(const RegimenClass&)> cell;
};

// The late BED printed is the course's late BED before recovery times (1 - the share it
// recovers), the share being its late repair rate x the break after it / 365.25. The rows give
// every one of these to enough places that the late BED row follows from them; the share has one
// sign wherever it is shown (the results list too): the positive part of the late BED recovered.
template <typename All> void AddLateRecoveryRows(std::vector<RowSpec>& rows, const All& all) {
    rows.push_back({"Late recovery:", LabelMode::kWidth, true, true, {}});
    rows.push_back({"Repair rate", LabelMode::kWidth, false, false, all([](const RegimenClass& c) {
                        return c.biology.useLateRepair
                                   ? Fmt(c.biology.LateRepair, "#.000") + QStringLiteral(" /yr")
                                   : QStringLiteral("off");
                    })});
    rows.push_back({"Break after", LabelMode::kWidth, false, false, all([](const RegimenClass& c) {
                        // The cell function is given only the course, so its slot is found by
                        // address. This works only for a reference into gPlan.courses; a copy of a
                        // course would match no slot and print the 0 days set here.
                        int32_t days = 0;
                        for (int32_t slot = 0; slot < Plan::kCourseSlots; ++slot) {
                            if (&gPlan.courses[static_cast<std::size_t>(slot)] == &c) {
                                days = LateRecoveryBreakDays(gPlan, slot, gTissue);
                            }
                        }
                        return Fmt(days, "###") + QStringLiteral(" days");
                    })});
    rows.push_back({"Recovered share", LabelMode::kWidth, false, false,
                    all([](const RegimenClass& c) { return Fmt(c.LateRC, "#.0000"); })});
    rows.push_back({"Late BED before recovery", LabelMode::kWidth, false, false,
                    all([](const RegimenClass& c) {
                        // The engine call gives both values together; the acute one is needed only
                        // as an argument and is not printed.
                        double acute = 0;
                        double late = 0;
                        CourseBEDsBeforeCorrections(c, gTissue, UserRadionuclideOf(gPrefs), gPlan,
                                                    acute, late);
                        return Fmt(late, "####.00") + QStringLiteral(" Gy");
                    })});
}

// Lists the table's rows in printed order, leaving out those that the tissue settings or the
// biological model make pointless. The returned functions outlive this call, so the helpers and DT
// are captured by value; a capture by reference would dangle once the rows are returned.
std::vector<RowSpec> TableRows(double DT) {
    // Courses marked as simulation are printed in gray, matching the gray mark above their column.
    const auto plain = [](const RegimenClass& course) {
        return course.simulation ? ToQColor(palette::kGray) : ToQColor(palette::kBlack);
    };
    // Wraps a text function into a cell function that fills the row for every course, in the
    // course's plain colour.
    const auto all = [plain](std::function<QString(const RegimenClass&)> text,
                             CellMode mode = CellMode::kWrapped) {
        return [plain, text = std::move(text), mode](const RegimenClass& c) -> std::optional<Cell> {
            return Cell{text(c), plain(c), mode};
        };
    };
    // Like all, but gives no cell for a course whose type fails the test, so a brachytherapy row
    // stays blank under an external course.
    const auto only = [plain](std::function<bool(CourseType)> types,
                              std::function<QString(const RegimenClass&)> text) {
        return [plain, types = std::move(types),
                text = std::move(text)](const RegimenClass& c) -> std::optional<Cell> {
            if (!types(c.type)) {
                return std::nullopt;
            }
            return Cell{text(c), plain(c), CellMode::kWrapped};
        };
    };

    std::vector<RowSpec> rows;
    rows.push_back({"Title", LabelMode::kNone, false, false,
                    all([](const RegimenClass& c) { return Text(c.name); }, CellMode::kFitted)});
    rows.push_back(
        {"Modality", LabelMode::kNone, false, false,
         all([](const RegimenClass& c) -> QString { return Text(CourseTypeName(c.type)); })});
    if (gTissue.includeRepopulation) {
        rows.push_back({"Repopulation:", LabelMode::kWidth, true, true, {}});
        // The repopulation rate is given either by Tk and k or by Alpha and Tpot, so only the pair
        // in use is printed.
        if (gTissue.useK) {
            rows.push_back({"Tk", LabelMode::kNone, false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Tk, "###.00") + QStringLiteral(" days");
                            })});
            rows.push_back({"k", LabelMode::kNone, false, false,
                            all([](const RegimenClass& c) { return Fmt(c.biology.k, "##.000"); })});
        } else {
            rows.push_back({"Alpha", LabelMode::kNone, false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Alpha, "##.000");
                            })});
            rows.push_back({"Tpot", LabelMode::kNone, false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Tpot, "###.00") + QStringLiteral(" days");
                            })});
        }
        // The acute BED is lowered by this; the late recovery has rows of its own below.
        rows.push_back({"Correction", LabelMode::kWidth, false, false,
                        all([](const RegimenClass& c) { return Fmt(-c.AcutePC, "-#####.00"); })});
    }
    if (CorrectionsApplied(gTissue)) {
        AddLateRecoveryRows(rows, all);
    }
    rows.push_back({"Brachytherapy:", LabelMode::kWidth, true, true, {}});
    rows.push_back({"Radionuclide", LabelMode::kWidth, false, false,
                    only(IsBrachytherapyType, [](const RegimenClass& c) {
                        return Text(GetIsotopeName(IsotopeCodeOf(c)));
                    })});
    rows.push_back({"Thalf", LabelMode::kWidth, false, false,
                    only(IsBrachytherapyType, [](const RegimenClass& c) {
                        return ThalfText(IsotopeCodeOf(c), false);
                    })});
    // A lambda around IsImplantType gives the rows below one callable with exactly the signature
    // that only expects.
    const auto implants = [](CourseType type) { return IsImplantType(type); };
    rows.push_back({"Initial dose rate", LabelMode::kWidth, false, false,
                    only(implants, [](const RegimenClass& c) {
                        return Fmt(c.doseRate, "###.00") + QStringLiteral(" cGy/hr");
                    })});
    rows.push_back({"LDR duration", LabelMode::kWidth, false, false,
                    only([](CourseType type) { return type == CourseType::LDR; },
                         [](const RegimenClass& c) {
                             return Fmt(c.time, "####.00") + QStringLiteral(" hr");
                         })});
    rows.push_back(
        {"Repair Thalf (hr)", LabelMode::kWidth, false, false,
         only(implants, [](const RegimenClass& c) { return Fmt(c.biology.Thalf, "##.00"); })});
    rows.push_back({"# fractions", LabelMode::kWidth, true, false,
                    only(IsGivenInFractionsType, [](const RegimenClass& c) {
                        return QString::number(GetNumFractions(c));
                    })});
    rows.push_back({"Rx fraction", LabelMode::kWidth, false, false,
                    [plain, DT](const RegimenClass& c) -> std::optional<Cell> {
                        if (!IsGivenInFractionsType(c.type)) {
                            return std::nullopt;
                        }
                        // RxFrac is in cGy and DT in Gy, hence the factor 100. With a DT of 6 Gy,
                        // a fraction of 600 cGy or more is printed in the warning colour, which
                        // also replaces the gray of a simulation course.
                        const QColor color = c.RxFrac >= 100 * DT ? kWarningColor : plain(c);
                        return Cell{Fmt(c.RxFrac, "####.0") + QStringLiteral(" cGy"), color,
                                    CellMode::kWrapped};
                    }});
    rows.push_back(
        {"Rx to % iso line", LabelMode::kFitted, false, false, all([](const RegimenClass& c) {
             return Fmt(c.doseRxPct, "###.0") + QStringLiteral(" %");
         })});
    rows.push_back(
        {"Calc BED to % of Rx", LabelMode::kFitted, false, false, all([](const RegimenClass& c) {
             return Fmt(c.doseTxPct, "###.0") + QStringLiteral(" %");
         })});
    rows.push_back({"Dose/fraction", LabelMode::kWidth, false, false,
                    only(IsGivenInFractionsType, [](const RegimenClass& c) {
                        return Fmt(GetTxDpF(c), "####.0") + QStringLiteral(" cGy");
                    })});
    rows.push_back({"Total dose", LabelMode::kWidth, false, false, all([](const RegimenClass& c) {
                        return Fmt(c.totalDose, "#####.0") + QStringLiteral(" cGy");
                    })});
    rows.push_back({"RBE", LabelMode::kWidth, false, false,
                    all([](const RegimenClass& c) { return Fmt(c.RBE, "##.00"); })});
    rows.push_back({"BID", LabelMode::kWidth, false, false,
                    [plain](const RegimenClass& c) -> std::optional<Cell> {
                        // A blank cell means either that the type is not fractionated or that the
                        // course is not given twice a day.
                        if (!IsFractionatedType(c.type) || !c.BID) {
                            return std::nullopt;
                        }
                        return Cell{QStringLiteral("BID"), plain(c), CellMode::kWrapped};
                    }});
    rows.push_back(
        {"Sequence", LabelMode::kWidth, false, false, all([](const RegimenClass& c) -> QString {
             // A Perm course prints NA, while other types not given in fractions get an empty
             // text. Perm is tested first so that it does not fall into the second case.
             if (c.type == CourseType::Perm) {
                 return QStringLiteral("NA");
             }
             return IsGivenInFractionsType(c.type) ? Text(GetSequenceName(c.sequence)) : QString();
         })});
    rows.push_back({"Course days", LabelMode::kWidth, false, false,
                    only(IsGivenInFractionsType,
                         [](const RegimenClass& c) { return Fmt(CourseDaysShown(c), "###"); })});
    rows.push_back({"Gap days", LabelMode::kWidth, false, false,
                    [plain](const RegimenClass& c) -> std::optional<Cell> {
                        // A negative gap counts as no gap to show and leaves the cell blank; zero
                        // still makes a cell.
                        if (c.gap < 0) {
                            return std::nullopt;
                        }
                        return Cell{Fmt(c.gap, "###"), plain(c), CellMode::kWrapped};
                    }});
    // The result rows follow the model: two rows for BED, one for TDF, none for any other value.
    // BED texts carry subscript markers, so they need the kSubscript mode, or the markers would be
    // printed as text.
    if (gTissue.bioModel == BioModel::BED) {
        rows.push_back({"Acute BEDn", LabelMode::kWidth, false, false,
                        all([](const RegimenClass& c) { return BEDCellText(c, true); },
                            CellMode::kSubscript)});
        rows.push_back({"Late BEDn", LabelMode::kWidth, false, false,
                        all([](const RegimenClass& c) { return BEDCellText(c, false); },
                            CellMode::kSubscript)});
    } else if (gTissue.bioModel == BioModel::TDF) {
        // The recalculation leaves a course's TDF in AcuteBED (and LateBED); the record's own
        // TDF field is never written by it.
        rows.push_back({"TDFn", LabelMode::kWidth, false, false,
                        all([](const RegimenClass& c) { return Fmt(c.AcuteBED, "####.0"); })});
    }
    return rows;
}

// Lays out the page's content below the patient lines as a flow of items, measured on g.
class ReportFlow {
public:
    // Keeps references to the painter and the column list, so both must outlive the flow and the
    // list must not be moved in memory.
    ReportFlow(QPainter& g, const std::vector<int>& columns) : g_(g), columns_(columns) {}

    // The flow in printed order. Paginate hands out pointers into this vector, so nothing may be
    // added once the sheets are made.
    std::vector<FlowItem> items;
    // A second copy of the heading items, kept apart from the flow so that Paginate can repeat
    // them on a continuation sheet.
    std::vector<FlowItem> tableHead;

    // Fills the flow; each step appends to items, so the order of the calls is the order on paper.
    // It is meant to run once per flow, since a second run would append everything again.
    void Build() {
        const Geometry geometry = MakeGeometry();
        BuildModelLines(geometry);
        BuildTable(geometry);
        BuildTotals(geometry);
    }

private:
    // The draw function is left empty, which DrawPage tests before calling it.
    void Spacer(int64_t height) { items.push_back({FlowItem::Kind::kSpacer, height, 0, {}}); }

    // A plain line at the page box's left, wrapped at its width.
    void Line(const QString& text, double points, bool bold, bool subscript,
              const Geometry& geometry, int64_t extraAfter = 0) {
        // Sets the font on the measuring painter first, because the width and height measured
        // below depend on it.
        const FontSteps steps = UseFont(g_, points, bold);
        const int64_t width = geometry.width;
        // Lines with subscripts are one line in the font; their markup is never wrapped.
        const bool fitsOnOne = TextWidth(g_, WithoutMarkers(text)) <= width;
        // A subscript line too wide for the page gives up its subscripts: its markers are removed
        // and the rest is wrapped as plain text.
        const bool asSubscript = subscript && fitsOnOne;
        const QString drawn = subscript && !fitsOnOne ? WithoutMarkers(text) : text;
        const int64_t h =
            asSubscript ? steps.line : std::max(steps.line, WrappedTextHeight(g_, drawn, width));
        const int64_t left = geometry.left;
        // The font and pen are set again inside, since other items will have changed them by the
        // time this is drawn. Only local values are captured, not this object.
        items.push_back({FlowItem::Kind::kLine, h, steps.ascent, [=](QPainter& g, int64_t y) {
                             g.setFont(PageFont(points, bold));
                             g.setPen(ToQColor(palette::kBlack));
                             if (asSubscript) {
                                 DrawSubscriptText(g, drawn, static_cast<int>(left),
                                                   static_cast<int>(y));
                             } else {
                                 DrawWrappedText(g, drawn, left, y, width);
                             }
                         }});
        // The gap is an item of its own, so after a call with extraAfter the last item is the
        // spacer and not the line. Callers that adjust items.back() must leave extraAfter at 0.
        if (extraAfter > 0) {
            Spacer(extraAfter);
        }
    }

    // Names the model and its tissue values for the side chosen by gAcute, so the same plan prints
    // other figures when that switch changes. A model that is neither BED nor TDF adds no lines.
    void BuildModelLines(const Geometry& geometry) {
        const FontSteps steps = UseFont(g_, 12, false);
        const bool acute = gAcute;
        const QString tissueWords =
            acute ? QStringLiteral("acute reactions") : QStringLiteral("late reactions");
        const QString tissueName = Text(acute ? gAcuteTissueName : gLateTissueName);
        const TissueSide& side = gTissue.Side(acute);
        const double ab = side.abRatio;
        const double DT = side.DTInEffect();
        const double DTk = side.DTk;
        const double GA = CalcGammaAlpha(side, ab, DT, DTk);
        if (gTissue.bioModel == BioModel::BED) {
            Line(QStringLiteral("Biological model = ") + ShownBEDModels(side, columns_) +
                     QStringLiteral(" for ") + tissueWords + QStringLiteral(":"),
                 12, false, false, geometry);
            QString abLine =
                QStringLiteral("Alpha/Beta = ") + Fmt(ab, "##.00") + QStringLiteral(" Gy");
            // A tissue called none, in any letter case, is left out of the brackets, so the line
            // ends after the ratio.
            if (tissueName.compare(QStringLiteral("none"), Qt::CaseInsensitive) != 0) {
                abLine += QStringLiteral("  (") + tissueName + QStringLiteral(")");
            }
            Line(abLine, 12, false, false, geometry);
            const QString dtLine =
                QStringLiteral("D<sub>T</sub> = ") + Fmt(DT, "##.00") + QStringLiteral(" Gy");
            // The last argument adds one blank line before the Gamma/Alpha line.
            Line(dtLine, 12, false, true, geometry, steps.line);
            Line(QStringLiteral("Gamma/Alpha = ") + Fmt(GA, "##.00"), 12, false, false, geometry);
        } else if (gTissue.bioModel == BioModel::TDF) {
            Line(QStringLiteral("Biological model = TDF"), 12, false, false, geometry);
        }
    }

    // Appends the two heading lines and then every row. The table is set in 10 point, and the line
    // height and ascent taken here serve all its items.
    void BuildTable(const Geometry& geometry) {
        const FontSteps steps = UseFont(g_, 10, false);
        const int64_t L = steps.line;
        const int64_t A = steps.ascent;
        Spacer(L);

        // Simulation marks and the heading, repeated on a continuation sheet.
        std::vector<int> simulationColumns;
        std::vector<int> shownColumns;
        for (int c = 0; c < kCourseColumns; ++c) {
            const RegimenClass* course = ColumnCourse(columns_, c);
            // The mark needs a course that is both included and a simulation; an unused column
            // gives a null course and is skipped.
            if (course && course->include && course->simulation) {
                simulationColumns.push_back(c);
            }
            if (ShownCourse(columns_, c)) {
                shownColumns.push_back(c);
            }
        }
        const Geometry geo = geometry;
        // This line is added even when no course is a simulation, so the heading has the same
        // height in every group.
        tableHead.push_back(
            {FlowItem::Kind::kTableHead, L, A, [geo, simulationColumns](QPainter& g, int64_t y) {
                 g.setFont(PageFont(10, false));
                 g.setPen(ToQColor(palette::kGray));
                 for (int c : simulationColumns) {
                     // Column 0 of the geometry holds the row labels, so course column c starts at
                     // x[c + 1].
                     DrawWrappedText(g, QStringLiteral("simulation only"),
                                     geo.x[static_cast<std::size_t>(c + 1)], y, 0);
                 }
             }});
        // A local copy lets the draw function below hold the list itself; using the member would
        // capture this object instead.
        const std::vector<int> columns = columns_;
        tableHead.push_back(
            {FlowItem::Kind::kTableHead, L, A,
             [geo, shownColumns, columns, L, A](QPainter& g, int64_t y) {
                 g.setFont(PageFont(10, false));
                 g.setPen(ToQColor(palette::kBlack));
                 DrawWrappedText(g, QStringLiteral("IMR Plan:"), geo.x[0], y, 0);
                 for (int c : shownColumns) {
                     // The course is looked up again at drawing time, while the row texts are
                     // fixed during layout. The plan must therefore not change between the two.
                     const RegimenClass& course = *ColumnCourse(columns, c);
                     const int64_t xc = geo.x[static_cast<std::size_t>(c + 1)];
                     // The coloured band runs from the top of the line, y - A, for one line
                     // height, and is filled before the text because it would otherwise cover it.
                     g.fillRect(QRect(static_cast<int>(xc), static_cast<int>(y - A),
                                      static_cast<int>(geo.cellWidth), static_cast<int>(L)),
                                ToQColor(course.bColor));
                     g.setPen(ToQColor(palette::kBlack));
                     // courseNum counts from 0, so the course numbered 0 is printed as Course 1.
                     DrawWrappedText(
                         g, QStringLiteral("Course ") + QString::number(course.courseNum + 1), xc,
                         y, 0);
                 }
             }});
        // The first sheet takes its heading from the flow itself; only later sheets of the table
        // use tableHead.
        for (const FlowItem& head : tableHead) {
            items.push_back(head);
        }

        // This is the DT of the side shown in the model lines, so the warning colour in the table
        // agrees with the value printed above it.
        const double DT = gTissue.Side(gAcute).DTInEffect();
        for (const RowSpec& row : TableRows(DT)) {
            if (row.emptyLineBefore) {
                Spacer(L);
            }
            AddRow(row, geometry, steps);
        }
    }

    // Measures the label and all cells of one row, takes the tallest as the row height, and
    // appends an item that draws them on a common first baseline. Every change to how a cell is
    // drawn needs the same change in its measuring, or text will overlap the next row or be
    // clipped.
    void AddRow(const RowSpec& row, const Geometry& geometry, const FontSteps& steps) {
        g_.setFont(PageFont(10, false));
        const QString label = QString::fromLatin1(row.label);
        int64_t height = steps.line;
        const QString& labelText = label;
        // Width 0 means one line without wrapping. It stays 0 for kNone and for a fitted label
        // that found room.
        int64_t labelWidth = 0;
        QFont labelFont = PageFont(10, false);
        if (row.labelMode == LabelMode::kWidth) {
            labelWidth = geometry.cellWidth;
            height = std::max(height, WrappedTextHeight(g_, label, labelWidth));
        } else if (row.labelMode == LabelMode::kFitted) {
            const FittedFont fitted = FitOnOneLine(g_, label, geometry.cellWidth, 10, false);
            labelFont = fitted.font;
            if (!fitted.fits) {
                labelWidth = geometry.cellWidth;
                g_.setFont(labelFont);
                // A smaller type on the shared baseline starts lower than the row's top. With a
                // table ascent of 12 and a fitted ascent of 8, lower is 4; two lines of 9 then
                // need 4 + 18 = 22, not 18.
                const int64_t lower =
                    steps.ascent - Truncated(QFontMetricsF(labelFont, g_.device()).ascent());
                height = std::max(height, lower + WrappedTextHeight(g_, label, labelWidth));
                // The table font is put back because the subscript metrics and the cell widths
                // below are measured with the painter's current font.
                g_.setFont(PageFont(10, false));
            }
        }

        struct PlacedCell {
            int64_t x = 0;
            Cell cell;
            // Subscript cells too wide for their column: the model name goes on a second line.
            QString secondLine;
            // The type of a fitted cell, and its wrap width (0: one line).
            QFont font;
            int64_t width = 0;
        };
        // A subscript in the table font is as large as the text and drops below its baseline
        // (as DrawSubscriptText places it), so its row is deep enough to keep it off the next.
        const QFontMetrics subscriptMetrics(g_.font(), g_.device());
        // With a line of 16, an ascent of 12 and a descent of 3, this gives 12 + 3 + 1 + 3 = 19,
        // so the row grows by 3. Where the sum is smaller, the normal line height stands.
        const int64_t subscriptLine = std::max<int64_t>(
            steps.line, steps.ascent + (subscriptMetrics.height() - subscriptMetrics.ascent()) + 1 +
                            subscriptMetrics.descent());
        std::vector<PlacedCell> cells;
        // Both tests matter: calling an empty cell function would throw.
        if (!row.heading && row.cell) {
            for (int c = 0; c < kCourseColumns; ++c) {
                // A column without a shown course is skipped, but its place is kept, since
                // positions go by column number and not by the count of cells.
                const RegimenClass* course = ShownCourse(columns_, c);
                if (!course) {
                    continue;
                }
                std::optional<Cell> cell = row.cell(*course);
                if (!cell) {
                    continue;
                }
                // Starts every cell as table font wrapped at the column width; the modes below
                // change only what differs.
                PlacedCell placed{geometry.x[static_cast<std::size_t>(c + 1)],
                                  *cell,
                                  {},
                                  PageFont(10, false),
                                  geometry.cellWidth};
                switch (cell->mode) {
                case CellMode::kFitted: {
                    const FittedFont fitted =
                        FitOnOneLine(g_, cell->text, geometry.cellWidth, 10, false);
                    placed.font = fitted.font;
                    if (fitted.fits) {
                        // A text that fits must not be wrapped again, as a rounding difference at
                        // drawing time could break it in two.
                        placed.width = 0;
                    } else {
                        // Its first line's top stands lower than the row's, by the
                        // difference of the ascents: the row is deeper by as much.
                        g_.setFont(fitted.font);
                        const int64_t lower =
                            steps.ascent -
                            Truncated(QFontMetricsF(fitted.font, g_.device()).ascent());
                        height = std::max(
                            height, lower + WrappedTextHeight(g_, cell->text, geometry.cellWidth));
                        g_.setFont(PageFont(10, false));
                    }
                    break;
                }
                case CellMode::kSubscript:
                    // The deeper line applies to every subscript cell, even one that fits its
                    // column.
                    height = std::max(height, subscriptLine);
                    if (TextWidth(g_, WithoutMarkers(cell->text)) > geometry.cellWidth) {
                        // The text is cut just after the last closing marker, which is 6
                        // characters long. If that marker starts at position 15, characters 0 to
                        // 20 stay on the first line and the rest, trimmed, goes below. A text
                        // without the marker stays whole and is clipped at drawing.
                        const int split = cell->text.lastIndexOf(QStringLiteral("</sub>"));
                        if (split >= 0) {
                            placed.secondLine = cell->text.mid(split + 6).trimmed();
                            placed.cell.text = cell->text.left(split + 6);
                            // Room for one deep subscript line and one plain line: 19 + 16 = 35
                            // with the figures above.
                            height = std::max(height, subscriptLine + steps.line);
                        }
                    }
                    break;
                case CellMode::kWrapped:
                    height =
                        std::max(height, WrappedTextHeight(g_, cell->text, geometry.cellWidth));
                    break;
                }
                cells.push_back(std::move(placed));
            }
        }

        // Plain local copies, so that the copying capture below takes these numbers and not the
        // geometry or this object.
        const int64_t x0 = geometry.x[0];
        const int64_t step = geometry.step;
        const int64_t ascent = steps.ascent;
        items.push_back(
            {FlowItem::Kind::kTableRow, height, steps.ascent, [=](QPainter& g, int64_t y) {
                 g.setFont(labelFont);
                 g.setPen(ToQColor(palette::kBlack));
                 DrawWrappedText(g, labelText, x0, y, labelWidth);
                 g.setFont(PageFont(10, false));
                 // Save and restore surround each cell because clips are intersected: without them
                 // the second column's clip would be cut by the first one's, and its text could
                 // vanish.
                 for (const PlacedCell& placed : cells) {
                     g.save();
                     // A cell never runs into the next column.
                     g.setClipRect(QRect(static_cast<int>(placed.x), static_cast<int>(y - ascent),
                                         static_cast<int>(step), static_cast<int>(height)),
                                   Qt::IntersectClip);
                     g.setPen(placed.cell.color);
                     if (placed.cell.mode == CellMode::kSubscript) {
                         DrawSubscriptText(g, placed.cell.text, static_cast<int>(placed.x),
                                           static_cast<int>(y));
                         if (!placed.secondLine.isEmpty()) {
                             // The offset equals the first part of the height reserved in the
                             // measuring step, so both must change together.
                             DrawWrappedText(g, placed.secondLine, placed.x, y + subscriptLine, 0);
                         }
                     } else {
                         g.setFont(placed.font);
                         DrawWrappedText(g, placed.cell.text, placed.x, y, placed.width);
                     }
                     g.restore();
                 }
             }});
    }

    // Appends the plan-wide figures below the table. They belong to the whole plan, so each course
    // group ends with the same totals.
    void BuildTotals(const Geometry& geometry) {
        const FontSteps tableSteps = UseFont(g_, 10, false);
        Spacer(tableSteps.line);
        const FontSteps steps = UseFont(g_, 12, false);
        const QString heading = QStringLiteral("Biologically effective dose:");
        // The heading's height, used below as the least height of a total line so that the block
        // keeps an even spacing.
        const int64_t h = std::max(steps.line, WrappedTextHeight(g_, heading, geometry.width));
        Line(heading, 12, false, false, geometry);
        // Holds the heading together with its result lines: two totals for BED, one line for TDF.
        // The count must follow the lines added below.
        items.back().keepWithNext =
            gTissue.bioModel == BioModel::BED ? 2 : (gTissue.bioModel == BioModel::TDF ? 1 : 0);
        // Adds one total with its alpha/beta ratio as a subscript, as in 61.25 Gy with a small 10.
        // A negative value is printed with a question mark after the unit.
        const auto total = [&](const QString& label, double value, double ab, bool bold) {
            QString text = label + Fmt(value, "-####.00") + QStringLiteral(" Gy");
            if (value < 0) {
                text += QStringLiteral("?");
            }
            text +=
                QStringLiteral("<sub>") + Text(FormatMinDecimals(ab)) + QStringLiteral("</sub>");
            Line(text, 12, bold, true, geometry);
            items.back().height = std::max(items.back().height, h);
        };
        if (gTissue.bioModel == BioModel::BED) {
            // The total of the side chosen by gAcute is set in bold, so exactly one of the two
            // stands out.
            total(QStringLiteral("Total acute BED = "), gPlan.totalAcuteBED, gTissue.acute.abRatio,
                  gAcute);
            total(QStringLiteral("Total late BED = "), gPlan.totalLateBED, gTissue.late.abRatio,
                  !gAcute);
            // This note is not among the two lines held with the heading, so it may move to the
            // next sheet alone.
            if (PlanCorrectionCapped(gPlan, gTissue, UserRadionuclideOf(gPrefs))) {
                Line(QString::fromLatin1(kRepopulationCappedText), 10, false, false, geometry);
            }
        } else if (gTissue.bioModel == BioModel::TDF) {
            // For the TDF model the plan's figure is read from targetAcuteBED, and it is printed
            // without a unit.
            QString text = QStringLiteral("TDF = ") + Fmt(gPlan.targetAcuteBED, "-####.00");
            if (gPlan.targetAcuteBED < 0) {
                text += QStringLiteral("?");
            }
            Line(text, 12, true, false, geometry);
        }
        Spacer(steps.line);
        Line(QStringLiteral("Absolute dose:"), 12, false, false, geometry);
        // Keeps the dose and the days on the heading's sheet.
        items.back().keepWithNext = 2;
        // The plan's dose is held in cGy, so 6000 is printed as 60 Gy.
        Line(QStringLiteral("Total dose = ") + Fmt(gPlan.dose / 100.0, "###.00") +
                 QStringLiteral(" Gy"),
             12, false, false, geometry);
        Line(QStringLiteral("delivered over ") + Fmt(gPlan.days, "###") + QStringLiteral(" days"),
             12, false, false, geometry);
    }

    QPainter& g_;
    const std::vector<int>& columns_;
};

using Sheet = std::vector<const FlowItem*>;

// Deals the flow out onto sheets whose first baseline is top and whose drawing stays above
// bottom. A table row that starts a sheet brings the table heading with it; the heading is kept
// with the row after it. An item taller than a whole sheet stands alone and is clipped.
std::vector<Sheet> Paginate(const ReportFlow& flow, int64_t top, int64_t bottom) {
    // Starts with one sheet, so even an empty flow gives a sheet and back() is valid from the
    // first item.
    std::vector<Sheet> sheets(1);
    int64_t y = top;
    bool inTable = false;
    // Since y is a baseline, the item's top is y - ascent. At y 700 with ascent 12, height 20 and
    // 32 kept with it, the sum is 740: it fits when bottom is 740 and breaks when bottom is 739.
    const auto fits = [&](const FlowItem& item, int64_t extra) {
        return y - item.ascent + item.height + extra <= bottom;
    };
    const auto newSheet = [&] {
        sheets.emplace_back();
        y = top;
    };
    for (std::size_t i = 0; i < flow.items.size(); ++i) {
        const FlowItem& item = flow.items[i];
        if (item.kind == FlowItem::Kind::kSpacer) {
            // A spacer is added without a fit test. It may carry y past the bottom, and the next
            // item then starts a new sheet, leaving the gap behind.
            if (!sheets.back().empty()) {
                sheets.back().push_back(&item);
                y += item.height;
            }
            continue;
        }
        int64_t keepWithNext = 0;
        if (item.kind == FlowItem::Kind::kTableHead) {
            inTable = true;
            // The heading stays with the first row below it.
            for (std::size_t j = i + 1; j < flow.items.size(); ++j) {
                // The height is added before the kind is tested, so the first row is counted too.
                // For the first heading line this covers the second heading line and that row.
                keepWithNext += flow.items[j].height;
                if (flow.items[j].kind == FlowItem::Kind::kTableRow) {
                    break;
                }
            }
        } else if (item.kind != FlowItem::Kind::kTableRow) {
            // Ends the table, so lines that break onto a new sheet after it do not bring the
            // course heading with them.
            inTable = false;
            int kept = 0;
            // Spacers between the kept lines add their height but do not use up the count, as they
            // print nothing.
            for (std::size_t j = i + 1; j < flow.items.size() && kept < item.keepWithNext; ++j) {
                keepWithNext += flow.items[j].height;
                kept += flow.items[j].kind == FlowItem::Kind::kSpacer ? 0 : 1;
            }
        }
        // An empty sheet takes the item whatever its height; without that test an item too tall
        // for any sheet would leave a blank sheet before it.
        if (!sheets.back().empty() && !fits(item, keepWithNext)) {
            newSheet();
            // The repeated heading moves y down before the row is placed, so the row starts below
            // it. A heading item that breaks is placed by the normal step and must not be doubled
            // here.
            if (inTable && item.kind == FlowItem::Kind::kTableRow) {
                for (const FlowItem& head : flow.tableHead) {
                    sheets.back().push_back(&head);
                    y += head.height;
                }
            }
        }
        sheets.back().push_back(&item);
        y += item.height;
    }
    return sheets;
}

// The sheets of every course group, laid out on g for a page rectangle.
std::vector<std::pair<int, Sheet>> LayOutReport(QPainter& g, const FrameLimits& limits,
                                                std::vector<ReportFlow>& flows,
                                                std::vector<std::vector<int>>& columnLists) {
    const int groups = PlanReport::CountCourseGroups();
    // The lists are created all at once because each flow keeps a reference to its own; growing
    // the vector in the loop would break the earlier references.
    columnLists.assign(static_cast<std::size_t>(groups), {});
    flows.clear();
    // Reserved so that adding a group does not move the flows already made while sheets point to
    // their items.
    flows.reserve(static_cast<std::size_t>(groups));
    std::vector<std::pair<int, Sheet>> sheets;
    for (int group = 1; group <= groups; ++group) {
        std::vector<int>& columns = columnLists[static_cast<std::size_t>(group - 1)];
        PlanReport::GetCourseList(group, columns);
        flows.emplace_back(g, columns);
        flows.back().Build();
        // Each group is paginated by itself, so a new group always starts on a new sheet, even if
        // the last one has room left.
        for (Sheet& sheet : Paginate(flows.back(), limits.top, limits.bottom)) {
            sheets.emplace_back(group, std::move(sheet));
        }
    }
    return sheets;
}

} // namespace

// Rounds the number of included courses up to whole groups. With four columns, 5 courses give (5 +
// 3) / 4 = 2. A plan with no included course still counts as one group, so the model lines and
// totals are printed.
int PlanReport::CountCourseGroups() {
    int included = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        if (gPlan.courses[static_cast<std::size_t>(slot)].include) {
            ++included;
        }
    }
    return std::max(1, (included + kCourseColumns - 1) / kCourseColumns);
}

// Fills columns with the slots of the given group, counted from 1, and -1 for each unused column.
// With four columns and slots 0, 1, 2, 4 and 6 included, page 2 gives 6, -1, -1, -1. A page below
// 1 gives the first group.
void PlanReport::GetCourseList(int page, std::vector<int>& columns) {
    // The list is only ever made longer; entries past the last column are left as they were.
    if (columns.size() < kCourseColumns) {
        columns.resize(kCourseColumns);
    }
    std::fill_n(columns.begin(), kCourseColumns, -1);
    int runningPage = 1;
    int counter = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        if (!gPlan.courses[static_cast<std::size_t>(slot)].include) {
            continue;
        }
        columns[static_cast<std::size_t>(counter)] = slot;
        ++counter;
        if (counter == kCourseColumns) {
            // A full group is returned if it is the one asked for; otherwise it is cleared to
            // collect the next. A page past the end therefore gives the last part-filled group, or
            // no courses when the last group was full.
            if (page <= runningPage) {
                return;
            }
            std::fill_n(columns.begin(), kCourseColumns, -1);
            ++runningPage;
            counter = 0;
        }
    }
}

// Counts sheets by doing the whole layout on a measuring image at the resolution of the counting
// page. The count agrees with DrawPage only when that draws into a page of the same proportions
// and metrics.
int PlanReport::CountPages() {
    const CountingPage page = PageForCounting();
    QImage scratch = MeasuringImage(page.dotsPerInch);
    QPainter g(&scratch);
    // The frame is drawn only to learn the limits it leaves for the content. The page numbers are
    // placeholders, since the count is not known yet.
    const FrameLimits limits = DrawFrame(g, 0, 0, page.width, page.height, 1, 1);
    std::vector<ReportFlow> flows;
    std::vector<std::vector<int>> columnLists;
    const auto sheets = LayOutReport(g, limits, flows, columnLists);
    return std::max(1, static_cast<int>(sheets.size()));
}

// Draws the frame and then one sheet of a fresh layout measured on this painter. A page outside
// the layout's range gets the frame alone.
void PlanReport::DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                          int64_t page, int64_t pageCount) {
    g.save();
    const FrameLimits limits = DrawFrame(g, left, top, width, height, page, pageCount);
    // Both must live until the drawing below is done: the sheets point into the flows, and the
    // flows refer to the column lists.
    std::vector<ReportFlow> flows;
    std::vector<std::vector<int>> columnLists;
    const auto sheets = LayOutReport(g, limits, flows, columnLists);
    if (page >= 1 && page <= static_cast<int64_t>(sheets.size())) {
        const Sheet& sheet = sheets[static_cast<std::size_t>(page - 1)].second;
        // Cuts off whatever would pass below the content limit, such as an item taller than a
        // sheet, so the footer stays clear.
        g.setClipRect(QRect(gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left,
                            static_cast<int>(limits.bottom - gPageBox.top)),
                      Qt::IntersectClip);
        int64_t y = limits.top;
        for (const FlowItem* item : sheet) {
            // Spacers carry no draw function, and calling an empty one would throw.
            if (item->draw) {
                item->draw(g, y);
            }
            // The same step as in Paginate, which keeps every item where the fit test assumed it.
            y += item->height;
        }
    }
    // Undoes the clip, font and pen changes, so the caller's painter comes back as it was given.
    g.restore();
}
