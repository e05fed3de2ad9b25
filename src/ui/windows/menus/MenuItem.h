#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

// One entry of a menu bar: a top menu, a command, a separator or a submenu. The item is the
// shared state of the entry (caption, enabled state, check mark, shortcut, icon) that every
// window showing its bar displays; its children are the entries of the menu it opens, in the
// order they were appended. The item's objectName is its Name, by which commands are routed.
class MenuItem : public QAction {
public:
    // The kind is fixed at creation; it gives the item its desktop role.
    enum class Kind { MenuItem, AppleMenuItem, PrefsMenuItem, QuitMenuItem };

    explicit MenuItem(Kind kind = Kind::MenuItem, QObject* parent = nullptr);

    Kind ItemKind() const { return kind; }
    QString Name() const { return objectName(); }
    // A separator's caption is "-"; it is drawn as a line, without the text.
    QString Text() const { return isSeparator() ? QStringLiteral("-") : text(); }
    // A caption of "-" makes the item a separator.
    void SetText(const QString& caption);
    bool IsSeparator() const { return isSeparator(); }

    bool AutoEnable() const { return autoEnable; }
    void SetAutoEnable(bool on) { autoEnable = on; }

    // Set only on the items of the application bar and on array members.
    std::optional<int> Index() const { return index; }
    void SetIndex(int value) { index = value; }

    // Empty text: no shortcut. Unset (std::nullopt) for separators and submenus.
    std::optional<QString> KeyboardShortcut() const { return keyboardShortcut; }
    void SetKeyboardShortcut(const QString& keyText);
    // The desktop's own keys for a standard command, or keyText where the desktop has none for
    // it; KeyboardShortcut then names the first.
    void SetStandardShortcut(QKeySequence::StandardKey key, const QString& keyText);

    bool HasCheckMark() const { return isChecked(); }
    void SetHasCheckMark(bool mark);

    // Top menus and submenus open a menu of their children instead of being commands.
    bool OpensMenu() const { return opensMenu; }
    void SetOpensMenu(bool on) { opensMenu = on; }

    QList<MenuItem*> Children() const;
    // The direct child of that name, nullptr when there is none.
    MenuItem* Child(const QString& name) const;
    MenuItem* ParentItem() const;

private:
    Kind kind;
    bool autoEnable = true;
    bool opensMenu = false;
    std::optional<int> index;
    std::optional<QString> keyboardShortcut;
};
