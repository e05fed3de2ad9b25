#pragma once

// The clinical quantities that windows edit, each declared once: its name and unit, the values
// it may take, its default, the stored field, and how every window that edits it shows and
// steps it. A window reads its field's mask and arrow steps from here and writes a value only
// through the quantity's route: the rule (ApplyTissueQuantity or ApplyCourseQuantity,
// engine/CourseRules.h), then the change hub (TissueQuantityEdited or CourseQuantityEdited,
// hub/PlanChanges.h), which recomputes the plan and refreshes every window that shows it.
//
// Tissue quantities are members of a tissue (Tissue), one value for each side, acute and late;
// course quantities are fields of a course (RegimenClass). The prescription (total dose,
// fractions, dose per fraction, dose rate, time and the two isodoses) is of the course too, but
// its values are written through the lock rules (ApplyPrescriptionEdit, engine/CourseRules.h),
// which keep them in step with one another.

#include "state/RegimenClass.h"
#include "state/Tissue.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

// The windows that edit a clinical quantity.
enum class EditingWindow : uint8_t {
    Plan,            // the plan window's biology and course panels
    PlotSettings,    // "Plot Settings"
    Tolerance,       // "Tolerance Doses": its fields edit the chosen entry, OK installs it
    ParameterEditor, // "LQ and TDF Parameters", of a plan course or the equivalent course
    ESC,             // the equivalent single course window
};
inline constexpr std::size_t kEditingWindowCount = 5;

enum class Quantity : uint8_t {
    // Tissue quantities, acute and late.
    AlphaBeta,      // alpha/beta ratio, Gy
    TransitionDose, // DT of the LQ-L model, Gy
    DTk,            // the factor k of the LQ-L tangent rule
    GammaAlpha,     // the fixed gamma/alpha of the LQ-L model
    // Course quantities.
    Alpha,      // 1/Gy
    Tpot,       // days
    Thalf,      // repair half-time, hours
    K,          // repopulation, Gy per day
    Tk,         // kick-off time, days
    Tgap,       // rest between brachytherapy fractions, days
    LateRepair, // fraction per year
    TDFdPower,  // TDF exponent of the dose per fraction
    TDFTNPower, // TDF exponent of the time per fraction
    RBE,
    // The prescription: doses in cGy, the dose rate in cGy per hour, the time in hours.
    TotalDose,
    Fractions,       // a whole count
    DosePerFraction, // at the prescription point
    DoseRate,        // of an implant
    Time,            // of one fraction of a temporary implant
    RxIsodose,       // percent: the isodose the dose is prescribed at
    TxIsodose,       // percent: the isodose the dose is evaluated at
};
inline constexpr std::size_t kQuantityCount = 21;

// The values a quantity may take. Typed or pasted text is applied when least <= value <= most
// (and, for a divisor, not 0); the arrows stop at smallest and largest.
struct QuantityBounds {
    double smallest; // where a Down arrow stops
    double largest;  // where an Up arrow stops
    double least;    // a typed value below it is refused
    double most;     // a typed value above it is refused
    bool zeroRefused;

    constexpr bool Accepts(double value) const {
        // NaN fails both comparisons.
        return value >= least && value <= most && !(zeroRefused && value == 0);
    }
    // What an arrow gives (Stepped) is taken from any value the quantity holds: Down from a value
    // above largest (a plan made elsewhere) steps down from it.
    constexpr bool AcceptsStep(double value) const {
        return value == value && !(zeroRefused && value == 0);
    }
    // An arrow's step from value, held within the arrows' ends.
    constexpr double Stepped(double value, double step, bool up) const {
        const double next = up ? value + step : value - step;
        return up ? (next > largest ? largest : next) : (next < smallest ? smallest : next);
    }
};
inline constexpr double kNoLimit = std::numeric_limits<double>::max();

// How a value reached a quantity's rule: typed or pasted (and installed from a table entry), or
// given by an arrow.
enum class QuantityInput : uint8_t { Typed, Stepped };

// How one window shows and steps a quantity. A window without arrows for it has steps of 0.
struct QuantityView {
    EditingWindow window;
    const char* field; // the control's name in that window
    const char* mask;  // its display format (state/NumberFormat.h)
    double step;
    double controlStep; // with the Control key held at the click
    // The plan is recomputed when the window closes with OK (a modal editor of the course
    // handed to it), not at each edit.
    bool hubAtClose;
    // This window's own bounds where they differ from the quantity's (BoundsIn).
    const QuantityBounds* bounds = nullptr;
    // The steps for a permanent implant where they differ (0: step and controlStep).
    double implantStep = 0;
    double implantControlStep = 0;
};

enum class QuantityHolder : uint8_t { Tissue, Course };

struct QuantityDeclaration {
    Quantity id;
    const char* name;
    const char* unit; // "" for a pure number
    QuantityHolder holder;
    QuantityBounds bounds;
    // A tissue quantity's for a new plan (kDefaultTissue); a course quantity's for a new course
    // (kDefaultCourse).
    double acuteDefault;
    double lateDefault; // the same as acuteDefault for a course quantity
    // The stored field: a course quantity's member of the course; nullptr for a tissue quantity,
    // for one of the course's biology (biologyMember) and for the count of fractions, a whole
    // number (CourseValue).
    double RegimenClass::*member;
    std::span<const QuantityView> views;
    // A tissue quantity's member of each side of the tissue (TissueStore); nullptr for a course
    // quantity.
    double TissueSide::*tissueMember = nullptr;
    // A course quantity's member of the course's biology (CourseStore); nullptr for the others.
    double CourseBiology::*biologyMember = nullptr;

    // The view of window, or nullptr when that window does not edit the quantity.
    const QuantityView* ViewIn(EditingWindow window) const;
    // The values the quantity may take in window: the view's own bounds, else the quantity's.
    const QuantityBounds& BoundsIn(EditingWindow window) const;
    // The largest value window's field lets be typed: the most of BoundsIn, or without a typed
    // limit the largest that the field's mask shows ("##.00": 99.99).
    double TypedLargestIn(EditingWindow window) const;
};

const QuantityDeclaration& Declared(Quantity quantity);
// One arrow click on a quantity in window: value moved by the window's step (controlStep while
// Control is held; a permanent implant's steps where the view has them) and held within the
// window's arrow ends (BoundsIn). value itself when window has no arrows for it.
double SteppedIn(EditingWindow window, Quantity quantity, double value, bool up, bool control,
                 bool permanentImplant = false);
// value as window's field shows it, rounded to the field's mask ("#####.0": 181.04 gives 181);
// value itself when window has no field for the quantity. An arrow's step is stored so: the
// course holds what its field shows.
double ShownIn(EditingWindow window, Quantity quantity, double value);
std::span<const QuantityDeclaration> AllQuantities();

// The member of a tissue that stores a tissue quantity of one side (for the DT the stored
// value, which DTInEffect replaces by 2 x alpha/beta while the side's DT is automatic); nullptr
// for a course quantity.
double* TissueStore(Tissue& tissue, Quantity quantity, bool acute);
// The value in effect: a tissue quantity's of one side (DTInEffect, and the gamma/alpha in
// force), a course quantity's of course.
double TissueValue(const Tissue& tissue, Quantity quantity, bool acute);
double CourseValue(Quantity quantity, const RegimenClass& course);
// The member of a course that stores a course quantity, in the course itself or in its biology;
// nullptr for a tissue quantity and for the count of fractions.
double* CourseStore(RegimenClass& course, Quantity quantity);
// Whether quantity is one of the prescription's (TotalDose to TxIsodose).
constexpr bool IsPrescriptionQuantity(Quantity quantity) {
    return quantity >= Quantity::TotalDose && quantity <= Quantity::TxIsodose;
}
