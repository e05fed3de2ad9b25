#pragma once

#include <cstdint>

class PatientListModel;
class QPainter;

// The printed patient list: a ruled table of every row and column of the list as the window
// shows it across the page box, cells wrapped within their column. No word is broken: each column
// is at least as wide as its widest word, in 9-point type or, on paper too narrow for that, type
// small enough (5 points at the least); the room left widens the columns whose texts wrap, up to
// one common width.
// The heading row opens every page and no row runs into the footer; a list longer than a page
// continues on the next. Course dates within the next six days are printed in their day's
// colour; data rows alternate navy and black.
// The list is laid out once for a page size and resolution (its type, columns, row heights and
// page breaks) and kept until its rows change, so that a print job or the preview measures each
// row once, not once for every page.

// Pages the list needs on the page setup's paper, at least 1.
int32_t CountPatientListPages(const PatientListModel& model);

// Draws page `page` of `pages` into the rectangle (x, y, width, height) of g.
void DrawPatientListPage(QPainter& g, const PatientListModel& model, int64_t x, int64_t y,
                         int64_t width, int64_t height, int64_t page, int64_t pages);
