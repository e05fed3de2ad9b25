/*
 * Describes every clinical quantity in one compile-time table: its limits, defaults, the fields
 * that show it in each window and the member that stores it. A lookup uses the Quantity value as
 * the index, so the order of the rows matters and is checked when compiling. A quantity belongs
 * either to a tissue side or to a course, and the accessors tell which by the member pointer that
 * is set. SteppedIn applies the arrow steps, TissueStore gives the place where a value is kept,
 * and the value functions read it.
 */
#include "engine/ClinicalQuantities.h"

#include "engine/TissueBounds.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"

#include <array>

namespace {

using W = EditingWindow;
using H = QuantityHolder;

// The alpha/beta and DT every BED formula divides by: above 0, at most TissueBounds' largest.
constexpr QuantityBounds FromTissue(const TissueBounds& b) {
    // The first pair limits the arrows, the second what may be typed. The final true leaves the
    // lower typed limit out, so 0 is refused while a value between 0 and smallest can still be
    // typed.
    return {b.smallest, b.largest, 0, b.largest, true};
}
// A parameter of 0 or more with no limit (the parameter editor's).
constexpr QuantityBounds kNonNegative{0, kNoLimit, 0, kNoLimit, false};
// A TDF exponent: any sign.
constexpr QuantityBounds kSigned{-kNoLimit, kNoLimit, -kNoLimit, kNoLimit, false};

constexpr QuantityView kAlphaBetaViews[] = {
    {W::Plan, "AlphaBetaField", "##.00", 0.1, 0.5, false},
    {W::PlotSettings, "AlphaBetaField", "##.00000", 0.01, 0.001, false},
    // The chosen entry's, which OK makes the plan's late alpha/beta.
    {W::Tolerance, "abRatio", "###.00", 0.01, 0.05, false},
};
constexpr QuantityView kDTViews[] = {
    {W::Plan, "DTField", "##.00", 0.1, 0.5, false},
    {W::PlotSettings, "DTField", "##.000", 0.1, 0.5, false},
    {W::Tolerance, "DT", "###.00", 0.01, 0.05, false},
};
// Steps of 0, here and in the other parameter editor rows, mean that SteppedIn leaves the value as
// it is.
constexpr QuantityView kDTkViews[] = {
    {W::PlotSettings, "DTkField", "#.000", 0.01, 0.05, false},
    {W::ParameterEditor, "DTkField", "#.000", 0, 0, true},
};
// Shown in the plan only, so ViewIn gives null for every other window.
constexpr QuantityView kGammaAlphaViews[] = {
    {W::Plan, "GARatioField", "##.00", 0.01, 0.05, false},
};
constexpr QuantityView kAlphaViews[] = {
    {W::PlotSettings, "AlphaField", "##.00000", 0.01, 0.001, false},
    {W::ParameterEditor, "LQAlphaField", "##.000", 0, 0, true},
};
constexpr QuantityView kTpotViews[] = {{W::ParameterEditor, "LQTpotField", "###.000", 0, 0, true}};
constexpr QuantityView kThalfViews[] = {{W::ParameterEditor, "LQThalfField", "##.000", 0, 0, true}};
constexpr QuantityView kKViews[] = {{W::ParameterEditor, "LQkField", "##.000", 0, 0, true}};
constexpr QuantityView kTkViews[] = {{W::ParameterEditor, "LQTkField", "##.00", 0, 0, true}};
constexpr QuantityView kTgapViews[] = {{W::ParameterEditor, "LQTgapField", "###.00", 0, 0, true}};
constexpr QuantityView kLateRepairViews[] = {
    {W::ParameterEditor, "LQLateRepairField", "#.000", 0, 0, true},
    // The chosen entry's, which OK gives the tolerance course.
    {W::Tolerance, "lateRepair", "#.00", 0.01, 0.05, false},
};
constexpr QuantityView kTDFdPowerViews[] = {
    {W::ParameterEditor, "TDFdPower", "-##.000", 0, 0, true}};
constexpr QuantityView kTDFTNPowerViews[] = {
    {W::ParameterEditor, "TDFTNPower", "-##.000", 0, 0, true}};
// The field name belongs to the window, not to the quantity: the same RBE is CourseRBE in one and
// AltRBE in the other.
constexpr QuantityView kRBEViews[] = {
    {W::Plan, "CourseRBE", "##.00", 0.1, 0.5, false},
    {W::ESC, "AltRBE", "##.00", 0.1, 0.5, false},
};

// The two numbers after the limits are the acute and the late default; course quantities make no
// such distinction and repeat one number. Tissue rows have null for the course member and end with
// a tissue member. Course rows leave that last one out, which makes it null, and the accessors
// test for this.
constexpr std::array<QuantityDeclaration, kQuantityCount> kDeclarations{{
    {Quantity::AlphaBeta, "alpha/beta", "Gy", H::Tissue, FromTissue(kAlphaBetaBounds),
     kDefaultTissue.acute.abRatio, kDefaultTissue.late.abRatio, nullptr, kAlphaBetaViews,
     &TissueSide::abRatio},
    {Quantity::TransitionDose, "DT", "Gy", H::Tissue, FromTissue(kTransitionDoseBounds),
     kDefaultTissue.acute.DT, kDefaultTissue.late.DT, nullptr, kDTViews, &TissueSide::DT},
    // Typed, any factor above 0; the arrows keep to 0.01 .. 5.
    {Quantity::DTk,
     "DTk",
     "",
     H::Tissue,
     {0.01, 5, 0, kNoLimit, true},
     kDefaultTissue.acute.DTk,
     kDefaultTissue.late.DTk,
     nullptr,
     kDTkViews,
     &TissueSide::DTk},
    // Typed, 0 or more; the arrows keep to 0.01 .. 10.
    {Quantity::GammaAlpha,
     "gamma/alpha",
     "",
     H::Tissue,
     {0.01, 10, 0, kNoLimit, false},
     kDefaultTissue.acute.gammaAlpha,
     kDefaultTissue.late.gammaAlpha,
     nullptr,
     kGammaAlphaViews,
     &TissueSide::gammaAlpha},
    // The survival curves' alpha, and with Tpot the repopulation rate 0.693 / (alpha x Tpot):
    // above 0; the arrows keep to 0.001 .. 99.
    {Quantity::Alpha,
     "alpha",
     "1/Gy",
     H::Course,
     {0.001, 99, 0, kNoLimit, true},
     0.3,
     0.3,
     &RegimenClass::Alpha,
     kAlphaViews},
    {Quantity::Tpot, "Tpot", "days", H::Course, kNonNegative, 5, 5, &RegimenClass::Tpot,
     kTpotViews},
    {Quantity::Thalf, "T 1/2", "hours", H::Course, kNonNegative, 1.5, 1.5, &RegimenClass::Thalf,
     kThalfViews},
    {Quantity::K, "k", "Gy/day", H::Course, kNonNegative, 0.1, 0.1, &RegimenClass::k, kKViews},
    {Quantity::Tk, "Tk", "days", H::Course, kNonNegative, 28, 28, &RegimenClass::Tk, kTkViews},
    {Quantity::Tgap, "Tgap", "days", H::Course, kNonNegative, 14, 14, &RegimenClass::Tgap,
     kTgapViews},
    // The tolerance window's arrows keep the entry's late repair to 0 .. 100.
    {Quantity::LateRepair,
     "late repair",
     "1/year",
     H::Course,
     {0, 100, 0, kNoLimit, false},
     0,
     0,
     &RegimenClass::LateRepair,
     kLateRepairViews},
    {Quantity::TDFdPower, "TDF dose exponent", "", H::Course, kSigned, 1.538, 1.538,
     &RegimenClass::TDFdPower, kTDFdPowerViews},
    {Quantity::TDFTNPower, "TDF time exponent", "", H::Course, kSigned, -0.169, -0.169,
     &RegimenClass::TDFTNPower, kTDFTNPowerViews},
    {Quantity::RBE,
     "RBE",
     "",
     H::Course,
     {0, 999, 0, kNoLimit, false},
     1,
     1,
     &RegimenClass::RBE,
     kRBEViews},
}};

// Guards the indexing in Declared. If the rows of Tk and Tgap changed places, each would silently
// get the other's limits and member; with this check the build stops instead.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < kDeclarations.size(); ++i) {
        if (static_cast<std::size_t>(kDeclarations[i].id) != i) {
            return false;
        }
    }
    return true;
}

} // namespace

// Holds only while RBE is the last enumerator. A quantity added after it needs a new name here, a
// higher kQuantityCount and a row at the end of the table.
static_assert(static_cast<std::size_t>(Quantity::RBE) + 1 == kQuantityCount,
              "kQuantityCount counts every quantity");

// Returns null when the window does not show the quantity. Otherwise the pointer leads into the
// constant table and stays valid for the whole run.
const QuantityView* QuantityDeclaration::ViewIn(EditingWindow window) const {
    for (const QuantityView& view : views) {
        if (view.window == window) {
            return &view;
        }
    }
    return nullptr;
}

// There is no range check: a number cast to Quantity that is not below kQuantityCount would read
// past the table.
const QuantityDeclaration& Declared(Quantity quantity) {
    static_assert(InOrder(), "the declarations are in the order of Quantity");
    return kDeclarations[static_cast<std::size_t>(quantity)];
}

// Gives the value after one press of an arrow, and stores nothing; the caller does that.
double SteppedIn(EditingWindow window, Quantity quantity, double value, bool up, bool control) {
    const QuantityDeclaration& declared = Declared(quantity);
    const QuantityView* view = declared.ViewIn(window);
    // A step of 0 switches the arrows off with Control too, whatever controlStep says. For DTk in
    // the parameter editor the view exists but its step is 0, so 2.5 comes back as 2.5.
    if (!view || view->step == 0) {
        return value;
    }
    // The step differs by window, but the limits are the quantity's own and the same in all of
    // them.
    return declared.bounds.Stepped(value, control ? view->controlStep : view->step, up);
}

// The rows come in the order of Quantity, and the span refers to the table itself, so it does not
// expire.
std::span<const QuantityDeclaration> AllQuantities() {
    return kDeclarations;
}

// Gives the address of the stored number for reading or writing, or null for a quantity held by
// the course, such as Alpha. Writing through it checks no limits, and the pointer lasts no longer
// than the tissue.
double* TissueStore(Tissue& tissue, Quantity quantity, bool acute) {
    const QuantityDeclaration& d = Declared(quantity);
    return d.tissueMember ? &(tissue.Side(acute).*d.tissueMember) : nullptr;
}

// Works on the shared gTissue, so a write through the result changes the tissue that the rest of
// the program reads.
double* TissueStore(Quantity quantity, bool acute) {
    return TissueStore(gTissue, quantity, acute);
}

// Gives the value that applies, which for DT and gamma/alpha can differ from the number
// TissueStore points to. Use TissueStore to edit and this function to calculate or display.
double TissueValue(const Tissue& tissue, Quantity quantity, bool acute) {
    const TissueSide& side = tissue.Side(acute);
    switch (quantity) {
    case Quantity::TransitionDose:
        return side.DTInEffect();
    case Quantity::GammaAlpha:
        // Worked out from the DT in effect, not the stored one, so that it agrees with what this
        // function returns for the transition dose.
        return CalcGammaAlpha(side, side.abRatio, side.DTInEffect(), side.DTk);
    default: {
        const QuantityDeclaration& d = Declared(quantity);
        // A course quantity gives 0 here, which cannot be told from a stored 0; check the holder
        // first where that matters.
        return d.tissueMember ? side.*d.tissueMember : 0;
    }
    }
}

double TissueValue(Quantity quantity, bool acute) {
    return TissueValue(gTissue, quantity, acute);
}

// The counterpart for courses: reads the stored member unchanged, and gives 0 for the four
// quantities held by the tissue.
double CourseValue(Quantity quantity, const RegimenClass& course) {
    const QuantityDeclaration& d = Declared(quantity);
    return d.member ? course.*d.member : 0;
}
