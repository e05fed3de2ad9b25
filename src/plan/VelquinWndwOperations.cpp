// The plan window's own operations. The recalculation, the course editor, the plan document
// commands and the reports give them their work; until then each leaves the window as it is.
#include "plan/VelquinWndw.h"

#include "engine/RegimenClass.h"
#include "engine/VelquinClass.h"
#include "plan/PlanCanvas.h"
#include "state/Globals.h"

#include <QComboBox>
#include <QPainter>

bool VelquinWndw::_FileExport_Action() {
    DoExport();
    return true;
}

void VelquinWndw::EnableMenuItems() {}

void VelquinWndw::UpdateName() {}
void VelquinWndw::UpdatePlannerName() {}
void VelquinWndw::UpdateDoctorName() {}
void VelquinWndw::UpdateID() {}
void VelquinWndw::UpdateSite() {}
void VelquinWndw::UpdateGender() {}
void VelquinWndw::UpdateResidentName() {}
void VelquinWndw::UpdateRevision() {}
void VelquinWndw::UpdateMisc() {}
void VelquinWndw::UpdateCalendarPatientInfo() {}
void VelquinWndw::DrawCCPage(QPainter&, int, int, int, int, int, int) {}
