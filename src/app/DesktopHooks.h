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

bool OpenInBrowser(const QUrl& url);
bool HasNetworkConnection();
void ShowStopAlert(const QString& message, const QString& explanation);
