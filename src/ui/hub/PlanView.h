#pragma once

#include <QString>

// What the application object and the plan-change service (PlanChanges.h) ask of the plan
// window. The window shows the model; these only rewrite what it shows.
class PlanView {
public:
    virtual ~PlanView() = default;
    // Opens a plan document as the current plan; reports its own failures. True when read.
    virtual bool OpenFile(const QString& path) = 0;
    // Asked before a document handed to the program replaces the plan: false keeps the plan
    // (the user cancelled, or the unsaved edits could not be saved).
    virtual bool MayReplacePlan() { return true; }

    // After every recalculation of the plan: the window's displays derived from it (the dose
    // per fraction line, the panels' buttons and menus, the gamma/alpha ratio, the totals,
    // formula line and course list).
    virtual void ShowRecalculatedPlan() {}
    // After every change of the plan: the window's mark of changes not saved follows.
    virtual void ShowChangeMark() {}
    // The active course was chosen anew: the course editor's edits end and every field shows
    // the model.
    virtual void ShowActiveCourse() {}
    // Every field shows the model again, without ending an edit.
    virtual void ShowPlanValues() {}
    // The active course's fields that a course rule changed (CourseFields bits), as an edit of
    // the course shows them.
    virtual void ShowCourseFields(unsigned /*changed*/) {}
    // Tissue parameters changed elsewhere (TissueShown bits, PlanChanges.h).
    virtual void ShowTissueParameters(unsigned /*shown*/) {}
    // The active course and the late tissue were replaced elsewhere (ActiveCourseReplaced).
    virtual void ShowReplacedCourse() {}
};
