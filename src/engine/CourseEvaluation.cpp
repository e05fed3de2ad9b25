#include "engine/CourseEvaluation.h"

#include "base/NumericGuards.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"

#include <algorithm>

namespace {

// BED of both tissues by modality, acute first; false for a type the program does not know.
bool EvaluateByType(const RegimenClass& course, double& acute, double& late) {
    switch (course.type) {
    case CourseType::EBRT:
        acute = CalcFractionatedBED(course, gAcuteABRatio);
        late = CalcFractionatedBED(course, gLateABRatio);
        return true;
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        acute = CalcBEDByModel(course, course.Alpha, gAcuteABRatio, GetBEDModel(true), GetDT(true),
                               GetDTk(true), true);
        late = CalcBEDByModel(course, course.Alpha, gLateABRatio, GetBEDModel(false), GetDT(false),
                              GetDTk(false), false);
        return true;
    case CourseType::LDR: {
        // n implants, each worth one implant's BED; a negative count counts as none.
        const int32_t n = GetNumFractions(course);
        const double implants = n > 0 ? n : 0;
        acute = CalcLDRBED(course, gAcuteABRatio) * implants;
        late = CalcLDRBED(course, gLateABRatio) * implants;
        return true;
    }
    case CourseType::Perm:
        acute = CalcPermBED(course, gAcuteABRatio);
        late = CalcPermBED(course, gLateABRatio);
        return true;
    }
    return false;
}

} // namespace

bool CourseBEDsBeforeCorrections(const RegimenClass& course, double& acute, double& late) {
    acute = 0;
    late = 0;
    if (!EvaluateByType(course, acute, late)) {
        return false;
    }
    acute = FiniteOrZero(acute);
    late = FiniteOrZero(late);
    return true;
}

bool CorrectionsApplied() {
    return gBioModel == BioModel::BED && gIncludeRepopulation;
}

bool AcuteCorrectionCapped(const RegimenClass& course) {
    double acute = 0;
    double late = 0;
    return CorrectionsApplied() && CourseBEDsBeforeCorrections(course, acute, late) &&
           course.AcutePC > acute;
}

void CalcCourseBEDs(RegimenClass& course) {
    double acute = 0;
    double late = 0;
    // An unknown modality is not evaluated and gets no corrections, so that recalculating
    // it again and again cannot drift its values.
    if (!EvaluateByType(course, acute, late)) {
        return;
    }
    if (CorrectionsApplied()) {
        // Repopulation cannot take away more than the course delivered: the figure stops at 0.
        acute = std::max(0.0, FiniteOrZero(acute) - course.AcutePC);
        late = LateRecoveredBED(course, late);
    }
    course.AcuteBED = FiniteOrZero(acute);
    course.LateBED = FiniteOrZero(late);
}
