// The tolerance window's arithmetic: effect by modality, the Poisson fit, the tolerance-dose BED,
// the caption, the tolerance course and the tolerance file's text. See ToleranceEstimate.h.
#include "engine/ToleranceEstimate.h"

#include "base/NumericGuards.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Pulls an outside column to the nearer end: 3 becomes 5 and 12 becomes 10. ToleranceDoseOf
// instead sends an outside column to 7, while ToleranceSelectionText and MakeToleranceCourse
// refuse one.
int32_t ClampToleranceColumn(int32_t column) {
    return std::clamp(column, 5, 10);
}

// Columns 5 to 7 are the 5% doses of volumes 0 to 2, and 8 to 10 the 50% doses of the same
// volumes. Column 9 gives (9 - 5) % 3 = 1 and fifty, so TD50_5[1] with p = 0.5. A column outside 5
// to 10 is read as 7, the whole organ at 5%.
ToleranceDose ToleranceDoseOf(const ToleranceClass& entry, int32_t column) {
    const int32_t c = column >= 5 && column <= 10 ? column : 7;
    ToleranceDose dose;
    dose.volume = static_cast<std::size_t>((c - 5) % 3);
    dose.fifty = c >= 8;
    dose.TD = FiniteOrZero(dose.fifty ? entry.TD50_5[dose.volume] : entry.TD5_5[dose.volume]);
    dose.label = dose.fifty ? entry.TD50_comment[dose.volume] : entry.TD5_comment[dose.volume];
    dose.p = dose.fifty ? 0.5 : 0.05;
    return dose;
}

// Rounds down to whole fractions: 5000 cGy at 180 cGy is 27.8, so 27. The result 0 means that no
// course can be made, and callers must test for it before they divide by the count.
int32_t ToleranceFractions(double dose, double dosePerFraction) {
    if (!std::isfinite(dose) || !std::isfinite(dosePerFraction) || dosePerFraction <= 0) {
        return 0;
    }
    const double n = std::trunc(dose / dosePerFraction);
    if (!(n >= 1)) {
        return 0;
    }
    // The cap comes before the cast because a very small dose per fraction can push the quotient
    // past int32_t, or to infinity, and converting such a double is undefined.
    return static_cast<int32_t>(std::min(n, 999.0e6));
}

namespace {

// A course of dose cGy in n equal fractions; every other field as the source (or the defaults of
// course 0).
void SetDoseInFractions(RegimenClass& course, double dose, int32_t n) {
    course.totalDose = dose;
    course.numFractions = n;
    // Needs n of at least 1. The dose per fraction is derived again from the rounded count so that
    // the total stays exact: 5000 cGy in 27 fractions gives 185.2 cGy, not the 180 asked for.
    course.RxFrac = dose / n;
}

// Where the chosen volume joins the organ: " of " for partial volumes, one blank for the whole.
std::string Joiner(std::size_t volume) {
    return volume == 2 ? " " : " of ";
}

} // namespace

// An empty result means that the dose does not fill one fraction, whereas 0 can also stand for a
// BED that was not finite. The fractionated formula is used whatever the type of the plan's
// courses.
std::optional<double> ToleranceDoseBED(double dose, double alphaBeta, double dosePerFraction,
                                       const Tissue& tissue, const Plan& plan) {
    const int32_t n = ToleranceFractions(dose, dosePerFraction);
    if (n < 1) {
        return std::nullopt;
    }
    // Its BED reads neither its week nor its dates.
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    SetDoseInFractions(course, dose, n);
    return FiniteOrZero(CalcFractionatedBED(course, alphaBeta, tissue, plan));
}

std::string ToleranceSelectionText(const std::vector<ToleranceClass>& items, int32_t index,
                                   int32_t column) {
    // The column is refused here because ToleranceDoseOf would otherwise caption an outside column
    // as if column 7 had been chosen.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size() || column < 5 || column > 10) {
        return "please select a tolerance dose";
    }
    const ToleranceClass& entry = items[static_cast<std::size_t>(index)];
    const ToleranceDose dose = ToleranceDoseOf(entry, column);
    return std::string(dose.fifty ? "50%/5yr tolerance to " : "5%/5yr tolerance to ") + dose.label +
           Joiner(dose.volume) + entry.organ + " = " + FormatNumber(dose.TD, "######") + " cGy";
}

// Works by comparison: the tolerance dose, given as a course like the active one, fixes the effect
// at which the probability is p, and the active course's own effect is then placed on that curve.
// On an early return only the status, the sentence and the entry's values are filled, so callers
// must look at the status first.
NTCPEstimate EstimateNTCP(const RegimenClass& active, const ToleranceClass& entry, int32_t column,
                          const NTCPTissue& late, int32_t bioModel, const Tissue& tissue,
                          UserRadionuclide own, const Plan& plan) {
    NTCPEstimate out;
    out.dose = ToleranceDoseOf(entry, column);
    out.alpha = FiniteOrZero(entry.alpha[out.dose.volume]);
    out.alphaBeta = FiniteOrZero(entry.abRatio);
    const double DT = late.autoDT ? 2 * out.alphaBeta : FiniteOrZero(entry.DT);
    const double DTk = FiniteOrZero(entry.DTk);
    // The reference and every scaled row go through this one function, so their effects share
    // alpha, alpha/beta, model and DT and can be subtracted. It reads out.alpha and out.alphaBeta
    // by reference, so both must be set before the first call.
    auto effectOf = [&](const RegimenClass& course) {
        return FiniteOrZero(NTCPCourseBED(course, out.alpha, out.alphaBeta, late.model, DT, DTk,
                                          tissue, own, plan));
    };

    const int32_t n = ToleranceFractions(out.dose.TD, late.dosePerFraction);
    if (n < 1) {
        out.status = NTCPStatus::LessThanOneFraction;
        out.sentence = "The NTCP cannot be estimated: " + FormatNumber(out.dose.TD, "#####") +
                       " cGy is less than one fraction of " +
                       FormatNumber(late.dosePerFraction, "###.0") + " cGy.";
        return out;
    }
    // Tested after the fraction count, so a tolerance dose below one fraction is the reason
    // reported even for a permanent implant.
    if (active.type == CourseType::Perm ||
        (active.type == CourseType::LDR && bioModel == BioModel::TDF)) {
        out.status = NTCPStatus::NoDoseDependence;
        out.sentence = "No NTCP estimate is available for this course: its effect does not "
                       "depend on its dose per fraction.";
        return out;
    }

    RegimenClass reference;
    reference.Init(0, CourseStart::Defaults(0));
    active.Copy(reference, true);
    // Set after the copy, so that the reference keeps the active course's type and other fields
    // but carries the tolerance dose.
    SetDoseInFractions(reference, out.dose.TD, n);
    out.referenceFractions = n;
    out.referenceDpF = reference.RxFrac;
    out.referenceEffect = effectOf(reference);

    // N0 = -ln p * e^(alpha E_R); the probabilities use p^exp(-alpha (E - E_R)) directly, so an
    // N0 beyond a double changes none of them.
    const double N0 = -std::log(out.dose.p) * std::exp(out.alpha * out.referenceEffect);
    // The exponential leaves the range of a double once alpha * E_R passes about 709. The flag
    // tells a replaced N0 of 0 from a computed one, and the sentence words it accordingly.
    out.N0Overflow = !std::isfinite(N0);
    out.N0 = out.N0Overflow ? 0 : N0;

    RegimenClass scaled = active;
    const int32_t fractions = active.numFractions;
    // Each row scales this original dose, so the 5% steps do not compound. With 200 cGy in 25
    // fractions, row 3 has f = 0.85, which gives 170 cGy and a total of 4250 cGy.
    const double dpf = active.RxFrac;
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        const double f = 1.0 - 0.05 * static_cast<double>(i);
        scaled.RxFrac = f * dpf;
        scaled.totalDose = scaled.RxFrac * fractions;
        NTCPRow& row = out.rows[i];
        row.level = 100.0 - 5.0 * static_cast<double>(i);
        row.totalDose = FiniteOrZero(scaled.totalDose);
        row.fractions = GetNumFractions(scaled);
        row.txDpF = FiniteOrZero(GetTxDpF(scaled));
        row.alphaBeta = out.alphaBeta;
        row.effect = effectOf(scaled);
        // An effect equal to the reference gives exactly p. With p = 0.05 and alpha = 0.3, an
        // effect 5 Gy lower gives exp(-2.996 * e^1.5), about 0.0000015.
        row.ntcp = CalcNTCP(row.effect, out.dose.p, out.alpha, out.referenceEffect);
    }
    // Row 0 has f = 1 and so is the active course itself; the loop must keep starting at 100% for
    // this to hold.
    out.courseEffect = out.rows[0].effect;
    out.courseNTCP = out.rows[0].ntcp;
    out.status = NTCPStatus::Estimated;

    const std::string ab = FormatNumber(out.alphaBeta, "##.00");
    const std::string caption =
        std::string(out.dose.fifty ? "50%/5yr tolerance for " : "5%/5yr tolerance for ") +
        out.dose.label + " " + entry.organ;
    out.sentence =
        "For a/b=" + ab + " Gy, if " + caption + "=" + FormatNumber(out.dose.TD, "#####") +
        " cGy in " + FormatNumber(n, "###") + " fractions of " +
        FormatNumber(out.referenceDpF, "####.0") +
        " cGy and BED=" + FormatNumber(out.referenceEffect, "###.00") + " Gy(" + ab + ") then N0=" +
        (out.N0Overflow ? std::string("too large to show") : FormatNumber(out.N0, "######.00")) +
        ". A course of " + FormatNumber(active.totalDose, "#####") + " cGy in " +
        FormatNumber(GetNumFractions(active), "###") + " fractions of " +
        FormatNumber(GetTxDpF(active), "####.0") +
        " cGy has BED=" + FormatNumber(out.courseEffect, "###.00") + " Gy(" + ab +
        ") so NTCP=" + FormatNumber(100 * out.courseNTCP, "###.00") + "%";
    return out;
}

// Without an estimate the course keeps the NTCP values it had. The probability is stored as a
// fraction from 0 to 1; only the sentence turns it into percent.
void StoreNTCP(RegimenClass& course, const NTCPEstimate& estimate) {
    if (estimate.status != NTCPStatus::Estimated) {
        return;
    }
    course.NTCP = estimate.courseNTCP;
    course.NTCP_N0 = estimate.N0;
    course.NTCP_comment = estimate.dose.label;
}

// Both refusals come before the first write, so a false result leaves the course untouched. Fields
// not set here, such as its dates, keep their values.
bool MakeToleranceCourse(RegimenClass& course, const ToleranceClass& entry, int32_t column,
                         double dosePerFraction) {
    if (column < 5 || column > 10) {
        return false;
    }
    const ToleranceDose dose = ToleranceDoseOf(entry, column);
    const int32_t n = ToleranceFractions(dose.TD, dosePerFraction);
    if (n < 1) {
        return false;
    }
    course.doseRxPct = 100;
    course.doseTxPct = 100;
    course.simulation = false;
    course.BID = false;
    course.TxDaysPerWk = 5;
    for (std::size_t day = 0; day < course.dayEnabled.size(); ++day) {
        // Indices 1 to 5 are on and the others off, which agrees with the five treatment days per
        // week set above.
        course.dayEnabled[day] = day >= 1 && day <= 5;
    }
    course.type = CourseType::EBRT;
    course.RBE = 1.0;
    course.name = std::string(dose.fifty ? "TD 50%/5yr to " : "TD 5%/5yr to ") + dose.label +
                  Joiner(dose.volume) + entry.organ;
    // Alpha belongs to the chosen volume and goes into the course. The entry's alpha/beta, DT and
    // DTk are not written here; ToleranceCourseReplacement lists them as changes to the plan.
    course.biology.Alpha = FiniteOrZero(entry.alpha[dose.volume]);
    course.biology.LateRepair = FiniteOrZero(entry.LateRepair);
    course.biology.useLateRepair = entry.useLateRepair;
    SetDoseInFractions(course, dose.TD, n);
    course.EBRTLockedField = 0;
    return true;
}

// Builds the course on a copy, so asking changes nothing. An empty result has two meanings: the
// course cannot be made, or there is no change to confirm.
std::optional<ToleranceReplacement>
ToleranceCourseReplacement(const RegimenClass& course, int32_t slot, const ToleranceClass& entry,
                           int32_t column, double dosePerFraction,
                           const TolerancePlanTissue& late) {
    RegimenClass made = course;
    if (!MakeToleranceCourse(made, entry, column, dosePerFraction)) {
        return std::nullopt;
    }
    auto dose = [](const RegimenClass& c) {
        return FormatNumber(c.totalDose, "######") + " cGy in " +
               FormatNumber(c.numFractions, "####") +
               (c.numFractions == 1 ? " fraction" : " fractions");
    };
    std::string lines;
    auto add = [&lines](const std::string& line) { lines += lines.empty() ? line : "\n" + line; };
    // A slot without dose or fractions holds nothing to lose, so its replacement is not announced,
    // though changes of the late tissue values still are.
    const bool holdsFractions = course.numFractions > 0 && course.totalDose > 0;
    // Only these four fields decide whether the course counts as replaced. Exact comparison of the
    // totals works because the tolerance dose is stored without arithmetic.
    const bool sameCourse = course.name == made.name && course.type == made.type &&
                            course.totalDose == made.totalDose &&
                            course.numFractions == made.numFractions;
    if (holdsFractions && !sameCourse) {
        add("Course " + std::to_string(std::clamp(slot, 0, 7) + 1) + ", \"" + course.name + "\" (" +
            dose(course) + "), becomes \"" + made.name + "\" (" + dose(made) + ").");
    }
    auto change = [&add](const char* what, double from, double to, const char* unit) {
        if (from != to) {
            add(std::string("The plan's late ") + what + " changes from " +
                FormatNumber(from, "###.00") + unit + " to " + FormatNumber(to, "###.00") + unit +
                ".");
        }
    };
    change("alpha/beta", late.abRatio, entry.abRatio, " Gy");
    change("DT", late.DT, entry.DT, " Gy");
    change("DTk", late.DTk, entry.DTk, "");
    if (lines.empty()) {
        return std::nullopt;
    }
    if (late.abRatio != entry.abRatio) {
        add("Every course's late BED is computed again with the new alpha/beta.");
    }
    return ToleranceReplacement{"Make the tolerance course \"" + made.name + "\"?", lines};
}

std::string ToleranceFileText(const std::vector<ToleranceClass>& items, int32_t version) {
    // The layout of the shipped VelquinTolerance.txt, line for line: its opening lines, line
    // feeds, and a comment line for every entry, so that saving the shipped table gives back the
    // shipped file byte for byte and a saved file compares line by line with it.
    std::string text;
    auto line = [&text](const std::string& content) {
        text += content;
        text += "\n";
    };
    line("VelquinTolerance\tnormal tissue tolerance doses for Velquin");
    line("//key\torgan\ta/b\talpha 1/3\talpha 2/3\talpha whole\tTD5/5 1/3\tTD5/5 2/3\t"
         "TD5/5 whole\tTD50/5 1/3\tTD50/5 2/3\tTD50/5 whole\tlate repair\tuse late repair\tDT\t"
         "DTk\tunused1\tunused2\tunused3\tunused4\tend point");
    line("//\tTD5/5 and TD50/5 in Gy at 1.8-2 Gy per fraction: Emami B et al, Tolerance of normal "
         "tissue to therapeutic irradiation, Int J Radiat Oncol Biol Phys 1991;21:109-122. 0 where "
         "the source gives no value.");
    // The formula is CalcNTCP solved for alpha, with 0.05 at TD5 and 0.5 at TD50. For 50 and 65 Gy
    // with a/b = 3 it gives 1.464 / (15 * 1.6), about 0.061 per Gy.
    line("//\talpha: from each TD5/5 and TD50/5 pair by the Poisson model at 1.8 Gy per fraction, "
         "alpha = ln(ln 0.05 / ln 0.5) / ((TD50 - TD5)(1 + 1.8 / (a/b))); volumes without a pair "
         "take the nearest volume's alpha.");
    line("//\ta/b: 2 Gy for the nervous system, 3 Gy for the other late-reacting organs; DT twice "
         "a/b. Check every value against its source before clinical use.");
    line("version\t" + FormatNumber(version, "###"));
    // An empty table writes an empty count, as the "##" pattern gives for zero.
    line("numItems\t" + (items.empty() ? std::string() : std::to_string(items.size())));
    // Entries are numbered from 1 and take two lines each, so numItems counts entries, not lines:
    // 3 entries write 6 lines.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int64_t n = static_cast<int64_t>(i) + 1;
        line(items[i].ItemLine(n));
        line(items[i].CommentLine(n));
    }
    return text;
}
