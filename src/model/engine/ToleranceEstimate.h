#pragma once

// The tolerance table's calculations, without a screen: the effect of a course by modality, the
// Poisson NTCP fitted to one tolerance dose, the BED of a tolerance dose at the conventional dose
// per fraction, the caption and the course of the chosen dose, and the tolerance file's text.
// Doses in cGy, BED in Gy (or the TDF factor under the TDF model), alpha in 1/Gy. Nothing here
// hands out a NaN or an infinity, and nothing here writes a program-wide value.

#include "engine/PlotMath.h" // CalcNTCP, NTCPCourseBED: the NTCP graph draws the same model
#include "state/RegimenClass.h"
#include "state/ToleranceClass.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Keeps a tolerance column within the six dose columns 5 to 10.
int32_t ClampToleranceColumn(int32_t column);

// The dose the chosen column of an entry stands for.
struct ToleranceDose {
    double TD = 0;     // cGy
    std::string label; // volume label, "1/3", "2/3", "Whole" unless the file gave others
    std::size_t volume = 2;
    double p = 0.05; // 0.05 for TD5/5, 0.5 for TD50/5
    bool fifty = false;
};
// Columns outside 5 to 10 are taken as column 7.
ToleranceDose ToleranceDoseOf(const ToleranceClass& entry, int32_t column);

// Whole fractions of a tolerance dose at the conventional dose per fraction, truncated; 0 when
// the dose gives less than one whole fraction or either value is not usable.
int32_t ToleranceFractions(double dose, double dosePerFraction);

// BED (or TDF) of a tolerance dose given in whole fractions of about dosePerFraction as an
// external-beam course of RBE 1 at 100 %, under the tissue; nothing when it gives less than one
// fraction.
std::optional<double> ToleranceDoseBED(double dose, double alphaBeta, double dosePerFraction,
                                       const Tissue& tissue, const Plan& plan);

// "5%/5yr tolerance to 1/3 of Lung = 4500 cGy"; "please select a tolerance dose" when index is
// not an entry of items or column is not one of 5 to 10.
std::string ToleranceSelectionText(const std::vector<ToleranceClass>& items, int32_t index,
                                   int32_t column);

// The late-tissue side that the estimate computes with.
struct NTCPTissue {
    int32_t model = 0;            // 0 LQ, 1 LQ-L (the late tissue's model)
    bool autoDT = true;           // DT follows twice the entry's alpha/beta
    double dosePerFraction = 180; // the tolerance data's conventional dose per fraction, cGy
};

enum class NTCPStatus {
    Estimated,
    NoEntry,             // no entry chosen: nothing computed
    LessThanOneFraction, // the tolerance dose gives no whole fraction at the conventional size
    NoDoseDependence,    // the course's effect cannot follow its dose (permanent implant; LDR under
                         // TDF)
};

struct NTCPRow {
    double level = 0;     // % isodose, 100 down to 5
    double totalDose = 0; // cGy
    int32_t fractions = 0;
    double txDpF = 0;     // cGy at the treated point
    double alphaBeta = 0; // Gy
    double effect = 0;    // BED Gy, or TDF
    double ntcp = 0;      // 0 to 1
};

struct NTCPEstimate {
    NTCPStatus status = NTCPStatus::NoEntry;
    ToleranceDose dose;
    double alpha = 0;
    double alphaBeta = 0;
    int32_t referenceFractions = 0;
    double referenceDpF = 0; // cGy
    double referenceEffect = 0;
    double N0 = 0; // 0 when it does not fit in a double
    bool N0Overflow = false;
    std::array<NTCPRow, 20> rows{};
    double courseEffect = 0; // row 0
    double courseNTCP = 0;   // row 0
    std::string sentence;    // the explanation, or why there is none
};

// Fits N0 = -ln p * exp(alpha E_R) to the reference course (the active course delivering the
// chosen dose in whole fractions of the conventional size) and evaluates the active course with
// its dose per fraction scaled from 100 % down to 5 %. The effects are evaluated under the tissue,
// with the user's own radionuclide, in the plan (NTCPCourseBED). Works on copies only.
NTCPEstimate EstimateNTCP(const RegimenClass& active, const ToleranceClass& entry, int32_t column,
                          const NTCPTissue& late, int32_t bioModel, const Tissue& tissue,
                          UserRadionuclide own, const Plan& plan);

// Stores the estimate's row-0 result in the course: NTCP, N0 and the volume label. Only an
// Estimated result is stored.
void StoreNTCP(RegimenClass& course, const NTCPEstimate& estimate);

// Makes the course the tolerance course of the chosen dose: external beam at RBE 1, 100 %,
// Monday to Friday, not a simulation nor twice daily, the dose in whole fractions of about
// dosePerFraction, the entry's alpha of the volume and its late repair, the total dose locked.
// Returns false, changing nothing, when the column is not 5 to 10 or the dose gives less than
// one whole fraction.
bool MakeToleranceCourse(RegimenClass& course, const ToleranceClass& entry, int32_t column,
                         double dosePerFraction);

// What OK's tolerance course would replace in the plan, for the question asked before it does:
// the active course when it holds fractions and is not that tolerance course already, and the
// plan's late alpha/beta, DT and DTk where the entry's differ.
struct TolerancePlanTissue {
    double abRatio = 0; // Gy
    double DT = 0;      // Gy
    double DTk = 0;
};
struct ToleranceReplacement {
    std::string message;     // names the tolerance course
    std::string explanation; // one line per value replaced
};
// Nothing when OK loses nothing of the plan, or makes no course (see MakeToleranceCourse).
// slot is the course's place in the plan, 0 to 7.
std::optional<ToleranceReplacement>
ToleranceCourseReplacement(const RegimenClass& course, int32_t slot, const ToleranceClass& entry,
                           int32_t column, double dosePerFraction, const TolerancePlanTissue& late);

// The whole tolerance file in the layout of the shipped one: its seven opening lines, then per
// entry its item line and its comment line, every line ending in a line feed. version is
// major*100+minor*10+bug.
std::string ToleranceFileText(const std::vector<ToleranceClass>& items, int32_t version);
