// The staff pages of the preferences dialog (doctors, residents, planners): their controls and
// the editing, storing and copying of the three staff lists.
#include "prefs/VelquinPrefsWndw1.h"

std::span<const VelquinPrefsWndw1::ControlDescription> VelquinPrefsWndw1::StaffControls() {
    return {};
}

void VelquinPrefsWndw1::CreateStaffControls() {}

void VelquinPrefsWndw1::InitStaff() {}

void VelquinPrefsWndw1::InitPrefsLists() {
    InitDoctorsList();
    InitResidentsList();
    InitPlannersList();
}

void VelquinPrefsWndw1::InitDoctorsList() {}

void VelquinPrefsWndw1::InitResidentsList() {}

void VelquinPrefsWndw1::InitPlannersList() {}

void VelquinPrefsWndw1::UpdateNameLists() {}

void VelquinPrefsWndw1::UpdateSQLBtns() {}

void VelquinPrefsWndw1::DoSaveAllStaff() {}

void VelquinPrefsWndw1::UpdateStaffBtns() {}

void VelquinPrefsWndw1::ReloadDatabaseStaffLists() {}
