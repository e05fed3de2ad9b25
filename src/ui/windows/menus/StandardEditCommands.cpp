/*
 * Carries out an editing item on the focused control of a window. Run translates the item name to
 * an Edit, finds the focus widget and tries line edits, rich text, plain text and item views in
 * turn. It returns false when nothing was attempted, and true once a command was passed to a
 * control, even if that changed nothing, as with an empty selection.
 */
#include "menus/StandardEditCommands.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

enum class Edit { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

Edit EditOf(const QString& itemName) {
    static const struct {
        const char* name;
        Edit edit;
    } kItems[] = {{"EditUndo", Edit::Undo},   {"EditCut", Edit::Cut},
                  {"EditCopy", Edit::Copy},   {"EditPaste", Edit::Paste},
                  {"EditClear", Edit::Clear}, {"EditSelectAll", Edit::SelectAll}};
    for (const auto& item : kItems) {
        if (itemName == QLatin1String(item.name)) {
            return item.edit;
        }
    }
    return Edit::None;
}

// A template because the three text classes share these method names but no base class declaring
// them. Clear does nothing here: each caller handles it first, since the controls' own clear()
// would empty the whole text.
template <class Text> void Apply(Text* text, Edit edit) {
    switch (edit) {
    case Edit::Undo:
        text->undo();
        break;
    case Edit::Cut:
        text->cut();
        break;
    case Edit::Copy:
        text->copy();
        break;
    case Edit::Paste:
        text->paste();
        break;
    case Edit::SelectAll:
        text->selectAll();
        break;
    case Edit::Clear:
    case Edit::None:
        break;
    }
}

QLineEdit* LineEditOf(QWidget* focus) {
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        return line;
    }
    if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        // Null for a combo box that isn't editable, so Run goes on and ends up returning false.
        return combo->lineEdit();
    }
    if (qobject_cast<QAbstractSpinBox*>(focus)) {
        // QAbstractSpinBox::lineEdit() is protected, so the editor is found as a child widget.
        return focus->findChild<QLineEdit*>();
    }
    return nullptr;
}

} // namespace

bool StandardEditCommands::Run(QWidget* window, const QString& itemName) {
    const Edit edit = EditOf(itemName);
    if (edit == Edit::None || !window) {
        return false;
    }
    // Asks the top-level window, which remembers its focus child even while it isn't the active
    // window.
    QWidget* focus = window->window()->focusWidget();
    if (!focus) {
        return false;
    }
    if (QLineEdit* line = LineEditOf(focus)) {
        // Copy and Select All leave the text unchanged, so they remain available on a read-only
        // control.
        if (line->isReadOnly() && edit != Edit::Copy && edit != Edit::SelectAll) {
            return false;
        }
        if (edit == Edit::Clear) {
            // With no selection, del() removes the character right of the cursor, whereas the text
            // edits below remove only a selection.
            line->del();
        } else {
            Apply(line, edit);
        }
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (text->isReadOnly() && edit != Edit::Copy && edit != Edit::SelectAll) {
            return false;
        }
        if (edit == Edit::Clear) {
            // textCursor() returns a copy, but edits made through it change the control's
            // document.
            text->textCursor().removeSelectedText();
        } else {
            Apply(text, edit);
        }
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (plain->isReadOnly() && edit != Edit::Copy && edit != Edit::SelectAll) {
            return false;
        }
        if (edit == Edit::Clear) {
            plain->textCursor().removeSelectedText();
        } else {
            Apply(plain, edit);
        }
        return true;
    }
    // The menu's Ctrl+A reaches a list before the list sees the key: select its rows.
    if (auto* list = qobject_cast<QAbstractItemView*>(focus)) {
        if (edit == Edit::SelectAll) {
            list->selectAll();
            return true;
        }
    }
    // Also reached by an item view for any edit other than Select All.
    return false;
}
