#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

class QDateTime;
class QPainter;

// The frame of every printed and previewed page: the page box inside fixed margins, the footer
// block with the logo, the program line and the calculation-by line, and the patient lines.
// Coordinates are the dots of gPrinterSetup, from the origin of the graphics drawn into.

// The printable area of the page being drawn (margin...) and, 4 dots inside it, the page box its
// content stays in (left to right, top to bottom), in printer dots. SetPrintMargins sets them.
struct PageBox {
    int32_t marginLeft = 0;
    int32_t marginRight = 0;
    int32_t marginTop = 0;
    int32_t marginBottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};
extern PageBox gPageBox;

// Makes sure gPrinterSetup exists; only when it is missing is a new one made and the page
// setup dialog shown for it.
void EnsurePageSetup();

// The printable area of gPrinterSetup in its dots, or a US Letter page at 72 dots per inch
// while no page setup exists, for counting a document's pages before anything is printed.
struct CountingPage {
    int64_t width;
    int64_t height;
    int dotsPerInch;
};
CountingPage PageForCounting();

// A 1 × 1 image at dotsPerInch: text measured on it is measured as it is printed.
QImage MeasuringImage(int dotsPerInch);

// Sets the printable area (1 cm left, 0.5 cm right, 0.25 cm top and bottom) of the page
// rectangle and, 4 dots inside it, the inner page box: gPageBox. Every page-drawing operation
// calls it before anything else.
void SetPrintMargins(int64_t x, int64_t y, int64_t width, int64_t height);

// Draws the footer block at the bottom of the page box; returns the lowest baseline the page's
// content may use. pages below 1 (a document that does not know its length) prints no " of ".
// Leaves g with black text in the 10-point footer font.
int64_t DrawPageHeaderFooter(QPainter& g, int32_t page, int32_t pages);

// Draws the billing, patient and staff lines from y down across width; returns the baseline
// for the first content line below them. Leaves g with black text in the bold 12-point font.
int32_t DrawPatientHeader(QPainter& g, int32_t x, int32_t y, int32_t width);

// The texts of the frame; a missing value prints as its label and a row of underscores.
QString ProgramLineText(int32_t page, int32_t pages, const QDateTime& now);
QString CalculationByText();
QString BillingLineText();
QString PatientLineText();
QString StaffLineText();

// The program's standard interface font at a size in points, neither bold nor italic unless
// asked.
QFont PageFont(double points, bool bold = false);

// The height of text wrapped at width (0: not wrapped), measured on g's device.
int64_t WrappedTextHeight(QPainter& g, const QString& text, int64_t width);
// Draws text with its first baseline at (x, baseline), wrapped at width (0: not wrapped), in
// g's font and pen.
void DrawWrappedText(QPainter& g, const QString& text, int64_t x, int64_t baseline, int64_t width);
