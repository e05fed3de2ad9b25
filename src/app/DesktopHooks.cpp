#include "app/DesktopHooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkInterface>

#include <utility>

namespace {

DesktopHookSet& Hooks() {
    static DesktopHookSet hooks;
    return hooks;
}

// An interface other than the loopback that is up and running and has an address.
bool MachineHasNetwork() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        if (!interface.addressEntries().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

void SetDesktopHooks(DesktopHookSet hooks) {
    Hooks() = std::move(hooks);
}

bool OpenInBrowser(const QUrl& url) {
    if (Hooks().openUrl) {
        return Hooks().openUrl(url);
    }
    return QDesktopServices::openUrl(url);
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
