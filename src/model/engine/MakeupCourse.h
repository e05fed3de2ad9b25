#pragma once

// The makeup calculator's numbers: after treatment was missed, the course that restores the BED
// (or TDF) the intended regimen would have given for acute or late reactions.
//
// The user keeps the intended regimen as a plan course left out of the totals, the treatment
// delivered so far as included courses, and picks a free slot to receive the makeup. Everything
// here reads the plan it is given (its courses and totals, as the last recalculation left them)
// and the tissue model it is given, and writes nothing of them, except InstallMakeup, which
// writes the receiving slot (CalculateMakeup installs the course on trial in a copy of the
// plan). The reactions are passed explicitly, so the plan window shows the tissue it showed
// before the calculator opened.
//
// Doses in cGy at the course's prescription point, BED in Gy, dates as seconds since 1970 held
// at local noon.

#include "base/Color.h"
#include "state/RegimenClass.h"

#include <cstdint>
#include <string>

struct Plan;
struct Tissue;
struct UserRadionuclide;

// What the user has chosen in the makeup window.
struct MakeupChoices {
    bool makeupAcute = false;      // true: make up the acute BED; false: the late BED
    int32_t intendedCourseNum = 0; // slot 0..7 of the intended regimen
    int32_t makeupCourseNum = -1;  // slot 0..7 that receives the makeup; -1 when none is free
    int32_t makeupFractions = 1;   // 1 .. kMaxFractions
    double selectedDate = 0;       // makeup start, seconds since 1970 at local noon
    double makeupThreshold = 15;   // warning threshold, percent, 1 .. 200
};

// Why no makeup course is proposed.
enum class MakeupRefusal {
    kNone,          // a proposal exists
    kNothingToMake, // the delivered BED reaches the intended one
    kNoFreeSlot,    // every slot other than the intended course is included
    kNoModality,    // the intended course's modality code is unknown
    kNoDose,        // the solve gave no finite positive dose
};

struct MakeupResult {
    double makeupBED = 0;           // Gy (TDF under the TDF model) still to give, never below 0
    int32_t lastIncludedCourse = 0; // included slot with the latest end not before the start
    MakeupRefusal refusal = MakeupRefusal::kNone;
    std::string proposal;      // the one-line proposal shown under the choices
    uint32_t color = 0xD8FFD8; // 0xRRGGBB of the proposal and the fractions field
    // Permanent implants: the solved initial dose rate (cGy per hour) and its total dose (cGy).
    double doseRate = 0;
    double totalDose = 0;
    // Late reactions with the corrections applied: the late BED (Gy) recovered once the makeup
    // is installed, which the proposal delivers beyond makeupBED (the proposal's "Repair=").
    double recoveredBED = 0;
    // The makeup course's time and tissue parameters, two lines (MakeupBiologyText).
    std::string biology;
    // The course solved, outside the plan's slots: the intended course's schedule and
    // parameters at the dose solved, with the gap and corrections it gets once installed.
    RegimenClass course;

    bool CanInstall() const { return refusal == MakeupRefusal::kNone; }
};

// Warning colours of the proposal.
inline constexpr uint32_t kMakeupLowColor = 0xFFFFD8;  // dose per fraction below the band
inline constexpr uint32_t kMakeupHighColor = 0xFFE0E0; // above the band
inline constexpr uint32_t kMakeupOkColor = 0xD8FFD8;   // within the band
// Start date colours: after the last delivered course, or not.
inline constexpr uint32_t kMakeupDateAfterColor = 0xD8FFD8;
inline constexpr uint32_t kMakeupDateBeforeColor = 0xFFD8D8;

inline constexpr double kMinMakeupThreshold = 1;   // percent
inline constexpr double kMaxMakeupThreshold = 200; // percent

// Whether any slot carries the intended mark of the reactions.
bool HasIntendedCourse(bool acute, const Plan& plan);
// The marked slot of the reactions (the lowest); without a mark the lowest slot left out of the
// plan, or 0 when every slot is included.
int32_t InitIntendedCourse(bool acute, const Plan& plan);
// Whether a slot may receive the makeup: not included and not the intended course.
bool IsFreeMakeupSlot(int32_t slot, int32_t intendedCourseNum, const Plan& plan);
// The default receiving slot: the slot after the last included course (slot 7 when none is
// included, never beyond 7) when it is free, else the next free slot after it, else the lowest
// free slot, else -1.
int32_t InitMakeupCourse(int32_t intendedCourseNum, const Plan& plan);
// Intended fractions less those of the other included courses, 1 .. kMaxFractions.
int32_t InitNumFractions(int32_t intendedCourseNum, const Plan& plan);
// The default start: the first day after the later of the intended course's start and the latest
// end of an included course that the makeup's own week treats (the intended course's weekdays
// and days per week, the holidays and the plan's skip days), at local noon.
double InitMakeupStartDate(int32_t intendedCourseNum, const Plan& plan);
// Every choice from the plan, as on opening; the warning threshold is the percent given (the
// preferences' own), held to 1..200.
MakeupChoices InitMakeupChoices(bool plansAcute, const Plan& plan, double thresholdPercent);

// Held to 1 .. 200 percent; a value that is not finite gives 15.
double ClampMakeupThreshold(double percent);
// Held to 1 .. kMaxFractions.
int32_t ClampMakeupFractions(int64_t fractions);

// Whole calendar days from the day of `from` to the day of `to` (negative when `to` is
// earlier), counted on local days so a daylight-saving change does not shorten a day.
int64_t CalendarDaysBetween(double from, double to);

// Builds the makeup course (the result's course) from the intended course and the choices,
// solves it and describes the proposal. The dose solved is the one at which the plan, once the
// course is installed in the receiving slot with its dates, gives the intended course's BED (TDF)
// of the reactions as its total, by the plan's own evaluation: the gap, repopulation share and late
// recovery that the installed course gets, and what its installation changes in the others (the
// late recovery of the course before the break), all count, under the tissue given and with the
// user's own radionuclide. The result's course carries the installed course's gap and corrections.
// Reads the plan, a copy of which it installs the course in on trial; writes nothing else.
MakeupResult CalculateMakeup(const MakeupChoices& choices, const Tissue& tissue,
                             UserRadionuclide own, const Plan& plan);

// The warning colour of a dose compared with the intended one, both at the same point.
uint32_t MakeupWarningColor(double dose, double intended, double thresholdPercent);

// The time and tissue parameters a makeup course carries from the intended course, and into
// the slot that receives it: RBE, repopulation (k, Tk, whether k is used, Alpha, Tpot), the T - 1
// choice, late repair (rate and switch), the repair half-time, the days between implants and
// the TDF exponents. The plan evaluates the installed makeup with them, as it evaluates the
// intended course.
void CopyMakeupBiology(RegimenClass& to, const RegimenClass& from);

// The parameters the makeup course is evaluated with, as the window shows them: the repopulation
// rate (k, or Alpha and Tpot, as the tissue's useK has it), its kick-off Tk and whether the time
// counts T - 1 days; then late repair and RBE. Two lines separated by '\n'.
std::string MakeupBiologyText(const RegimenClass& M, const Tissue& tissue);

// Writes the course that CalculateMakeup solved (the result's course) into the plan's receiving
// slot, at the dose solved (not rounded, so that the plan gives back the intended total). False,
// and nothing written, when the result offers no proposal or the slot is not free. The caller
// then makes the slot the active course and recomputes the plan.
bool InstallMakeup(const MakeupChoices& choices, const MakeupResult& result, UserRadionuclide own,
                   Plan& plan);

// v rounded to 0.1 cGy, halves away from zero.
double RoundToTenth(double v);
