/*
 * Works out a course that makes up the BED an interrupted plan still lacks against its intended
 * course, and can write it into a free plan slot. InitMakeupChoices proposes the inputs from the
 * marks and dates in gCourses, CalculateMakeup solves them into gMakeupCourse and a MakeupResult,
 * and InstallMakeup copies the solved course into gCourses. InstallMakeup reads gMakeupCourse, so
 * it has to follow a CalculateMakeup call made with the same choices. The BED still lacking comes
 * from gTotalAcuteBED and gTotalLateBED, so the plan must be recalculated before the calculation.
 */
#include "engine/MakeupCourse.h"

#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/NumericGuards.h"
#include "engine/PlotMath.h"
#include "engine/RegimenClass.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "schedule/LocalDay.h"
#include "schedule/NextTreatmentDay.h"
#include "schedule/NoonDates.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Slots run from 0 to 7. InitMakeupCourse also has the literals 7 and 6, which must change
// together with this count.
constexpr int32_t kSlots = 8;

// Does no range check: an index from outside has to pass IsSlot first.
RegimenClass& Slot(int32_t slot) {
    return gCourses[static_cast<std::size_t>(slot)];
}

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kSlots;
}

bool Marked(const RegimenClass& course, bool acute) {
    return acute ? course.AcuteIntended : course.LateIntended;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so a leap day falls at its end and the month formula needs
    // no leap test. For 1970-03-01 the day of the year is 0 and the result is 59, the 31 + 28 days
    // of January and February.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero; taking off 399 first makes it round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t LocalDayNumber(double instant) {
    const LocalDay day = LocalDay::Of(instant);
    return DaysFromCivil(day.year, day.month, day.day);
}

// Noon of the day `days` calendar days after the day of `instant`.
double NoonDaysAfter(double instant, int64_t days) {
    // Noon of the first day, then whole day steps from noon: a clock change moves no step out of
    // its day, and GetNoonOf puts the result back on noon.
    const double noon = GetNoonOf(instant).SecondsFrom1970();
    return GetNoonOf(noon + static_cast<double>(days) * gSecondsPerDay).SecondsFrom1970();
}

// The latest end of an included course not before the intended course's start, and its slot.
struct DeliveredEnd {
    double end = 0;
    int32_t slot = 0;
};
DeliveredEnd LatestDeliveredEnd(int32_t intendedCourseNum) {
    // The intended course's start and slot 0 stand when no included course ends on or after that
    // start, so slot 0 alone does not prove that course 0 was delivered.
    DeliveredEnd latest{Slot(intendedCourseNum).startDate.SecondsFrom1970(), 0};
    for (int32_t j = 0; j < kSlots; ++j) {
        const RegimenClass& course = Slot(j);
        // With equal ends the higher slot wins, because the comparison accepts equality.
        if (course.include && course.endDate.SecondsFrom1970() >= latest.end) {
            latest = {course.endDate.SecondsFrom1970(), j};
        }
    }
    return latest;
}

std::string Digits(int64_t value) {
    return std::to_string(value);
}

bool KnownModality(int32_t type) {
    // A range test on the enum values: a modality added inside the range also needs a case in
    // SolveMakeup, or its dose of 0 is refused as kNoDose.
    return type >= CourseType::EBRT && type <= CourseType::SBRT;
}

// Solves M for its target by its modality; the dose per fraction (per implant for LDR), or the
// initial dose rate of a permanent implant.
double SolveMakeup(const RegimenClass& M, bool acute) {
    const double ab = GetABRatio(acute);
    const int32_t model = GetBEDModel(acute);
    const double DT = GetDT(acute);
    const double DTk = GetDTk(acute);
    const double target = M.targetBED;
    switch (M.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        return CalcPlotDpF(M, target, M.Alpha, ab, model, DT, DTk, acute);
    case CourseType::LDR: {
        // The implant solvers take the correction as a separate argument. For the late effect,
        // with repopulation on and the BED model, the recovery is moved into the target instead: a
        // target of 40 with LateRC 0.2 becomes 40 / 0.8 = 50 with correction 0.
        const SolverTarget t = LateRecoveryTarget(M, target, acute);
        return CalcLDRDose(M, t.target, t.correction, ab);
    }
    case CourseType::Perm: {
        const SolverTarget t = LateRecoveryTarget(M, target, acute);
        return CalcPermDoseRate(M, t.target, t.correction, ab);
    }
    default:
        return 0;
    }
}

// Reads AcutePC or LateRC from the course, so both must be set before the text is built.
std::string CorrectionText(const RegimenClass& M, bool acute) {
    if (!gIncludeRepopulation) {
        return {};
    }
    const std::string ab = FormatNumber(GetABRatio(acute), "##.0");
    if (acute) {
        return ", Repop.=" + FormatNumber(M.AcutePC, "###.00") + " Gy(" + ab + ")";
    }
    // The late value is the share of late BED recovered, a fraction and not Gy.
    return ", Repop.=" + FormatNumber(M.LateRC, "0.00") + "(" + ab + ")";
}

} // namespace

bool HasIntendedCourse(bool acute) {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Marked(Slot(i), acute)) {
            return true;
        }
    }
    return false;
}

// Without a marked course the first one left out of the plan is taken, and slot 0 when all are
// included.
int32_t InitIntendedCourse(bool acute) {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Marked(Slot(i), acute)) {
            return i;
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        if (!Slot(i).include) {
            return i;
        }
    }
    return 0;
}

// Accepts any number, so the -1 of InitMakeupCourse can be passed in and gives false. The intended
// course is never free, as installing there would overwrite the prescription being made up.
bool IsFreeMakeupSlot(int32_t slot, int32_t intendedCourseNum) {
    return IsSlot(slot) && slot != intendedCourseNum && !Slot(slot).include;
}

int32_t InitMakeupCourse(int32_t intendedCourseNum) {
    // The slot after the last included course, slot 7 when none is included, never beyond 7.
    int32_t preferred = 7;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Slot(i).include) {
            // Later slots overwrite earlier ones, so the last included course decides: with 0 and
            // 2 included the search starts at 3.
            preferred = std::min(i, 6) + 1;
        }
    }
    for (int32_t i = preferred; i < kSlots; ++i) {
        if (IsFreeMakeupSlot(i, intendedCourseNum)) {
            return i;
        }
    }
    // Nothing is free from the preferred slot on, so an unused slot between or before the included
    // courses will do.
    for (int32_t i = 0; i < kSlots; ++i) {
        if (IsFreeMakeupSlot(i, intendedCourseNum)) {
            return i;
        }
    }
    return -1;
}

// Proposes the intended fractions less those of the other included courses: 30 intended with 12
// and 10 delivered leaves 8. When as many or more were delivered, the clamp gives 1.
int32_t InitNumFractions(int32_t intendedCourseNum) {
    if (!IsSlot(intendedCourseNum)) {
        return 1;
    }
    int64_t n = GetNumFractions(Slot(intendedCourseNum));
    for (int32_t i = 0; i < kSlots; ++i) {
        if (i != intendedCourseNum && Slot(i).include) {
            n -= GetNumFractions(Slot(i));
        }
    }
    return ClampMakeupFractions(n);
}

// The intended course number must be a valid slot here. The makeup slot may be -1, and the
// intended course's treatment days are then used.
double InitMakeupStartDate(int32_t intendedCourseNum, int32_t makeupCourseNum) {
    const double t = LatestDeliveredEnd(intendedCourseNum).end;
    const RegimenClass& receiver =
        Slot(IsSlot(makeupCourseNum) ? makeupCourseNum : intendedCourseNum);
    const double next = GetNextTreatmentDay(receiver, t, receiver.TxDaysPerWk);
    // No treatment day within the search bound: the day after.
    return next > 0 ? GetNoonOf(next).SecondsFrom1970() : NoonDaysAfter(t, 1);
}

MakeupChoices InitMakeupChoices(bool plansAcute) {
    int acuteMarks = 0;
    int lateMarks = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        acuteMarks += Slot(i).AcuteIntended ? 1 : 0;
        lateMarks += Slot(i).LateIntended ? 1 : 0;
    }
    MakeupChoices choices;
    // Marks for one effect alone decide which effect is made up; marks for both or for neither
    // leave it to plansAcute.
    if (acuteMarks > 0 && lateMarks == 0) {
        choices.makeupAcute = true;
    } else if (acuteMarks == 0 && lateMarks > 0) {
        choices.makeupAcute = false;
    } else {
        choices.makeupAcute = plansAcute;
    }
    // The order matters: the intended course depends on the effect, the makeup slot on the
    // intended course, and the start date on both.
    choices.intendedCourseNum = InitIntendedCourse(choices.makeupAcute);
    choices.makeupCourseNum = InitMakeupCourse(choices.intendedCourseNum);
    choices.selectedDate = InitMakeupStartDate(choices.intendedCourseNum, choices.makeupCourseNum);
    choices.makeupFractions = InitNumFractions(choices.intendedCourseNum);
    choices.makeupThreshold = ClampMakeupThreshold(gPrefs.makeupThreshold);
    return choices;
}

double ClampMakeupThreshold(double percent) {
    // std::clamp would hand a NaN back unchanged, so non-finite values get the default before it.
    if (!std::isfinite(percent)) {
        return 15;
    }
    return std::clamp(percent, kMinMakeupThreshold, kMaxMakeupThreshold);
}

// Takes 64 bits so that the value is limited before it is narrowed.
int32_t ClampMakeupFractions(int64_t fractions) {
    return static_cast<int32_t>(std::clamp<int64_t>(fractions, 1, kMaxFractions));
}

// Counts changes of local date, not elapsed hours: 23:00 to 01:00 the next day is 1. The result is
// negative when `to` lies on an earlier day.
int64_t CalendarDaysBetween(double from, double to) {
    LocalDay::RefreshTimeZone();
    return LocalDayNumber(to) - LocalDayNumber(from);
}

// Uses the same rule as CalculateMakeup, so a change to one belongs in the other; a surplus or a
// non-finite difference gives 0.
double MakeupBEDToGive(const MakeupChoices& choices) {
    if (!IsSlot(choices.intendedCourseNum)) {
        return 0;
    }
    const RegimenClass& I = Slot(choices.intendedCourseNum);
    const double left =
        choices.makeupAcute ? I.AcuteBED - gTotalAcuteBED : I.LateBED - gTotalLateBED;
    return std::isfinite(left) && left > 0 ? left : 0;
}

uint32_t MakeupWarningColor(double dose, double intended, double thresholdPercent) {
    // The limits themselves count as within tolerance: for 200 intended and 15 percent, 170 to 230
    // gets the OK colour.
    const double tolerance = thresholdPercent * intended / 100;
    if (dose < intended - tolerance) {
        return kMakeupLowColor;
    }
    if (dose > intended + tolerance) {
        return kMakeupHighColor;
    }
    return kMakeupOkColor;
}

// Overwrites gMakeupCourse on each call, also when the result is a refusal. The plan courses are
// only read.
MakeupResult CalculateMakeup(const MakeupChoices& choices) {
    MakeupResult result;
    const int32_t intended = IsSlot(choices.intendedCourseNum) ? choices.intendedCourseNum : 0;
    const RegimenClass& I = Slot(intended);
    RegimenClass& M = gMakeupCourse;
    const bool acute = choices.makeupAcute;
    // Copied before anything is decided, so that both branches below start from the intended
    // course's biology and schedule.
    I.Copy(M, false);

    const std::string slotText =
        "Course #" +
        (IsSlot(choices.makeupCourseNum) ? Digits(choices.makeupCourseNum + 1) : std::string("?")) +
        ": ";
    const double left = acute ? I.AcuteBED - gTotalAcuteBED : I.LateBED - gTotalLateBED;
    result.makeupBED = std::isfinite(left) && left > 0 ? left : 0;

    // Written as a negation so that NaN lands here too. A difference of exactly 0 goes through the
    // full calculation and is refused further down.
    if (!(left >= 0)) {
        // Nothing to make up: zero dose in one fraction, the rest as copied.
        M.RxFrac = 0;
        M.numFractions = 1;
        result.refusal = MakeupRefusal::kNothingToMake;
    } else {
        M.include = true;
        M.simulation = false;
        M.planComplete = false;
        M.targetBED = result.makeupBED;
        M.matchTR = false;
        M.autoStart = false;
        M.type = I.type;
        M.doseTxPct = I.doseTxPct;
        M.doseRxPct = I.doseRxPct;
        M.name = "Makeup for " + I.name;
        M.numFractions = ClampMakeupFractions(choices.makeupFractions);
        M.RxFrac = 1.0;
        M.startDate = GetNoonOf(choices.selectedDate);
        // One fraction ends on its start day, hence the minus one.
        M.endDate = DateTime(NoonDaysAfter(M.startDate.SecondsFrom1970(), M.numFractions - 1));
        UpdateNumDays(M);

        const DeliveredEnd latest = LatestDeliveredEnd(intended);
        result.lastIncludedCourse = latest.slot;
        // Counts the days strictly between the two dates: an end on the 5th and a start on the 8th
        // give 3 - 1 = 2. A start on or before the last delivered day gives 0.
        M.gap = static_cast<int32_t>(std::max<int64_t>(
            0, CalendarDaysBetween(latest.end, M.startDate.SecondsFrom1970()) - 1));

        // The kick-off time is not subtracted: repopulation is taken as already under way, over
        // the break, the course and one more day. A gap of 2 and 5 days of treatment give 8 days;
        // with Tpot 5 and Alpha 0.3 the rate is 0.693 / 1.5 = 0.462, so AcutePC is about 3.7.
        const int64_t days = static_cast<int64_t>(M.gap) + M.numDays + 1;
        double rate = 0;
        if (gUseK) {
            rate = M.k;
        } else if (M.Tpot * M.Alpha > 0) {
            rate = 0.693 / (M.Tpot * M.Alpha);
        }
        M.AcutePC = days > 0 ? FiniteOrZero(rate * static_cast<double>(days)) : 0;
        // Needs the start date and numDays set above, and must itself come before SolveMakeup,
        // which reads both corrections.
        M.LateRC = CalcLateRecovery(M, I.startDate.SecondsFrom1970());

        if (KnownModality(M.type)) {
            UpdateNumDays(M);
        }
        const double solved = SolveMakeup(M, acute);
        // For a permanent implant the solver's answer is an initial dose rate, so it goes to
        // doseRate and not to RxFrac.
        if (M.type == CourseType::Perm) {
            M.doseRate = FiniteOrZero(solved);
            result.doseRate = M.doseRate;
            result.totalDose = PermTotalDose(M);
        } else if (KnownModality(M.type)) {
            M.RxFrac = FiniteOrZero(solved);
        }
        // The first reason that applies is reported. The dose test looks at the raw solver value,
        // since the stored one has already had non-finite results turned into 0.
        if (!KnownModality(M.type)) {
            result.refusal = MakeupRefusal::kNoModality;
        } else if (!(result.makeupBED > 0)) {
            result.refusal = MakeupRefusal::kNothingToMake;
        } else if (!(std::isfinite(solved) && solved > 0)) {
            result.refusal = MakeupRefusal::kNoDose;
        }
    }
    // A missing slot is reported only when the dose itself is usable, so it never hides another
    // refusal.
    if (result.refusal == MakeupRefusal::kNone &&
        !IsFreeMakeupSlot(choices.makeupCourseNum, intended)) {
        result.refusal = MakeupRefusal::kNoFreeSlot;
    }

    // The proposal line and its colour.
    const std::string tail = ", Gap=" + Digits(M.gap) + CorrectionText(M, acute);
    switch (result.refusal) {
    case MakeupRefusal::kNoFreeSlot:
        result.proposal = "No free course to receive the makeup: leave one course out of the plan";
        break;
    case MakeupRefusal::kNoModality:
        result.proposal = slotText + "no makeup for this modality";
        break;
    case MakeupRefusal::kNoDose:
        result.proposal = slotText + "no dose reaches the BED to make up";
        break;
    // Also reached for kNothingToMake, which shows its figures in the fraction form for every
    // modality.
    default:
        if (M.type == CourseType::Perm && result.refusal == MakeupRefusal::kNone) {
            result.proposal = slotText + FormatNumber(result.doseRate, "###.00") +
                              " cGy/hr initial, " + FormatNumber(result.totalDose, "#####") +
                              " cGy total" + tail;
        } else {
            result.proposal = slotText + Digits(M.numFractions) + " x " +
                              FormatNumber(M.RxFrac, "###.0") + " cGy" + tail;
        }
        break;
    }
    if (M.type == CourseType::Perm) {
        result.color = MakeupWarningColor(result.doseRate, I.doseRate, choices.makeupThreshold);
    } else {
        // Both at the treated point: the makeup course carries the intended percentages.
        result.color = MakeupWarningColor(GetTxDpF(M), GetTxDpF(I), choices.makeupThreshold);
    }
    return result;
}

// Halves round away from zero, as 181.25 to 181.3; a non-finite dose becomes 0.
double RoundToTenth(double v) {
    return std::isfinite(v) ? std::round(v * 10) / 10 : 0;
}

// Returns false with the slot untouched when the result is a refusal or the slot is not free. The
// slot is tested again because courses may have been included since the calculation. The plan is
// not recalculated here, so the plan totals stay as they were until the caller does it.
bool InstallMakeup(const MakeupChoices& choices, const MakeupResult& result) {
    if (!result.CanInstall() ||
        !IsFreeMakeupSlot(choices.makeupCourseNum, choices.intendedCourseNum)) {
        return false;
    }
    const RegimenClass& M = gMakeupCourse;
    RegimenClass& S = Slot(choices.makeupCourseNum);
    S.startDate = GetNoonOf(choices.selectedDate);
    S.endDate = DateTime(NoonDaysAfter(S.startDate.SecondsFrom1970(), M.numFractions - 1));
    SetNumFractions(S, M.numFractions);
    // The percentages first, so the rounded dose lands at the same prescription point it was
    // solved for.
    S.doseRxPct = M.doseRxPct;
    S.doseTxPct = M.doseTxPct;
    S.RxFrac = RoundToTenth(M.RxFrac);
    S.include = true;
    S.name = M.name;
    S.type = M.type;
    S.EBRTLockedField = LockedField::Fractions;
    S.RBE = M.RBE;
    S.BID = M.BID;
    S.TxDaysPerWk = M.TxDaysPerWk;
    S.dayEnabled = M.dayEnabled;
    // Derived from the dayEnabled just copied, so it has to follow that line.
    S.numEnabledDays = S.CalcEnabledDays();
    S.time = M.time;
    S.Thalf = M.Thalf;
    S.isotope = M.isotope;
    S.simulation = false;
    // The marks are cleared so that later searches for the intended course do not find the makeup.
    S.AcuteIntended = false;
    S.LateIntended = false;
    if (M.type == CourseType::LDR) {
        // Taken from the rounded dose, so that rate times duration gives the dose stored in the
        // slot; a duration of 0 gives rate 0 instead of a division by zero.
        S.doseRate = M.time > 0 ? S.RxFrac / M.time : 0;
    } else if (M.type == CourseType::Perm) {
        S.doseRate = M.doseRate;
    }
    // Comes last because the total is computed from the fields set above.
    UpdateTotalDose(S);
    return true;
}
