// The single courses equivalent to the plan, as the graph draws them and as the equivalent
// single course is solved, count the courses the plan counts: a simulation brings no late
// recovery to the course before it.

#include "GraphsTestSupport.h"

#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "engine/PlotMath.h"
#include "graphs/Graphs.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"
#include "state/NoonDates.h"

#include <cmath>
#include <vector>

namespace {

using Kind = RecordingSurface::Kind;

class EquivalentCurvesTest : public GraphsTest {
protected:
    // One course of 30 x 200 cGy Monday to Friday from Mon 6 Jan 2025 (last fraction Fri 14 Feb,
    // 40 days, T - 1 = 39), k 0.9 from day 28, late repair 0.5 per year; an included simulation
    // 146 days after its end (day 40 + 146 = day 186, Fri 11 Jul). The plan counts no course
    // after the first, so its late total is 100 (no recovery) and its acute total 72 - 0.9 x
    // (39 - 28) = 62.1.
    void MakePlan() {
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gPlan.courses[static_cast<size_t>(slot)];
            c.Init(slot, CourseStart::OfProgram(slot, gPrefs));
            c.include = false;
            c.startDate = MakeDate(2025, 1, 6);
            c.biology.k = 0.9;
            c.biology.Tk = 28;
            c.biology.useTminus1 = true;
            c.biology.useLateRepair = true;
            c.biology.LateRepair = 0.5;
        }
        gPlan.courses[0].include = true;
        gPlan.courses[1].include = true;
        gPlan.courses[1].simulation = true;
        gPlan.courses[1].startDate = MakeDate(2025, 7, 11);
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
        gPlan.courseIndex = 0;
        RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    }

    ScopedTimeZone zone_{"UTC"};
};

// At the plan's own 30 fractions both curves give back the plan's 200 cGy: the acute one from
// (62.1 + 9.9) / 30 = 2.4 = d + d^2/10, the late one from 100 / 30 = d + d^2/3. Counting the
// simulation it gave 1.5 x (-1 + sqrt(1 + 4/3 x 100 / (1 - 0.19986) / 30)) = 234.03 cGy.
TEST_F(EquivalentCurvesTest, TheGraphGivesBackThePlanAtItsOwnFractions) {
    MakePlan();
    ASSERT_EQ(gPlan.courses[0].numDays, 40);
    ASSERT_NEAR(gPlan.totalLateBED, 100, 1e-9);
    ASSERT_NEAR(gPlan.totalAcuteBED, 62.1, 1e-9);

    // Fractions 20 to 40 on a y range of 0 to 400 cGy: every point inside the plot, so the
    // ninth segment of each curve ends at 30 fractions.
    gGraph.firstF = 20;
    gGraph.numF = 40;
    gGraph.yRangeAuto = false;
    gGraph.lowBED = 0;
    gGraph.hiBED = 400;
    gGraph.plotAcute = true;
    gGraph.plotLate = true;
    gGraph.acute.heavy = false;
    gGraph.late.heavy = false;
    gGraph.acute.dashed = false;
    gGraph.late.dashed = false;
    ASSERT_FALSE(gGraph.acute.colour == gGraph.late.colour);
    RecordingSurface g;
    DrawESCPlot(g, 0, 0, 450, 450);
    std::vector<RecordingSurface::Op> acute;
    std::vector<RecordingSurface::Op> late;
    for (const RecordingSurface::Op& op : g.ClippedLines()) {
        if (op.color == gGraph.acute.colour) {
            acute.push_back(op);
        } else if (op.color == gGraph.late.colour) {
            late.push_back(op);
        }
    }
    ASSERT_EQ(acute.size(), 20U);
    ASSERT_EQ(late.size(), 20U);
    const auto dose = [](const RecordingSurface::Op& op) {
        return 400 * (op.clipH - op.y2) / op.clipH;
    };
    EXPECT_NEAR(dose(acute[9]), 200, 1e-6);
    EXPECT_NEAR(dose(late[9]), 200, 1e-6);

    const PlotSeries s = EquivalentCourseSeries(gPlan.courses[0], 30, 30, gPlan.totalAcuteBED,
                                                gPlan.totalLateBED, gTissue, gPlan);
    ASSERT_EQ(s.b.size(), 1U);
    EXPECT_NEAR(s.a[0], 200, 1e-9);
    EXPECT_NEAR(s.b[0], 200, 1e-9);
}

// The equivalent single course of 30 fractions over the same dates, solved for the plan's late
// total, is the plan's own course again.
TEST_F(EquivalentCurvesTest, TheEquivalentCourseCountsTheCoursesThePlanCounts) {
    MakePlan();
    RegimenClass& esc = gESCCourse;
    esc.Init(0, CourseStart::OfProgram(0, gPrefs));
    esc.type = CourseType::EBRT;
    esc.numFractions = 30;
    esc.matchTR = true;
    esc.autoStart = true;
    esc.biology.useLateRepair = true;
    esc.biology.LateRepair = 0.5;
    gAcute = false;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_EQ(esc.LateRC, 0);
    EXPECT_NEAR(esc.RxFrac, 200, 1e-9);
    EXPECT_NEAR(esc.LateBED, 100, 1e-9);
}

} // namespace
