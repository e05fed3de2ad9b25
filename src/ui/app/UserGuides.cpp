/*
 * Opens the user guide in the web browser, either from the local data folder or from the update
 * server. Each function tests that its guide can be offered before it calls OpenInBrowser, and
 * otherwise tells the user what is missing.
 */
#include "app/UserGuides.h"

#include "app/DesktopHooks.h"
#include "app/HelpWndw.h"
#include "app/UpdateServer.h"
#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"

#include <QString>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void ShowLocalUserGuide() {
    std::error_code error;
    const fs::path guide = FindDataItem("VelquinUserGuide");
    const fs::path index = guide / "Index.htm";
    // The overloads taking an error code report a failed look-up as false instead of throwing, so
    // an unreadable folder ends in the message below.
    if (fs::is_directory(guide, error) && fs::is_regular_file(index, error)) {
        OpenInBrowser(QUrl::fromLocalFile(QString::fromStdString(index.string())));
        return;
    }
    ShowMessage("The file 'Index.htm' must be in the 'VelquinUserGuide' folder in the Velquin "
                "application folder. You may need to reinstall Velquin.");
    HelpWndw* window = HelpWndw::Instance();
    if (!window->isVisible()) {
        window->Show();
    }
}

void ShowOnlineGuide() {
    if (!HasUpdateServer()) {
        ShowMessage("The Internet user guide is not available: this copy of Velquin was built "
                    "without the address of the Velquin web site. The user guide on this "
                    "computer is under Help > Local User Guide...");
        return;
    }
    OpenInBrowser(OnlineGuideUrl());
}
