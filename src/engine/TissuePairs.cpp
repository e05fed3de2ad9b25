#include "engine/TissuePairs.h"

#include "state/Globals.h"
#include "state/Modalities.h"

#include <cmath>

double GetABRatio(bool acute) {
    return acute ? gAcuteABRatio : gLateABRatio;
}

void SetABRatio(double value, bool acute) {
    (acute ? gAcuteABRatio : gLateABRatio) = value;
}

double GetDT(bool acute) {
    if (GetAutoDT(acute)) {
        return 2 * GetABRatio(acute);
    }
    return acute ? gAcuteDT : gLateDT;
}

void SetDT(double value, bool acute) {
    (acute ? gAcuteDT : gLateDT) = GetAutoDT(acute) ? 2 * GetABRatio(acute) : value;
}

bool GetAutoDT(bool acute) {
    return acute ? gAcuteAutoDT : gLateAutoDT;
}

double GetDTk(bool acute) {
    return acute ? gAcuteDTk : gLateDTk;
}

void SetDTk(double value, bool acute) {
    (acute ? gAcuteDTk : gLateDTk) = value;
}

double GetGammaAlpha(bool acute) {
    return acute ? gAcuteGammaAlpha : gLateGammaAlpha;
}

void SetGammaAlpha(double value, bool acute) {
    (acute ? gAcuteGammaAlpha : gLateGammaAlpha) = value;
}

bool GetAutoGammaAlpha(bool acute) {
    return acute ? gAcuteAutoGammaAlpha : gLateAutoGammaAlpha;
}

int32_t GetBEDModel(bool acute) {
    return acute ? gAcuteBEDModel : gLateBEDModel;
}

double GetTotalBED(bool acute) {
    return acute ? gTotalAcuteBED : gTotalLateBED;
}

double GetTotalPC(bool acute) {
    return acute ? gTotalAcutePC : gTotalLateRC;
}

namespace {

// Keeps a result of user-entered parameters (alpha/beta 0, DT 0, ...) from being NaN or
// infinite.
double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double CalcGammaAlpha(double alphaBeta, double DT, double DTk, bool acute) {
    if (GetAutoGammaAlpha(acute)) {
        if (alphaBeta == 0) {
            return 0;
        }
        return FiniteOrZero(DTk * (1 + 2 * DT / alphaBeta));
    }
    return GetGammaAlpha(acute);
}

double CalcGamma(double alpha, double alphaBeta, double DT, double DTk, bool acute) {
    return FiniteOrZero(alpha * CalcGammaAlpha(alphaBeta, DT, DTk, acute));
}

double CalcD0(double alpha, double alphaBeta, double DT, double DTk, bool acute, double& n) {
    n = 0;
    if (alphaBeta == 0) {
        return 0;
    }
    const double gamma = CalcGamma(alpha, alphaBeta, DT, DTk, acute);
    if (gamma == 0) {
        return 0;
    }
    constexpr double kE = 2.718281828459;
    const double logSurvival = -alpha * DT * (1 + DT / alphaBeta);
    const double survival = std::exp(logSurvival);
    const double tailAtDT = std::exp(-gamma * DT);
    double d0 = 0;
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

std::string GetBEDModelName(bool acute, CourseType type) {
    const auto tissueModel = [acute] {
        const int32_t model = GetBEDModel(acute);
        if (model < 0 || model >= static_cast<int32_t>(gBEDModelNames.size())) {
            return gBEDModelNames[2];
        }
        return gBEDModelNames[static_cast<size_t>(model)];
    };
    if (StoredCode(type) == -1) {
        return tissueModel();
    }
    const Modality* modality = FindModality(type);
    if (!modality) {
        return "";
    }
    return modality->tissueModel ? tissueModel() : gBEDModelNames[0];
}
