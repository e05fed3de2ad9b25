// The plan window's Makeup button end to end: the makeup window opens modal within the plan
// window, Accept installs the proposal and the plan window selects and recomputes it; and the
// "Compare Courses" document counts its own pages.
#include "PlanWindowFixture.h"

#include "engine/PlanEvaluation.h"
#include "makeup/MakeupWndw.h"
#include "preview/PrintDriver.h"
#include "state/NoonDates.h"
#include "state/WindowCodes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class MakeupButton : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        MakeupWndw::InstallFactory();
        // Intended 30 x 200 cGy in course 1, left out; 10 x 200 cGy delivered in course 2.
        for (RegimenClass& c : gPlan.courses) {
            c.include = false;
        }
        gPlan.courses[0].numFractions = 30;
        gPlan.courses[0].RxFrac = 200;
        gPlan.courses[0].startDate = MakeDate(2025, 3, 3);
        gPlan.courses[1].include = true;
        gPlan.courses[1].numFractions = 10;
        gPlan.courses[1].RxFrac = 200;
        gPlan.courses[1].startDate = MakeDate(2025, 3, 3);
        window_->HandleTRChanged();
    }
    // The makeup window the button keeps in the registry.
    static gui::ModalOptions MakeupWindow() {
        gui::ModalOptions options;
        options.find = [] { return WindowRegistry::Existing(AppWindow::Makeup); };
        return options;
    }
};

TEST_F(MakeupButton, AcceptInstallsIntoThePlan) {
    const double intended = gPlan.courses[0].AcuteBED;
    const bool acute = gAcute;
    bool sawWindow = false;
    EXPECT_TRUE(gui::AnswerModal<MakeupWndw>(
        [&] { gui::Click(window_->Control<QToolButton>("MakeupBtn")); },
        [&](MakeupWndw& makeup) {
            sawWindow = makeup.isVisible() && makeup.parentWidget() == window_;
            gui::Click(makeup.OKBtn());
        },
        MakeupWindow()));
    gui::Settle();
    EXPECT_TRUE(sawWindow);
    const int slot = gPlan.courseIndex;
    EXPECT_GE(slot, 2);
    EXPECT_TRUE(gPlan.courses[static_cast<std::size_t>(slot)].include);
    // The plan's total acute BED is the intended one, within the rounding to 0.1 cGy.
    EXPECT_NEAR(gPlan.totalAcuteBED, intended, 0.05);
    EXPECT_EQ(gAcute, acute);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closed, the window is hidden and kept for the next showing.
    ASSERT_NE(WindowRegistry::Existing(AppWindow::Makeup), nullptr);
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::Makeup)->isVisible());
}

TEST_F(MakeupButton, CancelChangesNothing) {
    const bool acute = gAcute;
    EXPECT_TRUE(gui::AnswerModal<MakeupWndw>(
        [&] { gui::Click(window_->Control<QToolButton>("MakeupBtn")); },
        [](MakeupWndw& makeup) {
            gui::Click(makeup.LateBtn());
            gui::Click(makeup.CancelBtn());
        },
        MakeupWindow()));
    gui::Settle();
    EXPECT_EQ(gAcute, acute);
    for (int slot = 2; slot < 8; ++slot) {
        EXPECT_FALSE(gPlan.courses[static_cast<std::size_t>(slot)].include) << slot;
    }
}

// Accept leaves the plan's total at the intended value, by the plan's own rules: repopulation
// off, from k and from Tpot, late recovery off and on, a break before and after the kick-off,
// BED and TDF. Intended: course 1, 30 x 200 cGy Monday to Friday from Monday 3 March 2025, the
// last on 11 April: 40 days, T - 1 = 39; every course has k 0.9 Gy/day, Tk 28, alpha 0.3,
// Tpot 3 (0.693 / 0.9 = 0.77 Gy/day), late repair 1 per year. Its acute BED10 is 72, less
// 0.9 x (39 - 28) = 9.9 with k (62.1), less 0.77 x 11 = 8.47 with Tpot (63.53); late BED3 100.
struct RoundTrip {
    const char* name;
    bool repopulation;
    bool useK;
    bool lateRepair;
    bool acute;
    int32_t model;
    int delivered;  // fractions delivered from 3 March in course 2
    int startMonth; // makeup start, 2025
    int startDay;
    int fractions; // makeup fractions
    double dose;   // cGy worked out by hand
};
const RoundTrip kRoundTrips[] = {
    // Nothing missed: 5 fractions 3-7 March, 25 from Monday 10 March to 11 April; the plan is the
    // intended course itself, whatever the correction.
    {"uninterrupted, repopulation off", false, true, false, true, BioModel::BED, 5, 3, 10, 25, 200},
    {"uninterrupted, k", true, true, false, true, BioModel::BED, 5, 3, 10, 25, 200},
    {"uninterrupted, Tpot", true, false, false, true, BioModel::BED, 5, 3, 10, 25, 200},
    // 10 fractions 3-14 March (T 11, no share), a break of 15-23 March (9 days, before the
    // kick-off on 31 March), 20 fractions 24 March - 18 April (day 46): the makeup's share is
    // 0.9 x (46 - 28) = 16.2. 24 + B - 16.2 = 62.1, B = 54.3 = 20 d (1 + d / 10):
    // d^2 + 10 d - 27.15 = 0, d = (-10 + sqrt(208.6)) / 2 = 2.22149569 Gy.
    {"break before the kick-off, k", true, true, false, true, BioModel::BED, 10, 3, 24, 20,
     222.149569},
    // 25 fractions 3 March - 4 April (day 32, T 32: share 0.9 x 4 = 3.6, BED 60 - 3.6 = 56.4),
    // a break of 5-13 April, 5 fractions 14-18 April (day 46): share 0.9 x (46 - 32) = 12.6.
    // 56.4 + B - 12.6 = 62.1, B = 18.3 = 5 d (1 + d / 10): d^2 + 10 d - 36.6 = 0,
    // d = (-10 + sqrt(246.4)) / 2 = 2.84856675 Gy.
    {"break after the kick-off, k", true, true, false, true, BioModel::BED, 25, 4, 14, 5,
     284.856675},
    // Late: 10 fractions 3-14 March (100 / 3 Gy3), a break of 15 March - 13 April (30 days), 20
    // fractions from 14 April. Without late recovery 10 + 20 fractions of 2 Gy give back 100:
    // 200 cGy. With it the delivered course keeps 1 - 30 / 365.25 of its BED:
    // B = 100 - (100 / 3)(1 - 30 / 365.25) = 69.4045175 = 20 d (1 + d / 3):
    // d^2 + 3 d - 0.15 B = 0, d = (-3 + sqrt(9 + 0.6 B)) / 2 = 2.05818460 Gy.
    {"late, late recovery off", true, true, false, false, BioModel::BED, 10, 4, 14, 20, 200},
    {"late, late recovery on", true, true, true, false, BioModel::BED, 10, 4, 14, 20, 205.818460},
    // TDF = 1e-3 n d^1.538 (T / n)^-0.169, T = days + the gap before the course. Intended
    // T 40, n 30; delivered 10 fractions over 12 days; makeup 20 fractions 24 March - 18 April
    // (26 days) after a gap of 9: T 35. d = ((TDF_I - TDF_d) / (0.02 (35/20)^-0.169))^(1/1.538)
    // = 204.860929 cGy.
    {"TDF, break", false, true, false, true, BioModel::TDF, 10, 3, 24, 20, 204.860929},
    // Delivered 5 fractions over 5 days; 25 from 10 March over 33 days after a gap of 2: T 35,
    // d = ((TDF_I - TDF_d) / (0.025 (35/25)^-0.169))^(1/1.538) = 199.770179 cGy.
    {"TDF, uninterrupted", false, true, false, true, BioModel::TDF, 5, 3, 10, 25, 199.770179},
};

TEST_F(MakeupButton, AcceptGivesBackTheIntendedTotal) {
    const RegimenClass receiver = gPlan.courses[2];
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
            course.include = slot == 1;
            course.biology.k = 0.9;
            course.biology.Tk = 28;
            course.biology.Alpha = 0.3;
            course.biology.Tpot = 3;
            course.biology.useTminus1 = true;
            course.biology.useLateRepair = c.lateRepair;
            course.biology.LateRepair = 1;
        }
        gTissue.includeRepopulation = c.repopulation;
        gTissue.useK = c.useK;
        gTissue.bioModel = c.model;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gPlan.courses[1].numFractions = c.delivered;
        gPlan.courses[1].totalDose = c.delivered * 200.0;
        window_->HandleTRChanged();
        const double intended = c.acute ? gPlan.courses[0].AcuteBED : gPlan.courses[0].LateBED;
        const double start = MakeDate(2025, c.startMonth, c.startDay).SecondsFrom1970();
        MakeupWndw::SetDateChooser([start](double, QWidget*) { return start; });
        EXPECT_TRUE(gui::AnswerModal<MakeupWndw>(
            [&] { gui::Click(window_->Control<QToolButton>("MakeupBtn")); },
            [&](MakeupWndw& makeup) {
                gui::Click(c.acute ? makeup.AcuteBtn() : makeup.LateBtn());
                gui::Click(makeup.ChooseDateButton());
                gui::TypeInto(makeup.NumFractions(), QString::number(c.fractions));
                gui::Settle();
                gui::Click(makeup.OKBtn());
            },
            MakeupWindow()));
        gui::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(gPlan.courseIndex, 2);
        const RegimenClass& S = gPlan.courses[2];
        ASSERT_TRUE(S.include);
        EXPECT_EQ(S.numFractions, c.fractions);
        EXPECT_EQ(S.startDate.SecondsFrom1970(), start);
        EXPECT_NEAR(S.RxFrac, c.dose, 1e-5);
        const double total = c.acute ? gPlan.totalAcuteBED : gPlan.totalLateBED;
        EXPECT_NEAR(total, intended, 1e-6 * intended);
        const double expectedIntended = c.model == BioModel::TDF ? 0.0
                                        : !c.acute               ? 100.0
                                        : !c.repopulation        ? 72.0
                                        : c.useK                 ? 62.1
                                                                 : 63.53;
        if (c.model == BioModel::BED) {
            EXPECT_NEAR(intended, expectedIntended, 1e-9);
        }
        // The next case starts from the same plan.
        gPlan.courses[2] = receiver;
    }
    MakeupWndw::SetDateChooser({});
}

// Six included courses: two pages of four, whatever the plan report's own count.
TEST_F(MakeupButton, CompareCoursesCountsGroupsOfFour) {
    for (int slot = 0; slot < 6; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].include = true;
    }
    window_->HandleTRChanged();
    EXPECT_EQ(CountDocumentPages(kDocumentCompareCourses), 2);
    for (int slot = 2; slot < 6; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].include = false;
    }
    EXPECT_EQ(CountDocumentPages(kDocumentCompareCourses), 1);
}

} // namespace
