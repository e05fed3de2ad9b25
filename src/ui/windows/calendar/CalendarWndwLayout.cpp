// The course calendar's layout table: one row per control in creation order, which is also the
// order the controls stack in. Tab follows reading order (the shared builder chains it).
// A row's place is in its parent's pixels: the course panel GroupBox1 stands at (20, 316) and the
// navigation strip GroupBox2 at (20, 8) of the content area, so a control in either is given
// relative to that corner. The canvases, arrows, the course list, the separator and the two bevel
// buttons with pictures are made by the window's factory (Custom rows).
#include "calendar/CalendarWndw.h"

#include <array>

namespace {

using controls::Align;
using controls::Kind;
using controls::Row;

constexpr int kInherit = controls::kPlatformFont;
constexpr Align L = Align::Left;
constexpr Align C = Align::Centre;
constexpr Align R = Align::Right;
constexpr controls::Face G = controls::Face::General;
constexpr controls::Face S = controls::Face::System;

constexpr const char* kCourseTip =
    "When this button is enabled, the buttons, menus and edit fields below apply to the indicated "
    "course.";

// clang-format off
constexpr std::array kRows = {
    // The course panel.
    Row{"GroupBox1", Kind::GroupBox, "", 20, 316, 963, 270, "", "", 12, L, false, S},
    Row{"TRButton", Kind::RadioButton, "GroupBox1", 826, 7, 55, 20, "IMR", "", 12, L, false, S},
    Row{"ERButton", Kind::RadioButton, "GroupBox1", 889, 7, 60, 20, "ESC", "", 12, L, false, S},
    Row{"BevelButton0", Kind::PushButton, "GroupBox1", 12, 180, 105, 22, "Course 1", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton1", Kind::PushButton, "GroupBox1", 130, 180, 105, 22, "Course 2", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton2", Kind::PushButton, "GroupBox1", 248, 180, 105, 22, "Course 3", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton3", Kind::PushButton, "GroupBox1", 367, 180, 105, 22, "Course 4", kCourseTip, kInherit, L, false, G},
    Row{"CourseNumFLabel", Kind::Label, "GroupBox1", 298, 237, 81, 20, "# Fractions:", "", 12, L, false, S},
    Row{"CourseBIDCheckBox", Kind::CheckBox, "GroupBox1", 431, 237, 51, 20, "BID",
        "When checked, the fractions will be delivered twice daily (BID).", 12, L, false, S},
    Row{"Separator1", Kind::Separator, "GroupBox1", 815, 7, 5, 20, "", "", kInherit, L, false, G},
    Row{"CourseNameCanvas", Kind::Custom, "GroupBox1", 12, 212, 341, 20, "", "", kInherit, L, false, G},
    Row{"CourseIncludeCheckBox", Kind::CheckBox, "GroupBox1", 13, 237, 75, 20, "Include",
        "Checking this box includes this course in schedules and includes BEDn from this course in "
        "the calculation of total BED.", 12, L, false, S},
    Row{"BevelButton4", Kind::PushButton, "GroupBox1", 485, 180, 105, 22, "Course 5", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton5", Kind::PushButton, "GroupBox1", 604, 180, 105, 22, "Course 6", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton6", Kind::PushButton, "GroupBox1", 722, 180, 105, 22, "Course 7", kCourseTip, kInherit, L, false, G},
    Row{"BevelButton7", Kind::PushButton, "GroupBox1", 841, 180, 105, 22, "Course 8", kCourseTip, kInherit, L, false, G},
    Row{"CourseSimCheckBox", Kind::CheckBox, "GroupBox1", 188, 237, 95, 20, "Simulation",
        "When a course is marked as a simulation it is included in scheduling functions but is not "
        "included in the calculation of total BED.", 12, L, false, S},
    Row{"CourseListBox", Kind::Custom, "GroupBox1", 15, 32, 934, 142, "", "", 10, L, false, S, false, "Courses"},
    Row{"CourseTxDaysPerWkMenu", Kind::PopupMenu, "GroupBox1", 594, 237, 50, 20, "1\n2\n3\n4\n5\n6\n7",
        "Select the number of treatment days per week.", 12, L, false, S},
    Row{"CourseTxDaysLabel", Kind::Label, "GroupBox1", 492, 237, 95, 20, "Tx days/week:", "", 12, R, false, S},
    Row{"PatientNameText", Kind::Label, "GroupBox1", 15, 10, 790, 15, "Patient name:", "", 10, L, true, S},
    Row{"CourseNumF", Kind::Label, "GroupBox1", 381, 237, 25, 20, "000", "", 12, L, false, S},
    Row{"CourseSequence", Kind::Label, "GroupBox1", 93, 237, 90, 20, "Concomitant", "", 12, L, false, S},
    Row{"StaticText5", Kind::Label, "GroupBox1", 650, 238, 60, 18, "Tx days:", "", 12, R, false, S},
    // The treatment week, Sunday to Saturday, and the initials over it.
    Row{"daybox0", Kind::CheckBox, "GroupBox1", 714, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Sunday"},
    Row{"daybox1", Kind::CheckBox, "GroupBox1", 734, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Monday"},
    Row{"daybox2", Kind::CheckBox, "GroupBox1", 754, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Tuesday"},
    Row{"daybox3", Kind::CheckBox, "GroupBox1", 774, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Wednesday"},
    Row{"daybox4", Kind::CheckBox, "GroupBox1", 794, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Thursday"},
    Row{"daybox5", Kind::CheckBox, "GroupBox1", 814, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Friday"},
    Row{"daybox6", Kind::CheckBox, "GroupBox1", 834, 237, 20, 20, "", "", 12, L, false, S, false, "Treat on Saturday"},
    Row{"StaticText6", Kind::Label, "GroupBox1", 714, 218, 20, 18, "S", "", 10, C, false, S},
    Row{"StaticText7", Kind::Label, "GroupBox1", 734, 218, 20, 18, "M", "", 10, C, false, S},
    Row{"StaticText8", Kind::Label, "GroupBox1", 754, 218, 20, 18, "T", "", 10, C, false, S},
    Row{"StaticText9", Kind::Label, "GroupBox1", 774, 218, 20, 18, "W", "", 10, C, false, S},
    Row{"StaticText10", Kind::Label, "GroupBox1", 794, 218, 20, 18, "T", "", 10, C, false, S},
    Row{"StaticText11", Kind::Label, "GroupBox1", 814, 218, 20, 18, "F", "", 10, C, false, S},
    Row{"StaticText12", Kind::Label, "GroupBox1", 834, 218, 20, 18, "S", "", 10, C, false, S},
    Row{"ResetDaysBtn", Kind::PushButton, "GroupBox1", 866, 237, 80, 20, "Std. Week",
        "Resets Tx days to the standard week as defined in preferences.", kInherit, L, false, G},
    Row{"CourseNumFArrows", Kind::Custom, "GroupBox1", 411, 236, 13, 23, "", "", kInherit, L, false, G},

    // The navigation strip.
    Row{"GroupBox2", Kind::GroupBox, "", 20, 8, 963, 44, "", "", 12, L, false, S},
    Row{"MonthBack", Kind::PushButton, "GroupBox2", 10, 12, 80, 22, "Month <", "", kInherit, L, false, G},
    Row{"MonthFwd", Kind::PushButton, "GroupBox2", 365, 12, 80, 22, "> Month", "", kInherit, L, false, G},
    Row{"YearArrows", Kind::Custom, "GroupBox2", 555, 13, 13, 23, "", "", kInherit, L, false, G},
    Row{"StaticText1", Kind::Label, "GroupBox2", 460, 13, 37, 20, "Year:", "", 12, L, false, S},
    Row{"CurrentMonthBtn", Kind::PushButton, "GroupBox2", 102, 12, 120, 22, "Near Future", "", kInherit, L, false, G},
    Row{"ClearHolidaysBtn", Kind::PushButton, "GroupBox2", 586, 12, 140, 22, "Clear Skip Days", "", kInherit, L, false, G},
    Row{"HolidaysMenu", Kind::PopupMenu, "GroupBox2", 810, 13, 143, 20, "", "", 12, L, false, S},
    Row{"StaticText4", Kind::Label, "GroupBox2", 740, 13, 65, 20, "Holidays:", "", 12, L, false, S},
    Row{"YearField", Kind::TextField, "GroupBox2", 499, 13, 50, 22, "", "", 12, L, false, S},
    Row{"AutoFitBtn", Kind::PushButton, "GroupBox2", 234, 12, 120, 22, "Fit to Patient", "", kInherit, L, false, G},

    // The four months, their holiday lines, the two hints and the bottom row.
    Row{"Calendar1", Kind::Custom, "", 20, 61, 225, 225, "", "", kInherit, L, false, G},
    Row{"Calendar2", Kind::Custom, "", 267, 61, 225, 225, "", "", kInherit, L, false, G},
    Row{"Calendar3", Kind::Custom, "", 514, 61, 225, 225, "", "", kInherit, L, false, G},
    Row{"OKButton", Kind::PushButton, "", 900, 620, 80, 20, "Hide", "Hides this window.", 12, L, false, S},
    Row{"Calendar4", Kind::Custom, "", 758, 61, 225, 225, "", "", kInherit, L, false, G},
    Row{"PrintTRBtn", Kind::PushButton, "", 20, 620, 80, 20, "Print", "", 12, L, false, S},
    // Under each month, its holidays: one line, or two, a size smaller, for long names.
    Row{"Month1Holidays", Kind::Label, "", 20, 291, 225, 25, "Untitled", "", 10, L, false, S},
    Row{"Month2Holidays", Kind::Label, "", 267, 291, 225, 25, "Untitled", "", 10, L, false, S},
    Row{"Month3Holidays", Kind::Label, "", 514, 291, 225, 25, "Untitled", "", 10, L, false, S},
    Row{"Month4Holidays", Kind::Label, "", 758, 291, 225, 25, "Untitled", "", 10, L, false, S},
    // The two hints share a row: the skip-day hint, the longer one, takes the row's right part
    // and ends at the months' right edge.
    Row{"StaticText2", Kind::Label, "", 470, 590, 511, 15,
        "Shift-click on a calendar day to mark it as a non treatment \"skip over\" day.", "", 10, R, false, S},
    Row{"AutoCalcBtn", Kind::PushButton, "", 174, 620, 180, 20, "Auto Sequence Courses",
        "Automatically schedules included courses in sequential order.", 12, L, false, S},
    Row{"StaticText3", Kind::Label, "", 35, 590, 430, 15,
        "Select a course and then click the calendar day the course starts.", "", 10, L, false, S},
    Row{"VelquinWndwBtn", Kind::Custom, "", 610, 618, 110, 24, "Velquin Plan",
        "Opens the Velquin Plan window.", kInherit, L, false, G},
    Row{"SaveBtn", Kind::PushButton, "", 730, 620, 160, 20, "Save to Database",
        "Saves the current patient in the SQL database.", 12, L, false, S},
    Row{"PreviewBtn", Kind::Custom, "", 445, 618, 155, 24, "Document Preview",
        "Opens the document preview window and sets the displayed document to be the Course "
        "Calendar.", kInherit, L, false, G},
    // In place of the two hints, when the months or the courses shown reach past the last year the
    // holiday set lists its moving holidays for: the words that say so. Hidden otherwise.
    Row{"HolidayHorizonText", Kind::Label, "", 20, 590, 961, 15, "", "", 10, L, true, S},
};
// clang-format on

} // namespace

std::span<const controls::Row> CalendarWndwLayout() {
    return kRows;
}
