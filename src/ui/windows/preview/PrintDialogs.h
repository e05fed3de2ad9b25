#pragma once

#include <memory>

class QPrinter;
class QWidget;

// The page setup and print dialogs, behind one small layer so that tests print without a
// dialog: they install their own answers with SetForTests.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;

    // Lets the user change the paper and orientation of printer; true when accepted. A cancelled
    // dialog leaves printer as it was.
    virtual bool RunPageSetup(QPrinter& printer) = 0;
    // Lets the user choose the printer or file, the page range and the copies for a document of
    // pageCount pages; true when the user asked to print. The choices are left in printer.
    virtual bool RunPrint(QPrinter& printer, int pageCount, QWidget* parent) = 0;

    // The dialogs in use: the platform's, unless a test installed others.
    static PrintDialogs& Current();
    // Installs dialogs for tests; nullptr restores the platform's.
    static void SetForTests(std::unique_ptr<PrintDialogs> dialogs);
};
