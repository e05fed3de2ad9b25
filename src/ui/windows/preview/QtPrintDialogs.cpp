/*
 * Runs Qt's own page setup and print dialogs modally on the caller's printer, which takes the
 * user's choices directly; the result tells whether the dialog was accepted.
 */
#include "preview/QtPrintDialogs.h"

#include "kit/ScreenFit.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

// The dialogs belong to the window they print (else the one in front) and open over it.
bool QtPrintDialogs::RunPageSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer, OwnerForDialog());
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::RunPrint(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent ? parent->window() : OwnerForDialog());
    dialog.setWindowTitle(QStringLiteral("Print"));
    // The range must hold at least one page: a count of 12 gives 1 to 12, and a count of 0 gives 1
    // to 1.
    dialog.setMinMax(1, pageCount > 0 ? pageCount : 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}
