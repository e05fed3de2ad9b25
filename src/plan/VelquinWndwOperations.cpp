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

bool VelquinWndw::_EditClearCourse_Action() {
    gCourses[static_cast<std::size_t>(gCourseIndex)].Init(gCourseIndex);
    UpdateAllTreatment();
    HandleTRChanged();
    return true;
}

bool VelquinWndw::_EditCutCourse_Action() {
    _EditCopyCourse_Action();
    return _EditClearCourse_Action();
}

bool VelquinWndw::_EditCopyCourse_Action() {
    gCourses[static_cast<std::size_t>(gCourseIndex)].Copy(gCourseClipboard, true);
    gCourseClipboardFull = true;
    return true;
}

bool VelquinWndw::_EditPasteCourse_Action() {
    if (!gCourseClipboardFull) {
        return false;
    }
    gCourseClipboard.Copy(gCourses[static_cast<std::size_t>(gCourseIndex)], false);
    UpdateAllTreatment();
    HandleTRChanged();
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
void VelquinWndw::UpdateCourseBtns() {}
void VelquinWndw::UpdateABMenu() {}
void VelquinWndw::GetNamedData(bool) {}
void VelquinWndw::DoNew() {}
void VelquinWndw::DrawPage(QPainter&, int, int, int, int, int, int) {}
void VelquinWndw::UpdateBED() {}
void VelquinWndw::UpdateAB() {}
void VelquinWndw::UpdateTD() {}
void VelquinWndw::UpdateNF() {}
void VelquinWndw::UpdateDpF() {}
void VelquinWndw::UpdateBtns() {}
void VelquinWndw::UpdateTime() {}
void VelquinWndw::UpdateDoseRate() {}
void VelquinWndw::UpdateCourseLDRTotalDose() {}
void VelquinWndw::UpdateName() {}
void VelquinWndw::SetDefaultAB() {}
void VelquinWndw::ValidateABRatio() {}
void VelquinWndw::EnableCourseTime(bool) {}
void VelquinWndw::EnableCourseDoseRate(bool, bool) {}
void VelquinWndw::EnableCourseNumF(bool, bool, bool) {}
void VelquinWndw::EnableCourseTD(bool) {}
void VelquinWndw::EnableCourseRxF(bool) {}
int VelquinWndw::GetIsotopeMenuIndex(int isotopeCode) {
    // The last row, "Other", stands for every code the menu does not list.
    const int rows = CourseIsotopeMenu()->count();
    for (int row = 0; row + 1 < rows && row < static_cast<int>(gIsotopeCodes.size()); ++row) {
        if (gIsotopeCodes[static_cast<std::size_t>(row)] == isotopeCode) {
            return row;
        }
    }
    return rows - 1;
}
void VelquinWndw::UpdateCoursePermTotalDose() {}
void VelquinWndw::UpdateCourseEBRTTotalDose() {}
void VelquinWndw::SetCourseIsotope(RegimenClass&, int) {}
void VelquinWndw::UpdateRBE() {}
void VelquinWndw::SetCourseType(RegimenClass&, int) {}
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
void VelquinWndw::UpdateThalf() {}
void VelquinWndw::UpdateCourseTitle() {}
void VelquinWndw::UpdateCalendar() {}
void VelquinWndw::CalcTotalDays() {}
void VelquinWndw::SetActiveCourse(int) {}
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
void VelquinWndw::SetSimulation(RegimenClass&, bool) {}
void VelquinWndw::BuildCourseTotals() {}
void VelquinWndw::UpdateCalendarCourse() {}
void VelquinWndw::UpdateSite() {}
void VelquinWndw::UpdateGender() {}
void VelquinWndw::UpdateResidentName() {}
void VelquinWndw::UpdateDoseRxPct() {}
void VelquinWndw::UpdateBED2(QPainter&) {}
QString VelquinWndw::GetFormula(const RegimenClass&) {
    return {};
}
void VelquinWndw::UpdateRevision() {}
void VelquinWndw::UpdateMisc() {}
void VelquinWndw::UpdateLockBtns() {}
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
void VelquinWndw::UpdateDoseTxPct() {}
void VelquinWndw::UpdateDpF2() {}
