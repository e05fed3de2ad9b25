#pragma once

// Layout pieces shared by the printed reports of the plan window (the plan report and the
// "Compare Courses" report): the page frame, fonts and their line steps measured on the device
// drawn into, the five table columns of the page box, and the cell texts both reports show the
// same way. Everything reads the program-wide plan state; nothing of the plan is changed.

#include "kit/ModelValues.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class RegimenClass;
struct TissueSide;
struct Color;

namespace report {

inline constexpr int kCourseColumns = 4;
inline constexpr int64_t kCellInset = 8;
// Warning colour of a dose per fraction at or above 100 x DT cGy.
extern const QColor kWarningColor;

QString Text(const std::string& text);
// The text of a line without its subscript markers; at sizes below 12 points the subscript is
// drawn in the same font, above that smaller, so this width is never less than the drawn one.
QString WithoutMarkers(QString text);
// Truncated toward zero; 0 for a value that is not finite.
int64_t Truncated(double value);

// Line step and ascent of a font on g's device, whole units.
struct FontSteps {
    int64_t line = 0;
    int64_t ascent = 0;
};
// Sets the page font of that size on g and measures it.
FontSteps UseFont(QPainter& g, double points, bool bold);
int64_t TextWidth(QPainter& g, const QString& text);
// The text elided at its end to fit width on one line.
QString Shortened(QPainter& g, const QString& text, int64_t width);
// A text shown whole in a narrow place: the page font of that size, condensed step by step to
// 70 % of its width and then made smaller down to 7 points, until text fits width on one line.
// When it fits nowhere on one line, fits is false and the font is the smallest tried, in which
// the text is wrapped.
struct FittedFont {
    QFont font;
    bool fits = false;
};
FittedFont FitOnOneLine(QPainter& g, const QString& text, int64_t width, double points, bool bold);

// The page box and the columns of the course table: the label column and four course columns,
// each a fifth of the page box wide; cells are kCellInset narrower than their column.
struct Geometry {
    int64_t left = 0;
    int64_t width = 0;
    std::array<int64_t, kCourseColumns + 1> x{};
    int64_t step = 0;
    int64_t cellWidth = 1;
};
Geometry MakeGeometry();

// The course of a column of the course list, or null for an empty column.
const RegimenClass* ColumnCourse(const std::vector<int>& columns, int column);
// A course that gets cells: included and with a dose.
const RegimenClass* ShownCourse(const std::vector<int>& columns, int column);

// The BED models the figures of a tissue side on a page of these columns are worked out with,
// as their cells name them: "LQ", "LQ-L" or "LQ and LQ-L"; "LQ" for a page without a course.
QString ShownBEDModels(const TissueSide& side, const std::vector<int>& columns);

// The radionuclide's half-life in days, or in years from a year on; from ten years whole years
// when maskYears is set, else every digit.
QString ThalfText(int32_t isotope, bool maskYears);
// "72.0 Gy<sub>10</sub>  LQ": the BED, its alpha/beta as subscript and the model name.
QString BEDCellText(const RegimenClass& course, bool acute);

// Where the content of a page may go: from top (a baseline below the patient lines) to
// bottom (the top of the footer or the page box's bottom).
struct FrameLimits {
    int64_t top = 0;
    int64_t bottom = 0;
};
// The white page, the margins (gPageBox.left ...), the footer and the patient lines.
FrameLimits DrawFrame(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                      int64_t page, int64_t pageCount);

} // namespace report
