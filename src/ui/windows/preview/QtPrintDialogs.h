#pragma once

#include "preview/PrintDialogs.h"

// The platform's page setup and print dialogs.
class QtPrintDialogs : public PrintDialogs {
public:
    bool RunPageSetup(QPrinter& printer) override;
    bool RunPrint(QPrinter& printer, int pageCount, QWidget* parent) override;
};
