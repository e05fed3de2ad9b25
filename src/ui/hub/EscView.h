#pragma once

// What the change hub asks of the equivalent single course window. The window only shows
// gESCCourse: the hub solves it after every change of the plan (MatchEquivalentCourse).
class EscView {
public:
    virtual ~EscView() = default;
    // Refills the preset popup and selects the row of the window's preset name.
    virtual void UpdateAltPresetMenu() = 0;
    // Sets the title, modality, radionuclide and treatment-days controls from gESCCourse.
    virtual void UpdateAltCourseBtns() = 0;
    // Refreshes the fields and the BED display; each true argument also rewrites, in this
    // order, the number-of-fractions, time, RBE, target, Rx % and Tx % fields.
    virtual void UpdateAlt(bool numFractions, bool time, bool rbe, bool target, bool rxPct,
                           bool txPct) = 0;
    // The plan was replaced (New, Open, a database fetch): the window forgets the preset it
    // installed, shown or hidden, since gESCCourse now belongs to another plan.
    virtual void PlanReplaced() = 0;
    // The equivalent course's number of fractions was set and the course solved elsewhere (the
    // course calendar's arrows, ApplyEquivalentFractionCount): the course no longer matches the
    // preset, and every field shows the course.
    virtual void ShowFractionCountApplied() = 0;
};
