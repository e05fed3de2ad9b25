#pragma once

// The plan window's calls into the equivalent single course and patient database windows. They
// reach only windows that exist: none of them creates a window, so no window opens inside the
// change hub. A window kind that this build does not have is skipped.

enum class NeighbourReach {
    WhenExisting,    // a window that exists, shown or hidden
    OnlyWhenVisible, // nothing unless the window exists and is shown
};

// Solves the program's equivalent course (gESCCourse) under the program's tissue, for the plan,
// on the endpoint the plan window shows (CalcAltRegimen).
void SolveEquivalentCourse();
// After a change of the plan: the course derived from the plan, the equivalent single course, is
// solved again (SolveEquivalentCourse), whether or not its window exists, so that no number the
// plan document stores depends on an open window; an existing equivalent single course window
// then shows the result. (The makeup course is no derived course: the makeup window solves it
// from the user's choices there.)
void MatchEquivalentCourse();
// The equivalent single course window, when reach finds it, refreshed in full: its preset popup
// refilled, its course controls rewritten when courseButtons is set, then every field. The course
// itself was solved by the change hub before.
void RefreshEquivalentCourse(NeighbourReach reach, bool courseButtons);
// The plan was replaced (New, Open, a database fetch): an existing equivalent single course
// window, shown or hidden, forgets the preset it installed.
void EquivalentCoursePlanReplaced();
// The patient database window's two-week outlook, only while that window is shown.
void RefreshPatientDatabaseOutlook();
