#pragma once

// Calculations of the graph window that need no screen: page fitting, the dash walk, segment
// clipping, the automatic y range, font sizes by size index, the NTCP curve, the graphs'
// course-type dispatch of BED and dose-per-fraction solutions, and the series the fractionation
// graphs plot. Every series works on a copy of a course and never writes the plan.

#include "state/RegimenClass.h"

#include <cstdint>
#include <string>
#include <vector>

struct Plan;
struct Tissue;
struct UserRadionuclide;

// --- Layout --------------------------------------------------------------------------------------

struct PlotBox {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;
};

// Each axis alone: a graph narrower than the box keeps its size and is centred, otherwise it
// takes the box's size. No scaling, the aspect ratio is not kept.
PlotBox FitToPage(int64_t plotWidth, int64_t plotHeight, int64_t boxLeft, int64_t boxTop,
                  int64_t boxWidth, int64_t boxHeight);

// One drawn step of a dashed line, whole pixels.
struct DashStep {
    int64_t x1, y1, x2, y2;
};
// The steps of the line (x1, y1)-(x2, y2) that are "on" in the 10-on 10-off pattern; phase
// (0 to 19) carries the pattern from one segment to the next and comes back advanced. A line
// of length 0 draws nothing and keeps the phase. At most kMaxDashSteps steps are walked.
inline constexpr int64_t kMaxDashSteps = 100000;
std::vector<DashStep> DashedLineSteps(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                      int32_t& phase);

// Cuts the segment to the rectangle [xMin, xMax] x [yMin, yMax] in double precision. False
// when an end is not finite or nothing of the segment lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin,
                 double xMax, double yMax);

// Top of the automatic y range: 100 * floor(0.01 * largest) + 100; 100 for a largest value
// that is not finite or not positive.
double AutoRangeTop(double largest);
// The step between labelled grid values of an automatic range that runs from 0 to top in
// steps of `step`: `step` itself unless that gives more than kMaxGridLines lines, then the
// least power-of-ten multiple of it that does not.
inline constexpr int kMaxGridLines = 100;
double BoundedGridStep(double top, double step);

// Remainder rule of the x grid: n is a major position when n mod increment is 0 (the
// remainder takes the sign of n); with increment 0 only n = 0 is.
bool IsMajorPosition(int64_t n, int64_t increment);

// Point sizes of the graph texts by size index; 0 and any index outside 1 to 11 give the
// built-in sizes 10 (labels), 12 (titles, legends), 9 (subscripts).
int32_t PlotLabelSize(int64_t sizeIndex);
int32_t PlotTitleSize(int64_t sizeIndex);
int32_t PlotSubscriptSize(int64_t sizeIndex);

// --- Radiobiology of the graphs
// -------------------------------------------------------------------

// NTCP(E) = exp(ln p * e^(-alpha (E - E_TD))): the complication probability p at the
// tolerance effect E_TD, rising with E at the slope alpha (1/Gy). p outside (0, 1) gives 0 or 1.
double CalcNTCP(double effect, double p, double alpha, double toleranceEffect);

// The course copy the graphs vary: course 0's defaults, then the source copied in with its
// name, included, not a simulation, and an LDR or permanent implant taken as external beam.
RegimenClass MakeWorkingCourse(const RegimenClass& source);
// Sets n fractions on the working course and renews its days (its fraction dates: a working
// course is never an implant) and its time corrections under the tissue, in the plan
// (UpdateCourseCorrections).
void SetWorkingFractions(RegimenClass& course, int32_t n, const Tissue& tissue, const Plan& plan);

// The radiobiology below evaluates under the tissue it is given, with the plan whose slot gap the
// TDF of a plan course counts (FractionatedBED.h); acute selects the side of the tissue whose
// gamma/alpha applies.

// BED (or TDF) of a course by its type: SRS, HDR and SBRT by the tissue's BED model, every
// other type by the fractionated LQ formula.
double CalcPlotBED(const RegimenClass& course, double alpha, double abRatio, int32_t bedModel,
                   double transitionDose, double dtk, bool acute, const Tissue& tissue,
                   const Plan& plan);
// Dose per fraction in cGy that gives the course the target, solved by course type as
// CalcPlotBED. On the late side with repopulation the target is divided by (1 - LateRC), so
// that the solved course's corrected late BED equals the target.
double CalcPlotDpF(const RegimenClass& course, double targetBED, double alpha, double abRatio,
                   int32_t bedModel, double transitionDose, double dtk, bool acute,
                   const Tissue& tissue, const Plan& plan);
// As CalcDosePerFractionByModel with the same late-side rule as CalcPlotDpF.
double CalcPlotDpFByModel(const RegimenClass& course, double targetBED, double alpha,
                          double abRatio, int32_t bedModel, double transitionDose, double dtk,
                          bool acute, const Tissue& tissue, const Plan& plan);
// The model label of a legend: "TDF", "LQ", or "LQ<sub>a/b</sub>-L<sub>DT</sub>" for SRS, HDR
// and SBRT courses of an LQ-L tissue side.
std::string GetPlotModality(CourseType courseType, double first, double second, bool acute,
                            const Tissue& tissue);

// --- Series --------------------------------------------------------------------------------------

// The positive numbers of fractions from first to last, at most `cap` of them.
std::vector<int32_t> PlotFractionCounts(int64_t first, int64_t last, int64_t cap);
inline constexpr int64_t kMaxPlotPoints = 201;
inline constexpr int64_t kMaxFamilyPoints = 200;

struct PlotSeries {
    std::vector<int32_t> n;
    std::vector<double> a;
    std::vector<double> b;
    double maxA = -1;
    double maxB = -1;
};

// Plot type 0: doses per fraction (cGy) of single courses of n fractions built like `course`
// that reach the plan's total acute (a) and late (b) BED.
PlotSeries EquivalentCourseSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                                  double totalAcute, double totalLate, const Tissue& tissue,
                                  const Plan& plan);
// Plot type 6: the shown tissue's total solved under its own BED model (a) and under LQ (b).
PlotSeries ModelVersusLQSeries(const RegimenClass& course, int64_t firstF, int64_t numF, bool acute,
                               double total, const Tissue& tissue, const Plan& plan);
// Plot type 1: for each n, the doses per fraction reaching 20, 40, ... 200 Gy; levels[t][i].
struct FamilySeries {
    std::vector<int32_t> n;
    std::vector<std::vector<double>> dose; // 10 levels, each one value per n
    double largest = 0;
};
FamilySeries EqualBEDFamily(const RegimenClass& course, int64_t firstF, int64_t numF, bool acute,
                            const Tissue& tissue, const Plan& plan);
// Plot types 2 and 3: acute (a) and late (b) BED of n fractions of the course's dose per
// fraction (constantDose false: n times the dose per fraction) or of its total dose spread
// over n fractions (true).
PlotSeries ConstantDoseSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                              bool constantTotal, const Tissue& tissue, const Plan& plan);
// Plot type 4.
struct EffectsSeries {
    std::vector<int32_t> n;
    std::vector<double> acuteDose;      // cGy per fraction keeping the acute total
    std::vector<double> lateAtAcute;    // late BED of it
    std::vector<double> lateAtReduced;  // late BED at lateF times that dose
    std::vector<double> lateDose;       // cGy per fraction keeping the late total
    std::vector<double> acuteAtLate;    // acute BED of it
    std::vector<double> acuteAtReduced; // acute BED at lateF times that dose
    double largest = 0;
};
EffectsSeries ConstantEffectsSeries(const RegimenClass& course, int64_t firstF, int64_t numF,
                                    double totalAcute, double totalLate, double lateF,
                                    const Tissue& tissue, const Plan& plan);

// --- The NTCP graph ------------------------------------------------------------------------------

class ToleranceClass;

// What the NTCP graph reads, taken once so that the drawing writes neither the plan's course
// nor the late-tissue settings.
struct NTCPInputs {
    const ToleranceClass* entry = nullptr;
    int32_t column = 7;
    bool toleranceShown = false; // the tolerance window is on screen: n from the tolerance dose
    RegimenClass active;         // a copy of the plan's active course
    double toleranceDpF = 0;     // cGy
    double lateAB = 0;           // Gy, the plan's late alpha/beta
    bool lateAutoDT = false;     // the late DT follows twice the entry's alpha/beta
    int32_t lateModel = 0;
    bool xAxisBED = true;
    bool xRangeAuto = true;
    int64_t firstF = 0;
    int64_t numF = 0;
    int64_t xMajorIncr = 0;
};

struct NTCPGraph {
    double TD = 0; // cGy
    double p = 0.05;
    double alpha = 0;
    int32_t n = 1; // fractions of the total-dose axis
    double ab = 0; // the entry's alpha/beta, in force for the graph
    double DT = 0; // the entry's transition dose (title line)
    double effectiveDT = 0;
    double DTk = 0;
    std::string volumeLabel;
    double ETD = 0; // Gy, BED of the tolerance course at TD
    double xLow = 0;
    double xHigh = 1;
    int64_t majorStep = 5;
    int64_t labelStep = 10;
    std::vector<double> x;       // samples, every 0.5 unit of the axis
    std::vector<double> pct;     // 100 * NTCP at each sample
    std::vector<double> markerX; // TD5/5 of volumes 0 to 2, then TD50/5 of the same
};

// Most axis units the NTCP graph spans; a wider range is cut at xLow + this.
inline constexpr double kMaxNTCPRange = 5000;
// The BEDs are those of the late side of the tissue, in the plan; an implant of the user's own
// radionuclide decays with own's half-life.
NTCPGraph ComputeNTCPGraph(const NTCPInputs& in, const Tissue& tissue, UserRadionuclide own,
                           const Plan& plan);
// The late BED of a course under the graph's parameters, by the course's type.
double NTCPCourseBED(const RegimenClass& course, double alpha, double ab, int32_t model, double DT,
                     double DTk, const Tissue& tissue, UserRadionuclide own, const Plan& plan);

// --- Iso-effect curves ---------------------------------------------------------------------------

// 10 to the power ceil(log10 x), by natural logarithms; 1 for x not finite or not positive.
double CalcLogStart(double x);
// The fractions of a decade's top value that the log-log curves sample: 1.00, 0.95, ... 0.15
// (18 values), by repeated subtraction of 0.05 while the value stays at or above 0.1.
std::vector<double> DecadeFractions();

// Total doses (Gy) and numbers of fractions that reach a BED at d Gy per fraction, under LQ
// and under LQ-L (linear above DT with the slope gaRatio; RE1 = RBE + DT / abRatio). Values
// that cannot be computed are 0.
struct IsoEffectPoint {
    double lqDose = 0;
    double lqFractions = 0;
    double lqlDose = 0;
    double lqlFractions = 0;
};
IsoEffectPoint CalcIsoEffectPoint(double d, double BED, double RBE, double abRatio, double DT,
                                  double RE1, double gaRatio);
