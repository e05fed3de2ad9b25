#include "engine/PlanEvaluation.h"

#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/NumericGuards.h"
#include "engine/RegimenClass.h"
#include "engine/Repopulation.h"
#include "schedule/FractionDates.h"
#include "state/Globals.h"

#include <algorithm>

namespace {

constexpr int kPlanSlots = 8;

} // namespace

void RecalculatePlanCourses() {
    // GetEarliestStart already gives 12:00 of the earliest start day.
    gTreatmentStart = DateTime(GetEarliestStart(-1));
    const double treatmentStart = gTreatmentStart.SecondsFrom1970();
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = gCourses[static_cast<size_t>(slot)];
        // The total listed, summed and printed is the dose behind the BED, whatever a document
        // or an earlier modality left in the course.
        UpdateTotalDose(course);
        UpdateNumDays(course);
    }
    // The time rules look at every course's dates and length, so they follow all of them.
    UpdatePlanGaps();
    UpdatePlanCorrections(treatmentStart);
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        CalcCourseBEDs(gCourses[static_cast<size_t>(slot)]);
    }
    CalcPlanTotals();
}

double PlanAcuteBEDBeforeCap() {
    double total = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        const RegimenClass& course = gCourses[static_cast<size_t>(slot)];
        if (!course.include || course.simulation) {
            continue;
        }
        double acute = 0;
        double late = 0;
        if (CorrectionsApplied() && CourseBEDsBeforeCorrections(course, acute, late)) {
            total += acute - course.AcutePC;
        } else {
            total += course.AcuteBED;
        }
    }
    return FiniteOrZero(total);
}

bool PlanCorrectionCapped() {
    if (!CorrectionsApplied()) {
        return false;
    }
    if (PlanAcuteBEDBeforeCap() < 0) {
        return true;
    }
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        if (AcuteCorrectionCapped(gCourses[static_cast<size_t>(slot)])) {
            return true;
        }
    }
    return false;
}

void CalcPlanTotals() {
    double acuteBED = 0;
    double lateBED = 0;
    double acutePC = 0;
    double lateRC = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        const RegimenClass& course = gCourses[static_cast<size_t>(slot)];
        if (!course.include || course.simulation) {
            continue;
        }
        acuteBED += course.AcuteBED;
        lateBED += course.LateBED;
        acutePC += course.AcutePC;
        lateRC += course.LateRC;
    }
    // The plan's repopulation is charged once over its overall time, against the BED of every
    // course: a share larger than its own course's BED still counts in full here.
    gTotalAcuteBED = CorrectionsApplied() ? std::max(0.0, PlanAcuteBEDBeforeCap())
                                          : FiniteOrZero(acuteBED);
    gTotalLateBED = FiniteOrZero(lateBED);
    gTotalAcutePC = FiniteOrZero(acutePC);
    gTotalLateRC = FiniteOrZero(lateRC);
}
