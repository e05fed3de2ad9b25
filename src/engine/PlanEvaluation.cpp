#include "engine/PlanEvaluation.h"

#include "base/NumericGuards.h"
#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kPlanSlots = 8;

RegimenClass& Slot(int slot) {
    return gCourses[static_cast<std::size_t>(slot)];
}

// Whole days between two instants, rounded, so a daylight-saving hour between two noons does
// not count.
int RoundedDays(double seconds) {
    const double days = std::round(seconds / gSecondsPerDay);
    if (!std::isfinite(days)) {
        return 0;
    }
    return static_cast<int>(std::clamp(days, -1.0e9, 1.0e9));
}

double LastDayOf(const RegimenClass& course) {
    return GetNoonOf(course.startDate.SecondsFrom1970() +
                     (static_cast<double>(course.numDays) - 1) * gSecondsPerDay)
        .SecondsFrom1970();
}

} // namespace

void RecalculatePlan() {
    gCalendarChanged = true;
    // The gaps, sequence codes and plan end below rest on the course lengths, which the edit
    // that brought us here may just have changed: lay them first from noon of each start.
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        UpdateNumDays(course);
    }
    UpdatePlanDates();
    RecalculatePlanCourses();
    // Taken after the course lengths are laid, so the plan end follows this very edit.
    gTreatmentEnd = GetNoonOf(PlanLastTreatmentDay(-1));
    gTargetAcuteBED = gTotalAcuteBED;
    CalcPlanDoseTotals();
}

void UpdatePlanDates() {
    if (!gCalendarChanged) {
        return;
    }
    gCalendarChanged = false;

    // Gaps: days without treatment after the course that precedes each one in time, by the
    // plan's time rules that the evaluation uses too.
    UpdatePlanGaps();

    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        course.endDate = course.numDays > 0 ? DateTime(LastDayOf(course)) : course.startDate;
    }

    // Sequence codes: a course inside another included course's span is concomitant, one that
    // only shares days with others overlapping; spans are closed.
    for (int i = 0; i < kPlanSlots; ++i) {
        RegimenClass& course = Slot(i);
        course.sequence = 0;
        if (!course.include) {
            continue;
        }
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        int count = 0;
        for (int j = 0; j < kPlanSlots; ++j) {
            const RegimenClass& other = Slot(j);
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

double PlanLastTreatmentDay(int skip) {
    bool found = false;
    double latest = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        const RegimenClass& c = Slot(slot);
        if (slot == skip || !c.include || c.simulation) {
            continue;
        }
        const double last = LastDayOf(c);
        if (!found || last > latest) {
            latest = last;
            found = true;
        }
    }
    if (!found) {
        // A plan with no counted course has no span: it ends where it starts, never in 1970.
        latest = gTreatmentStart.SecondsFrom1970();
    }
    return latest;
}

void CalcPlanDays() {
    gPlanDays = 0;
    bool found = false;
    double first = 0;
    double last = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.endDate = DateTime(LastDayOf(course));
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
        gPlanDays = RoundedDays(last - first + gSecondsPerDay);
    }
}

void CalcPlanDoseTotals() {
    CalcPlanDays();
    gPlanDose = 0.0;
    gPlanAcutePC = 0.0;
    gPlanLateRC = 0.0;
    // Summed wide: no count of fractions can overflow the total.
    int64_t fractions = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        const RegimenClass& c = Slot(slot);
        if (c.include && !c.simulation) {
            gPlanDose += c.totalDose;
            gPlanAcutePC += c.AcutePC;
            gPlanLateRC += c.LateRC;
            fractions += GetNumDeliveries(c);
        }
    }
    gPlanFractions = static_cast<int32_t>(std::clamp<int64_t>(fractions, INT32_MIN, INT32_MAX));
}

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
