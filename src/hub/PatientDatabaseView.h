#pragma once

// What the plan window asks of the patient database window.
class PatientDatabaseView {
public:
    virtual ~PatientDatabaseView() = default;
    // Refills the two-week outlook of course starts.
    virtual void UpdateWeekLists() = 0;
};
