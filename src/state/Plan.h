#pragma once

#include "base/DateTime.h"
#include "state/RegimenClass.h"

#include <array>
#include <cstdint>

// The plan as one value: its courses and what its recalculation (engine/PlanEvaluation.h) derives
// from them. The program's plan is gPlan (state/Globals.h), whose members the older names
// gCourses, gTreatmentStart, gTreatmentEnd, gTotalAcuteBED, gPlanDose and the like stand for.
// The tissue parameters, the holidays and the treatment week the courses are evaluated under are
// the program's (state/Globals.h), not the plan's.
struct Plan {
    // Slots 0 to 7 hold the courses (courseNum = slot); slot 8 holds no course.
    std::array<RegimenClass, 9> courses;

    // 12:00 of the earliest start of the plan, and of its last treatment day.
    DateTime treatmentStart;
    DateTime treatmentEnd;

    // Totals over the included, non-simulation courses: BED (Gy) or TDF, the repopulation
    // correction (Gy) and the late recovery.
    double totalAcuteBED = 0;
    double totalLateBED = 0;
    double totalAcutePC = 0;
    double totalLateRC = 0;
    // The acute total, as the makeup and equivalent courses take it.
    double targetAcuteBED = 0;

    // Dose totals of the same courses: dose (cGy), repopulation and recovery as the course list
    // sums them, deliveries, and the days from the first start to the last end.
    double dose = 0;
    double acutePC = 0;
    double lateRC = 0;
    int32_t fractions = 0;
    int32_t days = 0;

    // The courses' dates changed: UpdatePlanDates lays gaps, ends and sequence codes once and
    // clears it.
    bool calendarChanged = false;
};
