// The field-input layer on a small window of its own: what counts as the user's input, how long
// a dirty flag lives, what a numeric field refuses, and that a failing handler is shown rather
// than escaping into the event loop.
#include "AlertRecorder.h"
#include "GuiInput.h"

#include "kit/FieldInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// One window with a field, a text area, a check box, two radio buttons and a popup menu, wired
// the way the program's windows wire theirs: each handler acts only while its flag is set and
// clears it, and counts the edits it took.
class FieldInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        field_ = new QLineEdit(window_.get());
        field_->setGeometry(10, 10, 100, 20);
        area_ = new QPlainTextEdit(window_.get());
        area_->setGeometry(10, 40, 200, 60);
        box_ = new QCheckBox(QStringLiteral("Box"), window_.get());
        box_->setGeometry(10, 110, 80, 20);
        radios_ = new QWidget(window_.get());
        radios_->setGeometry(100, 110, 200, 20);
        first_ = new QRadioButton(QStringLiteral("One"), radios_);
        first_->setGeometry(0, 0, 60, 20);
        second_ = new QRadioButton(QStringLiteral("Two"), radios_);
        second_->setGeometry(70, 0, 60, 20);
        menu_ = new QComboBox(window_.get());
        menu_->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        menu_->setGeometry(10, 140, 80, 20);

        input_ = new FieldInput(window_.get(), "The test window");
        const auto sets = &FieldInput::Marks;
        input_->TextField(field_, &fieldDirty_, sets(fieldDirty_),
                          FieldInput::MarksKey(fieldDirty_),
                          [this] { Take(fieldDirty_, fieldEdits_); });
        input_->TextArea(area_, &areaDirty_, {}, {}, [this] { Take(areaDirty_, areaEdits_); });
        input_->Button(box_, &boxDirty_, sets(boxDirty_), [this] { Take(boxDirty_, boxEdits_); });
        input_->Button(first_, &firstDirty_, sets(firstDirty_),
                       [this] { Take(firstDirty_, radioEdits_); });
        input_->Button(second_, &secondDirty_, sets(secondDirty_),
                       [this] { Take(secondDirty_, radioEdits_); });
        input_->PopupMenu(menu_, &menuDirty_, sets(menuDirty_),
                          [this] { Take(menuDirty_, menuEdits_); });
        window_->show();
    }

    static void Take(bool& flag, int& edits) {
        if (flag) {
            flag = false;
            ++edits;
        }
    }

    bool AnyFlag() const {
        return fieldDirty_ || areaDirty_ || boxDirty_ || firstDirty_ || secondDirty_ || menuDirty_;
    }

    AlertRecorder alerts_;
    std::unique_ptr<QWidget> window_;
    QLineEdit* field_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    QCheckBox* box_ = nullptr;
    QWidget* radios_ = nullptr;
    QRadioButton* first_ = nullptr;
    QRadioButton* second_ = nullptr;
    QComboBox* menu_ = nullptr;
    FieldInput* input_ = nullptr;
    bool fieldDirty_ = false, areaDirty_ = false, boxDirty_ = false, firstDirty_ = false,
         secondDirty_ = false, menuDirty_ = false;
    int fieldEdits_ = 0, areaEdits_ = 0, boxEdits_ = 0, radioEdits_ = 0, menuEdits_ = 0;
};

TEST_F(FieldInputTest, AProgramWriteIsNeverAnEdit) {
    field_->setText(QStringLiteral("written"));
    area_->setPlainText(QStringLiteral("written"));
    box_->setChecked(true);
    second_->setChecked(true);
    menu_->setCurrentIndex(2);
    gui::Settle();
    EXPECT_EQ(fieldEdits_ + areaEdits_ + boxEdits_ + radioEdits_ + menuEdits_, 0);
    EXPECT_FALSE(AnyFlag());
}

TEST_F(FieldInputTest, KeyboardMouseAndPasteAreTheUsersInput) {
    gui::TypeInto(field_, QStringLiteral("ab"));
    EXPECT_EQ(field_->text(), "ab");
    EXPECT_EQ(fieldEdits_, 2);
    // A paste from the keyboard, and an undo that comes without a key of its own.
    gui::Paste(field_, QStringLiteral("cd"));
    EXPECT_EQ(field_->text(), "abcd");
    EXPECT_EQ(fieldEdits_, 3);
    gui::Settle();
    field_->undo();
    EXPECT_EQ(fieldEdits_, 4);

    gui::TypeInto(area_, QStringLiteral("x"));
    gui::Paste(area_, QStringLiteral("yz"));
    EXPECT_EQ(area_->toPlainText(), "xyz");
    EXPECT_EQ(areaEdits_, 2);

    gui::Click(box_);
    EXPECT_EQ(boxEdits_, 1);
    gui::KeyClick(box_, Qt::Key_Space);
    EXPECT_EQ(boxEdits_, 2);

    // An arrow key in a radio set acts for the neighbour it selects.
    gui::Click(first_);
    EXPECT_EQ(radioEdits_, 1);
    window_->activateWindow();
    first_->setFocus();
    gui::Settle();
    gui::KeyClick(first_, Qt::Key_Right);
    EXPECT_TRUE(second_->isChecked());
    EXPECT_EQ(radioEdits_, 2);

    gui::ChoosePopupRow(menu_, 1);
    EXPECT_EQ(menuEdits_, 1);
    gui::Settle();
    EXPECT_FALSE(AnyFlag());
}

// Enter and Space click a command button, a push button and a tool button alike, each once, as
// the user's input; Enter leaves a check box as it was, and a disabled button does nothing.
TEST_F(FieldInputTest, EnterAndSpaceClickACommandButton) {
    auto* push = new QPushButton(QStringLiteral("Go"), window_.get());
    auto* tool = new QToolButton(window_.get());
    tool->setText(QStringLiteral("Open"));
    tool->setFocusPolicy(Qt::TabFocus);
    bool pushDirty = false;
    int pushClicks = 0;
    int toolClicks = 0;
    input_->Button(push, &pushDirty, FieldInput::Marks(pushDirty),
                   [&] { pushClicks += pushDirty ? 1 : 100; });
    input_->Button(tool, nullptr, {}, [&] { ++toolClicks; });
    push->show();
    tool->show();
    window_->activateWindow();
    ASSERT_TRUE(gui::WaitActive(window_.get()));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, {}}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        pushClicks = toolClicks = 0;
        push->setFocus();
        gui::KeyClick(push, k.key, k.modifiers);
        gui::Settle();
        EXPECT_EQ(pushClicks, 1) << "once, with the flag of the user's input set";
        tool->setFocus();
        gui::KeyClick(tool, k.key, k.modifiers);
        gui::Settle();
        EXPECT_EQ(toolClicks, 1);
        EXPECT_FALSE(pushDirty);
    }
    // Ctrl+Return is not the button's.
    push->setFocus();
    pushClicks = 0;
    gui::KeyClick(push, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pushClicks, 0);
    push->setEnabled(false);
    gui::KeyClick(push, Qt::Key_Return);
    EXPECT_EQ(pushClicks, 0);

    box_->setFocus();
    const bool checked = box_->isChecked();
    gui::KeyClick(box_, Qt::Key_Return);
    gui::Settle();
    EXPECT_EQ(box_->isChecked(), checked);
    EXPECT_EQ(boxEdits_, 0);
}

TEST_F(FieldInputTest, AFlagNeverOutlivesItsInput) {
    // Presses and keys that change nothing still set their flags ...
    gui::Press(field_);
    gui::Release(field_);
    gui::KeyClick(field_, Qt::Key_Left);
    // A press on the box that is let go beside it clicks nothing.
    gui::Press(box_);
    gui::Release(box_, QPoint(box_->width() + 5, 5));
    gui::Press(menu_);
    menu_->hidePopup();
    EXPECT_TRUE(fieldDirty_);
    // ... until the input's events are handled; then a write from the program is no edit.
    gui::Settle();
    EXPECT_FALSE(AnyFlag());
    field_->setText(QStringLiteral("from the program"));
    box_->click();
    box_->setChecked(false);
    EXPECT_EQ(fieldEdits_, 0);
    EXPECT_EQ(boxEdits_, 0);
}

// The windows among a control's children: a popup menu's list, once the menu has made it.
int ListWindows(const QWidget* control) {
    int windows = 0;
    for (const QObject* child : control->children()) {
        windows += child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow() ? 1 : 0;
    }
    return windows;
}

// Wiring a popup menu does not make its list (a window, made by Qt when it is first needed);
// the list made later, at the press that opens it, still ends the choice when it closes.
TEST_F(FieldInputTest, APopupMenusListIsWiredWhenTheMenuMakesIt) {
    auto* late = new QComboBox(window_.get());
    late->addItems({QStringLiteral("x"), QStringLiteral("y")});
    late->setGeometry(100, 160, 80, 20);
    late->show();
    bool dirty = false;
    input_->PopupMenu(late, &dirty, FieldInput::Marks(dirty), [] {});
    EXPECT_EQ(ListWindows(late), 0);

    gui::Press(late);
    EXPECT_EQ(ListWindows(late), 1);
    EXPECT_TRUE(dirty);
    gui::Settle();
    EXPECT_TRUE(dirty); // the list is open: the choice goes on
    late->hidePopup();
    gui::Settle();
    EXPECT_FALSE(dirty);
}

// A popup menu wired without a flag of its own still acts on a choice, and its press and the
// closing of its list touch no flag.
TEST_F(FieldInputTest, APopupMenuWithoutAFlagActsOnChoicesAlone) {
    auto* plain = new QComboBox(window_.get());
    plain->addItems({QStringLiteral("x"), QStringLiteral("y")});
    plain->setGeometry(100, 140, 80, 20);
    plain->show();
    int choices = 0;
    input_->PopupMenu(plain, nullptr, {}, [&choices] { ++choices; });
    gui::Press(plain);
    plain->hidePopup();
    gui::Settle();
    gui::ChoosePopupRow(plain, 1);
    gui::Settle();
    EXPECT_EQ(choices, 1);
    plain->setCurrentIndex(0);
    gui::Settle();
    EXPECT_EQ(choices, 1);
    EXPECT_FALSE(AnyFlag());
}

TEST_F(FieldInputTest, AHandlersFailureIsCaughtAndShown) {
    auto* failing = new QLineEdit(window_.get());
    bool dirty = false;
    int runs = 0;
    input_->TextField(
        failing, &dirty, {}, [](const QKeyEvent&) -> bool { throw 7; },
        [&runs] {
            ++runs;
            throw std::runtime_error("no room left");
        });
    gui::Paste(failing, QStringLiteral("1"));
    ASSERT_EQ(alerts_.messages.size(), 2u);
    EXPECT_EQ(alerts_.messages[0],
              "The test window could not complete KeyDown because of an unexpected error.");
    EXPECT_EQ(alerts_.messages[1], "The test window could not complete TextChange: no room left");
    // The window goes on: the failing key was let through, and the other controls still work.
    EXPECT_EQ(failing->text(), "1");
    EXPECT_EQ(runs, 1);
    gui::TypeInto(field_, QStringLiteral("ok"));
    EXPECT_EQ(fieldEdits_, 2);
}

TEST_F(FieldInputTest, TheTextAreasContextMenuIsInputForExactlyAsLongAsItRuns) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The menu runs modally; its Paste is chosen once it is up.
    gui::ModalOptions popup;
    popup.find = [] { return QApplication::activePopupWidget(); };
    const QPoint at = area_->viewport()->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, area_->viewport()->mapToGlobal(at));
    EXPECT_TRUE(gui::AnswerModal<QMenu>(
        [&] { QApplication::sendEvent(area_->viewport(), &request); },
        [](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste"))) {
                    action->trigger();
                    menu.close();
                    return;
                }
            }
            ADD_FAILURE() << "no Paste in the context menu";
            menu.close();
        },
        popup));
    EXPECT_EQ(area_->toPlainText(), "pasted");
    EXPECT_EQ(areaEdits_, 1);
    EXPECT_FALSE(areaDirty_);
}

// A field wired for the user's own edits: its handler runs for a typed key, a paste and an
// undo, never for a write from the program, and it needs no flag; its key filter refuses what a
// number cannot hold; a failing handler is reported like any other.
TEST_F(FieldInputTest, AnEditFieldRunsForTheUsersEditsAloneAndRefusesWhatItsFilterRefuses) {
    auto* number = new QLineEdit(window_.get());
    number->setGeometry(10, 170, 100, 20);
    number->show();
    std::vector<QString> seen;
    input_->EditField(number, FieldInput::NumericKeys(NumericKeyKind::Decimal),
                      [&] { seen.push_back(number->text()); });
    number->setText(QStringLiteral("1"));
    gui::Settle();
    EXPECT_TRUE(seen.empty());
    gui::TypeInto(number, QStringLiteral("2x."));
    EXPECT_EQ(number->text(), "2.");
    EXPECT_EQ(seen, (std::vector<QString>{"2", "2."}));
    EXPECT_EQ(alerts_.beeps, 1); // the x
    gui::Paste(number, QStringLiteral("5"));
    gui::Settle();
    number->undo();
    EXPECT_EQ(seen, (std::vector<QString>{"2", "2.", "2.5", "2."}));

    auto* failing = new QLineEdit(window_.get());
    input_->EditField(failing, {}, [] { throw std::runtime_error("disk full"); });
    failing->setText(QStringLiteral("quiet"));
    gui::Paste(failing, QStringLiteral("!"));
    ASSERT_EQ(alerts_.messages.size(), 1u);
    EXPECT_EQ(alerts_.messages[0], "The test window could not complete TextChange: disk full");
}

// The dirty-flag adapters: a press or a key marks the flag and goes through; the numeric key
// refuses, with one beep, what its kind cannot hold, and marks the flag all the same.
TEST_F(FieldInputTest, TheDirtyFlagAdaptersMarkTheFlagAndLetTheInputThrough) {
    bool flag = false;
    EXPECT_FALSE(FieldInput::Marks(flag)(3, 4));
    EXPECT_TRUE(flag);
    const QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    const QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    struct Case {
        const QKeyEvent* key;
        std::optional<NumericKeyKind> kind;
        bool refused;
    };
    const Case cases[] = {
        {&letter, std::nullopt, false},
        {&digit, NumericKeyKind::Integer, false},
        {&letter, NumericKeyKind::Decimal, true},
        {&minus, NumericKeyKind::Decimal, true},
        {&minus, NumericKeyKind::SignedDecimal, false},
    };
    int beeps = 0;
    for (const Case& c : cases) {
        flag = false;
        const FieldInput::KeyDown down =
            c.kind ? FieldInput::MarksKey(flag, *c.kind) : FieldInput::MarksKey(flag);
        EXPECT_EQ(down(*c.key), c.refused) << c.key->text().toStdString();
        EXPECT_TRUE(flag);
        beeps += c.refused ? 1 : 0;
        if (c.kind) {
            EXPECT_EQ(FieldInput::NumericKeys(*c.kind)(*c.key), c.refused);
            beeps += c.refused ? 1 : 0;
        }
    }
    EXPECT_EQ(alerts_.beeps, beeps);
}

// A connected signal's handler runs guarded and is given the signal's arguments when it takes
// them.
TEST_F(FieldInputTest, AConnectedHandlerIsGivenTheSignalsArgumentsAndRunsGuarded) {
    int row = -1;
    int plain = 0;
    input_->Connect(menu_, &QComboBox::activated, "menu_Change", [&](int chosen) { row = chosen; });
    input_->Connect(menu_, &QComboBox::activated, "menu_Count", [&] { ++plain; });
    input_->Connect(menu_, &QComboBox::activated, "menu_Fail",
                    [](int) { throw std::runtime_error("no such row"); });
    gui::ChoosePopupRow(menu_, 2);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(plain, 1);
    ASSERT_EQ(alerts_.messages.size(), 1u);
    EXPECT_EQ(alerts_.messages[0], "The test window could not complete menu_Fail: no such row");
}

// A numeric field refuses a key, a paste or a drop whole when it can never become its number:
// one beep, the text as it was, and no text change reaches the window.
struct NumericCase {
    NumericKeyKind kind;
    double largest;
    bool paste; // else typed key by key
    const char* input;
    const char* shown;
    int beeps;
};

class NumericFieldTest : public FieldInputTest,
                         public ::testing::WithParamInterface<NumericCase> {};

TEST_P(NumericFieldTest, RefusedInputBeepsAndLeavesTheTextAsItWas) {
    const NumericCase& c = GetParam();
    input_->NumericField(field_, c.kind, c.largest);
    field_->setText(QStringLiteral("2"));
    field_->selectAll();
    int changes = 0;
    QObject::connect(field_, &QLineEdit::textChanged, [&changes] { ++changes; });
    const QString text = QString::fromLatin1(c.input);
    if (c.paste) {
        gui::Paste(field_, text);
    } else {
        gui::Type(field_, text);
    }
    EXPECT_EQ(field_->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(alerts_.beeps, c.beeps);
    if (QString::fromLatin1(c.shown) == "2") {
        EXPECT_EQ(changes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NumericFieldTest,
    ::testing::Values(
        // Decimal, up to 999 (the RBE field).
        NumericCase{NumericKeyKind::Decimal, 999, false, "1.5", "1.5", 0},
        // A typed comma is the decimal point; a pasted one may be a thousands separator and is
        // refused with the paste.
        NumericCase{NumericKeyKind::Decimal, 999, false, "1,5", "1.5", 0},
        NumericCase{NumericKeyKind::Decimal, 999, true, "1,5", "2", 1},
        NumericCase{NumericKeyKind::Decimal, 999, true, "1.5", "1.5", 0},
        // "e" beeps, and so does every key typed after it: the field keeps the "1" typed
        // before it and never makes 1308 or 130 of the keys on either side.
        NumericCase{NumericKeyKind::Decimal, 999, false, "1e308", "1", 4},
        // A space or a point grouping thousands: never 1000 or 100 without a word.
        NumericCase{NumericKeyKind::Decimal, 999, false, "1 000", "1", 4},
        // Above the largest: the digit that makes it is refused, and the keys after it.
        NumericCase{NumericKeyKind::Decimal, 999, false, "99990", "999", 2},
        NumericCase{NumericKeyKind::Decimal, 999, true, "1e308", "2", 1},
        NumericCase{NumericKeyKind::Decimal, 999, true, "-3", "2", 1},
        NumericCase{NumericKeyKind::Decimal, 999, true, " 12", "2", 1},
        NumericCase{NumericKeyKind::Decimal, 999, true, "999", "999", 0},
        NumericCase{NumericKeyKind::Decimal, 999, true, "999.01", "2", 1},
        // Too large to be finite: never taken, never shown as 0.
        NumericCase{NumericKeyKind::Decimal, 1e308, true,
                    "1000000000000000000000000000000000000000000000000000000000000000000000000000"
                    "0000000000000000000000000000000000000000000000000000000000000000000000000000"
                    "0000000000000000000000000000000000000000000000000000000000000000000000000000"
                    "0000000000000000000000000000000000000000000000000000000000000000000000000000"
                    "00000000000000",
                    "2", 1},
        // A text on its way to a number is the parser's to judge.
        NumericCase{NumericKeyKind::Decimal, 999, false, "1.2.", "1.2.", 0},
        // Whole numbers, up to 999 fractions.
        NumericCase{NumericKeyKind::Integer, 999, false, "3.75", "3", 3},
        NumericCase{NumericKeyKind::Integer, 999, false, "1.000", "1", 4},
        NumericCase{NumericKeyKind::Integer, 999, true, "3.75", "2", 1},
        NumericCase{NumericKeyKind::Integer, 999, false, "1000", "100", 1},
        NumericCase{NumericKeyKind::Integer, 999, true, "30", "30", 0},
        // Signed decimals take the minus sign.
        NumericCase{NumericKeyKind::SignedDecimal, 10, false, "-0.169x", "-0.169", 1},
        NumericCase{NumericKeyKind::SignedDecimal, 10, true, "-0.169", "-0.169", 0},
        NumericCase{NumericKeyKind::SignedDecimal, 10, true, "+1", "2", 1}));

// A refused key holds the typing up only until the user edits the text otherwise: a cursor
// key, a click, a deletion or leaving the field lets the next key in.
TEST_F(FieldInputTest, ARefusedKeyHoldsTheTypingUpUntilTheTextIsEditedOtherwise) {
    input_->NumericField(field_, NumericKeyKind::Integer, 999);
    field_->setFocus();
    field_->clear();
    gui::Type(field_, QStringLiteral("2.5"));
    EXPECT_EQ(field_->text(), "2");
    EXPECT_EQ(alerts_.beeps, 2);
    QTest::keyClick(field_, Qt::Key_End);
    gui::Type(field_, QStringLiteral("0"));
    EXPECT_EQ(field_->text(), "20");

    gui::Type(field_, QStringLiteral("x7"));
    EXPECT_EQ(field_->text(), "20");
    EXPECT_EQ(alerts_.beeps, 4);
    QTest::keyClick(field_, Qt::Key_Backspace);
    gui::Type(field_, QStringLiteral("5"));
    EXPECT_EQ(field_->text(), "25");

    // A held key (Shift, for a character on a shifted key) is no edit of its own.
    gui::Type(field_, QStringLiteral("x"));
    QTest::keyClick(field_, Qt::Key_Shift);
    gui::Type(field_, QStringLiteral("1"));
    EXPECT_EQ(field_->text(), "25");

    // A refused paste holds nothing up; the next typed key is judged on its own.
    QTest::keyClick(field_, Qt::Key_End);
    gui::Paste(field_, QStringLiteral("x"));
    const int beeps = alerts_.beeps;
    gui::Type(field_, QStringLiteral("1"));
    EXPECT_EQ(field_->text(), "251");
    EXPECT_EQ(alerts_.beeps, beeps);
}

} // namespace
