#include "engine/Repopulation.h"

#include "base/CivilDays.h"
#include "base/NumericGuards.h"
#include "engine/FractionatedBED.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t kTimelineSlots = Plan::kCourseSlots;

// Noon of the instant's local calendar day, counted as if every day had 86400 seconds:
// differences of such values are whole days, whatever clock changes or time of day lie between
// two dates. The day is read as the schedule reads it.
double LocalNoonSeconds(double instant) {
    const LocalDay day = LocalDay::Of(instant);
    return static_cast<double>(DaysFromCivil(day.year, day.month, day.day)) * 86400 + 43200;
}

double RepopulationRate(const RegimenClass& course, const Tissue& tissue) {
    if (tissue.useK) {
        return course.biology.k;
    }
    const double alphaTpot = course.biology.Alpha * course.biology.Tpot;
    return alphaTpot > 0 ? 0.693 / alphaTpot : 0;
}

} // namespace

void UpdateCourseCorrections(RegimenClass& course, double treatmentStart, const Tissue& tissue,
                             const Plan& plan) {
    course.AcutePC = CalcRepopulation(course, treatmentStart, tissue);
    course.LateRC = CalcLateRecovery(course, treatmentStart, plan);
}

double CalcRepopulation(const RegimenClass& course, double treatmentStart, const Tissue& tissue) {
    LocalDay::RefreshTimeZone();
    const double T = GetElapsedDays(course, tissue);
    double days = 0;
    if (treatmentStart > 0) {
        const double kickOff =
            LocalNoonSeconds(treatmentStart) + course.biology.Tk * kSecondsPerDay;
        const double start = LocalNoonSeconds(course.startDate.SecondsFrom1970());
        const double end = start + T * kSecondsPerDay;
        if (kickOff >= end) {
            days = 0;
        } else if (kickOff < start) {
            // Repopulation already under way: the whole course, the break before it, one day.
            days = T + course.gap + 1;
        } else {
            days = T - (kickOff - start) / kSecondsPerDay;
        }
    }
    if (!(days > 0)) {
        return 0;
    }
    return FiniteOrZero(RepopulationRate(course, tissue) * days);
}

double CalcLateRecovery(const RegimenClass& course, double treatmentStart, const Plan& plan) {
    if (!course.biology.useLateRepair || !(treatmentStart > 0)) {
        return 0;
    }
    LocalDay::RefreshTimeZone();
    const double end =
        LocalNoonSeconds(course.startDate.SecondsFrom1970()) + course.numDays * kSecondsPerDay;
    // The next course is the one of slots 1 to 7 that counts in the plan (included, not a
    // simulation, as the plan's own time rules take them) and starts soonest after the end.
    double shortestBreak = 0;
    bool found = false;
    for (int32_t slot = 1; slot <= 7; ++slot) {
        if (slot == course.courseNum) {
            continue;
        }
        const RegimenClass& other = plan.courses[static_cast<size_t>(slot)];
        if (!other.include || other.simulation) {
            continue;
        }
        const double gap = LocalNoonSeconds(other.startDate.SecondsFrom1970()) - end;
        if (gap > 0 && (!found || gap < shortestBreak)) {
            shortestBreak = gap;
            found = true;
        }
    }
    const double breakDays = found ? shortestBreak / kSecondsPerDay : 0;
    const double recovered = FiniteOrZero(course.biology.LateRepair * breakDays / 365.25);
    return std::clamp(recovered, 0.0, 1.0);
}

namespace {

// One course of the plan's time line: its slot and its days, counted as local calendar days.
struct TimelineEntry {
    int32_t slot = 0;
    double startDay = 0; // day number of the first treatment day
    double gapEnd = 0;   // the day after the last treatment day: start + numDays
    double repopEnd = 0; // the end of the overall time repopulation counts: start + T
    double rate = 0;     // Gy of acute BED a day past the kick-off
    double Tk = 0;       // days from the plan's first treatment day to the kick-off
};

double DayNumber(double instant) {
    return (LocalNoonSeconds(instant) - 43200) / 86400;
}

TimelineEntry EntryOf(const RegimenClass& course, int32_t slot, const Tissue& tissue) {
    TimelineEntry entry;
    entry.slot = slot;
    entry.startDay = DayNumber(course.startDate.SecondsFrom1970());
    entry.gapEnd = entry.startDay + course.numDays;
    entry.repopEnd = entry.startDay + GetElapsedDays(course, tissue);
    entry.rate = RepopulationRate(course, tissue);
    entry.Tk = course.biology.Tk;
    return entry;
}

bool CountsInPlan(const RegimenClass& course) {
    return course.include && !course.simulation;
}

// The courses of a time line in date order, by first treatment day, then by slot: at most one
// entry a slot, kept in place. Each entry's preceding end and gap (EndBefore, GapOf) are asked for
// again and again; Finish works them out once for the entries inserted so far, and until it is
// called again after an Insert they are worked out at each asking.
class Timeline {
public:
    void Insert(const TimelineEntry& entry) {
        size_t i = size_;
        while (i > 0 && Later(entries_[i - 1], entry)) {
            entries_[i] = entries_[i - 1];
            --i;
        }
        entries_[i] = entry;
        ++size_;
        finished_ = false;
    }
    void Finish() {
        for (size_t i = 0; i < size_; ++i) {
            double end = 0;
            follows_[i] = EndBeforeOf(i, end);
            endBefore_[i] = end;
            gap_[i] = GapOfEntry(i);
        }
        finished_ = true;
    }
    size_t size() const { return size_; }
    const TimelineEntry& operator[](size_t i) const { return entries_[i]; }

    // The end (start + numDays) of the treatment that precedes entry i in time: the latest end
    // of the courses that start strictly before it. False for a course of the first treatment
    // day, which follows none; courses that start on its own day are beside it, not before it.
    bool EndBefore(size_t i, double& end) const {
        if (!finished_) {
            return EndBeforeOf(i, end);
        }
        if (follows_[i]) {
            end = endBefore_[i];
        }
        return follows_[i];
    }
    // Whole days without treatment between the courses that start before entry i and entry i.
    int32_t GapOf(size_t i) const { return finished_ ? gap_[i] : GapOfEntry(i); }

private:
    static bool Later(const TimelineEntry& a, const TimelineEntry& b) {
        return a.startDay != b.startDay ? a.startDay > b.startDay : a.slot > b.slot;
    }
    bool EndBeforeOf(size_t i, double& end) const {
        bool found = false;
        for (size_t j = 0; j < i && entries_[j].startDay < entries_[i].startDay; ++j) {
            if (!found || entries_[j].gapEnd > end) {
                end = entries_[j].gapEnd;
                found = true;
            }
        }
        return found;
    }
    int32_t GapOfEntry(size_t i) const {
        double end = 0;
        if (!EndBeforeOf(i, end)) {
            return 0;
        }
        const double days = std::round(entries_[i].startDay - end);
        return days > 0 ? static_cast<int32_t>(std::min(days, 1.0e9)) : 0;
    }
    std::array<TimelineEntry, kTimelineSlots> entries_{};
    size_t size_ = 0;
    bool finished_ = false;
    std::array<bool, kTimelineSlots> follows_{};
    std::array<double, kTimelineSlots> endBefore_{};
    std::array<int32_t, kTimelineSlots> gap_{};
};

// Every slot's days and the plan's time line, worked out once for all the time rules of one
// evaluation: the rules ask for the time line of each slot, which is the same line for every slot
// but an included simulation's.
struct PlanDays {
    std::array<TimelineEntry, kTimelineSlots> entry{};
    std::array<bool, kTimelineSlots> counts{}; // counts in the plan
    std::array<bool, kTimelineSlots> included{};
    Timeline line; // the courses that count, in date order
};

PlanDays DaysOfPlan(const Plan& plan, const Tissue& tissue) {
    LocalDay::RefreshTimeZone();
    PlanDays days;
    for (int32_t s = 0; s < kTimelineSlots; ++s) {
        const RegimenClass& course = plan.courses[static_cast<size_t>(s)];
        const auto i = static_cast<size_t>(s);
        days.included[i] = course.include;
        days.counts[i] = CountsInPlan(course);
        if (course.include) {
            days.entry[i] = EntryOf(course, s, tissue);
        }
        if (days.counts[i]) {
            days.line.Insert(days.entry[i]);
        }
    }
    days.line.Finish();
    return days;
}

// The courses that count in the plan, and `slot` with them when it is an included simulation:
// the plan's line itself, or that line with the simulation put in `scratch`.
const Timeline& TimelineWith(const PlanDays& days, int32_t slot, Timeline& scratch) {
    const auto i = static_cast<size_t>(slot);
    if (slot < 0 || slot >= kTimelineSlots || days.counts[i] || !days.included[i]) {
        return days.line;
    }
    scratch = days.line;
    scratch.Insert(days.entry[i]);
    scratch.Finish();
    return scratch;
}

size_t PositionOf(const Timeline& line, int32_t slot) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i].slot == slot) {
            return i;
        }
    }
    return line.size();
}

// Of two courses that start on the same day, the one that takes that day's stretch first: the
// one that ends last (the other lies within it), then the one of the larger rate, of the earlier
// kick-off, of the lower slot.
bool OrderedBefore(const TimelineEntry& a, const TimelineEntry& b) {
    if (a.repopEnd != b.repopEnd) {
        return a.repopEnd > b.repopEnd;
    }
    if (a.rate != b.rate) {
        return a.rate > b.rate;
    }
    if (a.Tk != b.Tk) {
        return a.Tk < b.Tk;
    }
    return a.slot < b.slot;
}

} // namespace

namespace {

// The rules of one included course, on its own time line (TimelineWith).

int32_t GapIn(const Timeline& line, int32_t slot) {
    const size_t i = PositionOf(line, slot);
    return i < line.size() ? line.GapOf(i) : 0;
}

double RepopulationShareIn(const Timeline& line, int32_t slot, double treatmentStart) {
    if (!(treatmentStart > 0)) {
        return 0;
    }
    const size_t i = PositionOf(line, slot);
    if (i == line.size()) {
        return 0;
    }
    // The days of the plan's overall time that end with this course: from the end of the
    // overall time of the courses before it (its own start for the first course) to its own end,
    // beyond the kick-off. Of the courses that start on one day, the one that ends last takes
    // that day's stretch (OrderedBefore; the others lie within it and take none), charged at the
    // largest rate among them from the earliest of their kick-offs, so that the slots they are
    // in change nothing.
    const TimelineEntry& own = line[i];
    double from = own.startDay;
    bool anyBefore = false;
    double rate = 0;
    double Tk = own.Tk;
    for (size_t j = 0; j < line.size(); ++j) {
        const TimelineEntry& other = line[j];
        if (other.startDay < own.startDay) {
            from = anyBefore ? std::max(from, other.repopEnd) : other.repopEnd;
            anyBefore = true;
        } else if (other.startDay == own.startDay) {
            rate = std::max(rate, other.rate);
            Tk = std::min(Tk, other.Tk);
        }
    }
    for (size_t j = 0; j < line.size(); ++j) {
        if (j != i && line[j].startDay == own.startDay && OrderedBefore(line[j], own)) {
            from = std::max(from, line[j].repopEnd);
        }
    }
    // The kick-off counts from the first treatment day of the plan's time line.
    const double kickOff = line[0].startDay + Tk;
    const double repopulating = own.repopEnd - std::max(from, kickOff);
    if (!(repopulating > 0)) {
        return 0;
    }
    return FiniteOrZero(rate * repopulating);
}

// The break after an included course: the gap of the first course after it that starts after
// a break, when the treatment before that course ends with this one, so that no other course runs
// on past its end. Every course that ends on that day recovers over the break.
int32_t BreakAfterIn(const Timeline& line, int32_t slot) {
    const size_t i = PositionOf(line, slot);
    for (size_t j = i + 1; j < line.size(); ++j) {
        double end = 0;
        if (line[j].startDay > line[i].startDay && line.EndBefore(j, end) &&
            end == line[i].gapEnd && line.GapOf(j) > 0) {
            return line.GapOf(j);
        }
    }
    return 0;
}

double LateRecoveryIn(const RegimenClass& course, const Timeline& line, int32_t slot,
                      double treatmentStart) {
    if (!(treatmentStart > 0) || !course.biology.useLateRepair) {
        return 0;
    }
    const double breakDays = BreakAfterIn(line, slot);
    const double recovered = FiniteOrZero(course.biology.LateRepair * breakDays / 365.25);
    return std::clamp(recovered, 0.0, 1.0);
}

void SetGaps(Plan& plan, const PlanDays& days) {
    Timeline scratch;
    for (int32_t slot = 0; slot < kTimelineSlots; ++slot) {
        RegimenClass& course = plan.courses[static_cast<size_t>(slot)];
        course.gap = days.included[static_cast<size_t>(slot)]
                         ? GapIn(TimelineWith(days, slot, scratch), slot)
                         : 0;
    }
}

void SetCorrections(Plan& plan, const PlanDays& days, double treatmentStart, const Tissue& tissue) {
    Timeline scratch;
    for (int32_t slot = 0; slot < kTimelineSlots; ++slot) {
        RegimenClass& course = plan.courses[static_cast<size_t>(slot)];
        if (days.included[static_cast<size_t>(slot)]) {
            const Timeline& line = TimelineWith(days, slot, scratch);
            course.AcutePC = RepopulationShareIn(line, slot, treatmentStart);
            course.LateRC = LateRecoveryIn(course, line, slot, treatmentStart);
        } else {
            // A course left out of the plan is a course of its own, from its own start.
            course.AcutePC = CalcRepopulation(course, course.startDate.SecondsFrom1970(), tissue);
            course.LateRC = 0;
        }
    }
}

} // namespace

int32_t LateRecoveryBreakDays(const Plan& plan, int32_t slot, const Tissue& tissue) {
    if (slot < 0 || slot >= kTimelineSlots || !plan.courses[static_cast<size_t>(slot)].include) {
        return 0;
    }
    const PlanDays days = DaysOfPlan(plan, tissue);
    Timeline scratch;
    return BreakAfterIn(TimelineWith(days, slot, scratch), slot);
}

void UpdatePlanGaps(Plan& plan, const Tissue& tissue) {
    SetGaps(plan, DaysOfPlan(plan, tissue));
}

void UpdatePlanCorrections(Plan& plan, double treatmentStart, const Tissue& tissue) {
    SetCorrections(plan, DaysOfPlan(plan, tissue), treatmentStart, tissue);
}

void UpdatePlanTimeRules(Plan& plan, double treatmentStart, const Tissue& tissue) {
    const PlanDays days = DaysOfPlan(plan, tissue);
    SetGaps(plan, days);
    SetCorrections(plan, days, treatmentStart, tissue);
}

SolverTarget LateRecoveryTarget(const RegimenClass& course, double target, bool acute,
                                const Tissue& tissue) {
    if (acute) {
        return {target, course.AcutePC};
    }
    if (tissue.includeRepopulation && tissue.bioModel == BioModel::BED) {
        const double kept = 1 - course.LateRC;
        return {kept > 0 ? FiniteOrZero(target / kept) : 0.0, 0.0};
    }
    return {target, course.LateRC};
}

double LateRecoveredBED(const RegimenClass& course, double bed) {
    return FiniteOrZero((1 - course.LateRC) * bed);
}
