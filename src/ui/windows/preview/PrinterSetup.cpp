/*
 * Makes the program's printer on first use and reads the page's size, resolution and orientation
 * from it at each call, so a change made in a dialog shows at once; no size is cached beside the
 * printer.
 */
#include "preview/PrinterSetup.h"

#include <QPageLayout>
#include <QPrinter>

PrinterSetup::PrinterSetup() = default;

// Defined here, where QPrinter is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
PrinterSetup::~PrinterSetup() = default;

QPrinter& PrinterSetup::Made() const {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setResolution(kDotsPerInch);
    }
    return *printer_;
}

int64_t PrinterSetup::PrintableWidth() const {
    const QPrinter& printer = Made();
    return printer.pageLayout().paintRectPixels(printer.resolution()).width();
}

int64_t PrinterSetup::PrintableHeight() const {
    const QPrinter& printer = Made();
    return printer.pageLayout().paintRectPixels(printer.resolution()).height();
}

int32_t PrinterSetup::HorizontalResolution() const {
    return Made().resolution();
}

int32_t PrinterSetup::VerticalResolution() const {
    return Made().resolution();
}

bool PrinterSetup::Landscape() const {
    return Made().pageLayout().orientation() == QPageLayout::Landscape;
}

void PrinterSetup::UseLayoutResolution() {
    QPrinter& printer = Made();
    if (printer.resolution() != kDotsPerInch) {
        printer.setResolution(kDotsPerInch);
    }
}

std::shared_ptr<PrinterSetup> PrinterSetup::MakeDefault() {
    return std::make_shared<PrinterSetup>();
}
