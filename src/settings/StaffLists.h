#pragma once

#include <functional>
#include <string>

// The three staff lists with their fixed file and table names; each list is kept in its table
// when its flag of gPrefs (doctorsSQL, residentsSQL, plannersSQL) is set at the moment of the
// call, else in its file of the staff folder.
bool LoadDoctorsList();
bool LoadResidentsList();
bool LoadPlannersList();
bool SaveDoctorsList();
bool SaveResidentsList();
bool SavePlannersList();

// Start-up: for doctors, residents and planners in turn shows the progress text ("Loading
// doctors", ...) and loads the list when it is still empty; a list that could not be loaded is
// reported as a file that was not found, or, for a list kept in the database, as a table that
// could not be read.
void LoadStaffListsAtStartUp(const std::function<void(const std::string&)>& showProgress);
