// The equivalent single course window's layout table: one row per control in creation order,
// which is also the order the controls stack in. A row's place is in its parent's pixels: the
// course box GroupBox2 stands at (20, 118) of the content and the result box GroupBox1 at
// (136, 372) of GroupBox2, so a control in either is given relative to that corner. Font sizes
// are of the window's layout font (PlanLayoutFont, 12 the window's own). The arrows, the title
// arrow, the two bevel buttons with pictures and the result canvas are made by the window's
// factory (Custom rows).
#include "esc/ESCWndw.h"

#include <array>

namespace {

using controls::Kind;
using controls::Row;

// A single row, AltDpfLabel, needs this: it has to state its alignment so that the flag after it
// can be given. Rows that stop at the font size take the defaults of Row for both.
constexpr controls::Align L = controls::Align::Left;
// Used by AltDRLabel alone. That label runs from 225 for 118 pixels, so its text ends at 343, nine
// pixels before the AltDoseRate value at 352, however wide the caption turns out in the font.
constexpr controls::Align R = controls::Align::Right;
// Fills the font size column for rows that set no size of their own: the two group boxes, the
// Custom rows and AltBiologyBtn. The other push buttons, PrintBtn and OKButton, ask for 12
// instead.
constexpr int kInherit = controls::kPlatformFont;

// The compiler joins adjacent literals with nothing between them, so a fragment that breaks
// between words must keep its trailing space. AltPresetMenu, which shows this tip, has an empty
// item list in its row, unlike the other three popup menus.
constexpr const char* kPresetTip =
    "These presets save time by automatically configuring the ESC calculator for common "
    "calculations. The settings are defined in the VelquinPresets file. New presets can be added "
    "to the file using a spreadsheet such as Excel.";
// Belongs to AltMatchTRCheckBox. The tip of the target field, kTargetTip, describes the same link
// from the other side, so a change to how matching works has to be reflected in both texts.
constexpr const char* kMatchTip =
    "When checked, the target BED for this calculator will automatically match the BED calculated "
    "for the Integrated Multicourse Regimen (IMR) of the Velquin window. Uncheck this control to "
    "manually enter a different target BED.";
// The wording relies on the layout: the checkbox it calls neighboring is AltMatchTRCheckBox, at x
// 275 on the same y of 12 as the AltTargetBED field.
constexpr const char* kTargetTip =
    "Enter the desired BED or set the neighboring checkbox to automatically match the BED of the "
    "integrated multicourse regimen (IMR) of the Velquin window. ";
// This is about the date and not the BED, although AltStartDayCheckBox stands right under the BED
// checkbox, at the same x of 275 and 30 pixels lower.
constexpr const char* kStartTip =
    "When checked, the ESC treatment start date will match the earliest start date of the IMR. "
    "Uncheck this control to manually enter a different ESC start date from the calendar.";
// The percentage is relative to the prescribed dose: 105% of a 200 cGy fraction means BED for 210
// cGy. The field AltDoseTxPct is at y 312, directly above the isodose field at 342, so the two
// tips must not be swapped.
constexpr const char* kTxPctTip =
    "BED will be calculated to this % of the prescribed (Rx) dose. To calculate BED to the Rx "
    "target volume set this field to 100%. If a critical site receives a dose different from the "
    "Rx dose (e.g. cord dose is 105% of the Rx dose) enter the difference here to calculate BED "
    "to the critical site.";
// Here the percentage names the isodose line that the prescription refers to, whereas kTxPctTip
// scales the dose for which BED is worked out. At 100% in both fields neither makes a difference
// to the ordinary case.
constexpr const char* kRxPctTip =
    "The % isodose line to which the prescribed dose per fraction (in cGy) is being delivered. "
    "For most calculations simply set this field to 100%.";

// A popup menu row carries its entries in the text column, separated by newlines, with none after
// the last. Counted from 0, EBRT is entry 0 and Perm is entry 5, so an insertion shifts the
// entries behind it for code that goes by position.
constexpr const char* kModalities = "EBRT\nSBRT\nSRS\nHDR\nLDR\nPerm";
// The nuclides run in ascending mass number, from 60 to 226, with Other closing the list as the
// eleventh entry. A new nuclide put in its proper place moves the ones after it, Other included.
constexpr const char* kRadionuclides =
    "Co-60\nPd-103\nRu-106\nI-125\nCs-131\nCs-137\nIr-192\nAu-198\nRn-222\nRa-226\nOther";

// clang-format off
constexpr std::array kRows = {
    Row{"GroupBox2", Kind::GroupBox, "", 20, 118, 426, 506, "", "", kInherit},
    Row{"StaticText1", Kind::Label, "GroupBox2", 12, 132, 115, 20, "Title:", "", 12},
    Row{"AltTitlePopupArrow", Kind::Custom, "GroupBox2", 408, 138, 10, 13, "",
        "Select a title or enter manually in the title edit field.", kInherit},
    Row{"StaticText2", Kind::Label, "GroupBox2", 12, 102, 115, 20, "ESC Presets:", "", 12},
    Row{"AltPresetMenu", Kind::PopupMenu, "GroupBox2", 136, 102, 280, 20, "", kPresetTip, 12},
    Row{"AltDaysText", Kind::Label, "GroupBox2", 290, 282, 128, 20, "", "", 10},
    Row{"AltNumFLabel", Kind::Label, "GroupBox2", 12, 282, 115, 20, "# Fractions:", "", 12},
    Row{"StaticText3", Kind::Label, "GroupBox2", 12, 252, 115, 20, "Total dose:", "", 12},
    Row{"AltTotalDose", Kind::Label, "GroupBox2", 136, 252, 213, 20, "",
        "The total dose of the equivalent single course.", 12},
    Row{"AltBIDCheckBox", Kind::CheckBox, "GroupBox2", 223, 282, 55, 20, "BID",
        "When checked, the fractions will be delivered twice daily (BID).", 12},
    Row{"AltDpfLabel", Kind::Label, "GroupBox2", 12, 392, 115, 20, "Rx fraction:", "", 14, L, true},
    Row{"AltCourseTypemenu", Kind::PopupMenu, "GroupBox2", 136, 162, 105, 20, kModalities,
        "Select the modality to be used to deliver the treatment.", 12},
    Row{"AltDRLabel", Kind::Label, "GroupBox2", 225, 444, 118, 20, "Dose rate (cGy/hr):", "", 12, R},
    Row{"AltTimeLabel", Kind::Label, "GroupBox2", 12, 444, 115, 20, "Time/fraction (hr):", "", 12},
    Row{"StaticText5", Kind::Label, "GroupBox2", 12, 162, 115, 20, "Modality:", "", 12},
    Row{"AltDoseRate", Kind::Label, "GroupBox2", 352, 444, 65, 20, "0",
        "The dose rate for LDR brachytherapy.", 12},
    Row{"AltIsotopeMenu", Kind::PopupMenu, "GroupBox2", 136, 192, 105, 20, kRadionuclides,
        "Select the radionuclide used for the brachytherapy treatment.", 12},
    Row{"StaticText6", Kind::Label, "GroupBox2", 12, 192, 115, 20, "Radionuclide:", "", 12},
    Row{"AltRBELabel", Kind::Label, "GroupBox2", 12, 476, 115, 20, "RBE:", "", 12},
    Row{"AltTxDaysPerWkMenu", Kind::PopupMenu, "GroupBox2", 136, 222, 105, 20, "1\n2\n3\n4\n5\n6\n7",
        "Select the number of treatment days per week.", 12},
    Row{"AltTxDaysLabel", Kind::Label, "GroupBox2", 12, 222, 115, 20, "Tx days/week:", "", 12},
    Row{"AltMatchTRCheckBox", Kind::CheckBox, "GroupBox2", 275, 12, 120, 20, "Match IMR BED", kMatchTip, 12},
    Row{"TargetLabel", Kind::Label, "GroupBox2", 12, 12, 115, 20, "Target BED:", "", 12},
    Row{"AltThalfText", Kind::Label, "GroupBox2", 259, 192, 101, 20, "73.8 days",
        "The radionuclide halflife (or avg life for permanent implants).", 10},
    Row{"GroupBox1", Kind::GroupBox, "GroupBox2", 136, 372, 280, 60, "", "", kInherit},
    Row{"AltDosePerFraction", Kind::Label, "GroupBox1", 8, 10, 264, 26, "0000 cGy", "", 14},
    Row{"AltDpF2Label", Kind::Label, "GroupBox1", 8, 36, 264, 17, "(Dose/frac=000.0 cGy)", "", 10},
    Row{"AltTargetBED", Kind::TextField, "GroupBox2", 136, 12, 60, 20, "000.00", kTargetTip, 12},
    Row{"AltTitle", Kind::TextField, "GroupBox2", 136, 132, 265, 20, "",
        "The name of this course (e.g. CyberKnife, etc...)", 12},
    Row{"AltNumFractions", Kind::TextField, "GroupBox2", 136, 282, 60, 20, "",
        "The number of fractions in the equivalent single course regimen.", 12},
    Row{"AltTime", Kind::TextField, "GroupBox2", 136, 444, 60, 20, "",
        "The implant duration for LDR brachytherapy.", 12},
    Row{"AltRBE", Kind::TextField, "GroupBox2", 136, 476, 60, 20, "",
        "The relative biological effect for the modality.", 12},
    Row{"StaticText8", Kind::Label, "GroupBox2", 12, 72, 115, 20, "Biological model:", "", 12},
    Row{"AltPCLabel", Kind::Label, "GroupBox2", 12, 42, 115, 20, "Repopulation:", "", 12},
    Row{"AltPC", Kind::Label, "GroupBox2", 136, 42, 57, 20, "", "", 12},
    Row{"AltStartDayCheckBox", Kind::CheckBox, "GroupBox2", 275, 42, 147, 20, "Match IMR Calendar", kStartTip, 12},
    Row{"AltBiologyBtn", Kind::PushButton, "GroupBox2", 136, 72, 280, 20, "Repopulation Settings...",
        "Press this button to reveal additional repopulation parameters and settings for the TDF "
        "calculation.", kInherit},
    Row{"AltNumFracArrows", Kind::Custom, "GroupBox2", 203, 281, 13, 23, "", "", kInherit},
    Row{"AltTimeArrows", Kind::Custom, "GroupBox2", 203, 443, 13, 23, "", "", kInherit},
    Row{"AltRBEArrows", Kind::Custom, "GroupBox2", 203, 475, 13, 23, "", "", kInherit},
    Row{"AltTargetBEDArrows", Kind::Custom, "GroupBox2", 203, 11, 13, 23, "", "", kInherit},
    Row{"AltTxPctLabel1", Kind::Label, "GroupBox2", 225, 311, 79, 20, "% of the Rx", "", 10},
    Row{"AltDoseTxPctArrows", Kind::Custom, "GroupBox2", 203, 311, 13, 23, "", "", kInherit},
    Row{"AltDoseTxPct", Kind::TextField, "GroupBox2", 136, 312, 60, 20, "", kTxPctTip, 12},
    Row{"AltTxPctLabel", Kind::Label, "GroupBox2", 12, 312, 115, 20, "Calculate BED to:", "", 12},
    Row{"AltDoseRxPctArrows", Kind::Custom, "GroupBox2", 203, 341, 13, 23, "", "", kInherit},
    Row{"AltDoseRxPct", Kind::TextField, "GroupBox2", 136, 342, 60, 20, "", kRxPctTip, 12},
    Row{"AltRxPctLabel", Kind::Label, "GroupBox2", 12, 342, 115, 20, "Rx to % isodose:", "", 12},
    // The bottom row and the result canvas over the course box.
    Row{"PrintBtn", Kind::PushButton, "", 20, 638, 80, 20, "Print",
        "Prints the equivalent single course document.", 12},
    Row{"VelquinWndwBtn", Kind::Custom, "", 254, 636, 110, 24, "Velquin", "Opens the Velquin window.", kInherit},
    Row{"OKButton", Kind::PushButton, "", 376, 638, 70, 20, "Hide", "Closes the ESC window.", 12},
    Row{"PreviewBtn", Kind::Custom, "", 111, 636, 130, 24, "Doc. Preview",
        "Opens the document preview window and sets the window to display the ESC document.", kInherit},
    Row{"AltBEDCanvas", Kind::Custom, "", 20, 22, 426, 84, "", "", kInherit},
};
// clang-format on

} // namespace

// Because rows are in creation order, a group box has to come before the rows that name it as
// parent: GroupBox2 is first, and GroupBox1 precedes its two labels. Nested places add up:
// AltDosePerFraction at (8, 10) in GroupBox1 is at (144, 382) in GroupBox2 and (164, 500) in the
// content. An arrow control sits 7 pixels right of its 60 pixel field and one pixel higher, so the
// two have to be moved together.
std::span<const controls::Row> ESCWndwLayout() {
    // The span refers to the table without copying it and stays valid for the whole run, since
    // kRows has static storage. Its length is deduced from the initializer, so adding a row needs
    // no count to be updated.
    return kRows;
}
