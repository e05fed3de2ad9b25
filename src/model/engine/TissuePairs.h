#pragma once

#include "state/RegimenClass.h"
#include "state/Tissue.h"

#include <cstdint>
#include <string>

struct Plan;

// The acute and late parameters of a tissue are read and written on its sides directly
// (Tissue::Side: acute true selects the acute, early reacting side, false the late one); what
// follows carries a rule of its own. Values in Gy where they carry a unit.

// Stores value as the side's DT, or 2 * alpha/beta while the side's automatic DT flag is set.
void SetDT(TissueSide& side, double value);
// The plan's total BED of the reactions (TDF factor under the TDF model), and its total
// repopulation correction (acute, Gy) or late recovery (late, the share recovered).
double GetTotalBED(const Plan& plan, bool acute);
double GetTotalPC(const Plan& plan, bool acute);

// gamma/alpha of the LQ-L model: DTk * (1 + 2 DT / alphaBeta) under the tangent rule (the
// side's autoGammaAlpha), else the side's fixed value.
double CalcGammaAlpha(const TissueSide& side, double alphaBeta, double DT, double DTk);
// gamma, the final slope of the LQ-L log survival curve (1/Gy when alpha is in 1/Gy).
double CalcGamma(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk);
// D0 of the linear tail of the single-fraction survival curve; n receives the extrapolation
// number.
double CalcD0(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk,
              double& n);
// a * ln b
double TimesLog(double a, double b);
double TimesTwo(double x);
// Name of the BED model that applies to a tissue side for a course type (code -1 for the side's
// own); "" for a code the program does not know.
std::string GetBEDModelName(const TissueSide& side, CourseType type);
