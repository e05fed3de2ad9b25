// The preferences dialog on the real widgets, headless: the frame and page list, the layout of
// the pages, settings shown and read back, the user's edits against the program's writes, the
// four buttons with the save question, and the localization page's menus, boxes and fields.
#include "PrefsTestSupport.h"

#include "settings/ProgramFolders.h"

#include "GuiInput.h"
#include "base/AppVersion.h"
#include "state/HolidaysFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QTest>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Dialog = PrefsDialogTest;

// Equal minimum and maximum sizes are what keep the user from resizing the dialog, so both are
// compared with the actual size. The missing close button means that the mouse leaves through the
// four frame buttons; the next test covers the keyboard and the window manager.
TEST_F(Dialog, FrameIsAFixedDialogWithoutTitleBarButtons) {
    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->windowTitle(), "Velquin Preferences");
    EXPECT_EQ(w->size(), QSize(800, 600));
    EXPECT_EQ(w->minimumSize(), QSize(800, 600));
    EXPECT_EQ(w->maximumSize(), QSize(800, 600));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Qt turns autoDefault on for push buttons inside a QDialog, and Return then presses one of
    // them. Both properties have to be off on each button, or Return in a text field would end the
    // dialog.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
    // List rows and stacked pages pair up by index, so the two counts must stay equal: row 6,
    // "Localization", shows the page at index 6. A page added to one side only would shift or lose
    // this pairing.
    EXPECT_EQ(w->Control<QListWidget>("ListBox1")->count(), 7);
    EXPECT_EQ(w->Control<QListWidget>("ListBox1")->item(6)->text(), "Localization");
    EXPECT_EQ(w->Control<QStackedWidget>("PagePanel1")->count(), 7);
}

// Return presses no button; Escape and the window manager's close end the dialog as Cancel.
TEST_F(Dialog, ReturnDoesNothingEscapeAndTheWindowManagerCloseCancel) {
    gPrefs.clinicName = "Before";
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("clinicName"), "Typed");
    gui::KeyClick(w->Control<QLineEdit>("clinicName"), Qt::Key_Return);
    gui::Settle();
    // An assertion rather than an expectation: had Return closed the dialog, w could point to a
    // deleted window, and the next line would read through it.
    ASSERT_NE(WindowRegistry::Existing(AppWindow::Preferences), nullptr);
    EXPECT_TRUE(w->isVisible());
    gui::KeyClick(w->Control<QLineEdit>("clinicName"), Qt::Key_Escape);
    gui::Settle();
    // Objects given to deleteLater go away when their DeferredDelete event is delivered, which
    // normally waits for the event loop. Delivering those events by hand lets the registry check
    // below see the dialog's final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Preferences), nullptr);
    EXPECT_EQ(gPrefs.clinicName, "Before");

    // The second round closes through close() instead of Escape. Both ways must put the old name
    // back, and neither may ask the user about saving.
    VelquinPrefsWndw1* again = Opened();
    ShowPage(again, 6);
    gui::TypeInto(again->Control<QLineEdit>("clinicName"), "Typed again");
    again->close();
    gui::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Preferences), nullptr);
    EXPECT_EQ(gPrefs.clinicName, "Before");
    EXPECT_TRUE(dialogs.asked.empty());
}

// gPrefsPage outlives the dialog: showing a page sets it, and the next dialog opens on it. It
// starts at 0 here, becomes 6 with the localization page, and still decides the page after OK has
// closed the first window.
TEST_F(Dialog, OpensOnThePageLastViewed) {
    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->Control<QStackedWidget>("PagePanel1")->currentIndex(), 0);
    ShowPage(w, 6);
    EXPECT_EQ(gPrefsPage, 6);
    EXPECT_EQ(w->Control<QStackedWidget>("PagePanel1")->currentIndex(), 6);
    // One control from each of two pages shows that the stack really switched: HolidaysMenu
    // belongs to page 6 and databaseHost to page 0, and the stacked widget hides the pages that
    // are not current.
    EXPECT_TRUE(w->Control<QComboBox>("HolidaysMenu")->isVisible());
    EXPECT_FALSE(w->Control<QLineEdit>("databaseHost")->isVisible());
    // A press below the seventh row keeps the page.
    gui::Click(w->Control<QListWidget>("ListBox1")->viewport(), QPoint(70, 470));
    gui::Settle();
    EXPECT_EQ(w->Control<QListWidget>("ListBox1")->currentRow(), 6);
    EXPECT_EQ(gPrefsPage, 6);
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Preferences), nullptr);

    VelquinPrefsWndw1* again = Opened();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->Control<QListWidget>("ListBox1")->currentRow(), 6);
    EXPECT_EQ(again->Control<QStackedWidget>("PagePanel1")->currentIndex(), 6);
}

// Compares the live widgets with the table that describes them. Positions in the table are window
// coordinates, so mapTo(w, ...) is needed: a page's control reports pos() relative to its page.
// Moving a control therefore means changing its table entry, and the bounds and caption checks
// below then judge the new place.
TEST_F(Dialog, EveryControlStandsWhereTheTableSaysAndItsTextFits) {
    VelquinPrefsWndw1* w = Opened();
    int checked = 0;
    for (const auto& d : VelquinPrefsWndw1::Controls()) {
        SCOPED_TRACE(d.name);
        QWidget* c = w->Control(QString::fromLatin1(d.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->mapTo(w, QPoint(0, 0)), QPoint(d.left, d.top));
        EXPECT_EQ(c->size(), QSize(d.width, d.height));
        EXPECT_EQ(c->toolTip(), QString::fromUtf8(d.tooltip));
        // Inside the window, and a page's control inside its page.
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(QRect(c->mapTo(w, QPoint()), c->size())));
        // Page numbers in the table count from 1, with 0 for controls that lie on the frame
        // itself, whereas the stack counts from 0. An entry with page 7 must therefore have
        // widget(6) as its parent.
        if (d.page > 0) {
            EXPECT_EQ(c->parentWidget(),
                      w->Control<QStackedWidget>("PagePanel1")->widget(d.page - 1));
            EXPECT_TRUE(w->Control<QStackedWidget>("PagePanel1")->rect().contains(c->geometry()));
        }
        // No caption is cut off.
        const QFontMetrics metrics(c->font());
        // A label with word wrap may run over several lines, so its text is allowed to be wider
        // than the control; the others have to fit on one line in the font they really use.
        if (auto* label = qobject_cast<QLabel*>(c); label && !label->wordWrap()) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), d.width);
        }
        // sizeHint includes the style's margins around the caption, which may be squeezed a
        // little. Hence 4 pixels of slack: a button 80 wide passes with a hint of 84 and fails
        // with 85.
        if (auto* button = qobject_cast<QAbstractButton*>(c); button && !button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), d.width + 4);
        }
        ++checked;
    }
    EXPECT_EQ(checked, int(VelquinPrefsWndw1::Controls().size()));
    // The seven day boxes stand under their letters, Sunday first.
    const char* letters = "SMTWTFS";
    // The letters are StaticText28 to StaticText34 and the boxes daybox0 to daybox6, so k = 3
    // pairs StaticText31, "W", with daybox3 at x = 325 + 60 = 385. The box number is also the
    // index into gPrefs.dayEnabled, which is why the order on screen matters.
    for (int k = 0; k < 7; ++k) {
        auto* letter = qobject_cast<QLabel*>(w->Control(QString("StaticText%1").arg(28 + k)));
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->text(), QString(QChar(letters[k])));
        // x() is relative to the parent, which is enough to compare a letter with its box; the
        // absolute check after it goes through mapTo.
        EXPECT_EQ(letter->x(), w->Control<QCheckBox>(("daybox" + std::to_string(k)).c_str())->x());
        EXPECT_EQ(
            w->Control<QCheckBox>(("daybox" + std::to_string(k)).c_str())->mapTo(w, QPoint()).x(),
            325 + 20 * k);
        EXPECT_EQ(w->Control<QCheckBox>(("daybox" + std::to_string(k)).c_str())->toolTip(),
                  "Scheduled email will be sent only if this checkbox is enabled.");
    }
}

// Every button has an access key, and no two buttons that can be on view together (the frame's
// and one page's) share one. Alt+C from a field is Cancel: the typed name is put back.
TEST_F(Dialog, ButtonsHaveAccessKeysAndAltCCancels) {
    gPrefs.clinicName = "Before";
    VelquinPrefsWndw1* w = Opened();
    // Gives the access key as text, "Alt+C" for a caption with "&C" in it. A caption without an
    // ampersand gives an empty string, which the loop below reports as a missing key.
    auto keyOf = [](const QPushButton* b) {
        return QKeySequence::mnemonic(b->text()).toString().toStdString();
    };
    std::vector<const QPushButton*> frame;
    // findChildren searches the whole tree, page buttons included. Only the frame's buttons have
    // the dialog itself as parent, and there must be four of them.
    for (const QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->parentWidget() == w) {
            frame.push_back(b);
        }
    }
    EXPECT_EQ(frame.size(), 4u);
    for (int page = 0; page < w->Control<QStackedWidget>("PagePanel1")->count(); ++page) {
        // The set starts empty for each page because buttons on different pages are not on view
        // together and may reuse a letter. The frame's four are put in again each time, as they
        // stay beside whichever page is shown.
        std::set<std::string> keys;
        std::vector<const QPushButton*> shown = frame;
        for (const QPushButton* b :
             w->Control<QStackedWidget>("PagePanel1")->widget(page)->findChildren<QPushButton*>()) {
            shown.push_back(b);
        }
        for (const QPushButton* b : shown) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(keyOf(b).empty());
            // insert(...).second is false when the key is already in the set, so the later of two
            // clashing buttons is the one named in the failure.
            EXPECT_TRUE(keys.insert(keyOf(b)).second) << keyOf(b);
        }
    }
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("clinicName"), "Typed");
    // Through the window system's shortcut map, as a typed access key goes.
    gui::DesktopKey(w->Control<QLineEdit>("clinicName"), Qt::Key_C, Qt::AltModifier);
    // An access key presses its button as a click drawn out for a moment.
    gui::Wait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Preferences), nullptr);
    EXPECT_EQ(gPrefs.clinicName, "Before");
}

// The names of the widgets Tab reaches from first, on the page shown, until it leaves the page.
QStringList TabChain(VelquinPrefsWndw1* w, QWidget* first, int count) {
    QStringList names;
    QWidget* at = first;
    for (int i = 0; i < count && at; ++i) {
        names << at->objectName();
        at = at->nextInFocusChain();
        // Skips what the Tab key would not stop at or what has no name of its own here.
        // isVisibleTo(w) drops the widgets of pages not shown, and names starting with "qt_"
        // belong to parts Qt creates inside its own widgets.
        while (at && (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(w) ||
                      at->objectName().isEmpty() || at->objectName().startsWith("qt_"))) {
            at = at->nextInFocusChain();
        }
    }
    return names;
}

// Tab follows the screen: line by line from the top, left to right along a line; a button beside
// a folder field comes before it, the frame's buttons after the page.
TEST_F(Dialog, TabOrderFollowsTheScreen) {
    VelquinPrefsWndw1* w = Opened();
    // The page must be on view before its chain is read, because TabChain leaves out the controls
    // of hidden pages. Each block below does the same for its page.
    ShowPage(w, 6);
    EXPECT_EQ(TabChain(w, w->Control<QComboBox>("HolidaysMenu"), 21),
              QStringList({"HolidaysMenu",   "clinicName",      "DataBrowseBtn",   "dataFolder",
                           "BrowseBtn",      "patientsFolder",  "billingCode",     "daybox0",
                           "daybox1",        "daybox2",         "daybox3",         "daybox4",
                           "daybox5",        "daybox6",         "TxDaysPerWkMenu", "otherThalfText",
                           "otherRBE",       "UpdatesCheckbox", "updatesTimeout",  "toleranceFile",
                           "makeupThreshold"}));
    ShowPage(w, 1);
    EXPECT_EQ(TabChain(w, w->Control<QLineEdit>("smtpServer"), 6),
              QStringList({"smtpServer", "smtpPort", "smtpUsername", "smtpPassword",
                           "smtpAuthenticateBox", "smtpSecurityMenu"}));
    ShowPage(w, 2);
    EXPECT_EQ(TabChain(w, w->Control<QLineEdit>("emailFromAddress"), 5),
              QStringList({"emailFromAddress", "emailSubject", "EmailTimeMenu", "EmailDaysMenu",
                           "emailEnableBox"}));
    // The chain from the frame's buttons runs on to the page list, which closes the ring: after
    // OKButton the focus is back at ListBox1.
    EXPECT_EQ(TabChain(w, w->Control<QPushButton>("DefaultBtn"), 5),
              QStringList({"DefaultBtn", "SaveButton", "CancelButton", "OKButton", "ListBox1"}));
}

TEST_F(Dialog, ShowsEverySettingOnOpening) {
    gPrefs.databaseLocation = 1;
    gPrefs.databaseHost = "db.clinic";
    gPrefs.databasePort = "5433";
    gPrefs.databaseUsername = "velq";
    gPrefs.databasePassword = "s3cret";
    gPrefs.databaseTimeOut = "20";
    gPrefs.databaseName = "Patients";
    gPrefs.databaseFile = "/srv/v.sqlite";
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 90;
    gPrefs.saveLocalPatient = true;
    gPrefs.smtpServer = "smtp.clinic";
    gPrefs.smtpPort = "587";
    gPrefs.smtpUsername = "mailer";
    gPrefs.smtpPassword = "pw";
    gPrefs.smtpAuthenticate = true;
    gPrefs.smtpSecurity = kSmtpImplicitTls;
    gPrefs.emailTime = 6;
    gPrefs.numDays = 3;
    gPrefs.emailEnable = true;
    gPrefs.emailFromAddress = "from@clinic";
    gPrefs.emailSubject = "Soon";
    gPrefs.clinicName = "North";
    gPrefs.billingCode = "77301";
    gPrefs.toleranceFile = "Mine.txt";
    gPrefs.patientsFolder = "/p";
    gPrefs.dayEnabled = {true, false, true, false, true, false, true};
    gPrefs.TxDaysPerWk = 4;
    gPrefs.checkForUpdates = true;
    gPrefs.updatesTimeout = 45;
    gPrefs.makeupThreshold = 22.5;
    gPrefs.otherThalf = 59.4;
    gPrefs.otherRBE = 1.4;
    gPrefs.version = 182;
    // A copy taken before the dialog exists; the end of the test compares it with gPrefs after OK
    // to show that opening and confirming changed nothing.
    const PrefsClass before = gPrefs;

    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->Control<QComboBox>("DatabaseMenu")->currentIndex(), 1);
    EXPECT_EQ(w->Control<QLineEdit>("databaseHost")->text(), "db.clinic");
    EXPECT_EQ(w->Control<QLineEdit>("databasePort")->text(), "5433");
    EXPECT_EQ(w->Control<QLineEdit>("databaseUsername")->text(), "velq");
    EXPECT_EQ(w->Control<QLineEdit>("databasePassword")->text(), "s3cret");
    EXPECT_EQ(w->Control<QLineEdit>("databasePassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Control<QLineEdit>("smtpPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Control<QLineEdit>("databaseTimeout")->text(), "20");
    EXPECT_EQ(w->Control<QLineEdit>("databaseName")->text(), "Patients");
    EXPECT_EQ(w->Control<QPlainTextEdit>("databaseFile")->toPlainText(), "/srv/v.sqlite");
    EXPECT_TRUE(w->Control<QCheckBox>("autoDeleteCheckbox")->isChecked());
    EXPECT_EQ(w->Control<QLineEdit>("autoDeleteDays")->text(), "90");
    EXPECT_TRUE(w->Control<QCheckBox>("SaveLocalCheckBox")->isChecked());
    EXPECT_EQ(w->Control<QLabel>("Connection")->text(), "No remote connection");
    EXPECT_EQ(w->Control<QLineEdit>("smtpServer")->text(), "smtp.clinic");
    EXPECT_EQ(w->Control<QLineEdit>("smtpPort")->text(), "587");
    EXPECT_EQ(w->Control<QLineEdit>("smtpUsername")->text(), "mailer");
    EXPECT_TRUE(w->Control<QCheckBox>("smtpAuthenticateBox")->isChecked());
    EXPECT_EQ(w->Control<QComboBox>("smtpSecurityMenu")->currentText(), "Implicit TLS");
    EXPECT_EQ(w->Control<QComboBox>("EmailTimeMenu")->currentText(), "06:00");
    EXPECT_EQ(w->Control<QComboBox>("EmailDaysMenu")->currentText(), "3");
    EXPECT_TRUE(w->Control<QCheckBox>("emailEnableBox")->isChecked());
    EXPECT_EQ(w->Control<QLineEdit>("emailFromAddress")->text(), "from@clinic");
    EXPECT_EQ(w->Control<QLineEdit>("emailSubject")->text(), "Soon");
    EXPECT_EQ(w->Control<QLineEdit>("clinicName")->text(), "North");
    EXPECT_EQ(w->Control<QLineEdit>("billingCode")->text(), "77301");
    EXPECT_EQ(w->Control<QLineEdit>("toleranceFile")->text(), "Mine.txt");
    EXPECT_EQ(w->Control<QPlainTextEdit>("patientsFolder")->toPlainText(), "/p");
    EXPECT_EQ(w->Control<QPlainTextEdit>("dataFolder")->toPlainText(),
              QString::fromStdString(gPrefs.dataFolder));
    for (int k = 0; k < 7; ++k) {
        // dayEnabled was set true at even indexes, so boxes 0, 2, 4 and 6 are checked and 1, 3 and
        // 5 are not.
        EXPECT_EQ(w->Control<QCheckBox>(("daybox" + std::to_string(k)).c_str())->isChecked(),
                  k % 2 == 0)
            << k;
    }
    EXPECT_EQ(w->Control<QComboBox>("TxDaysPerWkMenu")->currentText(), "4");
    EXPECT_TRUE(w->Control<QCheckBox>("UpdatesCheckbox")->isChecked());
    EXPECT_EQ(w->Control<QLineEdit>("updatesTimeout")->text(), "45");
    // The fields have fixed numbers of decimals: one for makeupThreshold, three for otherThalf and
    // two for otherRBE. Thus 59.4 appears as "59.400" and 1.4 as "1.40".
    EXPECT_EQ(w->Control<QLineEdit>("makeupThreshold")->text(), "22.5");
    EXPECT_EQ(w->Control<QLineEdit>("otherThalfText")->text(), "59.400");
    EXPECT_EQ(w->Control<QLineEdit>("otherRBE")->text(), "1.40");
    EXPECT_EQ(w->Control<QLabel>("HolidaysText")->text(), "USA");
    EXPECT_EQ(w->Control<QLabel>("VersionText")->text(), "1.8.2");

    // Opening stores nothing, and OK without edits keeps every setting.
    Press(w->Control<QPushButton>("OKButton"));
    PrefsClass after = gPrefs;
    EXPECT_EQ(after.databaseHost, before.databaseHost);
    EXPECT_EQ(after.databasePassword, before.databasePassword);
    EXPECT_EQ(after.smtpSecurity, before.smtpSecurity);
    EXPECT_EQ(after.dayEnabled, before.dayEnabled);
    EXPECT_EQ(after.TxDaysPerWk, before.TxDaysPerWk);
    EXPECT_EQ(after.makeupThreshold, before.makeupThreshold);
    EXPECT_EQ(after.otherThalf, before.otherThalf);
    EXPECT_EQ(after.otherRBE, before.otherRBE);
    EXPECT_EQ(after.updatesTimeout, before.updatesTimeout);
    EXPECT_EQ(after.emailTime, before.emailTime);
    EXPECT_TRUE(dialogs.asked.empty());
}

// Passwords read from the preferences file stay in the secret store until the dialog shows them.
TEST_F(Dialog, ShowsThePasswordsOfTheSecretStoreFetchedWhenItOpens) {
    secrets->entries[kDatabasePasswordEntry] = "stored db";
    secrets->entries[kSmtpPasswordEntry] = "stored mail";
    gPrefs.databasePassword.FetchWhenRead(kDatabasePasswordEntry);
    gPrefs.smtpPassword.FetchWhenRead(kSmtpPasswordEntry);
    // Pending means that the value has not been fetched yet. Without this assertion a password
    // fetched too early would pass the rest of the test unnoticed.
    ASSERT_TRUE(gPrefs.databasePassword.Pending());

    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->Control<QLineEdit>("databasePassword")->text(), "stored db");
    EXPECT_EQ(w->Control<QLineEdit>("smtpPassword")->text(), "stored mail");
    EXPECT_FALSE(gPrefs.databasePassword.Pending());
    EXPECT_FALSE(gPrefs.smtpPassword.Pending());
}

// Drives pages 0, 1, 2 and 6 with simulated input, presses OK once and then compares the settings.
// The boxes clicked once start unchecked and must end true. Edits made on one page have to survive
// the switch to the next, because OK comes only at the end.
TEST_F(Dialog, EveryEditReachesTheSettingsOnOK) {
    VelquinPrefsWndw1* w = Opened();
    gui::TypeInto(w->Control<QLineEdit>("databaseHost"), "10.0.0.9");
    gui::TypeInto(w->Control<QLineEdit>("databasePort"), "5544");
    gui::TypeInto(w->Control<QLineEdit>("databaseUsername"), "clinic");
    gui::TypeInto(w->Control<QLineEdit>("databasePassword"), "typed pw");
    gui::TypeInto(w->Control<QLineEdit>("databaseTimeout"), "9");
    gui::TypeInto(w->Control<QLineEdit>("databaseName"), "Remote");
    gui::TypeInto(w->Control<QLineEdit>("autoDeleteDays"), "120");
    gui::Click(w->Control<QCheckBox>("autoDeleteCheckbox"));
    gui::Click(w->Control<QCheckBox>("SaveLocalCheckBox"));
    ShowPage(w, 1);
    gui::TypeInto(w->Control<QLineEdit>("smtpServer"), "mail.example.org");
    gui::TypeInto(w->Control<QLineEdit>("smtpPort"), "465");
    gui::TypeInto(w->Control<QLineEdit>("smtpUsername"), "me");
    gui::TypeInto(w->Control<QLineEdit>("smtpPassword"), "mail pw");
    gui::Click(w->Control<QCheckBox>("smtpAuthenticateBox"));
    // Menu rows do not map to settings in one way. Row 2 here is kSmtpNoTls; row 23 of
    // EmailTimeMenu is hour 23 and row 14 of EmailDaysMenu is 14 days, index and value being
    // equal; row 6 of TxDaysPerWkMenu is 7, since that menu starts at 1.
    gui::ChoosePopupRow(w->Control<QComboBox>("smtpSecurityMenu"), 2);
    ShowPage(w, 2);
    gui::TypeInto(w->Control<QLineEdit>("emailFromAddress"), "v@example.org");
    gui::TypeInto(w->Control<QLineEdit>("emailSubject"), "Next week");
    gui::ChoosePopupRow(w->Control<QComboBox>("EmailTimeMenu"), 23);
    gui::ChoosePopupRow(w->Control<QComboBox>("EmailDaysMenu"), 14);
    gui::Click(w->Control<QCheckBox>("emailEnableBox"));
    ShowPage(w, 6);
    // The blanks around the name are there to be removed: the setting must come out as "South".
    gui::TypeInto(w->Control<QLineEdit>("clinicName"), "  South  ");
    gui::TypeInto(w->Control<QLineEdit>("billingCode"), "77399");
    gui::TypeInto(w->Control<QLineEdit>("toleranceFile"), "Other.txt");
    gui::TypeInto(w->Control<QLineEdit>("makeupThreshold"), "30");
    // Two clicks on the default week, Monday to Friday: box 6 goes on and box 1 goes off, which
    // gives {false, false, true, true, true, true, true}.
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(6)).c_str()));
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(1)).c_str()));
    gui::ChoosePopupRow(w->Control<QComboBox>("TxDaysPerWkMenu"), 6);
    gui::Click(w->Control<QCheckBox>("UpdatesCheckbox"));
    gui::TypeInto(w->Control<QLineEdit>("updatesTimeout"), "12");
    gui::TypeInto(w->Control<QLineEdit>("otherThalfText"), "2.7");
    gui::TypeInto(w->Control<QLineEdit>("otherRBE"), "1.25");
    gui::Settle();
    Press(w->Control<QPushButton>("OKButton"));

    EXPECT_EQ(gPrefs.databaseHost, "10.0.0.9");
    EXPECT_EQ(gPrefs.databasePort, "5544");
    EXPECT_EQ(gPrefs.databaseUsername, "clinic");
    EXPECT_EQ(gPrefs.databasePassword, "typed pw");
    EXPECT_EQ(gPrefs.databaseTimeOut, "9");
    EXPECT_EQ(gPrefs.databaseName, "Remote");
    EXPECT_EQ(gPrefs.autoDeleteDays, 120);
    EXPECT_TRUE(gPrefs.autoDelete);
    EXPECT_TRUE(gPrefs.saveLocalPatient);
    EXPECT_EQ(gPrefs.smtpServer, "mail.example.org");
    EXPECT_EQ(gPrefs.smtpPort, "465");
    EXPECT_EQ(gPrefs.smtpUsername, "me");
    EXPECT_EQ(gPrefs.smtpPassword, "mail pw");
    EXPECT_TRUE(gPrefs.smtpAuthenticate);
    EXPECT_EQ(gPrefs.smtpSecurity, kSmtpNoTls);
    EXPECT_EQ(gPrefs.emailFromAddress, "v@example.org");
    EXPECT_EQ(gPrefs.emailSubject, "Next week");
    EXPECT_EQ(gPrefs.emailTime, 23);
    EXPECT_EQ(gPrefs.numDays, 14);
    EXPECT_TRUE(gPrefs.emailEnable);
    EXPECT_EQ(gPrefs.clinicName, "South");
    EXPECT_EQ(gPrefs.billingCode, "77399");
    EXPECT_EQ(gPrefs.toleranceFile, "Other.txt");
    EXPECT_EQ(gPrefs.makeupThreshold, 30);
    EXPECT_EQ(gPrefs.dayEnabled, (std::array<bool, 7>{false, false, true, true, true, true, true}));
    EXPECT_EQ(gPrefs.TxDaysPerWk, 7);
    EXPECT_TRUE(gPrefs.checkForUpdates);
    EXPECT_EQ(gPrefs.updatesTimeout, 12);
    EXPECT_DOUBLE_EQ(gPrefs.otherThalf, 2.7);
    EXPECT_DOUBLE_EQ(gPrefs.otherRBE, 1.25);
    // Nothing of this asks to be saved.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(beeps, 0);
}

// One text is put into both number fields, since they treat bad input differently: makeupThreshold
// is forced into its range, autoDeleteDays keeps the value it had.
struct ReadBack {
    const char* text;
    double makeup;   // makeupThreshold after the read-back
    int32_t autoDel; // autoDeleteDays after it (60 before)
};

TEST_F(Dialog, ReadBackConversionsOfTheNumberFields) {
    // makeupThreshold keeps decimals and is limited to 1 to 200: "250" gives 200, and "abc" or an
    // empty text gives 1. autoDeleteDays drops the fraction and accepts 1 to 36500: "15.5" gives
    // 15, while "0", "-3" and "36501" leave the 60 from before. Surrounding blanks and a trailing
    // percent sign do no harm to either.
    const ReadBack cases[] = {
        {"0", 1, 60},    {"abc", 1, 60},        {"", 1, 60},        {"250", 200, 250},
        {"15%", 15, 15}, {"15.5", 15.5, 15},    {"1", 1, 1},        {"200", 200, 200},
        {"-3", 1, 60},   {"36500", 200, 36500}, {"36501", 200, 60}, {" 45.9 ", 45.9, 45},
    };
    for (const ReadBack& c : cases) {
        SCOPED_TRACE(c.text);
        // Set again for each case, because a case such as "250" leaves its own number behind and
        // "keeps the old value" could then not be told from a new one.
        gPrefs.autoDeleteDays = 60;
        VelquinPrefsWndw1* w = Opened();
        // setText goes round the keyboard input, which lets texts such as "abc" into the field.
        // Nothing is stored at this point; the conversion under test happens when OK reads the
        // fields.
        w->Control<QLineEdit>("makeupThreshold")->setText(c.text);
        w->Control<QLineEdit>("autoDeleteDays")->setText(c.text);
        Press(w->Control<QPushButton>("OKButton"));
        EXPECT_DOUBLE_EQ(gPrefs.makeupThreshold, c.makeup);
        EXPECT_EQ(gPrefs.autoDeleteDays, c.autoDel);
    }
    // The threshold is shown with one decimal.
    gPrefs.makeupThreshold = 15;
    EXPECT_EQ(Opened()->Control<QLineEdit>("makeupThreshold")->text(), "15.0");
}

// These three fields store while the user types, without waiting for OK, so gPrefs is checked
// after Settle with the dialog still open. What cannot be a valid value is either kept out of the
// field or not stored, and the last good setting stays.
TEST_F(Dialog, NumberFieldsRefuseWhatIsNoNumberWithOneBeep) {
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    // Letters and a minus sign never enter; the setting stays.
    gui::Click(w->Control<QLineEdit>("updatesTimeout"));
    // Puts the caret behind the text with nothing selected, so that characters let through by
    // mistake would be appended to "30" rather than replace it.
    gui::KeyClick(w->Control<QLineEdit>("updatesTimeout"), Qt::Key_End);
    gui::Type(w->Control<QLineEdit>("updatesTimeout"), "a-");
    EXPECT_EQ(w->Control<QLineEdit>("updatesTimeout")->text(), "30");
    // 2.9 seconds store 2.
    gui::TypeInto(w->Control<QLineEdit>("updatesTimeout"), "2.9");
    gui::Settle();
    EXPECT_EQ(gPrefs.updatesTimeout, 2);
    // Deleting the whole text beeps once and shows the stored value again.
    beeps = 0;
    gui::Click(w->Control<QLineEdit>("otherRBE"));
    // Selecting the text and deleting it leaves the field empty for a moment. An empty text is no
    // number, so the stored 1 is shown again with its two decimals.
    gui::KeyClick(w->Control<QLineEdit>("otherRBE"), Qt::Key_A, Qt::ControlModifier);
    gui::KeyClick(w->Control<QLineEdit>("otherRBE"), Qt::Key_Backspace);
    gui::Settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w->Control<QLineEdit>("otherRBE")->text(), "1.00");
    EXPECT_EQ(gPrefs.otherRBE, 1);
    // Pasting a negative number is refused whole.
    beeps = 0;
    gui::Click(w->Control<QLineEdit>("otherThalfText"));
    // The selection means that an accepted paste would replace the whole text with "-1". Refusing
    // it has to keep the old "10.000" as well as the setting.
    gui::KeyClick(w->Control<QLineEdit>("otherThalfText"), Qt::Key_A, Qt::ControlModifier);
    gui::Paste(w->Control<QLineEdit>("otherThalfText"), "-1");
    gui::Settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w->Control<QLineEdit>("otherThalfText")->text(), "10.000");
    EXPECT_EQ(gPrefs.otherThalf, 10);
    // 2.5 enters all three characters.
    gui::TypeInto(w->Control<QLineEdit>("otherRBE"), "2.5");
    gui::Settle();
    // The text stays as typed, "2.5" and not "2.50". Rewriting it to two decimals at each key
    // would move the caret and spoil the next character; the fixed format returns when the focus
    // leaves, as checked further down.
    EXPECT_EQ(w->Control<QLineEdit>("otherRBE")->text(), "2.5");
    EXPECT_EQ(gPrefs.otherRBE, 2.5);
    // A zero on its way to a fraction stores nothing and leaving the field shows the setting.
    w->Control<QLineEdit>("otherRBE")->setFocus();
    gui::TypeInto(w->Control<QLineEdit>("otherRBE"), "0");
    gui::Settle();
    EXPECT_EQ(gPrefs.otherRBE, 2.5);
    // The stored value is put back when the field loses the focus. If it did not have the focus
    // here, moving to the other field would cause no such event and the check after it would mean
    // nothing.
    ASSERT_TRUE(w->Control<QLineEdit>("otherRBE")->hasFocus());
    w->Control<QLineEdit>("otherThalfText")->setFocus();
    gui::Settle();
    EXPECT_EQ(w->Control<QLineEdit>("otherRBE")->text(), "2.50");
    // A time-out of 0 seconds is no time-out.
    gui::TypeInto(w->Control<QLineEdit>("updatesTimeout"), "0");
    gui::Settle();
    EXPECT_EQ(gPrefs.updatesTimeout, 2);
}

// Bad stored values must not reach the screen. The text fields fall back to a default, -2 becoming
// "1.00", while the menus take the nearest end: 12 days a week shows 7, although the default is 5,
// and hour 40 shows "23:00". NaN is included because it compares false with every number, so a
// plain "too small or too large" test lets it through.
TEST_F(Dialog, StoredValuesOutOfRangeShowTheirDefaults) {
    gPrefs.otherThalf = std::numeric_limits<double>::quiet_NaN();
    gPrefs.otherRBE = -2;
    gPrefs.updatesTimeout = 0;
    gPrefs.makeupThreshold = std::numeric_limits<double>::infinity();
    gPrefs.TxDaysPerWk = 12;
    gPrefs.emailTime = 40;
    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(w->Control<QLineEdit>("otherThalfText")->text(), "10.000");
    EXPECT_EQ(w->Control<QLineEdit>("otherRBE")->text(), "1.00");
    EXPECT_EQ(w->Control<QLineEdit>("updatesTimeout")->text(), "30");
    EXPECT_EQ(w->Control<QLineEdit>("makeupThreshold")->text(), "15.0");
    EXPECT_EQ(w->Control<QComboBox>("TxDaysPerWkMenu")->currentText(), "7");
    EXPECT_EQ(w->Control<QComboBox>("EmailTimeMenu")->currentText(), "23:00");
}

// Qt reports many changes the same way whether the user or the program made them, so the dialog
// has to know which of its changes come from input. The test goes through boxes, menus and text
// controls, once with simulated input, which must store, and once with direct writes, which must
// not.
TEST_F(Dialog, ProgramWritesNeverStoreAndAClickFlipsOnce) {
    VelquinPrefsWndw1* w = Opened();
    // A click flips the setting once; the refill that follows does not flip it back.
    gui::Click(w->Control<QCheckBox>("autoDeleteCheckbox"));
    gui::Settle();
    EXPECT_TRUE(gPrefs.autoDelete);
    EXPECT_TRUE(w->Control<QCheckBox>("autoDeleteCheckbox")->isChecked());
    // Refills the controls from gPrefs. Setting a check box in code emits its signals too, and
    // taking them for a click would turn autoDelete off again.
    w->UpdatePrefsBtns();
    EXPECT_TRUE(gPrefs.autoDelete);
    // A popup opened and left without a choice leaves no flag for a later program write.
    ShowPage(w, 2);
    // Opening the popup counts as the start of an input. If that state were left on after the
    // popup closes without a choice, the setCurrentIndex(9) below would pass for the user's and
    // store 9 in place of 4.
    gui::Press(w->Control<QComboBox>("EmailTimeMenu"));
    w->Control<QComboBox>("EmailTimeMenu")->hidePopup();
    gui::Settle();
    EXPECT_FALSE(w->InputArmed());
    w->Control<QComboBox>("EmailTimeMenu")->setCurrentIndex(9);
    gui::Settle();
    EXPECT_EQ(gPrefs.emailTime, 4);
    // The keyboard is input: Space toggles a box, arrow keys step a menu.
    w->Control<QCheckBox>("emailEnableBox")->setFocus();
    gui::KeyClick(w->Control<QCheckBox>("emailEnableBox"), Qt::Key_Space);
    gui::Settle();
    EXPECT_TRUE(gPrefs.emailEnable);
    w->Control<QComboBox>("EmailDaysMenu")->setFocus();
    // One step down from the default of 7 days gives 8, so a key press on a closed menu is stored
    // without a popup being involved.
    gui::KeyClick(w->Control<QComboBox>("EmailDaysMenu"), Qt::Key_Down);
    gui::Settle();
    EXPECT_EQ(gPrefs.numDays, 8);
    // Program writes of the text fields and the file area store nothing.
    w->Control<QPlainTextEdit>("databaseFile")->setPlainText("/written/by/code.sqlite");
    w->Control<QLineEdit>("otherRBE")->setText("3.00");
    w->Control<QLineEdit>("updatesTimeout")->setText("99");
    gui::Settle();
    EXPECT_TRUE(gPrefs.databaseFile.empty());
    EXPECT_EQ(gPrefs.otherRBE, 1);
    EXPECT_EQ(gPrefs.updatesTimeout, 30);
    // The user's typing in the file area stores at once.
    gui::TypeInto(w->Control<QPlainTextEdit>("databaseFile"), "/typed.sqlite");
    gui::Settle();
    EXPECT_EQ(gPrefs.databaseFile, "/typed.sqlite");
}

TEST_F(Dialog, VersionLine) {
    // The version is one number whose last two digits are the second and third parts: 182 is 182 /
    // 100 = 1, 182 / 10 % 10 = 8 and 182 % 10 = 2. Zero has to show as "0.0.0" and not as an empty
    // line.
    const std::pair<int32_t, const char*> cases[] = {{190, "1.9.0"}, {182, "1.8.2"}, {0, "0.0.0"}};
    for (const auto& [version, text] : cases) {
        gPrefs.version = version;
        VelquinPrefsWndw1* w = Opened();
        EXPECT_EQ(w->Control<QLabel>("VersionText")->text(), text);
        Press(w->Control<QPushButton>("CancelButton"));
    }
}

// One page's run of the defaults test. edit changes settings of that page and, for pages 0 to 2,
// one that its button must leave alone; check runs twice, after the button and again after OK.
struct DefaultsCase {
    int page;
    std::function<void()> edit;
    std::function<void()> check;
};

TEST_F(Dialog, DefaultsResetThePageOnViewOnly) {
    // The cases run one after another on the same gPrefs, so what an earlier case leaves is still
    // there. Each edit therefore sets the settings its own check reads.
    const DefaultsCase cases[] = {
        {0,
         [] {
             gPrefs.databaseHost = "h";
             gPrefs.autoDeleteDays = 5;
             gPrefs.smtpUsername = "kept";
         },
         [] {
             EXPECT_EQ(gPrefs.databaseHost, "127.0.0.1");
             EXPECT_EQ(gPrefs.autoDeleteDays, 60);
             EXPECT_EQ(gPrefs.smtpUsername, "kept");
         }},
        {1,
         [] {
             gPrefs.smtpUsername = "u";
             gPrefs.smtpPassword = "p";
             gPrefs.smtpSecurity = kSmtpNoTls;
             gPrefs.emailTime = 9;
         },
         [] {
             EXPECT_TRUE(gPrefs.smtpUsername.empty());
             EXPECT_TRUE(gPrefs.smtpPassword.empty());
             EXPECT_EQ(gPrefs.smtpSecurity, kSmtpStartTls);
             EXPECT_EQ(gPrefs.emailTime, 9);
         }},
        {2,
         [] {
             gPrefs.emailTime = 9;
             gPrefs.numDays = 2;
         },
         [] {
             EXPECT_EQ(gPrefs.emailTime, 4);
             EXPECT_EQ(gPrefs.numDays, 2); // the look-ahead is not this page's default
         }},
        {6,
         [] {
             // numDays is shown on page 2 in EmailDaysMenu but is reset from page 6. The case
             // before this one expects it to stay 2, and this one expects 7; the two belong
             // together when defaults move between pages.
             gPrefs.numDays = 2;
             gPrefs.holidays = "none";
             gPrefs.TxDaysPerWk = 3;
             gPrefs.dayEnabled = {true, false, false, false, false, false, false};
             gPrefs.otherRBE = 2;
         },
         [] {
             EXPECT_EQ(gPrefs.numDays, 7);
             EXPECT_EQ(gPrefs.holidays, "USA");
             EXPECT_EQ(gPrefs.TxDaysPerWk, 5);
             EXPECT_EQ(gPrefs.dayEnabled,
                       (std::array<bool, 7>{false, true, true, true, true, true, false}));
             EXPECT_EQ(gPrefs.otherRBE, 1);
         }},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.page);
        c.edit();
        // Makes the dialog open on the page under test, which is also the page DefaultBtn acts on.
        gPrefsPage = c.page;
        VelquinPrefsWndw1* w = Opened();
        Press(w->Control<QPushButton>("DefaultBtn"));
        c.check();
        // The controls show the defaults, and OK asks nothing.
        EXPECT_EQ(w->Control<QLineEdit>("databaseHost")->text().toStdString(), gPrefs.databaseHost);
        EXPECT_EQ(w->Control<QLabel>("HolidaysText")->text().toStdString(), gPrefs.holidays);
        // OK reads fields back into the settings. Were the controls not refilled after the
        // defaults, their old text would overwrite them here, which is why check runs a second
        // time.
        Press(w->Control<QPushButton>("OKButton"));
        c.check();
        // The last case turns holidays from "none" into "USA" through the button, and still no
        // question comes, unlike a set chosen from the menu.
        EXPECT_TRUE(dialogs.asked.empty());
    }
}

TEST_F(Dialog, CancelRestoresEverySettingTheRadionuclideToo) {
    gPrefs.clinicName = "Before";
    const PrefsClass before = gPrefs;
    VelquinPrefsWndw1* w = Opened();
    gui::Click(w->Control<QCheckBox>("autoDeleteCheckbox"));
    ShowPage(w, 2);
    gui::Click(w->Control<QCheckBox>("emailEnableBox"));
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("clinicName"), "Typed");
    // Row 0 is "none", a different holiday set, so this edit would make OK ask about saving.
    // Cancel must drop it without a question.
    gui::ChoosePopupRow(w->Control<QComboBox>("HolidaysMenu"), 0);
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(3)).c_str()));
    gui::TypeInto(w->Control<QLineEdit>("otherThalfText"), "3");
    gui::TypeInto(w->Control<QLineEdit>("otherRBE"), "1.7");
    gui::Settle();
    // Proves that typing had already changed the running settings. The restored value further down
    // is then the work of Cancel and not of an edit that was never stored.
    ASSERT_EQ(gPrefs.otherRBE, 1.7);
    Press(w->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Preferences), nullptr);
    EXPECT_EQ(gPrefs.autoDelete, before.autoDelete);
    EXPECT_EQ(gPrefs.emailEnable, before.emailEnable);
    EXPECT_EQ(gPrefs.clinicName, "Before");
    EXPECT_EQ(gPrefs.holidays, before.holidays);
    EXPECT_EQ(gPrefs.dayEnabled, before.dayEnabled);
    EXPECT_EQ(gPrefs.otherThalf, before.otherThalf);
    EXPECT_EQ(gPrefs.otherRBE, before.otherRBE);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(Dialog, OKAsksToSaveOnlyAfterANewHolidaySet) {
    // The preferences file exists, as after any start of the program.
    ASSERT_FALSE(LoadPreferences());
    const QString file = home.path() + "/config/Velquin/VelquinPreferences";
    ASSERT_TRUE(QFileInfo::exists(file));
    // Kept to show that answering "No" leaves the file alone: its modification time must still be
    // this one afterwards.
    const auto stamp = QFileInfo(file).lastModified();

    // A new week alone, or the set already chosen chosen again, asks nothing.
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(0)).c_str()));
    // The row is looked up by name because its number depends on which holiday files are in the
    // folder.
    gui::ChoosePopupRow(w->Control<QComboBox>("HolidaysMenu"),
                        w->Control<QComboBox>("HolidaysMenu")->findText("USA"));
    EXPECT_FALSE(w->PrefsChanged());
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_TRUE(dialogs.asked.empty());

    // "No" closes without writing.
    w = Opened();
    // No ShowPage is needed after this opening: gPrefsPage is still 6 from the first dialog, so
    // HolidaysMenu is already on view.
    gui::ChoosePopupRow(w->Control<QComboBox>("HolidaysMenu"), 0);
    EXPECT_EQ(gPrefs.holidays, "none");
    EXPECT_EQ(w->Control<QLabel>("HolidaysText")->text(), "none");
    // The answer has to be queued before the press, since the question comes up and is answered
    // while OK is being handled. Alternate is the "No" button and Action, used further down, the
    // "Yes".
    dialogs.buttons.push_back(DialogButton::Alternate);
    Press(w->Control<QPushButton>("OKButton"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const MessageDialogRequest& asked = dialogs.asked[0];
    EXPECT_EQ(asked.icon, DialogIcon::Caution);
    EXPECT_EQ(asked.message, "The current preference settings are limited to this instance of "
                             "Velquin unless they are saved. Do you want to save the current "
                             "settings to make changes permanent?");
    EXPECT_EQ(asked.actionCaption, "Yes");
    EXPECT_EQ(asked.alternateCaption, "No");
    EXPECT_TRUE(asked.alternateVisible);
    EXPECT_TRUE(asked.cancelVisible);
    EXPECT_EQ(QFileInfo(file).lastModified(), stamp);

    // "Yes" writes the file with the new set, the passwords in the secret store only.
    w = Opened();
    gui::TypeInto(w->Control<QLineEdit>("databasePassword"), "db secret");
    ShowPage(w, 1);
    gui::TypeInto(w->Control<QLineEdit>("smtpPassword"), "mail secret");
    ShowPage(w, 6);
    // findText gives -1 when no set has this name; the assertion stops the test there instead of
    // choosing a row that does not exist.
    const int spain = w->Control<QComboBox>("HolidaysMenu")->findText("Canada");
    ASSERT_GE(spain, 0) << "the shipped holiday sets include Canada";
    gui::ChoosePopupRow(w->Control<QComboBox>("HolidaysMenu"), spain);
    dialogs.buttons.push_back(DialogButton::Action);
    // Drops earlier messages so that the comparison below sees just what this save reports: one
    // message for settings and name lists together.
    messages.clear();
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    // The staff lists are saved with the settings, and the question has one answer that says
    // both.
    EXPECT_EQ(messages, (std::vector<std::string>{"Preferences saved.\n\n"
                                                  "The VelquinDoctors, VelquinResidents and "
                                                  "VelquinPlanners name lists have been "
                                                  "successfully updated."}));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The raw bytes are searched, so a password would be noticed under whatever key it stood.
    EXPECT_FALSE(bytes.contains("db secret"));
    EXPECT_FALSE(bytes.contains("mail secret"));
    EXPECT_EQ(secrets->entries[kDatabasePasswordEntry], "db secret");
    EXPECT_EQ(secrets->entries[kSmtpPasswordEntry], "mail secret");

    // Read back: the saved settings, passwords from the store.
    gPrefs.Init();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.holidays, "Canada");
    EXPECT_EQ(gPrefs.databasePassword, "db secret");
    EXPECT_EQ(gPrefs.smtpPassword, "mail secret");
}

TEST_F(Dialog, SavePreferencesWritesTheFileAndCancelStillRestores) {
    // Called for its side effect: it creates the preferences file that SaveButton then replaces.
    ASSERT_FALSE(LoadPreferences());
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    gui::TypeInto(w->Control<QLineEdit>("clinicName"), "Saved Clinic");
    messages.clear();
    Press(w->Control<QPushButton>("SaveButton"));
    EXPECT_EQ(messages, (std::vector<std::string>{"Preferences saved.\n\n"
                                                  "The VelquinDoctors, VelquinResidents and "
                                                  "VelquinPlanners name lists have been "
                                                  "successfully updated."}));
    // Saving stamps the settings with the running program's version and the label follows at once.
    // The expected text is built from the digits of AppVersionWord(), so 182 would give "1.8.2"
    // and the test needs no change for a new release.
    EXPECT_EQ(w->Control<QLabel>("VersionText")->text().toStdString(),
              std::to_string(AppVersionWord() / 100) + "." +
                  std::to_string(AppVersionWord() / 10 % 10) + "." +
                  std::to_string(AppVersionWord() % 10));
    // Cancel goes back to the copy made at opening, even when a save came in between. Memory and
    // file differ on purpose from here on, until the load below brings the saved name back.
    Press(w->Control<QPushButton>("CancelButton"));
    // The running program is back at the settings of the opening; the file keeps the save.
    EXPECT_EQ(gPrefs.clinicName, "");
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.clinicName, "Saved Clinic");
}

TEST_F(Dialog, AFailedSaveIsReportedAndOKAsksAgain) {
    // No preferences file to replace: the save fails.
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    gui::ChoosePopupRow(w->Control<QComboBox>("HolidaysMenu"), 0);
    messages.clear();
    Press(w->Control<QPushButton>("SaveButton"));
    ASSERT_EQ(messages.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this checks the heading and
    // leaves the reason after it free.
    EXPECT_EQ(messages[0].rfind("An error occurred while saving Preferences.\n\n", 0), 0u)
        << messages[0];
    // The mark for unsaved changes may be cleared only by a save that worked. It is still set
    // here, so OK asks and the user gets another chance to keep the new holiday set.
    EXPECT_TRUE(w->PrefsChanged());
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// --- Holidays and the standard week -------------------------------------------------------------

class HolidayFolder : public PrefsDialogTest {
protected:
    // Replaces the holiday sets with a known mixture. The base SetUp has to run first because it
    // provides gPrefs.dataFolder. Of the entries made, only Spain.txt and Chile.TXT count as sets:
    // "Old.txt" is a directory despite its name, ".hidden.txt" is hidden and "notes.doc" has the
    // wrong ending.
    void SetUp() override {
        PrefsDialogTest::SetUp();
        folder = std::filesystem::path(gPrefs.dataFolder) / "VelquinHolidays";
        std::filesystem::remove_all(folder);
        // Creates the holidays folder along with the directory inside it, so the files below have
        // a place to go.
        std::filesystem::create_directories(folder / "Old.txt");
        for (const char* name : {"Spain.txt", ".hidden.txt", "notes.doc", "Chile.TXT"}) {
            std::ofstream(folder / name) << "\n";
        }
    }
    QStringList Rows(VelquinPrefsWndw1* w) {
        QStringList rows;
        for (int i = 0; i < w->Control<QComboBox>("HolidaysMenu")->count(); ++i) {
            rows << w->Control<QComboBox>("HolidaysMenu")->itemText(i);
        }
        return rows;
    }
    std::filesystem::path folder;
};

TEST_F(HolidayFolder, MenuListsTheSetsAfterNoneAndSelectsTheStoredOne) {
    // A dialog that is constructed but not opened has an empty menu: the rows are filled in on
    // opening, which lets the folder change between two openings.
    EXPECT_EQ(VelquinPrefsWndw1(nullptr).Control<QComboBox>("HolidaysMenu")->count(), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"spain", "Spain"}, {"CHILE", "Chile"}, {"Gone", "none"}, {"none", "none"}};
    for (const auto& [stored, selected] : cases) {
        SCOPED_TRACE(stored);
        gPrefs.holidays = stored;
        VelquinPrefsWndw1* w = Opened();
        EXPECT_EQ(Rows(w), QStringList({"none", "Chile", "Spain"}));
        EXPECT_EQ(w->Control<QComboBox>("HolidaysMenu")->currentText(), selected);
        // The label shows the stored name even when no file has it.
        EXPECT_EQ(w->Control<QLabel>("HolidaysText")->text(), stored);
        Press(w->Control<QPushButton>("CancelButton"));
        EXPECT_EQ(gPrefs.holidays, stored);
    }
    // No holidays folder: the row "none" alone.
    std::filesystem::remove_all(folder);
    VelquinPrefsWndw1* w = Opened();
    EXPECT_EQ(Rows(w), QStringList({"none"}));
}

TEST_F(HolidayFolder, TheWeekKeepsOneDayAndTheDaysPerWeekStandAlone) {
    gPrefs.dayEnabled = {false, false, false, true, false, false, false};
    gPrefs.TxDaysPerWk = 5;
    VelquinPrefsWndw1* w = Opened();
    ShowPage(w, 6);
    // Box 3 is the only day left, and a week without a treatment day is not allowed. Clearing it
    // brings back Monday to Friday in the settings and in the boxes, which the loop below checks
    // one by one.
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(3)).c_str()));
    gui::Settle();
    const std::array<bool, 7> mondayToFriday{false, true, true, true, true, true, false};
    EXPECT_EQ(gPrefs.dayEnabled, mondayToFriday);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(w->Control<QCheckBox>(("daybox" + std::to_string(k)).c_str())->isChecked(),
                  mondayToFriday[std::size_t(k)])
            << k;
    }
    // With five days on, clearing one is an ordinary change: Monday goes and four remain, with no
    // return to the default week.
    gui::Click(w->Control<QCheckBox>(("daybox" + std::to_string(1)).c_str()));
    gui::Settle();
    EXPECT_FALSE(gPrefs.dayEnabled[1]);
    // Seven days a week with four weekdays: accepted as it is.
    gui::ChoosePopupRow(w->Control<QComboBox>("TxDaysPerWkMenu"), 6);
    EXPECT_EQ(gPrefs.TxDaysPerWk, 7);
    EXPECT_EQ(gPrefs.CalcEnabledDays(), 4);
    // Neither the week nor the days per week counts as a change worth the save question; only a
    // newly chosen holiday set does.
    EXPECT_FALSE(w->PrefsChanged());
    EXPECT_EQ(beeps, 0);
}

} // namespace

namespace {

// Each page list row shows its picture above its name, in the row's own 64 pixels.
TEST_F(Dialog, PageRowsShowTheirPictureAndName) {
    VelquinPrefsWndw1* w = Opened();
    // The viewport is grabbed, not the list itself, because visualItemRect gives viewport
    // coordinates; with the list's frame in the picture the rows would be shifted against it.
    const QImage image = w->Control<QListWidget>("ListBox1")->viewport()->grab().toImage();
    for (int row = 0; row < 7; ++row) {
        const QRect r = w->Control<QListWidget>("ListBox1")
                            ->visualItemRect(w->Control<QListWidget>("ListBox1")->item(row));
        EXPECT_EQ(r.height(), 64) << row;
        // Something darker than the background in the picture's band and in the text's band.
        const auto inked = [&](int top, int bottom) {
            for (int y = r.top() + top; y < r.top() + bottom; ++y) {
                for (int x = r.left() + 20; x < r.left() + 118; ++x) {
                    if (qGray(image.pixel(x, y)) < 140) {
                        return true;
                    }
                }
            }
            return false;
        };
        EXPECT_TRUE(inked(8, 40)) << "picture of row " << row;
        EXPECT_TRUE(inked(44, 62)) << "name of row " << row;
    }
}

// Writes a picture of every page into VELQUIN_SCREENSHOT_DIR when it is set, for review.
// A folder field left blank names, greyed, the folder or file the program uses for it; the
// setting itself stays blank, so the default goes on following the data folder.
TEST_F(Dialog, BlankFolderFieldsNameTheFoldersInUse) {
    // The folder settings are blanked before opening, since the test setup may have filled them
    // and a field with text does not show its placeholder.
    gPrefs.dataFolder.clear();
    gPrefs.patientsFolder.clear();
    gPrefs.databaseFile.clear();
    VelquinPrefsWndw1* w = Opened();
    const QString data = QString::fromStdString(GetDataFolder().string());
    // If this folder were empty, a field without a placeholder would match it and the comparison
    // would prove nothing.
    ASSERT_FALSE(data.isEmpty());
    const struct {
        const char* field;
        QString inUse;
    } cases[] = {
        {"dataFolder", data},
        {"patientsFolder", QDir(data).filePath("VelquinPatients")},
        {"databaseFile", QDir(data).filePath("VelquinDatabase.sqlite")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto* field = w->Control<QPlainTextEdit>(c.field);
        // The path may appear only as the placeholder. As real text it would be read back on OK
        // and fix the folder, which the last three checks rule out.
        EXPECT_EQ(field->toPlainText(), "");
        EXPECT_EQ(field->placeholderText(), c.inUse);
    }
    ShowPage(w, 6);
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        w->grab().save(folder + "/prefs-folders-in-use.png");
    }
    Press(w->Control<QPushButton>("OKButton"));
    EXPECT_EQ(gPrefs.dataFolder, "");
    EXPECT_EQ(gPrefs.patientsFolder, "");
    EXPECT_EQ(gPrefs.databaseFile, "");
}

TEST_F(Dialog, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    // Without the variable the test reports itself as skipped, so ordinary runs write no files.
    // The folder must already exist: saving a picture does not create it, and a failed save counts
    // as a test failure.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    VelquinPrefsWndw1* w = Opened();
    for (int page = 0; page < 7; ++page) {
        ShowPage(w, page);
        EXPECT_TRUE(w->grab().save(folder + QString("/prefs-page-%1.png").arg(page)));
    }
}

} // namespace
