#include "state/DayStatus.h"

#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int32_t kNoTreatment = 1;

// Element of a 0 Sunday .. 6 Saturday mask for a weekday number 1 to 7.
template <typename Mask> bool WeekdayOn(const Mask& mask, int32_t weekday) {
    const auto index = static_cast<std::size_t>(weekday - 1);
    return weekday >= 1 && weekday <= 7 && index < mask.size() && mask[index];
}

// Lists this long are walked: an index would cost more than it saves.
constexpr std::size_t kShortestIndexedList = 32;

const PlanClosedDatesIndex* gPlanIndex = nullptr;
const ClinicHolidaysIndex* gClinicIndex = nullptr;

int64_t DateKey(int64_t year, int64_t month, int64_t day) {
    return (year * 100 + month) * 100 + day;
}

} // namespace

PlanClosedDatesIndex::PlanClosedDatesIndex(bool skipDays) : previous_(gPlanIndex) {
    if (!skipDays) {
        // An empty index finds no closed date.
        active_ = true;
        gPlanIndex = this;
        return;
    }
    const std::vector<MyDateClass>& list = gPlanHolidays.dateList;
    if (list.size() < kShortestIndexedList) {
        return;
    }
    entries_.reserve(list.size());
    for (const MyDateClass& entry : list) {
        // Year 0 matches no day, so it needs no place in the index.
        if (entry.schedule == MyDateClass::kSpecificDate && entry.year != 0) {
            entries_.emplace_back(DateKey(entry.year, entry.month, entry.day), entry.enabled);
        }
    }
    // Stable: of entries for one date the first in the list stays first, and decides.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    active_ = true;
    gPlanIndex = this;
}

PlanClosedDatesIndex::~PlanClosedDatesIndex() {
    if (active_) {
        gPlanIndex = previous_;
    }
}

std::optional<int32_t> PlanClosedDatesIndex::Find(const LocalDay& day) const {
    const int64_t key = DateKey(day.year, day.month, day.day);
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const auto& entry, int64_t k) { return entry.first < k; });
    if (found == entries_.end() || found->first != key) {
        return std::nullopt;
    }
    return found->second;
}

ClinicHolidaysIndex::ClinicHolidaysIndex() : months_(13), previous_(gClinicIndex) {
    for (const MyDateClass& entry : gHolidays.dateList) {
        // An entry of no month 1 to 12 matches no day.
        if (entry.month >= 1 && entry.month <= 12) {
            months_[static_cast<std::size_t>(entry.month)].push_back(&entry);
        }
    }
    gClinicIndex = this;
}

ClinicHolidaysIndex::~ClinicHolidaysIndex() {
    gClinicIndex = previous_;
}

const std::vector<const MyDateClass*>& ClinicHolidaysIndex::OfMonth(int32_t month) const {
    return months_[static_cast<std::size_t>(month >= 1 && month <= 12 ? month : 0)];
}

bool MatchesHolidayRule(const MyDateClass& entry, const LocalDay& day) {
    // Month first: it rejects almost every entry of a list.
    if (entry.month != day.month || (entry.year != 0 && entry.year != day.year)) {
        return false;
    }
    if (entry.schedule == MyDateClass::kFixedDate) {
        return entry.day == day.day;
    }
    if (entry.schedule < 1 || entry.schedule > 7 || entry.schedule != day.weekday) {
        return false;
    }
    const int32_t n = entry.day;
    if (n >= 5) {
        return day.IsLastWeekdayOfMonth();
    }
    // The n-th such weekday lies on days 7n - 6 to 7n; n of 0 or less never matches.
    const int64_t offset = int64_t{day.day} - 7 * int64_t{n};
    return offset > -7 && offset <= 0;
}

bool MatchesSpecificDate(const MyDateClass& entry, const LocalDay& day) {
    return entry.schedule == MyDateClass::kSpecificDate && entry.day == day.day &&
           entry.month == day.month && entry.year == day.year;
}

int32_t GetDayStatusOfDay(const RegimenClass& course, const LocalDay& day) {
    if (!WeekdayOn(course.dayEnabled, day.weekday)) {
        return kNoTreatment;
    }
    // The first match decides: clinic specific dates, then the plan's closed dates, then the
    // clinic's fixed dates and weekday rules. One pass over the clinic's list serves both.
    const MyDateClass* firstRule = nullptr;
    const auto consider = [&day, &firstRule](const MyDateClass& entry) {
        if (MatchesSpecificDate(entry, day)) {
            return true;
        }
        if (firstRule == nullptr && MatchesHolidayRule(entry, day)) {
            firstRule = &entry;
        }
        return false;
    };
    if (gClinicIndex != nullptr) {
        for (const MyDateClass* entry : gClinicIndex->OfMonth(day.month)) {
            if (consider(*entry)) {
                return entry->enabled;
            }
        }
    } else {
        for (const MyDateClass& entry : gHolidays.dateList) {
            if (consider(entry)) {
                return entry.enabled;
            }
        }
    }
    if (gPlanIndex != nullptr) {
        if (const std::optional<int32_t> closed = gPlanIndex->Find(day)) {
            return *closed;
        }
    } else {
        for (const MyDateClass& entry : gPlanHolidays.dateList) {
            if (MatchesSpecificDate(entry, day)) {
                return entry.enabled;
            }
        }
    }
    return firstRule != nullptr ? firstRule->enabled : 0;
}

int32_t GetDayStatus(const RegimenClass& course, const DateTime& date) {
    LocalDay::RefreshTimeZone();
    return GetDayStatusOfDay(course, LocalDay::Of(date.SecondsFrom1970()));
}

int32_t GetHolidayCode(const DateTime& date, const std::array<bool, 7>& clinicWeek) {
    LocalDay::RefreshTimeZone();
    const LocalDay day = LocalDay::Of(date.SecondsFrom1970());
    const int32_t offDay = WeekdayOn(clinicWeek, day.weekday) ? 0 : 3;
    for (const MyDateClass& entry : gHolidays.dateList) {
        if (MatchesHolidayRule(entry, day)) {
            // A closed code outside 0 to 2 read from a file passes through unchanged.
            return static_cast<int32_t>(
                std::min<int64_t>(int64_t{entry.enabled} + offDay, INT32_MAX));
        }
    }
    return offDay;
}

std::string GetMonthHolidayNames(int32_t month, int32_t year) {
    std::string names;
    int32_t count = 0;
    for (const MyDateClass& entry : gHolidays.dateList) {
        if ((entry.year == 0 || entry.year == year) && entry.month == month &&
            entry.schedule < MyDateClass::kSpecificDate) {
            if (count > 0) {
                names += ", ";
            }
            names += entry.name;
            ++count;
        }
    }
    return names;
}
