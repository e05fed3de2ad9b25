// The NTCP graph beside the real tolerance window: the curve is drawn with the parameters its
// title names (the chosen entry's alpha and alpha/beta), whether the window is open or closed.
#include "GraphsTestSupport.h"

#include "GuiInput.h"
#include "graphs/Graphs.h"
#include "state/ToleranceClass.h"
#include "support/ToleranceEntries.h"
#include "tolerance/ToleranceWndw.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace {

using Kind = RecordingSurface::Kind;

class NTCPGraphToleranceTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        gToleranceItems = {ToleranceEntry("Parotid", 3, 6, {0.05, 0.06, 0.0653, 0}, {0, 0, 3200, 0},
                                          {0, 0, 4600, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 7; // TD5/5 whole: 3200 cGy
        gToleranceDpF = 200;
        gGraph.xAxisBED = true;
        gPlan.courses[0].biology.Alpha = 0.35; // the course's own alpha, not the organ's
        ToleranceWndw::InstallFactory();
    }
    struct Drawn {
        std::vector<RecordingSurface::Op> curve;
        QString title;
    };
    static Drawn Draw() {
        RecordingSurface g;
        DrawNTCPPlot(g, 0, 0, 450, 450);
        Drawn d;
        for (const auto& op : g.ops) {
            if (op.kind == Kind::Line && op.clipped && op.color == gGraph.late.colour) {
                d.curve.push_back(op);
            }
            if (op.kind == Kind::SubText && op.text.startsWith(QStringLiteral("5 Yr"))) {
                d.title = op.text;
            }
        }
        return d;
    }
};

// With the curve through 5 % at E_TD = 32 * (1 + 2 / 3) = 53.33 Gy (16 fractions of 200 cGy), the
// BED axis runs from 30 (floor 26.67 -> 30) to 80 (floor 80): 101 samples, 100 segments.
TEST_F(NTCPGraphToleranceTest, ClosingTheToleranceWindowKeepsTheCurveItsTitleNames) {
    ToleranceWndw* w = ToleranceWndw::Instance();
    w->show();
    ASSERT_TRUE(gui::WaitExposed(w));
    ASSERT_TRUE(WindowRegistry::IsVisible(AppWindow::Tolerance));
    const Drawn open = Draw();
    ASSERT_EQ(open.curve.size(), 100u);
    EXPECT_EQ(open.title, QStringLiteral("5 Yr Tolerance for Whole Parotid, a/b=3.00 Gy"));

    gui::DesktopClick(w->Control<QPushButton>("CancelButton"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(WindowRegistry::IsVisible(AppWindow::Tolerance));
    const Drawn closed = Draw();
    EXPECT_EQ(closed.title, open.title);
    ASSERT_EQ(closed.curve.size(), open.curve.size());
    for (std::size_t i = 0; i < open.curve.size(); ++i) {
        EXPECT_DOUBLE_EQ(closed.curve[i].y1, open.curve[i].y1) << i;
        EXPECT_DOUBLE_EQ(closed.curve[i].y2, open.curve[i].y2) << i;
    }
    // The plan's own late tissue changes neither the title nor the curve.
    gTissue.late.abRatio = 10;
    const Drawn planChanged = Draw();
    EXPECT_EQ(planChanged.title, open.title);
    ASSERT_EQ(planChanged.curve.size(), open.curve.size());
    EXPECT_DOUBLE_EQ(planChanged.curve[50].y2, open.curve[50].y2);
}

// The BED axis is labelled to its end. TD5/5 of 4500 cGy at a/b 3 and 200 cGy a fraction: E_TD
// = 45 * (1 + 2 / 3) = 75 Gy; the axis runs from 40 (37.5 -> 40) to 115 (112.5 -> 115), labelled
// every 10 from 40, and at its end.
TEST_F(NTCPGraphToleranceTest, TheAxisIsLabelledToItsEnd) {
    gToleranceItems = {
        ToleranceEntry("Lung", 3, 6, {0.05, 0.06, 0.0653, 0}, {0, 0, 4500, 0}, {0, 0, 6500, 0})};
    gGraph.xRangeAuto = true;
    ToleranceWndw* w = ToleranceWndw::Instance();
    w->show();
    ASSERT_TRUE(gui::WaitExposed(w));
    RecordingSurface g;
    DrawNTCPPlot(g, 0, 0, 450, 450);
    // The axis labels: the numbers of the lowest row of texts.
    double lowest = 0;
    for (const auto& op : g.Of(Kind::Text)) {
        lowest = std::max(lowest, op.y1);
    }
    QStringList labels;
    for (const auto& op : g.Of(Kind::Text)) {
        bool number = false;
        op.text.toDouble(&number);
        if (number && op.y1 == lowest) {
            labels << op.text;
        }
    }
    // 110 is left out when its label would run into the end's.
    ASSERT_GE(labels.size(), 8) << labels.join(" ").toStdString();
    EXPECT_EQ(labels.mid(0, 7),
              QStringList({"40.0", "50.0", "60.0", "70.0", "80.0", "90.0", "100.0"}));
    EXPECT_EQ(labels.back(), "115.0");
    EXPECT_LE(labels.size(), 9);
}

} // namespace
