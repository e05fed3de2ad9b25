#pragma once

#include "preview/CompareCoursesDocument.h"
#include "preview/PageFrame.h"
#include "preview/PrintableWindow.h"
#include "state/Globals.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <vector>

// A small printable window: a framed page with its number in large type and a rule around the
// inner page box, so that the page box and the page shown can be seen on paper and on screen.
class TestDocument : public QWidget, public PrintableWindow, public CompareCoursesDocument {
public:
    struct Call {
        bool compareCourses;
        int64_t x, y, width, height, page, pages;
    };

    int32_t pageCount = 1;
    // When set, the count of pages the document needs on the printer's page as it is now.
    std::function<int32_t()> countOnPaper;
    // A page whose drawing fails, 0 for none.
    int64_t failingPage = 0;
    std::vector<Call> calls;
    // What DrawPatientHeader and DrawPageHeaderFooter returned on the last page.
    int32_t patientBaseline = 0;
    int64_t footerLimit = 0;

    int32_t CountPages() override { return countOnPaper ? countOnPaper() : pageCount; }
    int32_t CountCCPages() override { return countOnPaper ? countOnPaper() : pageCount; }

    void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                  int64_t pages) override {
        calls.push_back({false, x, y, width, height, page, pages});
        if (page == failingPage) {
            throw std::runtime_error("page drawing failed");
        }
        Draw(g, x, y, width, height, page, pages, QStringLiteral("Plan"));
    }

    void DrawCCPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                    int64_t pages) override {
        calls.push_back({true, x, y, width, height, page, pages});
        Draw(g, x, y, width, height, page, pages, QStringLiteral("Compare"));
    }

private:
    void Draw(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
              int64_t pages, const QString& title) {
        g.fillRect(QRectF(x, y, width, height), Qt::white);
        SetPrintMargins(x, y, width, height);
        footerLimit =
            DrawPageHeaderFooter(g, static_cast<int32_t>(page), static_cast<int32_t>(pages));
        patientBaseline =
            DrawPatientHeader(g, gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left);
        g.setPen(QPen(Qt::black, 1));
        g.drawRect(QRectF(gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left,
                          static_cast<double>(gPageBox.bottom - gPageBox.top)));
        QFont big = PageFont(48, true);
        g.setFont(big);
        g.drawText(QRectF(gPageBox.left, patientBaseline, gPageBox.right - gPageBox.left,
                          static_cast<double>(footerLimit - patientBaseline)),
                   Qt::AlignCenter, title + QStringLiteral(" ") + QString::number(page));
    }
};
