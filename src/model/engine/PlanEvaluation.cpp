#include "engine/PlanEvaluation.h"

#include "base/NumericGuards.h"
#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"
#include "state/Tissue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

RegimenClass& Slot(Plan& plan, int slot) {
    return plan.courses[static_cast<std::size_t>(slot)];
}

const RegimenClass& Slot(const Plan& plan, int slot) {
    return plan.courses[static_cast<std::size_t>(slot)];
}

// Whole days between two instants, rounded, so a daylight-saving hour between two noons does
// not count.
int RoundedDays(double seconds) {
    const double days = std::round(seconds / kSecondsPerDay);
    if (!std::isfinite(days)) {
        return 0;
    }
    return static_cast<int>(std::clamp(days, -1.0e9, 1.0e9));
}

} // namespace

void RecalculatePlan(Plan& plan, const Tissue& tissue, UserRadionuclide own) {
    const LocalDay::ZoneHeld zone;
    const HolidaysHeld holidays;
    plan.calendarChanged = true;
    // The gaps, sequence codes and plan end below rest on the course lengths, which the edit
    // that brought us here may just have changed: lay them first from noon of each start.
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        RegimenClass& course = Slot(plan, slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        UpdateNumDays(course, own);
    }
    UpdatePlanDates(plan, tissue);
    RecalculatePlanCourses(plan, tissue, own);
    // Taken after the course lengths are laid, so the plan end follows this very edit.
    plan.treatmentEnd = GetNoonOf(PlanLastTreatmentDay(plan, -1));
    plan.targetAcuteBED = plan.totalAcuteBED;
    CalcPlanDoseTotals(plan);
}

void UpdatePlanDates(Plan& plan, const Tissue& tissue) {
    if (!plan.calendarChanged) {
        return;
    }
    plan.calendarChanged = false;

    // Gaps: days without treatment after the course that precedes each one in time, by the
    // plan's time rules that the evaluation uses too.
    UpdatePlanGaps(plan, tissue);

    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        RegimenClass& course = Slot(plan, slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        course.endDate = DateTime(CourseLastDay(course));
    }

    // Sequence codes: a course inside another included course's span is concomitant, one that
    // only shares days with others overlapping; spans are closed.
    for (int i = 0; i < Plan::kCourseSlots; ++i) {
        RegimenClass& course = Slot(plan, i);
        course.sequence = 0;
        if (!course.include) {
            continue;
        }
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        int count = 0;
        for (int j = 0; j < Plan::kCourseSlots; ++j) {
            const RegimenClass& other = Slot(plan, j);
            if (j == i || !other.include) {
                continue;
            }
            const double otherStart = other.startDate.SecondsFrom1970();
            const double otherEnd = other.endDate.SecondsFrom1970();
            if (start < otherStart) {
                if (end >= otherStart) {
                    count += 1;
                }
            } else if (start <= otherEnd) {
                count += end <= otherEnd ? 1000 : 1;
            }
        }
        if (count > 0) {
            course.sequence = count < 1000 ? 1 : 2;
        }
    }
}

double PlanLastTreatmentDay(const Plan& plan, int skip) {
    bool found = false;
    double latest = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& c = Slot(plan, slot);
        if (slot == skip || !c.include || c.simulation) {
            continue;
        }
        const double last = CourseLastDay(c);
        if (!found || last > latest) {
            latest = last;
            found = true;
        }
    }
    if (!found) {
        // A plan with no counted course has no span: it ends where it starts, never in 1970.
        latest = plan.treatmentStart.SecondsFrom1970();
    }
    return latest;
}

void CalcPlanDays(Plan& plan) {
    plan.days = 0;
    bool found = false;
    double first = 0;
    double last = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        RegimenClass& course = Slot(plan, slot);
        course.endDate = DateTime(CourseLastDay(course));
        if (!course.include || course.simulation) {
            continue;
        }
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        if (!found) {
            first = start;
            last = end;
            found = true;
        } else {
            first = std::min(first, start);
            last = std::max(last, end);
        }
    }
    if (found) {
        plan.days = RoundedDays(last - first + kSecondsPerDay);
    }
}

void CalcPlanDoseTotals(Plan& plan) {
    CalcPlanDays(plan);
    plan.dose = 0.0;
    plan.acutePC = 0.0;
    plan.lateRC = 0.0;
    // Summed wide: no count of fractions can overflow the total.
    int64_t fractions = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& c = Slot(plan, slot);
        if (c.include && !c.simulation) {
            plan.dose += c.totalDose;
            plan.acutePC += c.AcutePC;
            plan.lateRC += c.LateRC;
            fractions += GetNumDeliveries(c);
        }
    }
    plan.fractions = static_cast<int32_t>(std::clamp<int64_t>(fractions, INT32_MIN, INT32_MAX));
}

void RecalculatePlanCourses(Plan& plan, const Tissue& tissue, UserRadionuclide own) {
    // Every date of one evaluation is read in one zone, the TZ variable read once.
    const LocalDay::ZoneHeld zone;
    // Nor do the holidays change while the courses are laid.
    const HolidaysHeld holidays;
    // GetEarliestStart already gives 12:00 of the earliest start day.
    plan.treatmentStart = DateTime(GetEarliestStart(plan, -1));
    const double treatmentStart = plan.treatmentStart.SecondsFrom1970();
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        RegimenClass& course = Slot(plan, slot);
        // The total listed, summed and printed is the dose behind the BED, whatever a document
        // or an earlier modality left in the course.
        UpdateTotalDose(course, own);
        UpdateNumDays(course, own);
    }
    // The time rules look at every course's dates and length, so they follow all of them.
    UpdatePlanTimeRules(plan, treatmentStart, tissue);
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        CalcCourseBEDs(Slot(plan, slot), tissue, own, plan);
    }
    CalcPlanTotals(plan, tissue, own);
}

double PlanAcuteBEDBeforeCap(const Plan& plan, const Tissue& tissue, UserRadionuclide own) {
    double total = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& course = Slot(plan, slot);
        if (!course.include || course.simulation) {
            continue;
        }
        double acute = 0;
        double late = 0;
        if (CorrectionsApplied(tissue) &&
            CourseBEDsBeforeCorrections(course, tissue, own, plan, acute, late)) {
            total += acute - course.AcutePC;
        } else {
            total += course.AcuteBED;
        }
    }
    return FiniteOrZero(total);
}

bool PlanCorrectionCapped(const Plan& plan, const Tissue& tissue, UserRadionuclide own) {
    if (!CorrectionsApplied(tissue)) {
        return false;
    }
    if (PlanAcuteBEDBeforeCap(plan, tissue, own) < 0) {
        return true;
    }
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        if (AcuteCorrectionCapped(Slot(plan, slot), tissue, own, plan)) {
            return true;
        }
    }
    return false;
}

void CalcPlanTotals(Plan& plan, const Tissue& tissue, UserRadionuclide own) {
    double acuteBED = 0;
    double lateBED = 0;
    double acutePC = 0;
    double lateRC = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& course = Slot(plan, slot);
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
    plan.totalAcuteBED = CorrectionsApplied(tissue)
                             ? std::max(0.0, PlanAcuteBEDBeforeCap(plan, tissue, own))
                             : FiniteOrZero(acuteBED);
    plan.totalLateBED = FiniteOrZero(lateBED);
    plan.totalAcutePC = FiniteOrZero(acutePC);
    plan.totalLateRC = FiniteOrZero(lateRC);
}
