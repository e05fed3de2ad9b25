// The scheduling steps of the course calendar: bounded searches for treatment days on the
// course records, so that the window only binds a course, calls one step and recalculates.
#include "schedule/CalendarScheduling.h"

#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/Implants.h"
#include "state/DayStatus.h"
#include "state/NextTreatmentDay.h"
#include "state/NoonDates.h"
#include "state/Plan.h"

#include <algorithm>

namespace {

constexpr int32_t kNoTreatment = 1;
// The weekday pattern of sequencing never uses fewer days per week than this.
constexpr int32_t kSequenceMinimumDaysPerWeek = 5;

DateTime NextLocalDay(const DateTime& date) {
    DateInterval oneDay;
    oneDay.days = 1;
    return date + oneDay;
}

} // namespace

bool ValidateStartDate(RegimenClass& course) {
    DateTime start = course.startDate;
    for (int32_t step = 0; step <= kMaxTreatmentDaySearch; ++step) {
        if (GetDayStatus(course, start) != kNoTreatment) {
            course.startDate = start;
            return true;
        }
        start = NextLocalDay(start);
    }
    return false;
}

bool StartCourseOnDay(RegimenClass& course, const DateTime& day) {
    const DateTime previous = course.startDate;
    course.startDate = MakeDate(day.Year(), day.Month(), day.Day());
    if (!ValidateStartDate(course)) {
        course.startDate = previous;
        return false;
    }
    CalcFractionDates(course);
    return true;
}

bool TakesPartInSequence(const RegimenClass& course) {
    return course.include && !course.simulation;
}

std::vector<int32_t> AutoSequenceCourses(std::array<RegimenClass, 9>& courses,
                                         UserRadionuclide own) {
    std::vector<int32_t> unplaced;
    const RegimenClass* previous = nullptr;
    for (int32_t slot = 0; slot < Plan::kCourseSlots; ++slot) {
        RegimenClass& course = courses[static_cast<std::size_t>(slot)];
        if (!TakesPartInSequence(course)) {
            continue;
        }
        if (previous) {
            const int32_t daysPerWeek =
                std::max(previous->TxDaysPerWk, kSequenceMinimumDaysPerWeek);
            // The previous course's last day as its lists show it: an implant's whole life, and
            // the day itself for an implant of a few hours.
            const double next = GetNextTreatmentDay(course, CourseLastDay(*previous), daysPerWeek);
            if (next == 0) {
                unplaced.push_back(slot);
            } else {
                course.startDate = GetNoonOf(next);
                // Laid as the plan lays it: a permanent implant on every day of its life, an LDR
                // course on its implant days, the other modalities by their fractions.
                UpdateNumDays(course, own);
            }
        }
        previous = &course;
    }
    return unplaced;
}

void ApplyDaysPerWeek(RegimenClass& course, int32_t days) {
    SetTxDaysPerWk(course, std::clamp(days, 1, 7));
    course.numDays = CalcFractionDates(course);
}

void SetTreatmentWeekday(RegimenClass& course, int32_t day, bool enabled,
                         const std::array<bool, 7>& standardWeek) {
    if (day < 0 || day > 6) {
        return;
    }
    course.SetDayEnabled(day, enabled, standardWeek);
}

void SetTwiceDaily(RegimenClass& course, bool twiceDaily) {
    course.BID = twiceDaily;
    course.numDays = CalcFractionDates(course);
}

int32_t SteppedFractionCount(int32_t count, bool up, bool controlKey) {
    const int32_t step = controlKey ? 5 : 1;
    const int64_t next = static_cast<int64_t>(count) + (up ? step : -step);
    return static_cast<int32_t>(std::clamp<int64_t>(next, 0, kMaxFractions));
}
