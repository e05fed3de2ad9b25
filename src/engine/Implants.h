#pragma once

#include <cstdint>
#include <string>

class RegimenClass;

// Radionuclides and the formulas of temporary (LDR) and permanent implants. Half-lives and
// repair half-times in hours, rates per hour, doses in cGy on the course and Gy in the LQ
// formulas. Every evaluator and solver follows gBioModel (0 BED, 1 TDF, else 0) and never
// returns NaN or infinity: a decay constant, implant time or RBE that the formula would divide
// by, and that is not positive, gives 0.

// Radionuclide codes that the program itself chooses or tests for; every code is the stored
// value of RegimenClass::isotope.
struct IsotopeCode {
    enum : int32_t { Pd103 = 103, I125 = 125, Ir192 = 192, Other = 999 };
};

// Radionuclide table by code (the mass number; 0 "Other", 999 the user's own from the
// preferences, any other code takes the I-125 half-life).
std::string GetIsotopeName(int32_t code);
double GetIsotopeHalfLife(int32_t code);
double GetIsotopeRBE(int32_t code);
// The course's isotope as a table code; a value outside int32_t counts as unlisted.
int32_t IsotopeCodeOf(const RegimenClass& course);

// 0.693 / half-life, or 0 when the half-life is not positive.
double GetDecayConstant(int32_t code);
// 0.693 / Thalf of the course, or 0 when Thalf is not positive.
double GetRepairRate(const RegimenClass& course);

// BED (Gy) or TDF of ONE temporary implant.
double CalcLDRBED(const RegimenClass& course, double alphaBeta);
// BED (Gy) or TDF of a permanent implant.
double CalcPermBED(const RegimenClass& course, double alphaBeta);

// Dose per implant in cGy at the prescription point for a target over the whole course.
double CalcLDRDose(const RegimenClass& course, double target, double correction, double alphaBeta);
// Initial dose rate in cGy per hour of a permanent implant for a target.
double CalcPermDoseRate(const RegimenClass& course, double target, double correction,
                        double alphaBeta);

// Sets numDays, the course's overall time: from the fraction dates for the fractionated types,
// from the implant timing for LDR, from the mean life of the source for permanent implants.
void UpdateNumDays(RegimenClass& course);
