#pragma once

// What the change hub asks of the patient database window.
class PatientDatabaseView {
public:
    virtual ~PatientDatabaseView() = default;
    // Refills the two-week outlook of course starts.
    virtual void UpdateWeekLists() = 0;
    // The preferences were changed (the database, its location, the list's settings): the
    // patient list is built again and the controls follow.
    virtual void ShowPreferencesChanged() = 0;
};
