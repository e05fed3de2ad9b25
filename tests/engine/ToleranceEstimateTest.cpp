// The tolerance table's arithmetic: the Poisson NTCP fit, the tolerance-dose BED, the caption,
// the tolerance course and the tolerance file's text read back by the start-up reader. Expected
// values are worked out from the formulas in the comments.
#include "engine/ToleranceEstimate.h"

#include "EngineTestSupport.h"
#include "state/ToleranceFileReader.h"
#include "support/ToleranceEntries.h"
#include "support/UserRadionuclides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// The plan and tissue are the test's own: a new plan and the default tissue.
class ToleranceEstimateTest : public ModelTest {
protected:
    Plan plan_ = NewPlan();
    ::Tissue tissue_;

    // An entry whose 1/3 TD5/5 is 4500 cGy and 1/3 TD50/5 6000 cGy, alpha/beta 3.
    static ToleranceClass Lung() {
        ToleranceClass e = ToleranceEntry("Lung", 3, 6, {0.02, 0.03, 0.04, 0},
                                          {4500, 3000, 1750, 0}, {6000, 5000, 2450, 0});
        e.endpoint = "Pneumonitis";
        return e;
    }
    // 25 x 180 cGy external beam: the reference course of 4500 cGy at 180 cGy per fraction.
    static RegimenClass Course(double dpf = 180, int32_t n = 25,
                               CourseType type = CourseType::EBRT) {
        RegimenClass c = DefaultCourse();
        c.type = type;
        c.numFractions = n;
        c.RxFrac = dpf;
        c.totalDose = dpf * n;
        return c;
    }
    static NTCPTissue Tissue() { return NTCPTissue{0, true, 180}; }
};

TEST_F(ToleranceEstimateTest, ReferenceCourseHasExactlyTheProbabilityOfItsColumn) {
    // Column 5: 4500 cGy = 25 x 180, BED = 25 * 1.8 * (1 + 1.8/3) = 72.00 Gy(3).
    // Column 8: 6000 cGy = 33 x 181.82 (6000/180 = 33.3, truncated); the active course is the
    // same 33 x 6000/33, so its effect is the reference effect and NTCP is p = 50 %.
    struct Case {
        int32_t column;
        RegimenClass course;
        double p;
    };
    for (const Case& c : {Case{5, Course(), 0.05}, Case{8, Course(6000.0 / 33, 33), 0.5}}) {
        const NTCPEstimate est = EstimateNTCP(c.course, Lung(), c.column, Tissue(), 0, tissue_,
                                              kNewUserRadionuclide, plan_);
        ASSERT_EQ(est.status, NTCPStatus::Estimated) << c.column;
        EXPECT_NEAR(est.courseNTCP, c.p, 1e-15) << c.column;
        EXPECT_NEAR(est.courseEffect, est.referenceEffect, 1e-12);
    }
    const NTCPEstimate est =
        EstimateNTCP(Course(), Lung(), 5, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_NEAR(est.referenceEffect, 72.0, 1e-12);
    EXPECT_EQ(est.referenceFractions, 25);
    EXPECT_DOUBLE_EQ(est.referenceDpF, 180.0);
}

TEST_F(ToleranceEstimateTest, FitAndScaledRowsFollowThePoissonModel) {
    // alpha 0.02: N0 = -ln 0.05 * e^(0.02 * 72) = 2.995732 * 4.220696 = 12.64407.
    // Row 10 (50 %): 25 x 90 cGy, E = 25 * 0.9 * (1 + 0.3) = 29.25 Gy,
    // NTCP = 0.05 ^ e^(-0.02 (29.25 - 72)) = 0.05 ^ 2.35130 = 0.00087255.
    const NTCPEstimate est =
        EstimateNTCP(Course(), Lung(), 5, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_NEAR(est.N0, 12.6440747, 1e-6);
    const NTCPRow& row = est.rows[10];
    EXPECT_DOUBLE_EQ(row.level, 50.0);
    EXPECT_NEAR(row.totalDose, 2250.0, 1e-9);
    EXPECT_EQ(row.fractions, 25);
    EXPECT_NEAR(row.txDpF, 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(row.alphaBeta, 3.0);
    EXPECT_NEAR(row.effect, 29.25, 1e-9);
    EXPECT_NEAR(row.ntcp, 0.00087255216, 1e-10);
    EXPECT_DOUBLE_EQ(est.rows[19].level, 5.0);
    EXPECT_NEAR(est.rows[19].txDpF, 9.0, 1e-9);
    // Probabilities fall as the dose per fraction falls.
    for (std::size_t i = 1; i < est.rows.size(); ++i) {
        EXPECT_LT(est.rows[i].ntcp, est.rows[i - 1].ntcp) << i;
    }
    EXPECT_EQ(est.sentence,
              "For a/b=3.00 Gy, if 5%/5yr tolerance for 1/3 Lung=4500 cGy in 25 fractions of 180.0 "
              "cGy and BED=72.00 Gy(3.00) then N0=12.64. A course of 4500 cGy in 25 fractions of "
              "180.0 cGy has BED=72.00 Gy(3.00) so NTCP=5.00%");
}

TEST_F(ToleranceEstimateTest, AlphaZeroGivesPInEveryRowAndHugeAlphaStaysFinite) {
    ToleranceClass flat = Lung();
    flat.alpha = {0, 0, 0, 0};
    for (const NTCPRow& row :
         EstimateNTCP(Course(240, 30), flat, 8, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_)
             .rows) {
        EXPECT_DOUBLE_EQ(row.ntcp, 0.5);
    }
    // alpha 50: N0 = 3.0 * e^3600 does not fit in a double: shown as such and stored as 0.
    ToleranceClass steep = Lung();
    steep.alpha = {50, 50, 50, 0};
    const NTCPEstimate est =
        EstimateNTCP(Course(), steep, 5, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_TRUE(est.N0Overflow);
    EXPECT_EQ(est.N0, 0.0);
    EXPECT_NEAR(est.courseNTCP, 0.05, 1e-15);
    EXPECT_EQ(est.rows[19].ntcp, 0.0);
    EXPECT_NE(est.sentence.find("N0=too large to show."), std::string::npos);
    RegimenClass course = Course();
    StoreNTCP(course, est);
    EXPECT_EQ(course.NTCP_N0, 0.0);
    EXPECT_NEAR(course.NTCP, 0.05, 1e-15);
    EXPECT_EQ(course.NTCP_comment, "1/3");
}

TEST_F(ToleranceEstimateTest, LessThanOneFractionOrNoDoseDependenceGivesNoEstimate) {
    ToleranceClass tiny = Lung();
    tiny.TD5_5[0] = 100; // 100 / 180 = 0.56: no whole fraction
    EXPECT_EQ(
        EstimateNTCP(Course(), tiny, 5, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_).status,
        NTCPStatus::LessThanOneFraction);
    EXPECT_EQ(EstimateNTCP(Course(), Lung(), 5, NTCPTissue{0, true, 0}, 0, tissue_,
                           kNewUserRadionuclide, plan_)
                  .status,
              NTCPStatus::LessThanOneFraction);
    EXPECT_EQ(EstimateNTCP(Course(180, 25, CourseType::Perm), Lung(), 5, Tissue(), 0, tissue_,
                           kNewUserRadionuclide, plan_)
                  .status,
              NTCPStatus::NoDoseDependence);
    EXPECT_EQ(EstimateNTCP(Course(180, 25, CourseType::LDR), Lung(), 5, Tissue(), 1, tissue_,
                           kNewUserRadionuclide, plan_)
                  .status,
              NTCPStatus::NoDoseDependence);
    RegimenClass course = Course();
    course.NTCP = 0.25;
    StoreNTCP(course,
              EstimateNTCP(Course(), tiny, 5, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_));
    EXPECT_EQ(course.NTCP, 0.25);
}

TEST_F(ToleranceEstimateTest, EffectByModality) {
    // HDR under the late LQ-L model, DT automatic = 2 * 3 = 6 Gy, tangent slope
    // gamma/alpha = 1 * (1 + 2 * 6 / 3) = 5: 5 x 7 Gy gives 5 * [6 (1 + 6/3) + (7 - 6) * 5] = 115.
    tissue_.late.autoGammaAlpha = true;
    EXPECT_NEAR(EstimateNTCP(Course(700, 5, CourseType::HDR), Lung(), 5, NTCPTissue{1, true, 180},
                             0, tissue_, kNewUserRadionuclide, plan_)
                    .courseEffect,
                115.0, 1e-9);
    // The same course under LQ: 5 * 7 * (1 + 7/3) = 116.667.
    EXPECT_NEAR(EstimateNTCP(Course(700, 5, CourseType::HDR), Lung(), 5, Tissue(), 0, tissue_,
                             kNewUserRadionuclide, plan_)
                    .courseEffect,
                116.6666667, 1e-6);
    // A modality outside 0 to 5 has effect 0 for both courses: every row shows p.
    for (const NTCPRow& row : EstimateNTCP(Course(180, 25, CourseType{9}), Lung(), 5, Tissue(), 0,
                                           tissue_, kNewUserRadionuclide, plan_)
                                  .rows) {
        EXPECT_EQ(row.effect, 0.0);
        EXPECT_DOUBLE_EQ(row.ntcp, 0.05);
    }
}

TEST_F(ToleranceEstimateTest, ActiveCourseIsLeftToTheLastBit) {
    RegimenClass course = Course(181.3, 27);
    course.totalDose = 4895.123456789; // not dose per fraction x fractions: must stay as it is
    const RegimenClass before = course;
    (void)EstimateNTCP(course, Lung(), 6, Tissue(), 0, tissue_, kNewUserRadionuclide, plan_);
    EXPECT_EQ(std::memcmp(&course.totalDose, &before.totalDose, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&course.RxFrac, &before.RxFrac, sizeof(double)), 0);
    EXPECT_EQ(course.numFractions, before.numFractions);
    EXPECT_EQ(course.NTCP, before.NTCP);
}

TEST_F(ToleranceEstimateTest, ToleranceDoseBED) {
    // 4500 at 180: 25 x 1.8 Gy, 45 * 1.6 = 72.00. 5000 at 180: 27 x 185.19 cGy,
    // 50 * (1 + 1.85185 / 3) = 80.864. alpha/beta 0: the dose in Gy. 100 cGy: no fraction.
    struct Case {
        double dose, ab, dpf;
        std::optional<double> bed;
    };
    for (const Case& c : {Case{4500, 3, 180, 72.0}, Case{5000, 3, 180, 80.8641975},
                          Case{4500, 0, 180, 45.0}, Case{100, 3, 180, std::nullopt},
                          Case{0, 3, 180, std::nullopt}, Case{4500, 3, 0, std::nullopt}}) {
        const auto bed = ToleranceDoseBED(c.dose, c.ab, c.dpf, tissue_, plan_);
        ASSERT_EQ(bed.has_value(), c.bed.has_value()) << c.dose;
        if (bed) {
            EXPECT_NEAR(*bed, *c.bed, 1e-6) << c.dose;
        }
    }
}

TEST_F(ToleranceEstimateTest, ColumnsCaptionsAndCourseTitles) {
    EXPECT_EQ(ClampToleranceColumn(3), 5);
    EXPECT_EQ(ClampToleranceColumn(12), 10);
    EXPECT_EQ(ClampToleranceColumn(7), 7);
    std::vector<ToleranceClass> items{Lung()};
    items[0].organ = "Liver";
    items[0].TD50_5[2] = 4000;
    EXPECT_EQ(ToleranceSelectionText(items, 0, 5), "5%/5yr tolerance to 1/3 of Liver = 4500 cGy");
    EXPECT_EQ(ToleranceSelectionText(items, 0, 10), "50%/5yr tolerance to Whole Liver = 4000 cGy");
    for (auto [index, column] : {std::pair{-1, 5}, {1, 5}, {0, 4}, {0, 11}}) {
        EXPECT_EQ(ToleranceSelectionText(items, index, column), "please select a tolerance dose");
    }

    // 6000 at 180: 33 fractions (33.3 truncated) of 181.818 cGy.
    RegimenClass course = Course(350, 10, CourseType::HDR);
    course.simulation = true;
    course.BID = true;
    course.RBE = 1.7;
    course.doseTxPct = 80;
    ASSERT_TRUE(MakeToleranceCourse(course, items[0], 8, 180));
    EXPECT_EQ(course.name, "TD 50%/5yr to 1/3 of Liver");
    EXPECT_EQ(course.type, CourseType::EBRT);
    EXPECT_EQ(course.RBE, 1.0);
    EXPECT_EQ(course.numFractions, 33);
    EXPECT_DOUBLE_EQ(course.RxFrac, 6000.0 / 33);
    EXPECT_EQ(course.totalDose, 6000.0);
    EXPECT_FALSE(course.simulation || course.BID);
    EXPECT_EQ(course.doseTxPct, 100.0);
    EXPECT_EQ(course.TxDaysPerWk, 5);
    EXPECT_EQ(course.biology.Alpha, 0.02);
    EXPECT_EQ(course.EBRTLockedField, 0);
    EXPECT_FALSE(course.dayEnabled[0] || course.dayEnabled[6]);
    EXPECT_TRUE(course.dayEnabled[1] && course.dayEnabled[5]);
    ASSERT_TRUE(MakeToleranceCourse(course, items[0], 10, 180));
    EXPECT_EQ(course.name, "TD 50%/5yr to Whole Liver");

    items[0].TD5_5[0] = 100;
    const RegimenClass before = course;
    EXPECT_FALSE(MakeToleranceCourse(course, items[0], 5, 180));
    EXPECT_FALSE(MakeToleranceCourse(course, items[0], 11, 180));
    EXPECT_EQ(course.name, before.name);
    EXPECT_EQ(course.totalDose, before.totalDose);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "every line ends with a line feed";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\r'), std::string::npos);
        start = end + 1;
    }
    return lines;
}

TEST_F(ToleranceEstimateTest, FileTextReadsBackThroughTheStartUpReader) {
    std::vector<ToleranceClass> items(10, Lung());
    items[1].organ = "Brain";
    items[1].TD50_comment[1] = "Half"; // only a later label differs: the comment line is needed
    items[2].abRatio = -1.5;           // a negative value keeps its sign
    items[3].alpha = {0.35, 0.00004, 100, 0};
    items[9].organ = "Cord";
    items[9].TD5_comment = {"5 cm", "10 cm", "20 cm", ""};

    const std::string text = ToleranceFileText(items, 190);
    std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "VelquinTolerance\tnormal tissue tolerance doses for Velquin");
    EXPECT_EQ(lines[5], "version\t190");
    EXPECT_EQ(lines[6], "numItems\t10");
    EXPECT_EQ(lines.back().rfind("*item10\tCord", 0), 0u);
    EXPECT_EQ(lines.size(), 7u + 10u * 2u); // every entry with its comment line

    const std::vector<ToleranceClass> back =
        ParseToleranceLines(std::vector<std::string>(lines.begin() + 1, lines.end()));
    ASSERT_EQ(back.size(), 10u);
    EXPECT_EQ(back[1].TD50_comment[1], "Half");
    EXPECT_EQ(back[1].TD5_comment[0], "1/3");
    EXPECT_EQ(back[2].abRatio, -1.5);
    EXPECT_DOUBLE_EQ(back[3].alpha[0], 0.35);
    EXPECT_DOUBLE_EQ(back[3].alpha[1], 0.0); // rounded to the file's four decimals
    EXPECT_DOUBLE_EQ(back[3].alpha[2], 100.0);
    EXPECT_EQ(back[9].TD5_comment[1], "10 cm");
    EXPECT_DOUBLE_EQ(back[0].TD5_5[0], 4500.0);
    EXPECT_DOUBLE_EQ(back[0].TD50_5[2], 2450.0);
    EXPECT_EQ(back[0].organ, "Lung");
    EXPECT_EQ(back[0].endpoint, "Pneumonitis");

    // An empty table: the seven opening lines, an empty count, an empty table read back.
    const std::vector<std::string> empty = Lines(ToleranceFileText({}, 190));
    ASSERT_EQ(empty.size(), 7u);
    EXPECT_EQ(empty[6], "numItems\t");
    EXPECT_TRUE(
        ParseToleranceLines(std::vector<std::string>(empty.begin() + 1, empty.end())).empty());
}

} // namespace
