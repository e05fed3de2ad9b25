/*
 * Checks which open windows are redrawn when the plan changes, and that a refresh neither creates
 * nor shows one. Fake windows, handed to WindowRegistry as factories, append the name of each call
 * to gCalls. A test sets gPreviewSource or a window's visibility, runs a refresh function and
 * compares that log, order included. The last test stands apart: it needs no registry and checks
 * the fonts of the course buttons.
 */
#include "hub/RefreshOperations.h"
#include "hub/CalendarView.h"
#include "hub/PlotView.h"
#include "hub/PreviewView.h"
#include "hub/WindowRegistry.h"
#include "state/Globals.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

class FakePreview : public QWidget, public PreviewView {
public:
    void Validate() override { gCalls.push_back("Validate"); }
};

class FakePlot : public QWidget, public PlotView {
public:
    void UpdateMenu() override { gCalls.push_back("UpdateMenu"); }
    // The plot window passes the refresh on with itself as the source, so with gPreviewSource at 4
    // and the preview visible, one UpdateBEDGraph ends in Validate.
    void UpdatePlots() override {
        gCalls.push_back("UpdatePlots");
        UpdatePreviewFrom(this);
    }
};

class FakeCalendar : public QWidget, public CalendarView {
public:
    // The flag is logged before it is cleared, so the log shows whether the caller had raised it
    // by the time of the build.
    void BuildCalendarCourseList() override {
        gCalls.push_back(gCalendarCoursesChanged ? "Build(changed)" : "Build(unchanged)");
        gCalendarCoursesChanged = false;
    }
    void UpdateControls() override { gCalls.push_back("UpdateControls"); }
    void UpdateMenus() override { gCalls.push_back("UpdateMenus"); }
    void UpdateWindow() override { gCalls.push_back("UpdateWindow"); }
    void UpdatePatientInfo() override { gCalls.push_back("UpdatePatientInfo"); }
};

class Refresh : public ::testing::Test {
protected:
    void SetUp() override {
        WindowRegistry::Reset();
        gCalls.clear();
        InitGlobals();
        // The factories for the preview and the plot hold a pointer to the fixture for its
        // counters, so they must not run once the fixture is gone; TearDown resets the registry
        // while it still exists.
        WindowRegistry::SetFactory(AppWindow::Preview, [this] {
            ++previewsMade;
            return new FakePreview();
        });
        WindowRegistry::SetFactory(AppWindow::Plot, [this] {
            ++plotsMade;
            return new FakePlot();
        });
        WindowRegistry::SetFactory(AppWindow::Calendar, [] { return new FakeCalendar(); });
        WindowRegistry::SetFactory(AppWindow::PatientDatabase, [] { return new QWidget(); });
        WindowRegistry::SetFactory(AppWindow::Plan, [] { return new QWidget(); });
    }
    void TearDown() override { WindowRegistry::Reset(); }

    int previewsMade = 0;
    int plotsMade = 0;
};

TEST_F(Refresh, PreviewFollowsOnlyTheChangesOfItsDocument) {
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    QWidget* database = WindowRegistry::Get(AppWindow::PatientDatabase);
    QWidget* graphs = WindowRegistry::Get(AppWindow::Plot);
    QWidget lookalike; // a window like the database window, but not its instance
    struct Case {
        int32_t source;
        QWidget* from;
        bool refreshed;
    };
    // Kind 3 follows only the database window and kind 4 only the plot window, compared by
    // instance. The other kinds tried, 99 and -1 among them, follow a change from the plan window,
    // and kind 0 also a null source.
    const Case cases[] = {
        {0, plan, true},     {1, plan, true},        {2, plan, true},     {5, plan, true},
        {0, nullptr, true},  {99, plan, true},       {-1, plan, true},    {3, plan, false},
        {3, database, true}, {3, &lookalike, false}, {3, nullptr, false}, {4, plan, false},
        {4, graphs, true},   {4, database, false},
    };
    ShowWindow(WindowRegistry::Get(AppWindow::Preview));
    for (const Case& c : cases) {
        // Clearing per case keeps the expected size at 0 or 1, whatever ShowWindow or an earlier
        // case logged.
        gCalls.clear();
        gPreviewSource = c.source;
        UpdatePreviewFrom(c.from);
        EXPECT_EQ(gCalls.size(), c.refreshed ? 1u : 0u) << "kind " << c.source;
    }
}

TEST_F(Refresh, HiddenPreviewIsLeftAloneWhateverTheChange) {
    WindowRegistry::Get(AppWindow::Preview); // exists, hidden
    // Kinds 0 and 4 would refresh a visible preview for a change from the plot window, so here
    // only its being hidden keeps the log empty.
    for (int32_t kind : {0, 3, 4}) {
        gPreviewSource = kind;
        UpdatePreviewFrom(WindowRegistry::Get(AppWindow::Plot));
    }
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::Preview)->isVisible());
}

TEST_F(Refresh, NoRefreshCreatesAWindow) {
    int calendarsMade = 0;
    int databasesMade = 0;
    // The fixture's factories for these two windows count nothing, so counting ones replace them
    // here.
    WindowRegistry::SetFactory(AppWindow::Calendar, [&] {
        ++calendarsMade;
        return new FakeCalendar();
    });
    WindowRegistry::SetFactory(AppWindow::PatientDatabase, [&] {
        ++databasesMade;
        return new QWidget();
    });
    QWidget source;
    // The kinds that compare the source with a window's instance included.
    for (int32_t kind : {0, 3, 4}) {
        gPreviewSource = kind;
        UpdatePreviewFrom(&source);
        UpdatePreviewFrom(nullptr);
        UpdateBEDGraph();
        UpdateCalendarWndw();
    }
    EXPECT_EQ(previewsMade, 0);
    EXPECT_EQ(plotsMade, 0);
    EXPECT_EQ(calendarsMade, 0);
    EXPECT_EQ(databasesMade, 0);
    EXPECT_TRUE(gCalls.empty());

    // A shown preview of the patient database list is not concerned by a change from a window
    // that merely looks like the database window, which does not exist.
    ShowWindow(WindowRegistry::Get(AppWindow::Preview));
    gCalls.clear();
    gPreviewSource = 3;
    UpdatePreviewFrom(&source);
    EXPECT_TRUE(gCalls.empty());
    // Telling the source from the database window must not create that window just to have
    // something to compare with.
    EXPECT_EQ(databasesMade, 0);
}

TEST_F(Refresh, GraphsReachAPreviewOfTheGraphsOnlyWhileTheGraphWindowIsVisible) {
    gPreviewSource = 4;
    ShowWindow(WindowRegistry::Get(AppWindow::Preview));

    UpdateBEDGraph();
    EXPECT_TRUE(gCalls.empty()) << "no graph window: nothing redrawn";
    EXPECT_EQ(plotsMade, 0) << "the refresh created the graph window";

    // Get creates the window without showing it, which separates existing from visible.
    WindowRegistry::Get(AppWindow::Plot);
    UpdateBEDGraph();
    EXPECT_TRUE(gCalls.empty()) << "graph window hidden: nothing redrawn";

    ShowWindow(WindowRegistry::Get(AppWindow::Plot));
    UpdateBEDGraph();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"UpdateMenu", "UpdatePlots", "Validate"}));
}

TEST_F(Refresh, CalendarIsRebuiltOnlyWhenVisible) {
    gCalendarCoursesChanged = false;
    UpdateCalendarWndw();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(gCalendarCoursesChanged) << "a hidden calendar leaves the flag as it was";

    auto* calendar = static_cast<FakeCalendar*>(WindowRegistry::Get(AppWindow::Calendar));
    ShowWindow(calendar);
    UpdateCalendarWndw();
    // The flag was false before the call, so "Build(changed)" proves that UpdateCalendarWndw
    // raises it before building. The fake then clears it, hence false below.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Build(changed)", "UpdateControls", "UpdateMenus",
                                                "UpdateWindow"}));
    EXPECT_FALSE(gCalendarCoursesChanged);
}

TEST_F(Refresh, WindowsThisBuildLacksAreSkipped) {
    WindowRegistry::Reset();
    gPreviewSource = 3;
    UpdatePreviewFrom(nullptr);
    UpdateBEDGraph();
    UpdateCalendarWndw();
    EXPECT_TRUE(gCalls.empty());
}

TEST(SelectedButtonBold, OnlyTheSelectedCourseIsBoldAndFontsAreWrittenOnlyOnChange) {
    InitGlobals();
    QPushButton buttons[8];
    // This first pass settles the fonts with button 0 bold, giving the second pass a known start.
    gPlan.courseIndex = 0;
    for (int i = 0; i < 8; ++i) {
        SetSelectedButtonBold(&buttons[i], i);
    }
    gPlan.courseIndex = 3;
    int fontChanges = 0;
    for (int i = 0; i < 8; ++i) {
        const QFont before = buttons[i].font();
        SetSelectedButtonBold(&buttons[i], i);
        // Moving the selection from 0 to 3 makes button 0 plain and button 3 bold, which adds 1
        // each; the other six compare equal and add 0.
        fontChanges += buttons[i].font() != before;
        EXPECT_EQ(buttons[i].font().bold(), i == 3) << i;
    }
    EXPECT_EQ(fontChanges, 2) << "only the old and the new selection change";
    // A null button is accepted even at the selected index; the call only has to return.
    SetSelectedButtonBold(nullptr, 3);
}

} // namespace
