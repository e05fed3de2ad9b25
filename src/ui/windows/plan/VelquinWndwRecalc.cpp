// The plan window's part in every change to the plan: its own changes go to the plan-change
// service (app/PlanChanges.h), which recalculates the model and then has the window show the
// result through the PlanView operations below; the model's steps are engine/PlanEvaluation's.
#include "plan/VelquinWndw.h"

#include "engine/PlanEvaluation.h"
#include "hub/PlanChanges.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QComboBox>

#include <algorithm>

namespace {

RegimenClass& Slot(int slot) {
    return gPlan.courses[static_cast<std::size_t>(slot)];
}

} // namespace

void VelquinWndw::HandleTRChanged() {
    PlanChangedIn(*this);
}

void VelquinWndw::ShowRecalculatedPlan() {
    UpdateDpF2();
    UpdateBtns();
    UpdateGARatio();
    ShowPlanTotals();
}

void VelquinWndw::ShowActiveCourse() {
    ClearCourseEditFlags();
    UpdateAllTreatment();
}

void VelquinWndw::ShowPlanValues() {
    UpdateAllTreatment();
}

void VelquinWndw::ShowTissueParameters(unsigned shown) {
    if (shown & TissueShown::CheckAlphaBeta) {
        ValidateABRatio();
    }
    if (shown & TissueShown::TissueMenu) {
        UpdateABMenu();
    }
    if (shown & TissueShown::AlphaBeta) {
        UpdateAB();
    }
    if (shown & TissueShown::Repair) {
        UpdateDT();
    }
    if (shown & TissueShown::RBE) {
        UpdateRBE();
    }
}

void VelquinWndw::ShowReplacedCourse() {
    UpdateRBE();
    UpdateCourseTitle();
    UpdateAB();
    UpdateDT();
    // The tissue shown is no set of the library any more: the menu shows "none".
    armed_.abMenu = false;
    if (QComboBox* menu = Get<QComboBox>("ABMenu"); menu && menu->count() > 0) {
        const QSignalBlocker blocker(menu);
        menu->setCurrentIndex(0);
    }
    UpdateTD();
    UpdateNF();
    UpdateDpF();
    UpdateLockBtns();
}

void VelquinWndw::UpdateBtns() {
    UpdateAcuteBtns();
    UpdateABMenu();
    UpdateRepopBtns();
    UpdateCourseBtns();
    UpdateUse2ABBtn();
    UpdateUseTangentBtn();
}

void VelquinWndw::UpdateAllTreatment() {
    RegimenClass& course = Slot(gPlan.ActiveSlot());
    UpdateBioModel();
    UpdateLQMode();
    UpdateDoseRxPct();
    UpdateDoseTxPct();
    UpdateRBE();
    UpdateABState();
    UpdateAB();
    UpdateDT();
    UpdateGARatio();
    UpdateName();
    UpdateID();
    UpdateRevision();
    UpdateMisc();
    UpdateSite();
    UpdateGender();
    UpdateDoctorName();
    UpdateResidentName();
    UpdatePlannerName();
    switch (course.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        UpdateCourseEBRTTotalDose();
        UpdateNF();
        UpdateDpF();
        break;
    case CourseType::LDR:
        UpdateCourseLDRTotalDose();
        UpdateNF();
        UpdateDpF();
        UpdateDoseRate();
        UpdateTime();
        break;
    case CourseType::Perm:
        UpdateCoursePermTotalDose();
        UpdateDoseRate();
        break;
    }
}
