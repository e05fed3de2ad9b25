/*
 * Maps a menu entry's kind, caption, shortcut and check mark onto QAction state, and uses the
 * QObject tree as the menu tree. Children are read from QObject::children(), so menu order is the
 * order of that list.
 */
#include "menus/MenuItem.h"

#include <QKeySequence>

namespace {

QAction::MenuRole RoleOfKind(MenuItem::Kind kind) {
    switch (kind) {
    case MenuItem::Kind::AppleMenuItem:
        return QAction::AboutRole;
    case MenuItem::Kind::PrefsMenuItem:
        return QAction::PreferencesRole;
    case MenuItem::Kind::QuitMenuItem:
        return QAction::QuitRole;
    case MenuItem::Kind::MenuItem:
        break;
    }
    // Plain items must never be moved by a desktop's guess from their caption.
    return QAction::NoRole;
}

} // namespace

MenuItem::MenuItem(Kind itemKind, QObject* parent) : QAction(parent), kind(itemKind) {
    setMenuRole(RoleOfKind(itemKind));
}

void MenuItem::SetText(const QString& caption) {
    // Written both ways: any caption but "-" turns an earlier separator back into a plain item.
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    // Some styles draw a separator's text beside its line.
    setText(separator ? QString() : caption);
}

void MenuItem::SetKeyboardShortcut(const QString& keyText) {
    keyboardShortcut = keyText;
    setShortcut(QKeySequence::fromString(keyText, QKeySequence::PortableText));
}

void MenuItem::SetStandardShortcut(QKeySequence::StandardKey key, const QString& keyText) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) {
        SetKeyboardShortcut(keyText);
        return;
    }
    // Every binding triggers the item, but only the first is recorded as text. With no binding,
    // keyText takes the plain path above, where an empty text clears the shortcut.
    keyboardShortcut = keys.first().toString(QKeySequence::PortableText);
    setShortcuts(keys);
}

void MenuItem::SetHasCheckMark(bool mark) {
    // Only a marked item is checkable, so unmarked items show no empty check box.
    if (mark) {
        setCheckable(true);
        setChecked(true);
    } else {
        // Unchecked while still checkable, so QAction still emits toggled for the change.
        setChecked(false);
        setCheckable(false);
    }
}

QList<MenuItem*> MenuItem::Children() const {
    QList<MenuItem*> items;
    for (QObject* child : children()) {
        // MenuItem has no Q_OBJECT macro, so qobject_cast can't be used here; children of other
        // types are skipped.
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            items.append(item);
        }
    }
    return items;
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (QObject* child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->objectName() == name) {
            return item;
        }
    }
    return nullptr;
}

// Gives nullptr for an item whose QObject parent is missing or isn't a MenuItem.
MenuItem* MenuItem::ParentItem() const {
    return dynamic_cast<MenuItem*>(parent());
}
