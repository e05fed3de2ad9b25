#include "engine/Repopulation.h"

#include "engine/FractionatedBED.h"
#include "engine/NumericGuards.h"
#include "engine/RegimenClass.h"
#include "schedule/LocalDay.h"
#include "state/Globals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Noon of the instant's local calendar day, counted as if every day had 86400 seconds:
// differences of such values are whole days, whatever clock changes or time of day lie between
// two dates. The day is read as the schedule reads it.
double LocalNoonSeconds(double instant) {
    const LocalDay day = LocalDay::Of(instant);
    return static_cast<double>(DaysFromCivil(day.year, day.month, day.day)) * 86400 + 43200;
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
    LocalDay::RefreshTimeZone();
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
    LocalDay::RefreshTimeZone();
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

SolverTarget LateRecoveryTarget(const RegimenClass& course, double target, bool acute) {
    if (acute) {
        return {target, course.AcutePC};
    }
    if (gIncludeRepopulation && gBioModel == BioModel::BED) {
        const double kept = 1 - course.LateRC;
        return {kept > 0 ? FiniteOrZero(target / kept) : 0.0, 0.0};
    }
    return {target, course.LateRC};
}

double LateRecoveredBED(const RegimenClass& course, double bed) {
    return FiniteOrZero((1 - course.LateRC) * bed);
}
