// The layout rows, field descriptors and control tables of the "Plot Settings" dialog, and the
// settings transaction its OK, Cancel and Defaults buttons work on.
#include "graphs/PlotSettingsTables.h"

#include "base/NumericGuards.h"
#include "engine/ClinicalQuantities.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"
#include "state/ProgramDefaults.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace plotsettings {

namespace {

// Positions are in the dialog's coordinates even for a row with a parent: XAxisLabel15 is at 560,
// 215 while its box starts at 548, 185 and is only 233 wide. The row keeps the name as a bare
// pointer, so it must be a literal or outlive the table.
LayoutRow R(const char* name, Kind kind, const char* parent, int left, int top, int width,
            int height, const char* text = "", const char* tooltip = "") {
    LayoutRow row;
    row.name = name;
    row.kind = kind;
    row.parent = parent;
    row.left = left;
    row.top = top;
    row.width = width;
    row.height = height;
    row.text = text;
    row.tooltip = tooltip;
    return row;
}

// This and the three helpers below take a row by value and return the changed copy, so they can be
// nested around R in any order, as in Aligned(Font(R(...), 10), A::Centre).
LayoutRow Font(LayoutRow row, int pixels) {
    row.fontPixels = pixels;
    return row;
}

LayoutRow Aligned(LayoutRow row, Align align) {
    row.align = align;
    return row;
}

LayoutRow Bold(LayoutRow row) {
    row.bold = true;
    return row;
}

// Sets the flag together with both colours, so that a tinted row has its ink and paper filled in.
// The ink comes first in the arguments, and swapping the two would still compile.
LayoutRow Tint(LayoutRow row, Color ink, Color paper) {
    row.tinted = true;
    row.ink = ink;
    row.paper = paper;
    return row;
}

// The four source fields share the first pair of colours and the four destination fields the
// second, which tells the two rectangles apart within the picture group.
constexpr Color kSourceInk{7, 63, 128};
constexpr Color kSourcePaper{224, 255, 255};
constexpr Color kDestInk{127, 0, 2};
constexpr Color kDestPaper{255, 255, 224};

// Builds the dialog group by group. Each group's box is added before the rows that name it as
// parent, and a row with an empty parent lies on the dialog itself. The names tie these rows to
// the field, check box, radio and swatch tables below, so a name changed here must be changed
// there too.
std::vector<LayoutRow> MakeLayout() {
    using K = Kind;
    using A = Align;
    std::vector<LayoutRow> rows;
    auto add = [&rows](LayoutRow row) { rows.push_back(row); };

    // "Multiple Isoeffect plots"
    const char* g = "GroupBox3";
    add(Font(R(g, K::GroupBox, "", 548, 185, 233, 424, "Multiple Isoeffect plots"), kPlatformFont));
    add(R("XAxisLabel15", K::Label, g, 560, 215, 60, 20, "Curve #:"));
    add(Font(R("DataIndexMenu", K::PopupMenu, g, 630, 215, 62, 20, "",
               "Permits multiple isoeffect curves to be stored."),
             kPlatformFont));
    add(Font(R("DataIndexCopy", K::PushButton, g, 560, 245, 212, 22, "Copy Settings to Curve",
               "Copies all current plot settings to the selected curve # and enables for multi "
               "curve plotting."),
             kPlatformFont));
    // This field and XaxisDpFmax have no arrows row, which agrees with the null arrows entry of
    // both in MakeFields. A field that gains arrows needs a row here as well as steps and ends
    // there.
    add(R("YaxisTDmax", K::TextField, g, 632, 487, 50, 20, "",
          "The top of the total dose axis of the isoeffect plots (Gy)."));
    add(R("XAxisLabel141", K::Label, g, 560, 488, 58, 20, "TD max:"));
    add(R("XaxisDpFmax", K::TextField, g, 631, 517, 50, 20, "",
          "The top of the dose per fraction axis of the isoeffect plots (Gy)."));
    add(R("XAxisLabel14", K::Label, g, 560, 517, 63, 20, "DpF max:"));
    add(R("NumXLogs", K::TextField, g, 630, 547, 50, 20, "", "The number of logs to plot."));
    add(R("XlogsLabel", K::Label, g, 560, 547, 64, 20, "# logs:"));
    add(Font(R("DataIndexReset", K::PushButton, g, 560, 305, 212, 22, "Clear and Reset All"),
             kPlatformFont));
    add(Font(R("DataIndexRecover", K::PushButton, g, 560, 275, 212, 22,
               "Recover Settings from Curve", ""),
             kPlatformFont));
    add(R("NumXLogsArrows", K::UpDownArrows, g, 687, 546, 13, 23, ""));
    add(R("DataIndexEnableCheckBox", K::CheckBox, g, 704, 215, 68, 20, "Draw",
          "Draws the selected curve in the dose-response and isoeffect plots."));

    // "Background picture"
    g = "GroupBox2";
    // g now names this group, so the rows that follow belong to it until g is assigned again. A
    // row moved between groups takes the parent of the place it lands in, while its coordinates
    // stay as written.
    add(R(g, K::GroupBox, "", 20, 444, 510, 165, "Background picture"));
    add(R("picCheckBox", K::CheckBox, g, 33, 547, 102, 20, "Show picture",
          "Draw the background picture."));
    add(R("PictureButton", K::PushButton, g, 33, 579, 120, 20, "Open Picture...",
          "Open a background picture for the dose-response plot. Use to compare Velquin "
          "dose-response curves with published dose-response and survival curves."));
    add(Tint(
        R("SrcLeft", K::TextField, g, 152, 487, 50, 20, "", "Copy from source image left pixel."),
        kSourceInk, kSourcePaper));
    // One caption serves the whole line: the left and top of the source at 152 and 232, and those
    // of the destination at 368 and 448. The caption for width and height below works the same
    // way.
    add(R("XAxisLabel13", K::Label, g, 32, 487, 116, 20, "Left,Top:"));
    add(Tint(
        R("SrcTop", K::TextField, g, 232, 487, 50, 20, "", "Copy from source image top pixel."),
        kSourceInk, kSourcePaper));
    add(Tint(R("SrcWidth", K::TextField, g, 152, 517, 50, 20, "",
               "Copy from source image width pixels."),
             kSourceInk, kSourcePaper));
    add(Tint(R("SrcHeight", K::TextField, g, 232, 517, 50, 20, "",
               "Copy from source image height pixels."),
             kSourceInk, kSourcePaper));
    add(R("XAxisLabel131", K::Label, g, 32, 517, 116, 20, "Width,Height:"));
    add(Tint(R("DestLeft", K::TextField, g, 368, 487, 50, 20, "",
               "Destination left offset as a fraction of plot width."),
             kDestInk, kDestPaper));
    add(Tint(R("DestTop", K::TextField, g, 448, 487, 50, 20, "",
               "Destination top offset as a fraction of plot height."),
             kDestInk, kDestPaper));
    add(Tint(R("DestWidth", K::TextField, g, 368, 517, 50, 20, "",
               "Destination width as a fraction of plot width."),
             kDestInk, kDestPaper));
    add(Tint(R("DestHeight", K::TextField, g, 448, 517, 50, 20, "",
               "Destination height as a fraction of plot height."),
             kDestInk, kDestPaper));
    // The caption runs from 152 to 152 + 147 = 299, so centring puts it over the source fields and
    // their arrows, which reach from 152 to 288 + 13 = 301. The destination caption has the same
    // width and starts at that pair's left edge, 368.
    add(Aligned(Font(R("StaticText1", K::Label, g, 152, 465, 147, 15, "Source"), 10), A::Centre));
    add(Aligned(Font(R("StaticText2", K::Label, g, 368, 465, 147, 15, "Destination"), 10),
                A::Centre));
    add(R("InitPictureBtn", K::PushButton, g, 440, 579, 80, 20, "Reset",
          "Reset the source to the true picture size and the destination to the current plot "
          "size."));
    add(R("PictureSaveSettings", K::PushButton, g, 169, 579, 120, 20, "Save Settings...",
          "Saves the picture's source and destination to a settings file."));
    add(R("PictureLoadSettings", K::PushButton, g, 304, 579, 120, 20, "Load Settings...",
          "Reads the picture's source and destination from a settings file."));
    // Each pair of arrows in this group starts 6 to the right of its field and 1 above it: SrcLeft
    // ends at 152 + 50 = 202 and its arrows start at 208, with top 486 against 487. A field that
    // is moved must take its arrows along, since nothing computes one from the other.
    add(R("SrcLeftArrows", K::UpDownArrows, g, 208, 486, 13, 23, ""));
    add(R("SrcTopArrows", K::UpDownArrows, g, 288, 486, 13, 23, ""));
    add(R("SrcWidthArrows", K::UpDownArrows, g, 208, 516, 13, 23, ""));
    add(R("SrcHeightArrows", K::UpDownArrows, g, 288, 516, 13, 23, ""));
    add(R("DestLeftArrows", K::UpDownArrows, g, 424, 486, 13, 23, ""));
    add(R("DestTopArrows", K::UpDownArrows, g, 504, 486, 13, 23, ""));
    add(R("DestWidthArrows", K::UpDownArrows, g, 424, 516, 13, 23, ""));
    add(R("DestHeightArrows", K::UpDownArrows, g, 504, 516, 13, 23, ""));

    // "Dose-Response"
    g = "GroupBoxTop1111";
    add(R(g, K::GroupBox, "", 20, 294, 510, 147, "Dose-Response"));
    add(R("NumYLogs", K::TextField, g, 151, 412, 64, 20, "", "The number of logs to plot."));
    add(R("YlogsLabel", K::Label, g, 32, 412, 111, 20, "Number of logs:"));
    add(R("AlphaCheckBox", K::CheckBox, g, 250, 353, 75, 20, "Alpha", "Plot alpha term."));
    add(R("BetaCheckBox", K::CheckBox, g, 335, 353, 75, 20, "Beta", "Plot Beta term."));
    add(R("LQCheckBox", K::CheckBox, g, 250, 382, 75, 20, "LQ", "Plot LQ."));
    add(R("LQLCheckBox", K::CheckBox, g, 335, 382, 75, 20, "LQ-L", "Plot LQ-L."));
    add(R("DataCheckBox", K::CheckBox, g, 250, 412, 102, 20, "Data points",
          "Include survival data."));
    add(R("DataButton", K::PushButton, g, 380, 412, 140, 20, "Open Data File...",
          "Open a data point file."));
    add(R("AlphaField", K::TextField, g, 151, 322, 64, 20, "", "The alpha cell kill per Gy."));
    add(R("XAxisLabel1", K::Label, g, 32, 322, 111, 20, "Alpha:"));
    add(R("DTField", K::TextField, g, 151, 382, 64, 20, "",
          "DT is the dose at which to transition from LQ to Linear model at high dose."));
    add(R("AlphaBetaField", K::TextField, g, 151, 352, 64, 20, "",
          "The alpha/beta ratio to plot."));
    // AlphaBetaField and DTField have no label row. A canvas takes the place where the captions of
    // the other fields in this column start, at left 32.
    add(R("AlphaBetaCanvas", K::Canvas, g, 32, 352, 30, 20));
    add(Bold(R("XAxisLabel12", K::Label, g, 250, 322, 32, 20, "Plot:")));
    add(R("LQLXCheckBox", K::CheckBox, g, 420, 382, 75, 20, "LQ-Lx", "Plot LQ-L extrapolation."));
    add(R("nCheckBox", K::CheckBox, g, 420, 353, 75, 20, "n", "Plot n extrapolation."));
    add(R("DTCanvas", K::Canvas, g, 32, 382, 30, 20));
    add(Aligned(R("XAxisLabel1411", K::Label, g, 417, 322, 28, 20, "k:"), A::Right));
    add(R("DTkField", K::TextField, g, 450, 320, 50, 20, "",
          "The factor k of the final slope of the LQ-L model."));
    add(Font(R("StaticText3", K::Label, g, 290, 321, 60, 20, "gamma:"), kPlatformFont));
    // A label in spite of its name: it has no row in MakeFields and starts without text, so it
    // shows a value and takes no typing.
    add(Font(R("GARatioField", K::Label, g, 358, 322, 66, 20), kPlatformFont));
    add(R("NumYLogsArrows", K::UpDownArrows, g, 221, 411, 13, 23));
    add(R("AlphaArrows", K::UpDownArrows, g, 221, 321, 13, 23));
    add(R("DTArrows", K::UpDownArrows, g, 221, 381, 13, 23));
    add(R("AlphaBetaArrows", K::UpDownArrows, g, 221, 351, 13, 23));
    // Wider than the other arrows, 20 against 13. It ends at 509 + 20 = 529, just inside the box,
    // whose right edge is 20 + 510 = 530, so there is no room to move it right.
    add(R("DTkArrows", K::UpDownArrows, g, 509, 319, 20, 22));

    // "Plot"
    g = "GroupBox1";
    add(R(g, K::GroupBox, "", 548, 7, 233, 86, "Plot"));
    add(R("AcuteCheckBox", K::CheckBox, g, 560, 32, 60, 20, "Acute",
          "Plot BED only for acute reactions."));
    add(R("LateCheckBox", K::CheckBox, g, 630, 32, 55, 20, "Late",
          "Plot BED only for late reactions."));
    add(R("LegendCheckBox", K::CheckBox, g, 560, 62, 75, 20, "Legend", "Include legend."));
    add(R("DpFCheckBox", K::CheckBox, g, 700, 32, 52, 20, "DpF",
          "Shows the dose per fraction in the constant acute and late reactions plot."));

    // "X axis"
    g = "GroupBoxTop1";
    add(R(g, K::GroupBox, "", 20, 7, 510, 86, "X axis"));
    // The rows are not in reading order. By their left edges the line reads From (126), FirstF
    // (170), to (246), NumF (276), by (420), xmajorIncr (453).
    add(R("NumF", K::TextField, g, 276, 62, 50, 20, "", "The last fraction to plot."));
    add(Aligned(R("NumFLabel1", K::Label, g, 126, 62, 35, 20, "From"), A::Right));
    add(R("FirstF", K::TextField, g, 170, 62, 50, 20, "", "The 1st fraction to plot."));
    add(Aligned(R("NumFLabel11", K::Label, g, 246, 62, 25, 20, "to"), A::Centre));
    // The same text as XAxisCaption returns for the plots over fractions; for other plots it
    // returns a dose or a dose per fraction. The width leaves room for the longer captions and
    // ends at 131 + 250 = 381, before the check box at 390.
    add(R("XAxisLabel", K::Label, g, 131, 33, 250, 20, "Fractions:"));
    add(R("xmajorCheckBox", K::CheckBox, g, 390, 33, 65, 20, "Major",
          "Draws the major grid lines of the x axis."));
    add(R("xminorCheckBox", K::CheckBox, g, 465, 33, 60, 20, "Minor",
          "Draws the minor grid lines of the x axis."));
    add(Aligned(R("NumFLabel1151", K::Label, g, 420, 62, 28, 20, "by"), A::Right));
    add(R("xmajorIncr", K::TextField, g, 453, 62, 50, 20, "",
          "The step between the major grid lines of the x axis."));
    add(R("NumFArrows", K::UpDownArrows, g, 332, 61, 13, 23));
    add(R("FirstFArrows", K::UpDownArrows, g, 226, 61, 13, 23));
    add(R("xmajorIncrArrows", K::UpDownArrows, g, 509, 61, 13, 23));
    // This button and the next stand for one setting: RadioButtons ties both to gGraph.xRangeAuto
    // with opposite values.
    add(R("XRangeAuto", K::RadioButton, g, 32, 33, 90, 20, "Automatic"));
    add(R("XRangeManual", K::RadioButton, g, 32, 62, 75, 20, "Manual:"));

    // "Misc."
    g = "GroupBoxTop111";
    add(R(g, K::GroupBox, "", 548, 96, 233, 86, "Misc."));
    add(R("LateF", K::TextField, g, 708, 121, 40, 20, "",
          "The fractional amount that dose to normal tissues is reduced (e.g by IMRT delivery) "
          "compared to the dose prescribed to the planned target volume."));
    // The caption ends in "F=" because the LateF field completes it: the box ends at 560 + 140 =
    // 700 and the field starts at 708 on the same line.
    add(R("DRFCheckBox", K::CheckBox, g, 560, 122, 140, 20,
          "Dose reduction F=", "Plots the acute and late curves also at the dose reduced by F."));
    add(R("LateFArrows", K::UpDownArrows, g, 754, 120, 13, 23));
    add(R("XBEDCheckBox", K::CheckBox, g, 560, 150, 140, 20, "Plot NTCP vs BED",
          "Plots NTCP against BED instead of total dose."));

    // "Y axis"
    g = "GroupBoxTop11";
    add(R(g, K::GroupBox, "", 20, 96, 510, 86, "Y axis"));
    add(R("YRangeAuto", K::RadioButton, g, 32, 121, 90, 20, "Automatic"));
    add(R("YRangeManual", K::RadioButton, g, 32, 151, 75, 20, "Manual:"));
    // The limits of the range, again out of reading order: LowBED is at 170 after "From" and HiBED
    // at 276 after "to". Divisions and its field stand to the right of both.
    add(R("HiBED", K::TextField, g, 276, 151, 50, 20, "", "The upper BED range to plot."));
    add(Aligned(R("NumFLabel113", K::Label, g, 126, 151, 35, 20, "From"), A::Right));
    add(R("LowBED", K::TextField, g, 170, 151, 50, 20, "", "The lower BED range to plot."));
    add(Aligned(R("NumFLabel111", K::Label, g, 246, 151, 25, 20, "to"), A::Centre));
    add(Aligned(R("NumFLabel115", K::Label, g, 388, 151, 60, 20, "Divisions"), A::Right));
    add(R("PlotDivisions", K::TextField, g, 453, 151, 50, 20, "",
          "The number of Y axis major divisions."));
    add(R("ymajorCheckBox", K::CheckBox, g, 390, 121, 65, 20, "Major",
          "Draws the major grid lines of the y axis."));
    add(R("yminorCheckBox", K::CheckBox, g, 465, 121, 60, 20, "Minor",
          "Draws the minor grid lines of the y axis."));
    add(R("HiBEDArrows", K::UpDownArrows, g, 332, 150, 13, 23));
    add(R("LowBEDArrows", K::UpDownArrows, g, 226, 150, 13, 23));
    add(R("PlotDivisionsArrows", K::UpDownArrows, g, 509, 150, 13, 23));

    // "Colors"
    g = "GroupBoxTop";
    add(R(g, K::GroupBox, "", 20, 185, 510, 106, "Colors"));
    // Captures g by reference and fixes the top at 215, so it may be called only while g names the
    // colours group. Called after another assignment to g, it would put a swatch under the wrong
    // parent.
    auto swatch = [&](const char* name, int left) {
        add(R(name, K::Rectangle, g, left, 215, 18, 18));
    };
    // The rows keep bare pointers to these names. A name composed in a local string inside the
    // loop would dangle as soon as the string was gone, hence the written lists here and in the
    // two arrays below.
    static const char* const kBEDColor[] = {"BEDColor0", "BEDColor1", "BEDColor2", "BEDColor3",
                                            "BEDColor4", "BEDColor5", "BEDColor6", "BEDColor7",
                                            "BEDColor8", "BEDColor9"};
    static const char* const kBEDHeavy[] = {"BEDHeavy0", "BEDHeavy1", "BEDHeavy2", "BEDHeavy3",
                                            "BEDHeavy4", "BEDHeavy5", "BEDHeavy6", "BEDHeavy7",
                                            "BEDHeavy8", "BEDHeavy9"};
    static const char* const kBEDDashed[] = {"BEDDashed0", "BEDDashed1", "BEDDashed2", "BEDDashed3",
                                             "BEDDashed4", "BEDDashed5", "BEDDashed6", "BEDDashed7",
                                             "BEDDashed8", "BEDDashed9"};
    swatch("AcuteColor", 232);
    swatch("LateColor", 272);
    swatch("Late2Color", 292);
    add(Font(R("DefaultColors", K::PushButton, g, 32, 214, 79, 20, "Std Colors",
               "Resets the default plot colors."),
             kPlatformFont));
    for (int n = 0; n < 10; ++n) {
        // The ten columns start at 322 and are 20 apart, so curve 9 is at 322 + 180 = 502 and ends
        // at 520, inside the box edge at 530. An eleventh column would start at 522 and cross that
        // edge.
        swatch(kBEDColor[n], 322 + 20 * n);
    }
    add(Font(R("AllBlack", K::PushButton, g, 119, 214, 49, 20, "Black",
               "Sets all plot colors to black for printing for publication."),
             kPlatformFont));
    swatch("Acute2Color", 252);
    // The first two separators run down past all three lines of controls, to 215 + 70 = 285, where
    // the dashed boxes end at 263 + 18 = 281. The third is only 20 tall, since the grid swatches
    // and buttons it parts have no boxes below them.
    add(R("Separator1", K::Separator, g, 312, 215, 8, 70));
    add(R("Separator2", K::Separator, g, 222, 215, 8, 70));
    swatch("GridColor", 202);
    swatch("DarkGridColor", 182);
    add(R("Separator3", K::Separator, g, 171, 215, 8, 20));
    const char* heavyTip = "Draw heavy line.";
    const char* dashedTip = "Draw dashed line.";
    // The heavy and dashed boxes stand under the swatch of their curve: acute at 232, acute2 at
    // 252, late at 272 and late2 at 292. With no caption of their own, these boxes are told apart
    // only by their column, so the left edges must agree on all three lines.
    add(R("AcuteHeavyCheckbox", K::CheckBox, g, 232, 239, 18, 18, "", heavyTip));
    add(R("NumFLabel11411", K::Label, g, 33, 239, 111, 20, "Heavy line:"));
    add(R("LateHeavyCheckbox", K::CheckBox, g, 272, 239, 18, 18, "", heavyTip));
    add(R("Late2HeavyCheckbox", K::CheckBox, g, 292, 239, 18, 18, "", heavyTip));
    add(R("Acute2HeavyCheckbox", K::CheckBox, g, 252, 239, 18, 18, "", heavyTip));
    for (int n = 0; n < 10; ++n) {
        // Uses the same column formula as the swatches above and the dashed boxes below; a change
        // to one of the three must be made to the others.
        add(R(kBEDHeavy[n], K::CheckBox, g, 322 + 20 * n, 239, 18, 18, "", heavyTip));
    }
    add(R("NumFLabel114111", K::Label, g, 33, 263, 111, 20, "Dashed line:"));
    add(R("AcuteDashedCheckbox", K::CheckBox, g, 232, 263, 18, 18, "", dashedTip));
    add(R("Acute2DashedCheckbox", K::CheckBox, g, 252, 263, 18, 18, "", dashedTip));
    add(R("LateDashedCheckbox", K::CheckBox, g, 272, 263, 18, 18, "", dashedTip));
    add(R("Late2DashedCheckbox", K::CheckBox, g, 292, 263, 18, 18, "", dashedTip));
    for (int n = 0; n < 10; ++n) {
        add(R(kBEDDashed[n], K::CheckBox, g, 322 + 20 * n, 263, 18, 18, "", dashedTip));
    }

    // On the dialog itself.
    add(R("OKButton", K::PushButton, "", 701, 621, 80, 20, "OK"));
    add(R("CancelButton", K::PushButton, "", 608, 621, 80, 20, "Cancel"));
    add(R("DefaultButton", K::PushButton, "", 20, 621, 80, 20, "Defaults"));
    return rows;
}

} // namespace

// Built on the first call and constant afterwards, so references and pointers into the table stay
// valid for the rest of the run.
const std::vector<LayoutRow>& Layout() {
    static const std::vector<LayoutRow> rows = MakeLayout();
    return rows;
}

// A linear search by exact, case-sensitive name. An unknown name gives null, which the caller must
// check; the argument itself must not be null, since strcmp reads it. The pointer returned goes
// into the static table and needs no freeing.
const LayoutRow* RowOf(const char* name) {
    for (const LayoutRow& row : Layout()) {
        if (std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

namespace {

// Looks up the active slot on every call, so the getters and setters below follow the selection
// without the tables being rebuilt. A reference kept across a change of slot would still name the
// former course. The cast needs a slot that is not negative: -1 would become a huge index.
RegimenClass& SelectedCourse() {
    return gPlan.courses[static_cast<std::size_t>(gPlan.ActiveSlot())];
}

using NK = NumericKeyKind;

// A field of a plan quantity: mask, steps and arrow ends are the quantity's in this dialog. get
// and set reach its stored value.
FieldRow QuantityRow(Quantity quantity, const char* arrows, const char* flag, const char* setting,
                     Chain chain, double (*get)(), void (*set)(double)) {
    const QuantityDeclaration& declared = Declared(quantity);
    // ViewIn's result is dereferenced at once, so a quantity passed here must declare a view for
    // the plot settings window. A new plan quantity needs that declaration before it gets a row.
    const QuantityView& view = *declared.ViewIn(EditingWindow::PlotSettings);
    // Filled by position, so the order must stay that of FieldRow's members. Neighbours of one
    // type, such as the two steps or the two bounds, can be swapped without an error from the
    // compiler. The steps come from the view of this window, but the bounds from the quantity
    // itself.
    return {view.field,
            arrows,
            flag,
            setting,
            NumericKeyKind::Decimal,
            Parser::NonNegativeDouble,
            Domain::Positive,
            view.mask,
            view.step,
            view.controlStep,
            declared.bounds.smallest,
            declared.bounds.largest,
            false,
            Redraw::Plots,
            chain,
            get,
            set};
}
using P = Parser;
using D = Domain;
using W = Redraw;
using C = Chain;

// Each macro expands to two initialisers, the getter and the setter that end a row. The lambdas
// capture nothing, which is what lets them convert to plain function pointers, so var must be
// reachable without a capture, as the global gGraph is. Integer settings travel as double and come
// back through TruncateToInt32.
#define PS_INT(var) [] { return double(var); }, [](double v) { var = TruncateToInt32(v); }
#define PS_DBL(var) [] { return double(var); }, [](double v) { var = v; }

// The columns follow the order in which QuantityRow fills them. After the mask come the step, the
// control step and the two arrow ends: 1, 5, 1, 99 for NumXLogs means steps of 1 or 5 between 1
// and 99. The two rows without arrows have four zeros there. The domain is a separate rule: FirstF
// and LowBED have Any beside a non-negative parser, which leaves room for 0, while NumF and
// NumXLogs ask for at least one.
std::vector<FieldRow> MakeFields() {
    // The four QuantityRow entries reach plan values and not graph settings, and their getters
    // test gAcute or the active slot at each call, so the same row serves whichever side and
    // course is current. The transition dose is read as the value in effect and written through
    // SetDT, so what the field shows may differ from the stored DT that TakeSettings keeps.
    return {
        {"YaxisTDmax", nullptr, "yTDmaxDirty", "gGraph.isoYMax", NK::Decimal, P::NonNegativeDouble,
         D::Positive, "###.00", 0, 0, 0, 0, false, W::Plots, C::None, PS_DBL(gGraph.isoYMax)},
        {"XaxisDpFmax", nullptr, "xDpFmaxDirty", "gGraph.isoXMax", NK::Decimal,
         P::NonNegativeDouble, D::Positive, "###.00", 0, 0, 0, 0, false, W::Plots, C::None,
         PS_DBL(gGraph.isoXMax)},
        {"NumXLogs", "NumXLogsArrows", "numXLogsDirty", "gGraph.numXLogs", NK::Integer,
         P::NonNegativeInteger, D::AtLeastOne, "##", 1, 5, 1, 99, false, W::Plots, C::None,
         PS_INT(gGraph.numXLogs)},
        {"SrcLeft", "SrcLeftArrows", "srcLeftDirty", "gGraph.picture.srcLeft", NK::SignedDecimal,
         P::SignedInteger, D::Any, "-####", 1, 5, -1000, 1000, false, W::Plots, C::None,
         PS_INT(gGraph.picture.srcLeft)},
        {"SrcTop", "SrcTopArrows", "srcTopDirty", "gGraph.picture.srcTop", NK::SignedDecimal,
         P::SignedInteger, D::Any, "-####", 1, 5, -1000, 1000, false, W::Plots, C::None,
         PS_INT(gGraph.picture.srcTop)},
        {"SrcWidth", "SrcWidthArrows", "srcWidthDirty", "gGraph.picture.srcWidth", NK::Integer,
         P::NonNegativeInteger, D::AtLeastOne, "####", 1, 5, 100, 2000, false, W::Plots, C::None,
         PS_INT(gGraph.picture.srcWidth)},
        {"SrcHeight", "SrcHeightArrows", "srcHeightDirty", "gGraph.picture.srcHeight", NK::Integer,
         P::NonNegativeInteger, D::AtLeastOne, "####", 1, 5, 100, 2000, false, W::Plots, C::None,
         PS_INT(gGraph.picture.srcHeight)},
        {"DestLeft", "DestLeftArrows", "destLeftDirty", "gGraph.picture.destLeft",
         NK::SignedDecimal, P::Double, D::Any, "-##.000", 0.001, 0.005, -1, 1, false, W::Plots,
         C::None, PS_DBL(gGraph.picture.destLeft)},
        {"DestTop", "DestTopArrows", "destTopDirty", "gGraph.picture.destTop", NK::SignedDecimal,
         P::Double, D::Any, "-##.000", 0.001, 0.005, -1, 1, false, W::Plots, C::None,
         PS_DBL(gGraph.picture.destTop)},
        {"DestWidth", "DestWidthArrows", "destWidthDirty", "gGraph.picture.destWidth", NK::Decimal,
         P::NonNegativeDouble, D::Positive, "##.000", 0.001, 0.005, 0.1, 10, false, W::Plots,
         C::None, PS_DBL(gGraph.picture.destWidth)},
        {"DestHeight", "DestHeightArrows", "destHeightDirty", "gGraph.picture.destHeight",
         NK::Decimal, P::NonNegativeDouble, D::Positive, "##.000", 0.001, 0.005, 0.1, 10, false,
         W::Plots, C::None, PS_DBL(gGraph.picture.destHeight)},
        {"NumYLogs", "NumYLogsArrows", "numYLogsDirty", "gGraph.numYLogs", NK::Integer,
         P::NonNegativeInteger, D::AtLeastOne, "##", 1, 5, 1, 99, false, W::Plots, C::None,
         PS_INT(gGraph.numYLogs)},
        QuantityRow(
            Quantity::Alpha, "AlphaArrows", "alphaDirty", "Alpha", C::Alpha,
            [] { return SelectedCourse().biology.Alpha; },
            [](double v) { SelectedCourse().biology.Alpha = v; }),
        QuantityRow(
            Quantity::TransitionDose, "DTArrows", "DTDirty", "DT", C::DT,
            [] { return gTissue.Side(gAcute).DTInEffect(); },
            [](double v) { SetDT(gTissue.Side(gAcute), v); }),
        QuantityRow(
            Quantity::AlphaBeta, "AlphaBetaArrows", "abDirty", "alpha/beta", C::AlphaBeta,
            [] { return gTissue.Side(gAcute).abRatio; },
            [](double v) { gTissue.Side(gAcute).abRatio = v; }),
        QuantityRow(
            Quantity::DTk, "DTkArrows", "DTkDirty", "DTk", C::DTk,
            [] { return gTissue.Side(gAcute).DTk; },
            [](double v) { gTissue.Side(gAcute).DTk = v; }),
        {"NumF", "NumFArrows", "NFDirty", "gGraph.numF", NK::Integer, P::NonNegativeInteger,
         D::AtLeastOne, "###", 1, 5, 1, 100, false, W::Plots, C::None, PS_INT(gGraph.numF)},
        {"FirstF", "FirstFArrows", "firstFDirty", "gGraph.firstF", NK::Integer,
         P::NonNegativeInteger, D::Any, "###", 1, 5, 0, 100, false, W::Plots, C::None,
         PS_INT(gGraph.firstF)},
        {"xmajorIncr", "xmajorIncrArrows", "xmajorIncrDirty", "gGraph.xMajorIncr", NK::Integer,
         P::NonNegativeInteger, D::AtLeastOne, "###", 1, 5, 1, 1000, false, W::Plots, C::None,
         PS_INT(gGraph.xMajorIncr)},
        {"LateF", "LateFArrows", "LFDirty", "gGraph.lateF", NK::Decimal, P::NonNegativeDouble,
         D::Positive, "#.00", 0.01, 0.05, 0.01, 2, false, W::BEDGraph, C::None,
         PS_DBL(gGraph.lateF)},
        {"HiBED", "HiBEDArrows", "HiBEDDirty", "gGraph.hiBED", NK::Decimal, P::NonNegativeDouble,
         D::Positive, "####.00", 1, 5, 0.01, 10000, true, W::Plots, C::None, PS_DBL(gGraph.hiBED)},
        {"LowBED", "LowBEDArrows", "LowBEDDirty", "gGraph.lowBED", NK::Decimal,
         P::NonNegativeDouble, D::Any, "####.0", 1, 5, 0, 10000, false, W::Plots, C::None,
         PS_DBL(gGraph.lowBED)},
        {"PlotDivisions", "PlotDivisionsArrows", "divisionsDirty", "gGraph.plotDivisions",
         NK::Integer, P::NonNegativeInteger, D::AtLeastOne, "###", 1, 5, 2, 100, false, W::Plots,
         C::None, PS_INT(gGraph.plotDivisions)},
    };
}

#undef PS_INT
#undef PS_DBL

} // namespace

// Built once, on the first call. The current values are still live, because each row holds
// functions that read them, but the masks, steps and bounds taken from the quantity declarations
// are those of that first call.
const std::vector<FieldRow>& Fields() {
    static const std::vector<FieldRow> rows = MakeFields();
    return rows;
}

// Gives the position in Fields(), which stays the same for the whole run because the table is
// constant. Here -1 means that the name is no field; check it before indexing, since as an
// unsigned index it would be far out of range.
int FieldIndex(const char* name) {
    const std::vector<FieldRow>& rows = Fields();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::strcmp(rows[i].field, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The chain of a row also tells which plan quantity it edits, so no second column is needed for
// that. Rows that set only the graph have Chain::None and give an empty optional. A new chain for
// a plan quantity needs a case here, or its field is taken for a plain graph setting; with no
// default branch, a compiler that checks enum switches can point out the gap.
std::optional<Quantity> PlanQuantity(const FieldRow& row) {
    switch (row.chain) {
    case Chain::Alpha:
        return Quantity::Alpha;
    case Chain::AlphaBeta:
        return Quantity::AlphaBeta;
    case Chain::DT:
        return Quantity::TransitionDose;
    case Chain::DTk:
        return Quantity::DTk;
    case Chain::None:
        break;
    }
    return std::nullopt;
}

const std::vector<CheckRow>& CheckBoxes() {
    // The lambda runs once, on the first call, because part of the table is written out and part
    // is filled by loops. The rows hold addresses of members of gGraph and not copies of their
    // values, so they keep following the settings when a whole set of values is assigned to them.
    static const std::vector<CheckRow> rows = [] {
        using B = BoxRole;
        // The first row has the role DrawCurve and a null setting, so code walking this table must
        // look at the role, or test the pointer, before it reads through it. XBEDCheckBox has a
        // role of its own as well, although it does point to a setting, the one that decides
        // between the two NTCP captions in XAxisCaption.
        std::vector<CheckRow> r = {
            {"DataIndexEnableCheckBox", "dataIndexEnableDirty", nullptr, B::DrawCurve},
            {"picCheckBox", "showPicDirty", &gGraph.showPicture, B::Setting},
            {"AlphaCheckBox", "plotAlphaDirty", &gGraph.plotAlpha, B::Setting},
            {"BetaCheckBox", "betaDirty", &gGraph.plotBeta, B::Setting},
            {"LQCheckBox", "lqDirty", &gGraph.plotLQ, B::Setting},
            {"LQLCheckBox", "lqlDirty", &gGraph.plotLQL, B::Setting},
            {"DataCheckBox", "dataPtsDirty", &gGraph.plotData, B::Setting},
            {"LQLXCheckBox", "lqlxDirty", &gGraph.plotLQLX, B::Setting},
            {"nCheckBox", "nDirty", &gGraph.plotN, B::Setting},
            {"AcuteCheckBox", "AcuteDirty", &gGraph.plotAcute, B::Setting},
            {"LateCheckBox", "LateDirty", &gGraph.plotLate, B::Setting},
            {"LegendCheckBox", "legendDirty", &gGraph.plotLegend, B::Setting},
            {"DpFCheckBox", "DpFDirty", &gGraph.plotDpF, B::Setting},
            {"xmajorCheckBox", "xmajorDirty", &gGraph.xMajor, B::Setting},
            {"xminorCheckBox", "xminorDirty", &gGraph.xMinor, B::Setting},
            {"DRFCheckBox", "drfDirty", &gGraph.plotDRF, B::Setting},
            {"XBEDCheckBox", "xBEDDirty", &gGraph.xAxisBED, B::XAxisBED},
            {"ymajorCheckBox", "ymajorDirty", &gGraph.yMajor, B::Setting},
            {"yminorCheckBox", "yminorDirty", &gGraph.yMinor, B::Setting},
            {"AcuteHeavyCheckbox", "acuteHeavyDirty", &gGraph.acute.heavy, B::Setting},
            {"LateHeavyCheckbox", "lateHeavyDirty", &gGraph.late.heavy, B::Setting},
            {"Late2HeavyCheckbox", "late2HeavyDirty", &gGraph.late2.heavy, B::Setting},
            {"Acute2HeavyCheckbox", "acute2HeavyDirty", &gGraph.acute2.heavy, B::Setting},
            {"AcuteDashedCheckbox", "acuteDashedDirty", &gGraph.acute.dashed, B::Setting},
            {"Acute2DashedCheckbox", "acute2DashedDirty", &gGraph.acute2.dashed, B::Setting},
            {"LateDashedCheckbox", "lateDashedDirty", &gGraph.late.dashed, B::Setting},
            {"Late2DashedCheckbox", "late2DashedDirty", &gGraph.late2.dashed, B::Setting},
        };
        // The four arrays below are matched by position with each other and with gGraph.bed, and
        // the box names must also equal those in MakeLayout. An entry out of order would tie a box
        // to another curve's setting without any error.
        static const char* const heavy[] = {"BEDHeavy0", "BEDHeavy1", "BEDHeavy2", "BEDHeavy3",
                                            "BEDHeavy4", "BEDHeavy5", "BEDHeavy6", "BEDHeavy7",
                                            "BEDHeavy8", "BEDHeavy9"};
        static const char* const dashed[] = {"BEDDashed0", "BEDDashed1", "BEDDashed2", "BEDDashed3",
                                             "BEDDashed4", "BEDDashed5", "BEDDashed6", "BEDDashed7",
                                             "BEDDashed8", "BEDDashed9"};
        // The bracketed number is part of the text of the flag's name; nothing here indexes an
        // array with it.
        static const char* const heavyFlag[] = {
            "BEDHeavyDirty[0]", "BEDHeavyDirty[1]", "BEDHeavyDirty[2]", "BEDHeavyDirty[3]",
            "BEDHeavyDirty[4]", "BEDHeavyDirty[5]", "BEDHeavyDirty[6]", "BEDHeavyDirty[7]",
            "BEDHeavyDirty[8]", "BEDHeavyDirty[9]"};
        static const char* const dashedFlag[] = {
            "BEDDashedDirty[0]", "BEDDashedDirty[1]", "BEDDashedDirty[2]", "BEDDashedDirty[3]",
            "BEDDashedDirty[4]", "BEDDashedDirty[5]", "BEDDashedDirty[6]", "BEDDashedDirty[7]",
            "BEDDashedDirty[8]", "BEDDashedDirty[9]"};
        // For n = 3 this ties BEDHeavy3 and the flag BEDHeavyDirty[3] to gGraph.bed[3].heavy. All
        // the heavy rows come before the dashed ones, so the two rows of one curve are ten apart.
        for (std::size_t n = 0; n < 10; ++n) {
            r.push_back({heavy[n], heavyFlag[n], &gGraph.bed[n].heavy, B::Setting});
        }
        for (std::size_t n = 0; n < 10; ++n) {
            r.push_back({dashed[n], dashedFlag[n], &gGraph.bed[n].dashed, B::Setting});
        }
        return r;
    }();
    return rows;
}

// Two rows share each setting, and the last column is the value that the button stands for. With
// xRangeAuto false, the XRangeManual row matches and the XRangeAuto row does not, so exactly one
// button of a pair agrees with the setting at a time. Choosing a button means storing its value,
// and no separate setting exists for "manual".
const std::vector<RadioRow>& RadioButtons() {
    static const std::vector<RadioRow> rows = {
        {"XRangeAuto", "autoXDirty", &gGraph.xRangeAuto, true},
        {"XRangeManual", "manualXDirty", &gGraph.xRangeAuto, false},
        {"YRangeAuto", "autoYDirty", &gGraph.yRangeAuto, true},
        {"YRangeManual", "manualYDirty", &gGraph.yRangeAuto, false},
    };
    return rows;
}

const std::vector<SwatchRow>& Swatches() {
    // The graphs draw the major grid lines in gGraph.gridColour and the minor ones in
    // gGraph.minorGridColour; each prompt names the grid its colour is drawn on.
    static const std::vector<SwatchRow> rows = [] {
        std::vector<SwatchRow> r = {
            {"AcuteColor", &gGraph.acute.colour, "Color for acute reactions"},
            {"Acute2Color", &gGraph.acute2.colour, "Color for acute reduced dose reactions"},
            {"LateColor", &gGraph.late.colour, "Color for late reactions"},
            {"Late2Color", &gGraph.late2.colour, "Color for late reduced dose reactions"},
            {"GridColor", &gGraph.gridColour, "Color for major grid"},
            {"DarkGridColor", &gGraph.minorGridColour, "Color for minor grid"},
        };
        // Matched by position with gGraph.bed, and equal to the swatch names in MakeLayout. The
        // colour at index n belongs to the same curve as the heavy and dashed flags that
        // CheckBoxes ties to bed[n].
        static const char* const names[] = {"BEDColor0", "BEDColor1", "BEDColor2", "BEDColor3",
                                            "BEDColor4", "BEDColor5", "BEDColor6", "BEDColor7",
                                            "BEDColor8", "BEDColor9"};
        for (std::size_t n = 0; n < 10; ++n) {
            // The ten curves share one prompt, so the text alone does not tell which curve is
            // being coloured; the row's name does.
            r.push_back({names[n], &gGraph.bed[n].colour, "Color for BED curve"});
        }
        return r;
    }();
    return rows;
}

// Returns a literal, which the caller may keep but must not free, or null for a plot type not
// listed here, so the result must be tested before it is used as text. A new plot type needs a
// case to get a caption.
const char* XAxisCaption(int plotType, bool xAxisBED) {
    switch (plotType) {
    case kPlotEquivalentSingleCourses:
    case kPlotEquivalentBEDFamily:
    case kPlotConstantDosePerFraction:
    case kPlotConstantTotalDose:
    case kPlotConstantEffects:
    case kPlotEquivalentLQLvsLQ:
        return "Fractions:";
    case kPlotSurvivingFraction:
        return "Dose (Gy):";
    case kPlotLogLogIsoEffect:
    case kPlotReciprocalIsoEffect:
        return "Dose/Fraction (Gy):";
    case kPlotNTCP:
        // The only case where xAxisBED counts: an NTCP plot gives "BED Gy(a/b):" when it is true
        // and "Dose (Gy):" when it is false. It is a parameter and not read from gGraph, so the
        // caller decides which state the caption is for.
        return xAxisBED ? "BED Gy(a/b):" : "Dose (Gy):";
    default:
        return nullptr;
    }
}

// Copies the live settings so that RestoreSettings can put them back. The biological values are
// those of the side chosen by gAcute and of the active course, and neither choice is stored here,
// so both must be the same when the copy is restored, or the values land on the other side or
// course. A setting added here must be added to RestoreSettings too.
SavedSettings TakeSettings() {
    SavedSettings s;
    s.plotAcute = gGraph.plotAcute;
    s.plotLate = gGraph.plotLate;
    s.plotAlpha = gGraph.plotAlpha;
    s.plotBeta = gGraph.plotBeta;
    s.plotLQ = gGraph.plotLQ;
    s.plotLQL = gGraph.plotLQL;
    s.plotLQLX = gGraph.plotLQLX;
    s.plotLegend = gGraph.plotLegend;
    s.plotData = gGraph.plotData;
    s.lowBED = gGraph.lowBED;
    s.hiBED = gGraph.hiBED;
    s.firstF = gGraph.firstF;
    s.numF = gGraph.numF;
    s.lateF = gGraph.lateF;
    s.divisions = gGraph.plotDivisions;
    s.yRangeAuto = gGraph.yRangeAuto;
    s.numYLogs = gGraph.numYLogs;
    // The stored DT, not GetDT: while DT follows 2 x alpha/beta the stored value is kept for
    // the moment the box is unticked.
    s.DT = gAcute ? gTissue.acute.DT : gTissue.late.DT;
    s.DTk = gTissue.Side(gAcute).DTk;
    s.alpha = SelectedCourse().biology.Alpha;
    s.abRatio = gTissue.Side(gAcute).abRatio;
    // RBE and the tissue name have no row in Fields(), yet they are kept as well, so a change made
    // to them after the copy was taken is also undone by a restore.
    s.RBE = SelectedCourse().RBE;
    s.tissueName = gAcute ? gAcuteTissueName : gLateTissueName;
    // The picture's values are taken as one block here and put back as one by
    // ApplyPictureSettings, apart from the single assignments above.
    s.picture = CurrentPictureSettings();
    return s;
}

// Puts back what TakeSettings copied and returns whether a plan value had changed, as opposed to a
// graph setting. If only hiBED was edited the result is false; if alpha went from 0.3 to 0.35 it
// is true, and the caller can tell that more than the drawing is affected.
bool RestoreSettings(const SavedSettings& s) {
    gGraph.plotAcute = s.plotAcute;
    gGraph.plotLate = s.plotLate;
    gGraph.plotAlpha = s.plotAlpha;
    gGraph.plotBeta = s.plotBeta;
    gGraph.plotLQ = s.plotLQ;
    gGraph.plotLQL = s.plotLQL;
    gGraph.plotLQLX = s.plotLQLX;
    gGraph.plotLegend = s.plotLegend;
    gGraph.plotData = s.plotData;
    gGraph.lowBED = s.lowBED;
    gGraph.hiBED = s.hiBED;
    gGraph.firstF = s.firstF;
    gGraph.numF = s.numF;
    gGraph.lateF = s.lateF;
    gGraph.plotDivisions = s.divisions;
    gGraph.yRangeAuto = s.yRangeAuto;
    gGraph.numYLogs = s.numYLogs;
    // Bound to the stored value itself, the one TakeSettings read, and so written without going
    // through SetDT. The conditional yields a reference here because both branches are variables
    // of the same type.
    double& storedDT = gAcute ? gTissue.acute.DT : gTissue.late.DT;
    RegimenClass& course = SelectedCourse();
    // Must be worked out before the assignments below, which make both sides equal. Exact
    // comparison of the doubles suits this purpose: the saved ones are plain copies, so a value
    // nobody touched compares equal.
    const bool changed = storedDT != s.DT || gTissue.Side(gAcute).DTk != s.DTk ||
                         course.biology.Alpha != s.alpha ||
                         gTissue.Side(gAcute).abRatio != s.abRatio || course.RBE != s.RBE ||
                         (gAcute ? gAcuteTissueName : gLateTissueName) != s.tissueName;
    gTissue.Side(gAcute).abRatio = s.abRatio;
    storedDT = s.DT;
    gTissue.Side(gAcute).DTk = s.DTk;
    course.biology.Alpha = s.alpha;
    course.RBE = s.RBE;
    (gAcute ? gAcuteTissueName : gLateTissueName) = s.tissueName;
    // Applied whatever the comparison above found, and not counted in the result: a picture that
    // was moved or resized does not make the function return true.
    ApplyPictureSettings(s.picture);
    return changed;
}

// Changes the live settings at once and leaves any SavedSettings taken earlier untouched, so
// RestoreSettings can still bring back the values that it holds after the defaults were applied.
void ApplyDefaults() {
    ResetGraphRanges(false);
}

} // namespace plotsettings
