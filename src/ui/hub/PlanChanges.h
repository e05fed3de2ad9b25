#pragma once

#include "engine/ClinicalQuantities.h"
#include "hub/PlanNeighbours.h"

#include <cstdint>

class EscView;
class PatientDatabaseView;
class PlanView;
class PlotView;
class RegimenClass;

// The plan-change service: where every change to the plan ends, whichever window made it. The
// window writes the new value into the model and calls one of these; the service derives
// everything that depends on the plan again and refreshes every view of it that exists. No window
// is reached through its class: the plan window through PlanView, the others through the
// refresh operations (RefreshOperations.h) and their view interfaces, and none of them is
// created or opened here.

// The change hub, in this order: the model recalculates the plan (RecalculatePlan: course dates
// and lengths, gaps and sequence codes, every course's BED or TDF, the totals); the existing plan
// window shows the result; the model solves the courses derived from the plan (the equivalent
// single and makeup courses), which an existing equivalent single course window then shows; the
// visible course calendar, preview and graphs follow.
void PlanChanged();
// The same hub, run by the plan window itself: plan is that window, which shows the result
// whether or not the registry holds it.
void PlanChangedIn(PlanView& plan);

// The plan replaced as a whole in the plan window (a plan document opened, New): an existing
// equivalent single course window forgets its preset, the hub runs (PlanChangedIn), then the
// equivalent single course window that reach finds is refreshed in full (its course controls too
// when courseButtons is set) and a shown patient database window refills its outlook. The
// calendar, preview and graphs are refreshed once, by the hub.
void PlanReplacedIn(PlanView& plan, NeighbourReach reach, bool courseButtons);

// Makes slot (0 to 7) the plan's active course; the existing plan window ends its course edits
// and shows the course, then the hub runs. A slot outside the plan changes nothing.
void SelectActiveCourse(int slot);
// A course of the plan counted as a simulation or not, then the hub.
void SetCourseSimulation(RegimenClass& course, bool simulation);
// A count of fractions for the plan's active course, stepped in another window (the course
// calendar's arrows): taken under the course's rules (ApplyFractionCount, plan course), shown
// by the existing plan window as if typed, then the hub.
void ApplyActiveCourseFractionCount(int32_t numFractions);
// A count of fractions for the equivalent single course (ApplyFractionCount, equivalent course),
// which is solved again; an existing equivalent single course window forgets its preset and
// shows the course, and the visible calendar, preview and graphs follow. The plan keeps its
// dates and totals.
void ApplyEquivalentFractionCount(int32_t numFractions);

// The equivalent single course changed in another window (the course calendar's treatment days
// while it shows that course): it is solved again (SolveEquivalentCourse), an existing equivalent
// single course window shows it in full (its preset popup, course controls and fields), and the
// visible calendar, preview and graphs follow. The plan keeps its dates and totals.
void EquivalentCourseChanged();
// The same change made in the equivalent single course window, which has solved the course and
// shows it itself: the visible calendar, preview and graphs follow.
void EquivalentCourseChangedIn(EscView& esc);

// The plan of the previous run restored into the plan window at start-up: the hub runs once
// (PlanChangedIn), then an existing equivalent single course window is refreshed in full but for
// its course controls. Nothing is refreshed a second time.
void PlanRestoredIn(PlanView& plan);

// The views of the plan's texts besides the preview, for PlanTextChangedIn.
struct PlanTextShown {
    enum : unsigned {
        None = 0,
        Graphs = 1u << 0, // the visible graphs (they print the patient's name, ID, site, revision)
        // The course calendar's patient line: a shown calendar's, or an existing calendar's shown
        // or not (so that it is right when the window is shown again). A calendar that does not
        // exist is not created for it: it builds the line when it opens.
        ShownCalendarPatientLine = 1u << 1,
        CalendarPatientLine = 1u << 2,
        // The visible course calendar's course list and controls (a title of a course it shows).
        CalendarCourses = 1u << 3,
    };
};
// A text of the plan that no figure depends on was typed or chosen in the plan window (the
// patient header, the patient's sex, a course's title): the course calendar shows it as shown
// asks (PlanTextShown bits), the visible preview follows, the visible graphs too when shown has
// Graphs, then the restore image and the plan window's change mark. The plan is not
// recalculated.
void PlanTextChangedIn(PlanView& plan, unsigned shown);

// Every named change here that changes what the plan document holds (the plan, the equivalent
// single course, the graph settings, the tolerance chosen and its estimate, the patient's texts)
// ends in one step, whichever window made it: the restore image follows within
// kRestoreImageDelayMs (RestoreImageKeeper.h) and the existing plan window's mark of changes not
// saved shows whether the plan differs from the one last opened, saved or made new.

// A value the plan document holds that no view besides the window that changed it shows (the
// preview's document kind, the page orientation, the outlook's start and mode, the graph and
// calendar fonts, the graph window's size, the patient information window's fields, the
// tolerance window's BED columns): only that step.
void PlanSettingChanged();
// The plan was saved by Save to Database (the plan window's or the course calendar's button),
// which counts it as saved when it was kept in its file or the database: the same step, so that
// the change mark goes and the restore image no longer holds the plan as changed.
void PlanSavedToDatabase();

// The graph settings changed (the plot settings dialog): the visible graph window names the plot
// type in its menu and draws its graph again.
void GraphSettingsChanged();
// A setting of how the graph is drawn changed that the plot-type menu does not name (the plot
// settings dialog's colours, styles and ranges, the tolerance window's BED axis, the graph
// window's fonts): the existing graph window, shown or not, draws its graph again; a preview of
// the graphs follows through it.
void GraphDrawingChanged();
// The plot type (gGraph.plotType) chosen in another window, which has opened the graph window
// (the tolerance window's graph button): the existing graph window names it in its menu and
// draws it.
void GraphTypeChosen();
// The tolerance window's NTCP estimate changed (another tolerance, column or dose per fraction):
// a visible graph window that draws the NTCP graph draws it again.
void ToleranceEstimateChanged();
// The graph window drew its graph anew (another plot type, new settings, another size): a preview
// that shows the graphs follows.
void GraphRedrawnIn(PlotView& plot);

// The patient database window read its list again: a preview that shows the list follows, and
// the visible graphs.
void PatientListChangedIn(PatientDatabaseView& database);
// The preferences were closed: a shown patient database window takes them (its list built
// again), and the visible graphs follow.
void PreferencesChanged();

// What another window changed of the plan's tissue parameters, for the plan window to show.
struct TissueShown {
    enum : unsigned {
        None = 0,
        CheckAlphaBeta = 1u << 0, // the shown alpha/beta checked against the model first
        TissueMenu = 1u << 1,     // the tissue menu rebuilt
        AlphaBeta = 1u << 2,
        Repair = 1u << 3,
        RBE = 1u << 4,
    };
};
// Tissue parameters changed in another window (the graph settings): the existing plan window
// rewrites the fields named by shown, then the hub.
void TissueParametersChanged(unsigned shown);
// A clinical quantity typed or stepped in window from, the one route of every window that edits
// it: the quantity's rule (ApplyTissueQuantity, ApplyCourseQuantity), then the existing plan
// window rewrites what the rule changed (alpha/beta checked against the tissue library first),
// but not the field typed into when from is the plan window, then the hub. Returns the rule's
// QuantityChange bits; with QuantityChange::Refused nothing changed and nothing ran.
unsigned TissueQuantityEdited(Quantity quantity, bool acute, double value, EditingWindow from,
                              QuantityInput input = QuantityInput::Typed);
unsigned CourseQuantityEdited(Quantity quantity, RegimenClass& course, double value,
                              EditingWindow from, QuantityInput input = QuantityInput::Typed);
// The same route, run by the plan window itself (PlanChangedIn).
unsigned TissueQuantityEditedIn(PlanView& plan, Quantity quantity, bool acute, double value,
                                QuantityInput input);
unsigned CourseQuantityEditedIn(PlanView& plan, Quantity quantity, RegimenClass& course,
                                double value, QuantityInput input);
// What the plan window rewrites, as TissueShown bits, after the rule of edited changed the
// quantities changed (QuantityChange bits).
unsigned TissueShownFor(Quantity edited, unsigned changed, EditingWindow from, QuantityInput input);

// Values of the plan that its window shows were changed in another window (the preferences'
// radionuclide): the hub, then the existing plan window rewrites every field from the model.
void PlanValuesChanged();
// The active course and the late tissue were replaced in another window (a tolerance course):
// the existing plan window shows the course's title, doses and locks, the tissue's values and
// its tissue menu on "none", then the hub.
void ActiveCourseReplaced();

// The plan window when it exists, as the view the service refreshes; never creates it.
PlanView* ExistingPlanView();
