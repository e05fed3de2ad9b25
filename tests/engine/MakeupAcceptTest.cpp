// Accept of a makeup into a receiving slot that held other values than the intended course: once
// installed, the plan's own evaluation, with repopulation and late recovery on, gives back the
// intended course's BED, because the slot takes the intended course's RBE, implant gap, T - 1
// choice and repopulation with the dose solved.
#include "EngineTestSupport.h"

#include "engine/Implants.h"
#include "engine/MakeupCourse.h"
#include "engine/PlanEvaluation.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"

#include <functional>

namespace {

class MakeupAcceptTest : public EngineTest {
protected:
    ScopedTimeZone zone_{"UTC"};

    void SetUp() override {
        EngineTest::SetUp();
        gTissue.bioModel = BioModel::BED;
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = BEDModel::LQ;
        gTissue.late.bedModel = BEDModel::LQ;
        for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
            RegimenClass& c = C(slot);
            c.Init(slot, CourseStart::Defaults(slot));
            c.include = false;
            c.autoStart = false;
            c.startDate = MakeDate(2025, 3, 3); // a Monday
        }
        C(0).name = "Intended";
    }
    static RegimenClass& C(int slot) { return gPlan.courses[static_cast<std::size_t>(slot)]; }
};

// Nothing of the intended course was given: the makeup, of as many fractions from Monday 14 April,
// is the plan's only course, and the plan's total is the intended BED worked out here.
TEST_F(MakeupAcceptTest, TheSlotTakesTheIntendedBiologyAndThePlanGivesBackTheIntendedBED) {
    const auto headAndNeck = [](RegimenClass& c) {
        c.biology.useK = true;
        c.biology.k = 0.9;
        c.biology.Tk = 21;
        c.biology.useTminus1 = true;
    };
    const struct {
        const char* what;
        bool acute;
        std::function<void(RegimenClass&)> intended;
        std::function<void(RegimenClass&)> receiving;
        double bed; // the intended BED, Gy
    } cases[] = {
        // A particle course, 30 x 2 Gy at RBE 1.1 from 3 March to 11 April: 40 days, T - 1 = 39.
        // BED = n d (RBE + d / (a/b)) - k (T - Tk) = 60 x (1.1 + 0.2) - 0.9 x (39 - 21)
        // = 78 - 16.2 = 61.80 Gy. The slot holds RBE 1.
        {"a particle RBE, acute", true,
         [&](RegimenClass& c) {
             headAndNeck(c);
             c.RBE = 1.1;
         },
         [](RegimenClass& c) { c.RBE = 1; }, 61.80},
        // Late, a/b 3, with late repair on: 60 x (1.1 + 2/3) = 106.00 Gy; no course follows, so
        // nothing recovers.
        {"a particle RBE, late", false,
         [&](RegimenClass& c) {
             headAndNeck(c);
             c.RBE = 1.1;
             c.biology.useLateRepair = true;
             c.biology.LateRepair = 1;
         },
         [](RegimenClass& c) { c.RBE = 1; }, 60 * (1.1 + 2.0 / 3)},
        // The same days counted T - 1 by the intended course, all of them by the slot:
        // 60 x 1.2 - 0.9 x 18 = 72 - 16.2 = 55.80 Gy (the slot's count would charge 0.9 more).
        {"T - 1", true, headAndNeck, [](RegimenClass& c) { c.biology.useTminus1 = false; }, 55.80},
        // HDR with the user's own radionuclide at RBE 1.4, 5 x 7 Gy, Monday to Friday (5 days,
        // T - 1 = 4), repopulation from the first day (Tk 0): 35 x (1.4 + 0.7) - 0.9 x 4
        // = 73.5 - 3.6 = 69.90 Gy. The slot holds HDR Ir-192 at RBE 1.
        {"another radionuclide's RBE", true,
         [&](RegimenClass& c) {
             headAndNeck(c);
             c.biology.Tk = 0;
             c.type = CourseType::HDR;
             c.isotope = IsotopeCode::Other;
             c.RBE = 1.4;
             c.numFractions = 5;
             c.RxFrac = 700;
         },
         [](RegimenClass& c) {
             c.type = CourseType::HDR;
             c.isotope = IsotopeCode::Ir192;
             c.RBE = 1;
         },
         69.90},
        // LDR, two implants of 20 h at 50 cGy/h (10 Gy each), 7 days between them, repair
        // half-time 1.5 h: mu = 0.693 / 1.5 = 0.462 /h, mu T = 9.24,
        // g = 1 - (1 - e^-9.24) / 9.24 = 0.891785, and per implant
        // BED = D (1 + 2 R / (mu a/b) g) = 10 x (1 + 2 x 0.5 / 4.62 x 0.891785)
        // = 10 x 1.193027 = 11.93027 Gy. Days: 2 x 20 / 24 + 7 = 8.67, 9 days, T - 1 = 8; from the
        // first day (Tk 0) 0.9 x 8 = 7.2 repopulates: 23.86054 - 7.2 = 16.66054 Gy. The slot's
        // 0 days between implants would give 2 days and charge 0.9 only.
        {"the days between implants", true,
         [&](RegimenClass& c) {
             headAndNeck(c);
             c.biology.Tk = 0;
             c.biology.Thalf = 1.5;
             c.type = CourseType::LDR;
             c.isotope = IsotopeCode::Ir192;
             c.numFractions = 2;
             c.time = 20;
             c.RxFrac = 1000;
             c.doseRate = 50;
             c.Tgap = 7;
         },
         [](RegimenClass& c) {
             c.type = CourseType::LDR;
             c.Tgap = 0;
         },
         16.66054},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gPrefs.otherRBE = 1.4;
        c.intended(C(0));
        c.receiving(C(1));
        RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        const RegimenClass& I = C(0);
        ASSERT_NEAR(c.acute ? I.AcuteBED : I.LateBED, c.bed, 1e-5);
        ASSERT_NEAR(c.acute ? gPlan.totalAcuteBED : gPlan.totalLateBED, 0, 1e-12);

        MakeupChoices choices;
        choices.makeupAcute = c.acute;
        choices.intendedCourseNum = 0;
        choices.makeupCourseNum = 1;
        choices.makeupFractions = I.numFractions;
        choices.selectedDate = MakeDate(2025, 4, 14).SecondsFrom1970();
        const MakeupResult result =
            CalculateMakeup(choices, gTissue, UserRadionuclideOf(gPrefs), gPlan);
        ASSERT_TRUE(result.CanInstall()) << result.proposal;
        ASSERT_TRUE(InstallMakeup(choices, result, UserRadionuclideOf(gPrefs), gPlan));
        RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));

        const RegimenClass& S = C(1);
        EXPECT_EQ(S.RBE, I.RBE);
        EXPECT_EQ(S.Tgap, I.Tgap);
        EXPECT_EQ(S.biology, I.biology);
        // The course made up is the intended one again, so its dose is the intended dose.
        EXPECT_NEAR(S.RxFrac, I.RxFrac, 1e-4);
        EXPECT_NEAR(c.acute ? gPlan.totalAcuteBED : gPlan.totalLateBED, c.bed, 1e-5);
        TearDown();
    }
}

} // namespace
