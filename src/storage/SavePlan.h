#pragma once

#include <functional>

// The "Save to Database" command: the plan file first when the preference saveLocalPatient asks
// for it (Save, with its dialog), then the plan's row in the patient database (also when that
// save was cancelled or failed), then the refresh of the patient database window. The user is
// told that the plan was stored; a failure is told where it happens. A plan written to the file
// or stored whole in the database counts as saved: its changed mark is cleared.
void SavePlan();

// The patient database window installs its refresh: when the window is visible, rebuild its
// patient list and then its two-week outlook. Without one nothing is refreshed.
void SetPatientDatabaseRefresh(std::function<void()> refresh);
