#include "engine/Repopulation.h"

#include "engine/FractionatedBED.h"
#include "engine/NumericGuards.h"
#include "engine/RegimenClass.h"
#include "state/Globals.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// Noon of the instant's local calendar day, counted in local wall-clock seconds: differences
// of such values are whole days, whatever clock changes or time of day lie between two dates.
double LocalNoonSeconds(double instant) {
    // Beyond the years the C library handles sensibly the instant stays as it is.
    constexpr double kBound = 1e13;
    if (!(instant > -kBound && instant < kBound)) {
        return instant;
    }
    const std::time_t t = static_cast<std::time_t>(std::floor(instant));
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) {
        return instant;
    }
    const double wallClock = instant + static_cast<double>(parts.tm_gmtoff);
    return std::floor(wallClock / 86400) * 86400 + 43200;
}

double RepopulationRate(const RegimenClass& course) {
    if (gUseK) {
        return course.k;
    }
    const double alphaTpot = course.Alpha * course.Tpot;
    return alphaTpot > 0 ? 0.693 / alphaTpot : 0;
}

} // namespace

void UpdateCourseCorrections(RegimenClass& course, double treatmentStart) {
    course.AcutePC = CalcRepopulation(course, treatmentStart);
    course.LateRC = CalcLateRecovery(course, treatmentStart);
}

double CalcRepopulation(const RegimenClass& course, double treatmentStart) {
    const double T = GetElapsedDays(course);
    double days = 0;
    if (treatmentStart > 0) {
        const double kickOff = LocalNoonSeconds(treatmentStart) + course.Tk * gSecondsPerDay;
        const double start = LocalNoonSeconds(course.startDate.SecondsFrom1970());
        const double end = start + T * gSecondsPerDay;
        if (kickOff >= end) {
            days = 0;
        } else if (kickOff < start) {
            // Repopulation already under way: the whole course, the break before it, one day.
            days = T + course.gap + 1;
        } else {
            days = T - (kickOff - start) / gSecondsPerDay;
        }
    }
    if (!(days > 0)) {
        return 0;
    }
    return FiniteOrZero(RepopulationRate(course) * days);
}

double CalcLateRecovery(const RegimenClass& course, double treatmentStart) {
    if (!course.useLateRepair || !(treatmentStart > 0)) {
        return 0;
    }
    const double end =
        LocalNoonSeconds(course.startDate.SecondsFrom1970()) + course.numDays * gSecondsPerDay;
    // The next course is the included one of slots 1 to 7 that starts soonest after the end.
    double shortestBreak = 0;
    bool found = false;
    for (int32_t slot = 1; slot <= 7; ++slot) {
        if (slot == course.courseNum) {
            continue;
        }
        const RegimenClass& other = gCourses[static_cast<size_t>(slot)];
        if (!other.include) {
            continue;
        }
        const double gap = LocalNoonSeconds(other.startDate.SecondsFrom1970()) - end;
        if (gap > 0 && (!found || gap < shortestBreak)) {
            shortestBreak = gap;
            found = true;
        }
    }
    const double breakDays = found ? shortestBreak / gSecondsPerDay : 0;
    const double recovered = FiniteOrZero(course.LateRepair * breakDays / 365.25);
    return std::clamp(recovered, 0.0, 1.0);
}
