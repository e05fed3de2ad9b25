#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the shell asks of the desktop beyond its own windows: the browser, the network status and
// the stop-sign alert. Start-up keeps the real ones; tests install fakes so that nothing opens a
// browser or blocks on a dialog. An empty member keeps the real behaviour.
struct DesktopHookSet {
    // Opens an address or a local file with the system's default application; false on failure.
    std::function<bool(const QUrl&)> openUrl;
    // Whether the computer has a network connection.
    std::function<bool()> hasNetworkConnection;
    // A modal alert with the stop icon, one "OK" button, a message and an explanation, both
    // shown as plain text.
    std::function<void(const QString& message, const QString& explanation)> showStopAlert;
};
void SetDesktopHooks(DesktopHookSet hooks);

// Opens url with the desktop's default program; when none is found the user is told where the
// page is, at once or when the desktop's launcher gives up. False when nothing could be started.
bool OpenInBrowser(const QUrl& url);
bool HasNetworkConnection();
void ShowStopAlert(const QString& message, const QString& explanation);
