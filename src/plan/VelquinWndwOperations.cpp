// The plan window's own operations. The recalculation, the course editor, the plan document
// commands and the reports give them their work; until then each leaves the window as it is.
#include "plan/VelquinWndw.h"

#include "engine/RegimenClass.h"
#include "engine/VelquinClass.h"
#include "plan/PlanCanvas.h"
#include "state/Globals.h"

#include <QComboBox>
#include <QPainter>

bool VelquinWndw::_FileNew_Action() {
    DoNew();
    return true;
}

bool VelquinWndw::_FileExport_Action() {
    DoExport();
    return true;
}

bool VelquinWndw::_FileOpen_Action() {
    DoOpenFile();
    return true;
}

bool VelquinWndw::_FileSave_Action() {
    return true;
}

bool VelquinWndw::_FileSaveAs_Action() {
    return true;
}

void VelquinWndw::EnableMenuItems() {}

void VelquinWndw::SetName(const QString& name, bool acute) {
    (acute ? gAcuteTissueName : gLateTissueName) = name.toStdString();
}

QString VelquinWndw::GetName(bool acute) const {
    return QString::fromStdString(acute ? gAcuteTissueName : gLateTissueName);
}

void VelquinWndw::UpdateFormula() {
    StdFormula()->update();
}

void VelquinWndw::UpdateAllTreatment() {}
void VelquinWndw::CalcTreatmentBED() {}
void VelquinWndw::UpdateABMenu() {}
void VelquinWndw::GetNamedData(bool) {}
void VelquinWndw::DoNew() {}
void VelquinWndw::DrawPage(QPainter&, int, int, int, int, int, int) {}
void VelquinWndw::UpdateBED() {}
void VelquinWndw::UpdateAB() {}
void VelquinWndw::UpdateBtns() {}
void VelquinWndw::UpdateName() {}
void VelquinWndw::SetDefaultAB() {}
void VelquinWndw::ValidateABRatio() {}
void VelquinWndw::UpdatePlannerName() {}
void VelquinWndw::SetBioModel(int) {}
void VelquinWndw::UpdateBioModel() {}
void VelquinWndw::DrawFormula(QPainter&) {}
void VelquinWndw::InstallNamedData(const VelquinClass&) {}
void VelquinWndw::AppendProliferation(QString&) {}
void VelquinWndw::UpdateAcuteBtns() {}
void VelquinWndw::DoExport() {}
void VelquinWndw::DoOpenFile() {}
void VelquinWndw::OpenFile(const QString&) {}
void VelquinWndw::UpdateCalendar() {}
void VelquinWndw::CalcTotalDays() {}
void VelquinWndw::HandleTRChanged() {}
void VelquinWndw::UpdateDoctorName() {}
void VelquinWndw::UpdateID() {}
int VelquinWndw::CountPages() {
    return 1;
}
void VelquinWndw::GetCourseList(int, std::vector<int>&) {}
double VelquinWndw::CalcMaxEndDay(int) {
    return 0;
}
bool VelquinWndw::DoOpenPatient(const QString&) {
    return false;
}
void VelquinWndw::BuildCourseList() {}
void VelquinWndw::BuildCourseTotals() {}
void VelquinWndw::UpdateCalendarCourse() {}
void VelquinWndw::UpdateSite() {}
void VelquinWndw::UpdateGender() {}
void VelquinWndw::UpdateResidentName() {}
void VelquinWndw::UpdateBED2(QPainter&) {}
QString VelquinWndw::GetFormula(const RegimenClass&) {
    return {};
}
void VelquinWndw::UpdateRevision() {}
void VelquinWndw::UpdateMisc() {}
void VelquinWndw::UpdateRepopBtns() {}
void VelquinWndw::UpdateCalendarPatientInfo() {}
void VelquinWndw::InitCourseList() {}
void VelquinWndw::DrawCCPage(QPainter&, int, int, int, int, int, int) {}
void VelquinWndw::UpdateDT() {}
void VelquinWndw::UpdateABState() {}
void VelquinWndw::UpdateUse2ABBtn() {}
void VelquinWndw::SetLQMode(int) {}
void VelquinWndw::UpdateLQMode() {}
void VelquinWndw::UpdateGARatio() {}
void VelquinWndw::UpdateUseTangentBtn() {}
