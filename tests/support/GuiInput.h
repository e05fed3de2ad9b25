#pragma once

// GuiInput: the one way GUI tests act on the program's real windows, as a user would.
//
// Keys and mouse buttons are delivered through QApplication::sendEvent, so every event filter of
// the target sees them exactly as it sees the desktop's input (the windows' FieldInput sets and
// clears its dirty flags from them). Controls are found by their object names. Dialogs never
// block: a Dialogs object installs the program's dialog hooks for its lifetime and answers each
// message dialog, file, folder or colour dialog from the queue the test filled, recording what
// was asked. After input that a handler finishes on a later turn of the event loop (the flags
// are cleared there), call Settle. A window that runs modally (exec) is answered with
// AnswerModal; the program's messages and beeps are recorded by an Alerts (Alerts.h).
#include "Alerts.h"
#include "base/Color.h"
#include "base/UserAlerts.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace gui {

// Runs the event loop's pending work twice, so that work queued by pending work runs too.
void Settle();
// Runs the event loop for ms milliseconds (a time that the program measures between inputs,
// such as the keyboard search of a list or the double-click interval, has passed).
void Wait(int ms);
// Waits until a shown window is on the screen; false when it never is.
bool WaitExposed(QWidget* window);
// Waits until a shown window is the active one, which takes the keyboard and its access keys;
// false when it never is.
bool WaitActive(QWidget* window);

// The widget named name below root, or among every window when root is null; nullptr when none.
QWidget* FindWidget(const QString& name, const QWidget* root = nullptr);
template <class T> T* Find(const QString& name, const QWidget* root = nullptr) {
    return qobject_cast<T*>(FindWidget(name, root));
}

// --- Keyboard --------------------------------------------------------------------------------

// The text a key produces when none is given: control characters for the editing keys and
// Ctrl+letter, nothing for other keys.
QString KeyText(int key, Qt::KeyboardModifiers modifiers);
void KeyPress(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {},
              QString text = QString());
void KeyRelease(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {},
                QString text = QString());
void KeyClick(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {},
              QString text = QString());
// A key as the desktop delivers it: the application's shortcuts and the access keys (Alt with a
// caption's underlined letter) are offered it first, then the target.
void DesktopKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {});
// Types each character of text as its own key; "\n" and "\r" are Return.
void Type(QWidget* target, const QString& text);
// Replaces a field's text as a user does: a click into it (a text area's viewport), select all
// (Ctrl+A), then typing.
void TypeInto(QWidget* field, const QString& text);
// Pastes text over a field's selection: the clipboard holds text, then Ctrl+V.
void Paste(QWidget* field, const QString& text);

// Presses Tab (Shift+Tab when backward) on the control of window that has the focus, again and
// again, and records where the focus is: the control it starts on, then the control after each
// press, until the focus is back on the first one (which is not recorded twice) or limit presses
// have been made. Without a focus in the window, the first press gives the first control.
std::vector<QWidget*> TabChain(QWidget* window, bool backward = false, int limit = 400);

// --- Mouse -----------------------------------------------------------------------------------

// at is in target's coordinates; the default is its centre. A text area or list takes its
// presses on its viewport: pass that.
void Press(QWidget* target, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void Release(QWidget* target, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget* target, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
// A left click as the desktop delivers it, with the modifiers held as the desktop reports them
// to the program (a handler that asks whether Control is down sees it).
void DesktopClick(QWidget* target, Qt::KeyboardModifiers modifiers = {},
                  QPoint at = QPoint(-1, -1));
// A left click while modifiers are held: DesktopClick.
void ClickHolding(QWidget* target, Qt::KeyboardModifiers modifiers, QPoint at = QPoint(-1, -1));
// Clicks the control named name below root (a text area or list on its viewport); false when
// there is none.
bool Click(const QString& name, const QWidget* root = nullptr);

// --- Popup menus and menu items --------------------------------------------------------------

// Chooses a row of a popup menu as the user does: the press that opens its list, the row chosen
// (which Qt reports as activated), the list closed.
void ChoosePopupRow(QComboBox* menu, int row);
// Triggers the menu item whose name is itemName, as choosing it in window's menus does, after the
// window enabled its items; false when no such item exists or it is disabled.
bool TriggerMenuItem(QWidget* window, const QString& itemName);

// --- Dialogs ---------------------------------------------------------------------------------

// Answers the program's dialogs while it lives. Every queue is answered from its front; an empty
// queue answers Cancel (a button dialog) or a cancelled choice (files, folders, colours).
// Messages and the beep are left to the test's Alerts.
class Dialogs {
public:
    Dialogs();
    ~Dialogs();
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    std::deque<DialogButton> buttons;
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<QString>> saveFiles;
    std::deque<std::optional<std::filesystem::path>> folders;
    std::deque<std::optional<Color>> colors;

    // What was asked, in order.
    std::vector<MessageDialogRequest> asked;
    std::vector<QString> openPrompts;
    std::vector<QString> savePrompts;
    std::vector<std::string> folderTitles;
    std::vector<ColorDialogRequest> colorRequests;
    std::vector<QString> windowTitles;
};

// --- Modal windows ---------------------------------------------------------------------------

// How AnswerModal finds the window it answers, and what it does after.
struct ModalOptions {
    // The window to answer; the active modal widget (QApplication::activeModalWidget) when
    // empty. A popup menu, a window that is not modal or one the test holds is found here.
    std::function<QWidget*()> find;
    // Milliseconds to wait before answering, for a window that works a while before it can be
    // answered (a progress shown during a check).
    int delayMs = 0;
    // Closes the window after the answer if it is still shown (reject for a dialog, else close),
    // so that open returns whatever the answer did.
    bool closeAfter = false;
};

// Runs open, which shows a window modally and returns once it is closed (exec, a local event
// loop), and runs answer on that window once it is up. True when answer ran. When no window is
// found, or it is not a T, answer does not run: the active modal window, if any, is closed so
// that open returns and the test fails instead of waiting for ever.
bool AnswerModal(const std::function<void()>& open, const std::function<void(QWidget&)>& answer,
                 ModalOptions options = {});
template <class T>
bool AnswerModal(const std::function<void()>& open, const std::function<void(T&)>& answer,
                 ModalOptions options = {}) {
    bool right = false;
    const bool ran = AnswerModal(
        open,
        [&](QWidget& window) {
            if (auto* wanted = dynamic_cast<T*>(&window)) {
                right = true;
                answer(*wanted);
            } else {
                window.close();
            }
        },
        std::move(options));
    return ran && right;
}

// Counts the paint events the widgets of one window receive while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QWidget* window);
    ~PaintCounter() override;
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* window_;
};

} // namespace gui
