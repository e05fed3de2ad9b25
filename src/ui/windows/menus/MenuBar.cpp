/*
 * Keeps one tree of menu items per bar and shows it in several windows at once. The items are
 * actions shared by those windows, while each window gets its own QMenuBar and QMenus that follow
 * the items. Because an item has a single enabled state, it is refreshed for a window when that
 * window is activated, opens a menu or gets a Ctrl key press. A chosen item goes by name and Index
 * to the dispatcher for the front window, then to the standard edit commands if the dispatcher
 * declines it, and afterwards all bars are refreshed. Menus must be added before their entries, as
 * entries find their menu by name.
 */
#include "menus/MenuBar.h"

#include "hub/MenuDispatcher.h"
#include "kit/InstalledFonts.h"
#include "kit/Pictures.h"
#include "menus/StandardEditCommands.h"
#include "state/FontSizes.h"
#include "state/Globals.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace {

// The list is built at the first call, so it exists however early a bar is made. Its guarded
// pointers turn null when a bar is deleted, and the loops over it count on that.
std::vector<QPointer<MenuBar>>& Bars() {
    static std::vector<QPointer<MenuBar>> bars;
    return bars;
}

// Index of the item whose command is running; 0 when none is running, and also for an item without
// an Index.
int gChosenItemIndex = 0;

// All members of an array share one name and differ by Index. Member 0 is built with the menu and
// stays; the higher ones are clones that come and go.
const char* const kFontArray = "FontFontName";
const char* const kSizeArray = "SizeFontSize";

// A caption names the text as given: a single ampersand would make the next letter an access key.
QString LiteralCaption(const QString& text) {
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Undoes LiteralCaption: "R&&D" becomes "R&D" again. A single ampersand is left in place.
QString ShownText(const QString& caption) {
    QString text = caption;
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// A QMenu has a title and an action of its own, so the item's text, enabled state and visibility
// must be copied to it.
void FollowItem(QMenu* menu, MenuItem* item) {
    menu->setTitle(item->text());
    menu->menuAction()->setEnabled(item->isEnabled());
    menu->menuAction()->setVisible(item->isVisible());
}

} // namespace

MenuBar::MenuBar() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Deleted with the application, while the windows' menus can still let go of its items.
        setParent(application);
    }
    auto& bars = Bars();
    bars.erase(std::remove(bars.begin(), bars.end(), nullptr), bars.end());
    bars.push_back(this);
}

MenuBar::~MenuBar() {
    auto& bars = Bars();
    // The guarded pointer to this bar is still set here, as QObject's own destructor clears it
    // later, so the comparison finds the entry.
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

// The order of the steps matters: menus are appended, and a numbered top menu takes its number
// from how many came before it.
void MenuBar::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
}

// --- The item tree -------------------------------------------------------------------------

QList<MenuItem*> MenuBar::TopMenus() const {
    // Qt keeps children in the order they were added, which makes this the order of the menus on
    // the bar. Children that are not menu items are passed over.
    QList<MenuItem*> items;
    for (QObject* child : children()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            items.append(item);
        }
    }
    return items;
}

MenuItem* MenuBar::Child(const QString& name) const {
    for (MenuItem* item : TopMenus()) {
        if (item->Name() == name) {
            return item;
        }
    }
    return nullptr;
}

QList<MenuItem*> MenuBar::AllItems() const {
    QList<MenuItem*> items;
    // Goes depth first, a parent before its children. The result is a separate list, so a caller
    // may delete childless items from the tree while walking it.
    std::function<void(MenuItem*)> visit = [&](MenuItem* item) {
        items.append(item);
        for (MenuItem* child : item->Children()) {
            visit(child);
        }
    };
    for (MenuItem* top : TopMenus()) {
        visit(top);
    }
    return items;
}

// Searches the whole tree, where Child looks at the top menus only. For an array this gives the
// first member met, since they share the name; ArrayMember tells them apart.
MenuItem* MenuBar::Item(const QString& name) const {
    for (MenuItem* item : AllItems()) {
        if (item->Name() == name) {
            return item;
        }
    }
    return nullptr;
}

// Makes the bar or the parent item the owner of the item. Whether the item opens a menu must be
// settled before this call: it decides here whether a click is wired to Choose, and in the views
// whether a QMenu or a plain action is added.
void MenuBar::AddMenu(MenuItem* parent, MenuItem* item) {
    if (!item) {
        return;
    }
    item->setParent(parent ? static_cast<QObject*>(parent) : this);
    if (!item->OpensMenu() && !item->IsSeparator()) {
        QPointer<MenuItem> chosen(item);
        connect(item, &QAction::triggered, this, [this, chosen] {
            if (chosen) {
                Choose(chosen);
            }
        });
    }
    // Windows already showing the bar get the item too, which is how clones installed later reach
    // them.
    ShowInViews(parent, item);
}

// Returns an item that is not yet in the tree; the caller must pass it to AddMenu.
MenuItem* MenuBar::NewItem(MenuItem::Kind kind, const char* name, const char* caption,
                           const char* shortcut, MenuItem* parent,
                           QKeySequence::StandardKey standardKey) {
    auto* item = new MenuItem(kind);
    item->setObjectName(QString::fromLatin1(name));
    item->SetAutoEnable(true);
    // The item is not yet among its siblings, hence the + 1. The second top menu gets 100 * (1 +
    // 1) = 200, and the third item in it 200 + 2 + 1 = 203. The numbering switch must therefore be
    // set before items are made.
    if (numbersItems) {
        if (parent) {
            item->SetIndex(parent->Index().value_or(0) + int(parent->Children().size()) + 1);
        } else {
            item->SetIndex(100 * (int(TopMenus().size()) + 1));
        }
    }
    item->SetText(QString::fromUtf8(caption));
    item->setVisible(true);
    if (standardKey != QKeySequence::UnknownKey) {
        item->SetStandardShortcut(standardKey, QString::fromLatin1(shortcut ? shortcut : ""));
    } else if (shortcut) {
        item->SetKeyboardShortcut(QString::fromLatin1(shortcut));
    }
    return item;
}

MenuItem* MenuBar::AddTopMenu(const char* name, const char* caption) {
    MenuItem* item = NewItem(MenuItem::Kind::MenuItem, name, caption, "", nullptr);
    item->SetOpensMenu(true);
    AddMenu(nullptr, item);
    return item;
}

// The menu, and the submenu if one is named, must already exist. A wrong name throws instead of
// dropping the entry silently, so a mistake in a bar's layout shows as soon as the bar is built.
MenuItem* MenuBar::AddEntry(const char* menuName, const Entry& entry, const char* subMenu) {
    MenuItem* parent = Child(QString::fromLatin1(menuName));
    if (parent && subMenu) {
        parent = parent->Child(QString::fromLatin1(subMenu));
    }
    if (!parent) {
        throw std::logic_error(std::string("menu bar has no menu ") + menuName);
    }
    MenuItem* item =
        NewItem(entry.kind, entry.name, entry.caption, entry.shortcut, parent, entry.standardKey);
    AddMenu(parent, item);
    return item;
}

void MenuBar::AddEntries(const char* menuName, std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        AddEntry(menuName, entry);
    }
}

// --- Menus built alike in several bars ------------------------------------------------------

void MenuBar::BuildStandardEditMenu(const char* clearCaption) {
    AddTopMenu("EditMenu", "&Edit");
    AddEntries("EditMenu", {{"EditUndo", "&Undo", "Ctrl+Z"},
                            Separator("UntitledMenu1"),
                            {"EditCut", "Cu&t", "Ctrl+X"},
                            {"EditCopy", "&Copy", "Ctrl+C"},
                            {"EditPaste", "&Paste", "Ctrl+V"},
                            {"EditClear", clearCaption, ""},
                            Separator("UntitledMenu0"),
                            {"EditSelectAll", "Select &All", "Ctrl+A"}});
}

void MenuBar::BuildWindowMenu() {
    struct WindowEntry {
        const char* name;
        const char* caption;
        const QPixmap* (*picture)(); // nullptr: no picture, as for a separator
    };
    // The six main windows, then the two dialogs that work on the plan window's active course.
    static constexpr WindowEntry kEntries[] = {
        {"WindowVelquin", "&Velquin", &Pictures::VelquinIcon16x16},
        {"WindowESCCalculator", "&ESC Calculator", &Pictures::CalculatorIcon16x16},
        {"WindowCourseCalendar", "Course &Calendar", &Pictures::ICalLogo16x16},
        {"WindowPatientDatabase", "Patient &Database", &Pictures::DatabaseIcon16x16},
        {"WindowDocumentPreview", "Document &Preview", &Pictures::PageIcon16x16},
        {"WindowBEDGraphs", "BED &Graphs", &Pictures::PlotIcon16x16},
        {"UntitledSeparator7", "-", nullptr},
        {"WindowMakeup", "&Makeup...", &Pictures::CalculatorIcon16x16},
        {"WindowTolerance", "Normal Tissue &Tolerance...", nullptr},
    };
    AddTopMenu("WindowMenu", "&Window");
    MenuItem* menu = Child(QStringLiteral("WindowMenu"));
    for (const WindowEntry& entry : kEntries) {
        // The caption "-" marks a separator, which is made without a shortcut text.
        const bool separator = std::string_view(entry.caption) == "-";
        MenuItem* item = NewItem(MenuItem::Kind::MenuItem, entry.name, entry.caption,
                                 separator ? nullptr : "", menu);
        // A missing picture leaves the item without an icon; the accessor tries again next time.
        if (const QPixmap* picture = entry.picture ? entry.picture() : nullptr) {
            item->setIcon(QIcon(*picture));
        }
        AddMenu(menu, item);
    }
}

// The bar passes the separator names, so it can keep them apart from its other separators. The
// local guide's entry gives both a standard key and "F1", so NewItem hands the two together to
// SetStandardShortcut.
void MenuBar::BuildHelpMenu(const char* firstSeparator, const char* secondSeparator) {
    AddTopMenu("HelpMenu", "&Help");
    AddEntries("HelpMenu", {{"HelpReadMe", "Velquin &Read Me..."},
                            Separator(firstSeparator),
                            {"HelpLocal", "&Local User Guide...", "F1", MenuItem::Kind::MenuItem,
                             QKeySequence::HelpContents},
                            {"HelpInternet", "&Internet User Guide..."},
                            Separator(secondSeparator),
                            {"HelpUpdates", "&Check For Updates..."}});
}

void MenuBar::BuildFontMenu() {
    AddTopMenu("FontMenu", "F&ont");
    // Replaces any number NewItem gave. The array functions look for member 0, and without it no
    // font could be cloned.
    AddEntry("FontMenu", {kFontArray, "FontName"})->SetIndex(0);
}

void MenuBar::BuildSizeMenu() {
    AddTopMenu("SizeMenu", "&Size");
    AddEntry("SizeMenu", {kSizeArray, "FontSize"})->SetIndex(0);
}

// --- Item arrays ----------------------------------------------------------------------------

MenuItem* MenuBar::ArrayMember(const QString& arrayName, int index) const {
    for (MenuItem* item : AllItems()) {
        // An item without an Index matches no number, not even 0.
        if (item->Name() == arrayName && item->Index() == index) {
            return item;
        }
    }
    return nullptr;
}

// Adds a member after the highest Index in use: with members 0 to 3 the new one is 4. Returns null
// when the bar has no such array, so callers need not know which menus a bar has.
MenuItem* MenuBar::InstallClone(const QString& arrayName, const QString& caption) {
    MenuItem* first = ArrayMember(arrayName, 0);
    MenuItem* menu = first ? first->ParentItem() : nullptr;
    if (!menu) {
        return nullptr;
    }
    int last = 0;
    for (MenuItem* member : menu->Children()) {
        if (member->Name() == arrayName) {
            last = std::max(last, member->Index().value_or(0));
        }
    }
    // Made without NewItem, whose numbering would count positions on the bar instead of members of
    // the array.
    auto* item = new MenuItem(MenuItem::Kind::MenuItem);
    item->setObjectName(arrayName);
    item->SetAutoEnable(true);
    item->SetIndex(last + 1);
    item->SetText(caption);
    item->setVisible(true);
    item->SetKeyboardShortcut(QString());
    AddMenu(menu, item);
    return item;
}

void MenuBar::RemoveClones(const QString& arrayName) {
    for (MenuItem* item : AllItems()) {
        // Member 0 is kept, as it is the one InstallClone starts from. Deleting an action also
        // takes it out of the menus that show it.
        if (item->Name() == arrayName && item->Index().value_or(0) > 0) {
            delete item;
        }
    }
}

// The old clones must go first, so that numbering starts again at 1. The first font then has Index
// 1, the second 2, which is what FontForIndex relies on.
void MenuBar::FillFontAndSizeMenus(const QStringList& fonts) {
    RemoveClones(QLatin1String(kFontArray));
    RemoveClones(QLatin1String(kSizeArray));
    if (MenuItem* first = ArrayMember(QLatin1String(kFontArray), 0)) {
        first->SetText(QStringLiteral("System"));
        for (const QString& font : fonts) {
            InstallClone(QLatin1String(kFontArray), LiteralCaption(font));
        }
    }
    if (MenuItem* first = ArrayMember(QLatin1String(kSizeArray), 0)) {
        first->SetText(QStringLiteral("Standard"));
        // Entry 0 of the table is the "Standard" item, so the clones start at 1 and each one's
        // Index equals its place in the table.
        for (size_t j = 1; j < kLabelSizes.size(); ++j) {
            InstallClone(QLatin1String(kSizeArray), QString::number(kLabelSizes[j]));
        }
    }
}

void MenuBar::FillFontAndSizeMenus() {
    FillFontAndSizeMenus(InstalledFontFamilies());
}

void MenuBar::MarkFontAndSizeMenus(const QString& fontName, int sizeIndex) {
    if (MenuItem* menu = Child(QStringLiteral("FontMenu"))) {
        for (MenuItem* item : menu->Children()) {
            // The caption may hold doubled ampersands, so it is compared as shown. A name that is
            // not in the menu leaves all fonts unmarked.
            item->SetHasCheckMark(ShownText(item->Text()) == fontName);
        }
    }
    if (MenuItem* menu = Child(QStringLiteral("SizeMenu"))) {
        const bool inTable = sizeIndex >= 0 && size_t(sizeIndex) < kLabelSizes.size();
        const QString size = inTable ? QString::number(kLabelSizes[size_t(sizeIndex)]) : QString();
        const QList<MenuItem*> items = menu->Children();
        for (qsizetype position = 0; position < items.size(); ++position) {
            bool mark = false;
            // Size 0 is marked by position, because its item reads "Standard" and not a number.
            // Other sizes are found by their text, and an index outside the table clears all the
            // marks.
            if (sizeIndex == 0) {
                mark = position == 0;
            } else if (inTable) {
                mark = position > 0 && items[position]->Text() == size;
            }
            items[position]->SetHasCheckMark(mark);
        }
    }
}

// Turns a font item's Index back into a name. With three fonts, 3 gives fonts[2], while 4 or a
// negative index gives a null string.
QString MenuBar::FontForIndex(int index, const QStringList& fonts) {
    if (index == 0) {
        return QStringLiteral("System");
    }
    if (index < 1 || index > fonts.size()) {
        return QString();
    }
    return fonts[index - 1];
}

// --- Windows showing the bar ----------------------------------------------------------------

namespace {

QMenu* ShowMenuItem(QWidget* parentWidget, MenuItem* item) {
    auto* menu = new QMenu(parentWidget);
    // ShowInViews later finds the menu by this name.
    menu->setObjectName(item->Name());
    FollowItem(menu, item);
    // The menu is the connection's context, so the connection ends when the window's menu is
    // destroyed.
    QObject::connect(item, &QAction::changed, menu, [menu, item] { FollowItem(menu, item); });
    return menu;
}

} // namespace

// Fills one window's menu, going down into submenus. The items are refreshed just before the menu
// opens, since another window may have set their shared states in the meantime.
void MenuBar::FillMenu(QMenu* menu, MenuItem* item, QWidget* window) {
    QPointer<QWidget> target(window);
    connect(menu, &QMenu::aboutToShow, this, [this, target] {
        if (target) {
            Refresh(target);
        }
    });
    for (MenuItem* child : item->Children()) {
        if (child->OpensMenu()) {
            QMenu* sub = ShowMenuItem(menu, child);
            menu->addMenu(sub);
            FillMenu(sub, child, window);
        } else {
            menu->addAction(child);
        }
    }
}

QMenuBar* MenuBar::CreateMenuBar(QWidget* window) {
    ForgetClosedHosts();
    auto* view = new QMenuBar(window);
    // The name is that of the derived bar's class, as metaObject is virtual.
    view->setObjectName(QString::fromLatin1(metaObject()->className()));
    for (MenuItem* top : TopMenus()) {
        QMenu* menu = ShowMenuItem(view, top);
        view->addMenu(menu);
        FillMenu(menu, top, window);
    }
    // A window has one entry only: showing the bar on it again replaces the earlier view, so later
    // items go to the new one.
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(),
                               [window](const Host& host) { return host.window == window; }),
                hosts.end());
    hosts.push_back({window, view});
    if (window) {
        window->installEventFilter(this);
    }
    return view;
}

void MenuBar::InstallOn(QMainWindow* window) {
    if (window) {
        window->setMenuBar(CreateMenuBar(window));
    }
}

// Adds an item to views that exist already; CreateMenuBar covers those made later. With no parent
// the item becomes a new top menu, and a view lacking the parent's menu is skipped.
void MenuBar::ShowInViews(MenuItem* parent, MenuItem* item) {
    ForgetClosedHosts();
    for (const Host& host : hosts) {
        if (!parent) {
            QMenu* menu = ShowMenuItem(host.view, item);
            host.view->addMenu(menu);
            FillMenu(menu, item, host.window);
            continue;
        }
        QMenu* menu = host.view->findChild<QMenu*>(parent->Name());
        if (!menu) {
            continue;
        }
        if (item->OpensMenu()) {
            QMenu* sub = ShowMenuItem(menu, item);
            menu->addMenu(sub);
            FillMenu(sub, item, host.window);
        } else {
            menu->addAction(item);
        }
    }
}

void MenuBar::ForgetClosedHosts() {
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(),
                               [](const Host& host) { return !host.window || !host.view; }),
                hosts.end());
}

// Picks the active window if it shows this bar. Otherwise, as when a dialog is active, it falls
// back to the window that got the bar last, or null when there is none.
QWidget* MenuBar::FrontWindow() const {
    QWidget* active = QApplication::activeWindow();
    QWidget* latest = nullptr;
    for (const Host& host : hosts) {
        if (host.window && host.view) {
            if (host.window == active) {
                return active;
            }
            latest = host.window;
        }
    }
    return latest;
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only key presses with Ctrl held cause a refresh, so plain typing does not walk the whole
    // item tree. The event is then passed on as usual.
    if (type == QEvent::WindowActivate ||
        (type == QEvent::ShortcutOverride &&
         (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier))) {
        // Shortcuts are matched against the items' enabled states right after this event.
        for (const Host& host : hosts) {
            if (host.window == watched) {
                Refresh(host.window);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Enabling and routing -------------------------------------------------------------------

void MenuBar::Refresh(QWidget* window) {
    // Resets the items before asking the window, so a state left by another window does not
    // linger. Items without AutoEnable keep their state, and with no window the others simply stay
    // enabled.
    for (MenuItem* item : AllItems()) {
        if (item->AutoEnable()) {
            item->setEnabled(true);
        }
    }
    if (window) {
        MenuDispatcher::EnableMenuItems(window);
    }
}

void MenuBar::RefreshAll() {
    // Works on copies of the bar and host lists, because refreshing a window may run code that
    // changes them. The pointers are checked again at each step for the same reason.
    const std::vector<QPointer<MenuBar>> bars = Bars();
    for (const QPointer<MenuBar>& bar : bars) {
        if (!bar) {
            continue;
        }
        bar->ForgetClosedHosts();
        const std::vector<Host> shown = bar->hosts;
        for (const Host& host : shown) {
            if (bar && host.window) {
                bar->Refresh(host.window);
            }
        }
    }
}

int MenuBar::ChosenItemIndex() {
    return gChosenItemIndex;
}

void MenuBar::Choose(MenuItem* item) {
    // The name and Index are read before the command runs, since the command may delete the item,
    // as refilling the font menu does.
    const QString name = item->Name();
    // Kept so that a choice made while another command is running gives the outer one its Index
    // back.
    const int previous = gChosenItemIndex;
    gChosenItemIndex = item->Index().value_or(0);
    try {
        QPointer<QWidget> window(FrontWindow());
        if (!MenuDispatcher::Dispatch(window, name, gChosenItemIndex)) {
            StandardEditCommands::Run(window, name);
        }
        // Refreshes all bars, not just this one, as a command can change what is possible in other
        // windows. A command that throws skips this step, but the Index is still restored below.
        RefreshAll();
    } catch (...) {
        // Dispatch reports a handler's failure itself; nothing may leave the event handler.
    }
    gChosenItemIndex = previous;
}
