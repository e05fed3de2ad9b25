#pragma once

#include <cstdint>

class QPainter;

// The plan window's second document, the "Compare Courses" report. It has its own page count
// (one page for each group of four included courses) and keeps the page-drawing contract of
// PrintableWindow::DrawPage.
class CompareCoursesDocument {
public:
    virtual ~CompareCoursesDocument() = default;

    virtual int32_t CountCCPages() = 0;
    virtual void DrawCCPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                            int64_t page, int64_t pages) = 0;
};
