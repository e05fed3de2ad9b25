#pragma once

#include "menus/MenuItem.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// The shared model of one of the program's menu bars: its top menus and their entries as
// MenuItems. Each bar class has one instance per run (its Instance()), built in full on first
// use and never rebuilt, so a window that is closed and created again shows every caption,
// enabled state and check mark last written into its bar.
//
// A window installs its bar as the first step of building itself:
//     VelquinMenuBar::Instance().InstallOn(this);        // on a QMainWindow
// The window's QMenuBar then shows the shared items. A chosen item (by mouse, access key or
// shortcut) is routed by its name through MenuDispatcher: first to the window's MenuHandler,
// then to the application object's handler of that name. Before any menu opens, when the
// window becomes active and before a Ctrl shortcut is matched, every item is enabled and the
// window's MenuHandler::EnableMenuItems adjusts captions, enabled states and check marks, so
// shortcuts see the current state also when no menu was ever opened. Code that changes such
// state may call MenuBar::RefreshAll() to bring every shown bar up to date at once; every
// routed command ends with it. A standard editing item that no handler answers acts on the
// window's focused text control (StandardEditCommands).
class MenuBar : public QObject {
    Q_OBJECT
public:
    ~MenuBar() override;

    // Builds the bar by calling its builders in menu order; a failure stops and passes on.
    void Constructor();

    // The item of that name at any depth, in menu order; nullptr when there is none.
    MenuItem* Item(const QString& name) const;
    // The top menu of that name, nullptr when there is none.
    MenuItem* Child(const QString& name) const;
    QList<MenuItem*> TopMenus() const;

    // Appends item as the last child of parent (nullptr: as a top menu of the bar). Every
    // window showing the bar shows it at once.
    void AddMenu(MenuItem* parent, MenuItem* item);

    // A new QMenuBar for window showing this bar; the caller places it.
    QMenuBar* CreateMenuBar(QWidget* window);
    // Makes this bar the window's menu bar.
    void InstallOn(QMainWindow* window);

    // Enables every AutoEnable item, then lets the window adjust its items.
    void Refresh(QWidget* window);
    // Refresh for every window that shows a bar.
    static void RefreshAll();

    // While a chosen item's command is routed: its Index (0 where it has none). Handlers of
    // item arrays (FontFontName, SizeFontSize) pick the member by it.
    static int ChosenItemIndex();

    // --- Item arrays: a template item of Index 0 and members of the same name after it. ----
    // Appends a member after the array's last one, with the next Index; nullptr without
    // the template.
    MenuItem* InstallClone(const QString& arrayName, const QString& caption);
    // The array's member with that Index, nullptr when there is none.
    MenuItem* ArrayMember(const QString& arrayName, int index) const;
    // Deletes every member but the template.
    void RemoveClones(const QString& arrayName);

    // --- The Font and Size menus of the calendar and graphs bars. ---------------------------
    // Gives the templates their captions "System" and "Standard" and one member per font and
    // per label size 1 to 11. Earlier members are removed first, so filling again on every
    // opening of the window never makes the menus grow.
    void FillFontAndSizeMenus(const QStringList& fonts);
    void FillFontAndSizeMenus();
    // Check marks: every Font item whose caption is fontName; "Standard" for size index 0,
    // else the Size items whose caption is that label size. An index outside the table marks
    // no Size item.
    void MarkFontAndSizeMenus(const QString& fontName, int sizeIndex);
    // The font a Font menu Index stands for: "System" for 0, else fonts[index - 1]; empty when
    // the index is out of range.
    static QString FontForIndex(int index, const QStringList& fonts);

protected:
    MenuBar();

    virtual void Untitled0() = 0;
    virtual void Untitled1() = 0;
    virtual void Untitled2() = 0;
    virtual void Untitled3() = 0;
    // Only the bars with six menus build these.
    virtual void Untitled4() {}
    virtual void Untitled5() {}

    // Only the application bar numbers its items: 100 x menu number + position.
    void SetNumbersItems(bool on) { numbersItems = on; }

    // One entry of a builder's table. shortcut nullptr: none at all (separators, submenus);
    // "": an empty shortcut. A standard key, where given, is the desktop's own key for the
    // command (Save As, the help contents); shortcut then stands in where the desktop has none.
    struct Entry {
        const char* name;
        const char* caption;
        const char* shortcut = "";
        MenuItem::Kind kind = MenuItem::Kind::MenuItem;
        QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    };
    static Entry Separator(const char* name) { return {name, "-", nullptr}; }

    MenuItem* AddTopMenu(const char* name, const char* caption);
    // Appends to the top menu of that name, or to its submenu when subMenu is given.
    MenuItem* AddEntry(const char* menuName, const Entry& entry, const char* subMenu = nullptr);
    void AddEntries(const char* menuName, std::initializer_list<Entry> entries);

    // Menus that several bars build alike.
    void BuildStandardEditMenu(const char* clearCaption);
    void BuildWindowMenu();
    void BuildHelpMenu(const char* firstSeparator, const char* secondSeparator);
    void BuildFontMenu();
    void BuildSizeMenu();

    // The shared-instance accessor's work: builds the bar on first use.
    template <class Bar> static Bar& SharedInstance(QPointer<Bar>& slot) {
        if (!slot) {
            auto* bar = new Bar;
            try {
                bar->Constructor();
            } catch (...) {
                delete bar;
                throw;
            }
            slot = bar;
        }
        return *slot;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Host {
        QPointer<QWidget> window;
        QPointer<QMenuBar> view;
    };

    MenuItem* NewItem(MenuItem::Kind kind, const char* name, const char* caption,
                      const char* shortcut, MenuItem* parent,
                      QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey);
    void Choose(MenuItem* item);
    QWidget* FrontWindow() const;
    void FillMenu(QMenu* menu, MenuItem* item, QWidget* window);
    void ShowInViews(MenuItem* parent, MenuItem* item);
    void ForgetClosedHosts();
    QList<MenuItem*> AllItems() const;

    bool numbersItems = false;
    std::vector<Host> hosts;
};
