/*
 * Connects the patient list model to the database queries by giving it three callables: one for a
 * span of rows, one for the count with the first rows, and one for the staff of consenting
 * patients. The model runs the last two while it loads and keeps the first for pages it needs
 * later, which decides what each of them may capture.
 */
#include "database/PatientListLoad.h"

#include "database/PatientListModel.h"

// Because the model keeps the span reader, caller must point to text that outlives the loaded
// list, such as a string literal: only the pointer is copied. The filter, today and error need to
// last only for this call.
bool LoadPatientList(PatientListModel& model, const PatientListFilter& filter, const QDate& today,
                     QString* error, const char* caller) {
    // The span reader captures the filter and the day by value, since it runs long after this
    // function has returned and its references would have ended. For the same reason it passes
    // nullptr rather than error, which may point to a local variable of the caller.
    return model.Load(
        [filter, today, caller](const PatientListSpan& span, std::vector<PatientListRow>& rows) {
            // A bad typed date stops the count, before any page is read.
            return FetchPatientListSpan(filter, today, span, rows, nullptr, caller);
        },
        [&filter, &today, error, caller](int limit, std::vector<PatientListRow>& rows, int& count) {
            // References are enough here, as the model calls this once inside Load and does not
            // store it. It is the one query of the three that can fill *error.
            return FetchPatientListHead(filter, today, limit, rows, count, error, caller);
        },
        [&filter, &today, caller](std::vector<PatientListRow>& staff) {
            // Runs only after the head query has succeeded, and a failure here also makes the
            // whole load fail and leaves the model empty.
            return FetchConsentingStaff(filter, today, staff, caller);
        });
}
