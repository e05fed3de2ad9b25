#include "EngineTestSupport.h"

#include "engine/CourseEvaluation.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "settings/PrefsClass.h"
#include "state/Modalities.h"
#include "support/UserRadionuclides.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Each test evaluates under a tissue and in a plan of its own, a new program's.
class CourseEvaluationTest : public ModelTest {
protected:
    Tissue tissue;
    Plan plan = NewPlan();
};

// The course's days are laid by the program's holidays.
class ProgramsCourseEvaluationTest : public EngineTest {
protected:
    Tissue tissue;
    Plan plan = NewPlan();
};

RegimenClass Course(CourseType type, double RxFrac, int32_t n) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    course.type = type;
    course.RxFrac = RxFrac;
    course.numFractions = n;
    return course;
}

// Start-up tissues: acute ab 10, late ab 3, automatic DT (20 and 6 Gy) and gamma/alpha (5).
TEST_F(CourseEvaluationTest, BEDByModalityTable) {
    struct Case {
        std::string what;
        RegimenClass course;
        int32_t acuteModel;
        int32_t lateModel;
        double acute;
        double late;
    };
    RegimenClass ldr = Course(CourseType::LDR, 3000, 2);
    ldr.time = 60;
    ldr.biology.Thalf = 1.5;
    RegimenClass perm = Course(CourseType::Perm, 0, 1);
    perm.isotope = 125;
    perm.doseRate = 7;
    perm.RBE = 1.4;
    RegimenClass permAt90 = perm;
    permAt90.doseTxPct = 90;
    const std::vector<Case> cases = {
        // 30 x 2 x 1.2 = 72; 30 x 2 x (1 + 2/3) = 100
        {"EBRT 2 Gy x 30", Course(CourseType::EBRT, 200, 30), 0, 0, 72, 100},
        // acute 3 x (20 x 3 + 5 x 5) = 255; late 3 x (6 x 3 + 19 x 5) = 339
        {"SBRT 25 Gy x 3 on LQ-L", Course(CourseType::SBRT, 2500, 3), 1, 1, 255, 339},
        // acute on LQ: 3 x 25 x 3.5 = 262.5
        {"SBRT 25 Gy x 3, acute LQ", Course(CourseType::SBRT, 2500, 3), 0, 1, 262.5, 339},
        {"SRS follows the model", Course(CourseType::SRS, 2500, 3), 1, 1, 255, 339},
        {"HDR follows the model", Course(CourseType::HDR, 2500, 3), 1, 1, 255, 339},
        // EBRT is always LQ: late 3 x 25 x (1 + 25/3) = 700
        {"EBRT ignores LQ-L", Course(CourseType::EBRT, 2500, 3), 1, 1, 262.5, 700},
        // two implants of 36.259253 and 50.864177 Gy each
        {"LDR 2 implants", ldr, 1, 1, 2 * 36.25925301249998, 2 * 50.86417670833327},
        // I-125 at 7 cGy/h: 144 x 1.4151356 and 144 x 1.4504520
        {"Perm I-125", perm, 1, 1, 203.779524910658, 208.86508303552662},
        // the same at 90 %: 6.3 cGy/h, R0/lambda = 129.6 Gy: 129.6 x 1.4136220 and
        // 129.6 x (1.4 + 0.063 / (0.462486111 x 3)) = 129.6 x 1.4454068
        {"Perm I-125 at 90 %", permAt90, 1, 1, 183.20541517763294, 187.32471725877653},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tissue.acute.bedModel = c.acuteModel;
        tissue.late.bedModel = c.lateModel;
        RegimenClass course = c.course;
        // an excluded course is evaluated all the same
        course.include = false;
        CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
        EXPECT_NEAR(course.AcuteBED, c.acute, 1e-9);
        EXPECT_NEAR(course.LateBED, c.late, 1e-9);
    }
}

TEST_F(CourseEvaluationTest, CorrectionsApplyOnlyUnderBEDWithRepopulation) {
    RegimenClass course = Course(CourseType::EBRT, 200, 30);
    course.AcutePC = 5;
    course.LateRC = 0.1;
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_NEAR(course.AcuteBED, 72, 1e-9);
    EXPECT_NEAR(course.LateBED, 100, 1e-9);

    tissue.includeRepopulation = true;
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_NEAR(course.AcuteBED, 67, 1e-9); // 72 - 5
    EXPECT_NEAR(course.LateBED, 90, 1e-9);  // 100 x (1 - 0.1)
    // a correction above the BED stops it at 0, never below
    course.AcutePC = 80;
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_EQ(course.AcuteBED, 0);
    EXPECT_TRUE(AcuteCorrectionCapped(course, tissue, kNewUserRadionuclide, plan));
    course.AcutePC = 72;
    EXPECT_FALSE(AcuteCorrectionCapped(course, tissue, kNewUserRadionuclide, plan));

    // TDF: both hold the uncorrected factor (numDays 40: 98.853202, see the TDF table)
    tissue.bioModel = 1;
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_NEAR(course.AcuteBED, 98.85320205739794, 1e-9);
    EXPECT_NEAR(course.LateBED, 98.85320205739794, 1e-9);

    tissue.bioModel = 2;
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_EQ(course.AcuteBED, 0);
    EXPECT_EQ(course.LateBED, 0);
}

TEST_F(CourseEvaluationTest, UnknownTypeIsLeftAsItIsAndNeverDrifts) {
    tissue.includeRepopulation = true;
    RegimenClass course = Course(CourseType{6}, 200, 30);
    course.AcuteBED = 50;
    course.LateBED = 80;
    course.AcutePC = 5;
    course.LateRC = 0.1;
    for (int i = 0; i < 3; ++i) {
        CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    }
    EXPECT_EQ(course.AcuteBED, 50);
    EXPECT_EQ(course.LateBED, 80);
}

TEST_F(CourseEvaluationTest, NonFiniteCorrectionsGiveFiniteResults) {
    tissue.includeRepopulation = true;
    RegimenClass course = Course(CourseType::EBRT, 200, 30);
    course.AcutePC = std::numeric_limits<double>::quiet_NaN();
    course.LateRC = std::numeric_limits<double>::infinity();
    CalcCourseBEDs(course, tissue, kNewUserRadionuclide, plan);
    EXPECT_TRUE(std::isfinite(course.AcuteBED));
    EXPECT_TRUE(std::isfinite(course.LateBED));
}

} // namespace

namespace {

// Whatever a plan file or a field holds, no course value and no solver result is NaN or
// infinite, for any modality and either model.
TEST_F(ProgramsCourseEvaluationTest, BadFieldValuesNeverGiveNonFiniteResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> badValues = {nan, inf, -inf, 0, -1, 1e308, -1e308, 1e-308};
    const std::vector<double RegimenClass::*> courseFields = {
        &RegimenClass::RxFrac,    &RegimenClass::RBE,     &RegimenClass::doseRxPct,
        &RegimenClass::doseTxPct, &RegimenClass::time,    &RegimenClass::doseRate,
        &RegimenClass::Tgap,      &RegimenClass::AcutePC, &RegimenClass::LateRC,
    };
    const std::vector<double CourseBiology::*> biologyFields = {
        &CourseBiology::Thalf,     &CourseBiology::Tk,         &CourseBiology::k,
        &CourseBiology::Alpha,     &CourseBiology::Tpot,       &CourseBiology::LateRepair,
        &CourseBiology::TDFdPower, &CourseBiology::TDFTNPower,
    };
    // Each field, the course's own or its biology's, as the writing of a value into it.
    std::vector<std::function<void(RegimenClass&, double)>> fields;
    for (double RegimenClass::*field : courseFields) {
        fields.push_back([field](RegimenClass& course, double value) { course.*field = value; });
    }
    for (double CourseBiology::*field : biologyFields) {
        fields.push_back(
            [field](RegimenClass& course, double value) { course.biology.*field = value; });
    }
    tissue.includeRepopulation = true;
    tissue.acute.bedModel = 1;
    // The user's radionuclide without a half-life: no decay constant to divide by.
    const UserRadionuclide own{0, 1};
    const double treatmentStart = plan.courses[0].startDate.SecondsFrom1970();
    auto check = [&](RegimenClass& course, const char* what) {
        SCOPED_TRACE(what);
        UpdateNumDays(course, own);
        UpdateCourseCorrections(course, treatmentStart, tissue, plan);
        CalcCourseBEDs(course, tissue, own, plan);
        EXPECT_TRUE(std::isfinite(course.AcutePC));
        EXPECT_TRUE(std::isfinite(course.LateRC));
        EXPECT_TRUE(std::isfinite(course.AcuteBED));
        EXPECT_TRUE(std::isfinite(course.LateBED));
        for (double target : {72.0, 0.0, -1.0, nan, inf}) {
            EXPECT_TRUE(std::isfinite(
                CalcDosePerFraction(course, target, course.AcutePC, 10, tissue, plan)));
            EXPECT_TRUE(std::isfinite(CalcDosePerFractionByModel(
                course, target, course.AcutePC, 0.3, 10, 1, 20, 1, tissue.acute, tissue, plan)));
            EXPECT_TRUE(
                std::isfinite(CalcLDRDose(course, target, course.AcutePC, 10, tissue, own)));
            EXPECT_TRUE(
                std::isfinite(CalcPermDoseRate(course, target, course.AcutePC, 10, tissue, own)));
        }
    };
    for (int32_t model : {0, 1}) {
        tissue.bioModel = model;
        for (const Modality& modality : kCourseModalities) {
            const CourseType type = modality.type;
            for (const auto& setField : fields) {
                for (double bad : badValues) {
                    RegimenClass course = Course(type, 200, 30);
                    course.time = 24;
                    course.isotope = 999;
                    setField(course, bad);
                    check(course, "field");
                }
            }
            for (double bad : badValues) {
                tissue.acute.abRatio = bad;
                tissue.late.abRatio = bad;
                RegimenClass course = Course(type, 2500, 3);
                course.time = 24;
                check(course, "alpha/beta");
                tissue.acute.abRatio = 10;
                tissue.late.abRatio = 3;
            }
        }
    }
}

} // namespace
