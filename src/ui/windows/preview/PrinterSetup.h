#pragma once

#include <cstdint>
#include <memory>

class QPrinter;

// The program's one page setup: a printer with the user's paper, orientation and output
// choices. Printed and previewed pages are laid out in its dots, and the print jobs go to it.
//
// The page is measured at 72 dots per inch whatever the device: every page layout of the
// program is drawn in these units, and the printing system still receives vector text and
// lines, so nothing is lost on a finer printer.
//
// The printer is asked for its defaults only when something first reads or changes the setup
// (a print, a preview, the page setup dialog): finding the default printer may mean a round trip
// to the printing service, which start-up does not wait for.
class PrinterSetup {
public:
    // The default printer's settings, as the printer gives them when first asked.
    PrinterSetup();
    ~PrinterSetup();
    PrinterSetup(const PrinterSetup&) = delete;
    PrinterSetup& operator=(const PrinterSetup&) = delete;

    static constexpr int kDotsPerInch = 72;

    QPrinter& Printer() { return Made(); }
    const QPrinter& Printer() const { return Made(); }
    // Whether the printer has been asked for its defaults yet.
    bool PrinterMade() const { return printer_ != nullptr; }

    // The printable area of the page, in dots.
    int64_t PrintableWidth() const;
    int64_t PrintableHeight() const;
    // Dots per inch.
    int32_t HorizontalResolution() const;
    int32_t VerticalResolution() const;
    bool Landscape() const;

    // Brings the printer back to the layout resolution after a dialog that may have chosen
    // another printer with its own default.
    void UseLayoutResolution();

    // The maker that start-up installs into the program-wide state.
    static std::shared_ptr<PrinterSetup> MakeDefault();

private:
    QPrinter& Made() const;

    mutable std::unique_ptr<QPrinter> printer_;
};
