// The settings transaction of the "Plot Settings" dialog (OK, Cancel, Defaults), its colours,
// the stored iso-effect curves and the background picture's settings files.
#include "PlotSettingsTestSupport.h"

#include "engine/TissuePairs.h"
#include "graphs/Picture.h"
#include "graphs/PlotSettingsTables.h"
#include "state/GraphFiles.h"
#include "state/IsoEffectClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace plotsettings;

namespace {

using TransactionTest = PlotSettingsTest;

// The fixture zeroes its counters at the end of OpenDialog, so the one redraw counted here is
// Cancel's own: it redraws even when no field was edited.
TEST_F(TransactionTest, CancelAtOnceRestoresNothingButRedrawsOnce) {
    Click("CancelButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(plot->plots, 1);
    EXPECT_EQ(gGraph.hiBED, 200.0);
}

TEST_F(TransactionTest, OKKeepsEveryEditAndRedrawsNothingMore) {
    TypeInto("LowBED", "20");
    // Cleared after the typing, so that the 0 checked below speaks for OK alone and not for
    // redraws the edit itself caused.
    plot->plots = 0;
    Click("OKButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(gGraph.lowBED, 20.0);
    EXPECT_EQ(plot->plots, 0);
}

// Edits reach gGraph while the dialog is still open, so Cancel has to undo them by writing back
// values copied at the opening. Settings without such a copy keep their edit, and the two groups
// of checks below record which setting belongs to which group.
TEST_F(TransactionTest, CancelWritesBackTheCopiesAndNothingElse) {
    gui::Dialogs dialogs;
    // The colour picker takes its answer from this queue, so the colour has to be in it before
    // AcuteColor is clicked further down.
    dialogs.colors.push_back(Color{1, 2, 3});
    TypeInto("LowBED", "25");
    TypeInto("NumF", "80");
    TypeInto("SrcLeft", "40");
    TypeInto("DestWidth", "0.5");
    TypeInto("NumXLogs", "4");
    Click("LegendCheckBox");
    Click("AcuteHeavyCheckbox");
    Click("XRangeAuto");
    Click("picCheckBox");
    Click("AcuteColor");
    // Proves that the colour was really taken before Cancel; the last colour check then means that
    // Cancel left it alone.
    ASSERT_EQ(gGraph.acute.colour, (Color{1, 2, 3}));
    plot->plots = 0;
    Click("CancelButton");
    // The copies are back ...
    EXPECT_EQ(gGraph.lowBED, 0.0);
    EXPECT_EQ(gGraph.numF, 50);
    EXPECT_EQ(gGraph.picture.srcLeft, 0);
    EXPECT_EQ(gGraph.picture.destWidth, 1.0);
    EXPECT_TRUE(gGraph.plotLegend);
    // ... every other edit stays in force.
    EXPECT_EQ(gGraph.numXLogs, 4);
    EXPECT_TRUE(gGraph.acute.heavy);
    EXPECT_TRUE(gGraph.xRangeAuto);
    EXPECT_TRUE(gGraph.showPicture);
    EXPECT_EQ(gGraph.acute.colour, (Color{1, 2, 3}));
    EXPECT_EQ(plot->plots, 1);
}

TEST_F(TransactionTest, CancelRestoresThePlansRadiobiologyWhole) {
    // SetUp has already opened a dialog, and that one holds copies from before this change. The
    // dialog is opened again so that 1.1 is the RBE Cancel must return to.
    gPlan.courses[0].RBE = 1.1;
    OpenDialog();
    TypeInto("AlphaBetaField", "4");
    TypeInto("DTkField", "1.5");
    TypeInto("AlphaField", "0.25");
    ASSERT_EQ(gTissue.acute.abRatio, 4.0);
    // A stored curve brings its RBE with it.
    gIsoCurves[3].abRatio = 7;
    // 14 is 2 x 7, so the slot's DT agrees with the value an automatic DT would take from its
    // alpha/beta.
    gIsoCurves[3].DT = 14;
    gIsoCurves[3].DTk = 1;
    gIsoCurves[3].alpha = 0.2;
    gIsoCurves[3].RBE = 1.4;
    gIsoCurveIndex = 3;
    Click("DataIndexRecover");
    // The recovered curve changes the course's RBE from 1.1 to 1.4 without any RBE field being
    // typed into, so Cancel must cover values that came in through Recover as well as typed ones.
    ASSERT_EQ(gPlan.courses[0].RBE, 1.4);
    Click("CancelButton");
    EXPECT_EQ(gTissue.acute.abRatio, 10.0);
    // The DT in effect is back at 2 x 10 = 20, after alpha/beta had been 4 and then 7.
    EXPECT_EQ(gTissue.acute.DTInEffect(), 20.0);
    EXPECT_EQ(gTissue.acute.DTk, 1.0);
    EXPECT_EQ(gPlan.courses[0].biology.Alpha, 0.3);
    EXPECT_EQ(gPlan.courses[0].RBE, 1.1);
}

// Each setting starts away from its default, which keeps three states apart: lowBED opens at 5,
// goes to 0 with Defaults and must be 5 again after Cancel. Defaults is therefore an edit inside
// the transaction like typing, and does not move the point Cancel returns to.
TEST_F(TransactionTest, DefaultsResetTenSettingsAndCancelStillReturnsToTheOpening) {
    gGraph.lowBED = 5;
    gGraph.hiBED = 90;
    gGraph.numF = 40;
    gGraph.plotDivisions = 4;
    gGraph.yRangeAuto = false;
    gGraph.xRangeAuto = true;
    gGraph.lateF = 0.8;
    gGraph.plotAcute = false;
    gGraph.numYLogs = 6;
    OpenDialog();
    Click("DefaultButton");
    // Defaults leaves the dialog open, and its many changes together cost one redraw.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(plot->plots, 1);
    EXPECT_EQ(Text("LowBED"), "0.0");
    EXPECT_EQ(Text("HiBED"), "200.00");
    EXPECT_EQ(Text("NumF"), "50");
    EXPECT_EQ(Text("PlotDivisions"), "10");
    EXPECT_EQ(Text("LateF"), "1.00");
    EXPECT_TRUE(dialog->Control<QCheckBox>("AcuteCheckBox")->isChecked());
    EXPECT_FALSE(gGraph.xRangeAuto);
    EXPECT_TRUE(gGraph.yRangeAuto);
    EXPECT_EQ(gGraph.numYLogs, 6); // not one of the ten
    Click("CancelButton");
    EXPECT_EQ(gGraph.lowBED, 5.0);
    EXPECT_EQ(gGraph.hiBED, 90.0);
    EXPECT_EQ(gGraph.numF, 40);
    EXPECT_EQ(gGraph.plotDivisions, 4);
    EXPECT_FALSE(gGraph.yRangeAuto);
    EXPECT_FALSE(gGraph.plotAcute);
    EXPECT_FALSE(gGraph.xRangeAuto); // it has no copy
}

// Three values tell the openings apart: 200 at start-up, 120 kept by OK, 80 typed in the second
// dialog. Cancel must return to 120; a result of 200 would mean that the copies of the first
// opening were still in use.
TEST_F(TransactionTest, EachOpeningTakesItsOwnCopies) {
    TypeInto("HiBED", "120");
    Click("OKButton");
    OpenDialog();
    EXPECT_EQ(Text("HiBED"), "120.00");
    TypeInto("HiBED", "80");
    Click("CancelButton");
    EXPECT_EQ(gGraph.hiBED, 120.0);
}

// --- Colours -------------------------------------------------------------------------------

QColor Shown(QWidget* swatch) {
    // Reads the colour from the painted widget and not from gGraph, so a swatch that was not
    // repainted after a change is noticed. The pixel lies nine in from the top and left edges,
    // clear of a thin frame.
    return swatch->grab().toImage().pixelColor(9, 9);
}

TEST_F(TransactionTest, ASwatchTakesTheColourThePickerGives) {
    gui::Dialogs dialogs;
    dialogs.colors.push_back(Color{10, 20, 30});
    Click("BEDColor7");
    ASSERT_EQ(dialogs.colorRequests.size(), 1u);
    EXPECT_EQ(dialogs.colorRequests[0].prompt, "Color for BED curve");
    // The picker opens on the curve's present colour, so the request also shows which curve the
    // swatch belongs to.
    EXPECT_EQ(dialogs.colorRequests[0].initial, (Color{96, 150, 255}));
    EXPECT_EQ(gGraph.bed[7].colour, (Color{10, 20, 30}));
    // The neighbouring curve keeps its colour, which would catch a swatch number that is off by
    // one.
    EXPECT_EQ(gGraph.bed[6].colour, (Color{0, 255, 255}));
    EXPECT_EQ(Shown(dialog->Control("BEDColor7")), QColor(10, 20, 30));
    EXPECT_EQ(plot->plots, 1);

    // Cancelled: nothing changes, nothing is redrawn.
    plot->plots = 0;
    // The only queued colour was used up by BEDColor7, so from here on the picker answers as if
    // the user had cancelled it.
    Click("AcuteColor");
    EXPECT_EQ(gGraph.acute.colour, (Color{255, 64, 64}));
    EXPECT_EQ(plot->plots, 0);

    // The grid prompts name the grid each colour is drawn on.
    Click("GridColor");
    Click("DarkGridColor");
    // Cancelled choices are recorded as well: BEDColor7, AcuteColor, GridColor and DarkGridColor
    // make four, and the two grids are entries 2 and 3.
    ASSERT_EQ(dialogs.colorRequests.size(), 4u);
    EXPECT_EQ(dialogs.colorRequests[2].prompt, "Color for major grid");
    EXPECT_EQ(dialogs.colorRequests[2].initial, gGraph.gridColour);
    EXPECT_EQ(dialogs.colorRequests[3].prompt, "Color for minor grid");
    // The swatch named DarkGridColor edits minorGridColour, while GridColor edits the major grid's
    // colour.
    EXPECT_EQ(dialogs.colorRequests[3].initial, gGraph.minorGridColour);
}

// A swatch is reached by Tab, and Space or Enter opens its colour choice as a click does; the
// click leaves the focus where it was.
TEST_F(TransactionTest, ASwatchTakesTheFocusAndOpensItsChoiceOnSpaceAndEnter) {
    gui::Dialogs dialogs;
    QWidget* late = dialog->Control("LateColor");
    QWidget* acute2 = dialog->Control("Acute2Color");
    // The focus is put on a field first; otherwise a click that moved it to the swatch could not
    // be told from one that did not.
    Field("LowBED")->setFocus();
    Click("LateColor");
    EXPECT_TRUE(Field("LowBED")->hasFocus());
    // Nothing is queued yet, so this choice is cancelled, but it counts as request 0 and the key
    // presses below add requests 1 and 2.
    ASSERT_EQ(dialogs.colorRequests.size(), 1u);

    // Tab from the swatch before it in reading order comes to it.
    acute2->setFocus(Qt::TabFocusReason);
    gui::KeyClick(acute2, Qt::Key_Tab);
    ASSERT_TRUE(late->hasFocus());
    dialogs.colors.push_back(Color{1, 2, 3});
    gui::KeyClick(late, Qt::Key_Space);
    gui::Settle();
    ASSERT_EQ(dialogs.colorRequests.size(), 2u);
    EXPECT_EQ(dialogs.colorRequests[1].prompt, "Color for late reactions");
    EXPECT_EQ(gGraph.late.colour, (Color{1, 2, 3}));
    // Each opening of the picker uses up one answer. A second, different colour shows that Return
    // opened a choice of its own and that Space's result is not just still standing.
    dialogs.colors.push_back(Color{4, 5, 6});
    gui::KeyClick(late, Qt::Key_Return);
    gui::Settle();
    ASSERT_EQ(dialogs.colorRequests.size(), 3u);
    EXPECT_EQ(gGraph.late.colour, (Color{4, 5, 6}));
    EXPECT_TRUE(dialog->isVisible()); // Enter was the swatch's, not the dialog's OK
    EXPECT_EQ(Shown(late), QColor(4, 5, 6));
}

TEST_F(TransactionTest, BlackAndStdColorsSetAllColoursAtTheirPress) {
    // A marker colour that neither button uses: bed[16] must still hold it after AllBlack and
    // after DefaultColors, since both stop short of this entry.
    gGraph.bed[16].colour = Color{9, 9, 9};
    QWidget* black = dialog->Control("AllBlack");
    // Press and release are sent separately because the colours must already be set while the
    // button is down. A whole click would also pass if they were set on release.
    gui::Press(black);
    EXPECT_EQ(gGraph.acute.colour, (Color{0, 0, 0}));
    // The second acute and late curves and the grids turn grey, not black, so that they stay
    // distinguishable from the main curves; the minor grid is the lightest at 176.
    EXPECT_EQ(gGraph.acute2.colour, (Color{128, 128, 128}));
    EXPECT_EQ(gGraph.late2.colour, (Color{128, 128, 128}));
    EXPECT_EQ(gGraph.gridColour, (Color{128, 128, 128}));
    EXPECT_EQ(gGraph.minorGridColour, (Color{176, 176, 176}));
    EXPECT_EQ(gGraph.bed[15].colour, (Color{0, 0, 0}));
    EXPECT_EQ(gGraph.bed[16].colour, (Color{9, 9, 9}));
    gui::Release(black);
    gui::Settle();
    EXPECT_EQ(Shown(dialog->Control("LateColor")), QColor(0, 0, 0));
    // Press and release together make one redraw, so the release does not repeat the work of the
    // press.
    EXPECT_EQ(plot->plots, 1);

    Click("DefaultColors");
    EXPECT_EQ(gGraph.acute.colour, (Color{255, 64, 64}));
    EXPECT_EQ(gGraph.late2.colour, (Color{156, 226, 209}));
    EXPECT_EQ(gGraph.bed[10].colour, (Color{255, 175, 32}));
    EXPECT_EQ(gGraph.bed[11].colour, (Color{0, 0, 0}));
    EXPECT_EQ(gGraph.bed[16].colour, (Color{9, 9, 9}));
    EXPECT_EQ(Shown(dialog->Control("BEDColor9")), QColor(64, 16, 128));
    // The count was not cleared after AllBlack, so 2 means one redraw for each button.
    EXPECT_EQ(plot->plots, 2);
}

// --- Stored iso-effect curves ---------------------------------------------------------------

TEST_F(TransactionTest, CopyStoresTheRadiobiologyAndWhatFollowsFromIt) {
    // The slot is selected before the dialog opens, because the menu and the enable box take their
    // state from gIsoCurveIndex at the opening.
    gIsoCurveIndex = 2;
    OpenDialog();
    EXPECT_EQ(dialog->Control<QComboBox>("DataIndexMenu")->currentIndex(), 2);
    EXPECT_FALSE(dialog->Control<QCheckBox>("DataIndexEnableCheckBox")->isChecked());
    Click("DataIndexCopy");
    const IsoEffectClass& c = gIsoCurves[2];
    // alpha 0.3, a/b 10, DT 2 x 10 = 20, k 1: beta = 0.3 / 10 = 0.03; gamma/alpha =
    // 1 x (1 + 2 x 20 / 10) = 5; gamma = 1.5; D0 = 1 / 1.5 = 2/3; n = S(DT) x e^(gamma DT) =
    // e^(-0.3 x 20 x (1 + 20 / 10)) x e^(1.5 x 20) = e^(-18 + 30) = e^12; RE1 = 20 / 10 + 1 = 3.
    EXPECT_TRUE(c.enable);
    EXPECT_EQ(c.courseNum, 0);
    // The acute total of the current course: 60 x (1 + 2 / 10) = 72.
    EXPECT_EQ(c.BED, 72.0);
    EXPECT_DOUBLE_EQ(c.beta, 0.03);
    EXPECT_DOUBLE_EQ(c.gaRatio, 5.0);
    EXPECT_DOUBLE_EQ(c.gamma, 1.5);
    EXPECT_NEAR(c.D0, 2.0 / 3.0, 1e-12);
    // e^12 is about 162755, so the tolerance is scaled by the value; an absolute 1e-12 would be
    // finer than a double can resolve at that size.
    EXPECT_NEAR(c.n, std::exp(12.0), std::exp(12.0) * 1e-12);
    EXPECT_DOUBLE_EQ(c.RE1, 3.0);
    EXPECT_EQ(c.acuteStyle.colour, gGraph.acute.colour);
    // The alpha curve's style is held in bed[4] and the beta curve's in bed[5]; Recover writes
    // them back to the same entries.
    EXPECT_EQ(c.alphaStyle.colour, gGraph.bed[4].colour);
    EXPECT_TRUE(dialog->Control<QCheckBox>("DataIndexEnableCheckBox")->isChecked());
    EXPECT_GT(plot->plots, 0);

    // The late side: a/b 3, DT 6: beta 0.1, gamma 0.3 x 5 = 1.5,
    // n = e^(-0.3 x 6 x (1 + 6 / 3)) x e^(1.5 x 6) = e^(-5.4 + 9) = e^3.6; BED the late total.
    gAcute = false;
    Click("DataIndexCopy");
    EXPECT_DOUBLE_EQ(gIsoCurves[2].beta, 0.1);
    EXPECT_DOUBLE_EQ(gIsoCurves[2].gamma, 1.5);
    EXPECT_NEAR(gIsoCurves[2].n, std::exp(3.6), std::exp(3.6) * 1e-12);
    EXPECT_EQ(gIsoCurves[2].BED, 100.0);
}

TEST_F(TransactionTest, CopyNeverStoresACurveWithoutAFiniteShape) {
    gTissue.acute.abRatio = 0; // from a damaged plan: beta = alpha / 0
    gIsoCurveIndex = 4;
    OpenDialog();
    // A copy by value, taken before the click, to show that the refused Copy left the slot as it
    // was. The check comes before the store, so no half-written curve can remain.
    const IsoEffectClass before = gIsoCurves[4];
    Click("DataIndexCopy");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Curve 4 was not stored"), std::string::npos);
    EXPECT_FALSE(gIsoCurves[4].enable);
    EXPECT_EQ(gIsoCurves[4].beta, before.beta);
}

// A slot does not remember where it should go. Its values land in the course selected by
// gPlan.courseIndex and on the side chosen by gAcute, here course 2 and late, whatever was current
// when it was filled.
TEST_F(TransactionTest, RecoverPutsASlotIntoTheCourseAndSideShownNow) {
    IsoEffectClass& c = gIsoCurves[5];
    c.abRatio = 4;
    c.DT = 9;
    c.DTk = 1.2;
    c.alpha = 0.25;
    c.RBE = 1.3;
    c.plotLQLX = true;
    c.lateStyle.colour = Color{5, 6, 7};
    c.betaStyle.heavy = true;
    gIsoCurveIndex = 5;
    gPlan.courseIndex = 2;
    gAcute = false;
    // With an automatic DT the slot's 9 would be passed over for 2 x 4 = 8, so it is switched off
    // to see the stored DT arrive.
    gTissue.late.autoDT = false;
    OpenDialog();
    Click("DataIndexRecover");
    EXPECT_EQ(gPlan.courses[2].biology.Alpha, 0.25);
    EXPECT_EQ(gPlan.courses[2].RBE, 1.3);
    EXPECT_EQ(gTissue.late.abRatio, 4.0);
    EXPECT_EQ(gTissue.late.DT, 9.0);
    EXPECT_EQ(gTissue.late.DTk, 1.2);
    // The side not shown keeps its own alpha/beta.
    EXPECT_EQ(gTissue.acute.abRatio, 10.0);
    EXPECT_TRUE(gGraph.plotLQLX);
    EXPECT_EQ(gGraph.late.colour, (Color{5, 6, 7}));
    EXPECT_TRUE(gGraph.bed[5].heavy);
    EXPECT_EQ(Text("AlphaBetaField"), "4.00000");
    EXPECT_EQ(Text("DTField"), "9.000");
    EXPECT_EQ(Shown(dialog->Control("LateColor")), QColor(5, 6, 7));
}

TEST_F(TransactionTest, RecoverRefusesASlotWithoutUsableParameters) {
    gIsoCurveIndex = 9; // never stored: every number 0
    OpenDialog();
    Click("DataIndexRecover");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Curve 9"), std::string::npos);
    EXPECT_EQ(gTissue.acute.abRatio, 10.0);
    EXPECT_EQ(gPlan.courses[0].biology.Alpha, 0.3);

    // Messages pile up over the test, so the list is emptied before each new attempt is counted.
    messages.clear();
    gIsoCurves[9].abRatio = 3;
    // One usable number is not enough. Alpha/beta is now 3, but the DT is not a number and the
    // rest are still 0, so nothing is taken and the plan's alpha/beta stays 10.
    gIsoCurves[9].DT = std::nan("");
    Click("DataIndexRecover");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(gTissue.acute.abRatio, 10.0);
}

// A curve's values become the plan's through the quantities' rules, all or none: a curve from a
// graph file whose alpha/beta is above 30 Gy, or whose DT is 0 where the DT is taken, recovers
// nothing. While the DT follows 2 x alpha/beta the curve's DT is not taken: 2 x 3 = 6 Gy.
TEST_F(TransactionTest, RecoverRefusesACurveWhoseTissueThePlanCannotTake) {
    IsoEffectClass& c = gIsoCurves[9];
    // 40 is the only value out of range; the others are usable, so the refusal can only come from
    // it.
    c.abRatio = 40;
    c.DT = 9;
    c.DTk = 1;
    c.alpha = 0.25;
    c.RBE = 1;
    gIsoCurveIndex = 9;
    gAcute = false;
    gTissue.late.autoDT = false;
    OpenDialog();
    Click("DataIndexRecover");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(gTissue.late.abRatio, 3.0);
    // Alpha 0.25 was acceptable on its own, yet the plan keeps 0.3: one refused value holds back
    // the whole curve.
    EXPECT_EQ(gPlan.courses[0].biology.Alpha, 0.3);

    messages.clear();
    // Alpha/beta is brought into range, which leaves the DT of 0 as the only reason to refuse.
    c.abRatio = 4;
    c.DT = 0;
    Click("DataIndexRecover");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(gTissue.late.abRatio, 3.0);
    EXPECT_EQ(gTissue.late.DT, 6.0);

    messages.clear();
    // The same slot is now accepted, because its DT of 0 is no longer looked at: the plan's DT
    // becomes 2 x 4 = 8.
    gTissue.late.autoDT = true;
    Click("DataIndexRecover");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(gTissue.late.abRatio, 4.0);
    EXPECT_EQ(gTissue.late.DT, 8.0);
    EXPECT_EQ(gPlan.courses[0].biology.Alpha, 0.25);
}

TEST_F(TransactionTest, TheMenuDrawAndClearActOnTheSelectedSlot) {
    gIsoCurves[6].enable = true;
    gIsoCurves[6].BED = 55;
    gui::ChoosePopupRow(dialog->Control<QComboBox>("DataIndexMenu"), 6);
    gui::Settle();
    EXPECT_EQ(gIsoCurveIndex, 6);
    EXPECT_TRUE(dialog->Control<QCheckBox>("DataIndexEnableCheckBox")->isChecked());
    Click("DataIndexEnableCheckBox");
    EXPECT_FALSE(gIsoCurves[6].enable);
    // Slot 0 is enabled from the start, so it shows that the box switches the selected slot only.
    EXPECT_TRUE(gIsoCurves[0].enable);
    Click("DataIndexEnableCheckBox");
    EXPECT_TRUE(gIsoCurves[6].enable);
    EXPECT_EQ(gIsoCurves[6].BED, 55.0);
    // Reset switches off the drawing of every slot but erases nothing: the stored BED and the
    // selection survive, so a curve can be enabled again afterwards.
    Click("DataIndexReset");
    for (const IsoEffectClass& c : gIsoCurves) {
        EXPECT_FALSE(c.enable);
    }
    EXPECT_EQ(gIsoCurves[6].BED, 55.0);
    EXPECT_EQ(gIsoCurveIndex, 6);
    EXPECT_FALSE(dialog->Control<QCheckBox>("DataIndexEnableCheckBox")->isChecked());
}

// --- Background picture ---------------------------------------------------------------------

class PictureFilesTest : public PlotSettingsTest {
protected:
    // Writes the text byte for byte, with no line-end translation. The file is closed when f goes
    // out of scope at the return, so its contents are on disk before the dialog opens it.
    QString Write(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Created anew for each test and deleted with its files when the fixture goes.
    QTemporaryDir dir;
};

TEST_F(PictureFilesTest, SavedSettingsLoadBackIntoTheFields) {
    gui::Dialogs dialogs;
    ApplyPictureSettings({-3, 4, 300, 200, 0.25, -0.5, 0.75, 2});
    // The settings were changed behind the dialog's back, so its fields have to be refreshed by
    // hand.
    dialog->UpdateAll();
    const QString path = dir.filePath(QStringLiteral("fig_VelquinPictureSettings.txt"));
    dialogs.saveFiles.push_back(path);
    Click("PictureSaveSettings");
    ASSERT_TRUE(QFile::exists(path));
    // The values are cleared between saving and loading, so a match afterwards can only have come
    // from the file.
    ApplyPictureSettings({});
    dialog->UpdateAll();
    plot->menus = 0;
    dialogs.openFiles.push_back(path);
    Click("PictureLoadSettings");
    EXPECT_EQ(CurrentPictureSettings(), (PictureSettings{-3, 4, 300, 200, 0.25, -0.5, 0.75, 2}));
    EXPECT_EQ(Text("SrcLeft"), "-3");
    EXPECT_EQ(Text("DestTop"), "-0.500");
    EXPECT_EQ(Text("DestHeight"), "2.000");
    EXPECT_EQ(plot->menus, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureFilesTest, ADamagedFileChangesNoValueAndSaysWhy) {
    struct Damaged {
        const char* name;
        const char* text;
        const char* why;
    };
    // A file holds a heading line, a name line and eight numbers. Their order is not that of
    // PictureSettings: destination top is the eighth number here but the sixth member there. The
    // source values must be whole, so 1.5 is refused, and 1e400 is beyond the largest double,
    // about 1.8e308.
    const Damaged files[] = {
        {"other.txt", "Something else\nfig\n1\n2\n3\n4\n5\n6\n7\n8\n", "does not begin"},
        {"short.txt", "VelquinPictureSettings\nfig\n1\n2\n3\n", "3 of the 8"},
        {"word.txt", "VelquinPictureSettings\nfig\n1\n2\nabc\n4\n1\n1\n0\n0\n", "source width"},
        {"half.txt", "VelquinPictureSettings\nfig\n1.5\n2\n3\n4\n1\n1\n0\n0\n", "source left"},
        {"huge.txt", "VelquinPictureSettings\nfig\n1\n2\n3\n4\n1\n1\n0\n1e400\n",
         "destination top"},
    };
    gui::Dialogs dialogs;
    const PictureSettings before{7, 8, 90, 80, 0.5, 0.5, 0.1, 0.2};
    for (const Damaged& d : files) {
        SCOPED_TRACE(d.name);
        // Set again for every file, so that a value let through by one file cannot spoil the check
        // of the next.
        ApplyPictureSettings(before);
        messages.clear();
        dialogs.openFiles.push_back(Write(d.name, d.text));
        Click("PictureLoadSettings");
        EXPECT_EQ(CurrentPictureSettings(), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(d.name), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(d.why), std::string::npos) << messages[0];
    }
}

TEST_F(PictureFilesTest, ResetTakesThePicturesSizeOrFiveHundred) {
    TypeInto("DestLeft", "0.3");
    Click("InitPictureBtn");
    // Without a picture the source is taken as 500 x 500, and the destination goes back to the
    // origin with width and height 1.
    EXPECT_EQ(CurrentPictureSettings(), (PictureSettings{0, 0, 500, 500, 0, 0, 1, 1}));
    EXPECT_EQ(Text("DestLeft"), "0.000");
    QImage image(640, 480, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    gGraph.bkgPicture = std::make_shared<Picture>(image);
    Click("InitPictureBtn");
    EXPECT_EQ(gGraph.picture.srcWidth, 640);
    EXPECT_EQ(gGraph.picture.srcHeight, 480);
    EXPECT_EQ(Text("SrcWidth"), "640");
}

TEST_F(PictureFilesTest, DataPointsWithoutASurvivingFractionAreLeftOutAndCounted) {
    gui::Dialogs dialogs;
    dialogs.openFiles.push_back(Write("cells.txt", "0\t1\n200\t0.5\n400\t0\n600\t-0.1\n"));
    Click("DataButton");
    // Of the four tab-separated pairs, those with 0 and -0.1 are dropped from both lists, so doses
    // and fractions stay matched by index.
    EXPECT_EQ(gGraph.dataDoses, (std::vector<double>{0, 200}));
    EXPECT_EQ(gGraph.dataSF, (std::vector<double>{1, 0.5}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2 (x,y) data pairs were loaded; 2 pairs with a surviving fraction "
                           "of 0 or less left out");
}

} // namespace
