#include "AlertRecorder.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "state/Globals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every window of the enumeration has its slot and its factory once the program's components
// are installed: a window added to the enumeration and not to the program is found here, not by
// a user's menu command that opens nothing. (Some windows open modal when made, so none is made.)
TEST(WindowRegistryTest, EveryWindowOfTheEnumerationHasItsFactory) {
    std::unique_ptr<QTemporaryDir> home;
    ASSERT_TRUE(UseTemporaryHome(home));
    AlertRecorder alerts;
    InitGlobals();
    WindowRegistry::Reset();
    InstallAppComponents();
    for (int i = 0; i < kAppWindowCount; ++i) {
        EXPECT_TRUE(WindowRegistry::HasFactory(static_cast<AppWindow>(i))) << i;
        EXPECT_EQ(WindowRegistry::Existing(static_cast<AppWindow>(i)), nullptr) << i;
    }
    WindowRegistry::Reset();
}

} // namespace
