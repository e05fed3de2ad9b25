// The "LQ and TDF Parameters" editor's layout: one row per control, in the order they are made.
// Places are in the parent's coordinates, in pixels; the dialog's font is 12 pixels, which every
// control keeps but the descriptions on the right, at 10 pixels (the longest at 9, so that it
// keeps to two lines).
#include "biologyeditor/BiologyWndw.h"

#include <array>

namespace {

using controls::Align;
using controls::Face;
using controls::Kind;
using controls::Row;

// Stands in the font size of each row that keeps the dialog's 12 pixel font. Rows with
// Face::Pixels give a size in pixels instead, and their height follows from it: 15 for a
// description on one line, 30 for one that wraps onto two. Places add up through the parent:
// LQAlphaField at 145, 27 inside GroupBox1 at 20, 33 stands at 165, 60 in the dialog. The three
// boxes end at 315, 379 and 483, above the buttons at 499, so making one taller means moving what
// lies below it and enlarging the dialog's fixed 640 by 539.
constexpr int kDialog = controls::kPlatformFont;

// clang-format off
constexpr std::array kRows = {
    Row{.name = "PushButton1", .kind = Kind::PushButton, .left = 540, .top = 499, .width = 80,
        .height = 20, .text = "OK", .fontPoints = kDialog},
    Row{.name = "PushButton2", .kind = Kind::PushButton, .left = 448, .top = 499, .width = 80,
        .height = 20, .text = "Cancel", .fontPoints = kDialog},
    Row{.name = "DefaultBtn", .kind = Kind::PushButton, .left = 20, .top = 499, .width = 80,
        .height = 20, .text = "Default", .fontPoints = kDialog},

    // LQ.
    Row{.name = "GroupBox1", .kind = Kind::GroupBox, .left = 20, .top = 33, .width = 600,
        .height = 282, .text = "LQ", .fontPoints = kDialog},
    Row{.name = "StaticText11", .kind = Kind::Label, .parent = "GroupBox1", .left = 16, .top = 27,
        .width = 100, .height = 20, .text = "Alpha (1/Gy):", .fontPoints = kDialog},
    Row{.name = "StaticText12", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 25, .width = 275, .height = 30,
        .text = "constant for the linear component of the LQ dose response curve (log cell kill "
                "per Gy).",
        .fontPoints = 10, .face = Face::Pixels, .wrap = true},
    Row{.name = "StaticText13", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 126, .width = 300, .height = 15, .text = "Generic repopulation rate parameter",
        .fontPoints = 10, .face = Face::Pixels},
    Row{.name = "StaticText14", .kind = Kind::Label, .parent = "GroupBox1", .left = 16,
        .top = 123, .width = 100, .height = 20, .text = "k (Gy/day):", .fontPoints = kDialog},
    Row{.name = "StaticText15", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 222, .width = 300, .height = 15, .text = "Days between brachytherapy fractions",
        .fontPoints = 10, .face = Face::Pixels},
    Row{.name = "StaticText16", .kind = Kind::Label, .parent = "GroupBox1", .left = 16,
        .top = 218, .width = 100, .height = 20, .text = "Rest (days):", .fontPoints = kDialog},
    Row{.name = "StaticText17", .kind = Kind::Label, .parent = "GroupBox1", .left = 16, .top = 59,
        .width = 100, .height = 20, .text = "Tpot (days):", .fontPoints = kDialog},
    Row{.name = "StaticText18", .kind = Kind::Label, .parent = "GroupBox1", .left = 16, .top = 91,
        .width = 100, .height = 20, .text = "T 1/2 (hrs):", .fontPoints = kDialog},
    Row{.name = "StaticText19", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 93, .width = 300, .height = 15, .text = "Half time for repair", .fontPoints = 10,
        .face = Face::Pixels},
    Row{.name = "StaticText20", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 62, .width = 300, .height = 15, .text = "Potential doubling time",
        .fontPoints = 10, .face = Face::Pixels},
    Row{.name = "StaticText35", .kind = Kind::Label, .parent = "GroupBox1", .left = 16,
        .top = 155, .width = 100, .height = 20, .text = "Tk (days):", .fontPoints = kDialog},
    Row{.name = "StaticText36", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 158, .width = 300, .height = 15, .text = "Repopulation kick-in delay",
        .fontPoints = 10, .face = Face::Pixels},
    Row{.name = "LQUseKCheckBox", .kind = Kind::CheckBox, .parent = "GroupBox1", .left = 216,
        .top = 123, .width = 66, .height = 20, .text = "Auto", .fontPoints = kDialog},
    Row{.name = "LQAlphaField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 27, .width = 60, .height = 20,
        .tooltip = "Alpha is the initial slope of the cell survival curve.",
        .fontPoints = kDialog},
    Row{.name = "LQTpotField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 59, .width = 60, .height = 20,
        .tooltip = "Tpot is the potential doubling time of the tumor.", .fontPoints = kDialog},
    Row{.name = "LQThalfField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 91, .width = 60, .height = 20, .tooltip = "The half time for repair in hours.",
        .fontPoints = kDialog},
    Row{.name = "LQkField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 123, .width = 60, .height = 20,
        .tooltip = "A generic repopulation rate parameter expressed in equivalent Gy per day.",
        .fontPoints = kDialog},
    Row{.name = "LQTkField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 155, .width = 60, .height = 20,
        .tooltip = "The \"kick-in\" delay for repopulation.", .fontPoints = kDialog},
    Row{.name = "LQTgapField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 218, .width = 60, .height = 20,
        .tooltip = "The number of days between brachytherapy fractions.", .fontPoints = kDialog},
    Row{.name = "LQLateRepairField", .kind = Kind::TextField, .parent = "GroupBox1", .left = 145,
        .top = 250, .width = 60, .height = 20, .fontPoints = kDialog},
    Row{.name = "StaticText39", .kind = Kind::Label, .parent = "GroupBox1", .left = 16,
        .top = 250, .width = 117, .height = 20, .text = "Late repair (1/yr):",
        .fontPoints = kDialog},
    Row{.name = "StaticText40", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 253, .width = 300, .height = 15,
        .text = "Fractional repair of late effects per year", .fontPoints = 10,
        .face = Face::Pixels},
    Row{.name = "LQUseLateRepairCheckBox", .kind = Kind::CheckBox, .parent = "GroupBox1",
        .left = 215, .top = 250, .width = 66, .height = 20, .text = "Enable",
        .fontPoints = kDialog},
    Row{.name = "StaticText351", .kind = Kind::Label, .parent = "GroupBox1", .left = 17,
        .top = 185, .width = 100, .height = 20, .text = "T (days):", .fontPoints = kDialog},
    Row{.name = "LQUseTminus1CheckBox", .kind = Kind::CheckBox, .parent = "GroupBox1",
        .left = 216, .top = 185, .width = 66, .height = 20, .text = "Tx-1",
        .fontPoints = kDialog},
    Row{.name = "StaticText361", .kind = Kind::Label, .parent = "GroupBox1", .left = 294,
        .top = 183, .width = 300, .height = 30,
        .text = "Calc. repop. using either the total # of treatment days (Tx) or the elapsed "
                "time between the 1st and last fraction (Tx-1)",
        .fontPoints = 9, .face = Face::Pixels, .wrap = true},
    Row{.name = "LQTxLabel", .kind = Kind::Label, .parent = "GroupBox1", .left = 145, .top = 188,
        .width = 59, .height = 15, .fontPoints = kDialog, .align = Align::Centre},

    // TDF.
    Row{.name = "GroupBox4", .kind = Kind::GroupBox, .left = 20, .top = 391, .width = 600,
        .height = 92, .text = "TDF", .fontPoints = kDialog},
    Row{.name = "StaticText31", .kind = Kind::Label, .parent = "GroupBox4", .left = 14, .top = 28,
        .width = 100, .height = 20, .text = "Power of d", .fontPoints = kDialog},
    Row{.name = "StaticText32", .kind = Kind::Label, .parent = "GroupBox4", .left = 294,
        .top = 30, .width = 280, .height = 15, .text = "Raise d to this power (default = 1.538)",
        .fontPoints = 10, .face = Face::Pixels},
    Row{.name = "StaticText33", .kind = Kind::Label, .parent = "GroupBox4", .left = 14, .top = 59,
        .width = 100, .height = 20, .text = "Power of T/N", .fontPoints = kDialog},
    Row{.name = "StaticText34", .kind = Kind::Label, .parent = "GroupBox4", .left = 294,
        .top = 62, .width = 280, .height = 15,
        .text = "Raise T/N to this power (default = -0.169)", .fontPoints = 10,
        .face = Face::Pixels},
    Row{.name = "TDFdPower", .kind = Kind::TextField, .parent = "GroupBox4", .left = 143,
        .top = 27, .width = 60, .height = 20, .tooltip = "A parameter used for NSD calculations.",
        .fontPoints = kDialog},
    Row{.name = "TDFTNPower", .kind = Kind::TextField, .parent = "GroupBox4", .left = 143,
        .top = 59, .width = 60, .height = 20, .tooltip = "A parameter used for NSD calculations.",
        .fontPoints = kDialog},

    // The title and the copy to every course.
    Row{.name = "StaticText1", .kind = Kind::Label, .left = 20, .top = 9, .width = 46,
        .height = 20, .text = "Title:", .fontPoints = kDialog},
    Row{.name = "courseName", .kind = Kind::TextField, .left = 76, .top = 11, .width = 300,
        .height = 20, .text = "Course #", .fontPoints = kDialog},
    Row{.name = "CopyToAllBtn", .kind = Kind::PushButton, .left = 241, .top = 499, .width = 158,
        .height = 20, .text = "Copy to All Courses", .fontPoints = kDialog},

    // LQ-L.
    Row{.name = "GroupBox5", .kind = Kind::GroupBox, .left = 20, .top = 318, .width = 600,
        .height = 61, .text = "LQ-L", .fontPoints = kDialog},
    Row{.name = "StaticText38", .kind = Kind::Label, .parent = "GroupBox5", .left = 16, .top = 30,
        .width = 100, .height = 20, .text = "DTk:", .fontPoints = kDialog},
    Row{.name = "DTkField", .kind = Kind::TextField, .parent = "GroupBox5", .left = 146,
        .top = 31, .width = 60, .height = 20, .fontPoints = kDialog},
    Row{.name = "StaticText37", .kind = Kind::Label, .parent = "GroupBox5", .left = 294,
        .top = 27, .width = 267, .height = 30,
        .text = "Slope modifier when gamma is constrained to be the tangent to the LQ curve at DT "
                "(usually = 1.0) ",
        .fontPoints = 10, .face = Face::Pixels, .wrap = true},
};

// clang-format on

} // namespace

// The span refers to a constant table that lasts as long as the program, so callers may keep it.
// Row names are the link to the behaviour: CreateControls and BoxClicked look controls up by them,
// and each quantity's declaration names its field, so a renamed row must be renamed in those
// places too. Each group box comes before the rows that name it as parent; keep that when adding
// rows, since controls are made in table order. Some texts are only starting values: the "Course
// #" in courseName is replaced when a course is bound, and LQTxLabel has no text until UpdateTx
// fills it.
std::span<const controls::Row> BiologyEditor::ControlRows() {
    return kRows;
}
