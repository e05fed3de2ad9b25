/*
 * Turns the alpha/beta, transition dose and slope settings of one tissue side into the parameters
 * of an LQ-L survival curve, and names the BED model that applies to a course type. The curve
 * functions build on each other: CalcD0 asks CalcGamma for the final slope, and CalcGamma asks
 * CalcGammaAlpha. They store nothing and answer 0 where a ratio or slope of 0 would be divided by.
 * SetDT alone writes to the side it is given.
 */
#include "engine/TissuePairs.h"

#include "state/Modalities.h"
#include "state/Plan.h"

#include <cmath>

void SetDT(TissueSide& side, double value) {
    // The automatic value is taken from abRatio as it stands at this call, so abRatio has to be
    // set first.
    side.DT = side.autoDT ? 2 * side.abRatio : value;
}

double GetTotalBED(const Plan& plan, bool acute) {
    return acute ? plan.totalAcuteBED : plan.totalLateBED;
}

double GetTotalPC(const Plan& plan, bool acute) {
    return acute ? plan.totalAcutePC : plan.totalLateRC;
}

namespace {

// Keeps a result of user-entered parameters (alpha/beta 0, DT 0, ...) from being NaN or
// infinite.
double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double CalcGammaAlpha(const TissueSide& side, double alphaBeta, double DT, double DTk) {
    if (side.autoGammaAlpha) {
        if (alphaBeta == 0) {
            return 0;
        }
        // With DTk 5, DT 6 and alpha/beta 3 the tangent rule gives 5 x (1 + 12 / 3) = 25.
        return FiniteOrZero(DTk * (1 + 2 * DT / alphaBeta));
    }
    return side.gammaAlpha;
}

double CalcGamma(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk) {
    return FiniteOrZero(alpha * CalcGammaAlpha(side, alphaBeta, DT, DTk));
}

double CalcD0(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk,
              double& n) {
    n = 0;
    if (alphaBeta == 0) {
        return 0;
    }
    const double gamma = CalcGamma(side, alpha, alphaBeta, DT, DTk);
    if (gamma == 0) {
        return 0;
    }
    constexpr double kE = 2.718281828459;
    const double logSurvival = -alpha * DT * (1 + DT / alphaBeta);
    const double survival = std::exp(logSurvival);
    const double tailAtDT = std::exp(-gamma * DT);
    double d0 = 0;
    // Taking logarithms of a zero, infinite or denormal survival would lose D0, hence the test of
    // each factor first.
    if (std::isnormal(survival) && std::isnormal(survival / kE) && std::isnormal(tailAtDT)) {
        d0 = std::fabs((std::log(survival) - std::log(survival / kE)) / gamma);
        n = FiniteOrZero(survival / tailAtDT);
    } else {
        // The survival at DT under- or overflows a double: the same quantities in logarithms.
        d0 = std::fabs(std::log(kE) / gamma);
        n = FiniteOrZero(std::exp(logSurvival + gamma * DT));
    }
    return FiniteOrZero(d0);
}

double TimesLog(double a, double b) {
    if (!(b > 0)) {
        return 0;
    }
    return FiniteOrZero(a * std::log(b));
}

double TimesTwo(double x) {
    return 2 * x;
}

std::string GetBEDModelName(const TissueSide& side, CourseType type) {
    const auto tissueModel = [&side] {
        const int32_t model = side.bedModel;
        if (model < 0 || model >= static_cast<int32_t>(kBEDModelNames.size())) {
            // A model code outside the table falls back to entry 2.
            return std::string(kBEDModelNames[2]);
        }
        return std::string(kBEDModelNames[static_cast<size_t>(model)]);
    };
    if (StoredCode(type) == -1) {
        return tissueModel();
    }
    const Modality* modality = FindModality(type);
    if (!modality) {
        return "";
    }
    return modality->tissueModel ? tissueModel() : std::string(kBEDModelNames[0]);
}
