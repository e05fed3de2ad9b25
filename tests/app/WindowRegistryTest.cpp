#include "AlertRecorder.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "state/Globals.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every window of the enumeration has its slot and its factory once the program's components
// are installed, and the registry makes each once: a window added to the enumeration and not to
// the program is found here, not by a user's menu command that opens nothing.
TEST(WindowRegistryTest, EveryWindowOfTheEnumerationIsMadeOnce) {
    std::unique_ptr<QTemporaryDir> home;
    ASSERT_TRUE(UseTemporaryHome(home));
    AlertRecorder alerts;
    InitGlobals();
    WindowRegistry::Reset();
    InstallAppComponents();
    for (int i = 0; i < kAppWindowCount; ++i) {
        SCOPED_TRACE(i);
        const auto kind = static_cast<AppWindow>(i);
        ASSERT_TRUE(WindowRegistry::HasFactory(kind));
        QWidget* window = WindowRegistry::Get(kind);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(WindowRegistry::Get(kind), window);
        EXPECT_EQ(WindowRegistry::Existing(kind), window);
    }
    WindowRegistry::Reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gui::Settle();
}

} // namespace
