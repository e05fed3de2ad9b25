// Time across several courses, through the plan window: gaps from the course that precedes in
// time, repopulation counted once over the plan's overall time and shared out in date order,
// late recovery over the same gaps, and no BED below 0.
#include "GuiInput.h"
#include "RecalcTestSupport.h"

#include "engine/PlanEvaluation.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"

#include <QCheckBox>
#include <QComboBox>

#include <array>
#include <cmath>
#include <tuple>

namespace {

class PlanTimeTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
        }
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gTissue.late.bedModel = 0;
        gTissue.bioModel = BioModel::BED;
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = Course(slot);
            c.biology.k = 0.9;
            c.biology.Tk = 21;
            c.biology.useTminus1 = true;
            c.biology.useLateRepair = true;
            c.biology.LateRepair = 1;
        }
    }

    // An included course treated every day of the week from `start`.
    void Daily(int slot, CourseType type, int fractions, double dose, DateTime start) {
        RegimenClass& c = Course(slot);
        c.include = true;
        c.simulation = false;
        c.type = type;
        c.numFractions = fractions;
        c.RxFrac = dose;
        c.totalDose = fractions * dose;
        c.startDate = start;
        for (int day = 0; day < 7; ++day) {
            c.SetDayEnabled(day, true, gPrefs.dayEnabled);
        }
        c.TxDaysPerWk = 7;
    }

    // The slots of the four courses of the plan below, in date order: EBRT, EBRT, HDR, EBRT.
    struct Slots {
        int first, resumed, boost, last;
    };
    // EBRT 9 x 200 cGy 16-24 Dec 2025, EBRT 30 x 200 cGy 31 Dec-29 Jan, HDR 3 x 700 cGy
    // 1-3 Feb 2026, EBRT 3 x 300 cGy 8-10 Feb.
    void FourCourses(const Slots& s) {
        Daily(s.first, CourseType::EBRT, 9, 200, MakeDate(2025, 12, 16));
        Daily(s.resumed, CourseType::EBRT, 30, 200, MakeDate(2025, 12, 31));
        Daily(s.boost, CourseType::HDR, 3, 700, MakeDate(2026, 2, 1));
        Daily(s.last, CourseType::EBRT, 3, 300, MakeDate(2026, 2, 8));
        window_->HandleTRChanged();
        ASSERT_EQ(Course(s.first).numDays, 9);
        ASSERT_EQ(Course(s.resumed).numDays, 30);
        ASSERT_EQ(Course(s.boost).numDays, 3);
        ASSERT_EQ(Course(s.last).numDays, 3);
    }

    ScopedTimeZone zone_{"UTC"};
};

// Day 0 is 16 Dec. First course days 0-8, resumed 15-44, boost 47-49, last 54-56.
// Gaps (days without treatment after the course before in time): 0; 25-30 Dec = 6; 30-31 Jan = 2;
// 4-7 Feb = 4.
// Overall time 57 days, T - 1 = 56; kick-off on day 21: 0.9 x (56 - 21) = 31.5 Gy, charged
// once. Shares (end of the previous course's T to the course's own, beyond day 21):
// first ends day 8 < 21: 0; resumed 21..44 = 23 days = 20.7; boost 44..49 = 5 days = 4.5;
// last 49..56 = 7 days = 6.3. Sum 31.5.
// BED10 before correction: 9 x 2 x 1.2 = 21.6; 30 x 2 x 1.2 = 72; 3 x 7 x 1.7 = 35.7;
// 3 x 3 x 1.3 = 11.7; sum 141.0, less 31.5 = 109.5.
// Late recovery (1 per year) over the gap after each course: first 6/365.25, resumed
// 2/365.25, boost 4/365.25, last 0. BED3: 9 x 2 x (1 + 2/3) = 30; 30 x 2 x 5/3 = 100;
// 3 x 7 x (1 + 7/3) = 70; 3 x 3 x 2 = 18.
TEST_F(PlanTimeTest, RepopulationAndGapsFollowTheCalendarWhateverTheSlots) {
    const Slots arrangements[] = {
        {0, 4, 1, 5}, // the HDR boost in slot 2, the course it follows in slot 5
        {0, 4, 6, 5}, // the boost moved to slot 7
        {7, 2, 3, 0}, // the last course in slot 1, the first in slot 8
        {3, 1, 2, 0},
    };
    for (const Slots& s : arrangements) {
        SCOPED_TRACE(::testing::Message() << s.first << s.resumed << s.boost << s.last);
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
        }
        FourCourses(s);
        const auto row = [&](int slot, int column) { return CourseCell(slot, column); };
        // Gap column
        EXPECT_EQ(row(s.first, 13), "0");
        EXPECT_EQ(row(s.resumed, 13), "6");
        EXPECT_EQ(row(s.boost, 13), "2");
        EXPECT_EQ(row(s.last, 13), "4");
        // Repop. column and acute BED
        EXPECT_EQ(row(s.first, 12), "0.00");
        EXPECT_EQ(row(s.resumed, 12), "-20.70");
        EXPECT_EQ(row(s.boost, 12), "-4.50");
        EXPECT_EQ(row(s.last, 12), "-6.30");
        EXPECT_EQ(row(s.first, 10), "21.60  LQ");
        EXPECT_EQ(row(s.resumed, 10), "51.30  LQ");
        EXPECT_EQ(row(s.boost, 10), "31.20  LQ");
        EXPECT_EQ(row(s.last, 10), "5.40  LQ");
        EXPECT_EQ(TotalsCell(12), "-31.50");
        EXPECT_EQ(TotalsCell(10), "109.50");
        EXPECT_NEAR(gPlan.totalAcuteBED, 109.5, 1e-9);
        EXPECT_NEAR(gPlan.totalAcutePC, 31.5, 1e-9);
        const double late =
            30 * (1 - 6 / 365.25) + 100 * (1 - 2 / 365.25) + 70 * (1 - 4 / 365.25) + 18;
        EXPECT_NEAR(gPlan.totalLateBED, late, 1e-9);
        EXPECT_NEAR(Course(s.first).LateRC, 6 / 365.25, 1e-12);
        EXPECT_NEAR(Course(s.resumed).LateRC, 2 / 365.25, 1e-12);
        EXPECT_NEAR(Course(s.boost).LateRC, 4 / 365.25, 1e-12);
        EXPECT_EQ(Course(s.last).LateRC, 0);
        EXPECT_FALSE(BEDShows(QString::fromLatin1(kRepopulationCappedText)));
    }
}

// A boost given inside a longer course follows no break: neither its gap nor the late recovery
// after it counts days while the longer course goes on, and it shares no repopulation.
// Long course 40 x 200 cGy from 1 Dec 2025 (days 0-39), boost 5 x 300 cGy on days 10-14, in
// slots in either order. T - 1 = 39, kick-off day 21: 0.9 x 18 = 16.2 Gy, all of it the long
// course's. A last course of 1 x 200 cGy on day 49 (19 Jan) follows a gap of 40..48 = 9 days,
// recovered by the long course; its share 39..49 = 10 days = 9.0.
TEST_F(PlanTimeTest, AConcomitantBoostTakesNoGapAndNoShare) {
    const std::array<std::array<int, 3>, 2> orders = {{{0, 1, 2}, {2, 0, 1}}};
    for (const std::array<int, 3>& order : orders) {
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
        }
        Daily(order[0], CourseType::EBRT, 40, 200, MakeDate(2025, 12, 1));
        Daily(order[1], CourseType::EBRT, 5, 300, MakeDate(2025, 12, 11));
        Daily(order[2], CourseType::EBRT, 1, 200, MakeDate(2026, 1, 19));
        window_->HandleTRChanged();
        EXPECT_EQ(Course(order[1]).gap, 0);
        EXPECT_EQ(Course(order[2]).gap, 9);
        EXPECT_NEAR(Course(order[0]).AcutePC, 16.2, 1e-9);
        EXPECT_EQ(Course(order[1]).AcutePC, 0);
        EXPECT_NEAR(Course(order[2]).AcutePC, 9.0, 1e-9);
        EXPECT_EQ(Course(order[1]).LateRC, 0);
        EXPECT_NEAR(Course(order[0]).LateRC, 9 / 365.25, 1e-12);
        // 96 + 19.5 + 2.4 - 25.2
        EXPECT_NEAR(gPlan.totalAcuteBED, 96 + 19.5 + 2.4 - 25.2, 1e-9);
    }
}

// A simulation is no treatment: included in the plan, it moves neither the plan's first day nor
// the break before the course it prepares. Simulation 1 x 200 cGy on Mon 6 Jan 2025; treatment
// 30 x 200 cGy Monday to Friday from Mon 13 Jan to Fri 21 Feb 2025, 40 days, T - 1 = 39.
// Kick-off on the treatment's day 21 (k 0.9): 0.9 x (39 - 21) = 16.20 Gy; acute BED
// 30 x 2 x (1 + 2/10) = 72 - 16.20 = 55.80 Gy10; no gap. TDF: 200^1.538 = e^(1.538 x 5.298317)
// = 3459.27, 10^-3 x 30 x 3459.27 = 103.778, (40/30)^-0.169 = e^(-0.169 x 0.287682) = 0.952545:
// 98.85. The simulation's own figures count in no total.
// Counted in the plan's time line it would start the plan a week earlier, with a gap of 6
// (Tue 7 Jan to Sun 12 Jan): 0.9 x (39 + 7 - 21) = 22.50 Gy, 72 - 22.50 = 49.50 Gy10, and TDF
// (46/30)^-0.169 = e^(-0.169 x 0.427444) = 0.930309, 103.778 x 0.930309 = 96.55.
TEST_F(PlanTimeTest, AnIncludedSimulationIsNoPartOfThePlansTime) {
    struct Slots {
        int simulation, treatment;
    };
    for (const Slots s : {Slots{0, 1}, Slots{1, 0}, Slots{6, 2}}) {
        SCOPED_TRACE(::testing::Message() << "simulation in slot " << s.simulation + 1
                                          << ", treatment in slot " << s.treatment + 1);
        gui::ChoosePopupRow(window_->Control<QComboBox>("BioModelMenu"), 0);
        Settle();
        ASSERT_EQ(gTissue.bioModel, BioModel::BED);
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
            Course(slot).simulation = false;
        }
        for (const auto& [slot, fractions, start] :
             {std::tuple{s.simulation, 1, MakeDate(2025, 1, 6)},
              std::tuple{s.treatment, 30, MakeDate(2025, 1, 13)}}) {
            RegimenClass& c = Course(slot);
            c.include = true;
            c.type = CourseType::EBRT;
            c.numFractions = fractions;
            c.RxFrac = 200;
            c.totalDose = fractions * 200.0;
            c.startDate = start;
        }
        Refresh();
        // The simulation is marked as the user marks it: its course chosen, its box ticked.
        ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton%1").arg(s.simulation), window_));
        Settle();
        ASSERT_EQ(gPlan.courseIndex, s.simulation);
        ASSERT_TRUE(gui::Click(QStringLiteral("CourseSimCheckBox"), window_));
        Settle();
        ASSERT_TRUE(Course(s.simulation).simulation);
        ASSERT_FALSE(Course(s.treatment).simulation);
        ASSERT_EQ(Course(s.treatment).numDays, 40);

        EXPECT_EQ(CourseCell(s.treatment, 13).toStdString(), "0");
        EXPECT_EQ(CourseCell(s.treatment, 12).toStdString(), "-16.20");
        EXPECT_EQ(CourseCell(s.treatment, 10).toStdString(), "55.80  LQ");
        EXPECT_EQ(TotalsCell(12).toStdString(), "-16.20");
        EXPECT_EQ(TotalsCell(10).toStdString(), "55.80");
        EXPECT_NEAR(gPlan.totalAcuteBED, 55.8, 1e-9);

        gui::ChoosePopupRow(window_->Control<QComboBox>("BioModelMenu"), 1);
        Settle();
        ASSERT_EQ(gTissue.bioModel, BioModel::TDF);
        EXPECT_EQ(CourseCell(s.treatment, 10).trimmed().toStdString(), "98.85");
        EXPECT_EQ(TotalsCell(10).toStdString(), "98.85");
    }
}

// A correction larger than what it corrects stops the figure at 0, and the results say so.
// One course of 10 x 200 cGy, one fraction a week from Monday 5 Jan 2026: the last on 9 Mar,
// 64 days, T - 1 = 63; 0.9 x (63 - 21) = 37.8 Gy against 24 Gy delivered.
// Two courses: 30 x 200 cGy daily from 1 Dec 2025 (T 29: 0.9 x 8 = 7.2) and 1 x 200 cGy on
// 30 Jan 2026 (day 60; share 29..60 = 31 days = 27.9 Gy against its 2.4 Gy): the boost shows 0,
// while the plan's total counts the whole correction, 72 + 2.4 - 7.2 - 27.9 = 39.3.
TEST_F(PlanTimeTest, NoBEDBelowZero) {
    Daily(0, CourseType::EBRT, 10, 200, MakeDate(2026, 1, 5));
    for (int day = 0; day < 7; ++day) {
        Course(0).dayEnabled[static_cast<size_t>(day)] = day == 1;
    }
    Course(0).numEnabledDays = 1;
    Course(0).TxDaysPerWk = 1;
    window_->HandleTRChanged();
    ASSERT_EQ(Course(0).numDays, 64);
    EXPECT_EQ(CourseCell(0, 12), "-37.80");
    EXPECT_EQ(CourseCell(0, 10), "0.00  LQ");
    EXPECT_EQ(TotalsCell(10), "0.00");
    EXPECT_EQ(gPlan.totalAcuteBED, 0);
    EXPECT_TRUE(BEDShows("Acute BED = 0.00 Gy"));
    EXPECT_TRUE(BEDShows(QString::fromLatin1(kRepopulationCappedText)));

    Daily(0, CourseType::EBRT, 30, 200, MakeDate(2025, 12, 1));
    Daily(1, CourseType::EBRT, 1, 200, MakeDate(2026, 1, 30));
    window_->HandleTRChanged();
    EXPECT_EQ(CourseCell(1, 12), "-27.90");
    EXPECT_EQ(CourseCell(1, 10), "0.00  LQ");
    EXPECT_EQ(CourseCell(0, 10), "64.80  LQ");
    EXPECT_NEAR(gPlan.totalAcuteBED, 39.3, 1e-9);
    EXPECT_EQ(TotalsCell(10), "39.30");
    EXPECT_TRUE(BEDShows(QString::fromLatin1(kRepopulationCappedText)));
    const QString path = qEnvironmentVariable("VELQUIN_GRAB_DIR");
    if (!path.isEmpty()) {
        window_->grab().save(path + "/capped-repopulation.png");
    }

    // Without repopulation nothing is capped.
    gTissue.includeRepopulation = false;
    window_->HandleTRChanged();
    EXPECT_NEAR(gPlan.totalAcuteBED, 74.4, 1e-9);
    EXPECT_FALSE(BEDShows(QString::fromLatin1(kRepopulationCappedText)));
}

} // namespace
