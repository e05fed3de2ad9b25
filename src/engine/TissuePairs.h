#pragma once

#include "state/RegimenClass.h"
#include "state/Tissue.h"

#include <cstdint>
#include <string>

// Accessors of the acute and late parameters of the program's tissue (gTissue): acute true
// selects the acute (early reacting) side, false the late one. Values in Gy where they carry a
// unit.

double GetABRatio(bool acute);
void SetABRatio(double value, bool acute);
// The transition dose in effect: 2 * alpha/beta while the tissue's automatic DT flag is set.
double GetDT(bool acute);
// While the automatic DT flag is set, stores 2 * alpha/beta instead of value.
void SetDT(double value, bool acute);
bool GetAutoDT(bool acute);
double GetDTk(bool acute);
void SetDTk(double value, bool acute);
// The stored (fixed) gamma/alpha.
double GetGammaAlpha(bool acute);
void SetGammaAlpha(double value, bool acute);
bool GetAutoGammaAlpha(bool acute);
int32_t GetBEDModel(bool acute);
double GetTotalBED(bool acute);
double GetTotalPC(bool acute);

// gamma/alpha of the LQ-L model: DTk * (1 + 2 DT / alphaBeta) under the tangent rule (the
// side's autoGammaAlpha), else the side's fixed value. With acute, the side of gTissue.
double CalcGammaAlpha(const TissueSide& side, double alphaBeta, double DT, double DTk);
double CalcGammaAlpha(double alphaBeta, double DT, double DTk, bool acute);
// gamma, the final slope of the LQ-L log survival curve (1/Gy when alpha is in 1/Gy).
double CalcGamma(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk);
double CalcGamma(double alpha, double alphaBeta, double DT, double DTk, bool acute);
// D0 of the linear tail of the single-fraction survival curve; n receives the extrapolation
// number.
double CalcD0(const TissueSide& side, double alpha, double alphaBeta, double DT, double DTk,
              double& n);
double CalcD0(double alpha, double alphaBeta, double DT, double DTk, bool acute, double& n);
// a * ln b
double TimesLog(double a, double b);
double TimesTwo(double x);
// Name of the BED model that applies to a tissue for a course type (code -1 for the tissue's own);
// "" for a code the program does not know.
std::string GetBEDModelName(bool acute, CourseType type);
