#pragma once

// What the refresh operations ask of the course calendar window.
class CalendarView {
public:
    virtual ~CalendarView() = default;
    // Rebuilds the course list while gCalendarCoursesChanged is set, and clears it.
    virtual void BuildCalendarCourseList() = 0;
    virtual void UpdateControls() = 0;
    virtual void UpdateMenus() = 0;
    // Marks for painting what the window draws itself and the plan changed: the months' days
    // and the course name strip. They paint when the event loop next runs.
    virtual void UpdateWindow() = 0;
    // Rebuilds the patient line from gPatient and gDoctorName, shown or not. The window also
    // builds it when it opens, since nobody creates the window only to write that line.
    virtual void UpdatePatientInfo() = 0;
};
