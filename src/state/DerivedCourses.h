#pragma once

#include <functional>

// The equivalent single course (gESCCourse), which the plan document stores beside the plan's
// own eight, is derived from the plan. It is computed here, in the model, so that no number the
// document holds depends on whether a window is open: the change hub calls UpdateDerivedCourses
// after every change of the plan, whether or not the equivalent single course window exists,
// and that window only shows the result. (The makeup course is computed by the makeup
// window from the user's choices there, and held in its result.)
//
// The solver itself is model code in its own unit; it is installed once (by its unit's owner at
// start-up, or by a test) and runs on the program-wide state. Without a solver the course is
// left as it is.
using DerivedCourseSolver = std::function<void()>;

// Solves gESCCourse for its target after a change of the plan.
void SetEquivalentCourseSolver(DerivedCourseSolver solver);

// Runs the installed solver. Called by the change hub; the totals of the plan are computed
// before it runs.
void UpdateDerivedCourses();
