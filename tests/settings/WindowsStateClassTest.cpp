/*
 * Runs WindowsStateClass against windows held in memory, so that layout can be checked pixel by
 * pixel without a real desktop. The fixture hands a FakeHost with six FakeWindow objects to
 * SetWindowsHost; a test then sets the screen and some recorded positions, calls the state object,
 * and compares its fields with where the windows ended up. The host also notes each call that
 * could create a window, which is how the tests prove that none is made too early. Screen has to
 * be called before Init or ValidateAll, since both take the geometry from the host.
 */
#include "SettingsTestSupport.h"

#include "base/BinaryStream.h"
#include "settings/WindowsHost.h"
#include "settings/WindowsStateClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A window with a frame: a title bar of 30 pixels above the content, no side borders.
class FakeWindow : public StateWindow {
public:
    FakeWindow(int32_t width, int32_t height, int32_t minWidth = 0, int32_t minHeight = 0)
        : width(width), height(height), minWidth(minWidth), minHeight(minHeight) {}

    // The stored top is the outer one, so content positions are shifted by the title:
    // SetContentTop(100) stores 70, and ContentTop gives 100 again.
    int32_t ContentTop() const override { return top + kTitle; }
    int32_t ContentLeft() const override { return left; }
    int32_t ContentWidth() const override { return width; }
    int32_t ContentHeight() const override { return height; }
    void SetContentTop(int32_t value) override { top = value - kTitle; }
    void SetContentLeft(int32_t value) override { left = value; }
    void SetContentWidth(int32_t value) override { width = value; }
    void SetContentHeight(int32_t value) override { height = value; }
    WindowRect OuterBounds() const override { return {top, left, width, height + kTitle}; }
    // Takes the title off the height again, the reverse of OuterBounds: an outer height of 510 is
    // stored as a content height of 480.
    void SetOuterBounds(const WindowRect& b) override {
        top = b.top;
        left = b.left;
        width = b.width;
        height = b.height - kTitle;
    }
    int32_t MinWidth() const override { return minWidth; }
    int32_t MinHeight() const override { return minHeight; }

    static constexpr int32_t kTitle = 30;
    int32_t top = 0, left = 0, width, height, minWidth, minHeight;
};

class FakeHost : public WindowsHost {
public:
    ScreenGeometry MainScreen() override { return screen; }
    // Notes the request before the lookup, so reached shows which windows were asked for in a
    // creating way, and in which order. It does not consult missing.
    StateWindow& Window(MainWindow which) override {
        reached.push_back(which);
        return *windows.at(which);
    }
    // Leaves no trace in reached: a lookup that may find nothing is not counted as creating a
    // window.
    StateWindow* ExistingWindow(MainWindow which) override {
        return missing.count(which) ? nullptr : windows.at(which).get();
    }
    // The tests' own access, which goes round both missing and reached, so a window reported as
    // missing can still be inspected and resized.
    FakeWindow& Get(MainWindow which) { return *windows.at(which); }

    // Windows that do not exist yet: Window would create them, ExistingWindow finds none.
    std::set<MainWindow> missing;

    ScreenGeometry screen;
    std::map<MainWindow, std::unique_ptr<FakeWindow>> windows;
    std::vector<MainWindow> reached;
};

class WindowsStateTest : public SettingsTest {
protected:
    // The sizes are content sizes; the outer height is 30 more, so the plan window is 710 high
    // outside. Only the preview and the plot have minimum sizes, and the plot starts exactly at
    // its minimum.
    void SetUp() override {
        SettingsTest::SetUp();
        host = std::make_shared<FakeHost>();
        host->windows[MainWindow::Plan] = std::make_unique<FakeWindow>(1000, 680);
        host->windows[MainWindow::ESC] = std::make_unique<FakeWindow>(466, 680);
        host->windows[MainWindow::Calendar] = std::make_unique<FakeWindow>(1000, 660);
        host->windows[MainWindow::Database] = std::make_unique<FakeWindow>(1000, 670);
        host->windows[MainWindow::Preview] = std::make_unique<FakeWindow>(640, 480, 590, 200);
        host->windows[MainWindow::Plot] = std::make_unique<FakeWindow>(490, 560, 490, 560);
        SetWindowsHost(host);
    }
    // The host is withdrawn before the base fixture is torn down, so that nothing run later
    // reaches this test's windows.
    void TearDown() override {
        SetWindowsHost(nullptr);
        SettingsTest::TearDown();
    }
    // The arguments come width first and left first, but the braces fill ScreenGeometry by
    // position with height first and top first. The parameters share one type, so a swapped pair
    // would compile unnoticed.
    void Screen(int32_t width, int32_t height, int32_t availLeft, int32_t availTop,
                int32_t availWidth, int32_t availHeight) {
        host->screen = {height, width, availHeight, availWidth, availTop, availLeft};
    }

    std::shared_ptr<FakeHost> host;
};

TEST_F(WindowsStateTest, InitLaysOutTheWindowsOnAFullHdScreen) {
    Screen(1920, 1080, 0, 0, 1920, 1040);
    WindowsStateClass state;
    state.Init();
    // The plan window is reached first (creating it restores the previous plan).
    ASSERT_FALSE(host->reached.empty());
    // Calling front on an empty vector is undefined, which is why an empty list ends the test
    // above.
    EXPECT_EQ(host->reached.front(), MainWindow::Plan);

    EXPECT_EQ(state.mainScreenRight, 1920);
    EXPECT_EQ(state.mainScreenBottom, 1040);
    // top = (1040 - 680) / 2 = 180; left = (1920 - 1000 - 466 - 8) / 2 = 223.
    EXPECT_EQ(state.VelquinWndwTop, 180);
    EXPECT_EQ(state.VelquinWndwLeft, 223);
    // ESC: 223 + 1000 + 8 = 1231.
    EXPECT_EQ(state.ESCWndwTop, 180);
    EXPECT_EQ(state.ESCWndwLeft, 1231);
    // The windows cascade from the plan window's corner (180, 223): the calendar lies 40 further
    // down and right, the database 60 and the plot 80.
    EXPECT_EQ(state.CalendarWndwTop, 220);
    EXPECT_EQ(state.CalendarWndwLeft, 263);
    EXPECT_EQ(state.DatabaseWndwTop, 240);
    EXPECT_EQ(state.DatabaseWndwLeft, 283);
    // The preview's top does not follow the plan window's: it is 60 here with the plan at 180, and
    // 60 again on the smaller screens below. Its left does: 223 + 20 = 243.
    EXPECT_EQ(state.PreviewWndwTop, 60);
    EXPECT_EQ(state.PreviewWndwLeft, 243);
    EXPECT_EQ(state.PlotWndwTop, 260);
    EXPECT_EQ(state.PlotWndwLeft, 303);
    EXPECT_EQ(state.PlotWndwWidth, 490);
    EXPECT_EQ(state.PlotWndwHeight, 560);

    // The windows stand there by their outer bounds, sizes unchanged.
    const WindowRect plan = host->Get(MainWindow::Plan).OuterBounds();
    EXPECT_EQ(plan.top, 180);
    EXPECT_EQ(plan.left, 223);
    EXPECT_EQ(plan.width, 1000);
    EXPECT_EQ(host->Get(MainWindow::ESC).OuterBounds().left, 1231);
    EXPECT_EQ(host->Get(MainWindow::Calendar).OuterBounds().top, 220);
    EXPECT_EQ(host->Get(MainWindow::Plot).ContentWidth(), 490);
    // The preview fits: 60 + 30 + 510 = 600 <= 1040, so it keeps its height.
    EXPECT_EQ(host->Get(MainWindow::Preview).OuterBounds().height, 510);
}

TEST_F(WindowsStateTest, InitCreatesOnlyThePlanAndEscWindowsAndPlacesTheOthersWhenFirstMade) {
    Screen(1280, 800, 0, 0, 1280, 760);
    // The four windows stay in the host's map and are only reported as absent, so the test can
    // show later that they were not moved.
    host->missing = {MainWindow::Calendar, MainWindow::Database, MainWindow::Preview,
                     MainWindow::Plot};
    WindowsStateClass state;
    // This early call must not use up the one placing a window gets in a run either: the Place
    // after Init still moves the calendar.
    state.Place(MainWindow::Calendar); // before the layout: nothing
    state.Init();
    EXPECT_EQ(host->reached, (std::vector<MainWindow>{MainWindow::Plan, MainWindow::ESC}));
    // Recorded all the same, not yet kept on the screen for a size nobody knows.
    EXPECT_EQ(state.CalendarWndwTop, 80);
    // The plan window's top is (760 - 680) / 2 = 40, so the plot is recorded at 40 + 80 = 120.
    EXPECT_EQ(state.PlotWndwTop, 120);
    EXPECT_EQ(host->Get(MainWindow::Calendar).OuterBounds().top, 0) << "not moved";

    // Made later: placed at its record and kept on the screen, 80 + 690 > 760 rises to 70.
    host->missing.erase(MainWindow::Calendar);
    state.Place(MainWindow::Calendar);
    EXPECT_EQ(host->Get(MainWindow::Calendar).OuterBounds().top, 70);
    // The left record is 8 + 40 = 48 and the window ends at 1048, well inside 1280, so only the
    // top had to change.
    EXPECT_EQ(host->Get(MainWindow::Calendar).OuterBounds().left, 48);
    // The correction is written back, so the record and the window agree after placing.
    EXPECT_EQ(state.CalendarWndwTop, 70);

    // Only the first time in a run: a window made again keeps its own place.
    host->Get(MainWindow::Calendar).top = 5;
    // A second placing would put the window back to the recorded 70.
    state.Place(MainWindow::Calendar);
    EXPECT_EQ(host->Get(MainWindow::Calendar).OuterBounds().top, 5);

    // The preview, made later, is still shortened to end above the available bottom:
    // 60 + 30 + 700 = 790 > 760 by 30.
    host->Get(MainWindow::Preview).height = 670;
    host->missing.erase(MainWindow::Preview);
    state.Place(MainWindow::Preview);
    // The excess of 30 comes off the outer height: 700 - 30 = 670. The window then ends at 60 +
    // 670 = 730.
    EXPECT_EQ(host->Get(MainWindow::Preview).OuterBounds().height, 670);
    EXPECT_EQ(host->Get(MainWindow::Preview).OuterBounds().top, 60);

    // The operations that were never called at start-up leave missing windows alone too.
    host->reached.clear();
    // The database and the plot are still missing here, so these three calls have to pass over a
    // null from ExistingWindow and must not fall back on Window.
    state.Install();
    state.ValidateAll();
    state.UpdateAll();
    EXPECT_EQ(host->reached, std::vector<MainWindow>{}) << "a window was created";
}

// Side by side the two windows need 1000 + 8 + 466 = 1474 pixels, more than the 1280 there are.
// The plan window goes to the left margin and the ESC window to the right one, so they overlap by
// 1008 - 806 = 202 pixels.
TEST_F(WindowsStateTest, NarrowScreenPullsTheEscWindowOverThePlanWindow) {
    Screen(1280, 800, 0, 0, 1280, 760);
    WindowsStateClass state;
    state.Init();
    // top = (760 - 680) / 2 = 40; left = (1280 - 1474) / 2 = -97, raised to 8.
    EXPECT_EQ(state.VelquinWndwTop, 40);
    EXPECT_EQ(state.VelquinWndwLeft, 8);
    // 8 + 1000 + 8 = 1016 would end at 1482 > 1272: 1280 - 8 - 466 = 806.
    EXPECT_EQ(state.ESCWndwLeft, 806);
    // The calendar at 40 + 40 = 80 would end at 80 + 690 = 770 below 760: it rises to 70.
    EXPECT_EQ(state.CalendarWndwTop, 70);
    EXPECT_EQ(state.CalendarWndwLeft, 48);
}

TEST_F(WindowsStateTest, NoWindowStartsAboveOrLeftOfTheAvailableArea) {
    // Available height one pixel less than the plan window: (679 - 680) / 2 + 30 = 29.5 -> 29,
    // above the area's top 30; it is kept at 30.
    Screen(1920, 1080, 0, 30, 1920, 679);
    WindowsStateClass state;
    state.Init();
    EXPECT_EQ(state.VelquinWndwTop, 30);

    // A screen smaller than every window: each top-left corner stays in the area.
    Screen(800, 600, 50, 20, 750, 580);
    // A second Init on the same object must lay everything out anew: the ESC window's left of 1231
    // from the first screen would fail the limit of 800 below.
    state.Init();
    for (MainWindow which : {MainWindow::Plan, MainWindow::ESC, MainWindow::Calendar,
                             MainWindow::Database, MainWindow::Preview, MainWindow::Plot}) {
        const WindowRect bounds = host->Get(which).OuterBounds();
        // The available area runs from 20 to 20 + 580 = 600 downwards and from 50 to 50 + 750 =
        // 800 across.
        EXPECT_GE(bounds.top, 20);
        EXPECT_GE(bounds.left, 50);
        EXPECT_LT(bounds.top, 600);
        EXPECT_LT(bounds.left, 800);
    }
}

TEST_F(WindowsStateTest, PreviewTallerThanTheRestOfTheScreenIsShortenedByTheExcess) {
    Screen(1920, 1080, 0, 0, 1920, 500);
    host->Get(MainWindow::Preview).height = 480;
    WindowsStateClass state;
    state.Init();
    // excess = 60 + 30 + 510 - 500 = 100: outer height 510 - 100 = 410.
    EXPECT_EQ(host->Get(MainWindow::Preview).OuterBounds().height, 410);
    // The preview gives up height and keeps its top, whereas the calendar on a low screen keeps
    // its height and is moved up.
    EXPECT_EQ(state.PreviewWndwTop, 60);
}

// ValidateTopLeft changes the two coordinates in place. The upper limits come from the content
// size, not the outer one, and the screen's edges are set by hand because Init is not called.
TEST_F(WindowsStateTest, ValidateTopLeftKeepsTheWindowInTheAvailableArea) {
    WindowsStateClass state;
    state.mainScreenRight = 1920;
    state.mainScreenBottom = 1040;
    FakeWindow window(1000, 680);
    struct Case {
        int32_t top, left, wantTop, wantLeft;
    };
    // maxTop = 1040 - 680 - 1 = 359; maxLeft = 1920 - 1000 - 1 = 919.
    for (const Case& c : {Case{-5, 5, 1, 5}, Case{0, 0, 1, 1}, Case{400, 2000, 359, 919},
                          Case{359, 919, 359, 919}, Case{100, 200, 100, 200}}) {
        // Copies are needed because the call overwrites its arguments. The cases cover values
        // below the lower limit of 1, beyond both upper limits, exactly on them and in between.
        int32_t top = c.top, left = c.left;
        state.ValidateTopLeft(window, top, left);
        EXPECT_EQ(top, c.wantTop) << c.top;
        EXPECT_EQ(left, c.wantLeft) << c.left;
    }
    // Here maxLeft = 1920 - 2500 - 1 = -581 lies below the lower limit. The lower limit wins, so
    // the window's left edge stays on the screen.
    FakeWindow wide(2500, 100);
    int32_t top = 50, left = 300;
    state.ValidateTopLeft(wide, top, left);
    EXPECT_EQ(left, 1);

    // With no screen measured the edges are 0 and maxTop = 0 - 680 - 1 = -681, so even a top of
    // 300 is brought to 1.
    WindowsStateClass unmeasured;
    top = 300;
    left = -40;
    unmeasured.ValidateTopLeft(window, top, left);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(left, 1);

    // Beside a panel at the top the window stays below it.
    state.mainScreenAvailTop = 32;
    top = 5;
    state.ValidateTopLeft(window, top, left);
    EXPECT_EQ(top, 32);
}

// ValidateAll measures the screen by itself, without an Init before it, keeps the recorded
// positions in range and brings a plot window that is too small up to its minimum size.
TEST_F(WindowsStateTest, ValidateAllWidensTheGraphsWindowOnly) {
    Screen(1920, 1080, 0, 0, 1920, 1040);
    host->Get(MainWindow::Plot).width = 300;
    host->Get(MainWindow::Plot).height = 100;
    WindowsStateClass state;
    // A width that is neither the window's 300 nor its minimum of 490, so that writing the
    // corrected size back into the record would show.
    state.PlotWndwWidth = 321;
    state.VelquinWndwTop = 5000;
    state.ValidateAll();
    EXPECT_EQ(state.mainScreenBottom, 1040);
    EXPECT_EQ(state.VelquinWndwTop, 359);
    EXPECT_EQ(host->Get(MainWindow::Plot).ContentWidth(), 490);
    EXPECT_EQ(host->Get(MainWindow::Plot).ContentHeight(), 560);
    EXPECT_EQ(state.PlotWndwWidth, 321);
}

// Install applies the records as content positions, while Init applies the same fields to the
// outer bounds. The same recorded top therefore puts a window 30 pixels higher here.
TEST_F(WindowsStateTest, InstallAndUpdateAllUseContentPositions) {
    WindowsStateClass state;
    state.VelquinWndwTop = 100;
    state.VelquinWndwLeft = 110;
    state.PlotWndwTop = 300;
    state.PlotWndwLeft = 310;
    state.PlotWndwWidth = 700;
    state.PlotWndwHeight = 650;
    state.Install();
    EXPECT_EQ(host->Get(MainWindow::Plan).ContentTop(), 100);
    EXPECT_EQ(host->Get(MainWindow::Plan).OuterBounds().top, 70);
    EXPECT_EQ(host->Get(MainWindow::Plot).ContentWidth(), 700);

    host->Get(MainWindow::ESC).SetContentTop(222);
    host->Get(MainWindow::ESC).SetContentLeft(333);
    state.UpdateAll();
    EXPECT_EQ(state.ESCWndwTop, 222);
    EXPECT_EQ(state.ESCWndwLeft, 333);
    // A window nobody moved reads back the very number installed; a mix of outer and content
    // positions would shift it by 30 on each round.
    EXPECT_EQ(state.VelquinWndwTop, 100);
    EXPECT_EQ(state.PlotWndwWidth, 700);
}

// The 126 bytes are 22 for the header (a length byte and 21 letters), 4 for the number after it,
// 23 * 4 = 92 for the integers and 8 for the flags.
TEST_F(WindowsStateTest, RecordIs126BytesAndReadsBackThePositionsOnly) {
    WindowsStateClass fresh;
    BinaryStream stream;
    fresh.Write(stream);
    ASSERT_EQ(stream.Length(), 126u);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadText(), "Velquin Window States");
    EXPECT_EQ(stream.ReadInt32(), 190);
    for (int i = 0; i < 7 + 14 + 2; ++i) {
        EXPECT_EQ(stream.ReadInt32(), 0);
    }
    for (bool flag : {true, true, true, true, true, false, false, false}) {
        EXPECT_EQ(stream.ReadBoolean(), flag);
    }

    WindowsStateClass source;
    source.VelquinWndwTop = 11;
    source.ESCWndwLeft = 22;
    source.PreviewWndwTop = 33;
    source.PlotWndwHeight = 44;
    BinaryStream out;
    source.Write(out);
    WindowsStateClass target;
    // Set beforehand to tell two kinds of field apart: the recorded 0 replaces the calendar's 99,
    // but the source's screen width of 0 does not replace 1920.
    target.mainScreenRight = 1920;
    target.CalendarWndwTop = 99;
    BinaryStream in(out.BytesAsString());
    target.Read(in);
    // Read has to consume the whole record, including the values it does not keep.
    EXPECT_TRUE(in.IsEOF());
    EXPECT_EQ(target.VelquinWndwTop, 11);
    EXPECT_EQ(target.ESCWndwLeft, 22);
    EXPECT_EQ(target.PreviewWndwTop, 33);
    EXPECT_EQ(target.PlotWndwHeight, 44);
    EXPECT_EQ(target.CalendarWndwTop, 0);
    EXPECT_EQ(target.mainScreenRight, 1920);
}

TEST_F(WindowsStateTest, WrongHeaderOrShortRecordChangesNothing) {
    for (const char* header : {"Velquin Window State", ""}) {
        BinaryStream stream;
        stream.WriteText(header);
        stream.WriteInt32(190);
        WindowsStateClass state;
        state.VelquinWndwTop = 7;
        // Both outlast one turn of the loop, so they are reset for the counts of 1 below to belong
        // to this Read alone.
        messages.clear();
        beeps = 0;
        stream.SetPosition(0);
        state.Read(stream);
        EXPECT_EQ(state.VelquinWndwTop, 7);
        EXPECT_EQ(beeps, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The Velquin Window States file appears to be damaged.");
    }

    WindowsStateClass source;
    source.VelquinWndwTop = 5;
    BinaryStream full;
    source.Write(full);
    std::string bytes = full.BytesAsString();
    // "VELQUIN WINDOW STATES" matches letter case aside; the record then ends early.
    for (size_t i = 1; i <= 21; ++i) {
        // Byte 0 is the length, so only bytes 1 to 21 are changed. The cast is needed because
        // toupper is undefined for a negative char.
        bytes[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i])));
    }
    BinaryStream upper(bytes);
    WindowsStateClass accepted;
    accepted.Read(upper);
    EXPECT_EQ(accepted.VelquinWndwTop, 5);

    // The cut falls inside the nineteenth integer, as 22 + 4 + 18 * 4 = 98. Many values have been
    // read by then, so Read may change its fields only after the last one has arrived.
    bytes = bytes.substr(0, 100);
    BinaryStream shortStream(bytes);
    WindowsStateClass target;
    target.VelquinWndwTop = 9;
    // A record that ends early throws, unlike a wrong header, which is reported by a beep and a
    // message while Read returns normally.
    EXPECT_THROW(target.Read(shortStream), BinaryStreamError);
    EXPECT_EQ(target.VelquinWndwTop, 9);
}

} // namespace
