/*
 * Declares in one table what is known of each quantity: name, unit, bounds, defaults, the struct
 * member that stores it and the window fields that edit it. The functions below answer from that
 * table, which Declared indexes by the enum's value, so the rows must stand in enum order.
 * SteppedIn, ShownIn and TypedLargestIn serve the fields of a given window. TissueValue and
 * CourseValue read a quantity, while TissueStore and CourseStore follow the row's member pointer
 * to the place where it can be written.
 */
#include "engine/ClinicalQuantities.h"

#include "engine/EquivalentCourse.h"
#include "engine/TissueBounds.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"

#include <array>
#include <charconv>
#include <string>

namespace {

using W = EditingWindow;
using H = QuantityHolder;

// The alpha/beta and DT every BED formula divides by: above 0, at most TissueBounds' largest.
constexpr QuantityBounds FromTissue(const TissueBounds& b) {
    // The first pair is the arrows' range and the second the range for typed values; the final
    // true shuts out the typed lower limit itself, so a typed 0 is refused while the smallest
    // arrow value stays b.smallest.
    return {b.smallest, b.largest, 0, b.largest, true};
}
// A parameter of 0 or more with no limit (the parameter editor's).
constexpr QuantityBounds kNonNegative{0, kNoLimit, 0, kNoLimit, false};
// A TDF exponent: any sign.
constexpr QuantityBounds kSigned{-kNoLimit, kNoLimit, -kNoLimit, kNoLimit, false};

// Each view gives the window, the field's name, its display mask, the plain step and the step with
// control. Control does not always mean a larger step: in the plan window it goes from 0.1 to 0.5,
// in the plot settings from 0.01 down to 0.001.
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
constexpr QuantityView kDTkViews[] = {
    {W::PlotSettings, "DTkField", "#.000", 0.01, 0.05, false},
    {W::ParameterEditor, "DTkField", "#.000", 0, 0, true},
};
constexpr QuantityView kGammaAlphaViews[] = {
    {W::Plan, "GARatioField", "##.00", 0.01, 0.05, false},
};
constexpr QuantityView kAlphaViews[] = {
    {W::PlotSettings, "AlphaField", "##.00000", 0.01, 0.001, false},
    {W::ParameterEditor, "LQAlphaField", "##.000", 0, 0, true},
};
// Steps of 0 mean that the arrows do nothing here: SteppedIn returns the value unchanged.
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
// The minus sign in the mask adds no digit to the typed limit, so TypedLargestIn gives 99.999 for
// this field.
constexpr QuantityView kTDFdPowerViews[] = {
    {W::ParameterEditor, "TDFdPower", "-##.000", 0, 0, true}};
constexpr QuantityView kTDFTNPowerViews[] = {
    {W::ParameterEditor, "TDFTNPower", "-##.000", 0, 0, true}};
// The plan window's field takes an RBE up to 999, the equivalent single course's up to 9999.
constexpr QuantityBounds kRBEPlan{0, 999, 0, 999, false};
constexpr QuantityBounds kRBEEquivalent{0, 9999, 0, 9999, false};
// The last pointer replaces the declaration's bounds in that window. The views keep the address,
// so such bounds must be constants that live as long as the table.
constexpr QuantityView kRBEViews[] = {
    {W::Plan, "CourseRBE", "##.00", 0.1, 0.5, false, &kRBEPlan},
    {W::ESC, "AltRBE", "##.00", 0.1, 0.5, false, &kRBEEquivalent},
};

// The prescription. Typed values and the arrows keep to the same range, but for the isodoses,
// whose arrows keep to 1 .. 200 % while their fields take any percentage above 0 that they show.
constexpr QuantityBounds kTotalDoseBounds{0, 99999.9, 0, 99999.9, false};
constexpr QuantityBounds kFractionBounds{0, kMaxFractions, 0, kMaxFractions, false};
constexpr QuantityBounds kDosePerFractionBounds{0, 9999.9, 0, 9999.9, false};
constexpr QuantityBounds kDoseRateBounds{0, 9999, 0, 9999, false};
constexpr QuantityBounds kTimeBounds{0, 999, 0, 999, false};
constexpr QuantityBounds kIsodoseBounds{1, 200, 0, 999.9, true};
// The equivalent single course: its solver needs a fraction, so its arrows stop at 1 (a count
// of 0 may still be typed); its time reaches the solver's limit, and its isodose fields take
// four whole digits.
constexpr QuantityBounds kEquivalentFractionBounds{1, kMaxFractions, 0, kMaxFractions, false};
constexpr QuantityBounds kEquivalentTimeBounds{0, kMaxImplantHours, 0, kMaxImplantHours, false};
constexpr QuantityBounds kEquivalentIsodoseBounds{1, 200, 0, 9999, true};

constexpr QuantityView kTotalDoseViews[] = {{W::Plan, "CourseTD", "#####.0", 20, 100, false}};
// The same count has two ranges: down to 0 by arrow in the plan window, but only to 1 in the
// equivalent course's window.
constexpr QuantityView kFractionViews[] = {
    {W::Plan, "CourseNumF", "###", 1, 5, false},
    {W::ESC, "AltNumFractions", "-###", 1, 5, false, &kEquivalentFractionBounds},
};
constexpr QuantityView kDosePerFractionViews[] = {{W::Plan, "CourseRxF", "####.0", 1, 5, false}};
// A permanent implant's initial dose rate steps by tenths.
constexpr QuantityView kDoseRateViews[] = {
    {W::Plan, "CourseDoseRate", "###.00", 1, 5, false, nullptr, 0.1, 0.5}};
constexpr QuantityView kTimeViews[] = {
    {W::Plan, "CourseTime", "###.00", 1, 5, false},
    {W::ESC, "AltTime", "###.00", 1, 5, false, &kEquivalentTimeBounds},
};
constexpr QuantityView kRxIsodoseViews[] = {
    {W::Plan, "CourseDoseRxPct", "###.0", 1, 5, false},
    {W::ESC, "AltDoseRxPct", "###.0", 1, 5, false, &kEquivalentIsodoseBounds},
};
constexpr QuantityView kTxIsodoseViews[] = {
    {W::Plan, "CourseDoseTxPct", "###.0", 1, 5, false},
    {W::ESC, "AltDoseTxPct", "###.0", 1, 5, false, &kEquivalentIsodoseBounds},
};

// After the bounds come the acute and the late default, which are the same for course quantities
// because a course has no such sides. Then follow the RegimenClass member, the views, the
// TissueSide member and the CourseBiology member. A row sets one of the three member pointers,
// except Fractions, which sets none and is handled by name in CourseValue.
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
     kDefaultCourse.biology.Alpha,
     kDefaultCourse.biology.Alpha,
     nullptr,
     kAlphaViews,
     nullptr,
     &CourseBiology::Alpha},
    {Quantity::Tpot, "Tpot", "days", H::Course, kNonNegative, kDefaultCourse.biology.Tpot,
     kDefaultCourse.biology.Tpot, nullptr, kTpotViews, nullptr, &CourseBiology::Tpot},
    {Quantity::Thalf, "T 1/2", "hours", H::Course, kNonNegative, kDefaultCourse.biology.Thalf,
     kDefaultCourse.biology.Thalf, nullptr, kThalfViews, nullptr, &CourseBiology::Thalf},
    {Quantity::K, "k", "Gy/day", H::Course, kNonNegative, kDefaultCourse.biology.k,
     kDefaultCourse.biology.k, nullptr, kKViews, nullptr, &CourseBiology::k},
    {Quantity::Tk, "Tk", "days", H::Course, kNonNegative, kDefaultCourse.biology.Tk,
     kDefaultCourse.biology.Tk, nullptr, kTkViews, nullptr, &CourseBiology::Tk},
    {Quantity::Tgap, "Tgap", "days", H::Course, kNonNegative, kDefaultCourse.Tgap,
     kDefaultCourse.Tgap, &RegimenClass::Tgap, kTgapViews},
    // The tolerance window's arrows keep the entry's late repair to 0 .. 100.
    {Quantity::LateRepair,
     "late repair",
     "1/year",
     H::Course,
     {0, 100, 0, kNoLimit, false},
     kDefaultCourse.biology.LateRepair,
     kDefaultCourse.biology.LateRepair,
     nullptr,
     kLateRepairViews,
     nullptr,
     &CourseBiology::LateRepair},
    {Quantity::TDFdPower, "TDF dose exponent", "", H::Course, kSigned,
     kDefaultCourse.biology.TDFdPower, kDefaultCourse.biology.TDFdPower, nullptr, kTDFdPowerViews,
     nullptr, &CourseBiology::TDFdPower},
    {Quantity::TDFTNPower, "TDF time exponent", "", H::Course, kSigned,
     kDefaultCourse.biology.TDFTNPower, kDefaultCourse.biology.TDFTNPower, nullptr,
     kTDFTNPowerViews, nullptr, &CourseBiology::TDFTNPower},
    {Quantity::RBE,
     "RBE",
     "",
     H::Course,
     {0, 999, 0, kNoLimit, false},
     kDefaultCourse.RBE,
     kDefaultCourse.RBE,
     &RegimenClass::RBE,
     kRBEViews},
    {Quantity::TotalDose, "total dose", "cGy", H::Course, kTotalDoseBounds,
     kDefaultCourse.totalDose, kDefaultCourse.totalDose, &RegimenClass::totalDose, kTotalDoseViews},
    {Quantity::Fractions, "# fractions", "", H::Course, kFractionBounds,
     kDefaultCourse.numFractions, kDefaultCourse.numFractions, nullptr, kFractionViews},
    {Quantity::DosePerFraction, "Rx/fx", "cGy", H::Course, kDosePerFractionBounds,
     kDefaultCourse.RxFrac, kDefaultCourse.RxFrac, &RegimenClass::RxFrac, kDosePerFractionViews},
    {Quantity::DoseRate, "dose rate", "cGy/hr", H::Course, kDoseRateBounds, kDefaultCourse.doseRate,
     kDefaultCourse.doseRate, &RegimenClass::doseRate, kDoseRateViews},
    {Quantity::Time, "time", "hours", H::Course, kTimeBounds, kDefaultCourse.time,
     kDefaultCourse.time, &RegimenClass::time, kTimeViews},
    {Quantity::RxIsodose, "Rx isodose", "%", H::Course, kIsodoseBounds, kDefaultCourse.doseRxPct,
     kDefaultCourse.doseRxPct, &RegimenClass::doseRxPct, kRxIsodoseViews},
    {Quantity::TxIsodose, "Tx isodose", "%", H::Course, kIsodoseBounds, kDefaultCourse.doseTxPct,
     kDefaultCourse.doseTxPct, &RegimenClass::doseTxPct, kTxIsodoseViews},
}};

// Compares each row's id with its index at compile time, so two swapped rows stop the build
// instead of making Declared return the wrong quantity.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < kDeclarations.size(); ++i) {
        if (static_cast<std::size_t>(kDeclarations[i].id) != i) {
            return false;
        }
    }
    return true;
}

} // namespace

// Tied to the last enumerator: inserting a quantity before TxIsodose shifts its value and fails
// here until kQuantityCount is raised too.
static_assert(static_cast<std::size_t>(Quantity::TxIsodose) + 1 == kQuantityCount,
              "kQuantityCount counts every quantity");

// Null means that the window has no field for this quantity. The first match wins, so a window
// should appear once per quantity. The pointer refers to a constant and stays valid.
const QuantityView* QuantityDeclaration::ViewIn(EditingWindow window) const {
    for (const QuantityView& view : views) {
        if (view.window == window) {
            return &view;
        }
    }
    return nullptr;
}

// Falls back to the declaration's bounds both when the window has no view and when its view sets
// none.
const QuantityBounds& QuantityDeclaration::BoundsIn(EditingWindow window) const {
    const QuantityView* view = ViewIn(window);
    return view && view->bounds ? *view->bounds : bounds;
}

// A declared limit wins; only an unlimited quantity gets its limit from what the field can show.
// DTk has none, and its mask "#.000" gives 9.999. Without a view there is no mask either, and the
// result stays kNoLimit.
double QuantityDeclaration::TypedLargestIn(EditingWindow window) const {
    const double most = BoundsIn(window).most;
    const QuantityView* view = ViewIn(window);
    if (most < kNoLimit || !view) {
        return most;
    }
    // Every digit of the mask a 9, read as a typed number is: "##.00" is 99.99 exactly as typed.
    std::string nines;
    for (const char* c = view->mask; *c; ++c) {
        if (*c == '.' || *c == '#' || *c == '0') {
            nines += *c == '.' ? '.' : '9';
        }
    }
    double largest = 0;
    std::from_chars(nines.data(), nines.data() + nines.size(), largest);
    return largest;
}

// The index is not checked at run time, so quantity must be one of the declared enumerators.
const QuantityDeclaration& Declared(Quantity quantity) {
    static_assert(InOrder(), "the declarations are in the order of Quantity");
    return kDeclarations[static_cast<std::size_t>(quantity)];
}

double SteppedIn(EditingWindow window, Quantity quantity, double value, bool up, bool control,
                 bool permanentImplant) {
    const QuantityDeclaration& declared = Declared(quantity);
    const QuantityView* view = declared.ViewIn(window);
    if (!view || view->step == 0) {
        return value;
    }
    // Only a view with an implant step of its own reacts to a permanent implant. The dose rate
    // then steps by 0.1, or 0.5 with control, instead of 1 and 5; other quantities keep their
    // usual steps.
    const bool implant = permanentImplant && view->implantStep != 0;
    const double step = implant ? (control ? view->implantControlStep : view->implantStep)
                                : (control ? view->controlStep : view->step);
    return declared.BoundsIn(window).Stepped(value, step, up);
}

// Gives the number the field displays rather than the one stored, by formatting through the mask
// and reading the text back. With "##.00", digits beyond the second decimal are therefore lost. A
// value that cannot be shown or read back is returned unchanged.
double ShownIn(EditingWindow window, Quantity quantity, double value) {
    const QuantityView* view = Declared(quantity).ViewIn(window);
    if (!view || !view->mask) {
        return value;
    }
    const std::string shown = FormatNumber(value, view->mask);
    // std::from_chars does not skip leading spaces, so any padding from the mask has to be stepped
    // over first.
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos) {
        return value;
    }
    double parsed = 0;
    const char* end = shown.data() + shown.size();
    const auto [ptr, ec] = std::from_chars(shown.data() + first, end, parsed);
    // The whole text must have been read as a number; a partial match would otherwise pass for the
    // shown value.
    return ec == std::errc() && ptr == end ? parsed : value;
}

std::span<const QuantityDeclaration> AllQuantities() {
    return kDeclarations;
}

// Points into the given tissue, on the acute or late side, and is valid only while that tissue
// lives. Course quantities give null, so check before writing.
double* TissueStore(Tissue& tissue, Quantity quantity, bool acute) {
    const QuantityDeclaration& d = Declared(quantity);
    return d.tissueMember ? &(tissue.Side(acute).*d.tissueMember) : nullptr;
}

// Can differ from what TissueStore points at: DT and gamma/alpha come back as the values in
// effect, not as the stored fields. Copying a result back into the store could therefore overwrite
// the stored setting with a derived one.
double TissueValue(const Tissue& tissue, Quantity quantity, bool acute) {
    const TissueSide& side = tissue.Side(acute);
    switch (quantity) {
    case Quantity::TransitionDose:
        return side.DTInEffect();
    case Quantity::GammaAlpha:
        // Worked out from the side's alpha/beta, the DT in effect and DTk, so a change to one of
        // these can change the result while the gammaAlpha field stays the same.
        return CalcGammaAlpha(side, side.abRatio, side.DTInEffect(), side.DTk);
    default: {
        const QuantityDeclaration& d = Declared(quantity);
        return d.tissueMember ? side.*d.tissueMember : 0;
    }
    }
}

// Fractions comes first because its row has no member pointer and would otherwise read as 0. A
// tissue quantity does give 0, which looks the same as a stored 0.
double CourseValue(Quantity quantity, const RegimenClass& course) {
    if (quantity == Quantity::Fractions) {
        return course.numFractions;
    }
    const QuantityDeclaration& d = Declared(quantity);
    if (d.biologyMember) {
        return course.biology.*d.biologyMember;
    }
    return d.member ? course.*d.member : 0;
}

// Null for tissue quantities and also for Fractions, although CourseValue can read that one;
// callers must handle the count separately. Otherwise the pointer leads into course and lives no
// longer than it.
double* CourseStore(RegimenClass& course, Quantity quantity) {
    const QuantityDeclaration& d = Declared(quantity);
    if (d.biologyMember) {
        return &(course.biology.*d.biologyMember);
    }
    return d.member ? &(course.*d.member) : nullptr;
}
