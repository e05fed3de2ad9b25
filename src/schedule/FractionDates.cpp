#include "schedule/FractionDates.h"

#include "engine/RegimenClass.h"
#include "schedule/DayStatus.h"
#include "schedule/HolidayClass.h"
#include "schedule/LocalDay.h"
#include "schedule/NextTreatmentDay.h"
#include "schedule/NoonDates.h"
#include "state/Globals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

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

// What of a holiday entry the laying of fractions reads.
struct HolidayKey {
    int32_t month = 0;
    int32_t day = 0;
    int32_t schedule = 0;
    int32_t enabled = 0;
    int32_t year = 0;
    friend bool operator==(const HolidayKey&, const HolidayKey&) = default;
};

bool SameEntries(const std::vector<HolidayKey>& seen, const std::vector<MyDateClass>& list) {
    return seen.size() == list.size() &&
           std::equal(seen.begin(), seen.end(), list.begin(),
                      [](const HolidayKey& key, const MyDateClass& entry) {
                          return key == HolidayKey{entry.month, entry.day, entry.schedule,
                                                   entry.enabled, entry.year};
                      });
}

void Remember(std::vector<HolidayKey>& seen, const std::vector<MyDateClass>& list) {
    seen.clear();
    for (const MyDateClass& entry : list) {
        seen.push_back({entry.month, entry.day, entry.schedule, entry.enabled, entry.year});
    }
}

// A number that changes whenever the clinic's holidays or the plan's closed dates change.
uint64_t HolidaysGeneration() {
    static std::vector<HolidayKey> clinic;
    static std::vector<HolidayKey> plan;
    static uint64_t generation = 1;
    if (!SameEntries(clinic, gHolidays.dateList) || !SameEntries(plan, gPlanHolidays.dateList)) {
        Remember(clinic, gHolidays.dateList);
        Remember(plan, gPlanHolidays.dateList);
        ++generation;
    }
    return generation;
}

// Everything the dates of a course are laid from: the course's own schedule, the time zone and
// the holidays. The start is compared by its bits, so that equal keys lay equal dates.
struct LayingKey {
    uint64_t startBits = 0;
    int32_t numFractions = 0;
    int32_t txDaysPerWk = 0;
    bool bid = false;
    std::array<bool, RegimenClass::kDayEnabledSlots> dayEnabled{};
    int32_t numEnabledDays = 0;
    uint64_t zone = 0;
    uint64_t holidays = 0;
    friend bool operator==(const LayingKey&, const LayingKey&) = default;
};

struct LaidDates {
    LayingKey key;
    bool filled = false;
    std::array<double, kDateSlots> dates{};
    int32_t days = 1;
};

// The dates of the courses laid last. Every change to the plan lays all its courses again, and
// usually only one of them has changed: the others find their dates here.
constexpr std::size_t kLaidCourses = 32;

struct LaidCache {
    std::array<LaidDates, kLaidCourses> entries{};
    std::size_t next = 0;
};

LaidCache& Laid() {
    static LaidCache cache;
    return cache;
}

int64_t gLayings = 0;

int32_t LayFractionDates(RegimenClass& course);

} // namespace

int64_t FractionDateLayings() {
    return gLayings;
}

int32_t CalcFractionDates(RegimenClass& course) {
    if (course.TxDaysPerWk < 1) {
        course.TxDaysPerWk = 5;
    }
    LocalDay::RefreshTimeZone();
    LayingKey key;
    key.startBits = std::bit_cast<uint64_t>(course.startDate.SecondsFrom1970());
    key.numFractions = course.numFractions;
    key.txDaysPerWk = course.TxDaysPerWk;
    key.bid = course.BID;
    key.dayEnabled = course.dayEnabled;
    key.numEnabledDays = course.numEnabledDays;
    key.zone = LocalDay::ZoneGeneration();
    key.holidays = HolidaysGeneration();

    LaidCache& cache = Laid();
    for (const LaidDates& laid : cache.entries) {
        if (laid.filled && laid.key == key) {
            std::copy(laid.dates.begin(), laid.dates.end(), course.fractionDate.begin());
            return laid.days;
        }
    }
    const int32_t days = LayFractionDates(course);
    LaidDates& made = cache.entries[cache.next];
    cache.next = (cache.next + 1) % kLaidCourses;
    made.key = key;
    made.filled = true;
    std::copy_n(course.fractionDate.begin(), kDateSlots, made.dates.begin());
    made.days = days;
    return days;
}

namespace {

int32_t LayFractionDates(RegimenClass& course) {
    ++gLayings;
    ClearDateSlots(course);
    const PlanClosedDatesIndex closedDates;
    const ClinicHolidaysIndex clinicHolidays;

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

} // namespace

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
