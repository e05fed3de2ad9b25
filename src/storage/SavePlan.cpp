#include "storage/SavePlan.h"

#include "settings/PrefsClass.h"
#include "state/PlanChangeMark.h"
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
    const bool savedFile = gPrefs.saveLocalPatient && SaveDocument();
    AddPatientToDatabase();
    // Kept in the file or in the database, the plan counts as saved.
    if (savedFile || DatabaseHoldsOpenPlan()) {
        MarkPlanUnchanged();
    }
    if (Refresh()) {
        Refresh()();
    }
}
