/*
 * Connects the program's windows and shell operations to the registries that App draws on, so App
 * needs no window class by name. It has to run before App::Open, which fetches windows through
 * WindowRegistry::Get and skips a shell service that is unset.
 */
#include "app/AppComponents.h"

#include "app/CheckForUpdates.h"
#include "app/DravikWndw.h"
#include "app/HelpClass.h"
#include "app/HelpWndw.h"
#include "app/UserGuides.h"
#include "app/VelquinAboutWndw.h"
#include "calendar/CalendarWndw.h"
#include "database/PatientDatabaseWndw.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "kit/ShellServices.h"
#include "makeup/MakeupWndw.h"
#include "plan/VelquinWndw.h"
#include "prefs/VelquinPrefsWndw1.h"
#include "preview/PrintingServices.h"
#include "state/Globals.h"
#include "tolerance/ToleranceWndw.h"

#include <memory>

namespace {

// Each call puts a fresh object in gHelp, dropping this pointer's hold on the previous one.
void LoadReadMe() {
    gHelp = std::make_shared<HelpClass>();
    gHelp->Init();
    gHelp->Load("ReadMe.txt");
}

} // namespace

void InstallAppComponents() {
    VelquinWndw::InstallFactory();
    PlotWndw::InstallFactory();
    CalendarWndw::InstallFactory();
    PatientDatabaseWndw::InstallFactory();
    ToleranceWndw::InstallFactory();
    VelquinPrefsWndw1::InstallFactory();
    MakeupWndw::InstallFactory();
    ESCWndw::InstallFactory();
    // The lambda defers Instance() until the factory is called, so registering creates no window
    // here.
    WindowRegistry::SetFactory(AppWindow::About, [] { return VelquinAboutWndw::Instance(); });
    WindowRegistry::SetFactory(AppWindow::ReadMe, [] { return HelpWndw::Instance(); });
    WindowRegistry::SetFactory(AppWindow::Maker, [] { return DravikWndw::Instance(); });

    ShellServices services;
    services.loadHelp = LoadReadMe;
    // App passes false at start-up, which suppresses the up-to-date message, and true from the
    // Help menu.
    services.checkForUpdates = CheckForUpdates;
    services.showOnlineGuide = ShowOnlineGuide;
    services.showLocalUserGuide = ShowLocalUserGuide;
    SetShellServices(std::move(services));

    InstallPrinting();
}
