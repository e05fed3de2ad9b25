/*
 * Puts a placeholder bus address into the process environment when no address is named and neither
 * the user's socket nor an executable launcher is found, and removes it again on request. The flag
 * gNamedNone links the two steps, so that the removal touches only a value that was set here.
 */
#include "app/SessionBus.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
bool gNamedNone = false;

} // namespace

bool UserBusSocketExists() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        return false;
    }
    // exists() follows the name to whatever it is: a socket counts as well as a file.
    return QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

QStringList SessionBusLauncherFolders() {
    QStringList folders{QStringLiteral("/usr/bin")};
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders.append(folder);
    }
    return folders;
}

bool NameNoSessionBusWhereNoneCanStart(const QStringList& launcherFolders) {
    if (!qEnvironmentVariableIsEmpty(kAddressVariable) || UserBusSocketExists()) {
        return false;
    }
    for (const QString& folder : launcherFolders) {
        const QFileInfo launcher(QDir(folder).filePath(QStringLiteral("dbus-launch")));
        if (launcher.isFile() && launcher.isExecutable()) {
            return false;
        }
    }
    // A failed qputenv leaves the flag clear. A second call never gets here while the name stands,
    // since the variable is then no longer empty.
    gNamedNone = qputenv(kAddressVariable, QByteArrayLiteral("disabled:"));
    return gNamedNone;
}

void RestoreSessionBusAddress() {
    if (gNamedNone) {
        qunsetenv(kAddressVariable);
        gNamedNone = false;
    }
}
