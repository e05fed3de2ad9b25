/*
 * Starts the program with StandInPlanWndw as its plan window, then checks that it is shown with
 * the application's menus and a status text on what start-up loaded.
 */
#include "AppTestSupport.h"

#include "app/StandInPlanWndw.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

class StandIn : public ShellTest {};

// Goes down into submenus by recursion, putting a menu's own name before those of its items, so an
// item is found at whatever depth it sits.
QStringList ItemNames(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* action : actions) {
        names << action->objectName();
        if (action->menu()) {
            names << ItemNames(action->menu()->actions());
        }
    }
    return names;
}

TEST_F(StandIn, CarriesTheApplicationMenuBarAndTellsWhatStartUpLoaded) {
    InstallShippedData();
    // Must come before RunStartUp, which makes the plan window through this factory.
    WindowRegistry::SetFactory(AppWindow::Plan, [] { return new StandInPlanWndw(); });
    RunStartUp();
    auto* window = dynamic_cast<StandInPlanWndw*>(WindowRegistry::Existing(AppWindow::Plan));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Velquin Planner for Radiation Therapy");
    const QStringList items = ItemNames(window->menuBar()->actions());
    for (const char* item : {"FileQuit", "FileAbout", "WindowVelquin", "HelpUpdates"}) {
        EXPECT_TRUE(items.contains(item)) << item << " in " << items.join(' ').toStdString();
    }
    auto* status = window->findChild<QLabel*>("StartUpStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains("the local database file")) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains("USA")) << status->text().toStdString();
    window->grab().save(QStringLiteral(VELQUIN_BUILD_BIN_DIR "/StandInPlanWndw.png"));
}

} // namespace
