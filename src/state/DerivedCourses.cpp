#include "state/DerivedCourses.h"

#include <utility>

namespace {

DerivedCourseSolver& EquivalentCourseSolver() {
    static DerivedCourseSolver solver;
    return solver;
}

DerivedCourseSolver& MakeupCourseSolver() {
    static DerivedCourseSolver solver;
    return solver;
}

} // namespace

void SetEquivalentCourseSolver(DerivedCourseSolver solver) {
    EquivalentCourseSolver() = std::move(solver);
}

void SetMakeupCourseSolver(DerivedCourseSolver solver) {
    MakeupCourseSolver() = std::move(solver);
}

void UpdateDerivedCourses() {
    if (const DerivedCourseSolver& solve = EquivalentCourseSolver()) {
        solve();
    }
    if (const DerivedCourseSolver& solve = MakeupCourseSolver()) {
        solve();
    }
}
