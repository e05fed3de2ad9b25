#pragma once

#include <cstdint>

class QPainter;

// The plan window's second document, the "Compare Courses" report. It takes the plan report's
// page count (PrintableWindow::CountPages of the same window) and keeps the same page-drawing
// contract as PrintableWindow::DrawPage.
class CompareCoursesDocument {
public:
    virtual ~CompareCoursesDocument() = default;

    virtual void DrawCCPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                            int64_t page, int64_t pages) = 0;
};
