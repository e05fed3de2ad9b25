// The "Plot Settings" dialog with the real plan and graph windows: its tissue fields recompute
// the plan, Cancel puts the plan back, and the graph window's "Settings..." opens a new modal
// dialog each time and redraws after it.
#include "../plan/RecalcTestSupport.h"

#include "GuiInput.h"
#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class PlotSettingsPlanTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        window_->show();
        PlotWndw::InstallFactory();
        plot_ = PlotWndw::Instance();
        plot_->show();
        gui::Settle();
    }

    // Runs work on the modal dialog once "Settings..." has shown it.
    void WithDialog(const std::function<void(PlotSettingsWndw&)>& work) {
        EXPECT_TRUE(gui::AnswerModal<PlotSettingsWndw>(
            [&] { gui::Click(plot_->Control<QPushButton>("SettingsBtn")); },
            [&](PlotSettingsWndw& d) {
                EXPECT_EQ(&d, PlotSettingsWndw::Current());
                work(d);
            }));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(PlotSettingsWndw::Current(), nullptr);
    }

    PlotWndw* plot_ = nullptr;
};

// 6000 cGy in 30 fractions of 200 cGy: acute BED 60 x (1 + 2 / 10) = 72; with a/b 3,
// 60 x (1 + 2 / 3) = 100.
TEST_F(PlotSettingsPlanTest, TheTissueFieldRecomputesThePlanAndCancelPutsItBack) {
    ASSERT_TRUE(gAcute);
    EXPECT_EQ(TotalsCell(10), "72.00");
    WithDialog([this](PlotSettingsWndw& d) {
        auto* ab = d.Control<QLineEdit>("AlphaBetaField");
        gui::TypeInto(ab, QStringLiteral("3"));
        gui::Settle();
        EXPECT_EQ(TotalsCell(10), "100.00");
        EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "3.00");
        // DT follows 2 x a/b in the plan window too.
        EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "6.00");
        gui::Click(d.Control<QPushButton>("CancelButton"));
    });
    EXPECT_EQ(gTissue.acute.abRatio, 10.0);
    EXPECT_EQ(TotalsCell(10), "72.00");
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "10.00");
}

// The dialog's alpha/beta and DT are the plan's: what the plan window refuses, it refuses. SBRT
// 3 x 10 Gy, late tissue under LQ-L with a typed DT of 6 Gy: g/a = 1 + 2 * 6/3 = 5 and the late
// BED is 3 * (6 * (1 + 6/3) + 5 * (10 - 6)) = 114 Gy. A DT of 5: g/a = 1 + 10/3 and
// 3 * (5 * (1 + 5/3) + (13/3) * 5) = 3 * (40/3 + 65/3) = 105 Gy.
TEST_F(PlotSettingsPlanTest, TissueValuesThePlanRefusesAreRefusedHere) {
    Course(0).type = CourseType::SBRT;
    Course(0).numFractions = 3;
    Course(0).RxFrac = 1000;
    Course(0).totalDose = 3000;
    gAcute = false;
    gTissue.late.bedModel = 1;
    gTissue.late.autoDT = false;
    gTissue.late.DT = 6;
    Refresh();
    ASSERT_NEAR(Course(0).LateBED, 114, 1e-9);
    WithDialog([this](PlotSettingsWndw& d) {
        auto* dt = d.Control<QLineEdit>("DTField");
        auto* ab = d.Control<QLineEdit>("AlphaBetaField");
        ASSERT_TRUE(dt->isEnabled());
        gui::TypeInto(dt, QStringLiteral("0"));
        gui::Settle();
        EXPECT_EQ(gTissue.late.DT, 6.0);
        EXPECT_NEAR(Course(0).LateBED, 114, 1e-9);
        EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "6.00");
        const int before = beeps_;
        dt->selectAll();
        gui::Paste(dt, QStringLiteral("150"));
        gui::Settle();
        EXPECT_EQ(gTissue.late.DT, 6.0);
        ab->selectAll();
        gui::Paste(ab, QStringLiteral("500"));
        gui::Settle();
        EXPECT_EQ(gTissue.late.abRatio, 3.0);
        EXPECT_EQ(beeps_, before + 2);
        EXPECT_NEAR(Course(0).LateBED, 114, 1e-9);
        // The arrows stop where the plan's do.
        gTissue.late.DT = 29.95;
        d.UpdateField("DTField");
        gui::DesktopClick(d.Control<UpDownArrows>("DTArrows")->UpButton());
        gui::Settle();
        EXPECT_EQ(gTissue.late.DT, 30.0);
        gui::TypeInto(dt, QStringLiteral("5"));
        gui::Settle();
        EXPECT_EQ(gTissue.late.DT, 5.0);
        EXPECT_NEAR(Course(0).LateBED, 105, 1e-9);
        EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "5.00");
        gui::Click(d.Control<QPushButton>("OKButton"));
    });
    EXPECT_EQ(gTissue.late.DT, 5.0);
}

TEST_F(PlotSettingsPlanTest, EachOpeningIsANewDialog) {
    const PlotSettingsWndw* first = nullptr;
    WithDialog([&](PlotSettingsWndw& d) {
        first = &d;
        gui::TypeInto(d.Control<QLineEdit>("HiBED"), QStringLiteral("150"));
        gui::Settle();
        gui::Click(d.Control<QPushButton>("OKButton"));
    });
    EXPECT_EQ(gGraph.hiBED, 150.0);
    WithDialog([&](PlotSettingsWndw& d) {
        EXPECT_EQ(d.Control<QLineEdit>("HiBED")->text(), "150.00");
        EXPECT_FALSE(d.Dirty("HiBEDDirty"));
        gui::Click(d.Control<QPushButton>("OKButton"));
    });
    (void)first;
}

} // namespace
