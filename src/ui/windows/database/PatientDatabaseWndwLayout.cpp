// The patient database window's layout: one row per control, in the order they are made, in the
// window's content (below the menu bar), in pixels. The list, the day lists of the outlook, the
// progress bar, the separator and the two picture buttons are made by the window's factory.
#include "database/PatientDatabaseWndw.h"

#include <array>

namespace {

using controls::Align;
using controls::Face;
using controls::Kind;
using controls::Row;

// Shorthand for the shared font constant in the table below. The rows that take it (the e-mail
// buttons, the progress bar, the separator and the two picture buttons) leave .face unset and so
// keep the default of Row, while each row with a size in points also names Face::System. A new row
// should follow one pattern or the other, so that its text matches its neighbours.
constexpr int kPlatform = controls::kPlatformFont;

// The look-ahead menu: everything, a typed day, or 1 to 31 days.
constexpr const char* kLookAhead = "All Days\nEnter Manually\n"
                                   "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n"
                                   "17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n31";

// clang-format off
constexpr std::array kRows = {
    // The patient list.
    Row{.name = "PatientDBListBox", .kind = Kind::Custom, .left = 20, .top = 278, .width = 960,
        .height = 235, .fontPoints = 10, .face = Face::System, .accessibleName = "Patients"},

    // The outlook: a fortnight of course starts, a week a row.
    Row{.name = "Day0ListBox", .kind = Kind::Custom, .left = 20, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 1"},
    Row{.name = "Day1ListBox", .kind = Kind::Custom, .left = 157, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 2"},
    Row{.name = "Day2ListBox", .kind = Kind::Custom, .left = 294, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 3"},
    Row{.name = "Day3ListBox", .kind = Kind::Custom, .left = 431, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 4"},
    Row{.name = "Day4ListBox", .kind = Kind::Custom, .left = 568, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 5"},
    Row{.name = "Day5ListBox", .kind = Kind::Custom, .left = 705, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 6"},
    Row{.name = "Day6ListBox", .kind = Kind::Custom, .left = 842, .top = 14, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 7"},
    Row{.name = "Day7ListBox", .kind = Kind::Custom, .left = 20, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 8"},
    Row{.name = "Day8ListBox", .kind = Kind::Custom, .left = 157, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 9"},
    Row{.name = "Day9ListBox", .kind = Kind::Custom, .left = 294, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 10"},
    Row{.name = "Day10ListBox", .kind = Kind::Custom, .left = 431, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 11"},
    Row{.name = "Day11ListBox", .kind = Kind::Custom, .left = 568, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 12"},
    Row{.name = "Day12ListBox", .kind = Kind::Custom, .left = 705, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 13"},
    Row{.name = "Day13ListBox", .kind = Kind::Custom, .left = 842, .top = 135, .width = 136,
        .height = 120, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Outlook day 14"},

    // The connection and next-mail lines.
    Row{.name = "DatabaseID", .kind = Kind::Label, .left = 23, .top = 259, .width = 515,
        .height = 15, .fontPoints = 10, .face = Face::System},
    Row{.name = "DailyMail", .kind = Kind::Label, .left = 550, .top = 259, .width = 428,
        .height = 15, .fontPoints = 10, .align = Align::Right, .face = Face::System},

    // The filters. The labels beside the fields ("List patients for", "and", "until") join the
    // line into a sentence; each field and popup is named for what it chooses.
    Row{.name = "StaticText1", .kind = Kind::Label, .left = 125, .top = 519, .width = 100,
        .height = 15, .text = "Doctor", .fontPoints = 10, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText8", .kind = Kind::Label, .left = 266, .top = 519, .width = 100,
        .height = 15, .text = "Resident", .fontPoints = 10, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText9", .kind = Kind::Label, .left = 407, .top = 519, .width = 100,
        .height = 15, .text = "Planner", .fontPoints = 10, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText10", .kind = Kind::Label, .left = 547, .top = 519, .width = 120,
        .height = 15, .text = "courses that begin", .fontPoints = 10, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText11", .kind = Kind::Label, .left = 723, .top = 519, .width = 120,
        .height = 15, .text = "look ahead", .fontPoints = 10, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText4", .kind = Kind::Label, .left = 20, .top = 539, .width = 100,
        .height = 20, .text = "List patients for", .fontPoints = 12, .face = Face::System},
    Row{.name = "StaticText6", .kind = Kind::Label, .left = 230, .top = 539, .width = 30,
        .height = 20, .text = "and", .fontPoints = 12, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText7", .kind = Kind::Label, .left = 371, .top = 539, .width = 30,
        .height = 20, .text = "and", .fontPoints = 12, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText2", .kind = Kind::Label, .left = 512, .top = 539, .width = 30,
        .height = 20, .text = "and", .fontPoints = 12, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "StaticText3", .kind = Kind::Label, .left = 672, .top = 538, .width = 45,
        .height = 20, .text = "until", .fontPoints = 12, .align = Align::Centre,
        .face = Face::System},
    Row{.name = "DoctorField", .kind = Kind::TextField, .left = 125, .top = 538, .width = 100,
        .height = 22, .fontPoints = 12, .face = Face::System,
        .accessibleName = "Doctor"},
    Row{.name = "ResidentField", .kind = Kind::TextField, .left = 266, .top = 538, .width = 100,
        .height = 22, .fontPoints = 12, .face = Face::System,
        .accessibleName = "Resident"},
    Row{.name = "PlannerField", .kind = Kind::TextField, .left = 407, .top = 538, .width = 100,
        .height = 22, .fontPoints = 12, .face = Face::System,
        .accessibleName = "Planner"},
    Row{.name = "FirstDayField", .kind = Kind::TextField, .left = 547, .top = 538, .width = 120,
        .height = 22, .fontPoints = 12, .face = Face::System,
        .accessibleName = "Courses that begin"},
    Row{.name = "LastDayField", .kind = Kind::TextField, .left = 723, .top = 538, .width = 120,
        .height = 22, .fontPoints = 12, .face = Face::System,
        .accessibleName = "Look ahead until"},
    // The staff menus reach into the gap after their field, where the field row has its "and":
    // wide enough for "All Residents" beside the menu's arrow.
    Row{.name = "DoctorsMenu", .kind = Kind::PopupMenu, .left = 125, .top = 566, .width = 120,
        .height = 20, .text = "All Doctors\nname1\nname2", .fontPoints = 10, .face = Face::System,
        .accessibleName = "Doctors listed"},
    Row{.name = "ResidentsMenu", .kind = Kind::PopupMenu, .left = 266, .top = 566, .width = 120,
        .height = 20, .text = "All Residents\nname1\nname2", .fontPoints = 10,
        .face = Face::System,
        .accessibleName = "Residents listed"},
    Row{.name = "PlannersMenu", .kind = Kind::PopupMenu, .left = 407, .top = 566, .width = 120,
        .height = 20, .text = "All Planners\nname1\nname2", .fontPoints = 10, .face = Face::System,
        .accessibleName = "Planners listed"},
    Row{.name = "FirstDayMenu", .kind = Kind::PopupMenu, .left = 547, .top = 566, .width = 120,
        .height = 20, .text = "All Courses\nToday\nThis Month\nEnter Manually", .fontPoints = 10,
        .face = Face::System,
        .accessibleName = "Courses listed from"},
    Row{.name = "LastDayMenu", .kind = Kind::PopupMenu, .left = 723, .top = 566, .width = 120,
        .height = 20, .text = kLookAhead, .fontPoints = 10, .face = Face::System,
        .accessibleName = "Days to look ahead"},
    Row{.name = "LastDayText", .kind = Kind::Label, .left = 855, .top = 568, .width = 113,
        .height = 29, .text = "days from today", .fontPoints = 10, .face = Face::System,
        .wrap = true},

    // Sending the list by e-mail, and its progress.
    Row{.name = "EmailDoctorBtn", .kind = Kind::PushButton, .left = 125, .top = 592, .width = 100,
        .height = 20, .text = "Send Email",
        .tooltip = "Email the displayed patient list to the doctor.", .fontPoints = kPlatform,
        .accessibleName = "Send Email to the doctor"},
    Row{.name = "EmailResidentBtn", .kind = Kind::PushButton, .left = 266, .top = 592, .width = 100,
        .height = 20, .text = "Send Email",
        .tooltip = "Email the displayed patient list to the resident.", .fontPoints = kPlatform,
        .accessibleName = "Send Email to the resident"},
    Row{.name = "EmailPlannerBtn", .kind = Kind::PushButton, .left = 407, .top = 592, .width = 100,
        .height = 20, .text = "Send Email",
        .tooltip = "Email the displayed patient list to the planner.", .fontPoints = kPlatform,
        .accessibleName = "Send Email to the planner"},
    Row{.name = "ProgressBar1", .kind = Kind::Custom, .left = 547, .top = 595, .width = 120,
        .height = 12, .fontPoints = kPlatform},
    // Two lines, for a status that says why something was not done.
    Row{.name = "emailStatus", .kind = Kind::Label, .left = 682, .top = 589, .width = 296,
        .height = 28, .fontPoints = 10, .face = Face::System, .wrap = true},
    Row{.name = "Separator1", .kind = Kind::Separator, .left = 20, .top = 619, .width = 958,
        .height = 5, .fontPoints = kPlatform},

    // The commands.
    Row{.name = "PrintBtn", .kind = Kind::PushButton, .left = 20, .top = 634, .width = 80,
        .height = 20, .text = "Print", .tooltip = "Print the patient list.", .fontPoints = 12,
        .face = Face::System},
    Row{.name = "ListBtn", .kind = Kind::PushButton, .left = 111, .top = 634, .width = 80,
        .height = 20, .text = "Update", .tooltip = "Update the patient list.", .fontPoints = 12,
        .face = Face::System},
    Row{.name = "DeleteBtn", .kind = Kind::PushButton, .left = 202, .top = 634, .width = 160,
        .height = 20, .text = "Delete from Database",
        .tooltip = "Delete the selected patient from the SQL database. This cannot be undone.",
        .fontPoints = 12, .face = Face::System},
    Row{.name = "PreviewBtn", .kind = Kind::Custom, .left = 380, .top = 632, .width = 130,
        .height = 24, .text = "Doc. Preview",
        .tooltip = "Opens the document preview window and sets the displayed document to be the "
                   "Patient Database.",
        .fontPoints = kPlatform},
    Row{.name = "VelquinWndwBtn", .kind = Kind::Custom, .left = 520, .top = 632, .width = 100,
        .height = 24, .text = "Velquin", .tooltip = "Returns to the Velquin window.",
        .fontPoints = kPlatform},
    Row{.name = "SendEmailBtn", .kind = Kind::PushButton, .left = 636, .top = 634, .width = 120,
        .height = 20, .text = "Send Email",
        .tooltip = "Send email to the persons associated with the selected patient.",
        .fontPoints = 12, .face = Face::System,
        .accessibleName = "Send Email to the selected patient's staff"},
    Row{.name = "OpenPatientBtn", .kind = Kind::PushButton, .left = 768, .top = 634, .width = 120,
        .height = 20, .text = "Open Patient",
        .tooltip = "Loads the selected patient from the SQL database into Velquin.",
        .fontPoints = 12, .bold = true, .face = Face::System},
    Row{.name = "OKButton", .kind = Kind::PushButton, .left = 900, .top = 634, .width = 80,
        .height = 20, .text = "Hide", .tooltip = "Hides this window.", .fontPoints = 12,
        .face = Face::System},
};

// clang-format on

} // namespace

// Hands out the table that both the window and its tests read, so a change to a row reaches both.
// The outlook is a grid: list n sits at left 20 + 137 * (n % 7) and top 14 + 121 * (n / 7), so
// Day9ListBox is at 294, 135, and boxes 136 by 120 leave one pixel between them. A menu's handler
// receives a row number, so the order of the lines in a menu's text matters: in the look-ahead
// menu "All Days" is row 0, "Enter Manually" row 1 and n days row n + 1, which puts 7 days at row
// 8.
std::span<const controls::Row> PatientDatabaseWndw::ControlRows() {
    // The span only points at the table and copies nothing. That holds for the whole run because
    // kRows is a constant at namespace scope; a table local to this function would be gone when
    // the caller read it. The array's length is deduced from its rows, so a row added or removed
    // changes the span's size without a count to keep in step.
    return kRows;
}
