#include "app/DesktopHooks.h"

#include "app/NetworkInterfaces.h"
#include "base/UserAlerts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

DesktopHookSet& Hooks() {
    static DesktopHookSet hooks;
    return hooks;
}

} // namespace

void SetDesktopHooks(DesktopHookSet hooks) {
    Hooks() = std::move(hooks);
}

namespace {

void TellNotOpened(const QUrl& url) {
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    ShowMessage("Velquin could not open " + shown.toStdString() +
                ". No web browser or program to open it was found on this computer; open it "
                "by hand, or set up a default web browser.");
}

// The desktop's launcher, xdg-open, is started detached by the platform, which then reports
// success whether or not a browser was found. It is run here instead, and its answer waited
// for without blocking: a launcher that finds no program to open the address ends with an
// error, and the user is told where the page is. The launcher may stay as long as the browser
// it started in the foreground; a normal end of that browser tells nothing.
bool OpenWithLauncher(const QUrl& url) {
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty() || QCoreApplication::instance() == nullptr) {
        return false;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(launcher);
    process->setArguments({url.isLocalFile() ? url.toLocalFile()
                                             : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, url](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A launcher ended by the program's own end tells nothing.
                         if (QCoreApplication::closingDown()) {
                             return;
                         }
                         if (status != QProcess::NormalExit || code != 0) {
                             TellNotOpened(url);
                         }
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, url](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             process->deleteLater();
                             TellNotOpened(url);
                         }
                     });
    process->start();
    return true;
}

} // namespace

bool OpenInBrowser(const QUrl& url) {
    bool opened = false;
    if (Hooks().openUrl) {
        opened = Hooks().openUrl(url);
    } else {
        opened = OpenWithLauncher(url) || QDesktopServices::openUrl(url);
    }
    if (!opened) {
        // Without a browser or launcher the desktop only writes a line on stderr.
        TellNotOpened(url);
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
