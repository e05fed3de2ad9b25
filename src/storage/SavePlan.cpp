/*
 * Carries out the save command in a fixed order: plan file, database row, changed mark, then the
 * refresh callback that another part installs.
 */
#include "storage/SavePlan.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"

#include <utility>

namespace {

std::function<void()>& Refresh() {
    static std::function<void()> refresh;
    return refresh;
}

} // namespace

void SetPatientDatabaseRefresh(std::function<void()> refresh) {
    Refresh() = std::move(refresh);
}

void SavePlan() {
    // With the preference off, SaveDocument is not called, so no dialog opens.
    const bool savedFile = gPrefs.saveLocalPatient && SaveDocument();
    const bool stored = AddPatientToDatabase();
    if (stored) {
        ShowMessage(
            "The plan was stored in the patient database as " +
            MakePlanFileName(GetPatientName(), GetPatientID(), gPatient.site, gPatient.revision) +
            ".");
    }
    // Kept in the file or in the database, the plan counts as saved.
    if (savedFile || stored) {
        MarkPlanUnchanged();
    }
    // Runs even when nothing was saved; calling an empty std::function would throw.
    if (Refresh()) {
        Refresh()();
    }
}
