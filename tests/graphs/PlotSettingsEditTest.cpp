// Editing in the "Plot Settings" dialog as the user does it: typing into fields, the arrows with
// and without Control, check boxes and radio buttons, and what each edit redraws.
#include "PlotSettingsTestSupport.h"

#include "engine/TissuePairs.h"
#include "graphs/Graphs.h"
#include "graphs/PlotSettingsTables.h"
#include "graphs/PlotSurface.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <cmath>

using namespace plotsettings;

namespace {

using EditTest = PlotSettingsTest;

// The fixture has already opened the dialog, so the test reads the controls first and opens a
// second time for the counts. The texts also pin down the decimals of the fields: alpha 0.3 is
// shown as 0.30000, DT as 20.000, LowBED as 0.0.
TEST_F(EditTest, OpeningShowsTheSettingsAndChangesNothing) {
    // Start-up settings, acute side: a/b 10, DT automatic (2 x 10), k 1, course alpha 0.3;
    // gamma = alpha x k x (1 + 2 x DT / (a/b)) = 0.3 x 1 x 5 = 1.5.
    EXPECT_EQ(Text("NumYLogs"), "12");
    EXPECT_EQ(Text("AlphaField"), "0.30000");
    EXPECT_EQ(Text("AlphaBetaField"), "10.00000");
    EXPECT_EQ(Text("DTField"), "20.000");
    // An automatic DT is derived from a/b and takes no input, so the field and its arrows are
    // disabled while the value stays readable.
    EXPECT_FALSE(Field("DTField")->isEnabled());
    EXPECT_FALSE(dialog->Control("DTArrows")->isEnabled());
    EXPECT_EQ(Text("DTkField"), "1.000");
    EXPECT_EQ(dialog->Control<QLabel>("GARatioField")->text(), "1.50000");
    EXPECT_EQ(Text("FirstF"), "0");
    EXPECT_EQ(Text("NumF"), "50");
    EXPECT_EQ(Text("xmajorIncr"), "5");
    EXPECT_EQ(Text("LateF"), "1.00");
    EXPECT_EQ(Text("LowBED"), "0.0");
    EXPECT_EQ(Text("HiBED"), "200.00");
    EXPECT_EQ(Text("PlotDivisions"), "10");
    EXPECT_EQ(Text("YaxisTDmax"), "100.00");
    EXPECT_EQ(Text("XaxisDpFmax"), "100.00");
    EXPECT_EQ(Text("NumXLogs"), "2");
    EXPECT_EQ(Text("SrcLeft"), "0");
    EXPECT_EQ(Text("SrcWidth"), "500");
    EXPECT_EQ(Text("DestLeft"), "0.000");
    EXPECT_EQ(Text("DestHeight"), "1.000");
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel")->text(), "Fractions:");
    EXPECT_TRUE(dialog->Control<QRadioButton>("XRangeManual")->isChecked());
    EXPECT_TRUE(dialog->Control<QRadioButton>("YRangeAuto")->isChecked());
    EXPECT_TRUE(dialog->Control<QCheckBox>("DataIndexEnableCheckBox")->isChecked());
    EXPECT_FALSE(dialog->Control<QCheckBox>("nCheckBox")->isChecked());
    EXPECT_TRUE(dialog->Control<QCheckBox>("LQCheckBox")->isChecked());
    // The opening itself applied nothing: a fresh opening redraws nothing and beeps not.
    OpenDialog();
    gui::Settle();
    EXPECT_EQ(plot->plots, 0);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(gGraph.hiBED, 200.0);
}

// gAcute has to change before OpenDialog, because the dialog opened by the fixture shows the acute
// side. Gamma is 1.5 on both sides: with DT = 2 x a/b the bracket is 1 + 2 x 2 = 5 whatever a/b
// is. The a/b and DT fields are therefore what tells the two sides apart.
TEST_F(EditTest, TheLateSideShowsItsOwnTissue) {
    gAcute = false;
    OpenDialog();
    // Late: a/b 3, DT 2 x 3 = 6, gamma = 0.3 x (1 + 2 x 6 / 3) = 1.5.
    EXPECT_EQ(Text("AlphaBetaField"), "3.00000");
    EXPECT_EQ(Text("DTField"), "6.000");
    EXPECT_EQ(Text("DTkField"), "1.000");
    EXPECT_EQ(dialog->Control<QLabel>("GARatioField")->text(), "1.50000");
}

// One typed text and its outcome. A refused text leaves the earlier setting, so in those rows
// expected is the start-up value while text is the 0 that stays in the field.
struct Typed {
    const char* field;
    const char* text;
    double expected; // the setting afterwards
    bool applied;    // the graph redrawn for the last keystroke
};

// The rows share one dialog and no field occurs twice, so a refused row can expect the start-up
// setting whatever the rows before it stored.
TEST_F(EditTest, TypedValuesAreStoredAsParsedWithinTheirDomain) {
    const Typed cases[] = {
        {"HiBED", "150", 150, true},
        {"FirstF", "60", 60, true}, // above NumF: the range may be inverted
        {"NumF", "500", 500, true}, // beyond the arrows' 100
        {"LowBED", "12.34", 12.34, true},
        {"YaxisTDmax", "123.456", 123.456, true},
        {"DestLeft", "-0.25", -0.25, true},
        {"DestWidth", "0.1234", 0.1234, true},
        {"SrcLeft", "-12", -12, true},
        {"SrcWidth", "5000", 5000, true},
        {"NumYLogs", "0", 12, false},      // decades: at least 1
        {"xmajorIncr", "0", 5, false},     // a step of 0 would never end
        {"PlotDivisions", "0", 10, false}, // counts: at least 1
        {"LateF", "0", 1, false},          // F: above 0
        {"DestHeight", "0", 1, false},     // destination sizes: above 0
        {"SrcHeight", "0", 500, false},    // source sizes: at least 1
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.field);
        // The table row reads the setting behind the field, so the stored number is checked
        // separately from the text on the screen.
        const FieldRow& f = Fields()[std::size_t(FieldIndex(c.field))];
        // Cleared for each row, or the redraws of an applied row would make a refused one look
        // applied. The refused texts are a single 0, so no earlier keystroke of the same text can
        // redraw either.
        plot->plots = 0;
        TypeInto(c.field, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(f.get(), c.expected);
        EXPECT_EQ(Text(c.field), QString::fromLatin1(c.text)); // the text stays as typed
        EXPECT_EQ(plot->plots > 0, c.applied);
    }
}

// Control+A selects the old 200.00, so the first digit replaces it and the setting runs through 1,
// 15 and 150 with one redraw each. This relies on the field not being rewritten between
// keystrokes: if the 1 were reformatted as 1.00, the 5 would land behind the decimals.
TEST_F(EditTest, EachKeystrokeThatLeavesANumberIsAppliedAtOnce) {
    QLineEdit* hi = Field("HiBED");
    hi->setFocus();
    gui::KeyClick(hi, Qt::Key_A, Qt::ControlModifier);
    gui::Type(hi, "1");
    EXPECT_EQ(gGraph.hiBED, 1.0);
    gui::Type(Field("HiBED"), "5");
    EXPECT_EQ(gGraph.hiBED, 15.0);
    gui::Type(Field("HiBED"), "0");
    EXPECT_EQ(gGraph.hiBED, 150.0);
    EXPECT_EQ(plot->plots, 3);
    // LateF redraws only through the visible graph window's menu and canvas.
    TypeInto("LateF", "0.5");
    // On the way to 0.5 the text passes through 0, which is outside the domain of LateF. That must
    // not keep the finished number from being stored.
    EXPECT_EQ(gGraph.lateF, 0.5);
    EXPECT_GT(plot->menus, 0);
}

// Text that is no number is treated differently from a number outside the domain. A refused 0
// stays in the field until the focus leaves, whereas an emptied field gets its setting back at
// once, with the focus still in it.
TEST_F(EditTest, TextThatIsNoNumberBeepsAndShowsTheSettingAgain) {
    QLineEdit* hi = Field("HiBED");
    hi->setFocus();
    gui::KeyClick(hi, Qt::Key_A, Qt::ControlModifier);
    gui::KeyClick(hi, Qt::Key_Backspace); // everything deleted
    gui::Settle();
    EXPECT_GE(beeps, 1);
    EXPECT_EQ(Text("HiBED"), "200.00");
    EXPECT_EQ(gGraph.hiBED, 200.0);

    beeps = 0;
    // Pasting brings in a decimal point without a key press for it, so the key filter cannot stop
    // it and the parsing has to. Wherever the pasted text lands, the point keeps it from being a
    // whole number.
    gui::Paste(Field("SrcWidth"), "12.5");
    gui::Settle();
    EXPECT_GE(beeps, 1);
    EXPECT_EQ(gGraph.picture.srcWidth, 500);
    EXPECT_EQ(Text("SrcWidth"), "500");
}

TEST_F(EditTest, AValueOutsideItsDomainGivesWayWhenTheFieldIsLeft) {
    Field("NumF")->setFocus();
    TypeInto("NumF", "0");
    EXPECT_EQ(Text("NumF"), "0");
    EXPECT_EQ(gGraph.numF, 50);
    // Cleared after the typing, so the single beep expected below belongs to leaving the field.
    beeps = 0;
    Field("HiBED")->setFocus();
    gui::Settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Text("NumF"), "50");
    EXPECT_EQ(gGraph.numF, 50);
}

// A refused key is recognised by the text staying the same. The whole-number fields refuse the
// point, and the minus is admitted for the positions SrcLeft and DestLeft but not for HiBED or
// DestWidth.
TEST_F(EditTest, KeyFiltersRefuseWhatTheFieldCannotHold) {
    struct Key {
        const char* field;
        const char* key;
        bool admitted;
    };
    const Key keys[] = {
        {"HiBED", "a", false},    {"HiBED", "-", false},     {"HiBED", ".", true},
        {"NumF", ".", false},     {"FirstF", ".", false},    {"PlotDivisions", ".", false},
        {"NumXLogs", ".", false}, {"DestWidth", "-", false}, {"DestLeft", "-", true},
        {"SrcLeft", "-", true},   {"LowBED", ".", true},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(k.field) + " " + k.key);
        // "5" takes each admitted key as a number: "5." and "-5".
        QLineEdit* e = Field(k.field);
        e->setText(QStringLiteral("5"));
        e->setFocus();
        // A minus is a sign only in front of the digits, so the cursor goes to the start for it
        // and to the end for the other keys.
        if (k.key[0] == '-') {
            e->home(false);
        } else {
            e->end(false);
        }
        const QString before = e->text();
        const int key = k.key[0] == '.'   ? Qt::Key_Period
                        : k.key[0] == '-' ? Qt::Key_Minus
                                          : Qt::Key_A;
        // The event carries a key code and a text, and QLineEdit inserts the text. Both have to
        // describe the same key.
        gui::KeyClick(e, key, {}, QString::fromLatin1(k.key));
        gui::Settle();
        EXPECT_EQ(e->text() != before, k.admitted);
        // Writes the fields from the settings again, so that no text of this row is left standing
        // for the next one.
        dialog->UpdateAll();
    }
}

// One press of an arrow. start is written straight to the setting and may lie outside the arrows'
// range; shown is the text that has the value of expected.
struct Step {
    const char* field;
    double start; // the setting before the press
    bool up;
    bool control;
    double expected;
    const char* shown;
};

// Automatic DT is switched off before opening, since the DTField rows need enabled arrows and a DT
// of their own. The rows for values out of range show that a press heeds the bound in its own
// direction: NumF 500 goes up to the bound 100, but down to 499, which is still above it.
TEST_F(EditTest, ArrowsStepTestTheirOwnBoundAndStoreWhatTheFieldShows) {
    gTissue.acute.autoDT = false;
    gTissue.acute.DT = 6;
    OpenDialog();
    // In these rows Control takes five plain steps, except for AlphaField. The plain step of HiBED
    // depends on value and direction: 10 down gives 9, 9 down gives 8.9, 0.5 down gives 0.49, but
    // 0.5 up gives 0.6. Results are rounded to the field's decimals before they are stored:
    // DestWidth 0.1234 + 0.001 = 0.1244 becomes 0.124.
    const Step steps[] = {
        {"NumF", 100, true, false, 100, "100"},
        {"NumF", 100, true, true, 100, "100"},
        {"NumF", 500, false, false, 499, "499"},
        {"NumF", 500, true, false, 100, "100"},
        {"NumF", 0, false, false, 1, "1"}, // -1 raised to the bound
        {"NumF", 0, true, false, 1, "1"},
        {"PlotDivisions", 1, false, false, 2, "2"},
        {"LateF", 1.99, true, true, 2, "2.00"}, // 2.04 brought down
        {"LateF", 0.02, false, true, 0.01, "0.01"},
        {"HiBED", 10, false, false, 9, "9.00"},
        {"HiBED", 9, false, false, 8.9, "8.90"}, // a tenth below 10
        {"HiBED", 9, false, true, 8.5, "8.50"},
        {"HiBED", 0.5, false, false, 0.49, "0.49"}, // a hundredth below 1, going down
        {"HiBED", 0.5, false, true, 0.45, "0.45"},
        {"HiBED", 0.03, false, true, 0.01, "0.01"},
        {"HiBED", 9.95, true, false, 10.05, "10.05"},
        {"HiBED", 0.5, true, false, 0.6, "0.60"},
        {"HiBED", 9999.5, true, true, 10000, "10000.00"},
        {"LowBED", 12.34, true, false, 13.3, "13.3"}, // through the one-decimal mask
        {"LowBED", 0.5, false, false, 0, "0.0"},
        {"SrcLeft", 998, true, true, 1000, "1000"},
        {"SrcLeft", 0, false, false, -1, "-1"},
        {"SrcWidth", 3000, true, false, 2000, "2000"},
        {"SrcWidth", 3000, false, false, 2999, "2999"},
        {"DestWidth", 0.103, false, true, 0.1, "0.100"},
        {"DestHeight", 9.999, true, false, 10, "10.000"},
        {"DestLeft", 2.5, false, false, 2.499, "2.499"},
        {"DestLeft", 2.5, true, false, 1, "1.000"},
        {"DestWidth", 0.1234, true, false, 0.124, "0.124"},
        {"NumXLogs", 97, true, true, 99, "99"},
        {"NumXLogs", 3, false, true, 1, "1"},
        {"NumXLogs", 150, false, true, 145, "145"},
        {"NumYLogs", 99, true, false, 99, "99"},
        {"AlphaField", 0.005, false, false, 0.001, "0.00100"},
        {"AlphaField", 0.3, true, true, 0.301, "0.30100"}, // Control is the finer step here
        {"AlphaBetaField", 50, true, false, 30, "30.00000"},
        {"AlphaBetaField", 50, false, false, 49.99, "49.99000"},
        {"DTkField", 4.99, true, false, 5, "5.000"},
        {"DTField", 6, true, false, 6.1, "6.100"},
        {"DTField", 6, true, true, 6.5, "6.500"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " from " + std::to_string(s.start) +
                     (s.up ? " up" : " down") + (s.control ? " with Control" : ""));
        const FieldRow& f = Fields()[std::size_t(FieldIndex(s.field))];
        // Setting the value here bypasses the dialog, so UpdateField has to show it before the
        // press. The redraw counter is cleared after both, which leaves the press alone to be
        // counted.
        f.set(s.start);
        dialog->UpdateField(s.field);
        plot->plots = 0;
        Arrow(f.arrows, s.up, s.control);
        EXPECT_NEAR(f.get(), s.expected, 1e-12);
        EXPECT_EQ(Text(s.field), QString::fromLatin1(s.shown));
        // A press that changes nothing redraws as well: NumF at 100 stays at 100 on the way up and
        // still needs a redraw here.
        EXPECT_GE(plot->plots, 1);
    }
}

// Gamma is a derived label and has to follow an edit without reopening the dialog. While DT is
// automatic gamma equals 5 x alpha x k, so halving a/b leaves it at 4.0; the DT field going from
// 20 to 10 is what shows that the new a/b took effect.
TEST_F(EditTest, AlphaAndTheTissueFieldsRefreshGamma) {
    // alpha 0.4: gamma = 0.4 x 1 x (1 + 2 x 20 / 10) = 2.0.
    TypeInto("AlphaField", "0.4");
    EXPECT_EQ(gPlan.courses[0].biology.Alpha, 0.4);
    EXPECT_EQ(dialog->Control<QLabel>("GARatioField")->text(), "2.00000");
    // k 2: gamma = 0.4 x 2 x 5 = 4.0.
    TypeInto("DTkField", "2");
    EXPECT_EQ(gTissue.acute.DTk, 2.0);
    EXPECT_EQ(dialog->Control<QLabel>("GARatioField")->text(), "4.00000");
    // a/b 5 with DT automatic: DT follows (10), gamma = 0.4 x 2 x (1 + 2 x 10 / 5) = 4.0.
    TypeInto("AlphaBetaField", "5");
    EXPECT_EQ(gTissue.acute.abRatio, 5.0);
    EXPECT_EQ(Text("DTField"), "10.000");
    EXPECT_EQ(gTissue.acute.DTInEffect(), 10.0);
    EXPECT_EQ(dialog->Control<QLabel>("GARatioField")->text(), "4.00000");
    // The a/b of 0 divides every formula: not applied.
    TypeInto("AlphaBetaField", "0");
    EXPECT_EQ(gTissue.acute.abRatio, 5.0);
}

TEST_F(EditTest, ABoxInvertsItsSettingOnlyForTheUsersClickOrKey) {
    // A click inverts the setting and redraws through the visible graph window.
    Click("AcuteHeavyCheckbox");
    EXPECT_TRUE(gGraph.acute.heavy);
    EXPECT_TRUE(dialog->Control<QCheckBox>("AcuteHeavyCheckbox")->isChecked());
    EXPECT_EQ(plot->plots, 1);
    Click("AcuteHeavyCheckbox");
    EXPECT_FALSE(gGraph.acute.heavy);

    // Space on a focused box is the keyboard's click.
    auto* box = dialog->Control<QCheckBox>("BEDDashed7");
    box->setFocus();
    gui::KeyClick(box, Qt::Key_Space, {}, QStringLiteral(" "));
    gui::Settle();
    EXPECT_TRUE(gGraph.bed[7].dashed);
    // Looks at all 17 curves, so a box wired to a neighbouring element would be noticed as well as
    // one that sets nothing.
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(gGraph.bed[i].dashed, i == 7) << i;
    }

    // A state written by the program is no edit: the setting stays, UpdateBtns shows it again.
    dialog->Control<QCheckBox>("LegendCheckBox")->setChecked(false);
    gui::Settle();
    EXPECT_TRUE(gGraph.plotLegend);
    gGraph.plotN = true; // changed elsewhere meanwhile
    // The click on this box also refreshes the others: the legend box gets its mark back and
    // nCheckBox shows the new plotN, though neither was clicked.
    Click("LQCheckBox");
    EXPECT_FALSE(gGraph.plotLQ);
    EXPECT_TRUE(dialog->Control<QCheckBox>("LegendCheckBox")->isChecked());
    EXPECT_TRUE(dialog->Control<QCheckBox>("nCheckBox")->isChecked());
    EXPECT_FALSE(gGraph.bed[10].heavy);
}

// The x and y modes are two independent pairs, so a click in one must leave the other as it was.
// HiBED stays enabled and keeps its 200.00 although the x range is now automatic. Two clicks make
// two redraws.
TEST_F(EditTest, RadioButtonsSetTheirModeOnly) {
    Click("XRangeAuto");
    EXPECT_TRUE(gGraph.xRangeAuto);
    EXPECT_TRUE(dialog->Control<QRadioButton>("XRangeAuto")->isChecked());
    EXPECT_TRUE(dialog->Control<QRadioButton>("YRangeAuto")->isChecked());
    Click("YRangeManual");
    EXPECT_FALSE(gGraph.yRangeAuto);
    EXPECT_TRUE(gGraph.xRangeAuto);
    EXPECT_TRUE(Field("HiBED")->isEnabled());
    EXPECT_EQ(Text("HiBED"), "200.00");
    EXPECT_EQ(plot->plots, 2);
}

// The caption depends on both plotType and xAxisBED: type 9 switches between BED and dose, type 7
// keeps its caption whatever the box says. The dialog is opened again after each change of
// plotType, which is made outside it.
TEST_F(EditTest, TheNTCPBoxReCaptionsTheXAxisForTheNTCPGraph) {
    gGraph.plotType = 9;
    OpenDialog();
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel")->text(), "BED Gy(a/b):");
    Click("XBEDCheckBox");
    EXPECT_FALSE(gGraph.xAxisBED);
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel")->text(), "Dose (Gy):");

    gGraph.plotType = 7;
    OpenDialog();
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel")->text(), "Dose/Fraction (Gy):");
    Click("XBEDCheckBox");
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel")->text(), "Dose/Fraction (Gy):");
}

// A dirty flag marks a coming change as the user's. If no change follows, the flag has to be gone,
// or a later write by the program would pass for an edit. The cases are a press without typing, a
// key the filter refuses, and a press beside a box.
TEST_F(EditTest, APressOrARefusedKeyLeavesNoFlagBehind) {
    Click("LowBED");
    gui::KeyClick(Field("NumF"), Qt::Key_A, {}, QStringLiteral("a"));
    auto* legend = dialog->Control<QCheckBox>("LegendCheckBox");
    gui::Click(legend, QPoint(legend->width() + 40, 2)); // outside the box
    gui::Settle();
    EXPECT_FALSE(dialog->Dirty("LowBEDDirty"));
    EXPECT_FALSE(dialog->Dirty("NFDirty"));
    EXPECT_FALSE(dialog->Dirty("legendDirty"));
    EXPECT_TRUE(gGraph.plotLegend);
    // So the next writes of the program store nothing: Defaults redraws once, for itself.
    gGraph.lowBED = 7;
    plot->plots = 0;
    Click("DefaultButton");
    EXPECT_EQ(gGraph.lowBED, 0.0);
    // Defaults rewrites LowBED from 7 to 0. A flag left set would turn that write into an edit
    // with a redraw of its own, and the count would exceed 1.
    EXPECT_EQ(plot->plots, 1);
}

// 2147483647 is the largest int32_t, so adding 1 to such a count would overflow, and the BED range
// runs backwards from 900 to 100. Nothing is checked after the drawing: the test passes when all
// ten graph types return, so a loop as long as the typed count would show up as a hang.
TEST_F(EditTest, HugeAndInvertedRangesAreAcceptedAndEveryGraphStillDraws) {
    TypeInto("FirstF", "90");
    TypeInto("NumF", "2147483647");
    TypeInto("xmajorIncr", "1");
    TypeInto("PlotDivisions", "2147483647");
    TypeInto("LowBED", "900");
    TypeInto("HiBED", "100");
    TypeInto("NumYLogs", "2147483647");
    TypeInto("NumXLogs", "2147483647");
    TypeInto("YaxisTDmax", "1000000000");
    EXPECT_EQ(gGraph.numF, 2147483647);
    EXPECT_EQ(gGraph.plotDivisions, 2147483647);
    EXPECT_EQ(gGraph.lowBED, 900.0);
    QImage image(450, 450, QImage::Format_ARGB32_Premultiplied);
    for (int32_t type = 0; type <= 9; ++type) {
        // An image takes one active painter at a time, so each type gets a new one. The surface is
        // declared after its painter and is therefore destroyed before it.
        QPainter painter(&image);
        PainterSurface surface(painter);
        DrawPlotOfType(type, surface, 0, 0, 450, 450);
    }
}

// Return presses no button; Escape is Cancel: the range typed goes back.
TEST_F(EditTest, ReturnIsNoOKAndEscapeIsCancel) {
    gui::KeyClick(Field("HiBED"), Qt::Key_Return);
    gui::Settle();
    EXPECT_TRUE(dialog->isVisible());
    TypeInto("LowBED", "30");
    EXPECT_EQ(gGraph.lowBED, 30.0);
    gui::KeyClick(Field("LowBED"), Qt::Key_Escape);
    gui::Settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(gGraph.lowBED, 0.0);
}

// close() is a different way out than Escape or the Cancel button, yet it has to end the same way,
// with the range restored and the result Rejected.
TEST_F(EditTest, TheWindowManagersCloseIsCancel) {
    TypeInto("LowBED", "30");
    EXPECT_EQ(gGraph.lowBED, 30.0);
    dialog->close();
    gui::Settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(gGraph.lowBED, 0.0);
}

} // namespace
