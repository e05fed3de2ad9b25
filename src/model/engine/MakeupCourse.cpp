#include "engine/MakeupCourse.h"

#include "base/CivilDays.h"
#include "base/NumericGuards.h"
#include "base/Palette.h"
#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "state/LocalDay.h"
#include "state/NextTreatmentDay.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kSlots = Plan::kCourseSlots;

const RegimenClass& Slot(const Plan& plan, int32_t slot) {
    return plan.courses[static_cast<std::size_t>(slot)];
}

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kSlots;
}

bool Marked(const RegimenClass& course, bool acute) {
    return acute ? course.AcuteIntended : course.LateIntended;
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
    return GetNoonOf(noon + static_cast<double>(days) * kSecondsPerDay).SecondsFrom1970();
}

// The latest end of an included course not before the intended course's start, and its slot.
struct DeliveredEnd {
    double end = 0;
    int32_t slot = 0;
};
DeliveredEnd LatestDeliveredEnd(int32_t intendedCourseNum, const Plan& plan) {
    DeliveredEnd latest{Slot(plan, intendedCourseNum).startDate.SecondsFrom1970(), 0};
    for (int32_t j = 0; j < kSlots; ++j) {
        const RegimenClass& course = Slot(plan, j);
        if (course.include && course.endDate.SecondsFrom1970() >= latest.end) {
            latest = {course.endDate.SecondsFrom1970(), j};
        }
    }
    return latest;
}

std::string Digits(int64_t value) {
    return std::to_string(value);
}

// The makeup's dose into a course: the dose per fraction (per implant for LDR, with the dose
// rate that goes with it), or the initial dose rate of a permanent implant.
void SetMakeupDose(RegimenClass& S, double dose, UserRadionuclide own) {
    if (S.type == CourseType::Perm) {
        S.doseRate = dose;
    } else {
        S.RxFrac = dose;
        if (S.type == CourseType::LDR) {
            S.doseRate = S.time > 0 ? S.RxFrac / S.time : 0;
        }
    }
    UpdateTotalDose(S, own);
}

} // namespace

void CopyMakeupBiology(RegimenClass& to, const RegimenClass& from) {
    to.biology = from.biology;
    to.RBE = from.RBE;
    to.Tgap = from.Tgap;
}

namespace {

// Writes M into the receiving course S as Accept installs it, at `dose`. S takes M's time and
// tissue parameters with its dose and schedule: the plan charges the makeup's days at the
// intended course's rate from the intended course's kick-off, whatever the slot held before.
void WriteMakeupInto(RegimenClass& S, const RegimenClass& M, double selectedDate, double dose,
                     UserRadionuclide own) {
    S.startDate = GetNoonOf(selectedDate);
    S.endDate = DateTime(NoonDaysAfter(S.startDate.SecondsFrom1970(), M.numFractions - 1));
    SetNumFractions(S, M.numFractions);
    S.doseRxPct = M.doseRxPct;
    S.doseTxPct = M.doseTxPct;
    S.RxFrac = M.RxFrac;
    S.include = true;
    S.name = M.name;
    S.type = M.type;
    S.EBRTLockedField = LockedField::Fractions;
    CopyMakeupBiology(S, M);
    S.BID = M.BID;
    S.TxDaysPerWk = M.TxDaysPerWk;
    S.dayEnabled = M.dayEnabled;
    S.numEnabledDays = S.CalcEnabledDays();
    S.time = M.time;
    S.isotope = M.isotope;
    S.simulation = false;
    S.AcuteIntended = false;
    S.LateIntended = false;
    SetMakeupDose(S, dose, own);
}

// What the installed course adds to the plan's total of the reactions, as CalcPlanTotals counts
// it, with its time corrections as they stand.
double ContributionOf(const RegimenClass& S, const Plan& plan, const Tissue& tissue,
                      UserRadionuclide own, bool acute) {
    double a = 0;
    double l = 0;
    CourseBEDsBeforeCorrections(S, tissue, own, plan, a, l);
    if (!CorrectionsApplied(tissue)) {
        return acute ? a : l;
    }
    return acute ? a - S.AcutePC : LateRecoveredBED(S, l);
}

// Installs M in the receiving slot of a copy of the plan, evaluates that copy by the
// plan's own rules and finds the dose at which its total of the reactions grows by the BED (TDF)
// to make up, less what the installation itself takes from the other courses (the late recovery
// of the course before the break). With the plan as its last recalculation left it, that total
// is the intended course's value. M takes the gap and time corrections the installed course
// gets. Returns the dose, or 0 when none reaches the total; `beyond` is what the course itself
// delivers at that dose, before its corrections, beyond makeupBED (the repopulation, or the late
// recovery of the courses before the break and of its own).
double SolveInPlan(const MakeupChoices& choices, double makeupBED, RegimenClass& M,
                   const Tissue& tissue, UserRadionuclide own, const Plan& given, double& beyond) {
    beyond = 0;
    const bool acute = choices.makeupAcute;
    // The trial is evaluated on a copy: the TDF of a course takes the gap of its slot in the
    // plan it is evaluated in, which is this copy.
    Plan plan = given;
    const auto planTotal = [acute, &plan, &tissue, own] {
        return acute ? PlanAcuteBEDBeforeCap(plan, tissue, own) : plan.totalLateBED;
    };
    RecalculatePlanCourses(plan, tissue, own);
    // As the makeup BED was taken: from the total shown, which stops at 0.
    const double before = acute ? plan.totalAcuteBED : plan.totalLateBED;
    RegimenClass& S = plan.courses[static_cast<std::size_t>(choices.makeupCourseNum)];
    WriteMakeupInto(S, M, choices.selectedDate, 0, own);
    RecalculatePlanCourses(plan, tissue, own);
    M.gap = S.gap;
    M.AcutePC = S.AcutePC;
    M.LateRC = S.LateRC;
    // The other courses' part of the total, which the makeup's dose does not change.
    const double others = planTotal() - ContributionOf(S, plan, tissue, own, acute);
    const double wanted = makeupBED + before - others;
    const auto reach = [&](double dose) {
        SetMakeupDose(S, dose, own);
        return ContributionOf(S, plan, tissue, own, acute);
    };
    if (!(std::isfinite(wanted) && wanted > reach(0))) {
        return 0;
    }
    // The contribution grows with the dose: bracket the answer, then halve the bracket.
    double lo = 0;
    double hi = 100;
    while (reach(hi) < wanted) {
        lo = hi;
        hi *= 2;
        if (!(hi < 1e9)) {
            return 0;
        }
    }
    // To the last bit: the halving stops once no double lies between the two ends.
    for (int i = 0; i < 2100; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi)) {
            break;
        }
        (reach(mid) < wanted ? lo : hi) = mid;
    }
    const double dose = std::abs(reach(lo) - wanted) < std::abs(reach(hi) - wanted) ? lo : hi;
    SetMakeupDose(S, dose, own);
    double a = 0;
    double l = 0;
    CourseBEDsBeforeCorrections(S, tissue, own, plan, a, l);
    beyond = FiniteOrZero((acute ? a : l) - makeupBED);
    return dose;
}

// What the proposal delivers beyond the BED to make up. Acute: the makeup's repopulation share.
// Late: the late BED recovered once the makeup is installed (that of the courses before the break
// and the makeup's own), in Gy, so that the proposed fractions give the BED to make up plus it.
std::string CorrectionText(const RegimenClass& M, const MakeupResult& result, bool acute,
                           const Tissue& tissue) {
    if (!tissue.includeRepopulation) {
        return {};
    }
    const std::string ab = FormatNumber(tissue.Side(acute).abRatio, "##.0");
    if (acute) {
        return ", Repop.=" + FormatNumber(M.AcutePC, "###.00") + " Gy(" + ab + ")";
    }
    return ", Repair=" + FormatNumber(result.recoveredBED, "###.00") + " Gy(" + ab + ")";
}

} // namespace

bool HasIntendedCourse(bool acute, const Plan& plan) {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Marked(Slot(plan, i), acute)) {
            return true;
        }
    }
    return false;
}

int32_t InitIntendedCourse(bool acute, const Plan& plan) {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Marked(Slot(plan, i), acute)) {
            return i;
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        if (!Slot(plan, i).include) {
            return i;
        }
    }
    return 0;
}

bool IsFreeMakeupSlot(int32_t slot, int32_t intendedCourseNum, const Plan& plan) {
    return IsSlot(slot) && slot != intendedCourseNum && !Slot(plan, slot).include;
}

int32_t InitMakeupCourse(int32_t intendedCourseNum, const Plan& plan) {
    // The slot after the last included course, slot 7 when none is included, never beyond 7.
    int32_t preferred = 7;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (Slot(plan, i).include) {
            preferred = std::min(i, 6) + 1;
        }
    }
    for (int32_t i = preferred; i < kSlots; ++i) {
        if (IsFreeMakeupSlot(i, intendedCourseNum, plan)) {
            return i;
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        if (IsFreeMakeupSlot(i, intendedCourseNum, plan)) {
            return i;
        }
    }
    return -1;
}

int32_t InitNumFractions(int32_t intendedCourseNum, const Plan& plan) {
    if (!IsSlot(intendedCourseNum)) {
        return 1;
    }
    int64_t n = GetNumFractions(Slot(plan, intendedCourseNum));
    for (int32_t i = 0; i < kSlots; ++i) {
        if (i != intendedCourseNum && Slot(plan, i).include) {
            n -= GetNumFractions(Slot(plan, i));
        }
    }
    return ClampMakeupFractions(n);
}

double InitMakeupStartDate(int32_t intendedCourseNum, const Plan& plan) {
    const double t = LatestDeliveredEnd(intendedCourseNum, plan).end;
    // The makeup is laid on the intended course's week (WriteMakeupInto), so its first day is
    // found on that week too, whatever week the receiving slot held: the intended course's
    // weekdays and days per week, the clinic's holidays and the plan's skip days, which count
    // for the makeup as an included course.
    RegimenClass week = Slot(plan, intendedCourseNum);
    week.numEnabledDays = week.CalcEnabledDays();
    const double next = GetNextTreatmentDay(week, t, week.TxDaysPerWk);
    // No treatment day within the search bound: the day after.
    return next > 0 ? GetNoonOf(next).SecondsFrom1970() : NoonDaysAfter(t, 1);
}

MakeupChoices InitMakeupChoices(bool plansAcute, const Plan& plan, double thresholdPercent) {
    int acuteMarks = 0;
    int lateMarks = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        acuteMarks += Slot(plan, i).AcuteIntended ? 1 : 0;
        lateMarks += Slot(plan, i).LateIntended ? 1 : 0;
    }
    MakeupChoices choices;
    if (acuteMarks > 0 && lateMarks == 0) {
        choices.makeupAcute = true;
    } else if (acuteMarks == 0 && lateMarks > 0) {
        choices.makeupAcute = false;
    } else {
        choices.makeupAcute = plansAcute;
    }
    choices.intendedCourseNum = InitIntendedCourse(choices.makeupAcute, plan);
    choices.makeupCourseNum = InitMakeupCourse(choices.intendedCourseNum, plan);
    choices.selectedDate = InitMakeupStartDate(choices.intendedCourseNum, plan);
    choices.makeupFractions = InitNumFractions(choices.intendedCourseNum, plan);
    choices.makeupThreshold = ClampMakeupThreshold(thresholdPercent);
    return choices;
}

double ClampMakeupThreshold(double percent) {
    if (!std::isfinite(percent)) {
        return 15;
    }
    return std::clamp(percent, kMinMakeupThreshold, kMaxMakeupThreshold);
}

int32_t ClampMakeupFractions(int64_t fractions) {
    return static_cast<int32_t>(std::clamp<int64_t>(fractions, 1, kMaxFractions));
}

int64_t CalendarDaysBetween(double from, double to) {
    LocalDay::RefreshTimeZone();
    return LocalDayNumber(to) - LocalDayNumber(from);
}

uint32_t MakeupWarningColor(double dose, double intended, double thresholdPercent) {
    const double tolerance = thresholdPercent * intended / 100;
    if (dose < intended - tolerance) {
        return kMakeupLowColor;
    }
    if (dose > intended + tolerance) {
        return kMakeupHighColor;
    }
    return kMakeupOkColor;
}

MakeupResult CalculateMakeup(const MakeupChoices& choices, const Tissue& tissue,
                             UserRadionuclide own, const Plan& plan) {
    MakeupResult result;
    const int32_t intended = IsSlot(choices.intendedCourseNum) ? choices.intendedCourseNum : 0;
    const RegimenClass& I = Slot(plan, intended);
    RegimenClass& M = result.course;
    // A course of its own, outside the plan's slots, as the equivalent course is; the copy of
    // the intended course below gives it that course's week.
    M.Init(0, CourseStart::Defaults(0));
    M.bColor = palette::kWhite;
    const bool acute = choices.makeupAcute;
    I.Copy(M, false);
    // Copy leaves the T - 1 choice alone; the makeup counts its days as the intended course does.
    CopyMakeupBiology(M, I);

    const std::string slotText =
        "Course #" +
        (IsSlot(choices.makeupCourseNum) ? Digits(choices.makeupCourseNum + 1) : std::string("?")) +
        ": ";
    const double left = acute ? I.AcuteBED - plan.totalAcuteBED : I.LateBED - plan.totalLateBED;
    result.makeupBED = std::isfinite(left) && left > 0 ? left : 0;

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
        M.endDate = DateTime(NoonDaysAfter(M.startDate.SecondsFrom1970(), M.numFractions - 1));
        UpdateNumDays(M, own);

        const DeliveredEnd latest = LatestDeliveredEnd(intended, plan);
        result.lastIncludedCourse = latest.slot;
        double solved = 0;
        if (IsKnownCourseType(M.type) &&
            IsFreeMakeupSlot(choices.makeupCourseNum, intended, plan)) {
            // By the plan's own rules, with the course installed where Accept puts it.
            UpdateNumDays(M, own);
            double beyond = 0;
            solved = result.makeupBED > 0
                         ? SolveInPlan(choices, result.makeupBED, M, tissue, own, plan, beyond)
                         : 0;
            if (!acute && CorrectionsApplied(tissue) && solved > 0) {
                result.recoveredBED = std::max(0.0, beyond);
            }
        } else {
            // No slot to receive it: the proposal is refused; the gap shown counts from the
            // latest delivered end.
            M.gap = static_cast<int32_t>(std::max<int64_t>(
                0, CalendarDaysBetween(latest.end, M.startDate.SecondsFrom1970()) - 1));
            M.AcutePC = 0;
            M.LateRC = 0;
        }
        if (M.type == CourseType::Perm) {
            M.doseRate = FiniteOrZero(solved);
            result.doseRate = M.doseRate;
            result.totalDose = PermTotalDose(M, own);
        } else if (IsKnownCourseType(M.type)) {
            M.RxFrac = FiniteOrZero(solved);
            if (M.type == CourseType::LDR) {
                M.doseRate = M.time > 0 ? M.RxFrac / M.time : 0;
            }
        }
        if (!IsKnownCourseType(M.type)) {
            result.refusal = MakeupRefusal::kNoModality;
        } else if (!(result.makeupBED > 0)) {
            result.refusal = MakeupRefusal::kNothingToMake;
        } else if (!IsFreeMakeupSlot(choices.makeupCourseNum, intended, plan)) {
            result.refusal = MakeupRefusal::kNoFreeSlot;
        } else if (!(std::isfinite(solved) && solved > 0)) {
            result.refusal = MakeupRefusal::kNoDose;
        }
    }
    if (result.refusal == MakeupRefusal::kNone &&
        !IsFreeMakeupSlot(choices.makeupCourseNum, intended, plan)) {
        result.refusal = MakeupRefusal::kNoFreeSlot;
    }

    // The proposal line and its colour.
    const std::string tail = ", Gap=" + Digits(M.gap) + CorrectionText(M, result, acute, tissue);
    result.biology = MakeupBiologyText(M, tissue);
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

std::string MakeupBiologyText(const RegimenClass& M, const Tissue& tissue) {
    std::string repopulation =
        tissue.useK ? "Repopulation k=" + FormatNumber(M.biology.k, "#0.00") + " Gy/day"
                    : "Repopulation Alpha=" + FormatNumber(M.biology.Alpha, "#0.000") +
                          "/Gy, Tpot=" + FormatNumber(M.biology.Tpot, "##0.0") + " days";
    repopulation += " after Tk=" + FormatNumber(M.biology.Tk, "##0.0") + " days, time " +
                    (M.biology.useTminus1 ? "T - 1" : "T");
    const std::string late =
        M.biology.useLateRepair
            ? "Late repair " + FormatNumber(M.biology.LateRepair, "#0.00") + "/year"
            : std::string("Late repair off");
    return repopulation + "\n" + late + ", RBE=" + FormatNumber(M.RBE, "#0.00");
}

double RoundToTenth(double v) {
    return std::isfinite(v) ? std::round(v * 10) / 10 : 0;
}

bool InstallMakeup(const MakeupChoices& choices, const MakeupResult& result, UserRadionuclide own,
                   Plan& plan) {
    if (!result.CanInstall() ||
        !IsFreeMakeupSlot(choices.makeupCourseNum, choices.intendedCourseNum, plan)) {
        return false;
    }
    const RegimenClass& M = result.course;
    // The dose as solved, not rounded: the plan then gives back the intended total.
    WriteMakeupInto(plan.courses[static_cast<std::size_t>(choices.makeupCourseNum)], M,
                    choices.selectedDate, M.type == CourseType::Perm ? M.doseRate : M.RxFrac, own);
    return true;
}
