#include "EngineTestSupport.h"
#include "support/UserRadionuclides.h"

#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "settings/PrefsClass.h"
#include "state/HolidayClass.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Each test evaluates under a tissue of its own, with the user's radionuclide it hands the
// formulas; the implants' days are laid by the program's holidays, so the program's state is
// the start-up one.
class ImplantsTest : public EngineTest {
protected:
    Tissue tissue;
    UserRadionuclide own = kNewUserRadionuclide;
};

// A temporary implant: RxFrac cGy per implant over `hours`, repair half-time Thalf.
RegimenClass LDRCourse(double RxFrac, double hours, double Thalf, double RBE = 1) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    course.type = CourseType::LDR;
    course.RxFrac = RxFrac;
    course.time = hours;
    course.biology.Thalf = Thalf;
    course.RBE = RBE;
    return course;
}

RegimenClass PermCourse(int64_t isotope, double doseRate, double RBE) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    course.type = CourseType::Perm;
    course.isotope = isotope;
    course.doseRate = doseRate;
    course.RBE = RBE;
    return course;
}

TEST_F(ImplantsTest, RadionuclideTable) {
    struct Row {
        int32_t code;
        const char* name;
        double halfLife;
        double RBE;
    };
    const std::vector<Row> rows = {
        {0, "Other", 1425.6, 1.0},
        {60, "Co-60", 46208.2158, 1.0},
        {103, "Pd-103", 407.784, 1.9},
        {106, "Ru-106", 8966.16, 1.0},
        {125, "I-125", 1425.6, 1.4},
        {131, "Cs-131", 232.536, 1.4},
        {137, "Cs-137", 264444.7986, 1.0},
        {192, "Ir-192", 1771.848, 1.0},
        {198, "Au-198", 64.68408, 1.0},
        {222, "Rn-222", 91.764, 1.0},
        {226, "Ra-226", 14025600.0, 1.0},
        {5, "?", 1425.6, 1.0},
        {-1, "?", 1425.6, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(GetIsotopeName(row.code), row.name);
        EXPECT_EQ(GetIsotopeHalfLife(row.code, own), row.halfLife);
        EXPECT_EQ(GetIsotopeRBE(row.code, own), row.RBE);
    }
}

TEST_F(ImplantsTest, UserRadionuclideIsTheOneHanded) {
    // The program's is its preferences' half-life in days and RBE, as they stand; a new
    // program's is the one the tests hand.
    PrefsClass prefs;
    prefs.Init();
    EXPECT_EQ(UserRadionuclideOf(prefs).halfLifeDays, kNewUserRadionuclide.halfLifeDays);
    EXPECT_EQ(UserRadionuclideOf(prefs).RBE, kNewUserRadionuclide.RBE);
    prefs.otherThalf = 59.4;
    prefs.otherRBE = 1.7;
    own = UserRadionuclideOf(prefs);
    EXPECT_EQ(GetIsotopeName(999), "?");
    // 59.4 days x 24
    EXPECT_DOUBLE_EQ(GetIsotopeHalfLife(999, own), 1425.6);
    EXPECT_DOUBLE_EQ(GetIsotopeRBE(999, own), 1.7);
    // 0.693 / 1425.6 = 0.000486111 per hour, as for I-125
    EXPECT_DOUBLE_EQ(GetDecayConstant(999, own), 0.693 / 1425.6);
    EXPECT_DOUBLE_EQ(GetDecayConstant(999, own), GetDecayConstant(125, own));
    own.halfLifeDays = 0;
    EXPECT_EQ(GetDecayConstant(999, own), 0);
}

TEST_F(ImplantsTest, IsotopeCodesBeyondInt32AreUnlisted) {
    RegimenClass course = PermCourse(125, 7, 1.4);
    EXPECT_EQ(IsotopeCodeOf(course), 125);
    // 2^32 + 125 must not wrap round to I-125.
    course.isotope = (int64_t{1} << 32) + 103;
    EXPECT_EQ(IsotopeCodeOf(course), -1);
}

TEST_F(ImplantsTest, RepairRate) {
    RegimenClass course = LDRCourse(3000, 60, 1.5);
    EXPECT_DOUBLE_EQ(GetRepairRate(course), 0.462); // 0.693 / 1.5
    course.biology.Thalf = 0;
    EXPECT_EQ(GetRepairRate(course), 0);
    course.biology.Thalf = -1;
    EXPECT_EQ(GetRepairRate(course), 0);
}

// One implant: BED = D (RBE + g D / ab), g = (2/x)(1 - (1 - e^-x)/x), x = 0.693/Thalf x time.
TEST_F(ImplantsTest, TemporaryImplantBEDTable) {
    struct Case {
        std::string what;
        RegimenClass course;
        double alphaBeta;
        double expected;
    };
    RegimenClass treated110 = LDRCourse(3000, 60, 1.5);
    treated110.doseTxPct = 110;
    const std::vector<Case> cases = {
        // x = 0.462 x 60 = 27.72, g = 0.0721501 x (1 - 0.0360750) = 0.0695473:
        // 30 x (1 + 0.0695473 x 3) = 36.259253
        {"30 Gy in 60 h, ab 10", LDRCourse(3000, 60, 1.5), 10, 36.25925301249998},
        // 30 x (1 + 0.0695473 x 10) = 50.864177
        {"30 Gy in 60 h, ab 3", LDRCourse(3000, 60, 1.5), 3, 50.86417670833327},
        // D = 33 Gy at the treated point: 33 x (1 + 0.0695473 x 3.3) = 40.573696
        {"treated point 110 %", treated110, 10, 40.57369614512498},
        // x = 1.386 x 24 = 33.264, g = 0.0583175: 20 x (1.4 + 0.0583175 x 20/3) = 35.775673
        {"RBE 1.4, Thalf 0.5 h, 24 h, ab 3", LDRCourse(2000, 24, 0.5, 1.4), 3, 35.775673159671875},
        // no repair term: D x RBE
        {"time 0", LDRCourse(3000, 0, 1.5), 10, 30},
        {"Thalf 0", LDRCourse(3000, 60, 0), 10, 30},
        {"ab 0", LDRCourse(3000, 60, 1.5), 0, 30},
        // a very short exposure approaches the acute limit: x = 4.62e-8, g = 1 - x/3 =
        // 1 - 1.54e-8, 7 x (1 + 0.7 g) = 11.9 - 4.9 x 1.54e-8 = 11.89999992454
        {"1e-7 h", LDRCourse(700, 1e-7, 1.5), 10, 11.89999992454},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(CalcLDRBED(c.course, c.alphaBeta, tissue, own), c.expected, 1e-9);
    }
}

TEST_F(ImplantsTest, TemporaryImplantRepairFactorIsSmoothAcrossShortTimes) {
    // The factor falls monotonically from 1 as the exposure gets longer, with no jump where
    // the closed form takes over from its series.
    double previous = 2;
    for (double hours = 1e-9; hours < 10; hours *= 1.5) {
        const double BED = CalcLDRBED(LDRCourse(700, hours, 1.5), 10, tissue, own);
        const double g = (BED / 7 - 1) / 0.7;
        EXPECT_LE(g, previous + 1e-12) << hours;
        EXPECT_GT(g, 0);
        previous = g;
    }
}

// TDF = RBE 4.76e-3 R^1.35 Teq, Teq = (1 - e^(-1.35 lambda t)) / (1.35 lambda).
TEST_F(ImplantsTest, TemporaryImplantTDF) {
    tissue.bioModel = 1;
    RegimenClass course = LDRCourse(3000, 60, 1.5);
    course.isotope = 192;
    course.doseRate = 50;
    // lambda = 0.693 / 1771.848 = 3.911171e-4, Teq = 59.059543 h, 50^1.35 = 196.611767:
    // 4.76e-3 x 196.611767 x 59.059543 = 55.272173
    EXPECT_NEAR(CalcLDRBED(course, 10, tissue, own), 55.27217326552235, 1e-9);
    // Evaluated at 90 % of the prescription, as its LQ BED is: 45 cGy/h, 45^1.35 = 170.544176:
    // 4.76e-3 x 170.544176 x 59.059543 = 47.943963
    course.doseTxPct = 90;
    EXPECT_NEAR(CalcLDRBED(course, 10, tissue, own), 47.94396292333442, 1e-9);
    course.doseTxPct = 100;
    // no decay constant, no time, or no dose rate: nothing to evaluate
    own.halfLifeDays = 0;
    course.isotope = 999;
    EXPECT_EQ(CalcLDRBED(course, 10, tissue, own), 0);
    course.isotope = 192;
    course.time = 0;
    EXPECT_EQ(CalcLDRBED(course, 10, tissue, own), 0);
    course.time = 60;
    course.doseRate = -5;
    EXPECT_EQ(CalcLDRBED(course, 10, tissue, own), 0);
}

// BED = (R0/lambda)(RBE + R0 / ((mu + lambda) ab)), R0 in Gy/h.
TEST_F(ImplantsTest, PermanentImplantBEDTable) {
    struct Case {
        std::string what;
        RegimenClass course;
        double alphaBeta;
        double expected;
    };
    const std::vector<Case> cases = {
        // I-125, 7 cGy/h: R0/lambda = 0.07 / 4.861111e-4 = 144 Gy;
        // 0.07 / ((0.462 + 4.861111e-4) x 10) = 0.0151356: 144 x 1.4151356 = 203.779525
        {"I-125 7 cGy/h ab 10", PermCourse(125, 7, 1.4), 10, 203.779524910658},
        // 0.07 / ((0.462486111) x 3) = 0.0504520: 144 x 1.4504520 = 208.865083
        {"I-125 7 cGy/h ab 3", PermCourse(125, 7, 1.4), 3, 208.86508303552662},
        // Pd-103, 20 cGy/h: lambda = 1.6994291e-3, R0/lambda = 117.686580 Gy;
        // 0.2 / (0.4636994 x 10) = 0.0431314: 117.686580 x 1.9431314 = 228.680488
        {"Pd-103 20 cGy/h ab 10", PermCourse(103, 20, 1.9), 10, 228.6804877145634},
        // ab 0: 144 x 1.4
        {"ab 0", PermCourse(125, 7, 1.4), 0, 201.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(CalcPermBED(c.course, c.alphaBeta, tissue, own), c.expected, 1e-9);
    }
}

TEST_F(ImplantsTest, PermanentImplantTDF) {
    tissue.bioModel = 1;
    // 1.4 x 4.76e-3 x 7^1.35 / (1.35 x 4.861111e-4) = 1.4 x 4.76e-3 x 13.831916 x 1523.809524
    EXPECT_NEAR(CalcPermBED(PermCourse(125, 7, 1.4), 10, tissue, own), 140.45849995625997, 1e-9);
}

// A permanent implant's BED and TDF are those of its initial dose rate at the calculation point,
// as every other modality's are of its dose there; its total dose is the dose there too.
TEST_F(ImplantsTest, PermanentImplantIsEvaluatedAtTheCalculationPoint) {
    struct Case {
        std::string what;
        double rxPct;
        double txPct;
        double bed;
        double tdf;
        double total;
    };
    const std::vector<Case> cases = {
        // 7 cGy/h at 90 %: R0 = 0.063 Gy/h, R0/lambda = 0.063 / 4.861111e-4 = 129.6 Gy;
        // 0.063 / (0.462486111 x 10) = 0.0136220: 129.6 x 1.4136220 = 183.205415.
        // TDF 1.4 x 4.76e-3 x 6.3^1.35 x 1523.809524 = 121.835939.
        // Total 1.44 x 6.3 x 1425.6 = 12933.0432 cGy.
        {"Tx 90 % of a 100 % prescription", 100, 90, 183.20541517763294, 121.83593870680521,
         12933.0432},
        // 7 x 90 / 90: the prescription's own rate, 203.779525 and 140.458500 as above.
        {"Tx 90 % of a 90 % prescription", 90, 90, 203.779524910658, 140.45849995625997, 14370.048},
        // No prescription isodose: no dose anywhere.
        {"Rx 0 %", 0, 90, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = PermCourse(125, 7, 1.4);
        course.doseRxPct = c.rxPct;
        course.doseTxPct = c.txPct;
        tissue.bioModel = 0;
        EXPECT_NEAR(CalcPermBED(course, 10, tissue, own), c.bed, 1e-9);
        EXPECT_NEAR(PermTotalDose(course, own), c.total, 1e-6);
        tissue.bioModel = 1;
        EXPECT_NEAR(CalcPermBED(course, 10, tissue, own), c.tdf, 1e-9);
    }
    // The solver gives the prescription point's rate: 7 cGy/h at 90 % is 7 / 0.9 at 100 %.
    RegimenClass course = PermCourse(125, 7, 1.4);
    course.doseTxPct = 90;
    for (int32_t model : {0, 1}) {
        tissue.bioModel = model;
        EXPECT_NEAR(CalcPermDoseRate(course, model == 0 ? 203.779524910658 : 140.45849995625997, 0,
                                     10, tissue, own),
                    7 / 0.9, 1e-9);
    }
}

TEST_F(ImplantsTest, ImplantsWithoutDecayGiveZeroEverywhere) {
    own.halfLifeDays = 0;
    RegimenClass course = PermCourse(999, 7, 1);
    for (int32_t model : {0, 1}) {
        tissue.bioModel = model;
        EXPECT_EQ(CalcPermBED(course, 10, tissue, own), 0);
        EXPECT_EQ(CalcPermDoseRate(course, 100, 0, 10, tissue, own), 0);
    }
}

TEST_F(ImplantsTest, OtherModelsGiveZero) {
    tissue.bioModel = 2;
    const RegimenClass ldr = LDRCourse(3000, 60, 1.5);
    const RegimenClass perm = PermCourse(125, 7, 1.4);
    EXPECT_EQ(CalcLDRBED(ldr, 10, tissue, own), 0);
    EXPECT_EQ(CalcPermBED(perm, 10, tissue, own), 0);
    EXPECT_EQ(CalcLDRDose(ldr, 36, 0, 10, tissue, own), 0);
    EXPECT_EQ(CalcPermDoseRate(perm, 200, 0, 10, tissue, own), 0);
}

TEST_F(ImplantsTest, TemporaryImplantDoseSolver) {
    RegimenClass course = LDRCourse(3000, 60, 1.5);
    course.numFractions = 2;
    // 2 implants of 36.259253 Gy each give back 30 Gy per implant.
    EXPECT_NEAR(CalcLDRDose(course, 2 * 36.25925301249998, 0, 10, tissue, own), 3000, 1e-7);
    // the correction joins the target only with repopulation included, and only for a
    // positive target
    EXPECT_LT(CalcLDRDose(course, 2 * 36.25925301249998 - 4, 4, 10, tissue, own), 2990);
    tissue.includeRepopulation = true;
    EXPECT_NEAR(CalcLDRDose(course, 2 * 36.25925301249998 - 4, 4, 10, tissue, own), 3000, 1e-7);
    EXPECT_EQ(CalcLDRDose(course, 0, 50, 10, tissue, own), 0);
    EXPECT_EQ(CalcLDRDose(course, -3, 50, 10, tissue, own), 0);
    tissue.includeRepopulation = false;
    // no repair term (time or Thalf 0), ab 0 or negative, no implants: 0
    EXPECT_EQ(CalcLDRDose(LDRCourse(3000, 0, 1.5), 60, 0, 10, tissue, own), 0);
    EXPECT_EQ(CalcLDRDose(LDRCourse(3000, 60, 0), 60, 0, 10, tissue, own), 0);
    EXPECT_EQ(CalcLDRDose(course, 60, 0, 0, tissue, own), 0);
    EXPECT_EQ(CalcLDRDose(course, 60, 0, -3, tissue, own), 0);
    course.numFractions = 0;
    EXPECT_EQ(CalcLDRDose(course, 60, 0, 10, tissue, own), 0);
}

TEST_F(ImplantsTest, PermanentImplantDoseRateSolver) {
    const RegimenClass course = PermCourse(125, 7, 1.4);
    EXPECT_NEAR(CalcPermDoseRate(course, 203.779524910658, 0, 10, tissue, own), 7, 1e-9);
    tissue.includeRepopulation = true;
    EXPECT_NEAR(CalcPermDoseRate(course, 193.779524910658, 10, 10, tissue, own), 7, 1e-9);
    EXPECT_EQ(CalcPermDoseRate(course, -1, 10, 10, tissue, own), 0);
    EXPECT_EQ(CalcPermDoseRate(course, 0, 10, 10, tissue, own), 0);
    tissue.includeRepopulation = false;
    EXPECT_EQ(CalcPermDoseRate(course, 200, 0, 0, tissue, own), 0);
    tissue.bioModel = 1;
    EXPECT_NEAR(CalcPermDoseRate(course, 140.45849995625997, 0, 10, tissue, own), 7, 1e-9);
    EXPECT_EQ(CalcPermDoseRate(course, -140, 0, 10, tissue, own), 0);
}

// Solving for the target that the forward formula gives must return the course's own dose.
TEST_F(ImplantsTest, SolversRoundTrip) {
    struct LDRTrip {
        double RxFrac;
        double hours;
        double Thalf;
        int32_t n;
        double rxPct;
        double txPct;
        double alphaBeta;
    };
    const std::vector<LDRTrip> ldr = {
        {3000, 60, 1.5, 1, 100, 100, 10},
        {1500, 20, 0.5, 2, 100, 100, 3},
        {2000, 96, 4, 3, 90, 100, 2},
        {700, 1e-6, 1.5, 1, 100, 120, 10},
    };
    for (const LDRTrip& t : ldr) {
        SCOPED_TRACE(t.RxFrac);
        RegimenClass course = LDRCourse(t.RxFrac, t.hours, t.Thalf);
        course.numFractions = t.n;
        course.doseRxPct = t.rxPct;
        course.doseTxPct = t.txPct;
        course.isotope = 192;
        course.doseRate = t.RxFrac / t.hours;
        tissue.bioModel = 0;
        const double BED = t.n * CalcLDRBED(course, t.alphaBeta, tissue, own);
        EXPECT_NEAR(CalcLDRDose(course, BED, 0, t.alphaBeta, tissue, own), t.RxFrac,
                    1e-6 * t.RxFrac);
        tissue.bioModel = 1;
        const double TDF = t.n * CalcLDRBED(course, t.alphaBeta, tissue, own);
        EXPECT_NEAR(CalcLDRDose(course, TDF, 0, t.alphaBeta, tissue, own), t.RxFrac,
                    1e-6 * t.RxFrac);
    }
    for (int64_t isotope : {103, 125, 131, 198}) {
        SCOPED_TRACE(isotope);
        RegimenClass course = PermCourse(isotope, 12, GetIsotopeRBE(isotope, own));
        course.doseRxPct = 90;
        course.doseTxPct = 105;
        for (int32_t model : {0, 1}) {
            tissue.bioModel = model;
            for (double alphaBeta : {2.0, 10.0}) {
                EXPECT_NEAR(CalcPermDoseRate(course, CalcPermBED(course, alphaBeta, tissue, own), 0,
                                             alphaBeta, tissue, own),
                            12, 1e-9);
            }
        }
    }
}

TEST_F(ImplantsTest, UpdateNumDaysOfImplants) {
    struct Case {
        std::string what;
        CourseType type;
        int32_t n;
        double hours;
        double Tgap;
        int64_t isotope;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        // 1 x 12 / 24 = 0.5, halves round up
        {"LDR 1 x 12 h", CourseType::LDR, 1, 12, 14, 125, 1},
        // 2 x 48 / 24 + 14 x 1 = 18
        {"LDR 2 x 48 h, 14 days apart", CourseType::LDR, 2, 48, 14, 125, 18},
        // 3 x 10 / 24 + 0.25 x 2 = 1.75
        {"LDR 3 x 10 h, 6 h apart", CourseType::LDR, 3, 10, 0.25, 125, 2},
        // 1 x 10 / 24 = 0.4167; no gap for a single implant
        {"LDR 1 x 10 h", CourseType::LDR, 1, 10, 14, 125, 0},
        // 1.44 x 1425.6 / 24 = 85.536
        {"Perm I-125", CourseType::Perm, 1, 0, 0, 125, 86},
        // 1.44 x 407.784 / 24 = 24.467
        {"Perm Pd-103", CourseType::Perm, 1, 0, 0, 103, 24},
        // 1.44 x 14025600 / 24 = 841536
        {"Perm Ra-226", CourseType::Perm, 1, 0, 0, 226, 841536},
        {"Perm user isotope without half-life", CourseType::Perm, 1, 0, 0, 999, 0},
        {"unknown type keeps its days", CourseType{9}, 1, 0, 0, 125, 40},
        {"LDR with an absurd implant time", CourseType::LDR, 1, 1e300, 0, 125, 2147483647},
    };
    own.halfLifeDays = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.numDays = 40;
        course.type = c.type;
        course.numFractions = c.n;
        course.time = c.hours;
        course.Tgap = c.Tgap;
        course.isotope = c.isotope;
        const auto datesBefore = course.fractionDate;
        UpdateNumDays(course, own);
        EXPECT_EQ(course.numDays, c.expected);
        // an implant's days are laid again from its own start; another type's dates stay
        if (c.type == CourseType::LDR || c.type == CourseType::Perm) {
            EXPECT_EQ(course.fractionDate[1], course.startDate.SecondsFrom1970());
        } else {
            EXPECT_EQ(course.fractionDate, datesBefore);
        }
    }
}

TEST_F(ImplantsTest, UpdateNumDaysOfFractionatedCoursesLaysTheirDates) {
    gHolidays.dateList.clear();
    for (CourseType type : {CourseType::EBRT, CourseType::SRS, CourseType::HDR, CourseType::SBRT}) {
        SCOPED_TRACE(StoredCode(type));
        RegimenClass course = DefaultCourse();
        course.type = type;
        course.numFractions = 6;
        // Monday 2 June 2025; five a week, Monday to Friday: the sixth is the next Monday.
        course.startDate = MakeDate(2025, 6, 2);
        UpdateNumDays(course, own);
        EXPECT_EQ(course.numDays, 8);
        EXPECT_EQ(course.fractionDate[1], course.startDate.SecondsFrom1970());
        EXPECT_EQ(course.fractionDate[6], course.startDate.SecondsFrom1970() + 7 * 86400.0);
    }
}

} // namespace
