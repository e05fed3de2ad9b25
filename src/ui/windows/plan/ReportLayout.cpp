// The layout pieces shared by the printed plan report and the "Compare Courses" report.
#include "plan/ReportLayout.h"

#include "base/NumericGuards.h"
#include "base/Palette.h"
#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "kit/ModelValues.h"
#include "preview/PageFrame.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets both reports link to this one colour.
const QColor kWarningColor(192, 64, 64);

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The text of a line without its subscript markers; at sizes below 12 points the subscript is
// drawn in the same font, above that smaller, so this width is never less than the drawn one.
QString WithoutMarkers(QString text) {
    // The string comes in by value, so the caller keeps its markers: "72.0 Gy<sub>10</sub>  LQ" is
    // measured as "72.0 Gy10  LQ".
    text.remove(QStringLiteral("<sub>"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("</sub>"), Qt::CaseInsensitive);
    return text;
}

int64_t Truncated(double value) {
    // Casting a NaN, an infinity or an out-of-range double to an integer is undefined, so
    // finiteness is tested before the cast.
    return std::isfinite(value) ? static_cast<int64_t>(std::trunc(value)) : 0;
}

// The font stays set on g afterwards. TextWidth and Shortened measure in whatever font g holds, so
// this has to run before them.
FontSteps UseFont(QPainter& g, double points, bool bold) {
    g.setFont(PageFont(points, bold));
    const QFontMetricsF metrics(g.font(), g.device());
    // A line step of at least 1 keeps a baseline that is advanced by it moving down the page.
    return {std::max<int64_t>(1, Truncated(metrics.lineSpacing())), Truncated(metrics.ascent())};
}

int64_t TextWidth(QPainter& g, const QString& text) {
    // Rounded up, so a text 41.2 units wide reports 42 and a box of that width does not cut it.
    return Truncated(std::ceil(QFontMetricsF(g.font(), g.device()).horizontalAdvance(text)));
}

QString Shortened(QPainter& g, const QString& text, int64_t width) {
    return QFontMetricsF(g.font(), g.device())
        .elidedText(text, Qt::ElideRight, static_cast<double>(std::max<int64_t>(1, width)));
}

// Works on its own copy of the page font; g keeps its current font, so the caller has to set the
// returned one before drawing.
FittedFont FitOnOneLine(QPainter& g, const QString& text, int64_t width, double points, bool bold) {
    QFont font = PageFont(points, bold);
    const auto fits = [&] {
        return QFontMetricsF(font, g.device()).horizontalAdvance(text) <=
               static_cast<double>(width);
    };
    for (const int stretch : {100, 90, 80, 70}) {
        font.setStretch(stretch);
        if (fits()) {
            return {font, true};
        }
    }
    // The stretch stays at 70 here. Starting from 9 points, 8 and then 7 are tried; starting below
    // 8 points the loop does not run and the starting size is what comes back.
    for (double size = points - 1; size >= 7; size -= 1) {
        font.setPointSizeF(size);
        if (fits()) {
            return {font, true};
        }
    }
    return {font, false};
}

// Reads gPageBox, so the margins of the page being drawn must be set first, as DrawFrame does.
Geometry MakeGeometry() {
    Geometry geometry;
    geometry.left = gPageBox.left;
    geometry.width = std::max<int64_t>(1, static_cast<int64_t>(gPageBox.right) - gPageBox.left);
    // Whole-number division: a box 503 wide gives steps of 100, and the 3 units left over stay
    // empty to the right of the last column.
    geometry.step = geometry.width / 5;
    for (int i = 0; i <= kCourseColumns; ++i) {
        geometry.x[static_cast<std::size_t>(i)] = geometry.left + i * geometry.step;
    }
    // A step of 100 leaves cells of 92; a step of 8 or less would leave nothing, so the width
    // stops at 1.
    geometry.cellWidth = std::max<int64_t>(1, geometry.step - kCellInset);
    return geometry;
}

// The column is not range-checked, so columns must hold at least four entries. The result points
// into gPlan and is not owned by the caller.
const RegimenClass* ColumnCourse(const std::vector<int>& columns, int column) {
    const int slot = columns[static_cast<std::size_t>(column)];
    if (slot < 0 || slot >= Plan::kCourseSlots) {
        return nullptr;
    }
    return &gPlan.courses[static_cast<std::size_t>(slot)];
}

// A course that gets cells: included and with a dose.
const RegimenClass* ShownCourse(const std::vector<int>& columns, int column) {
    const RegimenClass* course = ColumnCourse(columns, column);
    return course && course->include && course->totalDose > 0 ? course : nullptr;
}

QString ShownBEDModels(const TissueSide& side, const std::vector<int>& columns) {
    bool lq = false;
    bool lql = false;
    for (int c = 0; c < kCourseColumns; ++c) {
        if (const RegimenClass* course = ShownCourse(columns, c)) {
            // The name comes from the same lookup BEDCellText uses, so the line about the models
            // agrees with the cells below it.
            const std::string name = GetBEDModelName(side, course->type);
            lq = lq || name == "LQ";
            lql = lql || name == "LQ-L";
        }
    }
    if (lql) {
        return lq ? QStringLiteral("LQ and LQ-L") : QStringLiteral("LQ-L");
    }
    return QStringLiteral("LQ");
}

QString ThalfText(int32_t isotope, bool maskYears) {
    // The half-life is divided by 24, so hours become days: 1440 gives 60 days.
    const double days = GetIsotopeHalfLife(isotope, UserRadionuclideOf(gPrefs)) / 24.0;
    if (days < 365.25) {
        return Fmt(days, "###.0") + QStringLiteral(" days");
    }
    const double years = days / 365.25;
    if (years < 10) {
        return Fmt(years, "###.00") + QStringLiteral(" years");
    }
    // For 4000 days (10.95 years) the unmasked form reads "10.9514 years", as QString::number
    // writes six significant digits by default.
    return (maskYears ? Fmt(years, "####") : QString::number(years)) + QStringLiteral(" years");
}

QString BEDCellText(const RegimenClass& course, bool acute) {
    // The BED is taken as stored in the course and not worked out here, so it must be current
    // before drawing, while alpha/beta and the model name are read from gTissue now.
    const double bed = acute ? course.AcuteBED : course.LateBED;
    const double ab = acute ? gTissue.acute.abRatio : gTissue.late.abRatio;
    return Fmt(bed, "####.0") + QStringLiteral(" Gy<sub>") + Text(FormatMinDecimals(ab)) +
           QStringLiteral("</sub>  ") + Text(GetBEDModelName(gTissue.Side(acute), course.type));
}

FrameLimits DrawFrame(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                      int64_t page, int64_t pageCount) {
    // Painted first, as the fill would cover anything drawn earlier.
    g.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                     static_cast<int>(height)),
               ToQColor(palette::kWhite));
    // Has to precede the patient lines and the limits below, which read gPageBox.
    SetPrintMargins(left, top, width, height);
    const int64_t footer =
        DrawPageHeaderFooter(g, ClampToCountInt32(page), ClampToCountInt32(pageCount));
    const int32_t below = DrawPatientHeader(g, gPageBox.left, gPageBox.top,
                                            std::max(1, gPageBox.right - gPageBox.left));
    // One empty 12-point line below the patient lines on every sheet.
    const int64_t gap = UseFont(g, 12, false).line;
    return {below + gap, std::min<int64_t>(footer, gPageBox.bottom)};
}

} // namespace report
