#include "kit/FieldInput.h"

#include "base/UserAlerts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A popup menu's list, if the menu has made it yet: the one window among the menu's children.
QWidget* ExistingPopupList(const QComboBox* menu) {
    for (QObject* child : menu->children()) {
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) {
            return static_cast<QWidget*>(child);
        }
    }
    return nullptr;
}

// A control wired without a dirty flag of its own (nullptr) has none to set or clear.
std::vector<bool*> FlagList(bool* flag) {
    return flag ? std::vector<bool*>{flag} : std::vector<bool*>{};
}

bool IsComboKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        // Typing a letter selects the row it begins.
        return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

// Return or Enter, alone, on an enabled button that is not a check box or a radio button.
bool PressesOnEnter(const QWidget* control, const QKeyEvent& key) {
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !button->isCheckable() && button->isEnabled() && !key.isAutoRepeat() &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           !(key.modifiers() & ~Qt::KeypadModifier);
}

// A key that writes a character into a line edit (not a command, not a control key).
bool InsertsText(const QKeyEvent& key) {
    if (key.text().isEmpty() || key.text().at(0).unicode() < 0x20 ||
        key.text().at(0).unicode() == 0x7F ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    return !key.matches(QKeySequence::Paste) && !key.matches(QKeySequence::Undo);
}

// A key that neither writes nor edits: a modifier held down on its own.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Judges every change the user makes to a numeric field's text as a whole: Qt undoes a change
// that this calls Invalid and reports it through inputRejected. Only text that can never become
// the field's number is Invalid; text on its way to one ("", ".", "1.2.") is left to the field's
// parser.
class NumericTextValidator : public QValidator {
public:
    NumericTextValidator(NumericKeyKind kind, double largest, QObject* parent)
        : QValidator(parent), kind_(kind), largest_(largest) {}

    State validate(QString& text, int&) const override {
        return NumericTextRefused(text, kind_, largest_) ? Invalid : Acceptable;
    }

    double Largest() const { return largest_; }

private:
    NumericKeyKind kind_;
    double largest_;
};

} // namespace

FieldInput::FieldInput(QWidget* window, std::string caption)
    : QObject(window), caption_(std::move(caption)) {}

FieldInput::~FieldInput() = default;

void FieldInput::ShowFailure(const char* handler, const char* reason) {
    const std::string text =
        reason ? caption_ + " could not complete " + handler + ": " + reason
               : caption_ + " could not complete " + handler + " because of an unexpected error.";
    try {
        ShowMessage(text);
    } catch (...) {
        // Nothing more can be said; the event loop must go on.
    }
}

void FieldInput::WirePopupList(QComboBox* menu, QWidget* list) {
    const auto found = wiring_.constFind(menu);
    if (found == wiring_.constEnd() || !found->popupMenu) {
        return;
    }
    const std::vector<bool*> flags = found->flags;
    WiringOf(menu, list).flags = flags;
}

FieldInput::Wiring& FieldInput::WiringOf(QWidget* control, QWidget* source) {
    QWidget* watched = source ? source : control;
    auto found = wiring_.find(watched);
    if (found == wiring_.end()) {
        Wiring wiring;
        wiring.control = control;
        found = wiring_.insert(watched, wiring);
        watched->installEventFilter(this);
        connect(watched, &QObject::destroyed, this, [this, watched] {
            wiring_.remove(watched);
            lastPress_.remove(watched);
        });
    }
    return *found;
}

void FieldInput::TextField(QLineEdit* field, bool* flag, MouseDown mouseDown, KeyDown keyDown,
                           Handler textChange) {
    Wiring& wiring = WiringOf(field);
    wiring.flags = FlagList(flag);
    wiring.mouseDown = [this, run = std::move(mouseDown)](int x, int y) {
        return run && Guarded("MouseDown", [&] { return run(x, y); });
    };
    wiring.keyDown = [this, run = std::move(keyDown)](const QKeyEvent& key) {
        return run && Guarded("KeyDown", [&] { return run(key); });
    };
    // Pasting, dropping and undoing edit the text without a key of their own.
    connect(field, &QLineEdit::textEdited, this, [flag] { *flag = true; });
    Connect(field, &QLineEdit::textChanged, "TextChange", std::move(textChange));
}

void FieldInput::EditField(QLineEdit* field, KeyDown keyDown, Handler edited) {
    Wiring& wiring = WiringOf(field);
    if (keyDown) {
        wiring.keyDown = [this, run = std::move(keyDown)](const QKeyEvent& key) {
            return Guarded("KeyDown", [&] { return run(key); });
        };
    }
    Connect(field, &QLineEdit::textEdited, "TextChange", std::move(edited));
}

FieldInput::MouseDown FieldInput::Marks(bool& flag) {
    return [&flag](int, int) {
        flag = true;
        return false;
    };
}

FieldInput::KeyDown FieldInput::MarksKey(bool& flag) {
    return [&flag](const QKeyEvent&) {
        flag = true;
        return false;
    };
}

FieldInput::KeyDown FieldInput::MarksKey(bool& flag, NumericKeyKind kind) {
    return [&flag, kind](const QKeyEvent& key) {
        flag = true;
        return NumericKeyRefused(key, kind);
    };
}

FieldInput::KeyDown FieldInput::NumericKeys(NumericKeyKind kind) {
    return [kind](const QKeyEvent& key) { return NumericKeyRefused(key, kind); };
}

void FieldInput::TextArea(QPlainTextEdit* area, bool* flag, MouseDown mouseDown, KeyDown keyDown,
                          Handler textChange) {
    // A text area's presses land on its viewport, its keys on the area itself.
    for (QWidget* source : {static_cast<QWidget*>(area), area->viewport()}) {
        Wiring& wiring = WiringOf(area, source);
        wiring.flags = FlagList(flag);
        wiring.textArea = true;
        wiring.mouseDown = [this, flag, mouseDown](int x, int y) {
            *flag = true;
            return mouseDown && Guarded("MouseDown", [&] { return mouseDown(x, y); });
        };
        wiring.keyDown = [this, flag, keyDown](const QKeyEvent& key) {
            *flag = true;
            return keyDown && Guarded("KeyDown", [&] { return keyDown(key); });
        };
    }
    Connect(area, &QPlainTextEdit::textChanged, "TextChange", std::move(textChange));
}

void FieldInput::NumericField(QLineEdit* field, NumericKeyKind kind, double largest) {
    WiringOf(field).numericKind = kind;
    WiringOf(field).numeric = true;
    field->setValidator(new NumericTextValidator(kind, largest, field));
    // A number written by the program, or left by the user, is shown from its first digit: a
    // field too narrow for it cuts its end rather than scrolling its leading digits away.
    // A write from the program leaves the field unmodified; the user's typing does not.
    connect(field, &QLineEdit::textChanged, this, [field] {
        if (!field->isModified() && !field->hasFocus()) {
            field->setCursorPosition(0);
        }
    });
    connect(field, &QLineEdit::inputRejected, this, [this, field] {
        Beep();
        // A typed key the value cannot take ("1000" for a largest of 100) holds the typing up
        // as a refused character does; a refused paste or drop does not.
        // The field stands as it will once the key is handled when the key is released.
        if (typedInto_ == field) {
            rejectedWhileTyped_ = field;
        }
    });
}

double FieldInput::LargestNumber(const QLineEdit* field) {
    const auto* numeric = dynamic_cast<const NumericTextValidator*>(field->validator());
    return numeric ? numeric->Largest() : std::numeric_limits<double>::quiet_NaN();
}

void FieldInput::HoldTyping(QObject* field) {
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (edit == nullptr) {
        return;
    }
    refusedTyping_.insert(field, {field, edit->text(), edit->cursorPosition(),
                                  edit->selectionStart(), edit->selectedText().size()});
}

bool FieldInput::TypingHeld(QObject* field) const {
    const auto found = refusedTyping_.constFind(field);
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (found == refusedTyping_.constEnd() || found->field != field || edit == nullptr) {
        return false;
    }
    return edit->text() == found->text && edit->cursorPosition() == found->cursor &&
           edit->selectionStart() == found->selectionStart &&
           edit->selectedText().size() == found->selectionLength;
}

bool FieldInput::ReleaseChangesNothing(QObject* field, const QKeyEvent& release) const {
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (edit == nullptr || pressedKey_.field != field || pressedKey_.key != release.key() ||
        release.isAutoRepeat() || edit->isReadOnly() || !edit->hasFocus() ||
        !pressedKey_.since.isValid()) {
        return false;
    }
    // The field's cursor turns first half a flash after the press (a coarse timer, which may
    // come a twentieth early); until then the cursor shows as the release would show it.
    const int flash = QApplication::cursorFlashTime();
    if (flash <= 0) {
        return true;
    }
    return pressedKey_.since.elapsed() < static_cast<qint64>(flash) / 2 * 8 / 10;
}

void FieldInput::Button(QAbstractButton* button, bool* flag, MouseDown mouseDown, Handler action) {
    Wiring& wiring = WiringOf(button);
    if (flag) {
        wiring.flags = FlagList(flag);
    }
    if (mouseDown) {
        wiring.mouseDown = [this, run = std::move(mouseDown)](int x, int y) {
            return Guarded("MouseDown", [&] { return run(x, y); });
        };
    }
    // clicked comes from the user alone; writing the state from the model sends none.
    Connect(button, &QAbstractButton::clicked, "Action", std::move(action));
}

void FieldInput::PopupMenu(QComboBox* menu, bool* flag, MouseDown mouseDown, Handler change) {
    PopupMenu(menu, FlagList(flag), std::move(mouseDown), std::move(change));
}

void FieldInput::PopupMenu(QComboBox* menu, std::vector<bool*> flags, MouseDown mouseDown,
                           Handler change) {
    Wiring& wiring = WiringOf(menu);
    flags.erase(std::remove(flags.begin(), flags.end(), nullptr), flags.end());
    wiring.flags = std::move(flags);
    wiring.mouseDown = [this, run = std::move(mouseDown)](int x, int y) {
        return run && Guarded("MouseDown", [&] { return run(x, y); });
    };
    // The choice ends when the list closes, whether or not a row was chosen. The menu makes its
    // list (a window of its own) when the list is first needed, not with the menu: the list is
    // wired as the menu makes it ready to show (ChildPolished), or now if it exists already.
    wiring.popupMenu = true;
    if (QWidget* list = ExistingPopupList(menu)) {
        WirePopupList(menu, list);
    }
    // activated comes from the user alone; selecting a row from the model sends none.
    Connect(menu, &QComboBox::activated, "Change", std::move(change));
}

void FieldInput::Watch(QWidget* control, std::vector<bool*> flags, MouseDown mouseDown,
                       QWidget* source, bool clearOnRelease) {
    Wiring& wiring = WiringOf(control, source);
    flags.erase(std::remove(flags.begin(), flags.end(), nullptr), flags.end());
    wiring.flags = std::move(flags);
    wiring.clearOnRelease = clearOnRelease;
    if (mouseDown) {
        wiring.mouseDown = [this, run = std::move(mouseDown)](int x, int y) {
            return Guarded("MouseDown", [&] { return run(x, y); });
        };
    }
}

QPoint FieldInput::LastPress(const QWidget* control) const {
    return lastPress_.value(control);
}

void FieldInput::ClearFlagsAfterInput(QWidget* control) {
    std::vector<bool*> flags;
    for (const Wiring& wiring : std::as_const(wiring_)) {
        if (wiring.control == control) {
            flags.insert(flags.end(), wiring.flags.begin(), wiring.flags.end());
        }
    }
    if (flags.empty()) {
        return;
    }
    QPointer<QWidget> alive(control);
    QTimer::singleShot(0, this, [flags, alive] {
        if (!alive) {
            return;
        }
        if (auto* menu = qobject_cast<QComboBox*>(alive.data())) {
            // A menu that the keyboard opened clears its flags when it closes.
            if (const QWidget* list = ExistingPopupList(menu); list && list->isVisible()) {
                return;
            }
        }
        for (bool* flag : flags) {
            *flag = false;
        }
    });
}

bool FieldInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished) {
        // A popup menu's list, made and about to be shown for the first time.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        auto* menu = qobject_cast<QComboBox*>(watched);
        if (menu && child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) {
            WirePopupList(menu, static_cast<QWidget*>(child));
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::Wheel:
    case QEvent::Hide:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    const auto found = wiring_.constFind(watched);
    if (found == wiring_.constEnd()) {
        return false;
    }
    const Wiring wiring = *found;
    QWidget* control = wiring.control;
    if (watched != control && qobject_cast<QComboBox*>(control)) {
        // The list of a popup menu: the choice ends when it closes, chosen or not.
        if (event->type() == QEvent::Hide) {
            ClearFlagsAfterInput(control);
        }
        return false;
    }
    if (wiring.textArea) {
        if (event->type() == QEvent::ContextMenu) {
            // The menu runs here, so that its paste or cut is input while the flag lasts exactly
            // as long as the menu.
            auto* area = static_cast<QPlainTextEdit*>(control);
            const auto* request = static_cast<QContextMenuEvent*>(event);
            QPointer<QMenu> menu(area->createStandardContextMenu(request->pos()));
            if (!menu) {
                return false;
            }
            for (bool* flag : wiring.flags) {
                *flag = true;
            }
            menu->exec(request->globalPos());
            delete menu.data();
            for (bool* flag : wiring.flags) {
                *flag = false;
            }
            return true;
        }
        if (event->type() == QEvent::Drop) {
            for (bool* flag : wiring.flags) {
                *flag = true;
            }
            ClearFlagsAfterInput(control);
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress) {
        refusedTyping_.remove(control);
    }
    if (event->type() == QEvent::FocusOut && wiring.numeric) {
        // The user has left the number (not only for a menu or another window): it is shown
        // from its first digit again.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, control, [field = static_cast<QLineEdit*>(control)] {
                if (!field->hasFocus()) {
                    field->setCursorPosition(0);
                }
            });
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        QPoint at = mouse->position().toPoint();
        if (watched != control) {
            at = static_cast<QWidget*>(watched)->mapTo(control, at);
        }
        lastPress_.insert(control, at);
        if (wiring.mouseDown && wiring.mouseDown(at.x(), at.y())) {
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (wiring.clearOnRelease && !qobject_cast<QComboBox*>(control)) {
            ClearFlagsAfterInput(control);
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Once a typed key was refused, the keys typed after it are refused too, each with its
        // beep, until the text, the cursor or the selection changes otherwise (the user deletes,
        // moves, pastes, clicks or leaves, or the program writes the field):
        // the digits after a refused " ", "." or "e" would make another number than the one
        // typed ("1 000" or "1.000" giving 1000 or 100).
        const bool inserts = wiring.numeric && InsertsText(*key);
        if (TypingHeld(control)) {
            if (inserts) {
                Beep();
                return true;
            }
            if (!IsModifierKey(key->key())) {
                refusedTyping_.remove(control);
            }
        }
        if (TypeCommaAsPoint(watched, *key, wiring.numericKind)) {
            return true;
        }
        typedInto_ = inserts ? control : nullptr;
        pressedKey_.field = nullptr;
        if (wiring.keyDown) {
            const bool refused = wiring.keyDown(*key);
            ClearFlagsAfterInput(control);
            if (refused && inserts) {
                HoldTyping(control);
            }
            if (!refused && InsertsText(*key)) {
                pressedKey_.field = control;
                pressedKey_.key = key->key();
                pressedKey_.since.start();
            }
            return refused;
        }
        if (PressesOnEnter(control, *key)) {
            // Enter on a command button clicks it, as Space does.
            if (!wiring.mouseDown || !wiring.mouseDown(-1, -1)) {
                static_cast<QAbstractButton*>(control)->click();
            }
            ClearFlagsAfterInput(control);
            return true;
        }
        if (!wiring.mouseDown || key->isAutoRepeat()) {
            break;
        }
        // Keyboard input is user input as much as a click.
        if (qobject_cast<QComboBox*>(control)) {
            if (IsComboKey(*key)) {
                wiring.mouseDown(-1, -1);
                ClearFlagsAfterInput(control);
            }
        } else if (qobject_cast<QRadioButton*>(control) && IsArrowKey(key->key())) {
            // The arrows select a neighbour of the set, which then acts as if clicked.
            for (const Wiring& other : std::as_const(wiring_)) {
                if (qobject_cast<QRadioButton*>(other.control) &&
                    other.control->parentWidget() == control->parentWidget() && other.mouseDown) {
                    other.mouseDown(-1, -1);
                    ClearFlagsAfterInput(other.control);
                }
            }
        } else if (key->key() == Qt::Key_Space) {
            wiring.mouseDown(-1, -1);
        }
        break;
    }
    case QEvent::KeyRelease: {
        if (rejectedWhileTyped_ == control) {
            HoldTyping(control);
        }
        rejectedWhileTyped_ = nullptr;
        typedInto_ = nullptr;
        // The press queued the clearing of the flags already; flags that are all clear need no
        // second one.
        if (std::any_of(wiring.flags.begin(), wiring.flags.end(), [](bool* f) { return *f; })) {
            ClearFlagsAfterInput(control);
        }
        const bool quiet = ReleaseChangesNothing(control, *static_cast<QKeyEvent*>(event));
        pressedKey_.field = nullptr;
        if (quiet) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        if (qobject_cast<QComboBox*>(control) && wiring.mouseDown) {
            wiring.mouseDown(-1, -1);
            ClearFlagsAfterInput(control);
        }
        break;
    default:
        break;
    }
    return false;
}
