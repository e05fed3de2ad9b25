#pragma once

#include <functional>

// The courses the plan document stores beside the plan's own eight, which are derived from the
// plan: the equivalent single course (gESCCourse) and the makeup course (gMakeupCourse). They
// are computed here, in the model, so that no number the document holds depends on whether a
// window is open: the change hub calls UpdateDerivedCourses after every change of the plan,
// whether or not the equivalent single course or makeup window exists, and those windows only
// show the result.
//
// The solvers themselves are model code in their own units; each is installed once (by its
// unit's owner at start-up, or by a test) and runs on the program-wide state. Without a solver
// its course is left as it is.
using DerivedCourseSolver = std::function<void()>;

// Solves gESCCourse for its target after a change of the plan.
void SetEquivalentCourseSolver(DerivedCourseSolver solver);
// Recomputes the makeup course after a change of the plan.
void SetMakeupCourseSolver(DerivedCourseSolver solver);

// Runs every installed solver, the equivalent single course first. Called by the change hub;
// the totals of the plan are computed before it runs.
void UpdateDerivedCourses();
