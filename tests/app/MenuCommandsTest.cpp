/*
 * Tests the way of a menu command from its name to its effect. MenuDispatcher::Dispatch asks the
 * window in front first and the application's handlers when that window declines or there is none,
 * and the handlers then show windows through WindowRegistry or call the shell's services. The
 * fixture registers the handlers on a real App and gives seven window kinds factories that make
 * plain widgets, so a test can see which window a command brought up. Messages, the plan window
 * and the service counts are read from members the fixture shares with its tests.
 */
#include "AppTestSupport.h"

#include "app/ProgramStartUp.h"
#include "hub/MenuDispatcher.h"
#include "hub/MenuHandler.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace {

// A window that answers some items itself.
class HandlingWindow : public QWidget, public MenuHandler {
public:
    // The name is recorded before anything else, so asked also lists the items the window declined
    // or failed on. "Explode" throws, and any other name is answered according to handles.
    bool HandleMenuItem(const QString& itemName) override {
        asked.push_back(itemName);
        if (itemName == "Explode") {
            throw std::runtime_error("the window broke");
        }
        return handles.contains(itemName);
    }
    void EnableMenuItems() override { ++enabled; }
    QStringList handles;
    std::vector<QString> asked;
    int enabled = 0;
};

class MenuCommands : public ShellTest {
protected:
    // The base fixture is set up first; the App, its handlers and the factories are then added on
    // top of it.
    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_unique<App>();
        AddAppMenuHandlers(*app);
        for (AppWindow kind :
             {AppWindow::Calendar, AppWindow::Preview, AppWindow::PatientDatabase, AppWindow::Plot,
              AppWindow::About, AppWindow::ReadMe, AppWindow::Maker}) {
            // The factory runs only when a command needs the window, so kind is captured by value:
            // the loop variable is gone by then. The pointer kept in made is how Shown finds the
            // window later.
            WindowRegistry::SetFactory(kind, [this, kind] {
                auto* window = new QWidget();
                made[kind] = window;
                return window;
            });
        }
    }

    // A kind whose window was never made counts as not shown. The lookup uses find because
    // operator[] would add a null entry, and could not be called in a const method.
    bool Shown(AppWindow kind) const {
        const auto found = made.find(kind);
        return found != made.end() && found->second->isVisible();
    }

    std::map<AppWindow, QWidget*> made;
};

// The whole list is compared, so a missing, additional or reordered handler fails. Each name is
// then dispatched with no window in front, which leaves the application's handler as the one to
// answer; an unknown name must give false.
TEST_F(MenuCommands, TwentyHandlersAreRegisteredInOrderAndEachReturnsTrue) {
    const std::vector<QString> expected = {"FileAbout",
                                           "FileNew",
                                           "FilePreferences",
                                           "FilePageSetup",
                                           "FilePrint",
                                           "WindowVelquin",
                                           "WindowCourseCalendar",
                                           "WindowDocumentPreview",
                                           "WindowESCCalculator",
                                           "WindowPatientDatabase",
                                           "FileRVPreferences",
                                           "FileAboutDravik",
                                           "WindowBEDGraphs",
                                           "WindowMakeup",
                                           "WindowTolerance",
                                           "FileVelquinHelp",
                                           "HelpReadMe",
                                           "HelpInternet",
                                           "HelpLocal",
                                           "HelpUpdates"};
    EXPECT_EQ(app->MenuHandlerNames(), expected);
    for (const QString& name : expected) {
        EXPECT_TRUE(MenuDispatcher::Dispatch(nullptr, name, 3)) << name.toStdString();
    }
    EXPECT_FALSE(MenuDispatcher::Dispatch(nullptr, "NoSuchItem"));
}

TEST_F(MenuCommands, WindowItemsShowTheirWindows) {
    const std::vector<std::pair<QString, AppWindow>> table = {
        {"WindowCourseCalendar", AppWindow::Calendar},
        {"WindowDocumentPreview", AppWindow::Preview},
        {"WindowPatientDatabase", AppWindow::PatientDatabase},
        {"WindowBEDGraphs", AppWindow::Plot},
        {"FileAbout", AppWindow::About},
        {"HelpReadMe", AppWindow::ReadMe},
        {"FileVelquinHelp", AppWindow::ReadMe},
        {"FileAboutDravik", AppWindow::Maker}};
    for (const auto& [item, kind] : table) {
        // Two items share the ReadMe window. Without hiding it first, FileVelquinHelp would pass
        // merely because HelpReadMe had already shown it.
        if (QWidget* existing = WindowRegistry::Existing(kind)) {
            existing->hide();
        }
        EXPECT_TRUE(app->HandleMenuItem(item, 0));
        EXPECT_TRUE(Shown(kind)) << item.toStdString();
    }
    for (const QString item : {"WindowVelquin", "FileNew"}) {
        // plan is null until the first item makes the window. The second item finds it hidden and
        // has to bring the same one back, which the count of 1 below confirms.
        if (plan) {
            plan->hide();
        }
        EXPECT_TRUE(app->HandleMenuItem(item, 0));
        ASSERT_NE(plan, nullptr);
        EXPECT_TRUE(plan->isVisible()) << item.toStdString();
    }
    EXPECT_TRUE(app->HandleMenuItem("WindowESCCalculator", 0));
    ASSERT_NE(esc, nullptr);
    EXPECT_TRUE(esc->isVisible());
    EXPECT_EQ(FakePlanWndw::created, 1) << "showing a window again never makes a second one";
}

// The flag is raised a second time while the calendar is already open, so clearing it cannot
// depend on the window being made or newly shown.
TEST_F(MenuCommands, CourseCalendarClearsTheCalendarChangedFlagEvenWhenAlreadyOpen) {
    gPlan.calendarChanged = true;
    app->HandleMenuItem("WindowCourseCalendar", 0);
    EXPECT_FALSE(gPlan.calendarChanged);
    gPlan.calendarChanged = true;
    app->HandleMenuItem("WindowCourseCalendar", 0);
    EXPECT_FALSE(gPlan.calendarChanged);
    EXPECT_TRUE(Shown(AppWindow::Calendar));
}

TEST_F(MenuCommands, PreferencesShowThePlanWindowThenTheDialogApplicationModalOverIt) {
    QDialog* dialog = nullptr;
    WindowRegistry::SetFactory(AppWindow::Preferences, [&] {
        dialog = new QDialog();
        return dialog;
    });
    // The call returns while the dialog is still up, as the checks below need: the command opens
    // the dialog without waiting for it to be answered.
    app->HandleMenuItem("FilePreferences", 0);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), plan);
    // Every window reads the settings it edits: none takes input while it is open.
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Closes the dialog so that its application-wide modality does not outlast the test.
    dialog->reject();
}

// Comparing the whole list also checks that the explanation appears only once.
TEST_F(MenuCommands, RecordAndVerifyPreferencesExplainAndBringBackThePlanWindow) {
    app->HandleMenuItem("FileRVPreferences", 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Connection to VARIS and IMPAC record & verify "
                                                 "databases is not available in this version of "
                                                 "Velquin."});
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
}

TEST_F(MenuCommands, HelpAndUpdateItemsRunTheirServices) {
    app->HandleMenuItem("HelpUpdates", 0);
    app->HandleMenuItem("HelpInternet", 0);
    app->HandleMenuItem("HelpLocal", 0);
    // One entry means one check was started, and its value true is the argument the menu passes.
    EXPECT_EQ(updateChecks, std::vector<bool>{true}) << "the menu reports every outcome";
    EXPECT_EQ(onlineGuides, 1);
    EXPECT_EQ(localGuides, 1);
}

// Starts from a copy of the current services and replaces only the three that matter here, so the
// others stay as they were. The window that findWindowToPrint returns must be the very one handed
// to printDocument. The replacements refer to locals of this test and may be called only while it
// runs.
TEST_F(MenuCommands, PrintGoesToTheFrontDocumentWindow) {
    QWidget document;
    std::vector<QWidget*> printed;
    int setups = 0;
    ShellServices services = GetShellServices();
    services.showPageSetup = [&] { ++setups; };
    services.findWindowToPrint = [&] { return &document; };
    services.printDocument = [&](QWidget* window) { printed.push_back(window); };
    SetShellServices(services);
    app->HandleMenuItem("FilePrint", 0);
    app->HandleMenuItem("FilePageSetup", 0);
    EXPECT_EQ(printed, std::vector<QWidget*>{&document});
    EXPECT_EQ(setups, 1);
}

// FileNew is in the window's list, so the application is not asked and no plan window appears.
// WindowVelquin is not, so the window declines and the application makes the plan window. The
// window was asked once for each, in that order.
TEST_F(MenuCommands, TheWindowInFrontAnswersFirstAndTheApplicationOnlyWhenItDeclines) {
    HandlingWindow window;
    window.handles = {"FileNew"};
    EXPECT_TRUE(MenuDispatcher::Dispatch(&window, "FileNew"));
    EXPECT_EQ(plan, nullptr) << "the window's own New ran, not the application's";

    EXPECT_TRUE(MenuDispatcher::Dispatch(&window, "WindowVelquin"));
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(window.asked, (std::vector<QString>{"FileNew", "WindowVelquin"}));
}

TEST_F(MenuCommands, AFailingHandlerIsReportedOnceAndTheProgramGoesOn) {
    HandlingWindow window;
    // An exception from a handler does not leave Dispatch: it becomes a false result and one
    // message containing the exception's text.
    EXPECT_FALSE(MenuDispatcher::Dispatch(&window, "Explode"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("the window broke"), std::string::npos) << Messages();

    // The same must hold when the failure lies deeper, in the factory of a window that the
    // application's handler wants to show.
    WindowRegistry::SetFactory(AppWindow::Plot,
                               []() -> QWidget* { throw std::runtime_error("no graphs"); });
    EXPECT_FALSE(MenuDispatcher::Dispatch(nullptr, "WindowBEDGraphs"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("no graphs"), std::string::npos) << Messages();
    // A command after two failures still works, so nothing is left half done in the dispatcher.
    EXPECT_TRUE(MenuDispatcher::Dispatch(nullptr, "WindowCourseCalendar"));
}

TEST_F(MenuCommands, MenuBarItemsReachTheDispatcherByName) {
    HandlingWindow window;
    QMenuBar bar(&window);
    QMenu* menu = bar.addMenu("Window");
    QAction* item = menu->addAction("Course Calendar");
    // The object name, not the visible text "Course Calendar", is what reaches the handlers, so it
    // must match a registered name exactly.
    item->setObjectName("WindowCourseCalendar");
    menu->addSeparator();
    QAction* unnamed = menu->addAction("Nothing");
    MenuDispatcher::Attach(&bar, &window);

    item->trigger();
    EXPECT_TRUE(Shown(AppWindow::Calendar));
    EXPECT_EQ(window.asked, std::vector<QString>{"WindowCourseCalendar"});
    // An action without an object name is not dispatched: the window is not even asked, and the
    // count stays at 1.
    unnamed->trigger();
    EXPECT_EQ(window.asked.size(), 1u);
    // Emitting the signal by hand does what opening the menu would, without a popup: the window
    // gets its one call to update its items.
    emit menu->aboutToShow();
    EXPECT_EQ(window.enabled, 1);
}

// An empty factory stands for a window that cannot be made. The item still counts as handled and
// the user sees no message.
TEST_F(MenuCommands, ItemsOfWindowsThisBuildLacksDoNothing) {
    WindowRegistry::SetFactory(AppWindow::Calendar, {});
    EXPECT_TRUE(app->HandleMenuItem("WindowCourseCalendar", 0));
    EXPECT_TRUE(messages.empty());
}

} // namespace
