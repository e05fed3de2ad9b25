// The equivalent single course window on the real widgets, headless: what it shows of the solved
// course, typing and the arrows, the modality rows, presets from a fixture file, the title menu,
// the dirty flags that keep program writes from being edits, the life cycle and "Copy ESC".

#include "esc/ESCWndw.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "LayoutRows.h"
#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "hub/PlanChanges.h"
#include "hub/PlanNeighbours.h"
#include "hub/WindowRegistry.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanFont.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "settings/PrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/LoadAltPresets.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The preset tests count on the order of the presets in this folder: after "none" at row 0, the
// menu shows "EBRT 60/30" at 1, Twin A at 2, Twin B at 3 and an LDR preset at 4.
const std::filesystem::path kFixtures = VELQUIN_TEST_DATA_DIR;

// Gives each test a known course in the global state and hands out the single window built on it.
// The course asks for 72 Gy over 30 fractions at alpha/beta 10, which solves to 30 x 2 Gy: 60 x (1
// + 2/10) = 72. SetUp does not solve it; building the window does. A test that needs another
// starting course therefore writes gESCCourse before its first call of Window(), and one that
// writes it later has to solve or refresh by itself.
class ESCWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the values set below are not replaced by the program's starting
        // state.
        InitGlobals();
        WindowRegistry::Reset();
        ESCWndw::InstallFactory();
        gTissue.bioModel = 0;
        gAcute = true;
        gTissue.includeRepopulation = false;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
        gESCCourse.name = "Equivalent regimen";
        gESCCourse.type = CourseType::EBRT;
        gESCCourse.numFractions = 30;
        // With matchTR off the course is solved for its own targetBED, so gPlan does not enter the
        // expected doses. The tests of matching turn it on and set gPlan.totalAcuteBED as well.
        gESCCourse.matchTR = false;
        gESCCourse.autoStart = false;
        gESCCourse.startDate = MakeDate(2026, 3, 2);
        gESCCourse.targetBED = 72;
        // No preset is left over from elsewhere. A test that wants them calls LoadFixturePresets,
        // preferably before Window(); a window already built has to have its menu refilled with
        // UpdateAltPresetMenu.
        gPresets.clear();
    }
    void TearDown() override {
        // The window goes before the globals it shows are reset, so that no window of this test is
        // left standing over the next test's state.
        WindowRegistry::Reset();
        InitGlobals();
    }
    // The first call builds the window from the course as it then stands; later calls return the
    // same window until it is closed. The check is an EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value, so a null window is reported here and still
    // returned.
    ESCWndw* Window() {
        ESCWndw* w = ESCWndw::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A failed ASSERT leaves just this helper, not the test that called it; the test then runs on
    // and fails at its first check of a preset.
    void LoadFixturePresets() { ASSERT_TRUE(LoadAltPresetsFromFolder(kFixtures)); }
    // Presses the arrow as the user does: the signal of the upper or lower button.
    static void Step(UpDownArrows* arrows, bool up) {
        if (up) {
            // Emitting the signal runs the connected slots without any mouse event, so a step can
            // be taken on a window that is not shown.
            emit arrows->Up();
        } else {
            emit arrows->Down();
        }
        gui::Settle();
    }
    // Its counts add up over a whole test. A check that expects one beep a second time is saying
    // that nothing beeped in between.
    AlertRecorder alerts;
};

TEST_F(ESCWindow, OpensHiddenWithTheSolvedCourse) {
    ESCWndw* w = Window();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Equivalent Single Course (ESC)"));
    EXPECT_EQ(w->centralWidget()->size(), QSize(466, 680));
    // Equal minimum and maximum sizes mean that the user cannot resize the window, which the fixed
    // positions of the controls rely on.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // 72 Gy over 30 fractions at alpha/beta 10 is 2 Gy a fraction (worked in the engine tests).
    EXPECT_EQ(w->Control<QLabel>("AltDosePerFraction")->text(), QStringLiteral("Rx = 200.0 cGy"));
    EXPECT_EQ(w->Control<QLabel>("AltDpF2Label")->text(),
              QStringLiteral("(Dose/frac = 200.0 cGy)"));
    EXPECT_EQ(w->Control<QLabel>("AltTotalDose")->text(), QStringLiteral("6000 cGy"));
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("30"));
    EXPECT_EQ(w->Control<QLineEdit>("AltTargetBED")->text(), QStringLiteral("72.00"));
    EXPECT_EQ(w->Control<QLineEdit>("AltDoseTxPct")->text(), QStringLiteral("100.0"));
    EXPECT_EQ(w->Control<QLineEdit>("AltRBE")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w->Control<QLineEdit>("AltTitle")->text(), QStringLiteral("Equivalent regimen"));
    // The fixture has repopulation off, so the correction reads "disabled" and is greyed. The
    // target on the next lines is enabled for a similar reason: matchTR is off, so the user may
    // type it.
    EXPECT_EQ(w->Control<QLabel>("AltPC")->text(), QStringLiteral("disabled"));
    EXPECT_FALSE(w->Control<QLabel>("AltPC")->isEnabled());
    EXPECT_TRUE(w->Control<QLineEdit>("AltTargetBED")->isEnabled());
    EXPECT_EQ(w->Control<QComboBox>("AltCourseTypemenu")->currentText(), QStringLiteral("EBRT"));
    // Every named control of the layout exists.
    EXPECT_EQ(w->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively).size() > 53, true);
    for (const char* name : {"GroupBox2", "AltTitlePopupArrow", "AltPresetMenu", "AltBEDCanvas",
                             "AltDoseRxPctArrows", "VelquinWndwBtn", "PreviewBtn", "GroupBox1"}) {
        EXPECT_NE(gui::FindWidget(QString::fromLatin1(name), w), nullptr) << name;
    }
    // Controls inside the group boxes lie where the layout puts them in the window.
    EXPECT_EQ(w->Control<QLabel>("AltDosePerFraction")->mapTo(w->centralWidget(), QPoint()),
              QPoint(164, 500));
    EXPECT_EQ(w->Control<QLineEdit>("AltTitle")->mapTo(w->centralWidget(), QPoint()),
              QPoint(156, 250));
}

// Every row of the layout table is a control of its name, kind, parent, place, caption and
// tooltip; a row's size is of the window's layout font.
TEST_F(ESCWindow, ControlsStandWhereTheLayoutTableSays) {
    ESCWndw* w = Window();
    // A copy, because the loop below changes the rows and the layout table itself must stay as it
    // is.
    std::vector<controls::Row> rows(ESCWndwLayout().begin(), ESCWndwLayout().end());
    for (controls::Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row marked kPlatformFont asks for no font of its own, so neither its size nor its
        // boldness is checked.
        if (row.fontPoints != controls::kPlatformFont) {
            const QFont want = PlanLayoutFont(row.fontPoints, row.bold);
            EXPECT_EQ(w->Control(QString::fromLatin1(row.name))->font().pointSizeF(),
                      want.pointSizeF());
            EXPECT_EQ(w->Control(QString::fromLatin1(row.name))->font().bold(), row.bold);
        }
        // The font has been checked just above. The copied row is now marked as having none, so
        // that the shared check that follows looks at the rest of the row without a layout font.
        row.fontPoints = controls::kPlatformFont;
    }
    // Without the texts the course fills in.
    gui::ExpectControlsOfRows(*w, w->centralWidget(), rows,
                              {"AltDaysText", "AltTotalDose", "AltDoseRate", "AltThalfText",
                               "AltDosePerFraction", "AltDpF2Label", "AltPC", "AltTargetBED"});
}

// The popup's rows name the modality each row gives the course.
TEST_F(ESCWindow, ModalityRowsNameTheModalityTheyGive) {
    // The popup's texts and CourseTypeOfMenuRow are two separate lists in the same order. If a
    // modality is added to or moved in one of them alone, a row would give the course another
    // modality than it names, and this loop fails at that row.
    const QComboBox* menu = Window()->Control<QComboBox>("AltCourseTypemenu");
    ASSERT_EQ(menu->count(), kCourseTypeMenuRows);
    for (int row = 0; row < menu->count(); ++row) {
        const std::optional<CourseType> type = CourseTypeOfMenuRow(row);
        ASSERT_TRUE(type.has_value()) << row;
        EXPECT_EQ(menu->itemText(row).toStdString(), CourseTypeName(*type)) << row;
    }
}

// Follows one edit from the keyboard to the course and back: the text changes the count, the count
// is solved, and the dose labels are rewritten while the typed field keeps its text.
TEST_F(ESCWindow, TypingAFractionCountSolvesAndKeepsTheTypedText) {
    ESCWndw* w = Window();
    gui::TypeInto(w->Control<QLineEdit>("AltNumFractions"), QStringLiteral("25"));
    gui::Settle();
    EXPECT_EQ(gESCCourse.numFractions, 25);
    // 72 / 25 = 2.88 = d (1 + d / 10): d = (-10 + sqrt(215.2)) / 2 = (-10 + 14.66970) / 2 = 2.33485
    // Gy.
    EXPECT_NEAR(gESCCourse.RxFrac, 233.485, 0.001);
    EXPECT_EQ(w->Control<QLabel>("AltDosePerFraction")->text(), QStringLiteral("Rx = 233.5 cGy"));
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("25"));
    // The flag that marks a user's edit has to be down again once the edit is handled. Left up,
    // the next program write to a field would be taken for typing.
    EXPECT_FALSE(w->InputArmed());
    EXPECT_EQ(alerts.beeps, 0);

    // Emptying the field beeps once and shows the course's count again.
    gui::TypeInto(w->Control<QLineEdit>("AltNumFractions"), QString());
    gui::KeyClick(w->Control<QLineEdit>("AltNumFractions"), Qt::Key_Backspace);
    gui::Settle();
    // An empty text is refused and not read as zero: the course stays at 25, and the field is
    // rewritten from the course so that the two agree again.
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("25"));
    EXPECT_EQ(gESCCourse.numFractions, 25);
}

TEST_F(ESCWindow, ARefreshIsNeverAnEdit) {
    ESCWndw* w = Window();
    const double before = gESCCourse.targetBED;
    // A change of the plan: the hub solves, the window rewrites every field.
    gESCCourse.numFractions = 20;
    // The same two steps as after a change in the plan: first the course is solved, then the
    // window is told to show it. The unchanged target and the absence of beeps show that no
    // rewritten field was read back.
    SolveEquivalentCourse();
    w->UpdateAlt(true, true, true, true, true, true);
    w->UpdateAltCourseBtns();
    gui::Settle();
    EXPECT_DOUBLE_EQ(gESCCourse.targetBED, before);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("20"));
    EXPECT_EQ(alerts.beeps, 0);
    // A click into the fraction field, then a preset chosen: the refresh that writes the field
    // after the preset is not taken as a typed count.
    LoadFixturePresets();
    // This window was built while there were no presets, so its menu has to be filled again before
    // row 1 can be chosen.
    w->UpdateAltPresetMenu();
    gui::Click(w->Control<QLineEdit>("AltNumFractions"));
    gui::Settle();
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    EXPECT_EQ(gESCCourse.numFractions, 30);
    // The preset's name is the sensitive check. An edited fraction count drops the preset to
    // "none", so the name would be lost if the refresh's write of "30" counted as typing.
    EXPECT_EQ(w->Control<QComboBox>("AltPresetMenu")->currentText(), QStringLiteral("EBRT 60/30"));
    EXPECT_FALSE(w->InputArmed());
}

// Each case writes a starting value into the course, steps once and reads the course again. The
// cases share one course and do not restore it, so a later case runs with the values that earlier
// ones left.
TEST_F(ESCWindow, ArrowsStepAndStopAtTheirLimits) {
    ESCWndw* w = Window();
    struct Case {
        const char* field;
        double start;
        bool up;
        double want;
    };
    // A step is 1, except for the RBE, where it is 0.1 and the result has two decimals: 1.234 up
    // gives 1.33. The count stays within 1 to 999. RBE and time stop at 0: 0.05 - 0.1 and 0.4 - 1
    // both give 0. The delivered percentage stops at 1 and 200, yet a value already above the
    // limit steps down by one, 250 to 249, and is not pulled to 200.
    const Case cases[] = {
        {"n", 999, true, 999},   {"n", 1, false, 1},         {"n", 30, true, 31},
        {"rbe", 0.05, false, 0}, {"rbe", 1.234, true, 1.33}, {"tx", 200, true, 200},
        {"tx", 1, false, 1},     {"tx", 250, false, 249},    {"rx", 100, false, 99},
        {"time", 0.4, false, 0}, {"target", 72, true, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.start));
        const std::string f = c.field;
        // Stays null for the fraction count, which is an integer that a double pointer cannot
        // refer to. That case is read from gESCCourse.numFractions below.
        double* value = nullptr;
        UpDownArrows* arrows = nullptr;
        if (f == "n") {
            gESCCourse.numFractions = static_cast<int32_t>(c.start);
            arrows = w->Control<UpDownArrows>("AltNumFracArrows");
        } else if (f == "rbe") {
            value = &gESCCourse.RBE;
            arrows = w->Control<UpDownArrows>("AltRBEArrows");
        } else if (f == "tx") {
            value = &gESCCourse.doseTxPct;
            arrows = w->Control<UpDownArrows>("AltDoseTxPctArrows");
        } else if (f == "rx") {
            value = &gESCCourse.doseRxPct;
            arrows = w->Control<UpDownArrows>("AltDoseRxPctArrows");
        } else if (f == "time") {
            value = &gESCCourse.time;
            arrows = w->Control<UpDownArrows>("AltTimeArrows");
        } else {
            value = &gESCCourse.targetBED;
            arrows = w->Control<UpDownArrows>("AltTargetBEDArrows");
        }
        if (value) {
            *value = c.start;
        }
        // The start was written straight into the course. The refresh brings the fields to the
        // same value before the step, so that course and field do not start apart.
        w->UpdateAlt(true, true, true, true, true, true);
        Step(arrows, c.up);
        const double got = value ? *value : gESCCourse.numFractions;
        EXPECT_NEAR(got, c.want, 1e-9);
        EXPECT_FALSE(w->InputArmed());
    }
    // An arrow step re-solves: 31 fractions for 72 Gy.
    gESCCourse.numFractions = 30;
    // Undoes what the table left behind, such as 249 % delivered, 99 % isodose, RBE 1.33 and a
    // target of 73, so that the step from 30 to 31 is solved for the plain 72 Gy course.
    gESCCourse.doseTxPct = gESCCourse.doseRxPct = 100;
    gESCCourse.RBE = 1;
    gESCCourse.targetBED = 72;
    w->UpdateAlt(true, true, true, true, true, true);
    Step(w->Control<UpDownArrows>("AltNumFracArrows"), true);
    EXPECT_EQ(gESCCourse.numFractions, 31);
    EXPECT_NEAR(gESCCourse.AcuteBED, 72, 1e-9);
    // With the delivered percentage back at 100, the prescribed and the delivered dose per
    // fraction are the same, so 31 of them make the total.
    EXPECT_NEAR(gESCCourse.RxFrac * 31, gESCCourse.totalDose, 1e-6);
}

TEST_F(ESCWindow, PercentagesRefuseZero) {
    ESCWndw* w = Window();
    gui::TypeInto(w->Control<QLineEdit>("AltDoseTxPct"), QStringLiteral("0"));
    gui::Settle();
    // Zero is refused and the former 100 kept. The prescribed dose is the delivered dose divided
    // by this percentage, so zero would leave nothing to divide by.
    EXPECT_DOUBLE_EQ(gESCCourse.doseTxPct, 100);
    EXPECT_EQ(alerts.beeps, 1);
    gui::TypeInto(w->Control<QLineEdit>("AltDoseTxPct"), QStringLiteral("105"));
    gui::Settle();
    EXPECT_DOUBLE_EQ(gESCCourse.doseTxPct, 105);
    // The target still fixes the delivered dose at 200 cGy a fraction. At 105 % the prescription
    // is 200 / 1.05 = 190.476 cGy.
    EXPECT_NEAR(gESCCourse.RxFrac, 190.476, 0.001);
    EXPECT_EQ(alerts.beeps, 1);
}

TEST_F(ESCWindow, ModalityRowsFollowTheModality) {
    ESCWndw* w = Window();
    // isVisible() is false for each control of a hidden window, so without this the rows expected
    // to be visible would fail.
    w->show();
    struct Case {
        int row;
        CourseType type;
        bool isotope, fractions, bid, dpf, doseRate, time, week;
    };
    // The rows run in order on one course, and the radionuclide one row installs is carried into
    // the next; the checks after the loop depend on HDR coming before LDR and Perm. LDR keeps the
    // fraction count but has no BID box or days per week, while a permanent implant shows a dose
    // rate and neither fractions nor a time.
    const Case cases[] = {
        {0, CourseType::EBRT, false, true, true, true, false, false, true},
        {1, CourseType::SBRT, false, true, true, true, false, false, true},
        {2, CourseType::SRS, false, true, true, true, false, false, true},
        {3, CourseType::HDR, true, true, true, true, false, false, true},
        {4, CourseType::LDR, true, true, false, true, true, true, false},
        {5, CourseType::Perm, true, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gui::ChoosePopupRow(w->Control<QComboBox>("AltCourseTypemenu"), c.row);
        gui::Settle();
        EXPECT_EQ(gESCCourse.type, c.type);
        EXPECT_EQ(w->Control<QComboBox>("AltIsotopeMenu")->isVisible(), c.isotope);
        EXPECT_EQ(w->Control<QLabel>("AltThalfText")->isVisible(), c.isotope);
        EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->isVisible(), c.fractions);
        EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->isEnabled(), c.fractions);
        EXPECT_EQ(w->Control<QCheckBox>("AltBIDCheckBox")->isVisible(), c.bid);
        EXPECT_EQ(w->Control<QLabel>("AltDosePerFraction")->isVisible(), c.dpf);
        EXPECT_EQ(w->Control<QLabel>("AltDoseRate")->isVisible(), c.doseRate);
        EXPECT_EQ(w->Control<QLineEdit>("AltTime")->isVisible(), c.time);
        EXPECT_EQ(w->Control<QComboBox>("AltTxDaysPerWkMenu")->isVisible(), c.week);
        EXPECT_TRUE(w->Control<QLabel>("StaticText5")->isVisible());
        const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
        // The picture is written just when the environment variable names a folder, so an ordinary
        // run leaves no files behind.
        if (c.type == CourseType::LDR && !folder.isEmpty()) {
            QImage shot(w->size(), QImage::Format_RGB32);
            w->render(&shot);
            EXPECT_TRUE(shot.save(folder + QStringLiteral("/esc-window-ldr.png")));
        }
    }
    // The HDR row gave the course's I-125 (its default) up for Ir-192, which the LDR and
    // permanent implant rows keep: RBE 1.0, shown.
    EXPECT_EQ(gESCCourse.isotope, IsotopeCode::Ir192);
    EXPECT_EQ(w->Control<QComboBox>("AltIsotopeMenu")->currentText(), QStringLiteral("Ir-192"));
    EXPECT_DOUBLE_EQ(gESCCourse.RBE, 1.0);
    EXPECT_EQ(w->Control<QLineEdit>("AltRBE")->text(), QStringLiteral("1.00"));
    // The last row chosen was the permanent implant, whose days are an average and are worded so.
    EXPECT_TRUE(w->Control<QLabel>("AltDaysText")->text().endsWith(QStringLiteral("avg. days")));
}

// The modality popup changes the course by the plan's rule: HDR and temporary LDR take Ir-192 and
// its RBE in place of a permanent seed; a permanent implant keeps its seed and the seed's RBE.
TEST_F(ESCWindow, ModalityPopupFollowsThePlansRadionuclideRule) {
    ESCWndw* w = Window();
    w->show();
    struct Case {
        int64_t isotope;
        int row;
        const char* menu;
        const char* rbe;
    };
    // The two sources differ in RBE, 1.40 for I-125 and 1.90 for Pd-103, so a case also shows that
    // the RBE moved with the radionuclide, or stayed with it.
    const Case cases[] = {
        {IsotopeCode::I125, 3, "Ir-192", "1.00"},  // HDR
        {IsotopeCode::I125, 4, "Ir-192", "1.00"},  // LDR
        {IsotopeCode::Pd103, 4, "Ir-192", "1.00"}, // LDR
        {IsotopeCode::Pd103, 5, "Pd-103", "1.90"}, // Perm
        {IsotopeCode::I125, 5, "I-125", "1.40"},   // Perm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Back to EBRT before each case. Two cases in a row use the same menu row, and without a
        // change in between the second choice would not be a change of modality. The seed is set
        // after this, so that it is what the course holds when c.row is chosen.
        gui::ChoosePopupRow(w->Control<QComboBox>("AltCourseTypemenu"), 0);
        gui::Settle();
        gESCCourse.isotope = c.isotope;
        // Taken before the choice, so that the same starting course goes through the popup on one
        // side and through ApplyCourseType on the other.
        RegimenClass plan = gESCCourse;
        gui::ChoosePopupRow(w->Control<QComboBox>("AltCourseTypemenu"), c.row);
        gui::Settle();
        ApplyCourseType(plan, gESCCourse.type, UserRadionuclideOf(gPrefs));
        EXPECT_EQ(gESCCourse.isotope, plan.isotope);
        EXPECT_DOUBLE_EQ(gESCCourse.RBE, plan.RBE);
        // The comparison with the plan's rule would also pass if both were wrong alike; the texts
        // written out in the table pin the result itself.
        EXPECT_EQ(w->Control<QComboBox>("AltIsotopeMenu")->currentText(),
                  QString::fromLatin1(c.menu));
        EXPECT_EQ(w->Control<QLineEdit>("AltRBE")->text(), QString::fromLatin1(c.rbe));
    }
}

TEST_F(ESCWindow, ColoursMarkValuesPastALimit) {
    ESCWndw* w = Window();
    auto textColour = [](QWidget* c) {
        // The mask drops the alpha byte, so that a colour compares as plain red, green and blue.
        return c->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    };
    gESCCourse.numFractions = 4;
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    w->UpdateAlt(true, true, true, true, true, true);
    EXPECT_EQ(textColour(w->Control<QLabel>("AltTotalDose")), 0xC04040u);
    // The test changes nothing but the count between the two refreshes: four fractions are marked
    // in dark red, five are black.
    gESCCourse.numFractions = 5;
    w->UpdateAlt(true, true, true, true, true, true);
    EXPECT_EQ(textColour(w->Control<QLabel>("AltTotalDose")), 0x000000u);

    // SRS above 5 fractions: white on light red.
    gESCCourse.type = CourseType::SRS;
    gESCCourse.numFractions = 6;
    w->UpdateAlt(false, true, true, true, true, true);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->palette().color(QPalette::Base).rgb() &
                  0xFFFFFF,
              0xFF8080u);

    // A dose per fraction at 100 x DT (2 x 10 Gy = 2000 cGy) is dark red.
    gESCCourse.type = CourseType::EBRT;
    // Written into the course and shown through UpdateAltDpF without solving, because a solve
    // would replace the 2000 with the dose for the target. The limit itself is already marked;
    // 1999 is not.
    gESCCourse.RxFrac = 2000;
    w->UpdateAltDpF();
    EXPECT_EQ(textColour(w->Control<QLabel>("AltDosePerFraction")), 0xC04040u);
    gESCCourse.RxFrac = 1999;
    w->UpdateAltDpF();
    EXPECT_EQ(textColour(w->Control<QLabel>("AltDosePerFraction")), 0x000000u);
}

TEST_F(ESCWindow, TextsOfDaysHalfLifeAndRepopulation) {
    ESCWndw* w = Window();
    struct Days {
        CourseType type;
        int32_t days;
        const char* want;
    };
    // The pairs cover singular and plural in both wordings. The values are set by hand and shown
    // without a solve, which would work the days out anew.
    for (const Days& d :
         {Days{CourseType::EBRT, 1, "in 1 day"}, Days{CourseType::EBRT, 2, "in 2 days"},
          Days{CourseType::Perm, 1, "1 avg. day"}, Days{CourseType::Perm, 85, "85 avg. days"}}) {
        gESCCourse.type = d.type;
        gESCCourse.numDays = d.days;
        w->UpdateAltDays();
        EXPECT_EQ(w->Control<QLabel>("AltDaysText")->text(), QString::fromLatin1(d.want));
    }
    gESCCourse.isotope = IsotopeCode::I125;
    w->UpdateAltThalf();
    // 1425.6 h / 24 = 59.4 days.
    EXPECT_EQ(w->Control<QLabel>("AltThalfText")->text(), QStringLiteral("59.4 days"));
    gTissue.includeRepopulation = true;
    // The correction is held as a positive loss in Gy and shown with a minus sign. gAcute is set
    // in the fixture, so it is the acute value that appears.
    gESCCourse.AcutePC = 4.3;
    w->UpdateAltPC();
    w->EnablePC();
    EXPECT_EQ(w->Control<QLabel>("AltPC")->text(), QStringLiteral("-4.3"));
    EXPECT_TRUE(w->Control<QLabel>("AltPC")->isEnabled());
}

TEST_F(ESCWindow, PresetsFromAFile) {
    LoadFixturePresets();
    ESCWndw* w = Window();
    QComboBox* menu = w->Control<QComboBox>("AltPresetMenu");
    // "Proton" is no modality of the calculator: its preset is not offered.
    ASSERT_EQ(menu->count(), 5);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("none"));
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));
    for (int row = 1; row < menu->count(); ++row) {
        EXPECT_NE(menu->itemText(row), QStringLiteral("Proton 70"));
    }
    // The two "Twin" rows each install their own preset; the second is SBRT.
    gui::ChoosePopupRow(menu, 3);
    gui::Settle();
    EXPECT_EQ(gESCCourse.name, "Twin B");
    EXPECT_EQ(gESCCourse.type, CourseType::SBRT);
    EXPECT_EQ(gESCCourse.numFractions, 5);
    EXPECT_DOUBLE_EQ(gESCCourse.doseRxPct, 80);
    EXPECT_EQ(menu->currentIndex(), 3);
    EXPECT_EQ(w->Control<QComboBox>("AltCourseTypemenu")->currentText(), QStringLiteral("SBRT"));
    w->UpdateAltPresetMenu();
    // Filling the menu again must find the chosen row once more and not fall back to the other
    // Twin.
    EXPECT_EQ(menu->currentIndex(), 3);
    gui::ChoosePopupRow(menu, 2);
    gui::Settle();
    EXPECT_EQ(gESCCourse.name, "Twin A");
    EXPECT_EQ(gESCCourse.type, CourseType::EBRT);

    // The target leaves the preset; the number of fractions drops it.
    gui::TypeInto(w->Control<QLineEdit>("AltTargetBED"), QStringLiteral("70"));
    gui::Settle();
    // The target is not part of what ties the course to its preset, so the row stays. The count
    // typed next is, and both the row and gPresetName return to "none".
    EXPECT_EQ(menu->currentIndex(), 2);
    gui::TypeInto(w->Control<QLineEdit>("AltNumFractions"), QStringLiteral("20"));
    gui::Settle();
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));

    // The LDR preset finds the implant time of its 50 cGy/h.
    gui::ChoosePopupRow(menu, 4);
    gui::Settle();
    EXPECT_EQ(gESCCourse.type, CourseType::LDR);
    EXPECT_EQ(gESCCourse.isotope, IsotopeCode::Ir192);
    EXPECT_GT(gESCCourse.time, 0);
    // The preset gives a dose rate, and the implant time is searched for to match it. The rate
    // then follows from the time found, so it comes near 50 and not exactly to it.
    EXPECT_NEAR(gESCCourse.doseRate, 50, 0.05);
    // The window has not been shown in this test. isVisibleTo asks whether the field would appear
    // if the window did, where isVisible() would be false.
    EXPECT_TRUE(w->Control<QLineEdit>("AltTime")->isVisibleTo(w));
    EXPECT_EQ(w->Control<QLineEdit>("AltTime")->text(),
              QString::fromStdString(FormatNumber(gESCCourse.time, "###.00")));
}

TEST_F(ESCWindow, NewAndOpenForgetThePreset) {
    LoadFixturePresets();
    ESCWndw* w = Window();
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    ASSERT_EQ(w->gPresetName, QStringLiteral("EBRT 60/30"));
    // A new or opened plan can arrive while the window is hidden, and the preset must be forgotten
    // then too.
    w->hide();
    w->PlanReplaced();
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));
    EXPECT_EQ(w->Control<QComboBox>("AltPresetMenu")->currentIndex(), 0);
    // Dismissing the popup without a choice, then a new plan: nothing is installed.
    gESCCourse.name = "kept";
    gui::Press(w->Control<QComboBox>("AltPresetMenu"));
    gui::Settle();
    w->Control<QComboBox>("AltPresetMenu")->hidePopup();
    gui::Settle();
    w->PlanReplaced();
    gui::Settle();
    EXPECT_EQ(gESCCourse.name, "kept");
    EXPECT_FALSE(w->InputArmed());
}

TEST_F(ESCWindow, FractionCountFromTheCalendar) {
    LoadFixturePresets();
    ESCWndw* w = Window();
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    w->ApplyFractionCount(20);
    EXPECT_EQ(gESCCourse.numFractions, 20);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("20"));
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));
    // A new count moves the dose per fraction and the total; the BED solved for stays at the
    // target of 72.
    EXPECT_NEAR(gESCCourse.AcuteBED, 72, 1e-9);
    // Counts passed in by a caller are brought into range without a beep, unlike a refused typed
    // text. The lower end here is 0, while the window's own arrow stops at 1.
    w->ApplyFractionCount(5000);
    EXPECT_EQ(gESCCourse.numFractions, 999);
    w->ApplyFractionCount(-3);
    EXPECT_EQ(gESCCourse.numFractions, 0);
    EXPECT_EQ(alerts.beeps, 0);
}

// The course calendar's arrows take the same model step as the window's own operation: the
// course, its solution and what the window shows agree, and the preset is let go alike.
TEST_F(ESCWindow, ACountFromTheCalendarIsTheWindowsOwnStep) {
    LoadFixturePresets();
    ESCWndw* w = Window();
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    const RegimenClass start = gESCCourse;
    w->ApplyFractionCount(20);
    const RegimenClass byWindow = gESCCourse;

    // Puts the course back as it was before the first count. The preset has to be chosen again as
    // well, because the first count let it go and the second way must start from the same state.
    gESCCourse = start;
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    // Called without the window. The checks below show that an open window still follows it, in
    // the fraction field and in the preset's name.
    ApplyEquivalentFractionCount(20);
    gui::Settle();
    EXPECT_EQ(gESCCourse.numFractions, byWindow.numFractions);
    EXPECT_DOUBLE_EQ(gESCCourse.RxFrac, byWindow.RxFrac);
    EXPECT_DOUBLE_EQ(gESCCourse.totalDose, byWindow.totalDose);
    EXPECT_DOUBLE_EQ(gESCCourse.AcuteBED, byWindow.AcuteBED);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("20"));
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(ESCWindow, CheckBoxesTakeTheirNewState) {
    ESCWndw* w = Window();
    // Differs from the course's own 72, so that the field and the solved BED show which of the two
    // was used.
    gPlan.totalAcuteBED = 60;
    gui::Click(w->Control<QCheckBox>("AltMatchTRCheckBox"));
    gui::Settle();
    EXPECT_TRUE(gESCCourse.matchTR);
    EXPECT_TRUE(w->Control<QCheckBox>("AltMatchTRCheckBox")->isChecked());
    // A matched target comes from the plan, so neither the field nor its arrows may change it.
    EXPECT_FALSE(w->Control<QLineEdit>("AltTargetBED")->isEnabled());
    EXPECT_FALSE(w->Control<UpDownArrows>("AltTargetBEDArrows")->isEnabled());
    EXPECT_EQ(w->Control<QLineEdit>("AltTargetBED")->text(), QStringLiteral("60.00"));
    EXPECT_NEAR(gESCCourse.AcuteBED, 60, 1e-9);
    // A program write of the box is no edit.
    w->Control<QCheckBox>("AltBIDCheckBox")->setChecked(true);
    gui::Settle();
    // setChecked emits Qt's toggled signal just as a click does. The course is unchanged, so the
    // window tells the user's click from a program write.
    EXPECT_FALSE(gESCCourse.BID);
    gui::Click(w->Control<QCheckBox>("AltBIDCheckBox"));
    gui::Settle();
    // The click starts from a box that the program wrote, so box and course are compared with each
    // other and not with a fixed state.
    EXPECT_EQ(gESCCourse.BID, w->Control<QCheckBox>("AltBIDCheckBox")->isChecked());
}

TEST_F(ESCWindow, PastedTextIsAnEditAndANegativePlanTotalIsShownQuietly) {
    ESCWndw* w = Window();
    gui::Click(w->Control<QLineEdit>("AltRBE"));
    // Selects the whole text, so that the paste replaces "1.00" instead of being inserted into it.
    gui::KeyClick(w->Control<QLineEdit>("AltRBE"), Qt::Key_A, Qt::ControlModifier);
    gui::Paste(w->Control<QLineEdit>("AltRBE"), QStringLiteral("1.1"));
    gui::Settle();
    EXPECT_DOUBLE_EQ(gESCCourse.RBE, 1.1);
    // 72 = 30 d (1.1 + d / 10): d^2 + 11 d - 24 = 0, d = (-11 + sqrt(217)) / 2 = 1.86546 Gy.
    EXPECT_NEAR(gESCCourse.RxFrac, 186.546, 0.001);
    EXPECT_EQ(alerts.beeps, 0);

    // A plan whose total is negative: Match IMR shows it, refused as a target, without a beep.
    gPlan.totalAcuteBED = -5;
    gESCCourse.matchTR = true;
    SolveEquivalentCourse();
    w->UpdateAlt(true, true, true, true, true, true);
    gui::Settle();
    EXPECT_EQ(w->Control<QLineEdit>("AltTargetBED")->text(), QStringLiteral("-5.00"));
    EXPECT_DOUBLE_EQ(gESCCourse.RxFrac, 0);
    // The field shows the plan's total of -5, but the course keeps its own typed target, ready for
    // when matching is turned off. No dose can be solved for a negative target, so the dose per
    // fraction is 0.
    EXPECT_DOUBLE_EQ(gESCCourse.targetBED, 72);
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(ESCWindow, TitleMenuWritesTheTitle) {
    LoadFixturePresets();
    ESCWndw* w = Window();
    gui::ChoosePopupRow(w->Control<QComboBox>("AltPresetMenu"), 1);
    gui::Settle();
    PopupArrow* arrow = w->Control<PopupArrow>("AltTitlePopupArrow");
    QStringList offered;
    // Stands in for showing the menu, which would wait for a user. It gets the filled menu and
    // returns the chosen action, or null when nothing is picked; here it takes the first entry of
    // the Brachytherapy submenu.
    arrow->runMenu = [&offered](QMenu& menu, const QPoint&) -> QAction* {
        QAction* pick = nullptr;
        for (QAction* group : menu.actions()) {
            offered << group->text();
            if (group->text() == QStringLiteral("Brachytherapy")) {
                pick = group->menu()->actions().at(0);
            }
        }
        return pick;
    };
    gui::Click(arrow);
    gui::Settle();
    EXPECT_EQ(offered, QStringList({QStringLiteral("External Beam"), QStringLiteral("Boosts"),
                                    QStringLiteral("Radiosurgery"), QStringLiteral("Brachytherapy"),
                                    QStringLiteral("Machines")}));
    EXPECT_EQ(gESCCourse.name, "HDR");
    // The title is text alone: choosing "HDR" renames the course and drops the preset but does not
    // change the modality.
    EXPECT_EQ(gESCCourse.type, CourseType::EBRT);
    EXPECT_EQ(w->Control<QLineEdit>("AltTitle")->text(), QStringLiteral("HDR"));
    EXPECT_EQ(w->gPresetName, QStringLiteral("none"));
    // A choice without a press on the arrow changes nothing.
    QAction stray(QStringLiteral("Proton"));
    w->AltTitlePopupArrow_ContextualMenuAction(&stray);
    EXPECT_EQ(gESCCourse.name, "HDR");
    // Typing the title stores each keystroke.
    gui::TypeInto(w->Control<QLineEdit>("AltTitle"), QStringLiteral("Boost"));
    gui::Settle();
    EXPECT_EQ(gESCCourse.name, "Boost");
}

TEST_F(ESCWindow, CopyHideCloseAndReopen) {
    ESCWndw* w = Window();
    // Set to something other than Fractions, so that the clipboard's change of it can be seen. The
    // change is made to the copy, and the course in the window keeps its own lock.
    gESCCourse.EBRTLockedField = LockedField::TotalDose;
    EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("EditCopyCourse")));
    EXPECT_TRUE(gCourseClipboardFull);
    EXPECT_EQ(gCourseClipboard.name, gESCCourse.name);
    EXPECT_EQ(gCourseClipboard.EBRTLockedField, LockedField::Fractions);
    EXPECT_EQ(gESCCourse.EBRTLockedField, LockedField::TotalDose);
    EXPECT_DOUBLE_EQ(gCourseClipboard.RxFrac, gESCCourse.RxFrac);

    ShowWindow(w);
    w->move(120, 140);
    gui::Click(w->Control<QPushButton>("OKButton"));
    gui::Settle();
    EXPECT_FALSE(w->isVisible());
    // OK hides the window and keeps it registered, while close() further down destroys it.
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), w);
    ShowWindow(w);
    // The place recorded is the content's top and left, as every main window records it.
    const QPoint at = w->geometry().topLeft();
    w->close();
    gui::Settle();
    // A deferred deletion waits for the event loop, so it is carried out here by hand. From this
    // point w points to a destroyed window, which is why its place was read before close().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), nullptr);
    EXPECT_EQ(gWindowsState.ESCWndwLeft, at.x());
    EXPECT_EQ(gWindowsState.ESCWndwTop, at.y());
    // The next use builds a fresh, hidden, solved window.
    gESCCourse.numFractions = 24;
    ESCWndw* again = Window();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("24"));
    // The count was changed with no window open and nothing solved. The BED matching the target
    // again shows that building the window solves the course.
    EXPECT_NEAR(gESCCourse.AcuteBED, 72, 1e-9);
}

TEST_F(ESCWindow, RepopulationSettingsResolvesAfterOK) {
    ESCWndw* w = Window();
    int shown = 0;
    // Takes the place of the modal editor, so that the button can be clicked without a dialog
    // waiting. Setting gBiologyOK is how it reports that the user left with OK.
    ESCWndw::SetBiologyRunner([&shown](QWidget*) {
        ++shown;
        gESCCourse.numFractions = 20; // stands for a change the editor made to the course
        gBiologyOK = true;
    });
    gui::Click(w->Control<QPushButton>("AltBiologyBtn"));
    gui::Settle();
    // The runner is static and would outlive this test with a reference to the local variable
    // shown, so it is taken out again.
    ESCWndw::SetBiologyRunner({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->Control<QLineEdit>("AltNumFractions")->text(), QStringLiteral("20"));
    // Proves a new solve and not just a rewritten field: the old 200 cGy x 20 would be 4000,
    // against the old total of 6000.
    EXPECT_NEAR(gESCCourse.RxFrac * 20, gESCCourse.totalDose, 1e-6);
}

TEST_F(ESCWindow, OutOfRangeCodesFromADocumentNeitherFailNorBeep) {
    // Set before the window is built, so that the constructor meets the unknown codes as well as
    // the refreshes below.
    gESCCourse.type = CourseType{77};
    gESCCourse.isotope = 123456;
    gESCCourse.TxDaysPerWk = 12;
    gTissue.bioModel = 5;
    ESCWndw* w = Window();
    w->show();
    w->UpdateAltCourseBtns();
    w->UpdateAlt(true, true, true, true, true, true);
    QImage canvas(w->Control<PlanCanvas>("AltBEDCanvas")->size(), QImage::Format_RGB32);
    // Painting runs the drawing of the result, which reads the model code too; the refreshes alone
    // need not reach it.
    w->Control<PlanCanvas>("AltBEDCanvas")->render(&canvas);
    gui::Settle();
    // Unknown modality and week codes leave the popup without a selection, so that no row claims a
    // value the course does not hold. An unknown radionuclide has a row of its own, "Other".
    EXPECT_EQ(w->Control<QComboBox>("AltCourseTypemenu")->currentIndex(), -1);
    EXPECT_EQ(w->Control<QComboBox>("AltIsotopeMenu")->currentText(), QStringLiteral("Other"));
    EXPECT_EQ(w->Control<QComboBox>("AltTxDaysPerWkMenu")->currentIndex(), -1);
    EXPECT_EQ(alerts.beeps, 0);
    EXPECT_TRUE(alerts.messages.empty());
}

// The result display keeps its lines laid out: a repaint that shows the same result lays none of
// them out again, to measure or to draw it, and one whose result changed lays the new text out.
TEST_F(ESCWindow, AResultRepaintedUnchangedLaysNothingOut) {
    ESCWndw* w = Window();
    w->show();
    auto* canvas = w->Control<PlanCanvas>("AltBEDCanvas");
    QImage first(canvas->size(), QImage::Format_RGB32);
    canvas->render(&first);
    // Reports on the latest paint, so it is read after each render. The first paint has nothing
    // kept and must lay the lines out.
    EXPECT_TRUE(w->ResultLaidOutAgain());
    QImage again(canvas->size(), QImage::Format_RGB32);
    canvas->render(&again);
    EXPECT_FALSE(w->ResultLaidOutAgain());
    // Skipping the layout must not alter the picture: both paints agree pixel for pixel.
    EXPECT_EQ(again, first);

    gTissue.acute.abRatio = 3;
    w->UpdateAlt(true, true, true, true, true, true);
    QImage changed(canvas->size(), QImage::Format_RGB32);
    canvas->render(&changed);
    EXPECT_TRUE(w->ResultLaidOutAgain());
}

TEST_F(ESCWindow, ResultCanvasShowsTheEndpointsBed) {
    ESCWndw* w = Window();
    w->show();
    QImage image(w->Control<PlanCanvas>("AltBEDCanvas")->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which might be counted as black or dark red below.
    image.fill(Qt::white);
    w->Control<PlanCanvas>("AltBEDCanvas")->render(&image);
    int darkRed = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            // Counts exact matches alone. The smoothed edges of letters are blends and fall out,
            // so the check on black asks for a modest number of pixels and not for a precise one.
            darkRed += p == 0xC04040;
            black += p == 0x000000;
        }
    }
    // 30 fractions: the heading and the result in black, nothing dark red.
    EXPECT_GT(black, 50);
    EXPECT_EQ(darkRed, 0);
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QImage shot(w->size(), QImage::Format_RGB32);
        w->render(&shot);
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/esc-window.png")));
    }
}

} // namespace
