/*
 * Owns one high-resolution QPrinter and answers layout questions from its current state: paintable
 * size, resolution and orientation. Sizes are in device pixels at whatever resolution the printer
 * has now, so they fit the kDotsPerInch layout only while that value holds.
 */
#include "preview/PrinterSetup.h"

#include <QPageLayout>
#include <QPrinter>

PrinterSetup::PrinterSetup() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setResolution(kDotsPerInch);
}

PrinterSetup::~PrinterSetup() = default;

int64_t PrinterSetup::PrintableWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int64_t PrinterSetup::PrintableHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

int32_t PrinterSetup::HorizontalResolution() const {
    return printer_->resolution();
}

int32_t PrinterSetup::VerticalResolution() const {
    return printer_->resolution();
}

bool PrinterSetup::Landscape() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

// Call before measuring if anything may have changed the printer's resolution since construction.
void PrinterSetup::UseLayoutResolution() {
    if (printer_->resolution() != kDotsPerInch) {
        printer_->setResolution(kDotsPerInch);
    }
}

std::shared_ptr<PrinterSetup> PrinterSetup::MakeDefault() {
    return std::make_shared<PrinterSetup>();
}
