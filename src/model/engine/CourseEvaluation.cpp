#include "engine/CourseEvaluation.h"

#include "base/NumericGuards.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <algorithm>

namespace {

// BED of both tissues by modality, acute first; false for a type the program does not know.
bool EvaluateByType(const RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                    const Plan& plan, double& acute, double& late) {
    const TissueSide& a = tissue.acute;
    const TissueSide& l = tissue.late;
    switch (course.type) {
    case CourseType::EBRT:
        acute = CalcFractionatedBED(course, a.abRatio, tissue, plan);
        late = CalcFractionatedBED(course, l.abRatio, tissue, plan);
        return true;
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        acute = CalcBEDByModel(course, course.biology.Alpha, a.abRatio, a.bedModel, a.DTInEffect(),
                               a.DTk, a, tissue, plan);
        late = CalcBEDByModel(course, course.biology.Alpha, l.abRatio, l.bedModel, l.DTInEffect(),
                              l.DTk, l, tissue, plan);
        return true;
    case CourseType::LDR: {
        // n implants, each worth one implant's BED; a negative count counts as none.
        const int32_t n = GetNumFractions(course);
        const double implants = n > 0 ? n : 0;
        acute = CalcLDRBED(course, a.abRatio, tissue, own) * implants;
        late = CalcLDRBED(course, l.abRatio, tissue, own) * implants;
        return true;
    }
    case CourseType::Perm:
        acute = CalcPermBED(course, a.abRatio, tissue, own);
        late = CalcPermBED(course, l.abRatio, tissue, own);
        return true;
    }
    return false;
}

} // namespace

bool CourseBEDsBeforeCorrections(const RegimenClass& course, const Tissue& tissue,
                                 UserRadionuclide own, const Plan& plan, double& acute,
                                 double& late) {
    acute = 0;
    late = 0;
    if (!EvaluateByType(course, tissue, own, plan, acute, late)) {
        return false;
    }
    acute = FiniteOrZero(acute);
    late = FiniteOrZero(late);
    return true;
}

bool CorrectionsApplied(const Tissue& tissue) {
    return tissue.bioModel == BioModel::BED && tissue.includeRepopulation;
}

bool AcuteCorrectionCapped(const RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                           const Plan& plan) {
    double acute = 0;
    double late = 0;
    return CorrectionsApplied(tissue) &&
           CourseBEDsBeforeCorrections(course, tissue, own, plan, acute, late) &&
           course.AcutePC > acute;
}

void CalcCourseBEDs(RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                    const Plan& plan) {
    double acute = 0;
    double late = 0;
    // An unknown modality is not evaluated and gets no corrections, so that recalculating
    // it again and again cannot drift its values.
    if (!EvaluateByType(course, tissue, own, plan, acute, late)) {
        return;
    }
    if (CorrectionsApplied(tissue)) {
        // Repopulation cannot take away more than the course delivered: the figure stops at 0.
        acute = std::max(0.0, FiniteOrZero(acute) - course.AcutePC);
        late = LateRecoveredBED(course, late);
    }
    course.AcuteBED = FiniteOrZero(acute);
    course.LateBED = FiniteOrZero(late);
}
