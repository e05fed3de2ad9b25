/*
 * Finds the patient database window as a MailWindow, or gives null.
 */
#include "database/mail/MailWindow.h"

#include "hub/WindowRegistry.h"

#include <QWidget>

MailWindow* ExistingMailWindow() {
    return dynamic_cast<MailWindow*>(WindowRegistry::Existing(AppWindow::PatientDatabase));
}
