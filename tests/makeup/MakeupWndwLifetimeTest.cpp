// The makeup window deleted while one of its fields holds the focus: the focus leaves the field
// as the window goes, and no handler of the window may run on what is left of it (the sanitizer
// build stops at such a call).
#include "makeup/MakeupWndw.h"

#include "GuiInput.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MakeupWindowLifetime, DeletedWhileAFieldHasTheFocusRunsNoHandlerOnTheDeadWindow) {
    InitGlobals();
    WindowRegistry::Reset();
    MakeupWndw::InstallFactory();
    gPlan.courses[0].include = false;
    gPlan.courses[0].numFractions = 30;
    gPlan.courses[0].RxFrac = 200;
    gPlan.courses[0].AcuteIntended = true;
    gPlan.courses[1].include = true;
    gPlan.courses[1].numFractions = 10;
    gPlan.courses[1].RxFrac = 200;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));

    QPointer<MakeupWndw> w = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(gui::WaitExposed(w));
    QLineEdit* field = w->NumFractions();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);

    delete w.data();
    EXPECT_TRUE(w.isNull());
    WindowRegistry::Reset();
}

} // namespace
