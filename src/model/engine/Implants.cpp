/*
 * Turns a radionuclide and an implant's timing into BED or TDF, and solves the same formulas
 * backwards for the dose or dose rate that reaches a target. An isotope code leads to a half-life
 * and then to a decay constant; the course's own repair half-time gives the repair rate, and these
 * feed both directions. Evaluators and solvers are kept as matching pairs, so a change to a
 * formula or constant in one has to be made in its inverse too. Evaluators work from the dose or
 * rate at the calculation point, while solvers pass their answer through GetRxDose to get back to
 * the prescription point. Only UpdateNumDays writes to the course.
 */
#include "engine/Implants.h"

#include "base/NumericGuards.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "settings/PrefsClass.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half-lives here are in hours, unlike the user's own, which arrives in days.
struct IsotopeRow {
    int32_t code;
    const char* name;
    double halfLifeHours;
    double RBE;
};

// Lookup is by code and the first match wins, so row order is free but a repeated code would never
// be reached.
constexpr IsotopeRow kIsotopes[] = {
    {0, "Other", 1425.6, 1.0},         {60, "Co-60", 46208.2158, 1.0},
    {103, "Pd-103", 407.784, 1.9},     {106, "Ru-106", 8966.16, 1.0},
    {125, "I-125", 1425.6, 1.4},       {131, "Cs-131", 232.536, 1.4},
    {137, "Cs-137", 264444.7986, 1.0}, {192, "Ir-192", 1771.848, 1.0},
    {198, "Au-198", 64.68408, 1.0},    {222, "Rn-222", 91.764, 1.0},
    {226, "Ra-226", 14025600.0, 1.0},
};

// Half-life and RBE lookups test this code before the table, because its values come from the
// caller.
constexpr int32_t kUserIsotope = IsotopeCode::Other;
constexpr double kUnlistedHalfLife = 1425.6;
constexpr double kTDFRateExponent = 1.35;
// 1 / 1.35, the power with which the solvers undo kTDFRateExponent.
constexpr double kTDFInverseExponent = 0.7407407407407407;
constexpr double kTDFRateFactor = 4.76e-3;

// The returned pointer refers to the static table, so it stays valid; null means the code has no
// row and each caller picks its own fallback.
const IsotopeRow* FindIsotope(int32_t code) {
    for (const IsotopeRow& row : kIsotopes) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// Repair factor of a continuous exposure of x = mu * time: (2/x) (1 - (1 - e^-x)/x). Below
// 1e-4 the closed form loses its digits to cancellation, so its series is used there.
double RepairFactor(double x) {
    // Written as a negated comparison so that NaN also ends here. A result of 0 removes the
    // dose-squared term in CalcLDRBED and makes CalcLDRDose return 0.
    if (!(x > 0)) {
        return 0;
    }
    if (x < 1e-4) {
        return 1 - x / 3 + x * x / 12 - x * x * x / 60;
    }
    // expm1 keeps the digits of 1 - e^-x when x is small. For x = 1 the factor is 2 * (1 - 0.632)
    // = 0.736.
    return FiniteOrZero((2 / x) * (1 - (-std::expm1(-x)) / x));
}

double DecayConstantOf(const RegimenClass& course, UserRadionuclide own) {
    return GetDecayConstant(IsotopeCodeOf(course), own);
}

// Equivalent time of the TDF formula for an implant of the given hours.
double LDRTDFTime(double lambda, double hours) {
    // Integral of the decaying rate raised to 1.35, relative to its starting value. It nears the
    // plain hours when little decays and 1 / (1.35 * lambda) when the source decays fully. Callers
    // must check that lambda is positive, since it is a divisor.
    return -std::expm1(-kTDFRateExponent * lambda * hours) / (kTDFRateExponent * lambda);
}

} // namespace

UserRadionuclide UserRadionuclideOf(const PrefsClass& prefs) {
    return {prefs.otherThalf, prefs.otherRBE};
}

std::string GetIsotopeName(int32_t code) {
    // The user's radionuclide has no name of its own.
    const IsotopeRow* row = FindIsotope(code);
    return row ? row->name : "?";
}

double GetIsotopeHalfLife(int32_t code, UserRadionuclide own) {
    if (code == kUserIsotope) {
        // Days to hours: 59.4 days becomes 1425.6 hours.
        return FiniteOrZero(own.halfLifeDays * 24);
    }
    const IsotopeRow* row = FindIsotope(code);
    return row ? row->halfLifeHours : kUnlistedHalfLife;
}

double GetIsotopeRBE(int32_t code, UserRadionuclide own) {
    if (code == kUserIsotope) {
        return FiniteOrZero(own.RBE);
    }
    const IsotopeRow* row = FindIsotope(code);
    return row ? row->RBE : 1.0;
}

int32_t IsotopeCodeOf(const RegimenClass& course) {
    // A plain narrowing cast could turn a huge value into a listed code. -1 has no row, so such a
    // course gets the unlisted half-life and an RBE of 1.
    if (course.isotope < std::numeric_limits<int32_t>::min() ||
        course.isotope > std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    return static_cast<int32_t>(course.isotope);
}

double GetDecayConstant(int32_t code, UserRadionuclide own) {
    const double halfLife = GetIsotopeHalfLife(code, own);
    return halfLife > 0 ? FiniteOrZero(0.693 / halfLife) : 0;
}

double GetRepairRate(const RegimenClass& course) {
    return course.biology.Thalf > 0 ? FiniteOrZero(0.693 / course.biology.Thalf) : 0;
}

double GetTxDoseRate(const RegimenClass& course) {
    if (!(course.doseRxPct > 0)) {
        return 0;
    }
    // A rate of 50 cGy/h with doseTxPct 80 and doseRxPct 100 gives 40 cGy/h.
    return FiniteOrZero(course.doseRate * course.doseTxPct / course.doseRxPct);
}

double CalcLDRBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                  UserRadionuclide own) {
    if (tissue.bioModel == BioModel::BED) {
        // cGy to Gy, the unit alphaBeta is in.
        const double D = GetTxDpF(course) * 0.01;
        const double g = RepairFactor(GetRepairRate(course) * course.time);
        // With D = 30 Gy, g = 0.1, alphaBeta = 10 and RBE = 1 this is 30 * (1 + 0.3) = 39 Gy.
        // Without a positive alphaBeta only the linear term remains. Decay during the implant
        // plays no part in this branch.
        const double BED = alphaBeta > 0 ? D * (course.RBE + g * D / alphaBeta) : D * course.RBE;
        return FiniteOrZero(BED);
    }
    if (tissue.bioModel == BioModel::TDF) {
        const double lambda = DecayConstantOf(course, own);
        const double rate = GetTxDoseRate(course);
        if (!(lambda > 0) || !(course.time > 0) || !(rate > 0)) {
            return 0;
        }
        return FiniteOrZero(course.RBE * kTDFRateFactor * std::pow(rate, kTDFRateExponent) *
                            LDRTDFTime(lambda, course.time));
    }
    return 0;
}

double CalcPermBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                   UserRadionuclide own) {
    if (tissue.bioModel != BioModel::BED && tissue.bioModel != BioModel::TDF) {
        return 0;
    }
    const double lambda = DecayConstantOf(course, own);
    if (!(lambda > 0)) {
        return 0;
    }
    const double rate = GetTxDoseRate(course);
    if (tissue.bioModel == BioModel::BED) {
        const double R0 = rate * 0.01;
        const double mu = GetRepairRate(course);
        // R0 / lambda is the dose delivered over complete decay: 0.07 Gy/h with a 1425.6 h
        // half-life gives 144 Gy. The repair rate is added to lambda because both limit how much
        // damage can interact.
        const double BED = alphaBeta > 0
                               ? (R0 / lambda) * (course.RBE + R0 / ((mu + lambda) * alphaBeta))
                               : (R0 / lambda) * course.RBE;
        return FiniteOrZero(BED);
    }
    if (!(rate > 0)) {
        return 0;
    }
    // The limit of LDRTDFTime for an endless implant.
    const double Teq = 1 / (kTDFRateExponent * lambda);
    return FiniteOrZero(course.RBE * kTDFRateFactor * std::pow(rate, kTDFRateExponent) * Teq);
}

double CalcLDRDose(const RegimenClass& course, double target, double correction, double alphaBeta,
                   const Tissue& tissue, UserRadionuclide own) {
    target = std::max(target, 0.0);
    const int32_t n = GetNumFractions(course);
    if (tissue.bioModel == BioModel::BED) {
        double b = 0;
        if (n > 0 && target > 0) {
            // The target covers the whole course, so it is split evenly over the implants. The
            // correction is added before the split, and a zero target stays zero even when a
            // correction exists.
            b = (tissue.includeRepopulation ? target + correction : target) / n;
        }
        const double g = RepairFactor(GetRepairRate(course) * course.time);
        // Negative alpha/beta has no meaning here; it is solved as none, like 0.
        const double a = alphaBeta > 0 ? g / alphaBeta : 0;
        // The quadratic solution divides by a, so a missing alphaBeta or a zero repair factor has
        // to leave here.
        if (a == 0) {
            return 0;
        }
        const double c = 1 / (2 * a);
        const double disc = course.RBE * course.RBE + 4 * a * b;
        const double s = disc > 0 ? std::sqrt(disc) : 0;
        // Positive root of a * d^2 + RBE * d = b. With a = 0.01, RBE = 1 and b = 39, disc is 2.56,
        // s is 1.6 and d is 50 * 0.6 = 30 Gy, the dose used in the CalcLDRBED example. The 0.0
        // keeps a negative root from being returned.
        const double d = std::max({c * (-course.RBE + s), c * (-course.RBE - s), 0.0});
        return FiniteOrZero(GetRxDose(course, 100 * d));
    }
    if (tissue.bioModel == BioModel::TDF) {
        if (!(target > 0) || !(n > 0)) {
            return 0;
        }
        const double t1 = target / n;
        const double lambda = DecayConstantOf(course, own);
        if (!(lambda > 0) || !(course.time > 0) || !(course.RBE > 0)) {
            return 0;
        }
        const double Teq = LDRTDFTime(lambda, course.time);
        // Inverts the TDF branch of CalcLDRBED for the rate; multiplying by the implant time then
        // gives the dose in cGy. The correction is not used for TDF.
        const double r = std::pow(t1 / (course.RBE * kTDFRateFactor * Teq), kTDFInverseExponent);
        return FiniteOrZero(GetRxDose(course, r * course.time));
    }
    return 0;
}

double CalcPermDoseRate(const RegimenClass& course, double target, double correction,
                        double alphaBeta, const Tissue& tissue, UserRadionuclide own) {
    target = std::max(target, 0.0);
    if (tissue.bioModel != BioModel::BED && tissue.bioModel != BioModel::TDF) {
        return 0;
    }
    const double lambda = DecayConstantOf(course, own);
    if (!(lambda > 0)) {
        return 0;
    }
    if (tissue.bioModel == BioModel::BED) {
        double B = 0;
        if (target > 0) {
            B = tissue.includeRepopulation ? target + correction : target;
        }
        const double mu = GetRepairRate(course);
        const double a = alphaBeta > 0 ? 1 / (lambda * (lambda + mu) * alphaBeta) : 0;
        // A tiny lambda can overflow a to infinity, which would make c zero and the roots
        // meaningless.
        if (!(a > 0) || !std::isfinite(a)) {
            return 0;
        }
        const double c = 1 / (2 * a);
        // CalcPermBED rearranged as a * R^2 - p * R - B = 0, with R in Gy per hour; the factor 100
        // below returns it to cGy.
        const double p = -course.RBE / lambda;
        const double disc = p * p + 4 * a * B;
        const double s = disc > 0 ? std::sqrt(disc) : 0;
        const double R = std::max({c * (p + s), c * (p - s), 0.0});
        return FiniteOrZero(GetRxDose(course, 100 * R));
    }
    if (!(target > 0) || !(course.RBE > 0)) {
        return 0;
    }
    // The target is not divided by a fraction count here, because a permanent implant is a single
    // delivery.
    return FiniteOrZero(GetRxDose(
        course, std::pow(target / (course.RBE * kTDFRateFactor / (kTDFRateExponent * lambda)),
                         kTDFInverseExponent)));
}

int32_t GetNumDeliveries(const RegimenClass& course) {
    return course.type == CourseType::Perm ? 1 : GetNumFractions(course);
}

void UpdateNumDays(RegimenClass& course, UserRadionuclide own) {
    // A type without a case leaves numDays and the dates as they were.
    switch (course.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        course.numDays = CalcFractionDates(course);
        break;
    case CourseType::LDR: {
        const double n = GetNumFractions(course);
        double days = n * course.time / 24;
        if (n > 1) {
            // Tgap is in days and falls between implants, so there is one gap fewer than implants:
            // two of 48 hours with a gap of 7 take 4 + 7 = 11 days.
            days += course.Tgap * (n - 1);
        }
        course.numDays = RoundHalfUpToInt32(days);
        // Fraction dates are not stored with a plan: an implant's days follow its own start.
        LayImplantDates(course);
        break;
    }
    case CourseType::Perm:
        // 1.44 is about 1 / ln 2, which turns a half-life into a mean life: 1425.6 hours gives
        // 85.5 days, stored as 86.
        course.numDays =
            RoundHalfUpToInt32(1.44 * GetIsotopeHalfLife(IsotopeCodeOf(course), own) / 24);
        LayImplantDates(course);
        break;
    }
}
