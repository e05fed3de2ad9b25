#pragma once

#include <cstdint>
#include <vector>

class QPainter;

// The printed plan report: the page frame with the patient lines, the lines naming the
// biological model, the "IMR Plan:" table of four course columns and the plan totals.
//
// The included courses are dealt out four to a page. When a page's content does not fit above
// the footer (long wrapped cells, a small or landscape paper), the rest goes on a continuation
// sheet that repeats the table heading, so the report never draws outside the page box and the
// page count grows accordingly. Text is measured on the device drawn into, so the printer and
// the preview lay the page out alike.
//
// Everything is read from the program-wide plan state at the moment of the call; nothing of the
// plan is changed.
class PlanReport {
public:
    // Pages of the report, at least 1: one per group of four included courses (1 to 4 included
    // courses one page, 5 to 8 two), plus any continuation sheets. Measured on the page setup
    // gPrinterSetup (a 72 dpi US Letter page when there is none).
    static int CountPages();

    // Fills the first four entries of columns (grown to four when shorter) with the slots of
    // the included courses shown on course group `page` (from 1; 0 or less counts as 1), -1 in
    // the columns left empty. A page beyond the last group gives the courses of an incomplete
    // last group, or all -1.
    static void GetCourseList(int page, std::vector<int>& columns);

    // Draws page `page` (from 1) of `pageCount` into the page rectangle (left, top, width,
    // height) of g: the white page, the footer, the patient lines, then this page's share of the
    // report. A page number beyond the report draws the frame alone.
    static void DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                         int64_t page, int64_t pageCount);

    // Number of course groups of four included courses, at least 1.
    static int CountCourseGroups();
};
