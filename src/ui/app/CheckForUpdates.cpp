#include "app/CheckForUpdates.h"

#include "app/DesktopHooks.h"
#include "app/UpdateServer.h"
#include "app/VersionInfoRequest.h"
#include "app/WaitCursor.h"
#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/VersionReply.h"

#include <optional>
#include <string>

namespace {

const char* const kCouldNotConnect =
    "Could not check for updates due to an error while trying to connect to the world wide web.";

} // namespace

const char* const kNoUpdateServer =
    "This copy of Velquin was built without an update server, so it cannot check for updates.";

void CheckForUpdates(bool showAll) {
    // A check started while one waits (a menu click during the start-up check) would only
    // stack a second wait on the first.
    static bool running = false;
    if (running) {
        return;
    }
    running = true;
    struct Reset {
        ~Reset() { running = false; }
    } reset;

    if (!HasUpdateServer()) {
        // Nothing to ask: the start-up check stays quiet, a check the user asked for says why.
        if (showAll) {
            ShowMessage(kNoUpdateServer);
        }
        return;
    }
    if (!HasNetworkConnection()) {
        ShowMessage(kCouldNotConnect);
        return;
    }
    std::optional<QByteArray> body;
    {
        WaitCursor wait;
        VersionInfoRequest request;
        body = request.Fetch(gPrefs.updatesTimeout);
    }
    const std::optional<VersionReply> reply =
        body ? ParseVersionReply(std::string(body->constData(), static_cast<size_t>(body->size())))
             : std::nullopt;
    // No answer is not an answer of "older": the user is told the check failed.
    if (!reply) {
        ShowMessage(kCouldNotConnect);
        return;
    }
    const int64_t installed = RunningVersionNumber();
    if (installed < reply->version) {
        ShowStopAlert(
            QStringLiteral("A newer version (") + QString::fromStdString(reply->versionText) +
                QStringLiteral(") of this application is available for download."),
            QStringLiteral("You can download it from ") + UpdateServerHost() + QStringLiteral("."));
    } else if (showAll && reply->version < installed) {
        ShowMessage("Your version is prerelease, the current release is " + reply->versionText);
    } else if (showAll) {
        ShowMessage("Your version is up-to-date");
    }
}
