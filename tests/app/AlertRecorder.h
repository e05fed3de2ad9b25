#pragma once

#include "Alerts.h"
#include "app/DesktopHooks.h"

#include <QString>
#include <QUrl>

#include <string>
#include <vector>

// Installs fakes of the message box, the beep (the tests' one recorder of alerts), the stop
// alert, the browser and the network status for the lifetime of a test, and records what the
// program asked of them.
class AlertRecorder : public gui::Alerts {
public:
    AlertRecorder() {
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
    ~AlertRecorder() { SetDesktopHooks({}); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    std::vector<QString> stopAlerts;
    std::vector<QString> explanations;
    std::vector<QUrl> opened;
    bool network = true;
    // False: the desktop has no browser or launcher, every open fails.
    bool browserWorks = true;
};
