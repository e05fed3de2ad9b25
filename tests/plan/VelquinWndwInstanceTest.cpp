// The single plan window and its dirty flags.
#include "PlanWindowFixture.h"

#include "hub/AppWindow.h"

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
    const std::vector<bool*> flags = window.DirtyFlags();
    EXPECT_EQ(flags.size(), 59u);
    for (const bool* flag : flags) {
        EXPECT_FALSE(*flag);
    }
    EXPECT_EQ(window.gABAcuteMin, 0);
    EXPECT_EQ(window.gABAcuteMax, 0);
    EXPECT_EQ(window.gABLateMin, 0);
    EXPECT_EQ(window.gABLateMax, 0);

    // Init clears every flag again and names the running version.
    for (bool* flag : flags) {
        *flag = true;
    }
    window.Init();
    for (const bool* flag : flags) {
        EXPECT_FALSE(*flag);
    }
    EXPECT_EQ(gVersionText, "Version 1.9.0");
}
