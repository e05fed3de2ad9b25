/*
 * Applies edits to a course or a tissue and keeps the values that depend on one another in
 * agreement. A prescription edit enters at ApplyPrescriptionEdit, which checks bounds and hands
 * the value to the rule of its field. That rule reads the lock, stores what the lock permits,
 * derives the value that must follow, and brings the total up to date through UpdateTotalDose. The
 * returned bits tell the caller which fields to refresh, or that the edit was refused. The rules
 * share the pair lockedTotalDose and lockedTotalFor, which remembers the total the user locked
 * while the derived total moves around it.
 */
#include "engine/CourseRules.h"

#include "base/NumericGuards.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "state/Modalities.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

// dividend / divisor, or 0 when the divisor is not positive (a dose rate or time of 0).
double Quotient(double dividend, double divisor) {
    // Written as a positive test so that a NaN divisor also gives 0.
    return divisor > 0 ? FiniteOrZero(dividend / divisor) : 0;
}

// Sets the total dose that the lock rules leave, and which the locked total stays valid for.
void SetTotalKeepingLock(RegimenClass& course, double lockedTotal, UserRadionuclide own) {
    // UpdateTotalDose writes both lock fields itself, so the locked total has to be stored after
    // it. With 5000 locked and 180 per fraction at the calculation point, 27 fractions give a
    // total of 4860: lockedTotalDose stays 5000 and lockedTotalFor becomes 4860.
    UpdateTotalDose(course, own);
    course.lockedTotalDose = lockedTotal;
    course.lockedTotalFor = course.totalDose;
}

// The one of an implant's dose per fraction, dose rate and time that follows from the other two
// (dose = dose rate x time), at the calculation point.
unsigned DeriveImplantQuantity(RegimenClass& course, int32_t derived) {
    switch (derived) {
    case LockedField::DosePerFraction:
        // The product is a dose at the calculation point, so it goes through SetDosePerFraction,
        // not straight into RxFrac as a typed dose does.
        SetDosePerFraction(course, course.time * course.doseRate);
        return CourseFields::DosePerFraction;
    case LockedField::DoseRate:
        course.doseRate = Quotient(GetTxDpF(course), course.time);
        return CourseFields::DoseRate;
    case LockedField::Time:
        course.time = Quotient(GetTxDpF(course), course.doseRate);
        return CourseFields::Time;
    default:
        return CourseFields::None;
    }
}

// An edit of one corner of an LDR implant's triangle (dose per fraction, dose rate, time): the
// value is taken while the lock holds another corner, and the third corner follows. Under a
// lock on the edited corner itself nothing is taken. The total dose follows in every case.
unsigned ApplyImplantTriangleEdit(RegimenClass& course, int32_t edited, double value,
                                  UserRadionuclide own) {
    constexpr int32_t kCorners[] = {LockedField::DosePerFraction, LockedField::DoseRate,
                                    LockedField::Time};
    const int32_t locked = course.LDRLockedField;
    // Reported even when the lock takes nothing, because the total is recomputed on every path
    // below.
    unsigned changed = CourseFields::TotalDose;
    // A lock value outside the triangle also takes nothing: without a held corner there would be
    // no telling which of the other two should follow.
    if (locked != edited &&
        std::find(std::begin(kCorners), std::end(kCorners), locked) != std::end(kCorners)) {
        switch (edited) {
        case LockedField::DosePerFraction:
            course.RxFrac = value;
            break;
        case LockedField::DoseRate:
            course.doseRate = value;
            break;
        case LockedField::Time:
            course.time = value;
            break;
        default:
            break;
        }
        // With the edited and the locked corner skipped, exactly one is left to derive. With time
        // locked at 48 h, a dose rate edited to 50 gives a dose of 48 x 50 = 2400. The new value
        // must already be stored, since the derivation reads it from the course.
        for (const int32_t corner : kCorners) {
            if (corner != edited && corner != locked) {
                changed |= DeriveImplantQuantity(course, corner);
            }
        }
    }
    UpdateTotalDose(course, own);
    return changed;
}

// Dose, dose rate and time of one LDR implant brought into agreement by the course's lock.
unsigned ReconcileImplant(RegimenClass& course) {
    // The time leads only when it is locked and positive; under either other lock the dose rate
    // leads. The dose per fraction is never changed here: 3000 at 50 per hour gives 60 h, and with
    // 60 h locked it gives a rate of 50.
    const bool timeKept = course.LDRLockedField == LockedField::Time && course.time > 0;
    if (!timeKept && course.doseRate > 0) {
        return DeriveImplantQuantity(course, LockedField::Time);
    }
    // Reached when the time is kept, or when there is no positive dose rate to work from.
    if (course.time > 0) {
        return DeriveImplantQuantity(course, LockedField::DoseRate);
    }
    // With neither a rate nor a time there is nothing to divide by, so the implant keeps its
    // values.
    return CourseFields::None;
}

// The LDR implant's lock group (LDRLockedField): dose per fraction, dose rate and time.
bool HasImplantLocks(CourseType type) {
    const Modality* modality = FindModality(type);
    return modality && modality->locks == LockSet::Implant;
}

bool HoldsPermanentSeed(const RegimenClass& course) {
    return course.isotope == IsotopeCode::I125 || course.isotope == IsotopeCode::Pd103;
}

} // namespace

// This and the type questions below read the modality table. A type missing from it answers false
// to each of them, so the edit rules that ask them first leave such a course alone.
bool IsKnownCourseType(CourseType type) {
    return FindModality(type) != nullptr;
}

bool IsExternalBeamType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->externalBeam;
}

bool IsStereotacticType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->stereotactic;
}

// Answers for the lock group total dose, fractions and dose per fraction, whose lock is
// EBRTLockedField. Ask this before reading that field; an implant's lock is in LDRLockedField.
bool IsFractionatedType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->locks == LockSet::Fractionated;
}

// Separate from the lock group: UpdateTotalDose uses this one to decide whether the total is count
// x dose.
bool IsGivenInFractionsType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->givenInFractions;
}

bool IsBrachytherapyType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->radionuclide;
}

bool IsImplantType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->implant;
}

bool IsTissueModelType(CourseType type) {
    const Modality* m = FindModality(type);
    return m && m->tissueModel;
}

double FractionatedTotalDose(const RegimenClass& course) {
    return FiniteOrZero(GetNumFractions(course) * GetTxDpF(course));
}

// 1.44 is about 1 / ln 2, which turns the half-life into the mean life, so this is the dose given
// by complete decay from the initial rate. A rate of 10 with a half-life of 100 h gives 1440.
double PermTotalDose(const RegimenClass& course, UserRadionuclide own) {
    return FiniteOrZero(1.44 * GetTxDoseRate(course) *
                        GetIsotopeHalfLife(IsotopeCodeOf(course), own));
}

// The lock test must come before totalDose is overwritten, since it compares the old total with
// the one the lock was recorded for.
void UpdateTotalDose(RegimenClass& course, UserRadionuclide own) {
    // While the total dose is locked, the locked total outlives this derived total (a new
    // isodose, the plan recalculation), but not a total written from elsewhere. Under any other
    // lock the total shown is the one a later total lock takes.
    const bool lockHeld = course.totalDose == course.lockedTotalFor &&
                          IsFractionatedType(course.type) &&
                          course.EBRTLockedField == LockedField::TotalDose;
    // A type that matches neither branch keeps its stored total.
    if (IsGivenInFractionsType(course.type)) {
        course.totalDose = FractionatedTotalDose(course);
    } else if (course.type == CourseType::Perm) {
        course.totalDose = PermTotalDose(course, own);
    }
    if (!lockHeld) {
        course.lockedTotalDose = course.totalDose;
    }
    course.lockedTotalFor = course.totalDose;
}

// The number of whole fractions that fit into a total, 0 when there is no usable dose: 5000 at 180
// is 27.8 and gives 27.
int32_t FractionsIn(double totalDose, const RegimenClass& course) {
    if (!(course.RxFrac > 0)) {
        return 0;
    }
    const double perFraction = GetTxDpF(course);
    const double quotient = perFraction > 0 ? totalDose / perFraction : 0;
    if (!std::isfinite(quotient) || quotient <= 0) {
        return 0;
    }
    // The tiny factor keeps a quotient that rounding left just under a whole number, such as
    // 24.999999999999996, from losing a fraction. The cap is applied while the value is still a
    // double, because converting one too large for int32_t is undefined.
    return static_cast<int32_t>(
        std::min(std::trunc(quotient * (1 + 1e-12)), static_cast<double>(kMaxFractions)));
}

// A mismatch means that the total was written elsewhere since the lock was recorded, so the
// present total wins. With 5000 locked and 4860 shown this gives 5000; once some other code sets
// the total to 4500 it gives 4500.
double LockedTotalDose(const RegimenClass& course) {
    return course.totalDose == course.lockedTotalFor ? course.lockedTotalDose : course.totalDose;
}

// Only tells whether the lock can carry the total; it changes nothing. None is not a promise that
// the value will be stored: under a total dose lock ApplyTotalDoseEdit still takes nothing.
TotalDoseRefusal RefusalOfTotalDose(const RegimenClass& course, double totalDose) {
    if (!IsFractionatedType(course.type)) {
        return TotalDoseRefusal::None;
    }
    switch (course.EBRTLockedField) {
    case LockedField::TotalDose:
        return TotalDoseRefusal::None;
    case LockedField::Fractions:
        return GetNumFractions(course) > 0 ? TotalDoseRefusal::None : TotalDoseRefusal::NoFractions;
    case LockedField::DosePerFraction:
        if (!(course.RxFrac > 0) || !(GetTxDpF(course) > 0)) {
            return TotalDoseRefusal::NoDosePerFraction;
        }
        // A total of 100 at 180 per fraction holds no whole fraction and would leave the course
        // with a count of 0.
        return FractionsIn(totalDose, course) > 0 ? TotalDoseRefusal::None
                                                  : TotalDoseRefusal::LessThanOneFraction;
    default:
        return TotalDoseRefusal::NoLock;
    }
}

// Stricter than RefusalOfTotalDose in one case: with the fractions locked, a typed total of 0
// would set the dose per fraction to 0. An arrow may still step down to it, since
// ApplyPrescriptionEdit asks this only for typed input.
TotalDoseRefusal RefusalOfTypedTotalDose(const RegimenClass& course, double totalDose) {
    const TotalDoseRefusal refusal = RefusalOfTotalDose(course, totalDose);
    if (refusal == TotalDoseRefusal::None && IsFractionatedType(course.type) &&
        course.EBRTLockedField == LockedField::Fractions && !(totalDose > 0)) {
        return TotalDoseRefusal::NoDoseInFractions;
    }
    return refusal;
}

// True when a positive total is stored but count x dose gives none, such as 5000 with 0 fractions.
bool StoredTotalNotCarried(const RegimenClass& course) {
    return IsFractionatedType(course.type) && course.totalDose > 0 &&
           !(FractionatedTotalDose(course) > 0);
}

// Under a dose per fraction lock the total can move only by whole fractions. A step of 10 from
// 4500 at 180 would be cut back to 25 fractions by FractionsIn, whereas one fraction more gives 26
// and 4680. Empty at either end of the count and under other locks.
std::optional<int32_t> FractionsAfterTotalDoseStep(const RegimenClass& course, bool up) {
    if (!IsFractionatedType(course.type) ||
        course.EBRTLockedField != LockedField::DosePerFraction) {
        return std::nullopt;
    }
    const int32_t next = GetNumFractions(course) + (up ? 1 : -1);
    if (next < 1 || next > kMaxFractions) {
        return std::nullopt;
    }
    return next;
}

unsigned ApplyTotalDoseEdit(RegimenClass& course, double totalDose, UserRadionuclide own) {
    if (!IsFractionatedType(course.type)) {
        return CourseFields::None;
    }
    // Refusals are settled before anything is written, so a refused edit leaves the course
    // unchanged. A missing lock passes here and ends as no change in the switch below.
    switch (RefusalOfTotalDose(course, totalDose)) {
    case TotalDoseRefusal::NoFractions:
    case TotalDoseRefusal::NoDosePerFraction:
    case TotalDoseRefusal::LessThanOneFraction:
        return QuantityChange::Refused;
    default:
        break;
    }
    switch (course.EBRTLockedField) {
    case LockedField::Fractions: {
        const int32_t n = GetNumFractions(course);
        // The locked count divides the total: 5000 in 25 fractions gives 200 each.
        SetDosePerFraction(course, n > 0 ? totalDose / n : 0);
        UpdateTotalDose(course, own);
        return CourseFields::DosePerFraction;
    }
    case LockedField::DosePerFraction:
        // The total is then recomputed from the whole count, so the course may hold less than was
        // entered: 5000 at 180 is stored as 4860.
        SetNumFractions(course, FractionsIn(totalDose, course));
        UpdateTotalDose(course, own);
        return CourseFields::Fractions;
    default:
        return CourseFields::None;
    }
}

unsigned ApplyFractionsEdit(RegimenClass& course, int32_t numFractions, UserRadionuclide own) {
    const int32_t n = std::clamp(numFractions, 0, kMaxFractions);
    // An implant's count lies outside its lock triangle, so it is taken under any lock and only
    // the total follows.
    if (HasImplantLocks(course.type)) {
        SetNumFractions(course, n);
        UpdateTotalDose(course, own);
        return CourseFields::TotalDose;
    }
    if (!IsFractionatedType(course.type)) {
        return CourseFields::None;
    }
    switch (course.EBRTLockedField) {
    case LockedField::TotalDose: {
        // Divides the locked total, not the one shown. With 5000 locked and 4860 shown, 25
        // fractions give 200 each instead of 194.4.
        const double locked = LockedTotalDose(course);
        SetNumFractions(course, n);
        // A count of 0 sets the dose to 0 but the locked total survives, so a later count of 25
        // brings back 5000 / 25 = 200.
        SetDosePerFraction(course, n > 0 ? locked / n : 0);
        SetTotalKeepingLock(course, locked, own);
        return CourseFields::DosePerFraction | CourseFields::TotalDose;
    }
    case LockedField::DosePerFraction:
        SetNumFractions(course, n);
        UpdateTotalDose(course, own);
        return CourseFields::TotalDose;
    default:
        return CourseFields::None;
    }
}

unsigned ApplyFractionCount(RegimenClass& course, int32_t numFractions, FractionCountRule rule,
                            UserRadionuclide own) {
    const int32_t n = std::clamp(numFractions, 0, kMaxFractions);
    if (rule == FractionCountRule::EquivalentCourse) {
        // The equivalent course takes the count alone: no lock is consulted and neither the dose
        // nor the total follows.
        course.numFractions = n;
        return CourseFields::None;
    }
    return ApplyFractionsEdit(course, n, own);
}

// Must agree with ApplyFractionsEdit, which takes no count while the fractions are locked.
bool FractionCountEditable(const RegimenClass& course) {
    if (course.type == CourseType::Perm) {
        return false;
    }
    return !(IsFractionatedType(course.type) && course.EBRTLockedField == LockedField::Fractions);
}

unsigned ApplyDosePerFractionEdit(RegimenClass& course, double RxFrac, UserRadionuclide own) {
    if (HasImplantLocks(course.type)) {
        return ApplyImplantTriangleEdit(course, LockedField::DosePerFraction, RxFrac, own);
    }
    if (!IsFractionatedType(course.type)) {
        return CourseFields::None;
    }
    switch (course.EBRTLockedField) {
    case LockedField::TotalDose: {
        // Working from the locked total stops repeated edits from wearing it down: 180 gives 27
        // fractions and 4860, and going back to 200 gives 25 fractions and 5000 again.
        const double locked = LockedTotalDose(course);
        course.RxFrac = RxFrac;
        // FractionsIn reads the dose from the course, so RxFrac has to be stored first.
        SetNumFractions(course, FractionsIn(locked, course));
        SetTotalKeepingLock(course, locked, own);
        return CourseFields::Fractions | CourseFields::TotalDose;
    }
    case LockedField::Fractions:
        course.RxFrac = RxFrac;
        UpdateTotalDose(course, own);
        return CourseFields::TotalDose;
    default:
        return CourseFields::None;
    }
}

unsigned ApplyDoseRateEdit(RegimenClass& course, double doseRate, UserRadionuclide own) {
    // A permanent implant's rate is not held by any lock; its total follows from the rate and the
    // half-life.
    if (course.type == CourseType::Perm) {
        course.doseRate = doseRate;
        UpdateTotalDose(course, own);
        return CourseFields::TotalDose;
    }
    if (!HasImplantLocks(course.type)) {
        return CourseFields::None;
    }
    return ApplyImplantTriangleEdit(course, LockedField::DoseRate, doseRate, own);
}

unsigned ApplyTimeEdit(RegimenClass& course, double hours, UserRadionuclide own) {
    if (!HasImplantLocks(course.type)) {
        return CourseFields::None;
    }
    return ApplyImplantTriangleEdit(course, LockedField::Time, hours, own);
}

// No lock is consulted, and the count is not recalculated even under a total dose lock: the total
// shown moves while the locked total is kept. The dose per fraction is reported although RxFrac is
// not written.
unsigned ApplyTreatedIsodoseEdit(RegimenClass& course, double percent, UserRadionuclide own) {
    course.doseTxPct = percent;
    UpdateTotalDose(course, own);
    return CourseFields::TotalDose | CourseFields::DosePerFraction;
}

void ApplyLock(RegimenClass& course, int32_t lock) {
    switch (lock) {
    case LockedField::TotalDose:
        course.EBRTLockedField = lock;
        // Locking takes the total as it stands now and drops an earlier locked figure: locking
        // again at 4860 holds 4860, not the former 5000.
        course.lockedTotalDose = course.totalDose;
        course.lockedTotalFor = course.totalDose;
        break;
    case LockedField::Fractions:
        course.EBRTLockedField = lock;
        break;
    case LockedField::DosePerFraction:
        // Dose per fraction belongs to both lock groups, so the course type decides which lock
        // moves. The type must therefore be set before the lock; the other locks each belong to
        // one group.
        if (IsFractionatedType(course.type)) {
            course.EBRTLockedField = lock;
        } else if (HasImplantLocks(course.type)) {
            course.LDRLockedField = lock;
        }
        break;
    case LockedField::DoseRate:
    case LockedField::Time:
        course.LDRLockedField = lock;
        break;
    default:
        break;
    }
}

double ModalityRBE(const RegimenClass& course, UserRadionuclide own) {
    const Modality* modality = FindModality(course.type);
    if (modality && modality->rbe == ModalityRBESource::Radionuclide) {
        return GetIsotopeRBE(IsotopeCodeOf(course), own);
    }
    return 1.0;
}

unsigned ApplyCourseType(RegimenClass& course, CourseType type, UserRadionuclide own) {
    // The type goes in first because the RBE, the implant check and the total below all depend on
    // it.
    course.type = type;
    unsigned changed = CourseFields::RBE | CourseFields::TotalDose;
    // The isotope is replaced before the RBE is looked up, so that the RBE belongs to the new
    // source.
    if ((type == CourseType::HDR || type == CourseType::LDR) && HoldsPermanentSeed(course)) {
        course.isotope = IsotopeCode::Ir192;
        changed |= CourseFields::Isotope;
    }
    course.RBE = ModalityRBE(course, own);
    if (HasImplantLocks(type)) {
        changed |= ReconcileImplant(course);
    }
    // Under a total dose lock this call can keep the previous modality's locked total, which is
    // why both lock fields are written again after it.
    UpdateTotalDose(course, own);
    // The new modality's total is the one its total lock holds.
    course.lockedTotalDose = course.totalDose;
    course.lockedTotalFor = course.totalDose;
    return changed;
}

unsigned ApplyIsotope(RegimenClass& course, int64_t isotope, UserRadionuclide own) {
    course.isotope = isotope;
    course.RBE = GetIsotopeRBE(IsotopeCodeOf(course), own);
    // The half-life enters a permanent implant's total, so a new isotope changes it even at the
    // same dose rate.
    UpdateTotalDose(course, own);
    return CourseFields::RBE | CourseFields::TotalDose;
}

// Copies the biology only; the set's alpha/beta, DT and gamma/alpha do not go into the course.
void InstallTissueSet(RegimenClass& course, const VelquinClass& tissue) {
    course.biology = tissue.biology;
}

// Compares just the part that InstallTissueSet copies, so a set that differs only in alpha/beta
// still counts as held.
bool HoldsTissueSet(const RegimenClass& course, const VelquinClass& tissue) {
    return course.biology == tissue.biology;
}

// Gives the first value outside its quantity's bounds, in the order of the table, as "name =
// value"; an empty string means that every listed value is accepted.
std::string TissueSetFault(const VelquinClass& tissue) {
    const struct {
        Quantity quantity;
        double value;
    } values[] = {
        {Quantity::AlphaBeta, tissue.abRatio},
        {Quantity::TransitionDose, tissue.DT},
        {Quantity::GammaAlpha, tissue.gaRatio},
        {Quantity::Alpha, tissue.biology.Alpha},
        {Quantity::Tpot, tissue.biology.Tpot},
        {Quantity::Thalf, tissue.biology.Thalf},
        {Quantity::K, tissue.biology.k},
        {Quantity::Tk, tissue.biology.Tk},
        {Quantity::TDFdPower, tissue.biology.TDFdPower},
        {Quantity::TDFTNPower, tissue.biology.TDFTNPower},
        {Quantity::LateRepair, tissue.biology.LateRepair},
    };
    for (const auto& v : values) {
        const QuantityDeclaration& declared = Declared(v.quantity);
        if (!declared.bounds.Accepts(v.value)) {
            std::ostringstream text;
            // The classic locale writes the number with a decimal point whatever locale the
            // program runs under.
            text.imbue(std::locale::classic());
            text << declared.name << " = " << v.value;
            return text.str();
        }
    }
    return {};
}

namespace {

// NaN and a refused 0 are turned away either way; only typed input is also held to the limits.
// Where the most is 100, a held 120 stepped down by 1 gives 119, which passes as a step but not as
// typed text.
bool Takes(const QuantityBounds& bounds, double value, QuantityInput input) {
    return input == QuantityInput::Stepped ? bounds.AcceptsStep(value) : bounds.Accepts(value);
}

} // namespace

unsigned ApplyTissueQuantity(Quantity quantity, Tissue& tissue, bool acute, double value,
                             QuantityInput input) {
    const QuantityDeclaration& declared = Declared(quantity);
    double* stored = TissueStore(tissue, quantity, acute);
    if (!stored) {
        return QuantityChange::Refused;
    }
    TissueSide& side = tissue.Side(acute);
    // An automatic gamma/alpha is not stored by these edits, only reported, so that windows
    // showing it refresh along with the value edited.
    const unsigned gammaAlpha = side.autoGammaAlpha ? QuantityChange::Of(Quantity::GammaAlpha) : 0u;
    // An automatic DT goes to SetDT ahead of the bounds check, and a change is reported only if
    // the stored number moved. The old value has to be copied first, because stored points at the
    // live field.
    if (quantity == Quantity::TransitionDose && side.autoDT) {
        const double before = *stored;
        SetDT(side, value);
        return *stored == before ? QuantityChange::None
                                 : QuantityChange::Of(Quantity::TransitionDose);
    }
    if (!Takes(declared.bounds, value, input)) {
        return QuantityChange::Refused;
    }
    switch (quantity) {
    case Quantity::AlphaBeta: {
        side.abRatio = value;
        unsigned changed = QuantityChange::Of(Quantity::AlphaBeta) | gammaAlpha;
        if (side.autoDT) {
            // The new ratio must be in place before DTInEffect is read, since an automatic DT is
            // twice alpha/beta: a ratio changed from 3 to 4 moves the DT from 6 to 8.
            SetDT(side, side.DTInEffect());
            changed |= QuantityChange::Of(Quantity::TransitionDose);
        }
        return changed;
    }
    case Quantity::TransitionDose:
        SetDT(side, value);
        return QuantityChange::Of(Quantity::TransitionDose) | gammaAlpha;
    case Quantity::DTk:
        side.DTk = value;
        return QuantityChange::Of(Quantity::DTk) | gammaAlpha;
    case Quantity::GammaAlpha:
        side.gammaAlpha = value;
        return QuantityChange::Of(Quantity::GammaAlpha);
    default:
        return QuantityChange::Refused;
    }
}

unsigned ApplyCourseQuantity(Quantity quantity, RegimenClass& course, double value,
                             QuantityInput input) {
    const QuantityDeclaration& declared = Declared(quantity);
    double* stored = CourseStore(course, quantity);
    // Prescription values have a stored field too, but are refused here because writing one alone
    // would bypass the lock rules.
    if (!stored || IsPrescriptionQuantity(quantity) || !Takes(declared.bounds, value, input)) {
        return QuantityChange::Refused;
    }
    *stored = value;
    return QuantityChange::Of(quantity);
}

unsigned ApplyPrescriptionEdit(EditingWindow window, Quantity quantity, RegimenClass& course,
                               double value, UserRadionuclide own, QuantityInput input) {
    const QuantityDeclaration& declared = Declared(quantity);
    // Uses the bounds of the window, which may differ from the quantity's own, so the same value
    // can be accepted in one window and refused in another.
    if (!IsPrescriptionQuantity(quantity) || !Takes(declared.BoundsIn(window), value, input)) {
        return QuantityChange::Refused;
    }
    // Handled before the writes through declared.member, which is null for the count. The cast
    // drops any fraction: 12.7 becomes 12.
    if (quantity == Quantity::Fractions) {
        // Held to the counts a course takes before it is made whole.
        const double count = std::clamp(value, 0.0, static_cast<double>(kMaxFractions));
        return ApplyFractionCount(course, static_cast<int32_t>(count),
                                  window == EditingWindow::ESC ? FractionCountRule::EquivalentCourse
                                                               : FractionCountRule::PlanCourse,
                                  own);
    }
    // The equivalent course's values are stored as given, with no lock applied and nothing derived
    // from them.
    if (window == EditingWindow::ESC) {
        course.*declared.member = value;
        return CourseFields::None;
    }
    switch (quantity) {
    case Quantity::TotalDose:
        // Only typed input is refused here; an arrow that reaches 0 goes on to the edit.
        if (input == QuantityInput::Typed &&
            RefusalOfTypedTotalDose(course, value) == TotalDoseRefusal::NoDoseInFractions) {
            return QuantityChange::Refused;
        }
        return ApplyTotalDoseEdit(course, value, own);
    case Quantity::DosePerFraction:
        return ApplyDosePerFractionEdit(course, value, own);
    case Quantity::DoseRate:
        return ApplyDoseRateEdit(course, value, own);
    case Quantity::Time:
        return ApplyTimeEdit(course, value, own);
    case Quantity::TxIsodose:
        return ApplyTreatedIsodoseEdit(course, value, own);
    // The value is stored without recomputing the total. None here means that no other field
    // followed, not that the edit was refused.
    default: // the prescription isodose
        course.*declared.member = value;
        return CourseFields::None;
    }
}
