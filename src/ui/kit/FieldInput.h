#pragma once

// FieldInput: how a window's controls turn the user's input into calls of the window's handlers.
//
// Every window that edits values holds one FieldInput and wires each control through it:
// text fields and text areas, buttons (push, check, radio, tool), popup menus, and controls of the
// window's own kind through Watch. The component keeps the field-editing rule of the program:
//
// - A control's dirty flag is set only by the user: a key press or mouse press handler (which the
//   window's MouseDown/KeyDown handlers set), a text edit that came without a key of its own
//   (paste, drop, undo from the context menu), or a signal that Qt sends for the user alone
//   (clicked, activated). Writing a control from the model sends none of them, so a program
//   write is never taken as an edit.
// - A flag never outlives its input: once the events of a press, a key or a popup list are
//   handled, the flags of that control are cleared on the next turn of the event loop.
// - The keyboard is input as much as the mouse: Space or Enter on a button (Enter clicks a
//   command button wherever it stands, not only a dialog's default), the arrow keys in a radio set
//   (the neighbour selected acts as if clicked) and the keys that open or step a popup menu run
//   the control's MouseDown handler.
// - Numeric fields (NumericField) refuse a key, a paste or a drop that holds a character their
//   kind of number cannot hold, or that leaves a value above the field's largest: the text stays
//   as it was and the beep sounds once. A comma typed into a decimal field is its point.
// - A typed key that a field refuses holds its typing up: the characters typed after it are
//   refused too, each with a beep, until the user deletes, moves the cursor, pastes, clicks or
//   leaves the field (or the program writes it), so that the field never holds a number made
//   of the keys on either side of a refused one ("1 000", "1.000" and "1e3" keep their "1").
// - Every handler runs guarded: an exception is caught before it can reach the event loop and is
//   shown to the user as "<caption> could not complete <handler>: <reason>".
#include "kit/NumericKeyFilters.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class FieldInput : public QObject {
    Q_OBJECT
public:
    // x and y are in the control's own coordinates, or -1 when the keyboard stands for a click.
    // True consumes the press.
    using MouseDown = std::function<bool(int x, int y)>;
    // True refuses the key: it never reaches the control.
    using KeyDown = std::function<bool(const QKeyEvent& key)>;
    using Handler = std::function<void()>;

    // window owns the component; caption names the window in failure messages ("The plan
    // window").
    FieldInput(QWidget* window, std::string caption);
    ~FieldInput() override;

    // A line edit: presses to mouseDown, keys to keyDown, every text change (the user's or the
    // program's) to textChange. A text edit without a key of its own sets flag.
    void TextField(QLineEdit* field, bool* flag, MouseDown mouseDown, KeyDown keyDown,
                   Handler textChange);
    // A line edit whose handler runs for the user's own edits alone (typed, pasted, dropped,
    // undone: Qt's textEdited), never for a write from the program, so that it needs no dirty
    // flag. Keys go to keyDown (may be empty), which may refuse them.
    void EditField(QLineEdit* field, KeyDown keyDown, Handler edited);
    // A multi-line plain text area, wired as a line edit; its context menu's commands and drops
    // set flag for as long as they run.
    void TextArea(QPlainTextEdit* area, bool* flag, MouseDown mouseDown, KeyDown keyDown,
                  Handler textChange);
    // Guards a wired line edit as a number of the given kind no larger than largest: typed,
    // pasted or dropped text holding a character the kind refuses, or whose value is above
    // largest or too large to be finite, is refused whole with one beep and the text stays as
    // it was. Writes from the program are not judged. A comma typed into a decimal field is typed
    // as its point, in every locale (TypeCommaAsPoint).
    void NumericField(QLineEdit* field, NumericKeyKind kind, double largest);
    // The largest value a numeric field takes (NumericField), or NaN for any other field.
    static double LargestNumber(const QLineEdit* field);
    // A button of any kind: presses to mouseDown (may be empty), the user's click to action.
    // flag may be null for a button whose click is its whole input.
    void Button(QAbstractButton* button, bool* flag, MouseDown mouseDown, Handler action);
    // A popup menu: presses, wheel and menu keys to mouseDown, the user's choice to change. The
    // flag lasts until the list closes, chosen or not.
    void PopupMenu(QComboBox* menu, bool* flag, MouseDown mouseDown, Handler change);
    // The same for a menu whose press arms more than one flag (mouseDown sets them): all of them
    // last until the list closes.
    void PopupMenu(QComboBox* menu, std::vector<bool*> flags, MouseDown mouseDown, Handler change);
    // Any other control: its presses go to mouseDown and its flags are cleared once its input is
    // done. source is the widget whose events stand for the control (a list's viewport); null
    // means the control itself. clearOnRelease false leaves the clearing to the control (one that
    // runs a menu of its own and calls ClearFlagsAfterInput when done).
    void Watch(QWidget* control, std::vector<bool*> flags, MouseDown mouseDown = {},
               QWidget* source = nullptr, bool clearOnRelease = true);

    // The dirty-flag adapters that wire a control's flag: the press or key marks flag as the
    // user's input and lets the event through. The numeric key refuses, with one beep, a key that
    // a number of kind cannot hold (the flag is set all the same: the key was the user's).
    static MouseDown Marks(bool& flag);
    static KeyDown MarksKey(bool& flag);
    static KeyDown MarksKey(bool& flag, NumericKeyKind kind);
    // A key filter without a flag: refuses what a number of kind cannot hold.
    static KeyDown NumericKeys(NumericKeyKind kind);

    // Connects a signal to a handler that runs guarded under the given name; a handler that
    // takes the signal's arguments is given them.
    template <class Sender, class Signal, class F>
    void Connect(Sender* sender, Signal signal, const char* handler, F run) {
        connect(sender, signal, this, [this, handler, run](auto&&... args) {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>) {
                Guarded(handler, [&] { run(args...); });
            } else {
                Guarded(handler, run);
            }
        });
    }

    // Clears the flags of control once the events of the current input are handled.
    void ClearFlagsAfterInput(QWidget* control);
    // Where the last left press on control was, in its coordinates; (0, 0) before the first.
    QPoint LastPress(const QWidget* control) const;

    // Runs a handler; a failure is shown as a message naming the window and the handler, and the
    // result is then the type's default.
    template <class F> auto Guarded(const char* handler, F&& run) -> decltype(run());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Wiring {
        QWidget* control = nullptr;
        std::vector<bool*> flags;
        MouseDown mouseDown;
        KeyDown keyDown;
        bool clearOnRelease = true;
        // A text area, whose context menu and drops are input too.
        bool textArea = false;
        // A popup menu, whose list is wired once the menu has made it.
        bool popupMenu = false;
        // The kind of a numeric field (NumericField), whose typed comma is its point.
        NumericKeyKind numericKind = NumericKeyKind::Integer;
        bool numeric = false;
    };

    Wiring& WiringOf(QWidget* control, QWidget* source = nullptr);
    void WirePopupList(QComboBox* menu, QWidget* list);
    void ShowFailure(const char* handler, const char* reason);

    std::string caption_;
    QHash<QObject*, Wiring> wiring_;
    // The fields whose typing a refused key holds up (see the key press), with the field as it
    // stood then: its text, cursor and selection. A change of any of them (a program write, a
    // move) ends the hold.
    struct HeldTyping {
        QPointer<QObject> field;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        qsizetype selectionLength = 0;
    };
    QHash<const QObject*, HeldTyping> refusedTyping_;
    void HoldTyping(QObject* field);
    bool TypingHeld(QObject* field) const;
    // The control a character key is being typed into, while its press is handled.
    QObject* typedInto_ = nullptr;
    // The field whose check refused the key being typed, held up when the key is released.
    QObject* rejectedWhileTyped_ = nullptr;
    // The character key last handed to a line edit, and when: a line edit shows its cursor and
    // starts its blinking over on the press, and again on the release, which repaints the
    // cursor (and what lies behind the field) for nothing while the blink has not turned since
    // the press. Such a release is kept from the field.
    struct PressedKey {
        QPointer<QObject> field;
        int key = 0;
        QElapsedTimer since;
    };
    PressedKey pressedKey_;
    bool ReleaseChangesNothing(QObject* field, const QKeyEvent& release) const;
    QHash<const QObject*, QPoint> lastPress_;
};

template <class F> auto FieldInput::Guarded(const char* handler, F&& run) -> decltype(run()) {
    try {
        return run();
    } catch (const std::exception& failure) {
        ShowFailure(handler, failure.what());
    } catch (...) {
        ShowFailure(handler, nullptr);
    }
    return decltype(run())();
}
