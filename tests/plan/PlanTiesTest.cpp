// Courses that tie in time, through the plan window: two that end on the same day both recover
// over the break after them, two that start on the same day after a break both show its gap,
// and two that start on the same day with different repopulation parameters are charged at one
// rate, whatever slots they are in.
#include "GuiInput.h"
#include "RecalcTestSupport.h"

#include "engine/PlanEvaluation.h"
#include "schedule/ScopedTimeZone.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>

#include <string>
#include <vector>

namespace {

struct Spec {
    CourseType type;
    int fractions;
    double dose;    // cGy
    int month, day; // of 2025, Monday to Friday from then
    double k = 0.9;
    double Tk = 21;
};

class PlanTiesTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gTissue.late.bedModel = 0;
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
    }

    // The courses in the given slots, every other slot left out, computed by the window.
    void Lay(const std::vector<Spec>& courses, const std::vector<int>& at) {
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
            Course(slot).startDate = MakeDate(2025, 1, 6);
        }
        for (size_t i = 0; i < courses.size(); ++i) {
            const auto& row = courses[i];
            RegimenClass& c = Course(at[i]);
            c.include = true;
            c.simulation = false;
            c.type = row.type;
            c.numFractions = row.fractions;
            c.RxFrac = row.dose;
            c.totalDose = row.fractions * row.dose;
            c.startDate = MakeDate(2025, row.month, row.day);
            c.biology.k = row.k;
            c.biology.Tk = row.Tk;
            c.biology.useTminus1 = true;
            c.biology.useLateRepair = true;
            c.biology.LateRepair = 1;
        }
        window_->HandleTRChanged();
    }

    ScopedTimeZone zone_{"UTC"};
};

// Late repair 1 per year; both courses before the break end on Fri 7 Feb and the HDR starts on
// Fri 21 Feb: 13 days, 13 / 365.25 = 0.035592 each. BED3: 25 x 2 x 5/3 = 83.333, 10 x 2 x 5/3 =
// 33.333, 25 x 0.5 x 7/6 = 14.583, 3 x 7 x 10/3 = 70.
// Boost: (83.333 + 33.333) x 0.964408 + 70 = 182.51 (only the later recovering gave 185.48).
// Identical dates: (83.333 + 14.583) x 0.964408 + 70 = 164.43 (167.40 or 164.95 by the at).
TEST_F(PlanTiesTest, EveryCourseThatEndsBeforeABreakRecoversOverIt) {
    struct Case {
        const char* what;
        std::vector<Spec> courses;
        const char* lateTotal;
    };
    const Case cases[] = {
        {"boost ending with the EBRT",
         {{CourseType::EBRT, 25, 200, 1, 6},
          {CourseType::EBRT, 10, 200, 1, 27},
          {CourseType::HDR, 3, 700, 2, 21}},
         "182.51"},
        {"identical dates",
         {{CourseType::EBRT, 25, 200, 1, 6},
          {CourseType::EBRT, 25, 50, 1, 6},
          {CourseType::HDR, 3, 700, 2, 21}},
         "164.43"},
    };
    const std::vector<std::vector<int>> layouts = {{0, 1, 2}, {1, 0, 2}, {6, 3, 0}};
    gui::Click(window_->Control<QRadioButton>("LateBtn"));
    Settle();
    ASSERT_FALSE(gAcute);
    for (const Case& c : cases) {
        for (const std::vector<int>& at : layouts) {
            SCOPED_TRACE(::testing::Message()
                         << c.what << ", at " << at[0] + 1 << " " << at[1] + 1 << " " << at[2] + 1);
            Lay(c.courses, at);
            EXPECT_EQ(CourseCell(at[0], 12), "0.036");
            EXPECT_EQ(CourseCell(at[1], 12), "0.036");
            EXPECT_EQ(CourseCell(at[2], 12), "0.000");
            EXPECT_NEAR(Course(at[0]).LateRC, 13 / 365.25, 1e-12);
            EXPECT_NEAR(Course(at[1]).LateRC, 13 / 365.25, 1e-12);
            EXPECT_EQ(CourseCell(at[2], 13), "13");
            EXPECT_EQ(TotalsCell(11), c.lateTotal);
        }
    }
}

// EBRT 10 x 200 6-17 Jan (12 days); EBRT 10 x 200 3-14 Feb (12 days) and HDR 3 x 700 3-5 Feb
// (3 days) both start after the 16 days 18 Jan-2 Feb. TDF (d^1.538 x 0.001 n x (T/n)^-0.169,
// T = days + gap): 34.593 x (12/10)^-0.169 = 33.543; 34.593 x (28/10)^-0.169 = 29.068;
// 71.266 x (19/3)^-0.169 = 52.168; total 114.78 in both layouts (133.88 and 119.25 when the
// later slot took gap 0).
TEST_F(PlanTiesTest, CoursesThatStartTogetherAfterABreakBothShowItsGap) {
    const std::vector<Spec> courses = {{CourseType::EBRT, 10, 200, 1, 6},
                                       {CourseType::EBRT, 10, 200, 2, 3},
                                       {CourseType::HDR, 3, 700, 2, 3}};
    const std::vector<std::vector<int>> layouts = {{0, 1, 2}, {0, 2, 1}, {2, 1, 0}};
    for (const std::vector<int>& at : layouts) {
        SCOPED_TRACE(::testing::Message()
                     << "at " << at[0] + 1 << " " << at[1] + 1 << " " << at[2] + 1);
        gui::ChoosePopupRow(window_->Control<QComboBox>("BioModelMenu"), 0);
        Lay(courses, at);
        EXPECT_EQ(CourseCell(at[0], 13), "0");
        EXPECT_EQ(CourseCell(at[1], 13), "16");
        EXPECT_EQ(CourseCell(at[2], 13), "16");
        gui::ChoosePopupRow(window_->Control<QComboBox>("BioModelMenu"), 1);
        Settle();
        ASSERT_EQ(gTissue.bioModel, BioModel::TDF);
        EXPECT_EQ(CourseCell(at[1], 10), "29.07  ");
        EXPECT_EQ(CourseCell(at[2], 10), "52.17  ");
        EXPECT_EQ(TotalsCell(10), "114.78");
    }
}

// 30 x 200 cGy 6 Jan-14 Feb (k 0.1, Tk 28; T - 1 = 39) and 25 x 200 cGy 6 Jan-7 Feb (k 0.9,
// Tk 21; T - 1 = 32) from the same day: the plan's days 21 to 39 are charged at the larger k from
// the earlier kick-off, 0.9 x 18 = 16.2 Gy, all of it the longer course's. In slot order it was
// 0.1 x 11 = 1.1 or 0.9 x 11 + 0.1 x 7 = 10.6. Acute 72 + 60 - 16.2 = 115.80.
TEST_F(PlanTiesTest, CoursesThatStartTogetherAreChargedAtOneRate) {
    const std::vector<Spec> courses = {{CourseType::EBRT, 30, 200, 1, 6, 0.1, 28},
                                       {CourseType::EBRT, 25, 200, 1, 6, 0.9, 21}};
    for (const std::vector<int>& at : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "at " << at[0] + 1 << " " << at[1] + 1);
        Lay(courses, at);
        EXPECT_EQ(CourseCell(at[0], 12), "-16.20");
        EXPECT_EQ(CourseCell(at[1], 12), "0.00");
        EXPECT_EQ(TotalsCell(12), "-16.20");
        EXPECT_EQ(TotalsCell(10), "115.80");
    }
    // The list says which rate it charges, over the Repop. column, and how it counts the gap.
    const QString repop =
        window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(12)->toolTip();
    EXPECT_TRUE(repop.contains(QStringLiteral("largest k among them, from the earliest kick-off")))
        << repop.toStdString();
    const QString gap =
        window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(13)->toolTip();
    EXPECT_TRUE(gap.contains(QStringLiteral("courses that start before this course")))
        << gap.toStdString();
}

} // namespace
