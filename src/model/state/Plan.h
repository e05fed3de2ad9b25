#pragma once

#include "base/DateTime.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The plan as one value: its courses and what its recalculation (engine/PlanEvaluation.h) derives
// from them, and which of its courses is active. The program's plan is gPlan (state/Globals.h).
// The tissue parameters, the holidays and the treatment week the courses are evaluated under are
// the program's (state/Globals.h), not the plan's.
struct Plan {
    // The number of course slots: slots 0 to 7 hold the courses (courseNum = slot); the slot
    // after them holds no course.
    static constexpr int kCourseSlots = 8;
    std::array<RegimenClass, kCourseSlots + 1> courses;

    // The slot of the active course as it was chosen or read. Outside the plan's own records
    // (state/PlanState.cpp, state/PlanDocument.cpp) it is written with SetActiveSlot and read
    // with ActiveSlot(): the code map's check refuses any other use.
    int32_t courseIndex = 0;

    void SetActiveSlot(int32_t slot) { courseIndex = slot; }

    // courseIndex brought into the course slots: below the first slot the first, past the last
    // the last.
    int ActiveSlot() const { return std::clamp(courseIndex, 0, kCourseSlots - 1); }
    RegimenClass& ActiveCourse() { return courses[static_cast<std::size_t>(ActiveSlot())]; }
    const RegimenClass& ActiveCourse() const {
        return courses[static_cast<std::size_t>(ActiveSlot())];
    }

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
