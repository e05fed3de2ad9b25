// The single plan window and its input flags.
#include "PlanWindowFixture.h"
#include "VelquinWndwProbe.h"

#include "hub/AppWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

TEST(PlanWindowInstance, TwoAccessesGiveOneWindowAndOneOpening) {
    InitGlobals();
    WindowRegistry::Reset();
    int openings = 0;
    VelquinWndw* nested = nullptr;
    VelquinWndw::SetOpenObserverForTests([&](VelquinWndw& opening) {
        ++openings;
        // What the opening reaches finds this very window, not a second one.
        nested = VelquinWndw::Instance();
        EXPECT_EQ(nested, &opening);
    });
    VelquinWndw* first = VelquinWndw::Instance();
    VelquinWndw* second = VelquinWndw::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(nested, first);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Plan), first);
    EXPECT_EQ(VelquinWndw::GetVelquinWndwClass(), VelquinWndw::GetVelquinWndwClass());
    EXPECT_STREQ(VelquinWndw::GetVelquinWndwClass()->className(), "VelquinWndw");
    EXPECT_TRUE(first->inherits("QMainWindow"));
    VelquinWndw::SetOpenObserverForTests({});

    // A closed window is no longer the instance; the next access builds a new one.
    delete first;
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Plan), nullptr);
    VelquinWndw* again = VelquinWndw::Instance();
    EXPECT_NE(again, nullptr);
    WindowRegistry::Reset();
}

TEST(PlanWindowInstance, ANewWindowStartsWithEveryFlagClearAndBoundsZero) {
    InitGlobals();
    VelquinWndw window; // constructed, not yet opened
    EXPECT_FALSE(window.InputArmed());
    EXPECT_EQ(window.LibraryAlphaBetaRange(true), std::make_pair(0.0, 0.0));
    EXPECT_EQ(window.LibraryAlphaBetaRange(false), std::make_pair(0.0, 0.0));

    // Init ends an input still being handled (a press held on a button, a refused key not yet
    // released), whatever the control, and names the running version.
    const std::function<void()> inputs[] = {
        [&] { gui::Press(window.Control<QPushButton>("BevelButton6")); },
        [&] { gui::Press(window.Control<QCheckBox>("CourseIncludeCheckBox")); },
        [&] {
            gui::KeyPress(window.Control<QLineEdit>("CourseRBE"), Qt::Key_Q, {},
                          QStringLiteral("q"));
        },
    };
    for (const auto& input : inputs) {
        input();
        ASSERT_TRUE(window.InputArmed());
        VelquinWndwProbe::Init(window);
        EXPECT_FALSE(window.InputArmed());
        QCoreApplication::processEvents();
    }
    // The click ended after Init is no input: the course buttons and boxes acted on nothing.
    gui::Release(window.Control<QPushButton>("BevelButton6"));
    gui::Release(window.Control<QCheckBox>("CourseIncludeCheckBox"));
    QCoreApplication::processEvents();
    EXPECT_EQ(gPlan.courseIndex, 0);
    EXPECT_FALSE(gPlan.courses[0].include);
    EXPECT_FALSE(window.InputArmed());
    EXPECT_EQ(gVersionText, "Version 1.9.0");
}
