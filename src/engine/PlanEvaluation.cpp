#include "engine/PlanEvaluation.h"

#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/NumericGuards.h"
#include "engine/RegimenClass.h"
#include "engine/Repopulation.h"
#include "schedule/FractionDates.h"
#include "state/Globals.h"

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
        UpdateCourseCorrections(course, course.include ? treatmentStart
                                                       : course.startDate.SecondsFrom1970());
        CalcCourseBEDs(course);
    }
    CalcPlanTotals();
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
    gTotalAcuteBED = FiniteOrZero(acuteBED);
    gTotalLateBED = FiniteOrZero(lateBED);
    gTotalAcutePC = FiniteOrZero(acutePC);
    gTotalLateRC = FiniteOrZero(lateRC);
}
