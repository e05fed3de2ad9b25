/*
 * Computes, applies, checks and stores the positions of the main windows. Init measures the
 * screen, derives a start-up layout from the plan window and hands the windows to Place, which
 * also serves those created later. Place treats the recorded corners as outer corners, whereas
 * Install, ValidateAll and UpdateAll work with content corners. Read just fills the fields:
 * ValidateAll can then limit them to the current screen and Install move the windows.
 * MeasureMainScreen stores the screen edges, so it has to run before a position is kept on the
 * screen.
 */
#include "settings/WindowsStateClass.h"

#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "base/NumericGuards.h"
#include "base/UserAlerts.h"
#include "settings/SettingsFiles.h"
#include "settings/WindowsHost.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

WindowsStateClass gWindowsState;

namespace {

constexpr const char* kHeader = "Velquin Window States";

// (a) / 2 + b in floating point, truncated toward zero.
int32_t HalfPlus(int64_t a, int64_t b) {
    // The sum is truncated, not the half: a = -5 and b = 10 give 7.5 and so 7, where integer
    // division would give -2 + 10 = 8.
    return ClampToInt32(
        static_cast<int64_t>(static_cast<double>(a) / 2.0 + static_cast<double>(b)));
}

} // namespace

void WindowsStateClass::MeasureMainScreen() {
    // The host is used unchecked, so a caller must first have made sure that one is installed, as
    // Init and ValidateAll do.
    const ScreenGeometry screen = GetWindowsHost()->MainScreen();
    mainScreenHeight = screen.height;
    mainScreenWidth = screen.width;
    mainScreenAvailHeight = screen.availHeight;
    mainScreenAvailWidth = screen.availWidth;
    mainScreenAvailTop = screen.availTop;
    mainScreenAvailLeft = screen.availLeft;
    // Edges of the available area, one past its last pixel: left 100 and width 1820 give 1920. The
    // sum is formed in 64 bits because two large 32-bit values could overflow.
    mainScreenRight = ClampToInt32(int64_t{mainScreenAvailLeft} + mainScreenAvailWidth);
    mainScreenBottom = ClampToInt32(int64_t{mainScreenAvailTop} + mainScreenAvailHeight);
}

void WindowsStateClass::KeepOnScreen(int32_t& top, int32_t& left, int32_t outerWidth,
                                     int32_t outerHeight) const {
    // Right and bottom first, so that a window larger than the area still shows its title bar.
    left = ClampToInt32(std::min<int64_t>(left, int64_t{mainScreenRight} - outerWidth));
    top = ClampToInt32(std::min<int64_t>(top, int64_t{mainScreenBottom} - outerHeight));
    left = std::max(left, mainScreenAvailLeft);
    top = std::max(top, mainScreenAvailTop);
}

void WindowsStateClass::Init() {
    WindowsHost* host = GetWindowsHost();
    if (!host) {
        return;
    }
    MeasureMainScreen();

    // Reaching the plan window creates it; its opening brings back the previous plan before any
    // position is computed. The ESC window is reached for its width: start-up shows it next.
    StateWindow& plan = host->Window(MainWindow::Plan);
    VelquinWndwTop =
        HalfPlus(int64_t{mainScreenAvailHeight} - plan.ContentHeight(), mainScreenAvailTop);
    const int32_t planWidth = plan.ContentWidth();
    StateWindow& esc = host->Window(MainWindow::ESC);
    const int32_t escWidth = esc.ContentWidth();
    VelquinWndwLeft =
        HalfPlus(int64_t{mainScreenAvailWidth} - planWidth - escWidth - 8, mainScreenAvailLeft);
    // Wide windows push the centred pair past the left edge: an area of 1000 from 0 with plan 700
    // and ESC 400 gives (1000 - 700 - 400 - 8) / 2 = -54, raised here to 8.
    VelquinWndwLeft = std::max(VelquinWndwLeft, ClampToInt32(int64_t{mainScreenAvailLeft} + 8));
    const WindowRect planBounds = plan.OuterBounds();
    // Corrected before the other places are derived, since the cascade and the ESC window are
    // offset from this corner.
    KeepOnScreen(VelquinWndwTop, VelquinWndwLeft, planBounds.width, planBounds.height);

    CalendarWndwTop = ClampToInt32(int64_t{VelquinWndwTop} + 40);
    CalendarWndwLeft = ClampToInt32(int64_t{VelquinWndwLeft} + 40);
    DatabaseWndwTop = ClampToInt32(int64_t{VelquinWndwTop} + 60);
    DatabaseWndwLeft = ClampToInt32(int64_t{VelquinWndwLeft} + 60);
    PreviewWndwTop = ClampToInt32(int64_t{mainScreenAvailTop} + 60);
    PreviewWndwLeft = ClampToInt32(int64_t{VelquinWndwLeft} + 20);
    PlotWndwWidth = 490;
    PlotWndwHeight = 560;
    PlotWndwTop = ClampToInt32(int64_t{VelquinWndwTop} + 80);
    PlotWndwLeft = ClampToInt32(int64_t{VelquinWndwLeft} + 80);
    ESCWndwTop = VelquinWndwTop;
    ESCWndwLeft = ClampToInt32(int64_t{VelquinWndwLeft} + planWidth + 8);
    // Keeps 8 pixels free on the right even if ESC then covers part of the plan: with the widths
    // above and plan left 8, ESC would run from 716 to 1116, so it moves to 1000 - 8 - 400 = 592.
    if (int64_t{mainScreenRight} - 8 < int64_t{ESCWndwLeft} + escWidth) {
        ESCWndwLeft = ClampToInt32(int64_t{mainScreenRight} - 8 - escWidth);
    }

    // Place does nothing until laidOut_ is set, and clearing placed_ lets a repeated Init move the
    // windows again.
    laidOut_ = true;
    placed_ = {};
    // The windows that exist go to their places now, in the order of the layout; the others
    // when they are first created.
    for (MainWindow which : {MainWindow::Calendar, MainWindow::Database, MainWindow::Preview,
                             MainWindow::Plot, MainWindow::ESC, MainWindow::Plan}) {
        Place(which);
    }
}

void WindowsStateClass::PlaceAt(StateWindow& window, int32_t& top, int32_t& left) {
    WindowRect bounds = window.OuterBounds();
    // top and left refer to the recorded fields, so a corrected corner is stored as well as
    // applied.
    KeepOnScreen(top, left, bounds.width, bounds.height);
    bounds.top = top;
    bounds.left = left;
    window.SetOuterBounds(bounds);
}

void WindowsStateClass::PlacePreview(StateWindow& preview) {
    // The preview keeps its top from the screen and is shortened to end above its bottom.
    WindowRect bounds = preview.OuterBounds();
    // How far the bottom would pass a line that lies above the screen's bottom by the height of
    // the title bar. With top 60, content top 130, outer top 100, height 1000 and bottom 1040: 60
    // + 30 + 1000 - 1040 = 50, so the height becomes 950 and the window ends at 1010.
    const int64_t excess = int64_t{PreviewWndwTop} + preview.ContentTop() - bounds.top +
                           bounds.height - mainScreenBottom;
    if (excess > 0) {
        bounds.height = ClampToInt32(std::max<int64_t>(1, bounds.height - excess));
    }
    KeepOnScreen(PreviewWndwTop, PreviewWndwLeft, bounds.width, bounds.height);
    bounds.top = PreviewWndwTop;
    bounds.left = PreviewWndwLeft;
    preview.SetOuterBounds(bounds);
}

void WindowsStateClass::Place(MainWindow which) {
    WindowsHost* host = GetWindowsHost();
    const auto slot = static_cast<std::size_t>(which);
    if (!host || !laidOut_ || slot >= placed_.size() || placed_[slot]) {
        return;
    }
    StateWindow* window = host->ExistingWindow(which);
    // The slot stays unmarked, so a call made once the window exists can still place it.
    if (!window) {
        return;
    }
    placed_[slot] = true;
    switch (which) {
    case MainWindow::Plan:
        // Only moved: its top and left were kept on the screen when they were computed.
        {
            WindowRect bounds = window->OuterBounds();
            bounds.top = VelquinWndwTop;
            bounds.left = VelquinWndwLeft;
            window->SetOuterBounds(bounds);
        }
        break;
    case MainWindow::ESC:
        PlaceAt(*window, ESCWndwTop, ESCWndwLeft);
        break;
    case MainWindow::Calendar:
        PlaceAt(*window, CalendarWndwTop, CalendarWndwLeft);
        break;
    case MainWindow::Database:
        PlaceAt(*window, DatabaseWndwTop, DatabaseWndwLeft);
        break;
    case MainWindow::Preview:
        PlacePreview(*window);
        break;
    case MainWindow::Plot:
        PlaceAt(*window, PlotWndwTop, PlotWndwLeft);
        break;
    }
}

void WindowsStateClass::Install() {
    WindowsHost* host = GetWindowsHost();
    if (!host) {
        return;
    }
    const auto move = [host](MainWindow which, int32_t top, int32_t left) {
        if (StateWindow* window = host->ExistingWindow(which)) {
            window->SetContentTop(top);
            window->SetContentLeft(left);
        }
    };
    move(MainWindow::Plan, VelquinWndwTop, VelquinWndwLeft);
    move(MainWindow::ESC, ESCWndwTop, ESCWndwLeft);
    move(MainWindow::Calendar, CalendarWndwTop, CalendarWndwLeft);
    move(MainWindow::Database, DatabaseWndwTop, DatabaseWndwLeft);
    move(MainWindow::Preview, PreviewWndwTop, PreviewWndwLeft);
    move(MainWindow::Plot, PlotWndwTop, PlotWndwLeft);
    if (StateWindow* plot = host->ExistingWindow(MainWindow::Plot)) {
        plot->SetContentWidth(PlotWndwWidth);
        plot->SetContentHeight(PlotWndwHeight);
    }
}

void WindowsStateClass::ValidateTopLeft(const StateWindow& window, int32_t& top,
                                        int32_t& left) const {
    const int64_t minLeft = std::max<int64_t>(1, mainScreenAvailLeft);
    const int64_t minTop = std::max<int64_t>(1, mainScreenAvailTop);
    // The upper limit is never below the lower, as std::clamp requires. With right edge 1920 a
    // content width of 800 allows left up to 1119; a width of 2000 would give -81, so the limit
    // becomes minLeft and the window starts there.
    const int64_t maxLeft =
        std::max<int64_t>(minLeft, int64_t{mainScreenRight} - window.ContentWidth() - 1);
    const int64_t maxTop =
        std::max<int64_t>(minTop, int64_t{mainScreenBottom} - window.ContentHeight() - 1);
    top = ClampToInt32(std::clamp<int64_t>(top, minTop, maxTop));
    left = ClampToInt32(std::clamp<int64_t>(left, minLeft, maxLeft));
}

void WindowsStateClass::ValidateAll() {
    WindowsHost* host = GetWindowsHost();
    if (!host) {
        return;
    }
    // The screen may have changed since the last measurement, and ValidateTopLeft uses the stored
    // edges.
    MeasureMainScreen();
    // Changes the fields alone and moves nothing; Install applies them. Without a window there is
    // no size to check against, so its fields stay as they are.
    const auto validate = [this, host](MainWindow which, int32_t& top, int32_t& left) {
        if (const StateWindow* window = host->ExistingWindow(which)) {
            ValidateTopLeft(*window, top, left);
        }
    };
    validate(MainWindow::Plan, VelquinWndwTop, VelquinWndwLeft);
    validate(MainWindow::ESC, ESCWndwTop, ESCWndwLeft);
    validate(MainWindow::Calendar, CalendarWndwTop, CalendarWndwLeft);
    validate(MainWindow::Database, DatabaseWndwTop, DatabaseWndwLeft);
    validate(MainWindow::Preview, PreviewWndwTop, PreviewWndwLeft);
    validate(MainWindow::Plot, PlotWndwTop, PlotWndwLeft);
    if (StateWindow* plot = host->ExistingWindow(MainWindow::Plot)) {
        if (plot->ContentWidth() < plot->MinWidth()) {
            plot->SetContentWidth(plot->MinWidth());
        }
        if (plot->ContentHeight() < plot->MinHeight()) {
            plot->SetContentHeight(plot->MinHeight());
        }
    }
}

void WindowsStateClass::UpdateAll() {
    WindowsHost* host = GetWindowsHost();
    if (!host) {
        return;
    }
    // A window that does not exist keeps its last recorded place, which Write then stores again.
    const auto record = [host](MainWindow which, int32_t& top, int32_t& left) {
        if (const StateWindow* window = host->ExistingWindow(which)) {
            top = window->ContentTop();
            left = window->ContentLeft();
        }
    };
    record(MainWindow::Plan, VelquinWndwTop, VelquinWndwLeft);
    record(MainWindow::ESC, ESCWndwTop, ESCWndwLeft);
    record(MainWindow::Calendar, CalendarWndwTop, CalendarWndwLeft);
    record(MainWindow::Database, DatabaseWndwTop, DatabaseWndwLeft);
    record(MainWindow::Preview, PreviewWndwTop, PreviewWndwLeft);
    record(MainWindow::Plot, PlotWndwTop, PlotWndwLeft);
}

void WindowsStateClass::Write(BinaryStream& stream) const {
    stream.WriteText(kHeader);
    stream.WriteInt32(AppVersionWord());
    // Filler of 7 x 4 = 28 bytes that Read skips by count; the two numbers and eight flags at the
    // end are skipped likewise.
    for (int i = 0; i < 7; ++i) {
        stream.WriteInt32(0);
    }
    // This order is the file layout: Read assigns by index, so both must change together.
    for (int32_t value :
         {VelquinWndwTop, VelquinWndwLeft, ESCWndwTop, ESCWndwLeft, CalendarWndwTop,
          CalendarWndwLeft, DatabaseWndwTop, DatabaseWndwLeft, PreviewWndwTop, PreviewWndwLeft,
          PlotWndwTop, PlotWndwLeft, PlotWndwWidth, PlotWndwHeight}) {
        stream.WriteInt32(value);
    }
    stream.WriteInt32(0);
    stream.WriteInt32(0);
    for (bool flag : {true, true, true, true, true, false, false, false}) {
        stream.WriteBoolean(flag);
    }
}

void WindowsStateClass::Read(BinaryStream& stream) {
    if (!EqualsIgnoringCase(stream.ReadText(), kHeader)) {
        Beep();
        ShowMessage("The Velquin Window States file appears to be damaged.");
        return;
    }
    // The version word is read past and not compared, so every record is taken in the same layout.
    stream.ReadInt32();
    stream.Skip(7 * 4);
    std::array<int32_t, 14> positions{};
    for (int32_t& value : positions) {
        value = stream.ReadInt32();
    }
    // Passes the two numbers and eight one-byte flags, 16 bytes, before any field is set, so a
    // record cut short even here changes nothing.
    stream.Skip(2 * 4 + 8);
    VelquinWndwTop = positions[0];
    VelquinWndwLeft = positions[1];
    ESCWndwTop = positions[2];
    ESCWndwLeft = positions[3];
    CalendarWndwTop = positions[4];
    CalendarWndwLeft = positions[5];
    DatabaseWndwTop = positions[6];
    DatabaseWndwLeft = positions[7];
    PreviewWndwTop = positions[8];
    PreviewWndwLeft = positions[9];
    PlotWndwTop = positions[10];
    PlotWndwLeft = positions[11];
    PlotWndwWidth = positions[12];
    PlotWndwHeight = positions[13];
}
