#include "hub/PlanChanges.h"

#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/AppWindow.h"
#include "hub/CalendarView.h"
#include "hub/EscView.h"
#include "hub/PatientDatabaseView.h"
#include "hub/PlanNeighbours.h"
#include "hub/PlanView.h"
#include "hub/PlotView.h"
#include "hub/RefreshOperations.h"
#include "hub/RestoreImageKeeper.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"

#include <QWidget>

#include <algorithm>

namespace {

// Where every change of a value the plan document holds ends, whichever window made it: the
// restore image follows a few seconds later, off this path, and the plan window's mark of
// changes not saved shows whether the plan now differs from the one last opened, saved or made
// new. Both compare what the document would hold, so a change undone, or a refresh that writes
// the same values, leaves the mark off and the image as it was.
void FollowPlanDocument(PlanView* plan) {
    PlanEditedSinceImage();
    if (plan) {
        plan->ShowChangeMark();
    }
}

void RunPlanChange(PlanView* plan) {
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    if (plan) {
        plan->ShowRecalculatedPlan();
    }
    // The equivalent single and makeup courses follow the new totals in the model, with or
    // without their windows; an existing equivalent single course window then shows them.
    MatchEquivalentCourse();
    UpdateCalendarWndw();
    UpdatePreviewFrom(dynamic_cast<QWidget*>(plan));
    UpdateBEDGraph();
    FollowPlanDocument(plan);
}

// After a change of the equivalent single course alone: the views of it other than its own
// window follow. source is the window the change came from, for the preview. The course is
// part of the plan document.
void ShowEquivalentCourseChange(QWidget* source) {
    UpdateCalendarWndw();
    UpdatePreviewFrom(source);
    UpdateBEDGraph();
    FollowPlanDocument(ExistingPlanView());
}

// The course calendar's patient line rebuilt: by a shown calendar only when shownOnly is set,
// else by an existing one, shown or not. None is created for it.
void RebuildCalendarPatientLine(bool shownOnly) {
    if (shownOnly && !WindowRegistry::IsVisible(AppWindow::Calendar)) {
        return;
    }
    if (auto* calendar =
            dynamic_cast<CalendarView*>(WindowRegistry::Existing(AppWindow::Calendar))) {
        calendar->UpdatePatientInfo();
    }
}

// The visible course calendar's course list built again, its controls and strip shown; its
// menus are left as they are (no figure changed).
void ShowCalendarCourses() {
    QWidget* window = WindowRegistry::Existing(AppWindow::Calendar);
    auto* calendar = dynamic_cast<CalendarView*>(window);
    if (!calendar || !window->isVisible()) {
        return;
    }
    gCalendarCoursesChanged = true;
    calendar->BuildCalendarCourseList();
    calendar->UpdateControls();
    calendar->UpdateWindow();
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

void PlanReplacedIn(PlanView& plan, NeighbourReach reach, bool courseButtons) {
    EquivalentCoursePlanReplaced();
    RunPlanChange(&plan);
    RefreshEquivalentCourse(reach, courseButtons);
    // The outlook starts today again; a patient database window that is not shown is left to
    // fill its lists when it opens.
    RefreshPatientDatabaseOutlook();
}

void SelectActiveCourse(int slot) {
    if (slot < 0 || slot >= Plan::kCourseSlots) {
        return;
    }
    gPlan.SetActiveSlot(slot);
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
        ApplyFractionCount(gPlan.ActiveCourse(), numFractions, FractionCountRule::PlanCourse,
                           UserRadionuclideOf(gPrefs));
    PlanView* plan = ExistingPlanView();
    if (plan) {
        plan->ShowCourseFields(changed | CourseFields::Fractions);
    }
    RunPlanChange(plan);
}

void ApplyEquivalentFractionCount(int32_t numFractions) {
    ApplyFractionCount(gESCCourse, numFractions, FractionCountRule::EquivalentCourse,
                       UserRadionuclideOf(gPrefs));
    SolveEquivalentCourse();
    QWidget* window = WindowRegistry::Existing(AppWindow::ESC);
    if (auto* esc = dynamic_cast<EscView*>(window)) {
        esc->ShowFractionCountApplied();
    }
    ShowEquivalentCourseChange(window);
}

void EquivalentCourseChanged() {
    SolveEquivalentCourse();
    RefreshEquivalentCourse(NeighbourReach::WhenExisting, true);
    ShowEquivalentCourseChange(WindowRegistry::Existing(AppWindow::ESC));
}

void EquivalentCourseChangedIn(EscView& esc) {
    ShowEquivalentCourseChange(dynamic_cast<QWidget*>(&esc));
}

void PlanRestoredIn(PlanView& plan) {
    RunPlanChange(&plan);
    RefreshEquivalentCourse(NeighbourReach::WhenExisting, false);
}

void PlanTextChangedIn(PlanView& plan, unsigned shown) {
    if (shown & PlanTextShown::CalendarPatientLine) {
        RebuildCalendarPatientLine(false);
    } else if (shown & PlanTextShown::ShownCalendarPatientLine) {
        RebuildCalendarPatientLine(true);
    }
    if (shown & PlanTextShown::CalendarCourses) {
        ShowCalendarCourses();
    }
    UpdatePreviewFrom(dynamic_cast<QWidget*>(&plan));
    if (shown & PlanTextShown::Graphs) {
        UpdateBEDGraph();
    }
    // The texts are part of the plan the restore image keeps, and of the plan saved.
    FollowPlanDocument(&plan);
}

void PlanSettingChanged() {
    FollowPlanDocument(ExistingPlanView());
}

void PlanSavedToDatabase() {
    FollowPlanDocument(ExistingPlanView());
}

void GraphSettingsChanged() {
    UpdateBEDGraph();
    FollowPlanDocument(ExistingPlanView());
}

namespace {

void RedrawGraph() {
    if (auto* plot = dynamic_cast<PlotView*>(WindowRegistry::Existing(AppWindow::Plot))) {
        plot->UpdatePlots();
    }
}

} // namespace

void GraphDrawingChanged() {
    RedrawGraph();
    FollowPlanDocument(ExistingPlanView());
}

void GraphTypeChosen() {
    if (auto* plot = dynamic_cast<PlotView*>(WindowRegistry::Existing(AppWindow::Plot))) {
        plot->UpdateMenu();
        plot->UpdatePlots();
    }
    FollowPlanDocument(ExistingPlanView());
}

void ToleranceEstimateChanged() {
    if (gGraph.plotType == kPlotNTCP && WindowRegistry::IsVisible(AppWindow::Plot)) {
        RedrawGraph();
    }
    // The estimate is stored with the active course, the tolerance and its column with the plan.
    FollowPlanDocument(ExistingPlanView());
}

void GraphRedrawnIn(PlotView& plot) {
    UpdatePreviewFrom(dynamic_cast<QWidget*>(&plot));
}

void PatientListChangedIn(PatientDatabaseView& database) {
    UpdatePreviewFrom(dynamic_cast<QWidget*>(&database));
    UpdateBEDGraph();
}

void PreferencesChanged() {
    if (WindowRegistry::IsVisible(AppWindow::PatientDatabase)) {
        if (auto* patients = dynamic_cast<PatientDatabaseView*>(
                WindowRegistry::Existing(AppWindow::PatientDatabase))) {
            patients->ShowPreferencesChanged();
        }
    }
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

unsigned TissueShownFor(Quantity edited, unsigned changed, EditingWindow from,
                        QuantityInput input) {
    // The plan window's field typed into keeps the user's text.
    const bool typedInPlan = input == QuantityInput::Typed && from == EditingWindow::Plan;
    const auto shows = [&](Quantity quantity) {
        return (changed & QuantityChange::Of(quantity)) != 0 &&
               !(typedInPlan && quantity == edited);
    };
    unsigned shown = TissueShown::None;
    if (changed & QuantityChange::Of(Quantity::AlphaBeta)) {
        shown |= TissueShown::CheckAlphaBeta;
    }
    if (shows(Quantity::AlphaBeta)) {
        shown |= TissueShown::AlphaBeta;
    }
    if (shows(Quantity::TransitionDose)) {
        shown |= TissueShown::Repair;
    }
    if (shows(Quantity::RBE)) {
        shown |= TissueShown::RBE;
    }
    return shown;
}

namespace {

// A rule's result: when it took the value, plan (if any) rewrites shown and the hub runs.
unsigned FinishQuantityEdit(PlanView* plan, unsigned changed, unsigned shown) {
    if (changed & QuantityChange::Refused) {
        return changed;
    }
    if (plan) {
        plan->ShowTissueParameters(shown);
    }
    RunPlanChange(plan);
    return changed;
}

unsigned EditTissue(PlanView* plan, Quantity quantity, bool acute, double value, EditingWindow from,
                    QuantityInput input) {
    const unsigned changed = ApplyTissueQuantity(quantity, gTissue, acute, value, input);
    // The plan window shows one side: the other side's values reach it through the hub alone.
    return FinishQuantityEdit(
        plan, changed, acute == gAcute ? TissueShownFor(quantity, changed, from, input) : 0u);
}

unsigned EditCourse(PlanView* plan, Quantity quantity, RegimenClass& course, double value,
                    EditingWindow from, QuantityInput input) {
    const unsigned changed = ApplyCourseQuantity(quantity, course, value, input);
    return FinishQuantityEdit(
        plan, changed,
        &course == &gPlan.ActiveCourse() ? TissueShownFor(quantity, changed, from, input) : 0u);
}

} // namespace

unsigned TissueQuantityEdited(Quantity quantity, bool acute, double value, EditingWindow from,
                              QuantityInput input) {
    return EditTissue(ExistingPlanView(), quantity, acute, value, from, input);
}

unsigned CourseQuantityEdited(Quantity quantity, RegimenClass& course, double value,
                              EditingWindow from, QuantityInput input) {
    return EditCourse(ExistingPlanView(), quantity, course, value, from, input);
}

unsigned TissueQuantityEditedIn(PlanView& plan, Quantity quantity, bool acute, double value,
                                QuantityInput input) {
    return EditTissue(&plan, quantity, acute, value, EditingWindow::Plan, input);
}

unsigned CourseQuantityEditedIn(PlanView& plan, Quantity quantity, RegimenClass& course,
                                double value, QuantityInput input) {
    return EditCourse(&plan, quantity, course, value, EditingWindow::Plan, input);
}
