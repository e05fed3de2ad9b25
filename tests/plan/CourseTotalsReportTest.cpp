// The printed plan report shows the total dose behind each course's BED once the course rules
// and the plan recalculation have run: a modality change or a truncated fraction count never
// leaves an earlier total on the page.
#include "PlanReportTestSupport.h"

#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "settings/PrefsClass.h"
#include "support/UserRadionuclides.h"

using CourseTotalsReport = PlanReportFixture;

TEST_F(CourseTotalsReport, EveryModalityChangePrintsTheTotalOfTheNewModality) {
    struct Case {
        const char* what;
        CourseType from;
        CourseType to;
        QString cell;
    };
    // 8 x 200 cGy; the permanent implant's total is 1.44 x 8.7 x 1425.6 = 17859.9 cGy.
    const std::vector<Case> cases = {
        {"Perm to HDR: 8 x 200", CourseType::Perm, CourseType::HDR, "1600.0 cGy"},
        {"Perm to EBRT", CourseType::Perm, CourseType::EBRT, "1600.0 cGy"},
        {"Perm to SBRT", CourseType::Perm, CourseType::SBRT, "1600.0 cGy"},
        {"Perm to LDR: 8 implants of 200", CourseType::Perm, CourseType::LDR, "1600.0 cGy"},
        {"EBRT to Perm", CourseType::EBRT, CourseType::Perm, "17859.9 cGy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitGlobals();
        RegimenClass& course = Include(0, c.from);
        course.numFractions = 8;
        course.doseRate = 8.7;
        course.totalDose = 17860.2; // what the course held before
        ApplyCourseType(course, c.to, kNewUserRadionuclide);
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        const auto page = Record(1, 1);
        EXPECT_TRUE(page->Has(c.cell)) << c.cell.toStdString();
    }
}

// With the total locked at 6000, 180 cGy per fraction gives 33 fractions: 5940.0 cGy printed.
TEST_F(CourseTotalsReport, LockedTotalPrintsFractionsTimesDosePerFraction) {
    RegimenClass& course = Include(0);
    ApplyDosePerFractionEdit(course, 180, kNewUserRadionuclide);
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    const auto page = Record(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("5940.0 cGy")));
}
