/*
 * Forwards plan changes to the equivalent course and patient database windows through
 * WindowRegistry. Each function does nothing when it gets no window of the expected class.
 */
#include "plan/PlanNeighbours.h"

#include "app/EscView.h"
#include "app/PatientDatabaseView.h"
#include "app/WindowRegistry.h"

#include <QWidget>

namespace {

// The visible test comes first, so OnlyWhenVisible neither creates a window nor returns a hidden
// one. The cast gives null for a null window or one of another class.
EscView* EquivalentCourseWindow(NeighbourReach reach) {
    QWidget* window =
        reach == NeighbourReach::CreateWhenMissing
            ? WindowRegistry::Get(AppWindow::ESC)
            : (WindowRegistry::IsVisible(AppWindow::ESC) ? WindowRegistry::Existing(AppWindow::ESC)
                                                         : nullptr);
    return dynamic_cast<EscView*>(window);
}

} // namespace

void RefreshEquivalentCourse(NeighbourReach reach, bool courseButtons) {
    EscView* esc = EquivalentCourseWindow(reach);
    if (!esc) {
        return;
    }
    // The menu is refilled before the calculation, and the fields are refreshed last so that they
    // show the new result.
    esc->UpdateAltPresetMenu();
    esc->CalcAltRegimen();
    if (courseButtons) {
        esc->UpdateAltCourseBtns();
    }
    esc->UpdateAlt(true, true, true, true, true, true);
}

void MatchEquivalentCourse() {
    // Creates the window when it is missing, so the result is computed even if it is not on
    // screen.
    EscView* esc = EquivalentCourseWindow(NeighbourReach::CreateWhenMissing);
    if (!esc) {
        return;
    }
    esc->CalcAltRegimen();
    esc->UpdateAlt(true, true, true, true, true, true);
}

void RefreshPatientDatabaseOutlook() {
    // A hidden window is skipped before it is fetched, and none is created here.
    if (!WindowRegistry::IsVisible(AppWindow::PatientDatabase)) {
        return;
    }
    if (auto* database = dynamic_cast<PatientDatabaseView*>(
            WindowRegistry::Existing(AppWindow::PatientDatabase))) {
        database->UpdateWeekLists();
    }
}
