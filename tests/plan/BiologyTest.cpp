#include "GuiInput.h"
#include "RecalcTestSupport.h"

#include "engine/CourseRules.h"
#include "engine/TissuePairs.h"
#include "kit/ControlKey.h"
#include "kit/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

VelquinClass TissueSet(const char* name, double ab, double low, double high, bool useK) {
    VelquinClass set;
    set.name = name;
    set.abRatio = ab;
    set.abRatioMin = low;
    set.abRatioMax = high;
    set.DT = 7;
    set.gaRatio = 2.5;
    set.biology.Alpha = 0.35;
    set.biology.Tpot = 3;
    set.biology.k = 0.7;
    set.biology.Tk = 25;
    set.biology.useK = useK;
    set.biology.TDFdPower = 1.5;
    set.biology.TDFTNPower = -0.2;
    return set;
}

} // namespace

// An SBRT course of 3 x 10 Gy, late tissue shown (alpha/beta 3, so DT = 2 x 3 = 6 Gy is passed).
class BiologyPanelTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        Course(0).type = CourseType::SBRT;
        Course(0).numFractions = 3;
        Course(0).RxFrac = 1000;
        Course(0).totalDose = 3000;
        gAcute = false;
        Refresh();
    }

    // Chooses a row of a popup menu as the user does: a press, then the choice.
    void Choose(QComboBox* menu, int row) {
        gui::Click(menu);
        menu->setCurrentIndex(row);
        emit menu->activated(row);
        menu->hidePopup();
        Settle();
    }
    void Tick(QCheckBox* box) {
        gui::Click(box);
        Settle();
    }
    void TypeInto(QLineEdit* field, const QString& text) {
        gui::Click(field);
        field->selectAll();
        gui::Type(field, text);
        Settle();
    }
};

// LQ: 3 * 10 * (1 + 10/3) = 130. LQ-L, tangent: g/a = 1 + 2 * 6/3 = 5, so
// 3 * (6 * (1 + 6/3) + 5 * (10 - 6)) = 3 * (18 + 20) = 114. Fixed g/a 2: 3 * (18 + 8) = 78.
TEST_F(BiologyPanelTest, LQLWithAndWithoutTheTangentRule) {
    EXPECT_EQ(TotalsCell(11), "130.00");
    EXPECT_FALSE(window_->Control<QCheckBox>("UseTangentCheckBox")->isEnabled());
    Choose(window_->Control<QComboBox>("LQModeMenu"), 1);
    EXPECT_EQ(gTissue.late.bedModel, 1);
    EXPECT_EQ(gTissue.acute.bedModel, 0);
    EXPECT_EQ(TotalsCell(11), "114.00");
    EXPECT_EQ(CourseCell(0, 11), "114.00  LQ-L");
    EXPECT_EQ(window_->Control<QLineEdit>("GARatioField")->text(), "5.00");
    EXPECT_FALSE(window_->Control<QLineEdit>("GARatioField")->isEnabled());
    EXPECT_TRUE(window_->Control<QCheckBox>("UseTangentCheckBox")->isEnabled());

    Tick(window_->Control<QCheckBox>("UseTangentCheckBox"));
    EXPECT_FALSE(gTissue.late.autoGammaAlpha);
    EXPECT_TRUE(window_->Control<QLineEdit>("GARatioField")->isEnabled());
    TypeInto(window_->Control<QLineEdit>("GARatioField"), "2");
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 2);
    EXPECT_EQ(TotalsCell(11), "78.00");
    EXPECT_TRUE(VelquinWndwProbe::Formula(*window_, Course(0)).startsWith("LQ-L: "));
}

// A click in the gamma/alpha field, then a tick of "Tan" and back: the typed ratio survives,
// since the click's edit ended with the click.
TEST_F(BiologyPanelTest, StaleFieldFlagNeverTakesTheTangentValue) {
    gTissue.late.bedModel = 1;
    gTissue.late.autoGammaAlpha = false;
    gTissue.late.gammaAlpha = 2;
    Refresh();
    gui::Click(window_->Control<QLineEdit>("GARatioField"));
    Settle();
    Tick(window_->Control<QCheckBox>("UseTangentCheckBox"));
    EXPECT_TRUE(gTissue.late.autoGammaAlpha);
    EXPECT_EQ(window_->Control<QLineEdit>("GARatioField")->text(), "5.00");
    Tick(window_->Control<QCheckBox>("UseTangentCheckBox"));
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 2);
    EXPECT_EQ(window_->Control<QLineEdit>("GARatioField")->text(), "2.00");
    EXPECT_FALSE(window_->InputArmed());
}

TEST_F(BiologyPanelTest, KeyboardToggleOfACheckBoxActs) {
    QCheckBox* include = window_->Control<QCheckBox>("ProlifCheckBox");
    include->setFocus();
    gui::KeyClick(include, Qt::Key_Space);
    Settle();
    EXPECT_TRUE(gTissue.includeRepopulation);
    EXPECT_TRUE(include->isChecked());
    gui::KeyClick(include, Qt::Key_Space);
    Settle();
    EXPECT_FALSE(gTissue.includeRepopulation);
}

TEST_F(BiologyPanelTest, AlphaBetaRefusesZeroAndText) {
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "10");
    // 3 * 10 * (1 + 10/10) = 60.
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 10);
    EXPECT_EQ(TotalsCell(11), "60.00");
    const int before = beeps_;
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "0");
    EXPECT_GT(beeps_, before);
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 10);
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "10.00");
    window_->Control<QLineEdit>("AlphaBetaField")->selectAll();
    gui::KeyClick(window_->Control<QLineEdit>("AlphaBetaField"), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "10.00");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 10);
    EXPECT_FALSE(TotalsCell(11).contains("nan"));
}

TEST_F(BiologyPanelTest, ArrowsStepAndStopAtTheirBounds) {
    gTissue.late.abRatio = 0.15;
    Refresh();
    gui::Click(window_->Control<UpDownArrows>("AlphaBetaArrows")->DownButton());
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 0.1);
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "0.10");
    gTissue.late.abRatio = 29.95;
    Refresh();
    gui::Click(window_->Control<UpDownArrows>("AlphaBetaArrows")->UpButton());
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 30);

    gTissue.late.bedModel = 1;
    gTissue.late.autoGammaAlpha = false;
    gTissue.late.gammaAlpha = 0.02;
    Refresh();
    gui::Click(window_->Control<UpDownArrows>("GARatioArrows")->DownButton());
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 0.01);
    gui::Click(window_->Control<UpDownArrows>("GARatioArrows")->DownButton());
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 0.01);
    gTissue.late.gammaAlpha = 12;
    Refresh();
    gui::Click(window_->Control<UpDownArrows>("GARatioArrows")->DownButton());
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 11.99);
}

// The panel's arrows take their larger step while Control is held, as every window's arrows do:
// they ask ControlKeyHeld, whose probe stands for the keyboard here. 3 + 0.1 = 3.1, then
// 3.1 + 0.5 = 3.6.
TEST_F(BiologyPanelTest, ArrowsTakeTheControlStepWhileControlIsHeld) {
    struct ProbeReset {
        ~ProbeReset() { SetControlKeyProbe({}); }
    } reset;
    bool control = false;
    SetControlKeyProbe([&control] { return control; });
    gTissue.late.abRatio = 3;
    Refresh();
    auto* arrows = window_->findChild<UpDownArrows*>(QStringLiteral("AlphaBetaArrows"));
    ASSERT_NE(arrows, nullptr);
    gui::Click(arrows->UpButton());
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3.1);
    control = true;
    gui::Click(arrows->UpButton());
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3.6);
}

TEST_F(BiologyPanelTest, AcuteAndLateSwitchTheSideShownOnly) {
    gui::Click(window_->Control<QRadioButton>("AcuteBtn"));
    Settle();
    EXPECT_TRUE(gAcute);
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "10.00");
    EXPECT_EQ(BEDTexts()[1], "Acute BED = 60.00 Gy"); // 3 * 10 * (1 + 10/10)
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(12)->text(),
              "Repop.");
    gui::Click(window_->Control<QRadioButton>("LateBtn"));
    Settle();
    EXPECT_FALSE(gAcute);
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "3.00");
    EXPECT_DOUBLE_EQ(gTissue.acute.abRatio, 10);
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3);
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(12)->text(),
              "Repair");
}

TEST_F(BiologyPanelTest, TDFModelDisablesTheLQControls) {
    Choose(window_->Control<QComboBox>("BioModelMenu"), 1);
    EXPECT_EQ(gTissue.bioModel, 1);
    EXPECT_FALSE(window_->Control<QComboBox>("LQModeMenu")->isEnabled());
    EXPECT_FALSE(window_->Control<QLineEdit>("AlphaBetaField")->isEnabled());
    EXPECT_FALSE(window_->Control<QRadioButton>("AcuteBtn")->isEnabled());
    EXPECT_FALSE(window_->Control<QCheckBox>("ProlifCheckBox")->isEnabled());
    EXPECT_FALSE(window_->Control<QComboBox>("ABMenu")->isEnabled());
    EXPECT_TRUE(BEDShows("Time Dose Factor"));
    Choose(window_->Control<QComboBox>("BioModelMenu"), 0);
    EXPECT_TRUE(window_->Control<QComboBox>("LQModeMenu")->isEnabled());
    EXPECT_TRUE(window_->Control<QLineEdit>("AlphaBetaField")->isEnabled());
    EXPECT_EQ(TotalsCell(11), "130.00");
}

// LQ-L with the tangent rule and DT = 2 x alpha/beta. Alpha/beta 4: DT 8, g/a = 1 + 2 * 8/4 = 5,
// 3 * (8 * (1 + 8/4) + 5 * (10 - 8)) = 3 * 34 = 102. The stored DT must be 8 too, so that
// unticking the box keeps 8 and 102 (a stale 6 gave g/a 4 and 3 * (6 * 2.5 + 4 * 4) = 93).
TEST_F(BiologyPanelTest, StoredDTFollowsAlphaBetaWhileTwiceAlphaBetaIsTicked) {
    Choose(window_->Control<QComboBox>("LQModeMenu"), 1);
    ASSERT_TRUE(gTissue.late.autoDT);
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "4");
    EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "8.00");
    EXPECT_EQ(TotalsCell(11), "102.00");
    Tick(window_->Control<QCheckBox>("Use2ABCheckBox"));
    ASSERT_FALSE(gTissue.late.autoDT);
    EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "8.00");
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 8);
    EXPECT_EQ(TotalsCell(11), "102.00");

    // The arrows too: 4 + 0.1 = 4.1 with the box ticked again stores DT 8.2.
    Tick(window_->Control<QCheckBox>("Use2ABCheckBox"));
    emit window_->Control<UpDownArrows>("AlphaBetaArrows")->Up();
    Settle();
    Tick(window_->Control<QCheckBox>("Use2ABCheckBox"));
    EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "8.20");
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 8.2);
}

// A DT of 0 would make the LQ-L branch meaningless: it beeps and is not stored, and the text
// stays so that a DT below 1 can still be typed.
TEST_F(BiologyPanelTest, DTRefusesZero) {
    Choose(window_->Control<QComboBox>("LQModeMenu"), 1);
    Tick(window_->Control<QCheckBox>("Use2ABCheckBox"));
    ASSERT_FALSE(gTissue.late.autoDT);
    ASSERT_DOUBLE_EQ(gTissue.late.DT, 6);
    const int before = beeps_;
    TypeInto(window_->Control<QLineEdit>("DTField"), "0");
    EXPECT_EQ(beeps_, before + 1);
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 6);
    EXPECT_EQ(window_->Control<QLineEdit>("DTField")->text(), "0");
    EXPECT_EQ(TotalsCell(11), "114.00"); // the BED of DT 6, g/a 5
    gui::Type(window_->Control<QLineEdit>("DTField"), ".5");
    Settle();
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 0.5);
    EXPECT_EQ(beeps_, before + 2); // "0." is still 0
}

class BiologyLibraryTest : public BiologyPanelTest {
protected:
    void SetUp() override {
        BiologyPanelTest::SetUp();
        gLateTissues = {TissueSet("Spinal cord", 2, 1.5, 2.5, true),
                        TissueSet("Lung", 4, 3, 5, false)};
        gBiologyLoaded = true;
        Refresh();
    }
};

TEST_F(BiologyLibraryTest, ChoosingASetInstallsIt) {
    QComboBox* menu = window_->Control<QComboBox>("ABMenu");
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->itemText(0), "none");
    gTissue.useK = false;
    Choose(menu, 1);
    EXPECT_EQ(gLateTissueName, "Spinal cord");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 2);
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 4); // DT follows 2 x alpha/beta, not the set's 7
    EXPECT_DOUBLE_EQ(gTissue.late.gammaAlpha, 2.5);
    EXPECT_TRUE(gTissue.useK);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_DOUBLE_EQ(Course(slot).biology.k, 0.7);
    }
    EXPECT_DOUBLE_EQ(gESCCourse.biology.Tk, 25);
    // 3 * 10 * (1 + 10/2) = 180.
    EXPECT_EQ(TotalsCell(11), "180.00");

    // Inside the set's range the name stays; beyond it the name goes.
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "2.5");
    EXPECT_EQ(gLateTissueName, "Spinal cord");
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "2.51");
    EXPECT_EQ(gLateTissueName, "none");
    EXPECT_EQ(menu->currentText(), "none");
}

// A set whose alpha/beta is 0 (an edited library file) would divide every BED by 0: choosing it
// says why and changes nothing, and the menu shows the tissue the plan keeps.
TEST_F(BiologyLibraryTest, ASetWithARefusedValueIsNotInstalled) {
    gLateTissues.push_back(TissueSet("Edited", 0, 0, 0, false));
    Refresh();
    QComboBox* menu = window_->Control<QComboBox>("ABMenu");
    ASSERT_EQ(menu->count(), 4);
    Choose(menu, 1); // Spinal cord: alpha/beta 2, k 0.7
    ASSERT_EQ(gLateTissueName, "Spinal cord");
    const std::string totals = TotalsCell(11).toStdString();
    alerts_.Clear();
    Choose(menu, 3);
    ASSERT_EQ(alerts_.messages.size(), 1u);
    EXPECT_EQ(alerts_.messages[0],
              "The tissue \"Edited\" of the library holds a value that cannot "
              "be used (alpha/beta = 0). The tissue parameters are unchanged.");
    EXPECT_EQ(gLateTissueName, "Spinal cord");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 2);
    EXPECT_EQ(menu->currentText(), "Spinal cord");
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), "2.00");
    // 3 * 10 * (1 + 10/2) = 180, as before the choice.
    EXPECT_EQ(TotalsCell(11).toStdString(), totals);
    EXPECT_EQ(totals, "180.00");
    EXPECT_FALSE(window_->InputArmed());
}

// The menu opened and dismissed without a choice, then an alpha/beta typed: the set is not
// installed again over the typed value.
TEST_F(BiologyLibraryTest, DismissedMenuNeverReinstallsASet) {
    Choose(window_->Control<QComboBox>("ABMenu"), 2);
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 4);
    gui::Click(window_->Control<QComboBox>("ABMenu"));
    window_->Control<QComboBox>("ABMenu")->hidePopup();
    Settle();
    // The dismissed list ended the press: the row and the named data it would install alike.
    EXPECT_FALSE(window_->InputArmed());
    TypeInto(window_->Control<QLineEdit>("AlphaBetaField"), "3.5");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3.5);
    EXPECT_FALSE(window_->InputArmed());
    EXPECT_EQ(gLateTissueName, "Lung");
}

TEST_F(BiologyLibraryTest, NameTheLibraryLacksIsKeptAndShown) {
    gLateTissueName = "Brachial plexus";
    window_->HandleTRChanged();
    EXPECT_EQ(gLateTissueName, "Brachial plexus");
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Brachial plexus");
    // A set the courses hold is found by its name in any case.
    for (int slot = 0; slot < 8; ++slot) {
        InstallTissueSet(Course(slot), gLateTissues[1]);
    }
    gLateTissueName = "lung";
    window_->HandleTRChanged();
    EXPECT_EQ(gLateTissueName, "Lung");
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->count(), 3);
}

// Clearing a course gives it the default tissue values: the popup names the set only while the
// active course holds its values, so two identical courses never show one set with two BEDs.
TEST_F(BiologyLibraryTest, PopupNamesTheSetTheActiveCourseHolds) {
    Choose(window_->Control<QComboBox>("ABMenu"), 2); // Lung, installed into every course
    ASSERT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Lung");
    window_->SetActiveCourse(1);
    ASSERT_TRUE(window_->HandleMenuItem("EditClearCourse"));
    Settle();
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "none");
    window_->SetActiveCourse(0);
    Settle();
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Lung");
    // The acute side installs into the same course fields: the late name stays shown while the
    // course holds the acute set installed after it.
    gAcuteTissues = {TissueSet("Skin", 10, 8, 12, true)};
    gAcute = true;
    Refresh();
    Choose(window_->Control<QComboBox>("ABMenu"), 1);
    ASSERT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Skin");
    gAcute = false;
    Refresh();
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Lung");
}
