#pragma once

#include "state/RegimenClass.h"
#include "state/Tissue.h"

class PrefsClass;

#include <array>
#include <cstdint>
#include <string>

// Radionuclides and the formulas of temporary (LDR) and permanent implants. Half-lives and
// repair half-times in hours, rates per hour, doses in cGy on the course and Gy in the LQ
// formulas. Every evaluator and solver follows the tissue's bioModel (0 BED, 1 TDF, else 0) and
// never returns NaN or infinity: a decay constant, implant time or RBE that the formula would
// divide by, and that is not positive, gives 0.

// The user's own radionuclide (code 999): its half-life in days and its RBE. The model is handed
// it wherever a half-life or an RBE of the table may be the user's; the program makes it from
// its preferences at the call (UserRadionuclideOf).
struct UserRadionuclide {
    double halfLifeDays = 0;
    double RBE = 0;
};
UserRadionuclide UserRadionuclideOf(const PrefsClass& prefs);

// Radionuclide table by code (the mass number; 0 "Other", 999 the user's own, any other code
// takes the I-125 half-life).
std::string GetIsotopeName(int32_t code);
// The radionuclide code of each row of the radionuclide menus.
inline constexpr std::array<int64_t, 15> kIsotopeCodes = {60,  103, 106, 125, 131, 137, 192, 198,
                                                          222, 226, 999, 0,   0,   0,   0};
// Half-life in hours and RBE of a code; a half-life or RBE of the user's that is not finite
// counts as 0.
double GetIsotopeHalfLife(int32_t code, UserRadionuclide own);
double GetIsotopeRBE(int32_t code, UserRadionuclide own);
// The course's isotope as a table code; a value outside int32_t counts as unlisted.
int32_t IsotopeCodeOf(const RegimenClass& course);

// 0.693 / half-life, or 0 when the half-life is not positive.
double GetDecayConstant(int32_t code, UserRadionuclide own);
// 0.693 / Thalf of the course, or 0 when Thalf is not positive.
double GetRepairRate(const RegimenClass& course);

// The course's dose rate (an LDR implant's, a permanent implant's initial one, both given at the
// prescription point) at the calculation point: doseRate x doseTxPct / doseRxPct, cGy per hour;
// 0 without a prescription isodose. The BED and TDF of an implant are those of this rate, as
// the BED of every other modality is that of its dose at the calculation point.
double GetTxDoseRate(const RegimenClass& course);

// BED (Gy) or TDF of ONE temporary implant.
double CalcLDRBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                  UserRadionuclide own);
// BED (Gy) or TDF of a permanent implant, of its initial dose rate at the calculation point.
double CalcPermBED(const RegimenClass& course, double alphaBeta, const Tissue& tissue,
                   UserRadionuclide own);

// Dose per implant in cGy at the prescription point for a target over the whole course.
double CalcLDRDose(const RegimenClass& course, double target, double correction, double alphaBeta,
                   const Tissue& tissue, UserRadionuclide own);
// Initial dose rate in cGy per hour of a permanent implant for a target, at the prescription
// point (the rate whose GetTxDoseRate gives the target).
double CalcPermDoseRate(const RegimenClass& course, double target, double correction,
                        double alphaBeta, const Tissue& tissue, UserRadionuclide own);

// Sets numDays, the course's overall time: from the fraction dates for the fractionated types,
// from the implant timing for LDR, from the mean life of the source for permanent implants. The
// course's fraction dates are laid again from its start in every case (LayImplantDates for the
// implants), so none is left from an earlier plan.
void UpdateNumDays(RegimenClass& course, UserRadionuclide own);

// What a course is counted as in lists and totals: its fractions, an LDR course's implants, and
// one for a permanent implant, which has no fractions.
int32_t GetNumDeliveries(const RegimenClass& course);
