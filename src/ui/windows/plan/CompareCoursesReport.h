#pragma once

// The "Compare Courses" report: up to four included courses side by side, one column each,
// beside a column of row labels: number and colour, title and modality, the repopulation
// parameters when the plan applies repopulation, the brachytherapy data, the prescription and
// schedule, and the acute and late BED (or the TDF). Above the table stand the page frame, the
// patient lines and the lines naming the biological model. No plan totals.
//
// Page n shows the n-th group of four included courses, so the report has one page per group.
// Every cell is one line, elided to its column; the model lines wrap at the page width; when
// the table would run into the footer (a small or landscape paper) its type is made smaller
// until it fits, so the page always stays inside the page box and above the footer.
//
// Everything is read from the program-wide plan state at the moment of the call; nothing of the
// plan is changed.

#include <cstdint>

class QPainter;

class CompareCoursesReport {
public:
    // Groups of four included courses, at least 1.
    static int CountPages();
    // Draws page `page` (from 1) of `pageCount` into the page rectangle of g.
    static void DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                         int64_t page, int64_t pageCount);
};
