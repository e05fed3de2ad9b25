#include "engine/FractionDates.h"

#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "state/DayStatus.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"
#include "state/NextTreatmentDay.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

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

static_assert(kDateSlots == FractionDateSlots::kDateSlots);

void ClearDateSlots(RegimenClass& course) {
    course.fractionDate.ClearDates();
}

void StoreDate(RegimenClass& course, int32_t slot, double date) {
    if (slot < kDateSlots) {
        course.fractionDate[static_cast<std::size_t>(slot)] = date;
    }
}

// The plan's skip days record the days the treatment as given missed; a course left out of the
// plan is not scheduled, so it keeps the dates its week and the clinic's holidays give it.
bool SkipDaysApply(const RegimenClass& course) {
    return course.include;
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

// A number that changes whenever the clinic's holidays or the plan's closed dates change, from
// a comparison of both lists with the ones it saw last.
uint64_t ComparedHolidaysGeneration() {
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

struct HeldHolidays {
    int32_t held = 0; // HolidaysHeld objects alive
    uint64_t generation = 0;
};

HeldHolidays gHeldHolidays;

// ComparedHolidaysGeneration, or while a HolidaysHeld lives the one the first of them took.
uint64_t HolidaysGeneration() {
    return gHeldHolidays.held > 0 ? gHeldHolidays.generation : ComparedHolidaysGeneration();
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
    bool skipDays = false;
    uint64_t zone = 0;
    uint64_t holidays = 0;
    friend bool operator==(const LayingKey&, const LayingKey&) = default;
};

// The laid dates are the first `count` slots of `dates`; every later date slot is 0. The slots of
// `dates` from `count` on are not read (an entry used again keeps an earlier course's there).
// `mark` names these dates (FractionDateSlots::Mark): no other entry, and no later filling of this
// one, has it.
struct LaidDates {
    LayingKey key;
    bool filled = false;
    std::array<double, kDateSlots> dates{};
    std::size_t count = 0;
    int32_t days = 1;
    uint64_t mark = 0;
};

uint64_t gLastMark = 0;

// True when the course's date slots hold the laid dates already, bit for bit: they were set to
// them, with their mark, and no date slot has been written since. A course that holds the same
// dates by other means is set to them again, which changes no slot.
bool Holds(const RegimenClass& course, const LaidDates& laid) {
    return course.fractionDate.Mark() == laid.mark;
}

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

HolidaysHeld::HolidaysHeld() {
    if (gHeldHolidays.held == 0) {
        gHeldHolidays.generation = ComparedHolidaysGeneration();
    }
    ++gHeldHolidays.held;
}

HolidaysHeld::~HolidaysHeld() {
    --gHeldHolidays.held;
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
    key.skipDays = SkipDaysApply(course);
    key.zone = LocalDay::ZoneGeneration();
    key.holidays = HolidaysGeneration();

    LaidCache& cache = Laid();
    for (const LaidDates& laid : cache.entries) {
        if (laid.filled && laid.key == key) {
            // Usually the course holds these very dates already: they stay where they are.
            if (!Holds(course, laid)) {
                course.fractionDate.SetDates(laid.dates.data(), laid.count, laid.mark);
            }
            return laid.days;
        }
    }
    const int32_t days = LayFractionDates(course);
    LaidDates& made = cache.entries[cache.next];
    cache.next = (cache.next + 1) % kLaidCourses;
    made.key = key;
    made.filled = true;
    // Every date slot from the bound on holds 0, so the slots below it are all the laid dates.
    made.count = course.fractionDate.ClearFrom();
    std::copy_n(course.fractionDate.begin(), made.count, made.dates.begin());
    made.days = days;
    made.mark = ++gLastMark;
    // The same dates again, now under their mark, so that the next evaluation finds them held.
    course.fractionDate.SetDates(made.dates.data(), made.count, made.mark);
    return days;
}

namespace {

int32_t LayFractionDates(RegimenClass& course) {
    ++gLayings;
    ClearDateSlots(course);
    const PlanClosedDatesIndex closedDates(SkipDaysApply(course));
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

void LayImplantDates(RegimenClass& course) {
    if (!IsImplantType(course.type)) {
        return;
    }
    ClearDateSlots(course);
    const double first = course.startDate.SecondsFrom1970();
    const int32_t days = std::clamp(course.numDays, 1, kMaxFractions);
    int32_t slot = 0;
    // Day d of the course, from 0, once and in order.
    const auto lay = [&](int32_t day) {
        if (day >= days || slot >= kMaxFractions) {
            return;
        }
        if (slot > 0 && course.fractionDate[static_cast<std::size_t>(slot)] >=
                            first + day * kScheduleSecondsPerDay) {
            return;
        }
        ++slot;
        StoreDate(course, slot, first + day * kScheduleSecondsPerDay);
    };
    if (course.type == CourseType::Perm) {
        for (int32_t day = 0; day < days; ++day) {
            lay(day);
        }
        return;
    }
    // An implant's hours and the days between implants, as the course's numDays counts them.
    const double inDays = std::isfinite(course.time) ? std::max(course.time, 0.0) / 24 : 0.0;
    const double between = std::isfinite(course.Tgap) ? std::max(course.Tgap, 0.0) : 0.0;
    const int32_t implants = std::clamp(GetNumFractions(course), 1, kMaxFractions);
    // Whole-day rounding of an implant's ends must not give it a day it is not in.
    constexpr double kDayFraction = 1e-9;
    for (int32_t i = 0; i < implants; ++i) {
        const double in = i * (inDays + between);
        if (!(in < days)) {
            break;
        }
        const auto firstDay = static_cast<int32_t>(std::floor(in + kDayFraction));
        const auto lastDay = std::max(
            firstDay, static_cast<int32_t>(std::min<double>(
                          std::ceil(in + inDays - kDayFraction) - 1, days - 1)));
        for (int32_t day = firstDay; day <= lastDay; ++day) {
            lay(day);
        }
    }
}

int32_t LastDateSlot(const RegimenClass& course) {
    if (!IsImplantType(course.type)) {
        return std::clamp(GetNumFractions(course), 0, kMaxFractions);
    }
    int32_t slot = 0;
    while (slot < kMaxFractions && course.fractionDate[static_cast<std::size_t>(slot + 1)] != 0) {
        ++slot;
    }
    return slot;
}

int32_t CourseDaysShown(const RegimenClass& course) {
    return std::max(course.numDays, 1);
}

double CourseLastDay(const RegimenClass& course) {
    return GetNoonOf(course.startDate.SecondsFrom1970() +
                     static_cast<double>(CourseDaysShown(course) - 1) * kScheduleSecondsPerDay)
        .SecondsFrom1970();
}

void SetTxDaysPerWk(RegimenClass& course, int32_t daysPerWeek) {
    course.TxDaysPerWk = daysPerWeek;
}

int32_t TreatedDaysPerWeek(const RegimenClass& course) {
    // The bounds the fraction scheduler applies (FindNextTreatmentDay).
    const int32_t perWeek = course.TxDaysPerWk <= 0 ? 5 : std::min<int32_t>(course.TxDaysPerWk, 7);
    const int32_t ticked = course.numEnabledDays <= 0 ? 7 : course.numEnabledDays;
    return std::min(perWeek, ticked);
}

double GetEarliestStart(const Plan& plan, int64_t index) {
    double earliest = 0;
    bool found = false;
    for (int pass = 0; pass < 2 && !found; ++pass) {
        for (int64_t j = 0; j < 8; ++j) {
            if (j == index) {
                continue;
            }
            const RegimenClass& course = plan.courses[static_cast<std::size_t>(j)];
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
    if (!found) {
        // The clock is read only for a plan without a course to start from.
        earliest = DateTime::Now().SecondsFrom1970();
    }
    return GetNoonOf(earliest).SecondsFrom1970();
}
