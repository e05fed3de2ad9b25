#pragma once

#include "database/mail/ScheduleHtml.h"

#include <QString>

class QWidget;

// What the mail center and the scheduled mailing show in the window they serve, the patient
// database window, which implements this. They reach it only while it exists (ExistingMailWindow)
// and never create it: mail is sent whether or not the window is open.
class MailWindow {
public:
    virtual ~MailWindow() = default;
    // The mail center's status line, one line of plain text.
    virtual void ShowMailStatus(const QString& text) = 0;
    // The progress bar: shown while a mailing runs.
    virtual void ShowMailBusy(bool busy) = 0;
    // The next-mail line and the connection line, from the settings and the connection flags.
    virtual void UpdateStatusLines() = 0;
    // The widths of the patient list's columns as shown, for the e-mailed tables.
    virtual ColumnWidths EmailColumnWidths() const = 0;
    // The window itself, for a dialog to stand over it.
    virtual QWidget* MailDialogParent() = 0;
};

// The window the mail serves when it exists; never creates it.
MailWindow* ExistingMailWindow();
