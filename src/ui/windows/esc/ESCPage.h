#pragma once

// The printed and previewed ESC page (document kind 1): below the common frame and patient
// block, the radiobiological model in use and the parameters of the equivalent single course
// gESCCourse, with the repopulation correction or late recovery it was solved with when the
// corrections apply. Drawn from the course onto any painter, so that neither the preview nor the print
// loop needs the calculator's window to exist.

#include <QStringList>

#include <cstdint>

class QPainter;

// Draws the page into the rectangle (x, y, width, height) of g, in the dots of gPrinterSetup.
void DrawESCPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height);

// The lines of the page below the patient block, in order, as drawn ("" for an empty line;
// "<sub>" marks the subscripts; a leading "*" marks a bold line). Tests read the page's
// content through it.
QStringList ESCPageLines();
