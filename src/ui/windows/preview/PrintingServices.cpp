/*
 * Connects the File menu and the preview to the printing code by handing functions to the window
 * registry and the shell services, and brings the plan and an open preview into step after the
 * page setup dialog.
 */
#include "preview/PrintingServices.h"

#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/ShellServices.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"

void InstallPrinting() {
    SetPrinterSetupFactory(&PrinterSetup::MakeDefault);
    WindowRegistry::SetFactory(AppWindow::Preview, &PreviewWndw::Create);
    // The services are copied, changed in three places and set back, so the operations installed
    // earlier survive.
    ShellServices services = GetShellServices();
    services.showPageSetup = ShowPageSetup;
    services.findWindowToPrint = FindWindowToPrint;
    services.printDocument = PrintDocument;
    SetShellServices(std::move(services));
}

void ShowPageSetup() {
    if (!gPrinterSetup) {
        gPrinterSetup = PrinterSetup::MakeDefault();
    }
    PrintDialogs::Current().RunPageSetup(gPrinterSetup->Printer());
    gPrinterSetup->UseLayoutResolution();
    // Read whatever the dialog answered.
    gLandscape = gPrinterSetup->Landscape();
    // The plan document keeps the orientation.
    PlanSettingChanged();
    // A preview that is not open takes the new setup when it opens.
    if (PreviewWndw* preview = PreviewWndw::Existing()) {
        preview->AdjustToPrinter();
        preview->Validate();
        preview->UpdateWindow();
    }
}
