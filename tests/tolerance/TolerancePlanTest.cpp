// The plan window's "Normal Tissue Tolerance..." button with the real tolerance window: OK makes
// the active course the tolerance course and the plan recomputes with the entry's late tissue.
#include "../plan/PlanWindowFixture.h"

#include "engine/ToleranceClass.h"
#include "tolerance/ToleranceWndw.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class TolerancePlanTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        ToleranceWndw::InstallFactory();
        ToleranceClass e;
        e.organ = "Lung";
        e.abRatio = 4;
        e.DT = 8;
        e.DTk = 1;
        e.alpha = {0.02, 0.03, 0.04, 0};
        e.TD5_5 = {4500, 3000, 1750, 0};
        e.TD50_5 = {6500, 4000, 2450, 0};
        for (std::size_t v = 0; v < 3; ++v) {
            e.TD5_comment[v] = ToleranceClass::DefaultLabels()[v];
            e.TD50_comment[v] = ToleranceClass::DefaultLabels()[v];
        }
        gToleranceItems = {e};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        window_->show();
    }
};

TEST_F(TolerancePlanTest, OkOnTheToleranceWindowRecomputesThePlan) {
    gCourses[0].include = true;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ToleranceWndw*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_EQ(w->parentWidget(), window_);
        QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    });
    window_->findChild<QToolButton*>(QStringLiteral("ToleranceBtn"))->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // 4500 cGy = 25 x 180 cGy; late BED at the entry's a/b 4: 45 * (1 + 1.8 / 4) = 65.25 Gy.
    const RegimenClass& c = gCourses[0];
    EXPECT_EQ(c.name, "TD 5%/5yr to 1/3 of Lung");
    EXPECT_EQ(c.numFractions, 25);
    EXPECT_EQ(window_->CourseTitle()->text(), "TD 5%/5yr to 1/3 of Lung");
    EXPECT_EQ(gLateABRatio, 4.0);
    EXPECT_NEAR(c.LateBED, 65.25, 1e-9);
}

} // namespace
