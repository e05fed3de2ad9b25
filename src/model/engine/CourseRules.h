#pragma once

#include "engine/ClinicalQuantities.h"
#include "engine/Implants.h"
#include "state/RegimenClass.h"
#include "state/VelquinClass.h"

#include <cstdint>
#include <optional>
#include <string>

// The rules that keep a course's dose quantities in step when one of them is edited: the lock
// rules of the total dose, number of fractions, dose per fraction, dose rate and time, the total
// dose that follows from the others, and a change of modality or radionuclide. Each acts on the
// one course it is given (a plan course, the equivalent single course, a makeup course) and on
// nothing else; showing the result is the caller's. A rule that may reach a radionuclide's
// half-life or RBE (a permanent implant's total, the RBE of a new modality or radionuclide) is
// handed the user's own radionuclide. Values arrive already parsed and checked by the caller
// (finite, not negative). Doses in cGy, dose rates in cGy per hour, times in hours.
//
// For the fractionated modalities and LDR the course's totalDose always equals the number of
// fractions times the dose per fraction at the calculation point once a rule has run; while the
// total dose is locked, the rules divide the total the user locked (LockedTotalDose), so that
// typing a dose per fraction key by key never drifts from it.

// The modalities of the table (state/Modalities.h), which the predicates below read; a document
// may carry another code, which belongs to no group below.
bool IsKnownCourseType(CourseType type);
// EBRT, SRS and SBRT: external beam.
bool IsExternalBeamType(CourseType type);
// SRS and SBRT: the stereotactic modalities, meant for a few fractions.
bool IsStereotacticType(CourseType type);
// EBRT, SRS, HDR and SBRT: the modalities of total dose, fractions and dose per fraction, whose
// lock group is EBRTLockedField.
bool IsFractionatedType(CourseType type);
// The fractionated modalities and LDR: the courses given as a number of fractions (an LDR
// course's implants) of a dose per fraction, whose total dose is their product.
bool IsGivenInFractionsType(CourseType type);
// HDR, LDR and Perm: brachytherapy, the modalities of a radionuclide.
bool IsBrachytherapyType(CourseType type);
// LDR and Perm: the implants, irradiating continuously at a dose rate.
bool IsImplantType(CourseType type);
// SRS, HDR and SBRT: the modalities whose BED follows the tissue's model, LQ or LQ-L
// (the bedModel of each tissue side); the others are always LQ.
bool IsTissueModelType(CourseType type);

// The quantities a rule changed besides the one edited, so that a window rewrites just those.
struct CourseFields {
    enum : unsigned {
        None = 0,
        TotalDose = 1u << 0,
        Fractions = 1u << 1,
        DosePerFraction = 1u << 2,
        DoseRate = 1u << 3,
        Time = 1u << 4,
        RBE = 1u << 5,
        Isotope = 1u << 6,
        All = 0x7fu,
    };
};

// Number of fractions x dose per fraction at the calculation point (GetTxDpF), cGy.
double FractionatedTotalDose(const RegimenClass& course);
// Total dose of a permanent implant at the calculation point: 1.44 x its initial dose rate there
// (GetTxDoseRate) x half-life in hours, cGy.
double PermTotalDose(const RegimenClass& course, UserRadionuclide own);
// Sets totalDose from the other quantities of the course's modality (fractionated and LDR:
// FractionatedTotalDose; Perm: PermTotalDose); a type outside 0 to 5 keeps its total.
void UpdateTotalDose(RegimenClass& course, UserRadionuclide own);

// Whole fractions of the course's treated dose per fraction in a total dose, truncated (5100 /
// 200 gives 25), with a hair of tolerance so that 5400 / 180 stays 30 whatever the last bit of a
// derived dose; 0 without a dose per fraction, never above kMaxFractions.
int32_t FractionsIn(double totalDose, const RegimenClass& course);

// The total the total-dose lock divides: the course's locked total while its totalDose is still
// the one the lock rules left beside it, else totalDose itself.
double LockedTotalDose(const RegimenClass& course);

// What keeps a total dose from being given to a fractionated course in whole fractions under
// its lock: the number of fractions locked at 0, the dose per fraction locked at 0 (at the
// calculation point), a total less than one fraction of the locked dose per fraction (0
// included), or a lock code no Lock button writes, which takes no total. None where the total
// can be given, or where the course takes no typed total at all (the total locked, an implant).
// NoDoseInFractions is a typed total's alone (RefusalOfTypedTotalDose).
enum class TotalDoseRefusal {
    None,
    NoFractions,
    NoDosePerFraction,
    LessThanOneFraction,
    NoDoseInFractions,
    NoLock
};
TotalDoseRefusal RefusalOfTotalDose(const RegimenClass& course, double totalDose);
// A total typed into the course: RefusalOfTotalDose, and under the locked number of fractions a
// total of 0 (or less), which would leave the fractions no dose, as 0 is less than one fraction
// under the locked dose per fraction (NoDoseInFractions). ApplyPrescriptionEdit refuses a typed
// total by this rule; the arrows' steps keep RefusalOfTotalDose.
TotalDoseRefusal RefusalOfTypedTotalDose(const RegimenClass& course, double totalDose);

// A fractionated course read from a plan document whose stored total dose (above 0) its
// fractions do not carry: 0 fractions, or no dose per fraction, as a crafted or old document
// may hold under a lock. Its total is derived again from its fractions (UpdateTotalDose), so it
// opens as 0 cGy in 0 fractions, and the opening says so.
bool StoredTotalNotCarried(const RegimenClass& course);

// The count of fractions a Total dose arrow gives a fractionated course whose dose per fraction
// is locked: there a total is a whole number of fractions, so each click adds or takes away one
// fraction (from the course's count, at least 1 and at most kMaxFractions). nullopt where the
// course's total steps as a dose (another lock, an implant) or the step would leave those ends.
std::optional<int32_t> FractionsAfterTotalDoseStep(const RegimenClass& course, bool up);

// The edit rules. Each stores the typed value where the course's modality and lock take it,
// derives the quantity the lock leaves free and the total dose, and returns what changed besides
// the edited quantity. A locked quantity, or one the modality does not have, takes nothing.
// A total dose that would leave the course no fraction, or no dose per fraction, is refused
// (RefusalOfTotalDose): the course keeps every figure, and the result is
// QuantityChange::Refused.
unsigned ApplyTotalDoseEdit(RegimenClass& course, double totalDose, UserRadionuclide own);
unsigned ApplyFractionsEdit(RegimenClass& course, int32_t numFractions, UserRadionuclide own);
unsigned ApplyDosePerFractionEdit(RegimenClass& course, double RxFrac, UserRadionuclide own);
unsigned ApplyDoseRateEdit(RegimenClass& course, double doseRate, UserRadionuclide own);
unsigned ApplyTimeEdit(RegimenClass& course, double hours, UserRadionuclide own);
// The isodose at which the dose is evaluated, percent; the total dose follows it.
unsigned ApplyTreatedIsodoseEdit(RegimenClass& course, double percent, UserRadionuclide own);

// A count of fractions given whole for the course a window binds (the course calendar's arrows,
// ApplyFractionCount of the plan and equivalent single course windows): bounded to 0 ..
// kMaxFractions, then taken as if typed. A plan course takes it under its lock rules
// (ApplyFractionsEdit: the lock or the modality may leave it unchanged); the equivalent single
// course stores it as it is, and its solver derives the rest. Returns what changed besides the
// count.
enum class FractionCountRule { PlanCourse, EquivalentCourse };
unsigned ApplyFractionCount(RegimenClass& course, int32_t numFractions, FractionCountRule rule,
                            UserRadionuclide own);
// Whether a plan course's count of fractions is open to an edit: a course with fractions (not a
// permanent implant) whose fractionated lock does not hold the count.
bool FractionCountEditable(const RegimenClass& course);

// A Lock button: LockedField::TotalDose or Fractions lock the fractionated group,
// DoseRate or Time the LDR group, DosePerFraction the group of the course's modality. Locking
// the total dose locks the total the course now has.
void ApplyLock(RegimenClass& course, int32_t lock);

// The RBE of the course's modality: its radionuclide's for HDR, LDR and Perm, 1.0 for external
// beam and an unknown code.
double ModalityRBE(const RegimenClass& course, UserRadionuclide own);

// A new modality, the one rule of every window that changes a course's modality (the plan, the
// tolerance course, the equivalent single course). The RBE becomes ModalityRBE. A course that
// becomes HDR or LDR while it holds a permanent-seed radionuclide (I-125, Pd-103) takes Ir-192.
// An LDR course gets the one of dose, dose rate and time that its lock leaves free (the missing
// one when the other is 0), so the three agree; then the total dose follows the new modality.
unsigned ApplyCourseType(RegimenClass& course, CourseType type, UserRadionuclide own);

// A new radionuclide: its code and RBE, whatever the modality; a permanent implant's total
// follows the new half-life.
unsigned ApplyIsotope(RegimenClass& course, int64_t isotope, UserRadionuclide own);

// The values of a tissue parameter set that a course holds itself (alpha, repopulation, repair,
// TDF exponents, late repair): installed by choosing the set, compared to show which set a
// course holds.
void InstallTissueSet(RegimenClass& course, const VelquinClass& tissue);
bool HoldsTissueSet(const RegimenClass& course, const VelquinClass& tissue);
// What of a library set its quantity would refuse, as a typed value is refused (a damaged or
// edited data file): the first such value as "alpha/beta = 0", or "" when the set may be
// installed whole. Its alpha/beta, DT and gamma/alpha are checked as the tissue's quantities;
// its alpha, Tpot, T 1/2, k, Tk, TDF exponents and late repair as the course's.
std::string TissueSetFault(const VelquinClass& tissue);

// The rules of the clinical quantities (engine/ClinicalQuantities.h), the one way every window
// writes them. Each returns the quantities it changed as QuantityChange bits, or
// QuantityChange::Refused when the quantity's bounds refuse the value, which then changes
// nothing.
struct QuantityChange {
    enum : unsigned { None = 0, Refused = 1u << 31 };
    static constexpr unsigned Of(Quantity quantity) {
        return 1u << static_cast<unsigned>(quantity);
    }
};
// A tissue quantity of one side of tissue (acute true, late false).
// - alpha/beta: while the side's DT follows 2 x alpha/beta the stored DT follows too, so that
//   unticking the box keeps the DT the BED was computed with; the gamma/alpha in force follows.
// - DT: while the side's DT follows 2 x alpha/beta the value is not taken (SetDT stores
//   2 x alpha/beta) and nothing is refused; the gamma/alpha in force follows.
// - DTk: the gamma/alpha in force follows.
// - gamma/alpha: becomes the side's fixed gamma/alpha.
// A typed value must lie within the quantity's bounds (Accepts), a stepped one be a value an
// arrow gives (AcceptsStep).
unsigned ApplyTissueQuantity(Quantity quantity, Tissue& tissue, bool acute, double value,
                             QuantityInput input = QuantityInput::Typed);
// A course quantity of course: stored into its field. The prescription's quantities are refused
// here: they take ApplyPrescriptionEdit.
unsigned ApplyCourseQuantity(Quantity quantity, RegimenClass& course, double value,
                             QuantityInput input = QuantityInput::Typed);
// A prescription quantity (IsPrescriptionQuantity) edited in window, within that window's bounds
// (QuantityDeclaration::BoundsIn; a stepped value is one an arrow gives): QuantityChange::Refused
// when they refuse it, and nothing changes. A plan course takes it under its lock rules (the
// Apply...Edit above; the prescription isodose is stored, and the total dose does not follow
// it); the equivalent single course (EditingWindow::ESC) stores it as it is, and its solver
// derives the rest. Returns the CourseFields the rule changed besides the edited quantity.
unsigned ApplyPrescriptionEdit(EditingWindow window, Quantity quantity, RegimenClass& course,
                               double value, UserRadionuclide own,
                               QuantityInput input = QuantityInput::Typed);
