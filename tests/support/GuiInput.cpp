/*
 * Turns test steps into Qt events that are handled before the call returns: Press, Release and
 * Click end in Mouse, KeyPress, KeyRelease and KeyClick end in Key, and each of those two sends
 * one event straight to the given widget. Type, TypeInto, Paste and TabChain are built on them,
 * while DesktopKey and DesktopClick go through Qt Test. Work that a handler posts for later is
 * still pending afterwards, so Settle or Wait has to follow before its effect is checked. Dialogs
 * and PaintCounter instead hook into the running application for as long as they live.
 */
#include "GuiInput.h"

#include "hub/MenuDispatcher.h"
#include "settings/ProgramFolders.h"
#include "storage/PlanFileHooks.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <utility>

namespace gui {

namespace {

// A scroll area (text area, list) takes its presses on its viewport.
QWidget* ClickTarget(QWidget* target) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        return area->viewport();
    }
    return target;
}

// A negative x alone selects the centre, whatever y is: on a 100 by 20 widget the press lands on
// (49, 9).
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    if (at.x() < 0) {
        at = target->rect().center();
    }
    // Qt reports the buttons still down after the event, so a press includes its own button and a
    // release has none left.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
         QString text) {
    // Only a null text is derived from the key. An empty but non-null string is sent as it is,
    // which gives an event without text.
    if (text.isNull()) {
        text = KeyText(key, modifiers);
    }
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

} // namespace

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void Wait(int ms) {
    QTest::qWait(ms);
}

bool WaitExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window);
}

bool WaitActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window);
}

QWidget* FindWidget(const QString& name, const QWidget* root) {
    if (root) {
        // findChild looks at descendants only, so root's own name is compared first.
        if (root->objectName() == name) {
            return const_cast<QWidget*>(root);
        }
        return root->findChild<QWidget*>(name);
    }
    // Hidden windows are searched too, and the first match wins. When two windows hold controls of
    // the same name, pass root to choose between them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (QWidget* found = FindWidget(name, window)) {
            return found;
        }
    }
    return nullptr;
}

QString KeyText(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        // Ctrl+A gives character 1 and Ctrl+V gives 22, the letter's place in the alphabet.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return QString(QChar(key - Qt::Key_A + 1));
        }
        return {};
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

void KeyPress(QWidget* target, int key, Qt::KeyboardModifiers modifiers, QString text) {
    Key(target, QEvent::KeyPress, key, modifiers, std::move(text));
}

void KeyRelease(QWidget* target, int key, Qt::KeyboardModifiers modifiers, QString text) {
    Key(target, QEvent::KeyRelease, key, modifiers, std::move(text));
}

void KeyClick(QWidget* target, int key, Qt::KeyboardModifiers modifiers, QString text) {
    // Both halves go to the same pointer, so target has to outlive its own press handler.
    KeyPress(target, key, modifiers, text);
    KeyRelease(target, key, modifiers, text);
}

void DesktopKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    // Qt Test's key goes through the shortcut map before it reaches the target.
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void Type(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        // Each of the two characters is a Return of its own, so "\r\n" presses it twice.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            KeyClick(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            continue;
        }
        // Qt's codes for Latin letters are those of the capitals: 'a' is sent as Key_A with the
        // text "a". Shift is not reported, even for a capital.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        KeyClick(target, key, Qt::NoModifier, QString(c));
    }
}

std::vector<QWidget*> TabChain(QWidget* window, bool backward, int limit) {
    std::vector<QWidget*> chain;
    const int key = backward ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers modifiers = backward ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget* start = window->focusWidget();
    if (start) {
        chain.push_back(start);
    }
    // With the focus on A in a window of A, B and C, the chain becomes A, B, C and the third
    // press, back on A, ends the loop. A later control that keeps the focus is recorded again
    // after each press, until limit stops it.
    for (int press = 0; press < limit; ++press) {
        KeyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers, QString());
        QWidget* now = window->focusWidget();
        if (!now || now == start) {
            break;
        }
        // Without an initial focus, the first control reached becomes the one that closes the
        // circle.
        if (!start) {
            start = now;
        }
        chain.push_back(now);
    }
    return chain;
}

void TypeInto(QWidget* field, const QString& text) {
    // Only the mouse goes to the viewport; the keys go to the field itself. With an empty text
    // nothing follows Ctrl+A, so no key replaces the selection.
    Click(ClickTarget(field));
    KeyClick(field, Qt::Key_A, Qt::ControlModifier);
    Type(field, text);
}

void Paste(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    KeyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void Press(QWidget* target, QPoint at, Qt::MouseButton button) {
    Mouse(target, QEvent::MouseButtonPress, at, button);
}

void Release(QWidget* target, QPoint at, Qt::MouseButton button) {
    Mouse(target, QEvent::MouseButtonRelease, at, button);
}

void Click(QWidget* target, QPoint at, Qt::MouseButton button) {
    Press(target, at, button);
    Release(target, at, button);
}

void DesktopClick(QWidget* target, Qt::KeyboardModifiers modifiers, QPoint at) {
    // Qt Test takes only a null point as the centre, so the negative default is resolved here.
    if (at.x() < 0) {
        at = target->rect().center();
    }
    // Qt Test's click passes as the desktop's own, whose modifiers the application records.
    QTest::mouseClick(target, Qt::LeftButton, modifiers, at);
}

void ClickHolding(QWidget* target, Qt::KeyboardModifiers modifiers, QPoint at) {
    DesktopClick(target, modifiers, at);
}

bool Click(const QString& name, const QWidget* root) {
    QWidget* control = FindWidget(name, root);
    if (!control) {
        return false;
    }
    Click(ClickTarget(control));
    return true;
}

void ChoosePopupRow(QComboBox* menu, int row) {
    Press(menu);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is emitted by hand. The index is set first so that a handler reading it finds the new
    // row.
    menu->setCurrentIndex(row);
    emit menu->activated(row);
    menu->hidePopup();
    Settle();
}

bool TriggerMenuItem(QWidget* window, const QString& itemName) {
    // Runs before the search because the enabled state decides below which candidate is triggered.
    MenuDispatcher::EnableMenuItems(window);
    QSet<QAction*> seen;
    QList<QAction*> candidates;
    const auto collect = [&](QObject* owner) {
        for (QAction* action : owner->findChildren<QAction*>(itemName)) {
            if (!seen.contains(action)) {
                seen.insert(action);
                candidates << action;
            }
        }
    };
    if (window) {
        collect(window);
    }
    // An action can be shown by a widget without being its child, so the action lists of all
    // widgets are searched as well. The window's own actions stay ahead in candidates.
    for (QWidget* widget : QApplication::allWidgets()) {
        for (QAction* action : widget->actions()) {
            if (action->objectName() == itemName && !seen.contains(action)) {
                seen.insert(action);
                candidates << action;
            }
        }
    }
    for (QAction* action : candidates) {
        if (action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool AnswerModal(const std::function<void()>& open, const std::function<void(QWidget&)>& answer,
                 ModalOptions options) {
    bool ran = false;
    // The answer is dropped with context when open returns without running the event loop.
    QObject context;
    // Queued before open is called, because open blocks: the timer fires inside the event loop
    // that open runs. The captured references stay valid, since context dies with this call and
    // takes a timer that has not fired with it.
    QTimer::singleShot(options.delayMs, &context, [&] {
        QWidget* found = options.find ? options.find() : QApplication::activeModalWidget();
        // The answer may close and delete the window; the guarded pointer then turns null and the
        // closing step is skipped.
        QPointer<QWidget> window(found);
        if (!window) {
            // Nothing to answer: whatever holds the loop is closed so that open returns.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            return;
        }
        answer(*window);
        ran = true;
        if (options.closeAfter && window && window->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
                dialog->reject();
            } else {
                window->close();
            }
        }
    });
    open();
    return ran;
}

Dialogs::Dialogs() {
    SetMessageDialogHandler([this](const MessageDialogRequest& request) {
        // Recorded before the queue is looked at, so unanswered requests count too: with one
        // button queued, two dialogs leave two entries in asked and the second gets Cancel.
        asked.push_back(request);
        if (buttons.empty()) {
            return DialogButton::Cancel;
        }
        const DialogButton answer = buttons.front();
        buttons.pop_front();
        return answer;
    });
    PlanFileHooks hooks;
    hooks.chooseOpenFile = [this](const PlanFileHooks::OpenFileRequest& request) {
        openPrompts.push_back(request.prompt);
        if (openFiles.empty()) {
            return std::optional<QString>();
        }
        // Copied out before pop_front destroys the element. A queued nullopt cancels this one
        // choice and leaves the later answers in place.
        std::optional<QString> answer = openFiles.front();
        openFiles.pop_front();
        return answer;
    };
    hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& request) {
        savePrompts.push_back(request.prompt);
        if (saveFiles.empty()) {
            return std::optional<QString>();
        }
        std::optional<QString> answer = saveFiles.front();
        saveFiles.pop_front();
        return answer;
    };
    hooks.setPlanWindowTitle = [this](const QString& title) { windowTitles.push_back(title); };
    SetPlanFileHooks(std::move(hooks));
    SetSelectFolderDialog([this](const SelectFolderRequest& request) {
        folderTitles.push_back(request.title);
        if (folders.empty()) {
            return std::optional<std::filesystem::path>();
        }
        std::optional<std::filesystem::path> answer = folders.front();
        folders.pop_front();
        return answer;
    });
    SetColorDialogHandler([this](const ColorDialogRequest& request) {
        colorRequests.push_back(request);
        if (colors.empty()) {
            return std::optional<Color>();
        }
        const std::optional<Color> answer = colors.front();
        colors.pop_front();
        return answer;
    });
}

// The handlers capture this, so they must not outlive the object. They are cleared rather than put
// back to earlier ones, so Dialogs objects should not overlap.
Dialogs::~Dialogs() {
    SetMessageDialogHandler({});
    SetPlanFileHooks({});
    SetSelectFolderDialog(nullptr);
    SetColorDialogHandler({});
}

PaintCounter::PaintCounter(const QWidget* window) : window_(window) {
    // A filter on the application sees the events of every widget, including children created
    // after this point.
    qApp->installEventFilter(this);
}

PaintCounter::~PaintCounter() {
    qApp->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    // The widget check has to come before the cast. window() gives the top-level ancestor, so
    // window_ must itself be a window; one repaint of it and two child labels adds 3.
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        ++paints;
    }
    // Returning false lets the event go on to its widget, so counting does not suppress painting.
    return false;
}

} // namespace gui
