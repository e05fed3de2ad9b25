#include "storage/SavePlan.h"

#include "settings/PrefsClass.h"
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
    AddPatientToDatabase();
    if (Refresh()) {
        Refresh()();
    }
}
