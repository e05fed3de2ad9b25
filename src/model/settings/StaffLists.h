#pragma once

#include "settings/PersonClass.h"
#include "settings/StaffDatabase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The persons of a staff list edited as rows (name, e-mail flag, mail days, address): one per
// row whose name is not blank, in row order, with the texts as typed. Each keeps the time of the
// last scheduled e-mail of the person of the same name (letter case aside) in previous, so an
// edit does not make the next scheduled e-mail go out twice.
std::vector<PersonClass> StaffFromRows(const std::vector<StaffRow>& rows,
                                       const std::vector<PersonClass>& previous);

// The first name that two persons share, letter case aside (a staff table keys its rows by name,
// so such a list cannot be stored); nullopt when every name is its own.
std::optional<std::string> RepeatedStaffName(const std::vector<PersonClass>& persons);
