#pragma once

#include <QString>

class QWidget;

// The standard editing items (EditUndo, EditCut, EditCopy, EditPaste, EditClear,
// EditSelectAll) have no handler in the program: they act on the text control that has the
// keyboard focus in the window, as a text control does with its own keys.
class StandardEditCommands {
public:
    // True when itemName is a standard editing item and window's focused control is a text
    // control it was carried out on.
    static bool Run(QWidget* window, const QString& itemName);
};
