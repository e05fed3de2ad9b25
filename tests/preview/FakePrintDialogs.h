#pragma once

#include "preview/PrintDialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <optional>

// Dialogs that answer at once: the print dialog prints to a PDF file with the range and copies
// set here; the page setup dialog applies the orientation set here when it accepts.
class FakePrintDialogs : public PrintDialogs {
public:
    struct Answers {
        bool printAccepted = true;
        QString pdfFile;
        bool allPages = true;
        int fromPage = 0;
        int toPage = 0;
        int copies = 1;
        // The paper and orientation the print dialog leaves the printer with, when set.
        std::optional<QPageSize> printPaper;
        std::optional<QPageLayout::Orientation> printOrientation;
        bool pageSetupAccepted = true;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int printCalls = 0;
        int pageSetupCalls = 0;
        int lastPageCount = 0;
    };

    explicit FakePrintDialogs(Answers* answers) : answers_(answers) {}

    bool RunPageSetup(QPrinter& printer) override {
        ++answers_->pageSetupCalls;
        if (!answers_->pageSetupAccepted) {
            return false;
        }
        printer.setPageOrientation(answers_->orientation);
        return true;
    }

    bool RunPrint(QPrinter& printer, int pageCount, QWidget*) override {
        ++answers_->printCalls;
        answers_->lastPageCount = pageCount;
        if (!answers_->printAccepted) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answers_->pdfFile);
        if (answers_->allPages) {
            printer.setPrintRange(QPrinter::AllPages);
        } else {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(answers_->fromPage, answers_->toPage);
        }
        printer.setCopyCount(answers_->copies);
        if (answers_->printPaper) {
            printer.setPageSize(*answers_->printPaper);
        }
        if (answers_->printOrientation) {
            printer.setPageOrientation(*answers_->printOrientation);
        }
        return true;
    }

private:
    Answers* answers_;
};
