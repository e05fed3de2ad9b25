#include "schedule/FractionDates.h"

#include "engine/RegimenClass.h"
#include "schedule/DayStatus.h"
#include "schedule/LocalDay.h"
#include "schedule/NextTreatmentDay.h"
#include "schedule/NoonDates.h"
#include "state/Globals.h"

#include <cmath>
#include <optional>

namespace {

// Slots 0 to kMaxFractions are the ones that may hold dates; the array's last slot is never
// written.
constexpr int32_t kDateSlots = RegimenClass::kFractionDateSlots - 1;

void ClearDateSlots(RegimenClass& course) {
    for (int32_t slot = 0; slot < kDateSlots; ++slot) {
        course.fractionDate[static_cast<std::size_t>(slot)] = 0;
    }
}

void StoreDate(RegimenClass& course, int32_t slot, double date) {
    if (slot < kDateSlots) {
        course.fractionDate[static_cast<std::size_t>(slot)] = date;
    }
}

bool CountsForStart(const RegimenClass& course) {
    return !course.simulation && !course.planComplete;
}

} // namespace

int32_t CalcFractionDates(RegimenClass& course) {
    if (course.TxDaysPerWk < 1) {
        course.TxDaysPerWk = 5;
    }
    ClearDateSlots(course);
    LocalDay::RefreshTimeZone();
    const PlanClosedDatesIndex closedDates;

    const double limit = kMaxCourseSpanDays * kScheduleSecondsPerDay;
    int64_t remaining = course.numFractions;
    const double first = course.startDate.SecondsFrom1970();
    double date = first;
    int32_t slot = 0;
    for (;;) {
        const int64_t perDate = course.BID ? 2 : 1;
        remaining -= perDate;
        for (int64_t i = 0; i < perDate; ++i) {
            ++slot;
            StoreDate(course, slot, date);
        }
        if (remaining < 1) {
            break;
        }
        const std::optional<double> next = FindNextTreatmentDay(course, date, course.TxDaysPerWk);
        // A date so far out that adding a day no longer changes it would never end the loop.
        if (!next || *next <= date || *next - first > limit) {
            ClearDateSlots(course);
            return 1;
        }
        // Dates past the last slot (a count above kMaxFractions) are not kept; they still extend
        // the span.
        date = *next;
    }
    // Every fraction date is the start plus whole day steps, so this is exact.
    return static_cast<int32_t>(std::trunc(1 + (date - first) / kScheduleSecondsPerDay));
}

void SetTxDaysPerWk(RegimenClass& course, int32_t daysPerWeek) {
    course.TxDaysPerWk = daysPerWeek;
}

double GetEarliestStart(int64_t index) {
    double earliest = DateTime::Now().SecondsFrom1970();
    bool found = false;
    for (int pass = 0; pass < 2 && !found; ++pass) {
        for (int64_t j = 0; j < 8; ++j) {
            if (j == index) {
                continue;
            }
            const RegimenClass& course = gCourses[static_cast<std::size_t>(j)];
            if (!CountsForStart(course) || (pass == 0 && !course.include)) {
                continue;
            }
            const double start = course.startDate.SecondsFrom1970();
            if (!found || start < earliest) {
                earliest = start;
            }
            found = true;
        }
    }
    return GetNoonOf(earliest).SecondsFrom1970();
}
