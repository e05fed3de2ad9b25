/*
 * Turns the equivalent single course and the biological model in use into the text of one page and
 * paints it. The model and the course each become a list of PageLine values, built from
 * gESCCourse, gPlan, gTissue and gAcute. DrawESCPage walks the two lists down the page, and
 * ESCPageLines returns the same lists as plain strings, so wording belongs in the functions that
 * build the lists and only spacing in the drawing. The course is not solved here: gESCCourse has
 * to hold its solved doses and corrections before either function is called.
 */
#include "esc/ESCPage.h"

#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "kit/DrawSubscriptText.h"
#include "kit/ModelValues.h"
#include "preview/PageFrame.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <vector>

namespace {

// One line of the page. Lines of the model block are 12 points, the rest 10.
struct PageLine {
    // May hold <sub> marks, which decide in DrawESCPage how the line is painted.
    QString text;
    int points = 10;
    bool bold = false;
    // Drawn with subscripts; advances by the 12-point line height and keeps the measured height
    // of the line before it (the transition dose line of the model block).
    bool fixedAdvance = false;
    // An empty line as high as this one follows it.
    bool gapAfter = false;
};

// The case of the name does not matter, so "None" counts as none; an empty name does not.
bool SameAsNone(const std::string& name) {
    return QString::fromStdString(name).compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0;
}

// Gives no line at all when the model is neither BED nor TDF; both readers of the block then leave
// out the gap that follows it.
std::vector<PageLine> ModelBlock() {
    std::vector<PageLine> lines;
    const QString endpoint =
        gAcute ? QStringLiteral("acute reactions") : QStringLiteral("late reactions");
    const std::string& tissue = gAcute ? gAcuteTissueName : gLateTissueName;
    const CourseType type = gESCCourse.type;
    if (gTissue.bioModel == BioModel::BED) {
        // The transition dose is shown only when the side in use, acute or late, is set to LQL and
        // the course type is one that takes the tissue's model.
        const bool lql = IsTissueModelType(type) && gTissue.Side(gAcute).bedModel == BEDModel::LQL;
        lines.push_back({QStringLiteral("Biological model = ") +
                             QString::fromStdString(GetBEDModelName(gTissue.Side(gAcute), type)) +
                             QStringLiteral(" for ") + endpoint + QLatin1Char(':'),
                         12});
        QString ab = QStringLiteral("Alpha/Beta = ") + Fmt(gTissue.Side(gAcute).abRatio, "##.00") +
                     QStringLiteral(" Gy");
        if (!SameAsNone(tissue)) {
            ab += QStringLiteral("  (") + QString::fromStdString(tissue) + QLatin1Char(')');
        }
        lines.push_back({ab, 12});
        if (lql) {
            // The two flags are bold off and fixedAdvance on, so this line does not change the
            // height that DrawESCPage later uses for the gap under the block.
            lines.push_back({QStringLiteral("D<sub>T</sub> = ") +
                                 Fmt(gTissue.Side(gAcute).DTInEffect(), "##.0") +
                                 QStringLiteral(" Gy"),
                             12, false, true});
        }
    } else if (gTissue.bioModel == BioModel::TDF) {
        lines.push_back({QStringLiteral("Biological model = TDF"), 12});
    }
    return lines;
}

// The target is worked out anew from the course and the plan, so the plan's totals have to be
// current. A negative target is still printed, with a question mark behind it.
QString TargetRow() {
    const double target = EquivalentCourseTarget(gESCCourse, gPlan, gAcute);
    const QString question = target < 0 ? QStringLiteral("?") : QString();
    if (gTissue.bioModel == BioModel::TDF) {
        return QStringLiteral("Target TDF = ") + Fmt(target, "-####.00") + question;
    }
    // The alpha/beta ratio of the side in use stands as the subscript of Gy, which sends this row
    // through DrawSubscriptText; the TDF row has no subscript.
    return QStringLiteral("Target BED = ") + Fmt(target, "-####.00") + QStringLiteral(" Gy<sub>") +
           QString::fromStdString(FormatMinDecimals(gTissue.Side(gAcute).abRatio)) +
           QStringLiteral("</sub>") + question;
}

// What the repopulation correction is worked out from: the rate (k, or 0.693 / (Alpha x Tpot)),
// the kick-in delay Tk counted from the course's first day, and the overall time T, the course's
// days or one less when Tx-1 is chosen.
void AddRepopulationInputs(std::vector<PageLine>& lines, const RegimenClass& c) {
    QString rate;
    if (gTissue.useK) {
        rate = QStringLiteral("k = ") + Fmt(c.biology.k, "#.000");
    } else {
        // The product is tested before the division, so an Alpha or Tpot of 0 prints a rate of 0.
        // With Alpha 0.3 and Tpot 5 days the product is 1.5 and the rate 0.693 / 1.5 = 0.462
        // Gy/day.
        const double alphaTpot = c.biology.Alpha * c.biology.Tpot;
        rate = QStringLiteral("= 0.693 / (Alpha ") + Fmt(c.biology.Alpha, "#.000") +
               QStringLiteral(" x Tpot ") + Fmt(c.biology.Tpot, "#.00") +
               QStringLiteral(" days) = ") + Fmt(alphaTpot > 0 ? 0.693 / alphaTpot : 0.0, "#.000");
    }
    lines.push_back({QStringLiteral("Repopulation rate ") + rate + QStringLiteral(" Gy/day")});
    lines.push_back({QStringLiteral("Kick-in delay Tk = ") + Fmt(c.biology.Tk, "#.00") +
                     QStringLiteral(" days")});
    const int32_t T = GetElapsedDays(c, gTissue);
    QString time = QStringLiteral("Overall time T = ") + Fmt(T, "#") + QStringLiteral(" days");
    // The wording follows from comparing the two day counts: a course of 39 days with T = 38 reads
    // "Tx-1: 39 treatment days less 1", and equal counts read as Tx.
    if (T != c.numDays) {
        time += QStringLiteral(" (Tx-1: ") + Fmt(c.numDays, "#") +
                QStringLiteral(" treatment days less 1)");
    } else {
        time += QStringLiteral(" (Tx: all the treatment days, not Tx-1)");
    }
    lines.push_back({time});
}

// With the corrections applied the course is solved for more than its target: the acute
// repopulation correction is added to it, the late target is divided by the share the late
// recovery keeps. The page says so, so that the dose can be checked from the page.
void AddCorrectionRows(std::vector<PageLine>& lines) {
    if (!CorrectionsApplied(gTissue)) {
        return;
    }
    const RegimenClass& c = gESCCourse;
    const QString unit = QStringLiteral(" Gy<sub>") +
                         QString::fromStdString(FormatMinDecimals(gTissue.Side(gAcute).abRatio)) +
                         QStringLiteral("</sub>");
    // The same target as in TargetRow; aim holds what the solver is given for it, so the rows
    // below show how the one becomes the other.
    const double target = EquivalentCourseTarget(gESCCourse, gPlan, gAcute);
    const SolverTarget aim = LateRecoveryTarget(c, target, gAcute, gTissue);
    if (gAcute) {
        AddRepopulationInputs(lines, c);
        // AcutePC is printed with its sign turned. The amount comes from the course and is not
        // multiplied out here; the words after it only explain it. With a rate of 0.462, T = 38
        // and Tk = 28, rate x (T - Tk) is 4.62. When T equals Tk the text already says that T is
        // not past it.
        lines.push_back(
            {QStringLiteral("Repopulation correction = ") + Fmt(-c.AcutePC, "-####.00") + unit +
             (GetElapsedDays(c, gTissue) > c.biology.Tk ? QStringLiteral(" = rate x (T - Tk)")
                                                        : QStringLiteral(" (T not past Tk)"))});
        // A target of 0 or below gives no solved dose to show, so the row is left out; the late
        // branch below keeps to the same rule.
        if (target > 0) {
            lines.push_back({QStringLiteral("Dose solved for BED = ") +
                             Fmt(aim.target + aim.correction, "-####.00") + unit +
                             QStringLiteral(" (target + repopulation)")});
        }
        // The acute and late corrections are never printed together: the side chosen by gAcute
        // decides.
        return;
    }
    lines.push_back({QStringLiteral("Late recovery = ") + Fmt(c.LateRC, "0.000") +
                     QStringLiteral(" of the late BED")});
    if (target > 0) {
        // The number is aim.target and the formula beside it is text. By that formula a target of
        // 90 with a late recovery of 0.100 gives 90 / 0.9 = 100.
        lines.push_back({QStringLiteral("Dose solved for BED = ") + Fmt(aim.target, "-####.00") +
                         unit + QStringLiteral(" (target / (1 - ") + Fmt(c.LateRC, "0.000") +
                         QStringLiteral("))")});
    }
}

// The first rows are common to every type of course; a permanent implant then ends with its own
// two rows, and the other types go on with fractions and time.
std::vector<PageLine> CourseBlock() {
    const RegimenClass& c = gESCCourse;
    const CourseType type = c.type;
    const bool perm = type == CourseType::Perm;
    std::vector<PageLine> lines;
    lines.push_back({QStringLiteral("Equivalent Single Course (ESC) Plan:")});
    lines.push_back({QStringLiteral("Title = ") + QString::fromStdString(c.name)});
    lines.push_back({QStringLiteral("Modality = ") + QString::fromStdString(CourseTypeName(type))});
    if (IsBrachytherapyType(type)) {
        lines.push_back({QStringLiteral("Radionuclide = ") +
                         QString::fromStdString(GetIsotopeName(IsotopeCodeOf(c)))});
    }
    lines.push_back({QStringLiteral("RBE = ") + Fmt(c.RBE, "##.00")});
    lines.push_back({TargetRow()});
    AddCorrectionRows(lines);
    lines.push_back(
        {QStringLiteral("Total dose = ") + Fmt(c.totalDose, "#####") + QStringLiteral(" cGy")});
    if (!perm) {
        lines.push_back({QStringLiteral("Delivered dose/fraction = ") + Fmt(GetTxDpF(c), "####.0") +
                         QStringLiteral(" cGy")});
    }
    lines.push_back({QStringLiteral("Rx to the ") + Fmt(c.doseRxPct, "####") +
                     QStringLiteral(" % isodose line")});
    // Built as a named variable because only gapAfter, the last member, differs from its default.
    PageLine calc{QStringLiteral("Calc BED to ") + Fmt(c.doseTxPct, "####") +
                  QStringLiteral(" % of the Rx")};
    calc.gapAfter = true;
    lines.push_back(calc);
    if (perm) {
        // A permanent implant has no fractions: its dose is set by its initial dose rate.
        lines.push_back({QStringLiteral("Initial dose rate = ") + Fmt(c.doseRate, "####.00") +
                             QStringLiteral(" cGy/hr"),
                         10, true});
        // For a permanent implant numDays holds the mean life, not a count of treatment days; the
        // window shows the same number as average days.
        lines.push_back(
            {QStringLiteral("Mean life = ") + Fmt(c.numDays, "###") + QStringLiteral(" days"), 10,
             true});
        return lines;
    }
    lines.push_back(
        {QStringLiteral("Rx fraction = ") + Fmt(c.RxFrac, "####.0") + QStringLiteral(" cGy"), 10,
         true});
    QString fractions = QStringLiteral("# Fractions = ") + Fmt(c.numFractions, "###");
    if (c.BID) {
        fractions += QStringLiteral(" BID");
    }
    fractions += QStringLiteral("  (time = ") + Fmt(c.numDays, "###") + QStringLiteral(" days)");
    lines.push_back({fractions, 10, true});
    // Only LDR gets these two rows: its dose rate in cGy per hour and its time in hours.
    if (type == CourseType::LDR) {
        lines.push_back({QStringLiteral("Dose rate = ") + Fmt(c.doseRate, "####.00") +
                         QStringLiteral(" cGy/hr")});
        lines.push_back(
            {QStringLiteral("Duration = ") + Fmt(c.time, "####.00") + QStringLiteral(" hr")});
    }
    return lines;
}

// Measures with the font the painter holds at that moment, so the font has to be set before the
// call. The box is so tall that only the width limits the text, and a width below 1 is taken as 1.
// The height is cut to whole dots.
int32_t WrappedHeight(QPainter& g, const QString& text, int32_t width) {
    const QFontMetricsF metrics(g.font(), g.device());
    const QRectF box =
        metrics.boundingRect(QRectF(0, 0, std::max(width, 1), 1e6), Qt::TextWordWrap, text);
    return static_cast<int32_t>(std::trunc(box.height()));
}

} // namespace

void DrawESCPage(QPainter& g, int64_t x, int64_t y0, int64_t width, int64_t height) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y0), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    // The margins are set first, because the width and the left edge of everything below are read
    // from gPageBox.
    SetPrintMargins(x, y0, width, height);
    DrawPageHeaderFooter(g, 1, 1);
    const int32_t W = gPageBox.right - gPageBox.left;
    int32_t y = DrawPatientHeader(g, gPageBox.left, gPageBox.top, W);
    g.setPen(Qt::black);
    g.setFont(PageFont(12));
    // Taken once, while the 12-point font is set: it gives the step under the patient block and
    // the advance of the fixedAdvance lines.
    const int32_t L12 =
        static_cast<int32_t>(std::trunc(QFontMetricsF(g.font(), g.device()).height()));
    y += L12;

    // Lives outside the lambda because it has to outlast a line: it holds the height of the last
    // line measured and is used again for the gap between the blocks.
    int32_t h = 0;
    auto draw = [&](const PageLine& line) {
        g.setFont(PageFont(line.points, line.bold));
        if (line.fixedAdvance) {
            DrawSubscriptText(g, line.text, gPageBox.left, y);
            y += L12;
            return;
        }
        h = WrappedHeight(g, line.text, W);
        if (line.text.contains(QStringLiteral("<sub>"))) {
            DrawSubscriptText(g, line.text, gPageBox.left, y);
        } else {
            g.drawText(gPageBox.left, y, line.text);
        }
        y += h;
        if (line.gapAfter) {
            y += h;
        }
    };
    for (const PageLine& line : ModelBlock()) {
        draw(line);
    }
    // The empty line between the blocks is as high as the last measured model line. With LQL that
    // is the Alpha/Beta line, as the transition dose line leaves h alone. Without a model block h
    // is still 0 and there is no gap.
    y += h;
    for (const PageLine& line : CourseBlock()) {
        draw(line);
    }
}

// Has to follow DrawESCPage in its blocks, their order and their gaps, or the strings no longer
// describe the page that is painted.
QStringList ESCPageLines() {
    QStringList lines;
    auto add = [&lines](const std::vector<PageLine>& block) {
        for (const PageLine& line : block) {
            lines << (line.bold ? QStringLiteral("*") : QString()) + line.text;
            if (line.gapAfter) {
                lines << QString();
            }
        }
    };
    const std::vector<PageLine> model = ModelBlock();
    add(model);
    // Stands for the step by h in DrawESCPage, which is 0 when the model block is empty.
    if (!model.empty()) {
        lines << QString();
    }
    add(CourseBlock());
    return lines;
}
