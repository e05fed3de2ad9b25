/*
 * Keeps one replaceable solver and runs it on request; an empty one is skipped, since calling it
 * would throw std::bad_function_call.
 */
#include "state/DerivedCourses.h"

#include <utility>

namespace {

DerivedCourseSolver& EquivalentCourseSolver() {
    static DerivedCourseSolver solver;
    return solver;
}

} // namespace

void SetEquivalentCourseSolver(DerivedCourseSolver solver) {
    EquivalentCourseSolver() = std::move(solver);
}

void UpdateDerivedCourses() {
    if (const DerivedCourseSolver& solve = EquivalentCourseSolver()) {
        solve();
    }
}
