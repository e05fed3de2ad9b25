/*
 * Drives the patient info dialog with synthetic clicks, keys and pastes, and checks what reaches
 * the global record gPatient. A typical test fills the record, opens the dialog on it through the
 * fixture's Open(), acts on controls found by name, then compares controls and record. The tests
 * hold the dialog to one contract: edits land in the record at once, OK merely keeps them, and
 * Cancel, Escape or the window manager's close puts back the record as it stood on opening.
 * Closings are counted through a handler registered on the dialog class.
 */
#include "GuiInput.h"

#include "state/Globals.h"
#include "patient/PatientWndw.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Googletest builds a new fixture for each test, so the temporary home, the dialog and the count
// of closings start afresh. gPatient and the closed handler outlive it, so SetUp sets them and
// TearDown takes the handler away again.
class PatientInfoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Redirected before InitGlobals runs, so that whatever it looks up under the home or
        // config folder is found in the temporary one and not in the account of whoever runs the
        // tests.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        InitGlobals();
        // The handler captures this fixture, so TearDown has to take it out again, or a later
        // dialog would call into a destroyed object.
        PatientWndw::SetClosedHandler([this] { ++closings; });
    }

    void TearDown() override {
        dialog.reset();
        PatientWndw::SetClosedHandler({});
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // Opens the dialog on the record as it is now, without blocking the test.
    PatientWndw& Open() {
        // make_unique finishes before the assignment deletes the old dialog, so for a moment both
        // exist, and a reference returned by an earlier Open() dangles from here on.
        dialog = std::make_unique<PatientWndw>();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }

    // Each value differs from the blank record, and the consent is off where a fresh record has it
    // on, so a field that was cleared, skipped or restored shows up in ExpectRecord.
    void SetRecord() {
        gPatient.stage = "T1";
        gPatient.protocol = "P-7";
        gPatient.emailcc = "cc@example.org";
        gPatient.emailOK = false;
    }

    void ExpectRecord(const char* stage, const char* protocol, const char* cc, bool ok) {
        EXPECT_EQ(gPatient.stage, stage);
        EXPECT_EQ(gPatient.protocol, protocol);
        EXPECT_EQ(gPatient.emailcc, cc);
        EXPECT_EQ(gPatient.emailOK, ok);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedConfig;
    std::unique_ptr<PatientWndw> dialog;
    int closings = 0;
};

TEST_F(PatientInfoWindow, LayoutCaptionsAndTooltips) {
    PatientWndw& w = Open();
    EXPECT_EQ(w.windowTitle(), "Velquin Patient Info");
    EXPECT_EQ(w.size(), QSize(525, 300));
    EXPECT_EQ(w.minimumSize(), QSize(525, 300));
    EXPECT_EQ(w.maximumSize(), QSize(525, 300));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinMaxButtonsHint);

    const struct {
        const char* name;
        QRect frame; // window coordinates
        const char* caption;
        const char* tooltip;
    } controls[] = {
        {"GroupBox1", {20, 87, 485, 152}, "Email Settings for this Patient", ""},
        {"StaticText5",
         {40, 141, 334, 20},
         "When emailing the doctor, send cc notifications to:",
         ""},
        {"EmailCC",
         {40, 165, 445, 52},
         "",
         "Other persons to cc when email regarding this patient is sent to their doctor."},
        {"emailOK",
         {40, 113, 445, 20},
         "Allow email regarding this patient to be sent to doctors and planners",
         "When checked, doctors and planners will receive email regarding this patient's "
         "treatment progress and upcoming course changes. Patient email is enabled by default."},
        {"OKBtn", {425, 258, 80, 20}, "&OK", "Keeps changes and exits."},
        {"CancelBtn", {333, 258, 80, 20}, "&Cancel", "Undoes changes and exits."},
        {"DefaultBtn", {20, 258, 80, 20}, "&Default", "Clears all the fields."},
        {"StaticText1", {20, 14, 100, 20}, "Disease stage:", ""},
        {"StaticText3", {20, 46, 100, 20}, "Tx protocol:", ""},
        {"Stage", {130, 13, 375, 22}, "", "Disease stage."},
        {"Protocol", {130, 45, 375, 22}, "", "Treatment protocol."},
    };
    for (const auto& c : controls) {
        QWidget* widget = w.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        // mapTo turns a position relative to the parent into one relative to the window: emailOK
        // sits at (20, 26) inside GroupBox1, whose corner is at (20, 87), and so is expected at
        // (40, 113).
        const QRect frame(widget->mapTo(&w, QPoint(0, 0)), widget->size());
        EXPECT_EQ(frame, c.frame) << c.name;
        EXPECT_EQ(widget->toolTip().toStdString(), c.tooltip) << c.name;
        QString caption;
        // QCheckBox derives from QAbstractButton, so emailOK is read in the button branch; the
        // line edits and the cc box match no branch and leave the caption empty.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            caption = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            caption = group->title();
        }
        EXPECT_EQ(caption.toStdString(), c.caption) << c.name;
    }
    EXPECT_EQ(w.Control<QLabel>("StaticText5")->parentWidget(), w.Control<QGroupBox>("GroupBox1"));
    EXPECT_EQ(w.Control<QPlainTextEdit>("EmailCC")->parentWidget(),
              w.Control<QGroupBox>("GroupBox1"));
    EXPECT_EQ(w.Control<QCheckBox>("emailOK")->parentWidget(), w.Control<QGroupBox>("GroupBox1"));
    for (QPushButton* button :
         {w.Control<QPushButton>("OKBtn"), w.Control<QPushButton>("CancelBtn"),
          w.Control<QPushButton>("DefaultBtn")}) {
        // A QPushButton in a QDialog is autoDefault unless told otherwise, and Enter in a field
        // would then press it. EscapeCancelsAndEnterDoesNotClose depends on both being off.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    // Without this a Tab would be typed into the cc text, and the walk below could not leave
    // EmailCC.
    EXPECT_TRUE(w.Control<QPlainTextEdit>("EmailCC")->tabChangesFocus());
    // Every caption fits its control.
    for (QLabel* label : {w.Control<QLabel>("StaticText1"), w.Control<QLabel>("StaticText3"),
                          w.Control<QLabel>("StaticText5")}) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    EXPECT_LE(w.Control<QCheckBox>("emailOK")->sizeHint().width(),
              w.Control<QCheckBox>("emailOK")->width());
    for (QPushButton* button :
         {w.Control<QPushButton>("OKBtn"), w.Control<QPushButton>("CancelBtn"),
          w.Control<QPushButton>("DefaultBtn")}) {
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
    }

    // Tab visits the controls in reading order: the two fields, the e-mail box, the buttons.
    w.activateWindow();
    // Starting on the last control makes the first Tab wrap round to DefaultBtn, so seven presses
    // go through the whole cycle and end where they began.
    w.Control<QPlainTextEdit>("EmailCC")->setFocus(Qt::TabFocusReason);
    const QWidget* order[] = {
        w.Control<QPushButton>("DefaultBtn"), w.Control<QPushButton>("CancelBtn"),
        w.Control<QPushButton>("OKBtn"),      w.Control<QLineEdit>("Stage"),
        w.Control<QLineEdit>("Protocol"),     w.Control<QCheckBox>("emailOK"),
        w.Control<QPlainTextEdit>("EmailCC")};
    for (const QWidget* next : order) {
        const QString from = w.focusWidget() ? w.focusWidget()->objectName() : QString();
        gui::KeyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), next) << "after " << from.toStdString();
    }

    // Saved in the system's temporary folder and not under home, which is deleted with the
    // fixture, so the picture is still there after the run.
    const QString png = QDir::temp().filePath("velquin-patient-info.png");
    EXPECT_TRUE(w.grab().save(png));
}

TEST_F(PatientInfoWindow, OpensOnTheRecord) {
    PatientWndw& fresh = Open();
    EXPECT_EQ(fresh.Control<QLineEdit>("Stage")->text(), "");
    EXPECT_EQ(fresh.Control<QLineEdit>("Protocol")->text(), "");
    EXPECT_EQ(fresh.Control<QPlainTextEdit>("EmailCC")->toPlainText(), "");
    EXPECT_TRUE(fresh.Control<QCheckBox>("emailOK")->isChecked());
    // Closed before SetRecord changes the record. The next Open() destroys this dialog, so fresh
    // must not be used after it.
    fresh.Control<QPushButton>("OKBtn")->click();

    SetRecord();
    PatientWndw& w = Open();
    EXPECT_EQ(w.Control<QLineEdit>("Stage")->text(), "T1");
    EXPECT_EQ(w.Control<QLineEdit>("Protocol")->text(), "P-7");
    EXPECT_EQ(w.Control<QPlainTextEdit>("EmailCC")->toPlainText(), "cc@example.org");
    EXPECT_FALSE(w.Control<QCheckBox>("emailOK")->isChecked());
    // Showing the record wrote nothing back.
    ExpectRecord("T1", "P-7", "cc@example.org", false);
}

TEST_F(PatientInfoWindow, EditsReachTheRecordAndOkKeepsThem) {
    SetRecord();
    PatientWndw& w = Open();
    gui::TypeInto(w.Control<QLineEdit>("Stage"), "T2N1");
    gui::TypeInto(w.Control<QLineEdit>("Protocol"), "RTOG 9413");
    gui::TypeInto(w.Control<QPlainTextEdit>("EmailCC"), "a@x.org\nb@y.org");
    // The point is near the left end and at half the height of the 445 by 20 control, over the
    // tick box itself. The consent starts off, so one click turns it on.
    gui::Click(w.Control<QCheckBox>("emailOK"), {8, 10});
    // Checked before OK is pressed: the edits are written through as they are made, and OK has
    // only to close the dialog and leave them.
    ExpectRecord("T2N1", "RTOG 9413", "a@x.org\nb@y.org", true);
    EXPECT_TRUE(w.Control<QCheckBox>("emailOK")->isChecked());

    w.Control<QPushButton>("OKBtn")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closings, 1);
    ExpectRecord("T2N1", "RTOG 9413", "a@x.org\nb@y.org", true);
}

TEST_F(PatientInfoWindow, CancelPutsBackTheRecordAsItWasOnOpening) {
    SetRecord();
    PatientWndw& w = Open();
    gui::TypeInto(w.Control<QLineEdit>("Stage"), "changed");
    gui::Click(w.Control<QCheckBox>("emailOK"), {8, 10});
    // Default acts on the record at once but does not move the point Cancel returns to: Stage goes
    // from "T1" to "changed", to "" and back to "T1".
    w.Control<QPushButton>("DefaultBtn")->click();
    ExpectRecord("", "", "", true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Control<QLineEdit>("Stage")->text(), "");
    EXPECT_TRUE(w.Control<QCheckBox>("emailOK")->isChecked());

    w.Control<QPushButton>("CancelBtn")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closings, 1);
    // Protocol and EmailCC have to return as well, though only Default had changed them.
    ExpectRecord("T1", "P-7", "cc@example.org", false);
}

TEST_F(PatientInfoWindow, DefaultThenOkLeavesTheClearedRecord) {
    SetRecord();
    PatientWndw& w = Open();
    w.Control<QPushButton>("DefaultBtn")->click();
    w.Control<QPushButton>("OKBtn")->click();
    ExpectRecord("", "", "", true);
}

TEST_F(PatientInfoWindow, EscapeCancelsAndEnterDoesNotClose) {
    SetRecord();
    PatientWndw& w = Open();
    gui::TypeInto(w.Control<QLineEdit>("Stage"), "typed");
    // Return and the keypad's Enter are different key codes in Qt, so both are tried; neither may
    // press a button or add the "\r" to the text.
    gui::KeyClick(w.Control<QLineEdit>("Stage"), Qt::Key_Return, Qt::NoModifier, "\r");
    gui::KeyClick(w.Control<QLineEdit>("Protocol"), Qt::Key_Enter, Qt::KeypadModifier, "\r");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(gPatient.stage, "typed");

    // QDialog turns Escape into reject(), which has to restore the record just as CancelBtn does.
    gui::KeyClick(w.Control<QLineEdit>("Stage"), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closings, 1);
    ExpectRecord("T1", "P-7", "cc@example.org", false);
}

// Each button answers its access key from any field: Alt+O keeps the edit, Alt+C puts the record
// back, Alt+D clears the fields and leaves the dialog open.
TEST_F(PatientInfoWindow, AccessKeysPressTheButtons) {
    const struct {
        Qt::Key key;
        bool stillOpen;
        const char* stage;
    } cases[] = {
        {Qt::Key_O, false, "typed"},
        {Qt::Key_C, false, "T1"},
        {Qt::Key_D, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The round before left its own result in the record and the count, so both are set back
        // before the dialog opens and takes the state that Cancel returns to.
        SetRecord();
        closings = 0;
        PatientWndw& w = Open();
        gui::TypeInto(w.Control<QLineEdit>("Stage"), "typed");
        // Through the window system's shortcut map, as a typed access key goes.
        gui::DesktopKey(w.Control<QLineEdit>("Protocol"), c.key, Qt::AltModifier);
        // An access key presses its button as a click drawn out for a moment.
        gui::Wait(300);
        EXPECT_EQ(w.isVisible(), c.stillOpen);
        EXPECT_EQ(closings, c.stillOpen ? 0 : 1);
        EXPECT_EQ(gPatient.stage, c.stage);
    }
}

// The window manager's close ends the dialog as Cancel does.
TEST_F(PatientInfoWindow, TheWindowManagersCloseCancels) {
    SetRecord();
    PatientWndw& w = Open();
    gui::TypeInto(w.Control<QLineEdit>("Stage"), "typed");
    gui::Click(w.Control<QCheckBox>("emailOK"), {8, 10});
    w.close();
    gui::Settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closings, 1);
    ExpectRecord("T1", "P-7", "cc@example.org", false);
}

// Starts from the fresh record, where the consent is on: the first press turns it off, the second
// on again, and the record follows both times.
TEST_F(PatientInfoWindow, SpaceBarTogglesTheConsentLikeAClick) {
    PatientWndw& w = Open();
    w.Control<QCheckBox>("emailOK")->setFocus();
    gui::KeyClick(w.Control<QCheckBox>("emailOK"), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(w.Control<QCheckBox>("emailOK")->isChecked());
    EXPECT_FALSE(gPatient.emailOK);
    gui::KeyClick(w.Control<QCheckBox>("emailOK"), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(gPatient.emailOK);
}

TEST_F(PatientInfoWindow, ProgramWritesAreNotTakenAsEdits) {
    SetRecord();
    PatientWndw& w = Open();
    // QLineEdit::setText does not emit textEdited, but QPlainTextEdit has only textChanged, which
    // setPlainText emits too, so the cc field is where a program write is most easily taken for
    // typing.
    w.Control<QLineEdit>("Stage")->setText("program text");
    w.Control<QLineEdit>("Protocol")->setText("program text");
    w.Control<QPlainTextEdit>("EmailCC")->setPlainText("program text");
    w.Control<QCheckBox>("emailOK")->setChecked(true);
    ExpectRecord("T1", "P-7", "cc@example.org", false);

    // A click that changed nothing leaves no armed flag behind for the next refresh.
    gui::Click(w.Control<QLineEdit>("Stage"));
    gui::Click(w.Control<QPlainTextEdit>("EmailCC")->viewport());
    // The record is changed behind the dialog and shown with UpdateFields; a mark left over from
    // the two clicks would let the writes that follow replace "set elsewhere".
    gPatient.stage = "set elsewhere";
    gPatient.emailcc = "also elsewhere";
    w.UpdateFields();
    w.Control<QLineEdit>("Stage")->setText("after refresh");
    w.Control<QPlainTextEdit>("EmailCC")->setPlainText("after refresh");
    EXPECT_EQ(gPatient.stage, "set elsewhere");
    EXPECT_EQ(gPatient.emailcc, "also elsewhere");
}

TEST_F(PatientInfoWindow, ShownModallyAndEndedOnClosing) {
    SetRecord();
    QWidget parent;
    parent.show();
    bool sawDialog = false;
    gui::ModalOptions info;
    info.find = [] { return PatientWndw::Instance(); };
    EXPECT_TRUE(gui::AnswerModal<PatientWndw>(
        [&] { PatientWndw::ShowModal(&parent); },
        [&](PatientWndw& w) {
            // ShowModal blocks until the dialog closes, hence the checks run inside this callback;
            // the result is kept in sawDialog, which stays false if the callback never ran.
            sawDialog = w.isModal() && w.isVisible() && w.parentWidget() == &parent;
            gui::TypeInto(w.Control<QLineEdit>("Stage"), "modal edit");
            w.Control<QPushButton>("OKBtn")->click();
        },
        info));
    EXPECT_TRUE(sawDialog);
    // No instance may remain once ShowModal has returned, while the edit has to outlive the dialog
    // in the record.
    EXPECT_EQ(PatientWndw::Instance(), nullptr);
    EXPECT_EQ(gPatient.stage, "modal edit");
    EXPECT_EQ(closings, 1);
}

// Control characters never reach the record from the dialog's fields: pasted ones are left out
// (line breaks stay in the cc list, which has several lines), and a typed control key inserts
// nothing. Each case pastes into a field holding "x", at its end.
TEST_F(PatientInfoWindow, ControlCharactersAreLeftOutOfPastedText) {
    // The lengths 5 and 29 are given because fromUtf8 would otherwise stop at the NUL: 13 + 1 + 1
    // + 13 + 1 = 29. The escape sequence loses just its ESC, as "[1m" is printable, and U+0085
    // shows that control characters above 0x7F count too.
    const struct {
        const char* field;
        QString pasted;
        std::string stored;
    } cases[] = {
        {"Stage", QString::fromUtf8("T2\0N0", 5), "xT2N0"},
        {"Stage", QStringLiteral("T2\x1b[1mN0\x7f"), "xT2[1mN0"},
        {"Protocol", QStringLiteral("RTOG\t0126\r\n"), "xRTOG0126"},
        {"Protocol", QString(QChar(0x85)) + QStringLiteral("Ä-7"), "xÄ-7"},
        {"EmailCC", QString::fromUtf8("a@example.org\0\nb@example.org\x01", 29),
         "xa@example.org\nb@example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        gPatient.Init();
        gPatient.stage = "x";
        gPatient.protocol = "x";
        gPatient.emailcc = "x";
        PatientWndw& w = Open();
        QWidget* field = w.findChild<QWidget*>(c.field);
        ASSERT_NE(field, nullptr);
        QWidget* target = field;
        if (auto* area = qobject_cast<QPlainTextEdit*>(field)) {
            target = area->viewport();
        }
        gui::Click(target);
        // Ctrl+End goes to the end of the whole text in both kinds of field, so the paste lands
        // after the "x".
        gui::KeyClick(field, Qt::Key_End, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(c.pasted);
        gui::KeyClick(field, Qt::Key_V, Qt::ControlModifier);
        // A control key typed by hand (Ctrl+@ gives a NUL) inserts nothing.
        gui::KeyClick(field, Qt::Key_At, Qt::ControlModifier, QString(QChar(0)));
        // The three branches are std::string lvalues, so this binds to the record's own field
        // without a copy; the names are wrapped in std::string to compare text and not pointers.
        const std::string& stored = std::string(c.field) == "Stage"      ? gPatient.stage
                                    : std::string(c.field) == "Protocol" ? gPatient.protocol
                                                                         : gPatient.emailcc;
        EXPECT_EQ(stored, c.stored);
        dialog.reset();
    }
}

} // namespace
