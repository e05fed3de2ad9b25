/*
 * Answers three requests to the desktop through one process-wide set of replaceable functions.
 * Each request checks its own member at the time of the call and falls back to Qt or the machine's
 * network check when that member is empty, so a set may replace just one of them.
 */
#include "app/DesktopHooks.h"

#include "app/NetworkInterfaces.h"
#include "base/UserAlerts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include <utility>

namespace {

DesktopHookSet& Hooks() {
    static DesktopHookSet hooks;
    return hooks;
}

} // namespace

void SetDesktopHooks(DesktopHookSet hooks) {
    // The whole set is replaced, not merged: a member left empty brings the real behaviour back
    // even if an earlier set had filled it.
    Hooks() = std::move(hooks);
}

bool OpenInBrowser(const QUrl& url) {
    const bool opened = Hooks().openUrl ? Hooks().openUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // Without a browser or launcher the desktop only writes a line on stderr.
        const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
        ShowMessage("Velquin could not open " + shown.toStdString() +
                    ". No web browser or program to open it was found on this computer; open it "
                    "by hand, or set up a default web browser.");
    }
    return opened;
}

bool HasNetworkConnection() {
    if (Hooks().hasNetworkConnection) {
        return Hooks().hasNetworkConnection();
    }
    return MachineHasNetwork();
}

void ShowStopAlert(const QString& message, const QString& explanation) {
    if (Hooks().showStopAlert) {
        Hooks().showStopAlert(message, explanation);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(explanation);
    box.exec();
}
