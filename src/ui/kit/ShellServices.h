#pragma once

#include <QWidget>

#include <functional>

// The operations of the application shell and of the printing layer that the application
// object and the windows run but do not carry themselves: the read-me text, the update check,
// the user guides, page setup and printing. Start-up installs the program's own
// (InstallAppComponents, InstallPrintingServices); tests install counting fakes. An empty member
// does nothing.
struct ShellServices {
    // Makes gHelp and loads "ReadMe.txt" into it.
    std::function<void()> loadHelp;
    std::function<void(bool showAll)> checkForUpdates;
    std::function<void()> showOnlineGuide;
    std::function<void()> showLocalUserGuide;
    std::function<void()> showPageSetup;
    // The frontmost visible document window, or nullptr.
    std::function<QWidget*()> findWindowToPrint;
    std::function<void(QWidget* window)> printDocument;
};

void SetShellServices(ShellServices services);
const ShellServices& GetShellServices();
