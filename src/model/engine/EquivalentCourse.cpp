/*
 * Solves a course for the dose that gives a target biological effect on one endpoint, acute or
 * late. CalcAltRegimen takes the number of fractions or the implant time as given, inverts the
 * modality's model for the dose or dose rate, then computes the effect forward again from the
 * solved values and stores it. The course passed in carries both the inputs and the results.
 * Installing a preset only prepares the inputs, so the solve has to run after it. An LDR preset
 * states a dose rate, which the solver derives rather than accepts, so a search turns it into a
 * time first.
 */
#include "engine/EquivalentCourse.h"

#include "base/NumericGuards.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/Plan.h"
#include "state/PresetClass.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <cmath>

namespace {

// The solved quantities of one modality, written into the course; false for an unknown code.
// target and correction are what the solver aims at (LateRecoveryTarget). The course is solved
// under the tissue, on the side of the endpoint in use, outside the plan's slots.
bool SolveByType(RegimenClass& c, double target, double correction, const Tissue& tissue,
                 UserRadionuclide own, const Plan& plan, bool acute, double& result) {
    const TissueSide& side = tissue.Side(acute);
    const double alphaBeta = side.abRatio;
    const int32_t model = side.bedModel;
    const double DT = side.DTInEffect();
    const double DTk = side.DTk;
    const int32_t n = c.numFractions;
    switch (c.type) {
    case CourseType::EBRT:
        c.RxFrac = CalcDosePerFraction(c, target, correction, alphaBeta, tissue, plan);
        // GetTxDpF reads the dose per fraction just solved, so the total has to come after it.
        c.totalDose = FiniteOrZero(n * GetTxDpF(c));
        result = CalcFractionatedBED(c, alphaBeta, tissue, plan);
        return true;
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        c.RxFrac = CalcDosePerFractionByModel(c, target, correction, c.biology.Alpha, alphaBeta,
                                              model, DT, DTk, side, tissue, plan);
        c.totalDose = FiniteOrZero(n * GetTxDpF(c));
        result = CalcBEDByModel(c, c.biology.Alpha, alphaBeta, model, DT, DTk, side, tissue, plan);
        return true;
    case CourseType::LDR:
        // With 0 implants there is nothing to share the target between, so dose, total, rate and
        // result all become 0.
        c.RxFrac = n > 0 ? CalcLDRDose(c, target, correction, alphaBeta, tissue, own) : 0;
        c.totalDose = n > 0 ? FiniteOrZero(n * GetTxDpF(c)) : 0;
        // The rate is per implant: 3000 cGy over 60 hours gives 50 cGy per hour.
        c.doseRate = c.time > 0 && c.RxFrac > 0 ? FiniteOrZero(c.RxFrac / c.time) : 0;
        result = n > 0 ? FiniteOrZero(n * CalcLDRBED(c, alphaBeta, tissue, own)) : 0;
        return true;
    case CourseType::Perm:
        // Solved before the total, which PermTotalDose derives from this rate and the half-life.
        c.doseRate = CalcPermDoseRate(c, target, correction, alphaBeta, tissue, own);
        c.totalDose = PermTotalDose(c, own);
        result = CalcPermBED(c, alphaBeta, tissue, own);
        return true;
    }
    return false;
}

} // namespace

double EquivalentCourseTarget(const RegimenClass& course, const Plan& plan, bool acute) {
    return FiniteOrZero(course.matchTR ? GetTotalBED(plan, acute) : course.targetBED);
}

void CalcAltRegimen(RegimenClass& c, const Tissue& tissue, UserRadionuclide own, const Plan& plan,
                    bool acute) {
    const double target = EquivalentCourseTarget(c, plan, acute);

    c.include = true;
    c.simulation = false;
    c.planComplete = false;
    c.gap = 0;
    if (c.autoStart) {
        c.startDate = GetNoonOf(GetEarliestStart(plan, -1));
    }
    // An unknown code keeps its earlier dose and BED figures; only the flags, gap and automatic
    // start date above have changed.
    if (!IsKnownCourseType(c.type)) {
        return;
    }
    UpdateNumDays(c, own);
    // With repopulation off, AcutePC and LateRC keep their old values, so the solver is handed a
    // correction of 0 below.
    if (tissue.includeRepopulation) {
        const double start = c.startDate.SecondsFrom1970();
        c.AcutePC = CalcRepopulation(c, start, tissue);
        c.LateRC = CalcLateRecovery(c, start, plan);
    }
    const SolverTarget aim = LateRecoveryTarget(c, target, acute, tissue);
    double result = 0;
    SolveByType(c, aim.target, tissue.includeRepopulation ? aim.correction : 0, tissue, own, plan,
                acute, result);
    result = FiniteOrZero(result);

    if (tissue.bioModel == BioModel::BED) {
        if (tissue.includeRepopulation) {
            // The solver aimed past the target by the correction; take it off again.
            result = acute ? result - c.AcutePC : LateRecoveredBED(c, result);
            // An acute result of 6500 with an AcutePC of 500 stores 6000; a correction larger than
            // the result stores 0, not a negative BED.
            result = std::max(result, 0.0);
        }
        c.SetBED(result, acute);
    } else if (tissue.bioModel == BioModel::TDF) {
        c.SetBED(result, acute);
        c.TDF = std::max(result, 0.0);
    } else {
        c.SetBED(0, acute);
    }
}

void SetEquivalentCourseType(RegimenClass& course, CourseType type, UserRadionuclide own) {
    // The lock is set first because ApplyCourseType consults it when it derives an LDR course's
    // free quantity.
    ApplyLock(course, LockedField::Time);
    ApplyCourseType(course, type, own);
}

std::optional<CourseType> PresetCourseType(const std::string& modality) {
    return CourseTypeNamed(modality);
}

void InstallPresetData(RegimenClass& c, const PresetClass& preset, const Tissue& tissue,
                       UserRadionuclide own, const Plan& plan, bool acute) {
    c.name = preset.name;
    if (const std::optional<CourseType> type = PresetCourseType(preset.modality)) {
        SetEquivalentCourseType(c, *type, own);
    }
    // The radionuclide the preset names is the one it holds, whatever a change of modality would
    // have put in place of a permanent seed.
    if (preset.isotope > 0) {
        c.isotope = preset.isotope;
        // Looked up again for the new radionuclide; an RBE given by the preset itself still
        // overrides it below.
        c.RBE = ModalityRBE(c, own);
    }
    if (preset.numFractions > 0) {
        c.numFractions = std::min(preset.numFractions, kMaxFractions);
    }
    c.BID = preset.BID;
    // A zero, negative or non-finite preset value leaves the course's own value in place.
    if (preset.RBE > 0 && std::isfinite(preset.RBE)) {
        c.RBE = preset.RBE;
    }
    if (preset.doseRxPct > 0 && std::isfinite(preset.doseRxPct)) {
        c.doseRxPct = preset.doseRxPct;
    }
    if (preset.doseTxPct > 0 && std::isfinite(preset.doseTxPct)) {
        c.doseTxPct = preset.doseTxPct;
    }
    // Comes last because the search solves with the fractions, radionuclide, RBE and isodoses
    // installed above.
    if (c.type == CourseType::LDR && preset.doseRate > 0 && std::isfinite(preset.doseRate)) {
        c.time = FindImplantTime(c, preset.doseRate, tissue, own, plan, acute);
    }
}

double FindImplantTime(RegimenClass& c, double doseRate, const Tissue& tissue, UserRadionuclide own,
                       const Plan& plan, bool acute) {
    // Written as a negation so that NaN is refused too; the course's time is then untouched here,
    // but a caller storing the result gets 0.
    if (!(doseRate > 0) || !std::isfinite(doseRate)) {
        return 0;
    }
    const double alphaBeta = tissue.Side(acute).abRatio;
    const SolverTarget aim =
        LateRecoveryTarget(c, EquivalentCourseTarget(c, plan, acute), acute, tissue);
    const double correction = tissue.includeRepopulation ? aim.correction : 0;
    constexpr int kMaxSteps = 10000;
    // The dose per implant at the course's current time; the rate falls as the time grows.
    auto step = [&](double hours, double& dose) {
        // CalcLDRDose reads the time from the course, so the search moves c.time itself.
        c.time += hours;
        dose = CalcLDRDose(c, aim.target, correction, alphaBeta, tissue, own);
        return dose / c.time > doseRate;
    };
    double dose = 0;
    c.time = 0;
    // Whole hours first, stopping at the first one whose rate is no longer above the wanted rate,
    // or after kMaxSteps.
    for (int n = 0; n < kMaxSteps && step(1.0, dose); ++n) {
    }
    // Goes back to the last hour still too fast: a stop at 70 resumes from 69, and the fine steps
    // find the crossing between them.
    if (c.time > 1.0) {
        c.time -= 1.0;
    }
    // Steps of about a minute; a last dose of 3500 cGy at a wanted 50 cGy per hour then gives 70
    // hours.
    for (int n = 0; n < kMaxSteps && step(0.017, dose); ++n) {
    }
    // The time of the last step's dose at exactly the preset's rate, not the step's own time.
    c.time = std::clamp(FiniteOrZero(dose / doseRate), 0.0, kMaxImplantHours);
    return c.time;
}
