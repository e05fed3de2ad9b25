#pragma once

#include <cstdint>

class QPainter;

// A window whose document the print driver and the document preview put on paper and on
// screen. The plan, equivalent single course, course calendar, patient database and graph
// windows implement it; the driver reaches each through its single-instance accessor and finds
// this interface with dynamic_cast.
//
// The page-drawing contract, kept by every implementation:
// - DrawPage draws page `page` (from 1) of `pages` into the rectangle (x, y, width, height) of
//   g, whose units are the dots of gPrinterSetup: it fills the rectangle white, calls
//   SetPrintMargins(x, y, width, height) first, frames the page with DrawPageHeaderFooter(g,
//   page, pages) and, where the document has patient lines, DrawPatientHeader(g, gPageBox.left,
//   gPageBox.top, gPageBox.right - gPageBox.left) (preview/PageFrame.h), and keeps its content
//   inside the inner page box gPageBox.left .. gPageBox.right, gPageBox.top .. gPageBox.bottom.
// - It starts no new page of g, and it measures text through g (g.fontMetrics()), never through
//   the screen, so that the printer and the preview lay the page out alike.
// - page is always within 1 .. pages, and pages is the value CountPages returned; a
//   single-page document receives 1 of 1 and may ignore both.
// - The course calendar draws the courses its TRCalendar flag selects at the moment of the
//   call.
class PrintableWindow {
public:
    virtual ~PrintableWindow() = default;

    // Pages of the document, at least 1. Only the plan report has more than one.
    virtual int32_t CountPages() { return 1; }
    virtual void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                          int64_t page, int64_t pages) = 0;
};
