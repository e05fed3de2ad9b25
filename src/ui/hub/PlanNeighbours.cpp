/*
 * Keeps the equivalent single course solved in the model and passes refreshes to its window and
 * the patient database window, looking each up in the registry and doing nothing there when the
 * lookup fails.
 */
#include "hub/PlanNeighbours.h"

#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "hub/EscView.h"
#include "hub/PatientDatabaseView.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QWidget>

namespace {

// Null covers a hidden window under OnlyWhenVisible, a missing one and one that is no EscView, so
// callers need a single test.
EscView* EquivalentCourseWindow(NeighbourReach reach) {
    if (reach == NeighbourReach::OnlyWhenVisible && !WindowRegistry::IsVisible(AppWindow::ESC)) {
        return nullptr;
    }
    return dynamic_cast<EscView*>(WindowRegistry::Existing(AppWindow::ESC));
}

} // namespace

void SolveEquivalentCourse() {
    // Reads gPlan as it stands, which is why RunPlanChange recalculates the plan first.
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
}

void MatchEquivalentCourse() {
    SolveEquivalentCourse();
    if (EscView* esc = EquivalentCourseWindow(NeighbourReach::WhenExisting)) {
        esc->UpdateAlt(true, true, true, true, true, true);
    }
}

void RefreshEquivalentCourse(NeighbourReach reach, bool courseButtons) {
    EscView* esc = EquivalentCourseWindow(reach);
    if (!esc) {
        return;
    }
    esc->UpdateAltPresetMenu();
    if (courseButtons) {
        esc->UpdateAltCourseBtns();
    }
    esc->UpdateAlt(true, true, true, true, true, true);
}

void EquivalentCoursePlanReplaced() {
    // PlanReplacedIn calls this ahead of the hub, so the preset is dropped before
    // MatchEquivalentCourse has the window show the new result.
    if (EscView* esc = EquivalentCourseWindow(NeighbourReach::WhenExisting)) {
        esc->PlanReplaced();
    }
}

void RefreshPatientDatabaseOutlook() {
    // Existing also returns hidden windows; this test alone keeps their lists from being refilled.
    if (!WindowRegistry::IsVisible(AppWindow::PatientDatabase)) {
        return;
    }
    if (auto* database = dynamic_cast<PatientDatabaseView*>(
            WindowRegistry::Existing(AppWindow::PatientDatabase))) {
        database->UpdateWeekLists();
    }
}
