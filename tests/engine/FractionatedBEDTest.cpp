#include "EngineTestSupport.h"

#include "engine/FractionatedBED.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct FractionCase {
    std::string what;
    double RxFrac;
    int32_t n;
    double RBE;
    double rxPct;
    double txPct;
    double alphaBeta;
    double expected;
};

RegimenClass CourseOf(const FractionCase& c) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    course.RxFrac = c.RxFrac;
    course.numFractions = c.n;
    course.RBE = c.RBE;
    course.doseRxPct = c.rxPct;
    course.doseTxPct = c.txPct;
    return course;
}

// The plan and tissue of a new program, built by the test.
class FractionatedBEDTest : public ModelTest {
protected:
    Plan plan_ = NewPlan();
    Tissue tissue_;
};

TEST_F(FractionatedBEDTest, DefaultCourseHasTheStartUpDoses) {
    const RegimenClass course = DefaultCourse();
    EXPECT_EQ(course.RxFrac, 200);
    EXPECT_EQ(course.numFractions, 30);
    EXPECT_EQ(course.RBE, 1);
    EXPECT_EQ(course.numDays, 40);
}

// BED = n d (RBE + d / ab), d in Gy at the treated point = RxFrac * tx% / rx% / 100.
TEST_F(FractionatedBEDTest, LinearQuadraticTable) {
    const std::vector<FractionCase> cases = {
        // 30 x 2 Gy x (1 + 2/10) = 72
        {"default, ab 10", 200, 30, 1, 100, 100, 10, 72},
        // 30 x 2 x (1 + 2/3) = 100
        {"default, ab 3", 200, 30, 1, 100, 100, 3, 100},
        // 28 x 1.8 x (1 + 0.18) = 59.472
        {"1.8 Gy x 28", 180, 28, 1, 100, 100, 10, 59.472},
        // 10 x 3 x (1.4 + 3/3) = 72
        {"RBE 1.4", 300, 10, 1.4, 100, 100, 3, 72},
        // d = 200 x 110 / 100 = 220 cGy: 30 x 2.2 x (1 + 0.22) = 80.52
        {"treated point 110 %", 200, 30, 1, 100, 110, 10, 80.52},
        // d = 200 x 100 / 80 = 250 cGy: 30 x 2.5 x (1 + 0.25) = 93.75
        {"prescribed to 80 %", 200, 30, 1, 80, 100, 10, 93.75},
        // no quadratic term: 30 x 2 x 1 = 60
        {"ab 0", 200, 30, 1, 100, 100, 0, 60},
        {"ab negative", 200, 30, 1, 100, 100, -2, 60},
        {"no fractions", 200, 0, 1, 100, 100, 10, 0},
        {"negative count", 200, -5, 1, 100, 100, 10, 0},
        {"rx percentage 0", 200, 30, 1, 0, 100, 10, 0},
    };
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RegimenClass course = CourseOf(c);
        EXPECT_NEAR(CalcFractionatedBED(course, c.alphaBeta, tissue_, plan_), c.expected, 1e-9);
        // Under LQ the model function gives the same for model 0.
        EXPECT_NEAR(
            CalcBEDByModel(course, 0.3, c.alphaBeta, 0, 20, 1, tissue_.acute, tissue_, plan_),
            c.expected, 1e-9);
    }
}

TEST_F(FractionatedBEDTest, DosePointConversions) {
    RegimenClass course = DefaultCourse();
    course.doseRxPct = 80;
    course.doseTxPct = 100;
    // 100 x 200 / 80
    EXPECT_DOUBLE_EQ(GetTxDpF(course), 250);
    // 80 x 250 / 100
    EXPECT_DOUBLE_EQ(GetRxDose(course, 250), 200);
    SetDosePerFraction(course, 250);
    // 0.01 x 80 x 250
    EXPECT_DOUBLE_EQ(course.RxFrac, 200);
    SetNumFractions(course, 12);
    EXPECT_EQ(GetNumFractions(course), 12);

    course.doseTxPct = 0;
    EXPECT_EQ(GetRxDose(course, 250), 0);
    course.doseRxPct = 0;
    EXPECT_EQ(GetTxDpF(course), 0);
}

// TDF = RBE (T/n)^-0.169 d^1.538 0.001 n, d in cGy, T in days (n below 1 counts as 1).
TEST_F(FractionatedBEDTest, TDFTable) {
    tissue_.bioModel = 1;
    struct TDFCase {
        std::string what;
        int32_t slot;
        bool include;
        bool simulation;
        int32_t gap;
        double RxFrac;
        int32_t n;
        double RBE;
        int32_t numDays;
        double expected;
    };
    const std::vector<TDFCase> cases = {
        // (40/30)^-0.169 = 0.952544675, 200^1.538 = 3459.267394: x 0.03 = 98.853202
        {"default, T 40", 0, true, false, 0, 200, 30, 1, 40, 98.85320205739794},
        // the plan's first slot adds its gap as every other plan course does (gaps follow the
        // calendar): 96.904951 as in slot 1 below
        {"slot 0 with gap 5", 0, true, false, 5, 200, 30, 1, 40, 96.90495077303883},
        // slot 1 adds its gap: (45/30)^-0.169 = 0.933771420 x 3459.267394 x 0.03 = 96.904951
        {"slot 1 with gap 5", 1, true, false, 5, 200, 30, 1, 40, 96.90495077303883},
        {"slot 1 simulation", 1, true, true, 5, 200, 30, 1, 40, 98.85320205739794},
        {"slot 1 not included", 1, false, false, 5, 200, 30, 1, 40, 98.85320205739794},
        // n' = 1: 40^-0.169 = 0.536107474 x 3459.267394 x 0.001 = 1.854539
        {"no fractions count as one", 0, true, false, 0, 200, 0, 1, 40, 1.8545391026856444},
        // 1.2 x (12/10)^-0.169 x 300^1.538 x 0.01 = 1.2 x 0.969657519 x 6453.755226 x 0.01
        {"RBE 1.2, 3 Gy x 10", 0, true, false, 0, 300, 10, 1.2, 12, 75.09518736761889},
        {"overall time 0", 0, true, false, 0, 200, 30, 1, 0, 0},
        {"no dose", 0, true, false, 0, 0, 30, 1, 40, 0},
    };
    for (const TDFCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass& course = plan_.courses[static_cast<size_t>(c.slot)];
        course.Init(c.slot, CourseStart::Defaults(c.slot));
        course.include = c.include;
        course.simulation = c.simulation;
        course.gap = c.gap;
        course.RxFrac = c.RxFrac;
        course.numFractions = c.n;
        course.RBE = c.RBE;
        course.numDays = c.numDays;
        EXPECT_NEAR(CalcFractionatedBED(course, 10, tissue_, plan_), c.expected, 1e-9);
        // alpha/beta plays no part in TDF, nor does the BED model.
        EXPECT_NEAR(CalcFractionatedBED(course, 3, tissue_, plan_), c.expected, 1e-9);
        EXPECT_NEAR(CalcBEDByModel(course, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_, plan_),
                    c.expected, 1e-9);
    }
    // The equivalent and makeup courses carry courseNum 0 without being the plan's first
    // course: a copy of it adds no gap.
    RegimenClass& first = plan_.courses[0];
    first.Init(0, CourseStart::Defaults(0));
    first.include = true;
    first.gap = 5;
    first.numDays = 40;
    const RegimenClass scratch = first;
    EXPECT_NEAR(CalcFractionatedBED(scratch, 10, tissue_, plan_), 98.85320205739794, 1e-9);
    EXPECT_NEAR(CalcFractionatedBED(first, 10, tissue_, plan_), 96.90495077303883, 1e-9);
}

TEST_F(FractionatedBEDTest, LinearQuadraticLinearTable) {
    struct LQLCase {
        std::string what;
        double RxFrac;
        double RBE;
        double alphaBeta;
        double DT;
        double DTk;
        bool autoGammaAlpha;
        double fixedGammaAlpha;
        double expected;
    };
    // 3 fractions throughout; gamma/alpha by the tangent rule DTk (1 + 2 DT / ab) unless fixed.
    const std::vector<LQLCase> cases = {
        // below DT: LQ, 3 x 15 x (1 + 1.5) = 112.5
        {"15 Gy, below DT", 1500, 1, 10, 20, 1, true, 5, 112.5},
        // at DT both branches: 3 x 20 x (1 + 2) = 180
        {"20 Gy, at DT", 2000, 1, 10, 20, 1, true, 5, 180},
        // 3 x (20 x (1 + 2) + 5 x 5) = 255 (LQ would give 262.5)
        {"25 Gy", 2500, 1, 10, 20, 1, true, 5, 255},
        // 3 x (60 + 10 x 5) = 330
        {"30 Gy", 3000, 1, 10, 20, 1, true, 5, 330},
        // fixed gamma/alpha 3: 3 x (60 + 5 x 3) = 225
        {"fixed gamma/alpha 3", 2500, 1, 10, 20, 1, false, 3, 225},
        // DTk 2: g = 2 x (1 + 4) = 10, 3 x (60 + 5 x 10) = 330
        {"DTk 2", 2500, 1, 10, 20, 2, true, 5, 330},
        // RBE weights only up to DT: 3 x (20 x (1.2 + 2) + 5 x 5) = 267
        {"RBE 1.2", 2500, 1.2, 10, 20, 1, true, 5, 267},
        // late tissue, ab 3, DT 6: g = 5, 3 x (6 x (1 + 2) + 4 x 5) = 114
        {"ab 3, DT 6, 10 Gy", 1000, 1, 3, 6, 1, true, 5, 114},
        {"above DT with ab 0", 2500, 1, 0, 20, 1, true, 5, 0},
        // below DT with ab 0: the quadratic term is dropped, 3 x 15 x 1 = 45
        {"below DT with ab 0", 1500, 1, 0, 20, 1, true, 5, 45},
    };
    for (const LQLCase& c : cases) {
        SCOPED_TRACE(c.what);
        tissue_.acute.autoGammaAlpha = c.autoGammaAlpha;
        tissue_.acute.gammaAlpha = c.fixedGammaAlpha;
        RegimenClass course = DefaultCourse();
        course.type = CourseType::SBRT;
        course.RxFrac = c.RxFrac;
        course.numFractions = 3;
        course.RBE = c.RBE;
        EXPECT_NEAR(
            CalcBEDByModel(course, 0.3, c.alphaBeta, 1, c.DT, c.DTk, tissue_.acute, tissue_, plan_),
            c.expected, 1e-9);
    }
}

TEST_F(FractionatedBEDTest, LinearQuadraticLinearIsContinuousAtDT) {
    RegimenClass course = DefaultCourse();
    course.numFractions = 3;
    course.RxFrac = 2000 - 1e-7;
    const double below = CalcBEDByModel(course, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_, plan_);
    course.RxFrac = 2000;
    const double at = CalcBEDByModel(course, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_, plan_);
    EXPECT_NEAR(below, at, 1e-6);
}

TEST_F(FractionatedBEDTest, OtherModelsGiveZero) {
    RegimenClass course = DefaultCourse();
    EXPECT_EQ(CalcBEDByModel(course, 0.3, 10, 2, 20, 1, tissue_.acute, tissue_, plan_), 0);
    tissue_.bioModel = 2;
    EXPECT_EQ(CalcFractionatedBED(course, 10, tissue_, plan_), 0);
    EXPECT_EQ(CalcBEDByModel(course, 0.3, 10, 0, 20, 1, tissue_.acute, tissue_, plan_), 0);
    EXPECT_EQ(CalcDosePerFraction(course, 72, 0, 10, tissue_, plan_), 0);
    EXPECT_EQ(
        CalcDosePerFractionByModel(course, 72, 0, 0.3, 10, 0, 20, 1, tissue_.acute, tissue_, plan_),
        0);
}

// LQ inverse: target / n = RBE d + d^2 / ab, solved for d (Gy at the treated point), returned
// at the prescription point in cGy.
TEST_F(FractionatedBEDTest, LinearQuadraticInverseTable) {
    struct InverseCase {
        std::string what;
        double target;
        double correction;
        bool repopulation;
        int32_t n;
        double rxPct;
        double alphaBeta;
        double expected;
    };
    const std::vector<InverseCase> cases = {
        // E = 2.4: d^2/10 + d - 2.4 = 0, d = 5 (-1 + sqrt(1.96)) = 2 Gy
        {"72 Gy over 30", 72, 0, false, 30, 100, 10, 200},
        // prescription at 80 %: 200 cGy treated is 160 cGy at the prescription point
        {"prescribed to 80 %", 72, 0, false, 30, 80, 10, 160},
        // ab 3: E = 100/30: d = 1.5 (-1 + sqrt(1 + 4 x 10/9)) = 1.5 x (-1 + 7/3) = 2 Gy
        {"100 Gy over 30, ab 3", 100, 0, false, 30, 100, 3, 200},
        // correction added only with repopulation: (62 + 10) / 30 = 2.4 -> 2 Gy
        {"correction with repopulation", 62, 10, true, 30, 100, 10, 200},
        // without repopulation the correction is ignored: E = 62/30, d = 5 (-1 + sqrt(1 +
        // 0.4 x 62/30)) = 5 x (1.3515423 - 1) = 1.7577116 Gy
        {"correction without repopulation", 62, 10, false, 30, 100, 10, 175.77116442377638},
        {"negative target", -5, 0, false, 30, 100, 10, 0},
        {"no fractions", 72, 0, false, 0, 100, 10, 0},
        {"ab 0", 72, 0, false, 30, 100, 0, 0},
        {"ab negative", 72, 0, false, 30, 100, -10, 0},
    };
    for (const InverseCase& c : cases) {
        SCOPED_TRACE(c.what);
        tissue_.includeRepopulation = c.repopulation;
        RegimenClass course = DefaultCourse();
        course.numFractions = c.n;
        course.doseRxPct = c.rxPct;
        EXPECT_NEAR(
            CalcDosePerFraction(course, c.target, c.correction, c.alphaBeta, tissue_, plan_),
            c.expected, 1e-9);
    }
}

TEST_F(FractionatedBEDTest, TDFInverse) {
    tissue_.bioModel = 1;
    RegimenClass& course = plan_.courses[1];
    course.Init(1, CourseStart::Defaults(1));
    course.include = true;
    course.gap = 5;
    // The inverse solves over the forward's overall time. 200 cGy x 30, 200^1.538 = 3459.27:
    // at T 40 + gap 5 = 45, 3459.27 x 0.03 x (45/30)^-0.169 = 103.778 x 0.933772 = 96.90495;
    // at T 40 (no gap: a simulation, a course left out), 103.778 x 0.952545 = 98.85320.
    struct Case {
        const char* what;
        bool include;
        bool simulation;
        double target;
    };
    const Case cases[] = {
        {"included: numDays + gap", true, false, 96.90495077303883},
        {"simulation: numDays alone", true, true, 98.85320205739794},
        {"left out: numDays alone", false, false, 98.85320205739794},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        course.include = c.include;
        course.simulation = c.simulation;
        EXPECT_NEAR(CalcFractionatedBED(course, 10, tissue_, plan_), c.target, 1e-9);
        EXPECT_NEAR(CalcDosePerFraction(course, c.target, 0, 10, tissue_, plan_), 200, 1e-9);
        EXPECT_NEAR(CalcDosePerFractionByModel(course, c.target, 0, 0.3, 10, 1, 20, 1,
                                               tissue_.acute, tissue_, plan_),
                    200, 1e-9);
    }
    course.include = true;
    course.simulation = false;
    course.numDays = 0;
    EXPECT_EQ(CalcDosePerFraction(course, 98.85, 0, 10, tissue_, plan_), 0);
    course.numDays = 40;
    course.RBE = 0;
    EXPECT_EQ(CalcDosePerFraction(course, 98.85, 0, 10, tissue_, plan_), 0);
    course.RBE = 1;
    course.biology.TDFdPower = 0;
    EXPECT_EQ(CalcDosePerFraction(course, 98.85, 0, 10, tissue_, plan_), 0);
    course.biology.TDFdPower = 1.538;
    EXPECT_EQ(CalcDosePerFraction(course, -1, 0, 10, tissue_, plan_), 0);
}

TEST_F(FractionatedBEDTest, LinearQuadraticLinearInverse) {
    RegimenClass course = DefaultCourse();
    course.numFractions = 3;
    // 255 / 3 = 85 = 20 x 3 + (d - 20) x 5: d = 25 Gy
    EXPECT_NEAR(CalcDosePerFractionByModel(course, 255, 0, 0.3, 10, 1, 20, 1, tissue_.acute,
                                           tissue_, plan_),
                2500, 1e-9);
    // 150 / 3 = 50 = 60 + (d - 20) 5 gives d = 18 Gy, below DT: the LQ root
    // 5 (-1 + sqrt(1 + 0.4 x 50)) = 5 (sqrt(21) - 1) = 17.912878 Gy
    EXPECT_NEAR(CalcDosePerFractionByModel(course, 150, 0, 0.3, 10, 1, 20, 1, tissue_.acute,
                                           tissue_, plan_),
                1791.2878474779200, 1e-9);
    // with repopulation the correction joins the target: (245 + 10) / 3 gives 25 Gy again
    tissue_.includeRepopulation = true;
    EXPECT_NEAR(CalcDosePerFractionByModel(course, 245, 10, 0.3, 10, 1, 20, 1, tissue_.acute,
                                           tissue_, plan_),
                2500, 1e-9);
    tissue_.includeRepopulation = false;

    // guards: target not positive, fewer than one fraction, ab not positive, gamma/alpha 0
    EXPECT_EQ(
        CalcDosePerFractionByModel(course, 0, 0, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_, plan_),
        0);
    EXPECT_EQ(
        CalcDosePerFractionByModel(course, 255, 0, 0.3, 0, 1, 20, 1, tissue_.acute, tissue_, plan_),
        0);
    EXPECT_EQ(CalcDosePerFractionByModel(course, 255, 0, 0.3, 10, 3, 20, 1, tissue_.acute, tissue_,
                                         plan_),
              0);
    tissue_.acute.autoGammaAlpha = false;
    tissue_.acute.gammaAlpha = 0;
    EXPECT_EQ(CalcDosePerFractionByModel(course, 255, 0, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_,
                                         plan_),
              0);
    course.numFractions = 0;
    EXPECT_EQ(CalcDosePerFractionByModel(course, 255, 0, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_,
                                         plan_),
              0);
}

// Prescribed at 80 % and evaluated at 100 %, the solved dose must meet the target when it is
// evaluated forward, also near DT where the choice of branch is made.
TEST_F(FractionatedBEDTest, InverseSolversRoundTrip) {
    struct RoundTrip {
        std::string what;
        int32_t model;
        int32_t n;
        double rxPct;
        double txPct;
        double target;
    };
    const std::vector<RoundTrip> cases = {
        {"LQ", 0, 30, 100, 100, 72},
        {"LQ, Rx at 80 %", 0, 25, 80, 100, 61.3},
        {"LQ-L above DT", 1, 3, 100, 100, 255},
        {"LQ-L below DT", 1, 3, 100, 100, 150},
        // treated dose above DT, prescription dose below it: 3 x (60 + 1 x 5) = 195 Gy needs
        // 21 Gy treated, 16.8 Gy at the prescription point
        {"LQ-L, Rx at 80 %, straddling DT", 1, 3, 80, 100, 195},
        // treated dose below DT, prescription dose above it
        {"LQ-L, Rx at 120 %, straddling DT", 1, 3, 120, 100, 171},
        {"LQ-L, 5 fractions", 1, 5, 100, 110, 400},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.type = CourseType::SBRT;
        course.numFractions = c.n;
        course.doseRxPct = c.rxPct;
        course.doseTxPct = c.txPct;
        course.RxFrac = CalcDosePerFractionByModel(course, c.target, 0, 0.3, 10, c.model, 20, 1,
                                                   tissue_.acute, tissue_, plan_);
        EXPECT_GT(course.RxFrac, 0);
        EXPECT_NEAR(CalcBEDByModel(course, 0.3, 10, c.model, 20, 1, tissue_.acute, tissue_, plan_),
                    c.target, 1e-9);
    }
}

TEST_F(FractionatedBEDTest, ElapsedDaysCountTxMinusOneOnlyWithRepopulation) {
    RegimenClass course = DefaultCourse();
    course.numDays = 40;
    EXPECT_EQ(GetElapsedDays(course, tissue_), 40);
    tissue_.includeRepopulation = true;
    EXPECT_EQ(GetElapsedDays(course, tissue_), 39);
    course.biology.useTminus1 = false;
    EXPECT_EQ(GetElapsedDays(course, tissue_), 40);
    course.biology.useTminus1 = true;
    course.numDays = 0;
    EXPECT_EQ(GetElapsedDays(course, tissue_), 0);
    course.numDays = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(GetElapsedDays(course, tissue_), 0);
}

TEST_F(FractionatedBEDTest, NonFiniteFieldsNeverGiveNonFiniteResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int32_t model : {0, 1}) {
        tissue_.bioModel = model;
        for (double bad : {nan, inf, -inf}) {
            RegimenClass course = DefaultCourse();
            course.RxFrac = bad;
            course.RBE = bad;
            EXPECT_TRUE(std::isfinite(CalcFractionatedBED(course, 10, tissue_, plan_)));
            EXPECT_TRUE(std::isfinite(
                CalcBEDByModel(course, 0.3, 10, 1, 20, 1, tissue_.acute, tissue_, plan_)));
            EXPECT_TRUE(std::isfinite(CalcDosePerFraction(course, 72, 0, 10, tissue_, plan_)));
            EXPECT_TRUE(std::isfinite(CalcDosePerFraction(course, bad, bad, bad, tissue_, plan_)));
            EXPECT_TRUE(std::isfinite(CalcDosePerFractionByModel(
                course, 255, bad, 0.3, 10, 1, bad, bad, tissue_.acute, tissue_, plan_)));
            course = DefaultCourse();
            course.biology.TDFTNPower = bad;
            course.biology.TDFdPower = bad;
            EXPECT_TRUE(std::isfinite(CalcFractionatedBED(course, 10, tissue_, plan_)));
            EXPECT_TRUE(std::isfinite(CalcDosePerFraction(course, 98, 0, 10, tissue_, plan_)));
        }
    }
}

} // namespace
