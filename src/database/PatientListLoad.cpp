#include "database/PatientListLoad.h"

#include "database/PatientListModel.h"

bool LoadPatientList(PatientListModel& model, const PatientListFilter& filter, const QDate& today,
                     QString* error, const char* caller) {
    return model.Load(
        [filter, today, caller, error](const std::optional<PatientListPosition>& after, int limit,
                                       std::vector<PatientListRow>& rows, bool& more) mutable {
            // A bad typed date can only stop the first page; later pages say nothing of it.
            QString* report = error;
            error = nullptr;
            return FetchPatientListPage(filter, today, after, limit, rows, more, report, caller);
        },
        [&filter, &today, caller](std::vector<PatientListRow>& staff) {
            return FetchConsentingStaff(filter, today, staff, caller);
        });
}
