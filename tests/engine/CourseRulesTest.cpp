// The course rules: every edit of a dose quantity under every modality and lock, the total dose
// that follows the other quantities, the total-dose lock across keystrokes, a change of modality
// or radionuclide, and the tissue values a course holds. Expected values are worked by hand in
// the comments beside them.
#include "EngineTestSupport.h"

#include "base/BinaryStream.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "state/Modalities.h"
#include "support/UserRadionuclides.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using CourseRulesTest = ModelTest;

enum class Edit { Total, Fractions, DosePerFraction, DoseRate, Time };

unsigned Apply(RegimenClass& course, Edit edit, double value) {
    switch (edit) {
    case Edit::Total:
        return ApplyTotalDoseEdit(course, value, kNewUserRadionuclide);
    case Edit::Fractions:
        return ApplyFractionsEdit(course, static_cast<int32_t>(value), kNewUserRadionuclide);
    case Edit::DosePerFraction:
        return ApplyDosePerFractionEdit(course, value, kNewUserRadionuclide);
    case Edit::DoseRate:
        return ApplyDoseRateEdit(course, value, kNewUserRadionuclide);
    case Edit::Time:
        return ApplyTimeEdit(course, value, kNewUserRadionuclide);
    }
    return 0;
}

struct FractionatedCase {
    std::string what;
    int32_t lock;
    double rxPct;
    double txPct;
    Edit edit;
    double value;
    double total;
    int32_t n;
    double RxFrac;
    unsigned changed;
};

} // namespace

// Every case starts from a new course, 6000 cGy in 30 fractions of 200 cGy.
TEST_F(CourseRulesTest, FractionatedEditsFollowTheLockForEveryFractionatedModality) {
    using F = CourseFields;
    const std::vector<FractionatedCase> cases = {
        // Total dose locked: the locked 6000 is divided.
        {"TD lock, 25 fractions: 6000 / 25", LockedField::TotalDose, 100, 100, Edit::Fractions, 25,
         6000, 25, 240, F::DosePerFraction | F::TotalDose},
        {"TD lock, 180 per fraction: 6000 / 180 = 33.3 -> 33; 33 x 180", LockedField::TotalDose,
         100, 100, Edit::DosePerFraction, 180, 5940, 33, 180, F::Fractions | F::TotalDose},
        {"TD lock, 0 fractions", LockedField::TotalDose, 100, 100, Edit::Fractions, 0, 0, 0, 0,
         F::DosePerFraction | F::TotalDose},
        {"TD lock, 0 per fraction", LockedField::TotalDose, 100, 100, Edit::DosePerFraction, 0, 0,
         0, 0, F::Fractions | F::TotalDose},
        {"TD lock, a typed total takes nothing", LockedField::TotalDose, 100, 100, Edit::Total,
         5000, 6000, 30, 200, F::None},
        {"TD lock, 1000 fractions stop at 999: 6000 / 999", LockedField::TotalDose, 100, 100,
         Edit::Fractions, 1000, 6000, 999, 6000.0 / 999, F::DosePerFraction | F::TotalDose},
        {"TD lock, Rx 80 %: 6000 / 30 = 200 treated = 160 at the Rx point", LockedField::TotalDose,
         80, 100, Edit::Fractions, 30, 6000, 30, 160, F::DosePerFraction | F::TotalDose},
        {"TD lock, Tx 105 %: 200 per fraction, 30 x 210 at the calculation point",
         LockedField::TotalDose, 100, 105, Edit::Fractions, 30, 6300, 30, 200,
         F::DosePerFraction | F::TotalDose},
        // Fractions locked.
        {"NF lock, 180 per fraction: 30 x 180", LockedField::Fractions, 100, 100,
         Edit::DosePerFraction, 180, 5400, 30, 180, F::TotalDose},
        {"NF lock, total 5400: 5400 / 30", LockedField::Fractions, 100, 100, Edit::Total, 5400,
         5400, 30, 180, F::DosePerFraction},
        {"NF lock, Rx 80 %: 160 at the Rx is 200 treated, 30 x 200", LockedField::Fractions, 80,
         100, Edit::DosePerFraction, 160, 6000, 30, 160, F::TotalDose},
        {"NF lock, typed fractions take nothing", LockedField::Fractions, 100, 100, Edit::Fractions,
         20, 6000, 30, 200, F::None},
        // Dose per fraction locked.
        {"DpF lock, total 5100: 5100 / 200 = 25.5 -> 25; 25 x 200", LockedField::DosePerFraction,
         100, 100, Edit::Total, 5100, 5000, 25, 200, F::Fractions},
        {"DpF lock, 28 fractions: 28 x 200", LockedField::DosePerFraction, 100, 100,
         Edit::Fractions, 28, 5600, 28, 200, F::TotalDose},
        {"DpF lock, a typed dose per fraction takes nothing", LockedField::DosePerFraction, 100,
         100, Edit::DosePerFraction, 180, 6000, 30, 200, F::None},
        // A lock code no button writes: nothing is taken.
        {"lock 3, fractions", 3, 100, 100, Edit::Fractions, 25, 6000, 30, 200, F::None},
        {"lock 3, dose per fraction", 3, 100, 100, Edit::DosePerFraction, 180, 6000, 30, 200,
         F::None},
        {"lock 3, total", 3, 100, 100, Edit::Total, 5000, 6000, 30, 200, F::None},
        // Implant fields of a fractionated course take nothing.
        {"dose rate", LockedField::TotalDose, 100, 100, Edit::DoseRate, 10, 6000, 30, 200, F::None},
        {"time", LockedField::TotalDose, 100, 100, Edit::Time, 10, 6000, 30, 200, F::None},
    };
    for (const CourseType type :
         {CourseType::EBRT, CourseType::SRS, CourseType::HDR, CourseType::SBRT}) {
        for (const FractionatedCase& c : cases) {
            SCOPED_TRACE("type " + std::to_string(StoredCode(type)) + ": " + c.what);
            RegimenClass course = DefaultCourse();
            course.type = type;
            course.EBRTLockedField = c.lock;
            course.doseRxPct = c.rxPct;
            course.doseTxPct = c.txPct;
            EXPECT_EQ(Apply(course, c.edit, c.value), c.changed);
            EXPECT_NEAR(course.totalDose, c.total, 1e-9);
            EXPECT_EQ(course.numFractions, c.n);
            EXPECT_NEAR(course.RxFrac, c.RxFrac, 1e-9);
            EXPECT_DOUBLE_EQ(course.doseRate, 50);
            EXPECT_DOUBLE_EQ(course.time, 0);
        }
    }
}

// A typed total that the lock cannot give in whole fractions is refused, and the course keeps
// every figure: no course of 0 fractions, or of no dose per fraction, comes of a typed total.
TEST_F(CourseRulesTest, ATotalTheLockCannotGiveIsRefusedAndChangesNothing) {
    const struct {
        const char* what;
        int32_t lock;
        int32_t n;
        double RxFrac;
        double typed;
        TotalDoseRefusal refusal;
    } cases[] = {
        {"DpF lock, 150 < one fraction of 200", LockedField::DosePerFraction, 30, 200, 150,
         TotalDoseRefusal::LessThanOneFraction},
        {"DpF lock, 0", LockedField::DosePerFraction, 30, 200, 0,
         TotalDoseRefusal::LessThanOneFraction},
        {"DpF lock at 0 per fraction", LockedField::DosePerFraction, 30, 0, 3000,
         TotalDoseRefusal::NoDosePerFraction},
        {"NF lock at 0 fractions", LockedField::Fractions, 0, 200, 3000,
         TotalDoseRefusal::NoFractions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.EBRTLockedField = c.lock;
        course.numFractions = c.n;
        course.RxFrac = c.RxFrac;
        UpdateTotalDose(course, kNewUserRadionuclide);
        const RegimenClass before = course;
        EXPECT_EQ(RefusalOfTotalDose(course, c.typed), c.refusal);
        EXPECT_EQ(ApplyTotalDoseEdit(course, c.typed, kNewUserRadionuclide),
                  QuantityChange::Refused);
        EXPECT_EQ(course.numFractions, before.numFractions);
        EXPECT_DOUBLE_EQ(course.RxFrac, before.RxFrac);
        EXPECT_DOUBLE_EQ(course.totalDose, before.totalDose);
    }
    // 200 is one whole fraction of 200; under the other locks nothing is refused.
    RegimenClass course = DefaultCourse();
    course.EBRTLockedField = LockedField::DosePerFraction;
    EXPECT_EQ(RefusalOfTotalDose(course, 200), TotalDoseRefusal::None);
    course.EBRTLockedField = LockedField::TotalDose;
    EXPECT_EQ(RefusalOfTotalDose(course, 0), TotalDoseRefusal::None);
    course.EBRTLockedField = 3; // a code no Lock button writes: the rule takes nothing
    EXPECT_EQ(RefusalOfTotalDose(course, 3000), TotalDoseRefusal::NoLock);
    EXPECT_EQ(ApplyTotalDoseEdit(course, 3000, kNewUserRadionuclide), CourseFields::None);
}

// A typed total of 0 under the locked number of fractions would leave them no dose: refused as
// 0 is under the locked dose per fraction, and the course keeps 6000 cGy in 30 fractions of 200.
// Any total above 0 is spread over the fractions.
TEST_F(CourseRulesTest, ATypedTotalOfNothingUnderTheLockedFractionsIsRefused) {
    RegimenClass course = DefaultCourse();
    course.EBRTLockedField = LockedField::Fractions;
    course.numFractions = 30;
    course.RxFrac = 200;
    UpdateTotalDose(course, kNewUserRadionuclide);
    EXPECT_EQ(RefusalOfTypedTotalDose(course, 0), TotalDoseRefusal::NoDoseInFractions);
    EXPECT_EQ(ApplyPrescriptionEdit(EditingWindow::Plan, Quantity::TotalDose, course, 0,
                                    kNewUserRadionuclide),
              QuantityChange::Refused);
    EXPECT_EQ(course.numFractions, 30);
    EXPECT_DOUBLE_EQ(course.RxFrac, 200);
    EXPECT_DOUBLE_EQ(course.totalDose, 6000);
    // 3 cGy in 30 fractions: 0.1 cGy each.
    EXPECT_EQ(RefusalOfTypedTotalDose(course, 3), TotalDoseRefusal::None);
    ApplyPrescriptionEdit(EditingWindow::Plan, Quantity::TotalDose, course, 3,
                          kNewUserRadionuclide);
    EXPECT_DOUBLE_EQ(course.RxFrac, 0.1);
    // The dose-per-fraction lock gives its own reason for the same 0.
    course.EBRTLockedField = LockedField::DosePerFraction;
    EXPECT_EQ(RefusalOfTypedTotalDose(course, 0), TotalDoseRefusal::LessThanOneFraction);
}

// A course read from a document keeps its stored total only where its fractions carry it: a
// total above 0 in 0 fractions, or with no dose per fraction, opens as 0 cGy.
TEST_F(CourseRulesTest, AStoredTotalIsNotCarriedWithoutFractionsOrDosePerFraction) {
    const struct {
        const char* what;
        int32_t lock;
        int32_t n;
        double RxFrac;
        double total;
        bool notCarried;
    } cases[] = {
        {"100 of 200 under the DpF lock, 0 fractions", LockedField::DosePerFraction, 0, 200, 100,
         true},
        {"3000 in 0 locked fractions", LockedField::Fractions, 0, 200, 3000, true},
        {"3000 at 0 per fraction", LockedField::DosePerFraction, 15, 0, 3000, true},
        {"6000 in 30 of 200", LockedField::DosePerFraction, 30, 200, 6000, false},
        // A stored total that differs from 30 x 200 is replaced, but the course still has one.
        {"5000 stored for 30 of 200", LockedField::Fractions, 30, 200, 5000, false},
        {"nothing stored", LockedField::DosePerFraction, 0, 200, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.EBRTLockedField = c.lock;
        course.numFractions = c.n;
        course.RxFrac = c.RxFrac;
        course.totalDose = c.total;
        EXPECT_EQ(StoredTotalNotCarried(course), c.notCarried);
    }
    // A permanent implant has no fractions to carry its total.
    RegimenClass implant = DefaultCourse();
    implant.type = CourseType::Perm;
    implant.numFractions = 0;
    EXPECT_FALSE(StoredTotalNotCarried(implant));
}

TEST_F(CourseRulesTest, TypingKeyByKeyUnderTheTotalLockNeverDriftsFromTheLockedTotal) {
    RegimenClass course = DefaultCourse();
    // "1": 6000 / 1 stops at 999 fractions, 999 x 1 = 999 cGy shown.
    ApplyDosePerFractionEdit(course, 1, kNewUserRadionuclide);
    EXPECT_EQ(course.numFractions, 999);
    EXPECT_DOUBLE_EQ(course.totalDose, 999);
    // "18": 6000 / 18 = 333.3 -> 333 (not 999 / 18 = 55); 333 x 18 = 5994.
    ApplyDosePerFractionEdit(course, 18, kNewUserRadionuclide);
    EXPECT_EQ(course.numFractions, 333);
    EXPECT_DOUBLE_EQ(course.totalDose, 5994);
    // "180": 6000 / 180 = 33.3 -> 33; 33 x 180 = 5940.
    ApplyDosePerFractionEdit(course, 180, kNewUserRadionuclide);
    EXPECT_EQ(course.numFractions, 33);
    EXPECT_DOUBLE_EQ(course.totalDose, 5940);
    // The total the plan recalculation derives is the same, so the lock still holds after it:
    // "200" gives 6000 / 200 = 30, not 5940 / 200 = 29.
    UpdateTotalDose(course, kNewUserRadionuclide);
    ApplyDosePerFractionEdit(course, 200, kNewUserRadionuclide);
    EXPECT_EQ(course.numFractions, 30);
    EXPECT_DOUBLE_EQ(course.totalDose, 6000);

    // Fractions typed "2", "25": 6000 / 2 = 3000, then 6000 / 25 = 240.
    ApplyFractionsEdit(course, 2, kNewUserRadionuclide);
    EXPECT_DOUBLE_EQ(course.RxFrac, 3000);
    ApplyFractionsEdit(course, 25, kNewUserRadionuclide);
    EXPECT_DOUBLE_EQ(course.RxFrac, 240);
    EXPECT_DOUBLE_EQ(course.totalDose, 6000);
}

TEST_F(CourseRulesTest, TheLockedTotalIsTheOneTheCourseNowHasAfterAnyOtherWrite) {
    RegimenClass course = DefaultCourse();
    ApplyDosePerFractionEdit(course, 180, kNewUserRadionuclide); // locked 6000, shown 5940
    ASSERT_DOUBLE_EQ(LockedTotalDose(course), 6000);
    // Another window (a preset, the tolerance table) writes the course's total directly.
    course.totalDose = 4500;
    EXPECT_DOUBLE_EQ(LockedTotalDose(course), 4500);
    ApplyDosePerFractionEdit(course, 180, kNewUserRadionuclide); // 4500 / 180 = 25
    EXPECT_EQ(course.numFractions, 25);

    // Locking the total locks the total shown: under the dose-per-fraction lock 5100 typed
    // gives 25 x 200 = 5000; the total lock then divides 5000 (5000 / 250 = 20), not 5100.
    RegimenClass typed = DefaultCourse();
    ApplyLock(typed, LockedField::DosePerFraction);
    ApplyTotalDoseEdit(typed, 5100, kNewUserRadionuclide);
    ApplyLock(typed, LockedField::TotalDose);
    ApplyDosePerFractionEdit(typed, 250, kNewUserRadionuclide);
    EXPECT_EQ(typed.numFractions, 20);
    EXPECT_DOUBLE_EQ(typed.totalDose, 5000);

    // A course read from a document divides the total it was stored with, even when the
    // course read into held the same total beside another locked one.
    RegimenClass stored = DefaultCourse();
    ApplyDosePerFractionEdit(stored, 180, kNewUserRadionuclide); // locked 6000, shown 5940
    BinaryStream stream;
    stored.Write(stream);
    BinaryStream bytes(stream.Bytes());
    RegimenClass read = stored;
    read.Read(bytes);
    EXPECT_DOUBLE_EQ(read.totalDose, 5940);
    EXPECT_DOUBLE_EQ(LockedTotalDose(read), 5940);
    // A copy keeps the lock of its course.
    RegimenClass copy;
    stored.Copy(copy, true);
    EXPECT_DOUBLE_EQ(LockedTotalDose(copy), 6000);
}

TEST_F(CourseRulesTest, LocksGoToTheGroupOfTheCoursesModality) {
    struct Case {
        CourseType type;
        int32_t lock;
        int32_t ebrtLock;
        int32_t ldrLock;
    };
    const std::vector<Case> cases = {
        {CourseType::EBRT, LockedField::Fractions, 1, 2},
        {CourseType::HDR, LockedField::DosePerFraction, 2, 2},
        {CourseType::LDR, LockedField::DosePerFraction, 0, 2},
        {CourseType::LDR, LockedField::Time, 0, 4},
        {CourseType::LDR, LockedField::DoseRate, 0, 3},
        {CourseType::Perm, LockedField::DosePerFraction, 0, 2}, // Perm has no lock
        {CourseType::EBRT, 7, 0, 2},                            // no such lock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(StoredCode(c.type)) + "/" + std::to_string(c.lock));
        RegimenClass course = DefaultCourse();
        course.type = c.type;
        course.LDRLockedField = LockedField::DosePerFraction;
        ApplyLock(course, c.lock);
        EXPECT_EQ(course.EBRTLockedField, c.ebrtLock);
        EXPECT_EQ(course.LDRLockedField, c.ldrLock);
    }
}

namespace {

struct ImplantCase {
    std::string what;
    int32_t lock;
    Edit edit;
    double value;
    double RxFrac;
    double doseRate;
    double time;
    double total;
    unsigned changed;
};

} // namespace

// Every case starts from one LDR implant of 200 cGy at 50 cGy/h over 4 h.
TEST_F(CourseRulesTest, LowDoseRateEditsFollowTheLock) {
    using F = CourseFields;
    const std::vector<ImplantCase> cases = {
        {"dose locked, rate 40: time 200 / 40", LockedField::DosePerFraction, Edit::DoseRate, 40,
         200, 40, 5, 200, F::Time | F::TotalDose},
        {"dose locked, time 8: rate 200 / 8", LockedField::DosePerFraction, Edit::Time, 8, 200, 25,
         8, 200, F::DoseRate | F::TotalDose},
        {"dose locked, a typed dose takes nothing", LockedField::DosePerFraction,
         Edit::DosePerFraction, 300, 200, 50, 4, 200, F::TotalDose},
        {"dose locked, time 0: rate 0", LockedField::DosePerFraction, Edit::Time, 0, 200, 0, 0, 200,
         F::DoseRate | F::TotalDose},
        {"rate locked, dose 300: time 300 / 50", LockedField::DoseRate, Edit::DosePerFraction, 300,
         300, 50, 6, 300, F::Time | F::TotalDose},
        {"rate locked, time 5: dose 5 x 50", LockedField::DoseRate, Edit::Time, 5, 250, 50, 5, 250,
         F::DosePerFraction | F::TotalDose},
        {"rate locked, a typed rate takes nothing", LockedField::DoseRate, Edit::DoseRate, 60, 200,
         50, 4, 200, F::TotalDose},
        {"time locked, dose 240: rate 240 / 4", LockedField::Time, Edit::DosePerFraction, 240, 240,
         60, 4, 240, F::DoseRate | F::TotalDose},
        {"time locked, rate 60: dose 4 x 60", LockedField::Time, Edit::DoseRate, 60, 240, 60, 4,
         240, F::DosePerFraction | F::TotalDose},
        {"time locked, a typed time takes nothing", LockedField::Time, Edit::Time, 6, 200, 50, 4,
         200, F::TotalDose},
        {"two implants: 2 x 200", LockedField::Time, Edit::Fractions, 2, 200, 50, 4, 400,
         F::TotalDose},
        {"a typed total takes nothing", LockedField::DosePerFraction, Edit::Total, 900, 200, 50, 4,
         200, F::None},
        {"a stored lock outside the implant group: a typed rate takes nothing",
         LockedField::TotalDose, Edit::DoseRate, 60, 200, 50, 4, 200, F::TotalDose},
        {"a stored lock outside the implant group: a typed time takes nothing", 9, Edit::Time, 6,
         200, 50, 4, 200, F::TotalDose},
    };
    for (const ImplantCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.type = CourseType::LDR;
        course.LDRLockedField = c.lock;
        course.numFractions = 1;
        course.doseRate = 50;
        course.time = 4;
        course.totalDose = 200;
        EXPECT_EQ(Apply(course, c.edit, c.value), c.changed);
        EXPECT_NEAR(course.RxFrac, c.RxFrac, 1e-9);
        EXPECT_NEAR(course.doseRate, c.doseRate, 1e-9);
        EXPECT_NEAR(course.time, c.time, 1e-9);
        EXPECT_NEAR(course.totalDose, c.total, 1e-9);
    }

    // Rate locked at 0: a typed dose gives a time of 0, not a division by zero.
    RegimenClass course = DefaultCourse();
    course.type = CourseType::LDR;
    course.LDRLockedField = LockedField::DoseRate;
    course.doseRate = 0;
    ApplyDosePerFractionEdit(course, 200, kNewUserRadionuclide);
    EXPECT_EQ(course.time, 0);
}

TEST_F(CourseRulesTest, PermanentImplantTakesOnlyItsDoseRate) {
    RegimenClass course = DefaultCourse(); // I-125, half-life 1425.6 h
    course.type = CourseType::Perm;
    // 1.44 x 5 x 1425.6 = 10264.32 cGy
    EXPECT_EQ(ApplyDoseRateEdit(course, 5, kNewUserRadionuclide), CourseFields::TotalDose);
    EXPECT_NEAR(course.totalDose, 10264.32, 1e-9);
    for (const Edit edit : {Edit::Total, Edit::Fractions, Edit::DosePerFraction, Edit::Time}) {
        EXPECT_EQ(Apply(course, edit, 7), CourseFields::None);
    }
    EXPECT_EQ(course.numFractions, 30);
    EXPECT_DOUBLE_EQ(course.RxFrac, 200);
    EXPECT_NEAR(course.totalDose, 10264.32, 1e-9);
    // Pd-103 (408 h): 1.44 x 5 x 407.784 = 2936.0448, RBE 1.9.
    ApplyIsotope(course, IsotopeCode::Pd103, kNewUserRadionuclide);
    EXPECT_NEAR(course.totalDose, 2936.0448, 1e-9);
    EXPECT_DOUBLE_EQ(course.RBE, 1.9);
}

namespace {

struct ModalityCase {
    std::string what;
    CourseType fromType;
    int64_t fromIsotope;
    CourseType toType;
    int64_t isotope;
    double RBE;
    double total;
};

} // namespace

// A course of 8 fractions of 200 cGy at 50 cGy/h, 0 h, its total left at a permanent implant's
// 17860.2 cGy, changed to each modality.
TEST_F(CourseRulesTest, ModalityChangeSetsRadionuclideRBEAndTheTotalOfTheNewModality) {
    const std::vector<ModalityCase> cases = {
        {"Perm I-125 to HDR: Ir-192, 8 x 200", CourseType::Perm, IsotopeCode::I125, CourseType::HDR,
         IsotopeCode::Ir192, 1.0, 1600},
        {"EBRT Pd-103 to HDR: Ir-192", CourseType::EBRT, IsotopeCode::Pd103, CourseType::HDR,
         IsotopeCode::Ir192, 1.0, 1600},
        {"EBRT I-125 to LDR: Ir-192, 8 implants of 200", CourseType::EBRT, IsotopeCode::I125,
         CourseType::LDR, IsotopeCode::Ir192, 1.0, 1600},
        {"EBRT Cs-131 to HDR keeps Cs-131 and its 1.4", CourseType::EBRT, 131, CourseType::HDR, 131,
         1.4, 1600},
        {"EBRT I-125 to Perm keeps I-125: 1.44 x 50 x 1425.6", CourseType::EBRT, IsotopeCode::I125,
         CourseType::Perm, IsotopeCode::I125, 1.4, 102643.2},
        {"EBRT Pd-103 to Perm: 1.44 x 50 x 407.784", CourseType::EBRT, IsotopeCode::Pd103,
         CourseType::Perm, IsotopeCode::Pd103, 1.9, 29360.448},
        {"HDR Ir-192 to EBRT: RBE 1, the source kept", CourseType::HDR, IsotopeCode::Ir192,
         CourseType::EBRT, IsotopeCode::Ir192, 1.0, 1600},
        {"Perm I-125 to SBRT keeps I-125 for a later change back", CourseType::Perm,
         IsotopeCode::I125, CourseType::SBRT, IsotopeCode::I125, 1.0, 1600},
        {"Perm I-125 to SRS", CourseType::Perm, IsotopeCode::I125, CourseType::SRS,
         IsotopeCode::I125, 1.0, 1600},
        {"code 7: stored, RBE 1, the total kept", CourseType::Perm, IsotopeCode::I125,
         CourseType{7}, IsotopeCode::I125, 1.0, 17860.2},
    };
    for (const ModalityCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.type = c.fromType;
        course.isotope = c.fromIsotope;
        course.numFractions = 8;
        course.RxFrac = 200;
        course.totalDose = 17860.2;
        ApplyCourseType(course, c.toType, kNewUserRadionuclide);
        EXPECT_EQ(course.type, c.toType);
        EXPECT_EQ(course.isotope, c.isotope);
        EXPECT_DOUBLE_EQ(course.RBE, c.RBE);
        EXPECT_NEAR(course.totalDose, c.total, 1e-6);
    }
}

// An LDR course takes the one of dose, rate and time its lock leaves free, or the missing one.
TEST_F(CourseRulesTest, ChangeToLowDoseRateMakesDoseRateAndTimeAgree) {
    struct Case {
        std::string what;
        int32_t lock;
        double rate;
        double time;
        double expectedRate;
        double expectedTime;
    };
    const std::vector<Case> cases = {
        {"dose locked, 7 cGy/h, 0 h: 200 / 7 h", LockedField::DosePerFraction, 7, 0, 7, 200.0 / 7},
        {"rate locked, 50 cGy/h, 10 h: 200 / 50 = 4 h", LockedField::DoseRate, 50, 10, 50, 4},
        {"time locked, 50 cGy/h, 8 h: 200 / 8 = 25 cGy/h", LockedField::Time, 50, 8, 25, 8},
        {"time locked at 0 h, 7 cGy/h: the missing time", LockedField::Time, 7, 0, 7, 200.0 / 7},
        {"dose locked at 0 cGy/h, 5 h: the missing rate 200 / 5", LockedField::DosePerFraction, 0,
         5, 40, 5},
        {"nothing to derive from", LockedField::DosePerFraction, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegimenClass course = DefaultCourse();
        course.LDRLockedField = c.lock;
        course.doseRate = c.rate;
        course.time = c.time;
        ApplyCourseType(course, CourseType::LDR, kNewUserRadionuclide);
        EXPECT_NEAR(course.doseRate, c.expectedRate, 1e-9);
        EXPECT_NEAR(course.time, c.expectedTime, 1e-9);
        EXPECT_DOUBLE_EQ(course.RxFrac, 200);
    }
}

TEST_F(CourseRulesTest, TreatedIsodoseMovesTheTotalToTheCalculationPoint) {
    RegimenClass course = DefaultCourse();
    ApplyTreatedIsodoseEdit(course, 105, kNewUserRadionuclide); // 30 x 200 x 1.05
    EXPECT_DOUBLE_EQ(course.totalDose, 6300);
    // A permanent implant's dose at the calculation point too: its initial 50 cGy/h is 45 cGy/h
    // at 90 %, 1.44 x 45 x 1425.6 = 92378.88 cGy.
    course.type = CourseType::Perm;
    ApplyTreatedIsodoseEdit(course, 90, kNewUserRadionuclide);
    EXPECT_NEAR(course.totalDose, 92378.88, 1e-6);
}

// The plan recalculation lists and sums the dose behind each course's BED, whatever total a
// document or an earlier modality left in the course.
TEST_F(CourseRulesTest, PlanRecalculationGivesEveryCourseTheTotalOfItsModality) {
    Plan plan = NewPlan();
    const Tissue tissue;
    RegimenClass& hdr = plan.courses[0];
    hdr.type = CourseType::HDR;
    hdr.numFractions = 8;
    hdr.totalDose = 17860.2;
    RegimenClass& typed = plan.courses[1];
    typed.numFractions = 25;
    typed.totalDose = 5100;
    plan.courses[2].type = CourseType{7};
    plan.courses[2].totalDose = 123;
    RecalculatePlanCourses(plan, tissue, kNewUserRadionuclide);
    EXPECT_DOUBLE_EQ(hdr.totalDose, 1600);   // 8 x 200
    EXPECT_DOUBLE_EQ(typed.totalDose, 5000); // 25 x 200
    EXPECT_DOUBLE_EQ(plan.courses[2].totalDose, 123);
}

TEST_F(CourseRulesTest, ACourseHoldsATissueSetOnlyWithAllItsValues) {
    const VelquinClass set = HeadAndNeckTissueSet();
    RegimenClass course = DefaultCourse();
    EXPECT_FALSE(HoldsTissueSet(course, set));
    InstallTissueSet(course, set);
    EXPECT_TRUE(HoldsTissueSet(course, set));
    course.Init(0, CourseStart::Defaults(0)); // a cleared course holds the defaults again
    EXPECT_FALSE(HoldsTissueSet(course, set));
    InstallTissueSet(course, set);
    course.biology.useLateRepair = false;
    EXPECT_FALSE(HoldsTissueSet(course, set));
}

// A library set is installed only whole: each of its values must be one its quantity takes as
// typed. The first value refused is named.
TEST_F(CourseRulesTest, ALibrarySetWithARefusedValueIsNamedForIt) {
    VelquinClass good;
    good.name = "Spinal cord";
    good.abRatio = 2;
    good.DT = 4;
    good.gaRatio = 5;
    good.biology.Alpha = 0.3;
    good.biology.Tpot = 5;
    good.biology.Thalf = 1.5;
    good.biology.k = 0;
    good.biology.Tk = 28;
    good.biology.TDFdPower = 1.538;
    good.biology.TDFTNPower = -0.169;
    good.biology.LateRepair = 0;
    EXPECT_EQ(TissueSetFault(good), "");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Field = double& (*)(VelquinClass&);
    const Field abRatio = [](VelquinClass& s) -> double& { return s.abRatio; };
    const Field DT = [](VelquinClass& s) -> double& { return s.DT; };
    const Field gaRatio = [](VelquinClass& s) -> double& { return s.gaRatio; };
    const Field alpha = [](VelquinClass& s) -> double& { return s.biology.Alpha; };
    const Field Tpot = [](VelquinClass& s) -> double& { return s.biology.Tpot; };
    const Field k = [](VelquinClass& s) -> double& { return s.biology.k; };
    const Field TDFTNPower = [](VelquinClass& s) -> double& { return s.biology.TDFTNPower; };
    const Field LateRepair = [](VelquinClass& s) -> double& { return s.biology.LateRepair; };
    const struct {
        Field field;
        double value;
        const char* fault;
    } cases[] = {
        {abRatio, 0, "alpha/beta = 0"},       // every BED divides by it
        {abRatio, 30.5, "alpha/beta = 30.5"}, // above the fields' 30
        {abRatio, 30, ""},
        {DT, -1, "DT = -1"},
        {gaRatio, nan, "gamma/alpha = nan"},
        {alpha, 0, "alpha = 0"}, // the repopulation rate divides by it
        {Tpot, -2, "Tpot = -2"},
        {k, -0.1, "k = -0.1"},
        {TDFTNPower, -std::numeric_limits<double>::infinity(), "TDF time exponent = -inf"},
        {LateRepair, -0.5, "late repair = -0.5"},
    };
    for (const auto& c : cases) {
        VelquinClass set = good;
        c.field(set) = c.value;
        EXPECT_EQ(TissueSetFault(set), c.fault) << c.fault;
    }
}

// A count of fractions stepped by any window's arrows. Every case starts from a new course,
// 6000 cGy in 30 fractions of 200 cGy, under the given lock.
TEST_F(CourseRulesTest, ASteppedFractionCountFollowsTheRuleOfTheCourseItIsFor) {
    using F = CourseFields;
    struct Case {
        const char* what;
        FractionCountRule rule;
        CourseType type;
        int32_t lock;
        int32_t count;
        int32_t n;
        double RxFrac;
        double total;
        unsigned changed;
    };
    const FractionCountRule plan = FractionCountRule::PlanCourse;
    const FractionCountRule esc = FractionCountRule::EquivalentCourse;
    const std::vector<Case> cases = {
        {"plan, TD lock: 6000 / 25 = 240", plan, CourseType::EBRT, LockedField::TotalDose, 25, 25,
         240, 6000, F::DosePerFraction | F::TotalDose},
        {"plan, DpF lock: 25 x 200", plan, CourseType::EBRT, LockedField::DosePerFraction, 25, 25,
         200, 5000, F::TotalDose},
        {"plan, NF lock holds the count", plan, CourseType::EBRT, LockedField::Fractions, 25, 30,
         200, 6000, F::None},
        {"plan, HDR under the TD lock like EBRT: 6000 / 20 = 300", plan, CourseType::HDR,
         LockedField::TotalDose, 20, 20, 300, 6000, F::DosePerFraction | F::TotalDose},
        {"plan, above the bound: 999 fractions, 6000 / 999", plan, CourseType::EBRT,
         LockedField::TotalDose, 5000, 999, 6000.0 / 999, 6000, F::DosePerFraction | F::TotalDose},
        {"plan, below 0: 0 fractions, nothing per fraction", plan, CourseType::EBRT,
         LockedField::TotalDose, -3, 0, 0, 0, F::DosePerFraction | F::TotalDose},
        {"equivalent course, stored as it is whatever the lock", esc, CourseType::EBRT,
         LockedField::Fractions, 25, 25, 200, 6000, F::None},
        {"equivalent course, above the bound", esc, CourseType::EBRT, LockedField::TotalDose, 5000,
         999, 200, 6000, F::None},
        {"equivalent course, below 0", esc, CourseType::EBRT, LockedField::TotalDose, -3, 0, 200,
         6000, F::None},
    };
    for (const Case& c : cases) {
        RegimenClass course = DefaultCourse();
        course.type = c.type;
        course.EBRTLockedField = c.lock;
        const unsigned changed = ApplyFractionCount(course, c.count, c.rule, kNewUserRadionuclide);
        EXPECT_EQ(course.numFractions, c.n) << c.what;
        EXPECT_NEAR(course.RxFrac, c.RxFrac, 1e-9) << c.what;
        EXPECT_NEAR(course.totalDose, c.total, 1e-9) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

TEST_F(CourseRulesTest, APlanCoursesCountIsOpenToTheArrowsUnlessLockedOrAnImplant) {
    struct Case {
        CourseType type;
        int32_t lock;
        bool editable;
    };
    const std::vector<Case> cases = {
        {CourseType::EBRT, LockedField::TotalDose, true},
        {CourseType::EBRT, LockedField::DosePerFraction, true},
        {CourseType::EBRT, LockedField::Fractions, false},
        {CourseType::SRS, LockedField::Fractions, false},
        {CourseType::SBRT, LockedField::TotalDose, true},
        {CourseType::HDR, LockedField::Fractions, false},
        // LDR counts implants under its own lock group; the fractionated lock does not hold it.
        {CourseType::LDR, LockedField::Fractions, true},
        {CourseType::Perm, LockedField::TotalDose, false},
    };
    for (const Case& c : cases) {
        RegimenClass course = DefaultCourse();
        course.type = c.type;
        course.EBRTLockedField = c.lock;
        EXPECT_EQ(FractionCountEditable(course), c.editable)
            << StoredCode(c.type) << " lock " << c.lock;
    }
}

namespace {

// The modality groups every window and page asks about, over every stored code and two codes
// outside the list (an old or damaged document may hold one: it belongs to no group).
TEST(ModalityGroupsTest, EachModalityBelongsToItsGroups) {
    struct Case {
        CourseType type;
        bool known, externalBeam, stereotactic, fractionated, givenInFractions, brachytherapy,
            implant, tissueModel;
    };
    // An LDR course is given in fractions (its implants) but is not fractionated: its lock group
    // is the dose rate's, and the reports list its fractions and dose per fraction.
    const Case cases[] = {
        {CourseType::EBRT, true, true, false, true, true, false, false, false},
        {CourseType::SRS, true, true, true, true, true, false, false, true},
        {CourseType::HDR, true, false, false, true, true, true, false, true},
        {CourseType::LDR, true, false, false, false, true, true, true, false},
        {CourseType::Perm, true, false, false, false, false, true, true, false},
        {CourseType::SBRT, true, true, true, true, true, false, false, true},
        {CourseType{-1}, false, false, false, false, false, false, false, false},
        {CourseType{6}, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StoredCode(c.type));
        EXPECT_EQ(IsKnownCourseType(c.type), c.known);
        EXPECT_EQ(IsExternalBeamType(c.type), c.externalBeam);
        EXPECT_EQ(IsStereotacticType(c.type), c.stereotactic);
        EXPECT_EQ(IsFractionatedType(c.type), c.fractionated);
        EXPECT_EQ(IsGivenInFractionsType(c.type), c.givenInFractions);
        EXPECT_EQ(IsBrachytherapyType(c.type), c.brachytherapy);
        EXPECT_EQ(IsImplantType(c.type), c.implant);
        EXPECT_EQ(IsTissueModelType(c.type), c.tissueModel);
    }
}

// The codes plan documents store for the tissue's model and the program's model.
static_assert(BEDModel::LQ == 0 && BEDModel::LQL == 1, "stored values of gTissue.acute.bedModel");
static_assert(BioModel::BED == 0 && BioModel::TDF == 1, "stored values of gTissue.bioModel");

} // namespace
