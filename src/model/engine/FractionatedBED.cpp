#include "engine/FractionatedBED.h"

#include "base/NumericGuards.h"
#include "engine/TissuePairs.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <cmath>

namespace {

// n * d * (RBE + d / alphaBeta), d in Gy; without the quadratic term when alpha/beta is not
// positive. A course without fractions (or a negative count) has no BED.
double LQBED(double n, double dGy, double RBE, double alphaBeta) {
    if (!(n > 0)) {
        return 0;
    }
    const double x = alphaBeta > 0 ? RBE + dGy / alphaBeta : RBE;
    return FiniteOrZero(n * dGy * x);
}

// Overall time of the TDF formula: numDays plus, for an included, non-simulation course of
// the plan, the gap that the plan records for its slot. The equivalent and makeup courses carry
// courseNum 0 without being the plan's first course, and add no gap.
double TDFOverallTime(const RegimenClass& course, const Plan& plan) {
    double T = course.numDays;
    const bool planCourse = (course.courseNum >= 1 && course.courseNum <= 7) ||
                            (course.courseNum == 0 && &course == &plan.courses[0]);
    if (planCourse && course.include && !course.simulation) {
        T += plan.courses[static_cast<size_t>(course.courseNum)].gap;
    }
    return T;
}

double TDFFactor(const RegimenClass& course, const Plan& plan) {
    const double T = TDFOverallTime(course, plan);
    const double d = GetTxDpF(course);
    if (!(T > 0) || !(d > 0)) {
        return 0;
    }
    const double n = std::max(static_cast<double>(GetNumFractions(course)), 1.0);
    return FiniteOrZero(course.RBE * std::pow(T / n, course.biology.TDFTNPower) *
                        (std::pow(d, course.biology.TDFdPower) * (0.001 * n)));
}

// Dose per fraction (Gy at the treated point) of an LQ course with target/n per fraction.
double LQDosePerFractionGy(const RegimenClass& course, double target, double correction,
                           double alphaBeta, const Tissue& tissue) {
    if (!(alphaBeta > 0)) {
        return 0;
    }
    const double B = std::max(target, 0.0);
    const int32_t n = GetNumFractions(course);
    double E = 0;
    if (n > 0 && B > 0) {
        E = (tissue.includeRepopulation ? B + correction : B) / n;
    }
    const double a = 1 / alphaBeta;
    const double h = 1 / (2 * a);
    const double b = -course.RBE;
    const double disc = b * b - 4 * a * (-E);
    const double s = disc > 0 ? std::sqrt(disc) : 0;
    const double root = std::max(h * (b + s), h * (b - s));
    return std::max(root, 0.0);
}

// The inverse of TDFFactor, over the same overall time (the gap of a plan course included).
double TDFDosePerFraction(const RegimenClass& course, double target, const Plan& plan) {
    const double B = std::max(target, 0.0);
    const double T = TDFOverallTime(course, plan);
    if (!(B > 0) || course.numDays <= 0 || !(T > 0) || !(course.RBE > 0) ||
        course.biology.TDFdPower == 0) {
        return 0;
    }
    const double n = std::max(static_cast<double>(GetNumFractions(course)), 1.0);
    const double q = std::pow(T / n, course.biology.TDFTNPower);
    const double d = std::pow(B / (course.RBE * (q * (0.001 * n))), 1 / course.biology.TDFdPower);
    return FiniteOrZero(GetRxDose(course, std::max(FiniteOrZero(d), 0.0)));
}

} // namespace

int32_t GetNumFractions(const RegimenClass& course) {
    return course.numFractions;
}

void SetNumFractions(RegimenClass& course, int32_t n) {
    course.numFractions = n;
}

double GetTxDpF(const RegimenClass& course) {
    if (!(course.doseRxPct > 0)) {
        return 0;
    }
    return FiniteOrZero(course.doseTxPct * course.RxFrac / course.doseRxPct);
}

double GetRxDose(const RegimenClass& course, double dose) {
    if (!(course.doseTxPct > 0)) {
        return 0;
    }
    return FiniteOrZero(course.doseRxPct * dose / course.doseTxPct);
}

void SetDosePerFraction(RegimenClass& course, double dose) {
    course.RxFrac = FiniteOrZero(0.01 * course.doseRxPct * dose);
}

int32_t GetElapsedDays(const RegimenClass& course, const Tissue& tissue) {
    if (course.numDays <= 0) {
        return 0;
    }
    if (tissue.includeRepopulation && course.biology.useTminus1) {
        return course.numDays - 1;
    }
    return course.numDays;
}

double CalcFractionatedBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                           const Plan& plan) {
    switch (tissue.bioModel) {
    case BioModel::BED:
        return LQBED(GetNumFractions(course), 0.01 * GetTxDpF(course), course.RBE, alphaBeta);
    case BioModel::TDF:
        return TDFFactor(course, plan);
    default:
        return 0;
    }
}

double CalcBEDByModel(const RegimenClass& course, double /*alpha*/, double alphaBeta, int32_t model,
                      double DT, double DTk, const TissueSide& side, const Tissue& tissue,
                      const Plan& plan) {
    if (tissue.bioModel == BioModel::TDF) {
        return CalcFractionatedBED(course, alphaBeta, tissue, plan);
    }
    if (tissue.bioModel != BioModel::BED) {
        return 0;
    }
    if (model == BEDModel::LQ) {
        return CalcFractionatedBED(course, alphaBeta, tissue, plan);
    }
    if (model != BEDModel::LQL) {
        return 0;
    }
    const double d = GetTxDpF(course);
    const double dGy = 0.01 * d;
    const double n = GetNumFractions(course);
    if (d < 100 * DT) {
        return LQBED(n, dGy, course.RBE, alphaBeta);
    }
    if (!(alphaBeta > 0) || !(n > 0)) {
        return 0;
    }
    // RBE weights the quadratic part up to DT only; the linear tail carries none.
    const double g = CalcGammaAlpha(side, alphaBeta, DT, DTk);
    return FiniteOrZero(n * (DT * (course.RBE + DT / alphaBeta) + (dGy - DT) * g));
}

double CalcDosePerFraction(const RegimenClass& course, double target, double correction,
                           double alphaBeta, const Tissue& tissue, const Plan& plan) {
    switch (tissue.bioModel) {
    case BioModel::BED:
        return FiniteOrZero(GetRxDose(
            course, 100 * LQDosePerFractionGy(course, target, correction, alphaBeta, tissue)));
    case BioModel::TDF:
        return TDFDosePerFraction(course, target, plan);
    default:
        return 0;
    }
}

double CalcDosePerFractionByModel(const RegimenClass& course, double target, double correction,
                                  double /*alpha*/, double alphaBeta, int32_t model, double DT,
                                  double DTk, const TissueSide& side, const Tissue& tissue,
                                  const Plan& plan) {
    const int32_t n = GetNumFractions(course);
    if (!(target > 0) || n < 1) {
        return 0;
    }
    if (tissue.bioModel == BioModel::TDF) {
        return CalcDosePerFraction(course, target, correction, alphaBeta, tissue, plan);
    }
    if (tissue.bioModel != BioModel::BED || !(alphaBeta > 0)) {
        return 0;
    }
    if (model == BEDModel::LQ) {
        return CalcDosePerFraction(course, target, correction, alphaBeta, tissue, plan);
    }
    if (model != BEDModel::LQL) {
        return 0;
    }
    const double B = tissue.includeRepopulation ? target + correction : target;
    const double g = CalcGammaAlpha(side, alphaBeta, DT, DTk);
    if (!(g > 0)) {
        return 0;
    }
    // Inverse of the branch above DT: B/n = DT (RBE + DT/ab) + (d - DT) g, solved for d
    // without dividing by DT.
    const double dGy =
        std::max(FiniteOrZero((B / n - DT * (course.RBE + DT / alphaBeta)) / g + DT), 0.0);
    // The branch holds only where the treated point reaches DT; below it the LQ solution is the
    // one whose forward BED meets the target.
    if (100 * dGy < 100 * DT) {
        return CalcDosePerFraction(course, target, correction, alphaBeta, tissue, plan);
    }
    return GetRxDose(course, 100 * dGy);
}
