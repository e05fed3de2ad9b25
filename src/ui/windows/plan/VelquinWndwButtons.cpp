// The plan window's buttons that print and preview the plan report, open the local user guide,
// store the plan in the patient database and show the course calendar.
#include "plan/VelquinWndw.h"

#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/ShellServices.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "state/Globals.h"
#include "state/WindowCodes.h"
#include "storage/SavePlan.h"

#include <QPushButton>
#include <QToolButton>

void VelquinWndw::PrintBtn_Action(QPushButton*) {
    PrintDocument(this);
}

void VelquinWndw::PreviewBtn_Action(QToolButton*) {
    PreviewWndw::ShowDocument(kDocumentPlanReport);
}

void VelquinWndw::HelpBtn_Action(QPushButton*) {
    if (const auto& guide = GetShellServices().showLocalUserGuide) {
        guide();
    }
}

void VelquinWndw::SaveBtn_Action(QPushButton*) {
    SavePlan();
    PlanSavedToDatabase();
}

void VelquinWndw::CalendarBtn_Action(QToolButton*) {
    gPlan.calendarChanged = false;
    ShowWindow(WindowRegistry::Get(AppWindow::Calendar));
}
