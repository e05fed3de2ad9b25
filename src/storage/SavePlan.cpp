#include "storage/SavePlan.h"

#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/PlanFileNames.h"
#include "state/UserAlerts.h"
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
    if (gPrefs.saveLocalPatient) {
        SaveDocument();
    }
    if (AddPatientToDatabase()) {
        ShowMessage(
            "The plan was stored in the patient database as " +
            MakePlanFileName(GetPatientName(), GetPatientID(), gPatient.site, gPatient.revision) +
            ".");
    }
    if (Refresh()) {
        Refresh()();
    }
}
