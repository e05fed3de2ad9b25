// The equivalent single course window beside the real plan window: what its "Repopulation
// Settings..." editor changes in the plan (the DTk of the tissue shown, Copy to All Courses) is
// computed into the plan when the editor closes, and "Copy ESC" pasted into the plan arrives
// excluded.
#include "esc/ESCWndw.h"

#include "../app/AlertRecorder.h"
#include "../plan/PlanWindowFixture.h"
#include "GuiInput.h"
#include "biologyeditor/BiologyWndw.h"
#include "engine/FractionatedBED.h"
#include "engine/TissuePairs.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {

class ESCPlanTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        ESCWndw::InstallFactory();
        window_->show();
    }
    RegimenClass& First() { return gPlan.courses[0]; }
    void Recompute() {
        window_->InitCourseList();
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
    }
    // SBRT 3 x 10 Gy, included, late tissue shown under LQ-L (alpha/beta 3, DT = 2 x 3 = 6 Gy).
    void SbrtLateLQL() {
        First().type = CourseType::SBRT;
        First().numFractions = 3;
        First().RxFrac = 1000;
        First().totalDose = 3000;
        First().include = true;
        gAcute = false;
        gTissue.late.bedModel = 1;
        Recompute();
    }
    // Clicks "Repopulation Settings..." and lets act work in the editor while it is shown.
    void InEditor(const std::function<void(AltBiologyWndw*)>& act) {
        ESCWndw* esc = ESCWndw::Instance();
        ShowWindow(esc);
        EXPECT_TRUE(gui::AnswerModal<AltBiologyWndw>(
            [&] { gui::DesktopClick(esc->Control<QPushButton>("AltBiologyBtn")); },
            [&](AltBiologyWndw& editor) { act(&editor); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(AltBiologyWndw::Existing(), nullptr);
    }
    AlertRecorder alerts_;
};

// LQ-L with gamma the tangent at DT: g/a = DTk * (1 + 2 * 6/3) = 5 DTk, so the late BED is
// 3 * (6 * (1 + 6/3) + 5 DTk * (10 - 6)) = 3 * (18 + 20 DTk): 114 Gy at DTk 1, 174 Gy at DTk 2.
TEST_F(ESCPlanTest, TheEditorsDTkReachesThePlanAfterOkAndAfterCancel) {
    for (bool ok : {true, false}) {
        gTissue.late.DTk = 1;
        SbrtLateLQL();
        ASSERT_NEAR(First().LateBED, 114, 1e-9) << ok;
        InEditor([ok](AltBiologyWndw* editor) {
            gui::TypeInto(editor->Control<QLineEdit>("DTkField"), QStringLiteral("2"));
            gui::DesktopClick(ok ? editor->Control<QPushButton>("PushButton1")
                                 : editor->Control<QPushButton>("PushButton2"));
        });
        // Cancel does not put the DTk back: the plan is computed with it in both cases.
        EXPECT_DOUBLE_EQ(gTissue.late.DTk, 2) << ok;
        EXPECT_NEAR(First().LateBED, 174, 1e-9) << ok;
        EXPECT_NEAR(gPlan.totalLateBED, 174, 1e-9) << ok;
        // The equivalent course matched to the plan follows the new total.
        EXPECT_NEAR(gESCCourse.LateBED, 174, 1e-3) << ok;
    }
}

// Copy to All Courses gives every plan course the ESC course's repopulation: with the generic
// rate k, the acute BED of 30 x 2 Gy at alpha/beta 10 is 60 * 1.2 - k * (T - Tk) for a course that
// starts the treatment and lasts T days (T > Tk).
TEST_F(ESCPlanTest, CopyToAllCoursesThenCancelRecomputesThePlan) {
    First().include = true;
    gAcute = true;
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    Recompute();
    const double before = First().AcuteBED;
    const double T = GetElapsedDays(First(), gTissue);
    ASSERT_GT(T, 7);
    InEditor([](AltBiologyWndw* editor) {
        gui::TypeInto(editor->Control<QLineEdit>("LQkField"), QStringLiteral("0.9"));
        gui::TypeInto(editor->Control<QLineEdit>("LQTkField"), QStringLiteral("7"));
        gui::DesktopClick(editor->Control<QPushButton>("CopyToAllBtn"));
        gui::DesktopClick(editor->Control<QPushButton>("PushButton2"));
    });
    ASSERT_EQ(alerts_.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(First().biology.k, 0.9);
    EXPECT_DOUBLE_EQ(First().biology.Tk, 7);
    EXPECT_NE(First().AcuteBED, before);
    EXPECT_NEAR(First().AcuteBED, 72 - 0.9 * (T - 7), 1e-9);
    EXPECT_NEAR(gPlan.totalAcuteBED, First().AcuteBED, 1e-9);
}

// A plain Cancel changes nothing in the plan and computes nothing again.
TEST_F(ESCPlanTest, APlainCancelLeavesThePlanAlone) {
    SbrtLateLQL();
    First().LateBED = -1; // any computation writes the true BED here
    InEditor([](AltBiologyWndw* editor) {
        gui::DesktopClick(editor->Control<QPushButton>("PushButton2"));
    });
    EXPECT_EQ(First().LateBED, -1.0);
}

// "Copy ESC", then Paste Course into an empty slot: the equivalent course of the plan must not
// join the plan it stands for. 30 x 2 Gy at alpha/beta 10: 60 * (1 + 2/10) = 72 Gy, alone.
TEST_F(ESCPlanTest, AnEquivalentCoursePastedIntoThePlanArrivesExcluded) {
    First().include = true;
    gAcute = true;
    Recompute();
    ASSERT_NEAR(gPlan.totalAcuteBED, 72, 1e-9);
    ESCWndw* esc = ESCWndw::Instance();
    ShowWindow(esc);
    ASSERT_TRUE(gESCCourse.include);
    ASSERT_TRUE(esc->HandleMenuItem(QStringLiteral("EditCopyCourse")));
    gui::Click(window_->Control<QPushButton>("BevelButton1"));
    gui::Settle();
    ASSERT_EQ(gPlan.courseIndex, 1);
    ASSERT_TRUE(window_->HandleMenuItem(QStringLiteral("EditPasteCourse")));
    gui::Settle();
    const RegimenClass& pasted = gPlan.courses[1];
    EXPECT_EQ(pasted.name, "copy of Equivalent regimen");
    EXPECT_FALSE(pasted.include);
    EXPECT_FALSE(window_->Control<QCheckBox>("CourseIncludeCheckBox")->isChecked());
    EXPECT_EQ(window_->Control<QTextEdit>("InclText")->toPlainText(),
              QStringLiteral("Course 2 is currently NOT included in scheduling or the calculation "
                             "of total BED. To include this course click the 'include' "
                             "checkbox."));
    EXPECT_NEAR(gPlan.totalAcuteBED, 72, 1e-9);
    // The equivalent course still matches the plan, not the plan and its own copy.
    EXPECT_NEAR(gESCCourse.AcuteBED, 72, 1e-6);
    EXPECT_TRUE(gESCCourse.include);
}

} // namespace
