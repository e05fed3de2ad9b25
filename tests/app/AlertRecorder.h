#pragma once

#include "app/DesktopHooks.h"
#include "state/UserAlerts.h"

#include <QString>
#include <QUrl>

#include <string>
#include <vector>

// Installs fakes of the message box, the beep, the stop alert, the browser and the network
// status for the lifetime of a test, and records what the program asked of them.
class AlertRecorder {
public:
    AlertRecorder() {
        SetUserAlertHandlers(
            {[this](const std::string& text) { messages.push_back(text); }, [this] { ++beeps; }});
        DesktopHookSet hooks;
        hooks.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return browserWorks;
        };
        hooks.hasNetworkConnection = [this] { return network; };
        hooks.showStopAlert = [this](const QString& message, const QString& explanation) {
            stopAlerts.push_back(message);
            explanations.push_back(explanation);
        };
        SetDesktopHooks(std::move(hooks));
    }
    ~AlertRecorder() {
        SetUserAlertHandlers({});
        SetDesktopHooks({});
    }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    std::vector<std::string> messages;
    std::vector<QString> stopAlerts;
    std::vector<QString> explanations;
    std::vector<QUrl> opened;
    int beeps = 0;
    bool network = true;
    // False: the desktop has no browser or launcher, every open fails.
    bool browserWorks = true;
};
