/*
 * Computes the numbers behind the graphs: placement on a page, dash and clip geometry, axis steps,
 * and the dose, BED, NTCP and iso-effect curves. A series copies the given course into a working
 * course, then for each fraction count lays its days and corrections before solving a dose per
 * fraction or evaluating a BED. Solving and evaluating go through one pair of dispatchers, which
 * pick the tissue model or plain LQ by course type, so that a graph agrees with itself. The NTCP
 * graph first turns the tolerance dose into a reference effect and then measures the curve against
 * it. The plan and tissue are read and not changed; the one state carried between calls is the
 * caller's dash phase.
 */
#include "engine/PlotMath.h"

#include "base/NumericGuards.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "state/FontSizes.h"
#include "state/NumberFormat.h"
#include "state/ToleranceClass.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Entry 0 is a placeholder: InSizeTable admits indexes 1 to 11, so the getters below never read
// it.
constexpr std::array<int32_t, 12> kSubscriptSizes = {0, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24};

// Guards the subscript into the label, title and subscript tables; an index outside 1 to 11 gets
// the getter's default instead.
bool InSizeTable(int64_t index) {
    return index >= 1 && index <= 11;
}

} // namespace

// Handles the two axes independently. A plot smaller than the box keeps its size and is centred, a
// larger one is cut to the box without scaling the other axis. With boxLeft 10, boxWidth 401 and
// plotWidth 300 the margin 50.5 is truncated to 50, so left is 60 and width 300.
PlotBox FitToPage(int64_t plotWidth, int64_t plotHeight, int64_t boxLeft, int64_t boxTop,
                  int64_t boxWidth, int64_t boxHeight) {
    PlotBox box;
    if (plotWidth < boxWidth) {
        box.left = boxLeft + static_cast<int64_t>((boxWidth - plotWidth) / 2.0);
        box.width = plotWidth;
    } else {
        box.left = boxLeft;
        box.width = boxWidth;
    }
    if (plotHeight < boxHeight) {
        box.top = boxTop + static_cast<int64_t>((boxHeight - plotHeight) / 2.0);
        box.height = plotHeight;
    } else {
        box.top = boxTop;
        box.height = boxHeight;
    }
    return box;
}

// Walks the line about one pixel at a time and returns the steps that fall in a dash: ten drawn,
// ten left out. The caller's phase is advanced, so passing the same variable for the next segment
// continues the pattern around a corner. A line of no length returns nothing and leaves phase
// alone.
std::vector<DashStep> DashedLineSteps(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                      int32_t& phase) {
    std::vector<DashStep> steps;
    const double dx = static_cast<double>(x2 - x1);
    const double dy = static_cast<double>(y2 - y1);
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0) || !std::isfinite(len)) {
        return steps;
    }
    // Brings any incoming phase into 0..19, negative ones included, since % keeps the sign: -3
    // becomes 17.
    phase = ((phase % 20) + 20) % 20;
    // Bounds the work and the size of the result; a line longer than kMaxDashSteps is walked only
    // that far.
    const int64_t count = std::min<int64_t>(std::llround(len), kMaxDashSteps);
    int64_t px = x1;
    int64_t py = y1;
    for (int64_t i = 1; i <= count; ++i) {
        const auto x = static_cast<int64_t>(static_cast<double>(x1) + dx / len * i);
        const auto y = static_cast<int64_t>(static_cast<double>(y1) + dy / len * i);
        // Truncation can land twice on one pixel. Such a step is neither drawn nor counted in the
        // phase, so dashes are measured in pixels moved: from (0,0) to (3,4) the length is 5, but
        // the first step stays on (0,0) and four steps remain.
        if (x == px && y == py) {
            continue;
        }
        if (phase < 10) {
            steps.push_back({px, py, x, y});
        }
        phase = phase + 1 == 20 ? 0 : phase + 1;
        px = x;
        py = y;
    }
    return steps;
}

// Cuts the segment to the box in place. False means that no part is inside or a coordinate is not
// finite, and the endpoints are then unchanged.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin,
                 double xMax, double yMax) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return false;
    }
    // Liang-Barsky.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    // One entry per edge: xMin, xMax, yMin, yMax. The point at parameter t is inside an edge when
    // p * t <= q; a negative p means the segment enters across that edge, a positive one that it
    // leaves.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xMin, xMax - x1, y1 - yMin, yMax - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is wholly inside or outside of it;
        // dividing by p would fail.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        // It would leave the box before entering it, so it misses the box altogether.
        if (t0 > t1) {
            return false;
        }
    }
    // The new start is held aside because x2 and y2 are still computed from the old x1 and y1.
    // From (-5,5) to (15,5) in a box 0..10, t0 is 0.25 and t1 is 0.75, giving (0,5) to (10,5).
    const double nx1 = x1 + t0 * dx;
    const double ny1 = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    return true;
}

// Gives the next hundred strictly above the largest value, so a curve does not touch the top: 250
// gives 300, 100 gives 200 and 0 gives 100. A negative or non-finite maximum also gives 100.
double AutoRangeTop(double largest) {
    if (!std::isfinite(largest) || largest < 0) {
        return 100;
    }
    return 100 * std::floor(0.01 * largest) + 100;
}

// Widens the step tenfold until at most kMaxGridLines steps fit below top. A zero step or an
// infinite top would keep the loop running for ever, so such input returns the step as it came.
double BoundedGridStep(double top, double step) {
    if (!(step > 0) || !std::isfinite(top) || !(top > 0)) {
        return step;
    }
    while (top / step > kMaxGridLines) {
        step *= 10;
    }
    return step;
}

// An increment of 0 would divide by zero; it leaves n = 0 as the single major position.
bool IsMajorPosition(int64_t n, int64_t increment) {
    const int64_t r = increment == 0 ? n : n % increment;
    return r == 0;
}

int32_t PlotLabelSize(int64_t sizeIndex) {
    return InSizeTable(sizeIndex) ? static_cast<int32_t>(kLabelSizes[sizeIndex]) : 10;
}

int32_t PlotTitleSize(int64_t sizeIndex) {
    return InSizeTable(sizeIndex) ? static_cast<int32_t>(kTitleSizes[sizeIndex]) : 12;
}

int32_t PlotSubscriptSize(int64_t sizeIndex) {
    return InSizeTable(sizeIndex) ? kSubscriptSizes[sizeIndex] : 9;
}

// Raises p to the power exp(-alpha * (effect - toleranceEffect)), so the curve passes through p
// exactly at the tolerance effect and, for positive alpha, climbs towards 1 above it. With p 0.5,
// alpha 0.3 and an effect 10 above tolerance, the power is 0.0498 and the result about 0.966.
// Non-finite input or p not above 0 gives 0.
double CalcNTCP(double effect, double p, double alpha, double toleranceEffect) {
    if (!std::isfinite(effect) || !std::isfinite(alpha) || !std::isfinite(toleranceEffect) ||
        !(p > 0)) {
        return 0;
    }
    // From here on log(p) must be negative; at p of 1 or more the curve would no longer rise with
    // the effect.
    if (p >= 1) {
        return 1;
    }
    const double exponent = -alpha * (effect - toleranceEffect);
    // e^700 is near the largest double: beyond it the probability is 0 (or 1) to any digit.
    if (exponent > 700) {
        return 0;
    }
    return std::clamp(FiniteOrZero(std::exp(std::log(p) * std::exp(exponent))), 0.0, 1.0);
}

// Returns a separate course that the series may overwrite point by point, leaving the source as it
// was. It counts as included and not as a simulation, whatever the source says.
RegimenClass MakeWorkingCourse(const RegimenClass& source) {
    RegimenClass course;
    // The copy gives it the source's week: the start's own is never read.
    course.Init(0, CourseStart::Defaults(0));
    source.Copy(course, true);
    course.include = true;
    course.simulation = false;
    // The graphs vary the number of fractions and the dose per fraction, so an implant is drawn as
    // an EBRT course.
    if (IsImplantType(course.type)) {
        course.type = CourseType::EBRT;
    }
    return course;
}

// Must run for a new n before any solve or evaluation at that n. The length in days is laid first,
// because the time corrections depend on it.
void SetWorkingFractions(RegimenClass& course, int32_t n, const Tissue& tissue, const Plan& plan) {
    course.numFractions = n;
    // A working course is never an implant (MakeWorkingCourse): its days are its fractions'.
    if (IsFractionatedType(course.type)) {
        course.numDays = CalcFractionDates(course);
    }
    UpdateCourseCorrections(course, course.startDate.SecondsFrom1970(), tissue, plan);
}

// Evaluates the course at the dose it holds. For a type without the tissue model just abRatio
// counts; alpha, bedModel, transitionDose, dtk and acute are then ignored.
double CalcPlotBED(const RegimenClass& course, double alpha, double abRatio, int32_t bedModel,
                   double transitionDose, double dtk, bool acute, const Tissue& tissue,
                   const Plan& plan) {
    if (IsTissueModelType(course.type)) {
        return CalcBEDByModel(course, alpha, abRatio, bedModel, transitionDose, dtk,
                              tissue.Side(acute), tissue, plan);
    }
    return CalcFractionatedBED(course, abRatio, tissue, plan);
}

// The inverse of CalcPlotBED: the dose per fraction at which the course reaches targetBED, with
// the same choice of branch by type.
double CalcPlotDpF(const RegimenClass& course, double targetBED, double alpha, double abRatio,
                   int32_t bedModel, double transitionDose, double dtk, bool acute,
                   const Tissue& tissue, const Plan& plan) {
    if (IsTissueModelType(course.type)) {
        return CalcPlotDpFByModel(course, targetBED, alpha, abRatio, bedModel, transitionDose, dtk,
                                  acute, tissue, plan);
    }
    // LateRecoveryTarget gives the target and the correction as a pair; both must go to the solver
    // together.
    const SolverTarget t = LateRecoveryTarget(course, targetBED, acute, tissue);
    return CalcDosePerFraction(course, t.target, t.correction, abRatio, tissue, plan);
}

// The tissue-model solve without the check of the course type, so ModelVersusLQSeries can ask for
// it directly.
double CalcPlotDpFByModel(const RegimenClass& course, double targetBED, double alpha,
                          double abRatio, int32_t bedModel, double transitionDose, double dtk,
                          bool acute, const Tissue& tissue, const Plan& plan) {
    const SolverTarget t = LateRecoveryTarget(course, targetBED, acute, tissue);
    return CalcDosePerFractionByModel(course, t.target, t.correction, alpha, abRatio, bedModel,
                                      transitionDose, dtk, tissue.Side(acute), tissue, plan);
}

// The order of the tests matters: TDF names the graph whatever the course, and a course type
// without the tissue model is LQ even when the tissue side is set to LQL. For LQL, first and
// second become the subscripts of LQ and L. An empty string means no name applies.
std::string GetPlotModality(CourseType courseType, double first, double second, bool acute,
                            const Tissue& tissue) {
    if (tissue.bioModel == BioModel::TDF) {
        return "TDF";
    }
    if (tissue.bioModel != BioModel::BED) {
        return "";
    }
    if (!IsTissueModelType(courseType)) {
        return "LQ";
    }
    switch (tissue.Side(acute).bedModel) {
    case BEDModel::LQ:
        return "LQ";
    case BEDModel::LQL:
        return "LQ<sub>" + FormatMinDecimals(first) + "</sub>-L<sub>" + FormatMinDecimals(second) +
               "</sub>";
    default:
        return "";
    }
}

// Starts at 1 or later, because the series divide by n, and stops at cap points: first -2, last 5
// and cap 3 give 1, 2, 3. A last below the start gives no points.
std::vector<int32_t> PlotFractionCounts(int64_t first, int64_t last, int64_t cap) {
    std::vector<int32_t> counts;
    const int64_t start = std::max<int64_t>(first, 1);
    for (int64_t n = start; n <= last && static_cast<int64_t>(counts.size()) < cap; ++n) {
        counts.push_back(static_cast<int32_t>(n));
    }
    return counts;
}

namespace {

// A NaN fails the comparison, so it cannot become the axis maximum.
void Raise(double& maximum, double value) {
    if (value > maximum) {
        maximum = value;
    }
}

struct PlotTissue {
    double ab;
    int32_t model;
    double dt;
    double dtk;
};
// dt is the transition dose in effect for the side, as DTInEffect gives it, not a field read
// directly.
PlotTissue TissueOf(const Tissue& tissue, bool acute) {
    const TissueSide& side = tissue.Side(acute);
    return {side.abRatio, side.bedModel, side.DTInEffect(), side.DTk};
}

} // namespace

// Solves two independent doses per fraction for each n: a reproduces totalAcute and b totalLate.
// The totals stay fixed while the course length and its corrections follow n.
PlotSeries EquivalentCourseSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                                  double totalAcute, double totalLate, const Tissue& tissue,
                                  const Plan& plan) {
    PlotSeries s;
    RegimenClass w = MakeWorkingCourse(course);
    const PlotTissue ac = TissueOf(tissue, true);
    const PlotTissue la = TissueOf(tissue, false);
    for (int32_t n : PlotFractionCounts(firstF, numF, kMaxPlotPoints)) {
        SetWorkingFractions(w, n, tissue, plan);
        w.RxFrac = CalcPlotDpF(w, totalAcute, w.biology.Alpha, ac.ab, ac.model, ac.dt, ac.dtk, true,
                               tissue, plan);
        const double a = w.RxFrac;
        w.RxFrac = CalcPlotDpF(w, totalLate, w.biology.Alpha, la.ab, la.model, la.dt, la.dtk, false,
                               tissue, plan);
        const double b = w.RxFrac;
        s.n.push_back(n);
        s.a.push_back(a);
        s.b.push_back(b);
        Raise(s.maxA, a);
        Raise(s.maxB, b);
    }
    return s;
}

// Both curves aim at the same total of the same reactions; a is solved by the tissue model and b
// by plain LQ, so their distance is the effect of the model alone.
PlotSeries ModelVersusLQSeries(const RegimenClass& course, int64_t firstF, int64_t numF, bool acute,
                               double total, const Tissue& tissue, const Plan& plan) {
    PlotSeries s;
    RegimenClass w = MakeWorkingCourse(course);
    const PlotTissue t = TissueOf(tissue, acute);
    for (int32_t n : PlotFractionCounts(firstF, numF, kMaxPlotPoints)) {
        SetWorkingFractions(w, n, tissue, plan);
        w.RxFrac = CalcPlotDpFByModel(w, total, w.biology.Alpha, t.ab, t.model, t.dt, t.dtk, acute,
                                      tissue, plan);
        const double a = w.RxFrac;
        // The LQ solver is called directly, since CalcPlotDpF would choose the model for a type
        // that uses it. The late recovery target therefore has to be formed here.
        const SolverTarget target = LateRecoveryTarget(w, total, acute, tissue);
        w.RxFrac = CalcDosePerFraction(w, target.target, target.correction, t.ab, tissue, plan);
        const double b = w.RxFrac;
        s.n.push_back(n);
        s.a.push_back(a);
        s.b.push_back(b);
        Raise(s.maxA, a);
        Raise(s.maxB, b);
    }
    return s;
}

// Ten curves share one list of fraction counts: dose[level][i] belongs to n[i]. The single largest
// value covers all ten, so they fit one axis.
FamilySeries EqualBEDFamily(const RegimenClass& course, int64_t firstF, int64_t numF, bool acute,
                            const Tissue& tissue, const Plan& plan) {
    FamilySeries f;
    f.dose.assign(10, {});
    RegimenClass w = MakeWorkingCourse(course);
    const PlotTissue t = TissueOf(tissue, acute);
    for (int32_t n : PlotFractionCounts(firstF, numF, kMaxFamilyPoints)) {
        SetWorkingFractions(w, n, tissue, plan);
        f.n.push_back(n);
        for (int level = 0; level < 10; ++level) {
            // Levels 0 to 9 stand for targets of 20 to 200 in steps of 20.
            const double dpf = CalcPlotDpF(w, 20.0 * (level + 1), w.biology.Alpha, t.ab, t.model,
                                           t.dt, t.dtk, acute, tissue, plan);
            w.RxFrac = dpf;
            f.dose[level].push_back(dpf);
            Raise(f.largest, dpf);
        }
    }
    return f;
}

PlotSeries ConstantDoseSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                              bool constantTotal, const Tissue& tissue, const Plan& plan) {
    PlotSeries s;
    RegimenClass w = MakeWorkingCourse(course);
    const double total = course.totalDose;
    const PlotTissue ac = TissueOf(tissue, true);
    const PlotTissue la = TissueOf(tissue, false);
    for (int32_t n : PlotFractionCounts(firstF, numF, kMaxPlotPoints)) {
        SetWorkingFractions(w, n, tissue, plan);
        // With a constant total, 6000 cGy gives 300 per fraction at n = 20 and 200 at n = 30.
        // Otherwise RxFrac keeps the source's value throughout and the total grows with n. Dose
        // and total are both set before the BEDs are taken.
        if (constantTotal) {
            w.totalDose = total;
            w.RxFrac = total / n;
        } else {
            w.totalDose = w.RxFrac * n;
        }
        const double a =
            CalcPlotBED(w, w.biology.Alpha, ac.ab, ac.model, ac.dt, ac.dtk, true, tissue, plan);
        const double b =
            CalcPlotBED(w, w.biology.Alpha, la.ab, la.model, la.dt, la.dtk, false, tissue, plan);
        s.n.push_back(n);
        s.a.push_back(a);
        s.b.push_back(b);
        Raise(s.maxA, a);
        Raise(s.maxB, b);
    }
    return s;
}

EffectsSeries ConstantEffectsSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                                    double totalAcute, double totalLate, double lateF,
                                    const Tissue& tissue, const Plan& plan) {
    EffectsSeries e;
    RegimenClass w = MakeWorkingCourse(course);
    const PlotTissue ac = TissueOf(tissue, true);
    const PlotTissue la = TissueOf(tissue, false);
    // These helpers read w when they are called, so each BED belongs to the dose that setDose
    // stored last.
    auto lateBED = [&] {
        return CalcPlotBED(w, w.biology.Alpha, la.ab, la.model, la.dt, la.dtk, false, tissue, plan);
    };
    auto acuteBED = [&] {
        return CalcPlotBED(w, w.biology.Alpha, ac.ab, ac.model, ac.dt, ac.dtk, true, tissue, plan);
    };
    // Keeps the total in step with the dose per fraction for the current n; SetWorkingFractions
    // must have set numFractions before.
    auto setDose = [&](double dpf) {
        w.RxFrac = dpf;
        w.totalDose = w.RxFrac * w.numFractions;
    };
    for (int32_t n : PlotFractionCounts(firstF, numF, kMaxPlotPoints)) {
        SetWorkingFractions(w, n, tissue, plan);
        e.n.push_back(n);
        setDose(CalcPlotDpF(w, totalAcute, w.biology.Alpha, ac.ab, ac.model, ac.dt, ac.dtk, true,
                            tissue, plan));
        e.acuteDose.push_back(w.RxFrac);
        e.lateAtAcute.push_back(lateBED());
        // Scales the dose just solved, still held in w.RxFrac, which is why acuteDose was stored
        // first. With lateF 0.9 a solved 200 becomes 180. The late solve below follows the same
        // order.
        setDose(w.RxFrac * lateF);
        e.lateAtReduced.push_back(lateBED());
        setDose(CalcPlotDpF(w, totalLate, w.biology.Alpha, la.ab, la.model, la.dt, la.dtk, false,
                            tissue, plan));
        e.lateDose.push_back(w.RxFrac);
        e.acuteAtLate.push_back(acuteBED());
        setDose(w.RxFrac * lateF);
        e.acuteAtReduced.push_back(acuteBED());
        // The axis maximum is taken from the four BED curves; the two dose curves do not enter it.
        for (double v : {e.lateAtAcute.back(), e.lateAtReduced.back(), e.acuteAtLate.back(),
                         e.acuteAtReduced.back()}) {
            Raise(e.largest, v);
        }
    }
    return e;
}

// --- The NTCP graph -----------------------------------------------------------------------------

double NTCPCourseBED(const RegimenClass& course, double alpha, double ab, int32_t model, double DT,
                     double DTk, const Tissue& tissue, UserRadionuclide own, const Plan& plan) {
    // The effect on late tissue by course type. EBRT uses the fractionated formula without alpha,
    // model or DT, the model types use the tissue's late side, and LDR multiplies the BED of one
    // implant by the number of fractions, while a permanent implant counts once.
    switch (course.type) {
    case CourseType::EBRT:
        return CalcFractionatedBED(course, ab, tissue, plan);
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        return CalcBEDByModel(course, alpha, ab, model, DT, DTk, tissue.late, tissue, plan);
    case CourseType::LDR:
        return FiniteOrZero(course.numFractions * CalcLDRBED(course, ab, tissue, own));
    case CourseType::Perm:
        return CalcPermBED(course, ab, tissue, own);
    }
    return 0;
}

namespace {

// Fractions of a dose at a dose per fraction, at least 1 and within int32_t.
int32_t FractionsOf(double dose, double dpf) {
    // Part fractions are dropped: 6000 at 180 gives 33. A dose per fraction that is not positive
    // gives one fraction.
    const double n = dpf > 0 ? std::trunc(dose / dpf) : 1.0;
    if (!std::isfinite(n) || n < 1) {
        return 1;
    }
    return static_cast<int32_t>(std::min(n, 1.0e6));
}

// Rounds down, then goes up to a multiple of 5: 37.4 gives 40, 35.9 gives 35. A non-finite value
// finds no multiple and is returned as it is, for the caller's range check to catch.
double FirstMultipleOfFive(double value) {
    const double start = std::floor(value);
    for (int k = 0; k < 5; ++k) {
        if (std::fmod(start + k, 5.0) == 0) {
            return start + k;
        }
    }
    return start;
}

} // namespace

// Without a tolerance entry the graph comes back with its default values and no points.
NTCPGraph ComputeNTCPGraph(const NTCPInputs& in, const Tissue& tissue, UserRadionuclide own,
                           const Plan& plan) {
    NTCPGraph out;
    if (!in.entry) {
        return out;
    }
    const ToleranceClass& e = *in.entry;
    // Columns 5 to 7 are the TD5/5 of three volumes and 8 to 10 the TD50/5 of the same three;
    // anything else falls back to 7. Column 9 gives volume index 1 with p = 0.5.
    const int32_t c = in.column >= 5 && in.column <= 10 ? in.column : 7;
    const size_t volume = static_cast<size_t>((c - 5) % 3);
    const bool fifty = c >= 8;
    out.TD = fifty ? e.TD50_5[volume] : e.TD5_5[volume];
    out.volumeLabel = fifty ? e.TD50_comment[volume] : e.TD5_comment[volume];
    out.p = fifty ? 0.5 : 0.05;

    RegimenClass active = in.active;
    // The title names the entry's organ, volume and alpha/beta: the curve is drawn with the
    // entry's parameters whether or not the tolerance window is open, so that closing it never
    // changes the curve under an unchanged title.
    out.alpha = e.alpha[volume];
    out.ab = e.abRatio;
    out.DT = e.DT;
    out.DTk = e.DTk;
    // The fraction count stays fixed along the dose axis. It is at least 1 either way, as the loop
    // below divides by it.
    out.n = in.toleranceShown ? FractionsOf(out.TD, in.toleranceDpF)
                              : std::max<int32_t>(active.numFractions, 1);
    // The automatic transition dose is twice alpha/beta, so 3 gives 6; out.DT still holds the
    // entry's own value.
    out.effectiveDT = in.lateAutoDT ? 2 * out.ab : out.DT;

    RegimenClass tolerance;
    tolerance.Init(0, CourseStart::Defaults(0));
    in.active.Copy(tolerance, true);
    // Converts a tolerance dose to its effect at the tolerance dose per fraction. RxFrac is
    // recomputed from the whole number of fractions, so the total is kept: 6000 at 180 becomes 33
    // fractions of about 181.8.
    auto toleranceBED = [&](double dose) {
        tolerance.totalDose = dose;
        tolerance.numFractions = FractionsOf(dose, in.toleranceDpF);
        tolerance.RxFrac = dose / tolerance.numFractions;
        tolerance.biology.Alpha = out.alpha;
        return FiniteOrZero(NTCPCourseBED(tolerance, out.alpha, out.ab, in.lateModel,
                                          out.effectiveDT, out.DTk, tissue, own, plan));
    };
    // The effect at which the curve equals p. The automatic BED range and ntcpAt both rest on it,
    // so it comes first.
    out.ETD = toleranceBED(out.TD);

    if (in.xRangeAuto) {
        if (in.xAxisBED) {
            out.xLow = FirstMultipleOfFive(0.5 * out.ETD);
            out.xHigh = FirstMultipleOfFive(1.5 * out.ETD);
        } else {
            // The dose axis is in Gy and total in cGy, so these factors span half to twice the
            // total: 6000 cGy gives 30 to 120.
            const double total = in.toleranceShown ? out.TD : active.totalDose;
            out.xLow = std::floor(0.005 * total);
            out.xHigh = std::floor(0.02 * total);
        }
        out.majorStep = 5;
        out.labelStep = 10;
    } else {
        out.xLow = static_cast<double>(in.firstF);
        out.xHigh = static_cast<double>(in.numF);
        out.majorStep = in.xMajorIncr;
        out.labelStep = in.xMajorIncr;
    }
    // An infinite limit could keep the loop below from ending, and a NaN would leave the graph
    // empty; 0 to 1 replaces both limits.
    if (!std::isfinite(out.xLow) || !std::isfinite(out.xHigh)) {
        out.xLow = 0;
        out.xHigh = 1;
    }
    // Bounds the number of points, as the curve is sampled every 0.5.
    out.xHigh = std::min(out.xHigh, out.xLow + kMaxNTCPRange);

    auto ntcpAt = [&](double effect) { return 100 * CalcNTCP(effect, out.p, out.alpha, out.ETD); };
    for (double x = out.xLow; x <= out.xHigh; x += 0.5) {
        double effect = x;
        // On the dose axis x Gy is converted to cGy and split over the fixed fraction count: x =
        // 60 with 30 fractions is 6000 cGy at 200 each. On the BED axis x is already the effect.
        if (!in.xAxisBED) {
            active.totalDose = 100 * x;
            active.numFractions = out.n;
            active.RxFrac = active.totalDose / out.n;
            effect = NTCPCourseBED(active, out.alpha, out.ab, in.lateModel, out.effectiveDT,
                                   out.DTk, tissue, own, plan);
        }
        out.x.push_back(x);
        out.pct.push_back(ntcpAt(effect));
    }
    // Six markers, the three TD5/5 volumes and then the three TD50/5, in the units of the axis:
    // BED, or Gy from cGy.
    for (const auto* doses : {&e.TD5_5, &e.TD50_5}) {
        for (size_t i = 0; i < 3; ++i) {
            const double d = (*doses)[i];
            out.markerX.push_back(in.xAxisBED ? toleranceBED(d) : d / 100);
        }
    }
    return out;
}

// --- Iso-effect curves --------------------------------------------------------------------------

double CalcLogStart(double x) {
    // Gives the power of ten at or above x: 250 gives 1000 and 0.3 gives 1. Zero, negative and
    // non-finite values have no usable logarithm and give 1.
    if (!std::isfinite(x) || !(x > 0)) {
        return 1;
    }
    return std::pow(10.0, std::ceil(std::log(x) / std::log(10.0)));
}

std::vector<double> DecadeFractions() {
    std::vector<double> fractions;
    // The count of 18 ends the list at about 0.15, whatever rounding builds up in f; 0.1 is left
    // out, being the 1.0 of the decade below.
    for (double f = 1.0; f >= 0.1 && fractions.size() < 18; f -= 0.05) {
        fractions.push_back(f);
    }
    return fractions;
}

// Gives the total dose and the fractions, not rounded, that reach BED at dose per fraction d.
// Under LQ, BED 100 with RBE 1, alpha/beta 10 and d 2 divides by 1.2: dose 83.3 in 41.7 fractions.
// A d or abRatio that is not positive returns the default point.
IsoEffectPoint CalcIsoEffectPoint(double d, double BED, double RBE, double abRatio, double DT,
                                  double RE1, double gaRatio) {
    IsoEffectPoint p;
    if (!(d > 0) || !(abRatio > 0)) {
        return p;
    }
    const double effect = RBE + d / abRatio;
    p.lqDose = FiniteOrZero(BED / effect);
    p.lqFractions = FiniteOrZero(p.lqDose / d);
    // From DT upwards the BED of a fraction grows linearly: RE1 per unit of dose up to DT, gaRatio
    // beyond it. With DT 6, RE1 1.6, gaRatio 2 and d 10 a fraction gives 17.6, so BED 100 needs
    // about 5.7 fractions. Below DT both models give the same point.
    if (d >= DT) {
        const double perFraction = DT * RE1 + (d - DT) * gaRatio;
        p.lqlFractions = perFraction > 0 ? FiniteOrZero(BED / perFraction) : 0.0;
        p.lqlDose = FiniteOrZero(p.lqlFractions * d);
    } else {
        p.lqlDose = p.lqDose;
        p.lqlFractions = p.lqFractions;
    }
    return p;
}
