// The equivalent single course solver, its presets and the implant-time search: worked
// examples checked against values computed by hand from the LQ formulas, and a round trip over
// every modality, model, endpoint and repopulation setting (the stored result is the target).

#include "EngineTestSupport.h"

#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "settings/PrefsClass.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/PresetClass.h"
#include "support/UserRadionuclides.h"

#include <cmath>
#include <limits>

namespace {

class EquivalentCourseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gTissue.bioModel = 0;
        gAcute = true;
        gTissue.includeRepopulation = false;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gTissue.late.bedModel = 0;
        gESCCourse.Init(0, CourseStart::Defaults(0));
        gESCCourse.type = CourseType::EBRT;
        gESCCourse.numFractions = 30;
        gESCCourse.matchTR = false;
        gESCCourse.autoStart = false;
        gESCCourse.startDate = MakeDate(2026, 3, 2);
        gESCCourse.targetBED = 72;
    }
    static RegimenClass& C() { return gESCCourse; }
};

TEST_F(EquivalentCourseTest, EbrtWorkedExamples) {
    // n d (1 + d / 10) = 72 with n = 30: d^2 + 10 d - 24 = 0, d = (-10 + sqrt(196)) / 2 = 2 Gy.
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().RxFrac, 200, 1e-9);
    EXPECT_NEAR(C().totalDose, 6000, 1e-9);
    EXPECT_NEAR(C().AcuteBED, 72, 1e-9);

    // At the 105 % point the treated dose is again 2 Gy: Rx = 200 x 100 / 105 = 190.476 cGy,
    // the total at that point 30 x 200 = 6000 cGy.
    C().doseTxPct = 105;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().RxFrac, 190.476, 0.001);
    EXPECT_NEAR(C().totalDose, 6000, 1e-9);
    EXPECT_NEAR(C().AcuteBED, 72, 1e-9);
}

TEST_F(EquivalentCourseTest, AcuteRepopulationIsAddedToTheAimAndTakenOffTheResult) {
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    C().biology.k = 0.9;
    C().biology.useTminus1 = false;
    // Repopulation runs over the last 4 days of the course: 4 x 0.9 = 3.6 Gy.
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    C().biology.Tk = GetElapsedDays(C(), gTissue) - 4;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    ASSERT_NEAR(C().AcutePC, 3.6, 1e-9);
    // Aim 75.6: d^2 + 10 d - 25.2 = 0, d = (-10 + sqrt(200.8)) / 2 = (-10 + 14.170392) / 2
    // = 2.085196 Gy; 30 x 208.5196 = 6255.59 cGy; stored 75.6 - 3.6 = 72.
    EXPECT_NEAR(C().RxFrac, 208.52, 0.005);
    EXPECT_NEAR(C().totalDose, 6255.59, 0.01);
    EXPECT_NEAR(C().AcuteBED, 72, 1e-9);
}

TEST_F(EquivalentCourseTest, LateRecoveryScalesTheLateBedAndLeavesTheAcuteOneAlone) {
    gAcute = false;
    gTissue.includeRepopulation = true;
    C().biology.useLateRepair = true;
    C().biology.LateRepair = 0.7305;
    C().AcuteBED = 11.5;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    // A plan course 100 days after the end: 0.7305 x 100 / 365.25 = 0.2 of the late BED recovered.
    gPlan.courses[1].include = true;
    gPlan.courses[1].startDate =
        GetNoonOf(C().startDate.SecondsFrom1970() + (C().numDays + 100) * 86400.0);
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    ASSERT_NEAR(C().LateRC, 0.2, 1e-9);
    // Aim 72 / (1 - 0.2) = 90 Gy: 3 = d (1 + d / 3), d^2 + 3 d - 9 = 0,
    // d = (-3 + sqrt(45)) / 2 = 1.854102 Gy; stored 90 x 0.8 = 72.
    EXPECT_NEAR(C().RxFrac, 185.4102, 0.0001);
    EXPECT_NEAR(C().LateBED, 72, 1e-9);
    EXPECT_DOUBLE_EQ(C().AcuteBED, 11.5);

    // A course that recovers everything keeps nothing to solve for: no dose, no BED.
    C().biology.LateRepair = 100;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().RxFrac, 0);
    EXPECT_DOUBLE_EQ(C().LateBED, 0);
}

TEST_F(EquivalentCourseTest, TdfModelStoresTheEndpointsValueAsTdf) {
    gTissue.bioModel = 1;
    gAcute = false;
    C().targetBED = 100;
    C().AcuteBED = 5;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().LateBED, 100, 1e-6);
    EXPECT_DOUBLE_EQ(C().TDF, C().LateBED);
    EXPECT_DOUBLE_EQ(C().AcuteBED, 5);
}

TEST_F(EquivalentCourseTest, LdrTwoImplantsOfFiftyHours) {
    C().type = CourseType::LDR;
    C().numFractions = 2;
    C().time = 50;
    // One implant of D = 10 Gy: mu = 0.693 / 1.5 = 0.462 /h, x = mu T = 23.1,
    // g = (2 / 23.1)(1 - (1 - e^-23.1) / 23.1) = 0.0865801 x 0.9567100 = 0.0828321,
    // BED = 10 (1 + 0.0828321 x 10 / 10) = 10.828321; two implants 21.656642.
    C().targetBED = 21.656642;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().RxFrac, 1000, 0.01);
    EXPECT_NEAR(C().doseRate, 20, 0.001);
    EXPECT_NEAR(C().totalDose, 2000, 0.02);
    // 2 x 50 / 24 + 14 = 18.17 days.
    EXPECT_EQ(C().numDays, 18);
    EXPECT_NEAR(C().AcuteBED, 21.656642, 1e-9);

    C().numFractions = 0;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().RxFrac, 0);
    EXPECT_DOUBLE_EQ(C().totalDose, 0);
    EXPECT_DOUBLE_EQ(C().doseRate, 0);
    EXPECT_DOUBLE_EQ(C().AcuteBED, 0);
}

TEST_F(EquivalentCourseTest, PermanentIodineImplant) {
    C().isotope = IsotopeCode::I125;
    SetEquivalentCourseType(C(), CourseType::Perm, kNewUserRadionuclide);
    ASSERT_DOUBLE_EQ(C().RBE, 1.4);
    // R0 = 0.07 Gy/h, lambda = 0.693 / 1425.6 = 4.861111e-4 /h, mu = 0.462 /h:
    // BED = (0.07 / lambda)(1.4 + 0.07 / ((0.462 + 0.000486) x 10)) = 144 x 1.4151356 = 203.7795.
    C().targetBED = 203.7795;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().doseRate, 7, 1e-5);
    // 1.44 x 7 x 1425.6 = 14370.048 cGy.
    EXPECT_NEAR(C().totalDose, 14370.048, 0.02);
    // Calculated at 90 %: the BED is that of the rate there, so the same BED needs 7 cGy/h at
    // the calculation point, 7 / 0.9 = 7.7778 cGy/h at the prescription; the total at the
    // calculation point stays 14370.048 cGy.
    C().doseTxPct = 90;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().doseRate, 7 / 0.9, 1e-5);
    EXPECT_NEAR(C().totalDose, 14370.048, 0.02);
    EXPECT_NEAR(C().totalDose / C().doseRate, 1.44 * 1425.6 * 0.9, 1e-6);
    EXPECT_NEAR(C().AcuteBED, 203.7795, 1e-9);
    EXPECT_NEAR(CalcPermBED(C(), 10, gTissue, UserRadionuclideOf(gPrefs)), 203.7795, 1e-9);
}

TEST_F(EquivalentCourseTest, TargetAndStartComeFromThePlanOnlyWhenAsked) {
    gPlan.totalAcuteBED = 60;
    C().targetBED = 72;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().AcuteBED, 72, 1e-9);
    C().matchTR = true;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_NEAR(C().AcuteBED, 60, 1e-9);

    const double fixed = C().startDate.SecondsFrom1970();
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().startDate.SecondsFrom1970(), fixed);
    // Only a simulation in the plan: the start falls back to today at noon.
    for (RegimenClass& course : gPlan.courses) {
        course.include = false;
        course.simulation = true;
    }
    C().autoStart = true;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().startDate.SecondsFrom1970(), GetTodayAt(12, 0, 0).SecondsFrom1970());
}

TEST_F(EquivalentCourseTest, ZeroTargetUnknownTypeAndUnknownModelGiveNothing) {
    C().targetBED = 0;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().RxFrac, 0);
    EXPECT_DOUBLE_EQ(C().totalDose, 0);
    EXPECT_DOUBLE_EQ(C().AcuteBED, 0);

    C().targetBED = 72;
    C().type = CourseType{9};
    C().RxFrac = 123;
    C().include = false;
    C().gap = 7;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().RxFrac, 123);
    EXPECT_TRUE(C().include);
    EXPECT_EQ(C().gap, 0);

    C().type = CourseType::EBRT;
    gTissue.bioModel = 7;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_DOUBLE_EQ(C().RxFrac, 0);
    EXPECT_DOUBLE_EQ(C().AcuteBED, 0);
}

TEST_F(EquivalentCourseTest, ANonFiniteTargetNeverReachesTheCourse) {
    C().targetBED = std::numeric_limits<double>::infinity();
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_TRUE(std::isfinite(C().RxFrac));
    EXPECT_TRUE(std::isfinite(C().AcuteBED));
}

// Every modality, model, endpoint and repopulation setting: the stored result is the target.
TEST_F(EquivalentCourseTest, RoundTripStoresTheTarget) {
    for (const Modality& modality : kCourseModalities) {
        const CourseType type = modality.type;
        for (int32_t model : {0, 1}) {
            for (bool acute : {true, false}) {
                for (bool repopulation : {false, true}) {
                    for (int32_t bedModel : {0, 1}) {
                        SetUp();
                        gTissue.bioModel = model;
                        gAcute = acute;
                        gTissue.includeRepopulation = repopulation;
                        gTissue.acute.bedModel = gTissue.late.bedModel = bedModel;
                        gTissue.useK = true;
                        C().biology.k = 0.9;
                        C().biology.Tk = 10;
                        C().biology.useLateRepair = true;
                        C().biology.LateRepair = 0.5;
                        gPlan.courses[1].include = true;
                        gPlan.courses[1].startDate = MakeDate(2026, 9, 1);
                        C().type = type;
                        C().numFractions = type == CourseType::LDR ? 2 : 10;
                        C().time = 40;
                        C().isotope = IsotopeCode::Ir192;
                        C().targetBED = model == 0 ? 60 : 80;
                        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan,
                                       gAcute);
                        const double stored =
                            model == 0 ? (acute ? C().AcuteBED : C().LateBED) : C().TDF;
                        SCOPED_TRACE(testing::Message()
                                     << "type " << modality.name << " model " << model << " acute "
                                     << acute << " repopulation " << repopulation << " LQ-L "
                                     << bedModel);
                        EXPECT_NEAR(stored, C().targetBED, 1e-6);
                        if (repopulation && model == 0) {
                            EXPECT_GT(acute ? C().AcutePC : C().LateRC, 0);
                        }
                    }
                }
            }
        }
    }
}

// The calculator changes a course's modality by the plan's own rule: the same radionuclide and
// RBE as a plan course given that modality.
TEST_F(EquivalentCourseTest, ModalityChangeFollowsThePlansRule) {
    struct Case {
        int64_t isotope;
        CourseType type;
        int64_t wantIsotope;
        double rbe;
    };
    const Case cases[] = {
        // A permanent seed on HDR or temporary LDR: Ir-192 and its 1.0.
        {IsotopeCode::I125, CourseType::LDR, IsotopeCode::Ir192, 1.0},
        {IsotopeCode::Pd103, CourseType::HDR, IsotopeCode::Ir192, 1.0},
        {IsotopeCode::I125, CourseType::EBRT, IsotopeCode::I125, 1.0},
        {IsotopeCode::Pd103, CourseType::Perm, IsotopeCode::Pd103, 1.9},
        {IsotopeCode::I125, CourseType::Perm, IsotopeCode::I125, 1.4},
        {IsotopeCode::Pd103, CourseType::SRS, IsotopeCode::Pd103, 1.0},
        {131, CourseType::LDR, 131, 1.4},
        {IsotopeCode::Ir192, CourseType::HDR, IsotopeCode::Ir192, 1.0},
        {IsotopeCode::I125, CourseType{42}, IsotopeCode::I125, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isotope << " to " << StoredCode(c.type));
        C().isotope = c.isotope;
        C().RBE = 7;
        RegimenClass plan = C();
        SetEquivalentCourseType(C(), c.type, kNewUserRadionuclide);
        ApplyCourseType(plan, c.type, kNewUserRadionuclide);
        EXPECT_EQ(C().type, c.type);
        EXPECT_EQ(C().isotope, c.wantIsotope);
        EXPECT_DOUBLE_EQ(C().RBE, c.rbe);
        EXPECT_EQ(C().isotope, plan.isotope);
        EXPECT_DOUBLE_EQ(C().RBE, plan.RBE);
    }
}

// The implant time is the calculator's own input: a change of modality keeps it, and a course
// without one takes the time of its dose at its dose rate.
TEST_F(EquivalentCourseTest, ModalityChangeKeepsTheImplantTime) {
    C().type = CourseType::LDR;
    C().isotope = IsotopeCode::Ir192;
    C().numFractions = 2;
    C().time = 24;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    SetEquivalentCourseType(C(), CourseType::EBRT, kNewUserRadionuclide);
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    SetEquivalentCourseType(C(), CourseType::LDR, kNewUserRadionuclide);
    EXPECT_DOUBLE_EQ(C().time, 24);

    // No time yet: 30 x 200 cGy (EbrtWorkedExamples) at the default 50 cGy/h is 4 h.
    C().type = CourseType::EBRT;
    C().numFractions = 30;
    C().time = 0;
    C().doseRate = 50;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    ASSERT_NEAR(C().RxFrac, 200, 1e-9);
    SetEquivalentCourseType(C(), CourseType::LDR, kNewUserRadionuclide);
    EXPECT_NEAR(C().time, 4, 1e-9);
}

TEST_F(EquivalentCourseTest, PresetModalityTexts) {
    EXPECT_EQ(PresetCourseType("EBRT"), CourseType::EBRT);
    EXPECT_EQ(PresetCourseType("ebrt"), CourseType::EBRT);
    EXPECT_EQ(PresetCourseType("SBRT"), CourseType::SBRT);
    EXPECT_EQ(PresetCourseType("perm"), CourseType::Perm);
    EXPECT_EQ(PresetCourseType("Proton"), std::nullopt);
    EXPECT_EQ(PresetCourseType(""), std::nullopt);
}

TEST_F(EquivalentCourseTest, InstallPresetTakesOnlyWhatThePresetHolds) {
    C().type = CourseType::HDR;
    C().doseRxPct = 100;
    C().doseTxPct = 100;
    C().BID = true;
    C().matchTR = true;
    PresetClass p;
    p.name = "Lung SBRT";
    p.modality = "EBRT";
    p.isotope = IsotopeCode::I125;
    p.numFractions = 5000; // beyond the fields' bound
    p.doseTxPct = 95;
    InstallPresetData(gESCCourse, p, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_EQ(C().name, "Lung SBRT");
    EXPECT_EQ(C().type, CourseType::EBRT);
    EXPECT_EQ(C().isotope, IsotopeCode::I125);
    // The I-125 RBE of 1.4 is replaced by the external beam's 1.0.
    EXPECT_DOUBLE_EQ(C().RBE, 1.0);
    EXPECT_EQ(C().numFractions, 999);
    EXPECT_FALSE(C().BID);
    EXPECT_DOUBLE_EQ(C().doseRxPct, 100);
    EXPECT_DOUBLE_EQ(C().doseTxPct, 95);
    EXPECT_TRUE(C().matchTR);

    PresetClass ldr;
    ldr.modality = "LDR";
    ldr.isotope = IsotopeCode::Pd103;
    InstallPresetData(gESCCourse, ldr, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_EQ(C().type, CourseType::LDR);
    EXPECT_DOUBLE_EQ(C().RBE, 1.9);
}

TEST_F(EquivalentCourseTest, ImplantTimeSearchMeetsThePresetsDoseRate) {
    C().type = CourseType::LDR;
    C().numFractions = 1;
    C().isotope = IsotopeCode::Ir192;
    C().RBE = 1;
    C().targetBED = 60;
    const double t =
        FindImplantTime(gESCCourse, 50, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    // The course holds the time the search found, not the time of its last step.
    EXPECT_DOUBLE_EQ(C().time, t);
    // The time found delivers the dose per implant that the solve at that time gives, at 50
    // cGy/h within the fine step (0.017 h near 100 h: under 0.02 %).
    C().time = t;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_GT(t, 90);
    EXPECT_LT(t, 140);
    EXPECT_NEAR(C().doseRate, 50, 50 * 2e-4);
    EXPECT_NEAR(C().AcuteBED, 60, 1e-9);

    // No target: coarse stops at 1 h, fine at 1.017 h, the dose 0 gives a time of 0.
    C().targetBED = 0;
    EXPECT_DOUBLE_EQ(
        FindImplantTime(gESCCourse, 50, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute), 0);
    // A rate the search cannot reach within its steps stays within the time field's limits.
    C().targetBED = 1e9;
    EXPECT_LE(FindImplantTime(gESCCourse, 1e-6, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute),
              kMaxImplantHours);
    EXPECT_DOUBLE_EQ(
        FindImplantTime(gESCCourse, 0, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute), 0);
    EXPECT_DOUBLE_EQ(FindImplantTime(gESCCourse, std::nan(""), gTissue, UserRadionuclideOf(gPrefs),
                                     gPlan, gAcute),
                     0);
}

// The solver works on the course, tissue and plan it is given, on the endpoint it is given; the
// program's equivalent course, tissue, plan and endpoint, all set otherwise here, take no part.
TEST_F(EquivalentCourseTest, SolvesTheGivenCourseUnderTheGivenTissueAndPlan) {
    RegimenClass course = gESCCourse;
    course.matchTR = true; // aims at the given plan's late total
    course.biology.useLateRepair = true;
    course.biology.LateRepair = 0.7305;
    Tissue tissue = gTissue;
    tissue.includeRepopulation = true;
    Plan plan = gPlan;
    plan.totalLateBED = 72;
    CalcAltRegimen(course, tissue, kNewUserRadionuclide, plan, false); // lays the course's days
    // A course of the given plan 100 days after the end: 0.7305 x 100 / 365.25 = 0.2 recovered.
    plan.courses[1].include = true;
    plan.courses[1].startDate =
        GetNoonOf(course.startDate.SecondsFrom1970() + (course.numDays + 100) * 86400.0);

    // The program's state disagrees everywhere: a global read would change every figure.
    gAcute = true;
    gTissue.late.abRatio = 10;
    gTissue.includeRepopulation = false;
    gPlan.totalLateBED = 50;
    gPlan.totalAcuteBED = 30;
    gPlan.courses[1].include = false;
    const RegimenClass programCourse = gESCCourse;

    CalcAltRegimen(course, tissue, kNewUserRadionuclide, plan, false);
    ASSERT_NEAR(course.LateRC, 0.2, 1e-9);
    // Aim 72 / (1 - 0.2) = 90 Gy over 30 fractions, alpha/beta 3: 3 = d (1 + d / 3),
    // d^2 + 3 d - 9 = 0, d = (-3 + sqrt(45)) / 2 = 1.854102 Gy; stored 90 x 0.8 = 72.
    EXPECT_NEAR(course.RxFrac, 185.4102, 0.0001);
    EXPECT_NEAR(course.LateBED, 72, 1e-9);
    EXPECT_DOUBLE_EQ(EquivalentCourseTarget(course, plan, false), 72);
    EXPECT_DOUBLE_EQ(gESCCourse.RxFrac, programCourse.RxFrac);
    EXPECT_DOUBLE_EQ(gESCCourse.LateBED, programCourse.LateBED);
}

} // namespace
