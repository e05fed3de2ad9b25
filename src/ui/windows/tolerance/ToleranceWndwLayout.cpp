// The tolerance window's controls, one row each, in creation order; the window and its tests
// share the table. The layout is in pixels of the dialog's 12-pixel font: the controls without
// a size of their own take it, the captions give theirs in pixels. The parameter group's
// controls sit in the group box, in its coordinates.
#include "tolerance/ToleranceWndw.h"

#include <array>

namespace {

using controls::Align;
using controls::Face;
using controls::Kind;
using controls::kPlatformFont;

// Left edge of the group box in the window. Rows inside the box are written as their window
// position minus this, so the numbers can be compared with the rows outside it: TDDpF at 748
// becomes 748 - 500 = 248 in the box. Changing this value alone moves the frame but not its
// contents: at 510 the box shifts right by 10, TDDpF becomes 238, and 510 + 238 is still 748 in
// the window. To move the whole group, change the first number of each child row by the same
// amount. The box ends at 500 + 430 = 930, in line with ToleranceList and OKButton.
constexpr int kGroupLeft = 500;
// Works for the vertical positions as kGroupLeft does for the horizontal ones. The box shares its
// top, 434, and its height, 115, with NTCPList, so the two stand level and both end at 549, 10
// pixels above the NTCP sentence; change them together. Inside, an arrows row starts 1 pixel above
// its field and is 3 pixels taller: DT spans 510 to 530, DTArrows 509 to 532. That lowest edge is
// 532 - 434 = 98 in the box, which leaves 17 pixels below it.
constexpr int kGroupTop = 434;
// Links the box to its contents: the first row takes this as its name and the 18 rows after it
// give it as their parent, so both sides have to use the same string. The box has to stay ahead of
// those rows, since the table is in creation order and a parent must exist before its children. A
// row that names no parent, such as OKButton, has its position in the window's own coordinates, so
// adding or removing the parent of a row means converting its left and top too.
constexpr const char* kGroup = "GroupBox1";

// clang-format off
constexpr std::array<controls::Row, 31> kRows{{
    {.name = kGroup, .kind = Kind::GroupBox, .left = kGroupLeft, .top = kGroupTop, .width = 430,
     .height = 115, .fontPoints = kPlatformFont},
    {.name = "TDDpF", .kind = Kind::TextField, .parent = kGroup, .left = 748 - kGroupLeft,
     .top = 446 - kGroupTop, .width = 55, .height = 20,
     .tooltip = "The conventional fraction size for which the selected NTT data was determined "
                "(e.g. 180 to 200 cGy/fraction).",
     .fontPoints = kPlatformFont},
    {.name = "CourseNumFLabel", .kind = Kind::Label, .parent = kGroup, .left = 508 - kGroupLeft,
     .top = 446 - kGroupTop, .width = 235, .height = 20,
     .text = "Assume NTT data conventional fractionation =", .fontPoints = 10,
     .align = Align::Right, .face = Face::Pixels},
    {.name = "StaticText1", .kind = Kind::Label, .parent = kGroup, .left = 827 - kGroupLeft,
     .top = 448 - kGroupTop, .width = 96, .height = 16, .text = "(e.g. 180-200cGy)",
     .fontPoints = 10, .face = Face::Pixels},
    {.name = "TDNumFArrows", .kind = Kind::Custom, .parent = kGroup, .left = 808 - kGroupLeft,
     .top = 445 - kGroupTop, .width = 13, .height = 23, .fontPoints = kPlatformFont},
    {.name = "AlphaBetaArrows", .kind = Kind::Custom, .parent = kGroup,
     .left = 603 - kGroupLeft, .top = 477 - kGroupTop, .width = 13, .height = 23,
     .fontPoints = kPlatformFont},
    {.name = "abRatio", .kind = Kind::TextField, .parent = kGroup, .left = 543 - kGroupLeft,
     .top = 478 - kGroupTop, .width = 55, .height = 20, .tooltip = "NTT entry a/b ratio.",
     .fontPoints = kPlatformFont},
    {.name = "DTArrows", .kind = Kind::Custom, .parent = kGroup, .left = 603 - kGroupLeft,
     .top = 509 - kGroupTop, .width = 13, .height = 23, .fontPoints = kPlatformFont},
    {.name = "DT", .kind = Kind::TextField, .parent = kGroup, .left = 543 - kGroupLeft,
     .top = 510 - kGroupTop, .width = 55, .height = 20, .tooltip = "NTT entry DT",
     .fontPoints = kPlatformFont},
    {.name = "AlphaBetaCanvas", .kind = Kind::Custom, .parent = kGroup,
     .left = 508 - kGroupLeft, .top = 478 - kGroupTop, .width = 30, .height = 20,
     .fontPoints = kPlatformFont},
    {.name = "DTCanvas", .kind = Kind::Custom, .parent = kGroup, .left = 508 - kGroupLeft,
     .top = 510 - kGroupTop, .width = 30, .height = 20, .fontPoints = kPlatformFont},
    {.name = "lateRepairArrows", .kind = Kind::Custom, .parent = kGroup,
     .left = 754 - kGroupLeft, .top = 509 - kGroupTop, .width = 13, .height = 23,
     .fontPoints = kPlatformFont},
    {.name = "lateRepair", .kind = Kind::TextField, .parent = kGroup, .left = 694 - kGroupLeft,
     .top = 510 - kGroupTop, .width = 55, .height = 20, .tooltip = "NTT entry late repair.",
     .fontPoints = kPlatformFont},
    {.name = "CourseNumFLabel11", .kind = Kind::Label, .parent = kGroup,
     .left = 638 - kGroupLeft, .top = 510 - kGroupTop, .width = 50, .height = 20,
     .text = "Repair:", .fontPoints = kPlatformFont, .align = Align::Right},
    {.name = "AlphaArrows", .kind = Kind::Custom, .parent = kGroup, .left = 754 - kGroupLeft,
     .top = 477 - kGroupTop, .width = 13, .height = 23, .fontPoints = kPlatformFont},
    {.name = "alpha", .kind = Kind::TextField, .parent = kGroup, .left = 694 - kGroupLeft,
     .top = 478 - kGroupTop, .width = 55, .height = 20, .tooltip = "NTT entry alpha.",
     .fontPoints = kPlatformFont},
    {.name = "CourseNumFLabel1", .kind = Kind::Label, .parent = kGroup,
     .left = 638 - kGroupLeft, .top = 478 - kGroupTop, .width = 50, .height = 20,
     .text = "Alpha:", .fontPoints = kPlatformFont, .align = Align::Right},
    // A tool button with the graph icon beside its caption.
    {.name = "GraphBtn", .kind = Kind::Custom, .parent = kGroup, .left = 793 - kGroupLeft,
     .top = 508 - kGroupTop, .width = 130, .height = 22, .text = "Graphs",
     .tooltip = "Opens the BED Graphs window.", .fontPoints = kPlatformFont},
    {.name = "XBEDCheckBox", .kind = Kind::CheckBox, .parent = kGroup, .left = 793 - kGroupLeft,
     .top = 478 - kGroupTop, .width = 130, .height = 20, .text = "Plot NTCP vs BED",
     .tooltip = "Plots NTCP against BED instead of total dose in the NTCP graph.",
     .fontPoints = kPlatformFont},
    {.name = "OKButton", .kind = Kind::PushButton, .left = 850, .top = 564, .width = 80,
     .height = 20, .text = "OK", .tooltip = "Create a tolerance course and exit.",
     .fontPoints = kPlatformFont},
    {.name = "CancelButton", .kind = Kind::PushButton, .left = 758, .top = 564, .width = 80,
     .height = 20, .text = "Cancel", .tooltip = "Exit without creating a tolerance course.",
     .fontPoints = kPlatformFont},
    // The two lists are made by the window (their columns, cells and 11-pixel font).
    {.name = "ToleranceList", .kind = Kind::Custom, .left = 20, .top = 26, .width = 910,
     .height = 378, .tooltip = "A list of tolerance dose data.", .fontPoints = kPlatformFont,
     .accessibleName = "Normal Tissue Tolerance"},
    {.name = "Label5_5", .kind = Kind::Label, .left = 337, .top = 1, .width = 160, .height = 20,
     .text = "5%/5yr  (cGy)", .fontPoints = 11, .align = Align::Centre, .bold = true,
     .face = Face::Pixels},
    {.name = "Label50_5", .kind = Kind::Label, .left = 500, .top = 1, .width = 160,
     .height = 20, .text = "50%/5yr  (cGy)", .fontPoints = 11, .align = Align::Centre,
     .bold = true, .face = Face::Pixels},
    {.name = "StaticText5", .kind = Kind::Label, .left = 20, .top = 1, .width = 169,
     .height = 20, .text = "Normal Tissue Tolerance:", .fontPoints = 11, .bold = true,
     .face = Face::Pixels},
    // The estimate's sentence, wrapped from the top left.
    {.name = "NTCP", .kind = Kind::Label, .left = 20, .top = 559, .width = 630, .height = 30,
     .fontPoints = 10, .face = Face::Pixels},
    {.name = "NTCPList", .kind = Kind::Custom, .left = 20, .top = 434, .width = 460,
     .height = 115, .fontPoints = kPlatformFont,
     .accessibleName = "Normal Tissue Complication Probability"},
    {.name = "StaticText6", .kind = Kind::Label, .left = 20, .top = 409, .width = 270,
     .height = 20, .text = "Normal Tissue Complication Probability:", .fontPoints = 11,
     .bold = true, .face = Face::Pixels},
    {.name = "BEDCheckBox", .kind = Kind::CheckBox, .left = 201, .top = 1, .width = 132,
     .height = 20, .text = "Show NTT as BED",
     .tooltip = "Shows the tolerance doses as BED at the conventional dose per fraction.",
     .fontPoints = kPlatformFont},
    {.name = "Selection", .kind = Kind::Label, .left = 500, .top = 409, .width = 428,
     .height = 20, .fontPoints = 11, .align = Align::Centre, .bold = true, .face = Face::Pixels},
    {.name = "SaveButton", .kind = Kind::PushButton, .left = 666, .top = 564, .width = 80,
     .height = 20, .text = "Save as...",
     .tooltip = "Saves the tolerance table, with its edits, as a tolerance file.",
     .fontPoints = kPlatformFont},
}};
// clang-format on

} // namespace

// The one way to the table from outside, as kRows is local to this source file. The caller gets a
// read-only view, not a copy; the rows are constants with static storage, so the view stays valid
// for the whole run and nobody has to free it.
std::span<const controls::Row> ToleranceWndw::LayoutRows() {
    // The span takes its length from the array type, so it covers 31 rows whatever the initializer
    // holds. When adding a row, raise that count: one row too many does not compile. When removing
    // one, lower it: a count left too high does compile, and the span would then end with a
    // default row that has none of the values set here.
    return kRows;
}
