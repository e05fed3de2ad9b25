// The graph window's controls, one row each, in creation order; the window and its tests share
// the table. The popup, label and button sit inside the group box, in its coordinates.
#include "graphs/PlotWndw.h"

#include <array>

namespace {

using controls::Kind;

constexpr int kGroupLeft = 20;
constexpr int kGroupTop = 20;

// clang-format off
constexpr std::array<controls::Row, 6> kRows{{
    {.name = "GroupBoxTop", .kind = Kind::GroupBox, .left = kGroupLeft, .top = kGroupTop,
     .width = 450, .height = 50, .fontPoints = controls::kPlatformFont},
    // Its rows are PlotTypeRows(); its font fits the longest row (PlotWndw::CreateControls).
    {.name = "DocumentMenu", .kind = Kind::PopupMenu, .parent = "GroupBoxTop",
     .left = 75 - kGroupLeft, .top = 34 - kGroupTop, .width = 284, .height = 20,
     .tooltip = "Selects the plot type.", .fontPoints = controls::kPlatformFont},
    {.name = "StaticText1", .kind = Kind::Label, .parent = "GroupBoxTop",
     .left = 32 - kGroupLeft, .top = 34 - kGroupTop, .width = 40, .height = 20,
     .text = "Plot:"},
    {.name = "SettingsBtn", .kind = Kind::PushButton, .parent = "GroupBoxTop",
     .left = 371 - kGroupLeft, .top = 34 - kGroupTop, .width = 90, .height = 20,
     .text = "Settings...", .tooltip = "Opens the plot settings."},
    {.name = "Canvas1", .kind = Kind::Custom, .left = 20, .top = 90, .width = 450,
     .height = 450, .fontPoints = controls::kPlatformFont},
    {.name = "CanvasSize", .kind = Kind::Label, .left = 20, .top = 543, .width = 100,
     .height = 15, .text = "450x450", .fontPoints = 10},
}};
// clang-format on

} // namespace

std::span<const controls::Row> PlotWndw::LayoutRows() {
    return kRows;
}
