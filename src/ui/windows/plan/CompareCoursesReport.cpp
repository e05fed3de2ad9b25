/*
 * Draws the report page that sets the courses side by side, one column per course and one row per
 * quantity. DrawPage picks the page's group of courses, draws the frame, then the model lines,
 * whose height decides where the table starts. Rows() turns the current tissue settings into a
 * list of row descriptions, each with a function that yields a course's cell or nothing. The list
 * is measured by TableLines to choose a type size and then drawn by DrawTable, so both must count
 * lines in the same way. Tissue, plan and page box are read from shared globals.
 */
#include "plan/CompareCoursesReport.h"

#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "kit/DrawSubscriptText.h"
#include "kit/ModelValues.h"
#include "plan/PlanReport.h"
#include "plan/ReportLayout.h"
#include "preview/PageFrame.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/RegimenClass.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace report;

// The smallest table type tried before the table is clipped at the footer.
constexpr double kSmallestTablePoints = 5;

// With subscript set, text holds <sub> markers that must be drawn by DrawSubscriptText and removed
// before measuring.
struct CCCell {
    QString text;
    QColor color;
    bool subscript = false;
};

// A row describes how to get its cells, not their values. An empty cell function leaves the whole
// row blank beside its label; a function that returns nullopt blanks one course's column only.
struct CCRow {
    const char* label = "";
    bool blankBefore = false;
    bool heading = false; // a section heading, or the course heading row
    std::function<std::optional<CCCell>(const RegimenClass&)> cell;
    bool courseHeading = false; // each column's number on the course's colour
};

// Built afresh for each page because the choice of rows and some captured values follow gTissue
// and gAcute at that moment. The order of the push_back calls is the order on the page.
std::vector<CCRow> Rows() {
    const QColor black = ToQColor(gBlack);
    // Wraps a text function into a black cell that every course fills.
    const auto all = [black](std::function<QString(const RegimenClass&)> text) {
        return [black, text = std::move(text)](const RegimenClass& c) -> std::optional<CCCell> {
            return CCCell{text(c), black, false};
        };
    };
    // Like the wrapper above, but leaves the cell empty for courses whose type fails the test, so
    // text is never asked of a course it does not apply to.
    const auto only = [black](std::function<bool(CourseType)> types,
                              std::function<QString(const RegimenClass&)> text) {
        return [black, types = std::move(types),
                text = std::move(text)](const RegimenClass& c) -> std::optional<CCCell> {
            if (!types(c.type)) {
                return std::nullopt;
            }
            return CCCell{text(c), black, false};
        };
    };
    using T = CourseType;
    const auto ldr = [](CourseType type) { return type == T::LDR; };
    const auto fractionated = IsGivenInFractionsType;

    std::vector<CCRow> rows;
    rows.push_back({"IMR Plan:", false, true, {}, true});
    rows.push_back(
        {"Title", false, false, all([](const RegimenClass& c) { return Text(c.name); })});
    rows.push_back({"Modality", false, false, all([](const RegimenClass& c) -> QString {
                        return Text(CourseTypeName(c.type));
                    })});
    if (gTissue.includeRepopulation) {
        rows.push_back({"Repopulation:", true, true, {}});
        // The two pairs are alternatives: Tk with k, or Alpha with Tpot, never both.
        if (gTissue.useK) {
            rows.push_back({"Tk", false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Tk, "###.00") + QStringLiteral(" days");
                            })});
            rows.push_back({"k", false, false,
                            all([](const RegimenClass& c) { return Fmt(c.biology.k, "##.000"); })});
        } else {
            rows.push_back({"Alpha", false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Alpha, "##.000");
                            })});
            rows.push_back({"Tpot", false, false, all([](const RegimenClass& c) {
                                return Fmt(c.biology.Tpot, "###.00") + QStringLiteral(" days");
                            })});
        }
        rows.push_back({"Correction", false, false, all([](const RegimenClass& c) {
                            // The sign is turned round for display: a GetPC value of 12.5 goes to
                            // the formatter as -12.5.
                            return Fmt(-c.GetPC(gAcute), "-#####.00");
                        })});
    }
    rows.push_back({"Brachytherapy:", true, true, {}});
    rows.push_back(
        {"Radionuclide", false, false, only(IsBrachytherapyType, [](const RegimenClass& c) {
             return Text(GetIsotopeName(IsotopeCodeOf(c)));
         })});
    rows.push_back({"Thalf", false, false, only(IsBrachytherapyType, [](const RegimenClass& c) {
                        return ThalfText(IsotopeCodeOf(c), true);
                    })});
    rows.push_back(
        {"Initial dose rate", false, false, only(IsImplantType, [](const RegimenClass& c) {
             return Fmt(c.doseRate, "###.00") + QStringLiteral(" cGy/hr");
         })});
    rows.push_back({"LDR duration", false, false, only(ldr, [](const RegimenClass& c) {
                        return Fmt(c.time, "####.00") + QStringLiteral(" hr");
                    })});
    rows.push_back(
        {"Repair Thalf (hr)", false, false,
         only(IsImplantType, [](const RegimenClass& c) { return Fmt(c.biology.Thalf, "##.00"); })});
    rows.push_back({"# fractions", true, false, only(fractionated, [](const RegimenClass& c) {
                        return Fmt(GetNumFractions(c), "###");
                    })});
    // Read once for the tissue side now shown and captured by value, so all columns are held
    // against the same limit.
    const double DT = gTissue.Side(gAcute).DTInEffect();
    rows.push_back({"Rx dose/fraction", false, false,
                    [black, DT](const RegimenClass& c) -> std::optional<CCCell> {
                        if (!IsGivenInFractionsType(c.type)) {
                            return std::nullopt;
                        }
                        // The limit is in Gy and the dose in cGy, hence the factor of 100: with a
                        // limit of 6 Gy, 600 cGy already warns and 599 does not. LDR courses never
                        // warn.
                        const bool warn = c.type != T::LDR && c.RxFrac >= 100 * DT;
                        return CCCell{Fmt(c.RxFrac, "####.0") + QStringLiteral(" cGy"),
                                      warn ? kWarningColor : black, false};
                    }});
    rows.push_back({"Rx to % iso line", false, false, all([](const RegimenClass& c) {
                        return Fmt(c.doseRxPct, "###.0") + QStringLiteral(" %");
                    })});
    rows.push_back({"Calc BED to % of Rx", false, false, all([](const RegimenClass& c) {
                        return Fmt(c.doseTxPct, "###.0") + QStringLiteral(" %");
                    })});
    rows.push_back({"Dose/fraction", false, false, only(fractionated, [](const RegimenClass& c) {
                        return Fmt(GetTxDpF(c), "####.0") + QStringLiteral(" cGy");
                    })});
    rows.push_back({"Total dose", false, false, all([](const RegimenClass& c) {
                        return Fmt(c.totalDose, "#####.0") + QStringLiteral(" cGy");
                    })});
    rows.push_back(
        {"RBE", false, false, all([](const RegimenClass& c) { return Fmt(c.RBE, "##.00"); })});
    rows.push_back({"BID", false, false, [black](const RegimenClass& c) -> std::optional<CCCell> {
                        // The cell stays empty for a course without BID, so the word itself is the
                        // mark.
                        if (!IsFractionatedType(c.type) || !c.BID) {
                            return std::nullopt;
                        }
                        return CCCell{QStringLiteral("BID"), black, false};
                    }});
    rows.push_back({"Course days", false, false, only(fractionated, [](const RegimenClass& c) {
                        return Fmt(CourseDaysShown(c), "###");
                    })});
    rows.push_back(
        {"Gap days", false, false, [black](const RegimenClass& c) -> std::optional<CCCell> {
             // A negative gap leaves the cell empty, while a gap of 0 is printed.
             if (c.gap < 0) {
                 return std::nullopt;
             }
             return CCCell{Fmt(c.gap, "###"), black, false};
         }});
    if (gTissue.bioModel == BioModel::TDF) {
        // The recalculation leaves a course's TDF in AcuteBED; the record's TDF field is not
        // written by it.
        rows.push_back({"TDFn", false, false,
                        all([](const RegimenClass& c) { return Fmt(c.AcuteBED, "####.0"); })});
    } else if (gTissue.bioModel == BioModel::BED) {
        // Gives the acute row first, then the late one, whichever side is shown. The lambda takes
        // acute by value because it outlives the loop's variable.
        for (const bool acute : {true, false}) {
            rows.push_back({acute ? "Acute BEDn" : "Late BEDn", false, false,
                            [black, acute](const RegimenClass& c) -> std::optional<CCCell> {
                                return CCCell{BEDCellText(c, acute), black, true};
                            }});
        }
    }
    return rows;
}

// The model lines above the table, each wrapped at the page width; y moves below them.
void DrawModelBlock(QPainter& g, int64_t& y, int64_t width, const std::vector<int>& columns) {
    const FontSteps steps = UseFont(g, 12, false);
    g.setPen(ToQColor(gBlack));
    // Draws one line of the block, moves y below it and returns the height used. The references
    // let it change the caller's y.
    const auto line = [&](const QString& text, bool subscript) {
        const QString plain = WithoutMarkers(text);
        const bool oneLine = TextWidth(g, plain) <= width;
        // At least one full line is taken, even when the wrapped text measures less.
        const int64_t h = std::max(steps.line, WrappedTextHeight(g, plain, width));
        // Subscripts are drawn only when the text fits on one line; a text that must wrap is drawn
        // without its markers.
        if (subscript && oneLine) {
            DrawSubscriptText(g, text, static_cast<int>(gPageBox.left), static_cast<int>(y));
        } else {
            DrawWrappedText(g, plain, gPageBox.left, y, width);
        }
        y += h;
        return h;
    };
    if (gTissue.bioModel == BioModel::BED) {
        const bool acute = gAcute;
        line(QStringLiteral("Biological model = ") + ShownBEDModels(gTissue.Side(acute), columns) +
                 QStringLiteral(" for ") +
                 (acute ? QStringLiteral("acute reactions") : QStringLiteral("late reactions")) +
                 QStringLiteral(":"),
             false);
        QString ab = QStringLiteral("Alpha/Beta = ") + Fmt(gTissue.Side(acute).abRatio, "##.00") +
                     QStringLiteral(" Gy");
        const QString tissue = Text(acute ? gAcuteTissueName : gLateTissueName);
        // A tissue named "none" adds nothing, so the line ends after the ratio.
        if (tissue != QStringLiteral("none")) {
            ab += QStringLiteral("  (") + tissue + QStringLiteral(")");
        }
        line(ab, false);
        const int64_t h =
            line(QStringLiteral("D<sub>T</sub> = ") +
                     Fmt(gTissue.Side(acute).DTInEffect(), "##.00") + QStringLiteral(" Gy"),
                 true);
        // Leaves a gap as high as the line just drawn: if that took 15, y moves by 30 in all.
        y += h;
    } else if (gTissue.bioModel == BioModel::TDF) {
        line(QStringLiteral("Biological model = TDF"), false);
    }
}

// A label or cell on its one line of the table: whole in condensed or smaller type where it
// must be, elided only when even the smallest is too wide.
void DrawWhole(QPainter& g, const QString& text, int64_t x, int64_t y, int64_t width,
               double points) {
    // Kept so that a smaller font fitted to one text does not carry over to the next.
    const QFont table = g.font();
    const FittedFont fitted = FitOnOneLine(g, text, width, points, false);
    g.setFont(fitted.font);
    // Shortened runs after the fitted font is set, so it cuts the text with that font in force.
    DrawWrappedText(g, fitted.fits ? text : Shortened(g, text, width), x, y, 0);
    g.setFont(table);
}

// Lines the table takes: rows, their blank lines and the one above the table.
int64_t TableLines(const std::vector<CCRow>& rows) {
    // Must mirror how DrawTable moves y. Three rows, one with a blank line before it, give 1 + 1 +
    // 2 + 1 = 5.
    int64_t lines = 1;
    for (const CCRow& row : rows) {
        lines += row.blankBefore ? 2 : 1;
    }
    return lines;
}

void DrawTable(QPainter& g, const std::vector<CCRow>& rows, const std::vector<int>& columns,
               int64_t y, double points) {
    const FontSteps steps = UseFont(g, points, false);
    const int64_t lh = steps.line;
    const int64_t asc = steps.ascent;
    const Geometry geo = MakeGeometry();
    // The blank line above the table. From here y is the baseline of the row being drawn, not its
    // top.
    y += lh;
    for (const CCRow& row : rows) {
        if (row.blankBefore) {
            y += lh;
        }
        g.setPen(ToQColor(gBlack));
        DrawWhole(g, QString::fromLatin1(row.label), geo.x[0], y, geo.cellWidth, points);
        for (int c = 0; c < kCourseColumns; ++c) {
            // A page with fewer courses than columns leaves the rest of its columns empty.
            const RegimenClass* course = ShownCourse(columns, c);
            if (!course) {
                continue;
            }
            // Position 0 holds the labels, so course column 0 is drawn at position 1.
            const int64_t x = geo.x[static_cast<std::size_t>(c + 1)];
            if (row.courseHeading) {
                // The fill starts one ascent above the baseline and is a line high. It must be
                // painted before the heading text, which it would otherwise cover.
                g.fillRect(QRect(static_cast<int>(x), static_cast<int>(y - asc),
                                 static_cast<int>(geo.cellWidth), static_cast<int>(lh)),
                           ToQColor(course->bColor));
                g.setPen(ToQColor(gBlack));
                DrawWrappedText(
                    g, QStringLiteral("Course ") + QString::number(course->courseNum + 1), x, y, 0);
                // The course heading row has no cell function; its text has just been drawn.
                continue;
            }
            if (!row.cell) {
                continue;
            }
            const std::optional<CCCell> cell = row.cell(*course);
            if (!cell) {
                continue;
            }
            // Paired with the restore below, which drops this cell's clip and pen before the next
            // column. The two early exits above come before the save, so the pair stays balanced.
            g.save();
            // A cell never runs into the next column.
            g.setClipRect(QRect(static_cast<int>(x), static_cast<int>(y - asc),
                                static_cast<int>(geo.cellWidth), static_cast<int>(lh)),
                          Qt::IntersectClip);
            g.setPen(cell->color);
            if (cell->subscript) {
                QString text = cell->text;
                // Measured without markers, since those take no room on the page.
                if (TextWidth(g, WithoutMarkers(text)) > geo.cellWidth) {
                    // The model name gives way first.
                    const int end = text.lastIndexOf(QStringLiteral("</sub>"));
                    if (end >= 0) {
                        // Keeps everything up to and including the last closing marker, whose
                        // length is 6: "70<sub>10</sub> XY" becomes "70<sub>10</sub>". A text
                        // without a marker stays whole, and the clip cuts whatever is still too
                        // wide.
                        text = text.left(end + 6);
                    }
                }
                DrawSubscriptText(g, text, static_cast<int>(x), static_cast<int>(y));
            } else {
                DrawWhole(g, cell->text, x, y, geo.cellWidth, points);
            }
            g.restore();
        }
        y += lh;
    }
}

} // namespace

// One page per group of courses. The count comes from the same class as the groups drawn by
// DrawPage, so the two agree.
int CompareCoursesReport::CountPages() {
    return PlanReport::CountCourseGroups();
}

void CompareCoursesReport::DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width,
                                    int64_t height, int64_t page, int64_t pageCount) {
    std::vector<int> columns;
    // The page is brought into 1 to 1000 before it is narrowed to int, so page 0 shows the first
    // group. The frame below still gets the number as passed in.
    PlanReport::GetCourseList(static_cast<int>(std::clamp<int64_t>(page, 1, 1000)), columns);
    g.save();
    // Drawn before the clip is set, because the clip stops at the bottom limit it returns and
    // would cut off the footer.
    const FrameLimits limits = DrawFrame(g, left, top, width, height, page, pageCount);
    // Subtracted in 64 bits and kept at 1 or more, so a page box without width still gives a
    // usable wrapping width.
    const int64_t W = std::max<int64_t>(1, static_cast<int64_t>(gPageBox.right) - gPageBox.left);
    g.setClipRect(QRect(gPageBox.left, gPageBox.top, static_cast<int>(W),
                        static_cast<int>(std::max<int64_t>(0, limits.bottom - gPageBox.top))),
                  Qt::IntersectClip);
    int64_t y = limits.top;
    DrawModelBlock(g, y, W, columns);

    const std::vector<CCRow> rows = Rows();
    const int64_t lines = TableLines(rows);
    // The largest type up to 10 points whose table ends above the footer.
    double points = 10;
    while (points > kSmallestTablePoints) {
        const FontSteps steps = UseFont(g, points, false);
        const int64_t descent = steps.line - steps.ascent;
        // Tests the lowest point of the last row. Its baseline lies (lines - 1) line heights below
        // y, as the first of the counted lines is the gap above the table: with 5 lines of 12 that
        // is y + 48, plus the descent.
        if (y + (lines - 1) * steps.line + descent <= limits.bottom) {
            break;
        }
        // Goes from 10 down in halves and tests sizes to 5.5. At 5 the loop ends without a test,
        // and the clip cuts off whatever does not fit.
        points -= 0.5;
    }
    DrawTable(g, rows, columns, y, points);
    // Ends the page clip and must come before the pen and font below are set, as it would undo
    // them.
    g.restore();
    // The state the report leaves: black, the system font at 12 points.
    g.setPen(ToQColor(gBlack));
    g.setFont(PageFont(12, false));
}
