/*
 * Carries a change of the plan through the model first and then to the windows that show it. The
 * plan-side entry points all end in RunPlanChange, whose steps depend on one another; they differ
 * in what they store beforehand and in whether the plan window shows its edited fields before or
 * after that run. A new fraction count for the equivalent course takes a shorter route that does
 * not recalculate the plan. The plan window is optional throughout, so the model is brought up to
 * date even when none exists.
 */
#include "app/PlanChanges.h"

#include "app/AppWindow.h"
#include "app/EscView.h"
#include "app/PlanView.h"
#include "app/RefreshOperations.h"
#include "app/RestoreImageKeeper.h"
#include "app/WindowRegistry.h"
#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/PlanEvaluation.h"
#include "engine/RegimenClass.h"
#include "plan/PlanNeighbours.h"
#include "state/Globals.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int kPlanSlots = 8;

// The index is forced into 0 to 7 before use: -1 gives slot 0 and 9 gives slot 7, never an element
// outside the eight slots.
RegimenClass& ActiveCourse() {
    return gCourses[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, kPlanSlots - 1))];
}

// The recalculation must come first, since the later steps show or match its totals. A null plan
// skips only the plan window's own display.
void RunPlanChange(PlanView* plan) {
    RecalculatePlan();
    if (plan) {
        plan->ShowRecalculatedPlan();
    }
    // The equivalent single and makeup courses follow the new totals in the model, with or
    // without their windows; an existing equivalent single course window then shows them.
    MatchEquivalentCourse();
    UpdateCalendarWndw();
    // PlanView is no QWidget itself, so the cast crosses to the widget side of the same object; a
    // null plan stays null.
    UpdatePreviewFrom(dynamic_cast<QWidget*>(plan));
    UpdateBEDGraph();
    // The restore image follows a few seconds later, off this path.
    PlanEditedSinceImage();
}

} // namespace

PlanView* ExistingPlanView() {
    return dynamic_cast<PlanView*>(WindowRegistry::Existing(AppWindow::Plan));
}

void PlanChanged() {
    RunPlanChange(ExistingPlanView());
}

void PlanChangedIn(PlanView& plan) {
    RunPlanChange(&plan);
}

void SelectActiveCourse(int slot) {
    if (slot < 0 || slot >= kPlanSlots) {
        return;
    }
    gCourseIndex = slot;
    PlanView* plan = ExistingPlanView();
    if (plan) {
        plan->ShowActiveCourse();
    }
    RunPlanChange(plan);
}

void SetCourseSimulation(RegimenClass& course, bool simulation) {
    course.simulation = simulation;
    PlanChanged();
}

void ApplyActiveCourseFractionCount(int32_t numFractions) {
    const unsigned changed =
        ApplyFractionCount(ActiveCourse(), numFractions, FractionCountRule::PlanCourse);
    PlanView* plan = ExistingPlanView();
    if (plan) {
        // The fractions flag is added whatever the rule reports, so the field shows the count
        // again even when the course already had it.
        plan->ShowCourseFields(changed | CourseFields::Fractions);
    }
    RunPlanChange(plan);
}

void ApplyEquivalentFractionCount(int32_t numFractions) {
    ApplyFractionCount(gESCCourse, numFractions, FractionCountRule::EquivalentCourse);
    CalcAltRegimen();
    if (auto* esc = dynamic_cast<EscView*>(WindowRegistry::Existing(AppWindow::ESC))) {
        esc->ShowFractionCountApplied();
    }
    UpdateCalendarWndw();
    UpdatePreviewFrom(WindowRegistry::Existing(AppWindow::ESC));
    UpdateBEDGraph();
}

void TissueParametersChanged(unsigned shown) {
    PlanView* plan = ExistingPlanView();
    if (plan) {
        plan->ShowTissueParameters(shown);
    }
    RunPlanChange(plan);
}

void PlanValuesChanged() {
    PlanView* plan = ExistingPlanView();
    // Here the recalculation runs before the display, unlike in the functions above, so
    // ShowPlanValues finds the new results.
    RunPlanChange(plan);
    if (plan) {
        plan->ShowPlanValues();
    }
}

void ActiveCourseReplaced() {
    PlanView* plan = ExistingPlanView();
    if (plan) {
        plan->ShowReplacedCourse();
    }
    RunPlanChange(plan);
}
