#pragma once

// The plan window's calls into the equivalent single course and patient database windows. A
// window kind that this build does not have is skipped.

enum class NeighbourReach {
    CreateWhenMissing, // the window's accessor creates it (hidden) when it does not exist
    OnlyWhenVisible,   // nothing unless the window exists and is shown
};

// The preset popup refilled, the equivalent single course solved for its target, its course
// controls rewritten when courseButtons is set, then every field of the window.
void RefreshEquivalentCourse(NeighbourReach reach, bool courseButtons);
// After a change of the plan: the equivalent single course solved anew and its window refreshed.
void MatchEquivalentCourse();
// The patient database window's two-week outlook, only while that window is shown.
void RefreshPatientDatabaseOutlook();
