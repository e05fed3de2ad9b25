#pragma once

#include <cstdint>

class RegimenClass;
struct Plan;
struct Tissue;
struct TissueSide;

// Formulas of fractionated courses (EBRT, SRS, HDR, SBRT). Doses on the course are in cGy,
// BED, alpha/beta and transition doses in Gy. What the evaluators and solvers compute follows
// the tissue's bioModel: 0 BED, 1 the TDF factor, anything else 0. No result is NaN or
// infinite: a case that cannot be computed (a percentage, alpha/beta, overall time or exponent
// that is not positive where it divides) gives 0.
//
// Each evaluator takes the tissue model it evaluates under and the plan whose slot gap the TDF
// of a plan course counts. The LQ-L forms take the side (acute or late) whose gamma/alpha
// applies.

int32_t GetNumFractions(const RegimenClass& course);
void SetNumFractions(RegimenClass& course, int32_t n);

// Dose per fraction at the treated point, cGy: RxFrac * doseTxPct / doseRxPct.
double GetTxDpF(const RegimenClass& course);
// A dose at the treated point (cGy) taken to the prescription point: dose * doseRxPct /
// doseTxPct.
double GetRxDose(const RegimenClass& course, double dose);
// Sets RxFrac from a dose per fraction given at the 100 % level.
void SetDosePerFraction(RegimenClass& course, double dose);

// Overall time for repopulation, days: numDays, one less while repopulation is included and the
// course counts "Tx-1"; never below 0.
int32_t GetElapsedDays(const RegimenClass& course, const Tissue& tissue);

// BED in Gy under LQ, or the TDF factor.
double CalcFractionatedBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                           const Plan& plan);
// As CalcFractionatedBED, with the LQ-L branch when model is 1. alpha is not used.
double CalcBEDByModel(const RegimenClass& course, double alpha, double alphaBeta, int32_t model,
                      double DT, double DTk, const TissueSide& side, const Tissue& tissue,
                      const Plan& plan);

// Dose per fraction in cGy at the prescription point that reaches target (BED in Gy, or a TDF
// factor). correction is added to a BED target while repopulation is included. A TDF target is
// solved over the overall time of the forward formula: numDays, and for an included,
// non-simulation plan course the gap its slot records; a course without days gives 0.
double CalcDosePerFraction(const RegimenClass& course, double target, double correction,
                           double alphaBeta, const Tissue& tissue, const Plan& plan);
// As CalcDosePerFraction, solving the LQ-L branch when model is 1. alpha is not used.
double CalcDosePerFractionByModel(const RegimenClass& course, double target, double correction,
                                  double alpha, double alphaBeta, int32_t model, double DT,
                                  double DTk, const TissueSide& side, const Tissue& tissue,
                                  const Plan& plan);
