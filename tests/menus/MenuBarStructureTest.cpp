// Every bar's menus item by item: names, captions, shortcuts, kinds, Indexes and order.

#include "kit/Pictures.h"
#include "menus/AppMenuBar.h"
#include "menus/CalendarMenuBar.h"
#include "menus/ESCMenuBar.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "menus/PlotMenuBar.h"
#include "menus/PreviewMenuBar.h"
#include "menus/VelquinMenuBar.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One line per item: indent by depth, then name|caption|shortcut, the kind where it is not
// plain and the Index where one is set. Shortcut "none" means no KeyboardShortcut at all.
std::string Describe(const MenuItem& item, int depth) {
    // Two spaces per level: a top menu starts at the margin, its items at two spaces and the items
    // of a submenu at four.
    std::string line(size_t(depth) * 2, ' ');
    line += item.Name().toStdString() + "|" + item.Text().toStdString() + "|";
    const auto shortcut = item.KeyboardShortcut();
    // An empty shortcut and a missing one are told apart on purpose. Ordinary items without keys
    // give "empty", while separators give "none".
    line += shortcut ? (shortcut->isEmpty() ? "empty" : shortcut->toStdString()) : "none";
    switch (item.ItemKind()) {
    case MenuItem::Kind::AppleMenuItem:
        line += "|About";
        break;
    case MenuItem::Kind::PrefsMenuItem:
        line += "|Prefs";
        break;
    case MenuItem::Kind::QuitMenuItem:
        line += "|Quit";
        break;
    case MenuItem::Kind::MenuItem:
        break;
    }
    // This asks whether an Index is set, not whether it is nonzero, so the first member of an item
    // array still shows its "#0".
    if (item.Index()) {
        line += "|#" + std::to_string(*item.Index());
    }
    return line;
}

// Writes the parent before its children and finishes one child's subtree before the next child.
// The lines therefore read like the menu opened out, and the expected lists have to follow the
// same order.
void Flatten(const MenuItem& item, int depth, Lines& lines) {
    lines.push_back(Describe(item, depth));
    for (const MenuItem* child : item.Children()) {
        Flatten(*child, depth + 1, lines);
    }
}

// Runs the recursive overload over the top menus from left to right, each at depth 0, which gives
// one list for the whole bar.
Lines Flatten(const MenuBar& bar) {
    Lines lines;
    for (const MenuItem* top : bar.TopMenus()) {
        Flatten(*top, 0, lines);
    }
    return lines;
}

// Appends the parts in the order given. A part need not start with a menu title: indented lines
// that follow StandardEdit() simply continue the Edit menu, as the course items of VelquinMenuBar
// do.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The caption of EditClear is the one part that differs between the bars using this list: "C&lear"
// for VelquinMenuBar and "&Delete" for the others. The separators' names are part of the
// comparison too, so UntitledMenu1 has to stay ahead of UntitledMenu0.
Lines StandardEdit(const std::string& clear) {
    return {"EditMenu|&Edit|empty",
            "  EditUndo|&Undo|Ctrl+Z",
            "  UntitledMenu1|-|none",
            "  EditCut|Cu&t|Ctrl+X",
            "  EditCopy|&Copy|Ctrl+C",
            "  EditPaste|&Paste|Ctrl+V",
            "  EditClear|" + clear + "|empty",
            "  UntitledMenu0|-|none",
            "  EditSelectAll|Select &All|Ctrl+A"};
}

// Must match the Window menu of each bar joined with it, so a new window needs a line here as well
// as in the numbered list of AppMenuBar.
const Lines kWindow = {"WindowMenu|&Window|empty",
                       "  WindowVelquin|&Velquin|empty",
                       "  WindowESCCalculator|&ESC Calculator|empty",
                       "  WindowCourseCalendar|Course &Calendar|empty",
                       "  WindowPatientDatabase|Patient &Database|empty",
                       "  WindowDocumentPreview|Document &Preview|empty",
                       "  WindowBEDGraphs|BED &Graphs|empty",
                       "  UntitledSeparator7|-|none",
                       "  WindowMakeup|&Makeup...|empty",
                       "  WindowTolerance|Normal Tissue &Tolerance...|empty"};

// The separators are named differently from bar to bar, so the caller supplies both names: the
// first stands below the Read Me item, the second above the update check.
Lines Help(const std::string& first, const std::string& second) {
    return {"HelpMenu|&Help|empty",
            "  HelpReadMe|Velquin &Read Me...|empty",
            "  " + first + "|-|none",
            "  HelpLocal|&Local User Guide...|F1",
            "  HelpInternet|&Internet User Guide...|empty",
            "  " + second + "|-|none",
            "  HelpUpdates|&Check For Updates...|empty"};
}

// The File menu shared by the application, preview, patient database and graphs bars.
Lines PlainFile(const std::string& print) {
    return {"FileMenu|&File|empty",
            "  FilePageSetup|Page Set&up...|Ctrl+Shift+P",
            "  FilePrint|" + print + "|Ctrl+P",
            "  UntitledSeparator|-|none",
            "  FileAbout|A&bout Velquin...|empty|About",
            "  FilePreferences|Velquin P&references...|empty|Prefs",
            "  UntitledSeparator0|-|none",
            "  FileQuit|&Quit|Ctrl+Q|Quit"};
}

// The Font and Size menus as they are before any filling: each holds a single member with Index 0.
// The cases below only build their bars, so no installed font appears in the expected lines.
const Lines kFontAndSize = {"FontMenu|F&ont|empty", "  FontFontName|FontName|empty|#0",
                            "SizeMenu|&Size|empty", "  SizeFontSize|FontSize|empty|#0"};

// One bar under test. The factory is stored instead of a bar, so every test builds its own and a
// renaming in one cannot reach another. The renaming defaults to a function that does nothing,
// which lets a test call it without first checking that it is set.
struct BarCase {
    const char* name;
    std::function<std::unique_ptr<MenuBar>()> make;
    // Describes the bar directly after Constructor(), before any renaming.
    Lines expected;
    // Writes the captions that the bar's window changes at run time, as the window does.
    std::function<void(MenuBar&)> renameAsTheWindowDoes = [](MenuBar&) {};
};

// Constructor() is a separate call because it runs builder functions that the derived bars
// override, and a C++ base class constructor would not reach those overrides. The bar is returned
// as a MenuBar, so callers that need the concrete type have to cast.
template <class Bar> std::unique_ptr<MenuBar> Build() {
    auto bar = std::make_unique<Bar>();
    bar->Constructor();
    return bar;
}

// The table of all seven bars. AppMenuBar is written out in full because its items carry Index
// values: each menu takes a multiple of 100 and its items count on from there, separators
// included. EditCopy is the fourth item of the second menu, hence 204.
std::vector<BarCase> Cases() {
    return {
        {"AppMenuBar",
         Build<AppMenuBar>,
         {"FileMenu|&File|empty|#100",
          "  FilePageSetup|Page Set&up...|Ctrl+Shift+P|#101",
          "  FilePrint|&Print...|Ctrl+P|#102",
          "  UntitledSeparator|-|none|#103",
          "  FileAbout|A&bout Velquin...|empty|About|#104",
          "  FilePreferences|Velquin P&references...|empty|Prefs|#105",
          "  UntitledSeparator0|-|none|#106",
          "  FileQuit|&Quit|Ctrl+Q|Quit|#107",
          "EditMenu|&Edit|empty|#200",
          "  EditUndo|&Undo|Ctrl+Z|#201",
          "  UntitledMenu1|-|none|#202",
          "  EditCut|Cu&t|Ctrl+X|#203",
          "  EditCopy|&Copy|Ctrl+C|#204",
          "  EditPaste|&Paste|Ctrl+V|#205",
          "  EditClear|C&lear|empty|#206",
          "  UntitledMenu0|-|none|#207",
          "  EditSelectAll|Select &All|Ctrl+A|#208",
          "WindowMenu|&Window|empty|#300",
          "  WindowVelquin|&Velquin|empty|#301",
          "  WindowESCCalculator|&ESC Calculator|empty|#302",
          "  WindowCourseCalendar|Course &Calendar|empty|#303",
          "  WindowPatientDatabase|Patient &Database|empty|#304",
          "  WindowDocumentPreview|Document &Preview|empty|#305",
          "  WindowBEDGraphs|BED &Graphs|empty|#306",
          "  UntitledSeparator7|-|none|#307",
          "  WindowMakeup|&Makeup...|empty|#308",
          "  WindowTolerance|Normal Tissue &Tolerance...|empty|#309",
          "HelpMenu|&Help|empty|#400",
          "  HelpReadMe|Velquin &Read Me...|empty|#401",
          "  UntitledSeparator2|-|none|#402",
          "  HelpLocal|&Local User Guide...|F1|#403",
          "  HelpInternet|&Internet User Guide...|empty|#404",
          "  UntitledSeparator1|-|none|#405",
          "  HelpUpdates|&Check For Updates...|empty|#406"}},
        {"VelquinMenuBar", Build<VelquinMenuBar>,
         Join({{"FileMenu|&File|empty", "  FileNew|&New|Ctrl+N", "  UntitledSeparator2|-|none",
                "  FileOpen|&Open...|Ctrl+O", "  UntitledSeparator1|-|none",
                "  FileSave|&Save|Ctrl+S", "  FileSaveAs|Save &As...|Ctrl+Shift+S",
                "  UntitledSeparator0|-|none", "  FileExport|&Export...|empty",
                "  UntitledSeparator|-|none", "  FilePageSetup|Page Set&up...|Ctrl+Shift+P",
                "  FilePrint|&Print Velquin...|Ctrl+P", "  UntitledSeparator3|-|none",
                "  FileAbout|A&bout Velquin...|empty|About",
                "  FileAboutDravik|About &Dravik...|empty|About",
                "  FilePreferences|Velquin P&references...|empty|Prefs",
                "  FileQuit|&Quit|Ctrl+Q|Quit"},
               StandardEdit("C&lear"),
               {"  UntitledSeparator4|-|none", "  EditCutCourse|Cut C&ourse|Ctrl+Shift+X",
                "  EditCopyCourse|Cop&y Course|Ctrl+Shift+C",
                "  EditPasteCourse|Pa&ste Course|Ctrl+Shift+V",
                "  EditClearCourse|Clea&r Course|empty"},
               kWindow,
               Help("UntitledSeparator5", "UntitledSeparator6")}),
         [](MenuBar& bar) { static_cast<VelquinMenuBar&>(bar).UpdateCourseItems(7, true); }},
        {"ESCMenuBar", Build<ESCMenuBar>,
         Join({{"FileMenu|&File|empty", "  FilePageSetup|Page Set&up...|Ctrl+Shift+P",
                "  FilePrint|&Print ESC Results...|Ctrl+P", "  UntitledSeparator1|-|none",
                "  FileAbout|A&bout Velquin...|empty|About",
                "  FilePreferences|Velquin P&references...|empty|Prefs",
                "  UntitledSeparator|-|none", "  FileQuit|&Quit|Ctrl+Q|Quit"},
               StandardEdit("&Delete"),
               {"  UntitledSeparator0|-|none", "  EditCopyCourse|Copy &ESC|Ctrl+Shift+C"},
               kWindow,
               Help("UntitledSeparator2", "UntitledSeparator3")})},
        {"PreviewMenuBar", Build<PreviewMenuBar>,
         Join({PlainFile("&Print..."), StandardEdit("&Delete"), kWindow,
               Help("UntitledSeparator1", "UntitledSeparator2")}),
         [](MenuBar& bar) { static_cast<PreviewMenuBar&>(bar).UpdatePrintCaption(1); }},
        {"CalendarMenuBar", Build<CalendarMenuBar>,
         Join(
             {{"FileMenu|&File|empty", "  FileOpenHolidays|&Open Holidays...|empty",
               "  FileSaveHolidays|&Save Holidays...|empty", "  UntitledSeparator0|-|none",
               "  FilePageSetup|Page Set&up...|Ctrl+Shift+P",
               "  FilePrint|&Print Calendar...|Ctrl+P", "  UntitledSeparator|-|none",
               "  FileAbout|A&bout Velquin...|empty|About",
               "  FilePreferences|Velquin P&references...|empty|Prefs",
               "  UntitledSeparator1|-|none", "  FileQuit|&Quit|Ctrl+Q|Quit"},
              StandardEdit("&Delete"),
              kFontAndSize,
              kWindow,
              Help("UntitledSeparator2", "UntitledSeparator3")}),
         [](MenuBar& bar) {
             // The cast is valid because the same case builds its bar with Build<CalendarMenuBar>.
             // Factory and cast have to be changed together.
             static_cast<CalendarMenuBar&>(bar).UpdateOpenHolidaysCaption("USA");
         }},
        {"PatientDatabaseMenuBar", Build<PatientDatabaseMenuBar>,
         Join({PlainFile("&Print Database Query..."),
               StandardEdit("&Delete"),
               {"EmailMenu|E&mail|empty", "  EmailSendToDoctor|Send to &Doctor|empty",
                "  EmailSendtoResident|Send to &Resident|empty",
                "  EmailSendtoPlanner|Send to &Planner|empty",
                "  EmailSendDailyNow|Send &Next Scheduled Mail Now|empty",
                "OptionsMenu|&Options|empty", "  Options2WeekOutlook|&2 Week Outlook|none",
                "    WeekOutlookAutomatic|&Automatic|empty",
                "    WeekOutlookManual|&Manual|empty"},
               kWindow,
               Help("UntitledSeparator1", "UntitledSeparator2")}),
         [](MenuBar& bar) {
             // A person who wants no e-mail, and everyone.
             static_cast<PatientDatabaseMenuBar&>(bar).UpdateEmailItems(
                 {false, "Nemo"}, {true, "All Residents"}, {false, "P&P"});
         }},
        {"PlotMenuBar", Build<PlotMenuBar>,
         Join({PlainFile("&Print..."), StandardEdit("&Delete"), kFontAndSize, kWindow,
               Help("UntitledSeparator1", "UntitledSeparator2")})},
    };
}

// Compares the complete lists, so an extra, missing or moved item fails just as a wrong caption
// does.
TEST(MenuBarStructure, EveryBarHoldsItsItemsInOrder) {
    for (const BarCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MenuBar> bar = test.make();
        EXPECT_EQ(Flatten(*bar), test.expected);
    }
}

// The structure test compares shortcuts and kinds as the bar's own values. Here the same items are
// read through their QAction side, which is what Qt acts on: the text "Ctrl+Shift+P" must have
// become a real key sequence and the About kind a menu role.
TEST(MenuBarStructure, ItemsCarryTheirRolesAndTheirShortcutsAsKeys) {
    for (const BarCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MenuBar> bar = test.make();
        EXPECT_EQ(bar->Item("FilePageSetup")->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        EXPECT_EQ(bar->Item("FilePrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        EXPECT_TRUE(bar->Item("EditClear")->shortcut().isEmpty());
        EXPECT_EQ(bar->Item("FileAbout")->menuRole(), QAction::AboutRole);
        EXPECT_EQ(bar->Item("FilePreferences")->menuRole(), QAction::PreferencesRole);
        EXPECT_EQ(bar->Item("FileQuit")->menuRole(), QAction::QuitRole);
        // Plain items need NoRole set explicitly. Qt's default is TextHeuristicRole, with which
        // macOS may move an item into the application menu because of words in its caption.
        EXPECT_EQ(bar->Item("HelpReadMe")->menuRole(), QAction::NoRole);
        // The caption "-" alone does not draw a line in a Qt menu; the action itself must be
        // flagged as a separator.
        EXPECT_TRUE(bar->Item("UntitledMenu0")->isSeparator());
        EXPECT_FALSE(bar->Item("EditUndo")->isSeparator());
        for (const MenuItem* top : bar->TopMenus()) {
            // Covers the direct children of the top menus only; the two items inside
            // Options2WeekOutlook are not visited.
            for (const MenuItem* item : top->Children()) {
                EXPECT_TRUE(item->isEnabled() && item->isVisible() && item->AutoEnable());
                // Only the Window menu's items carry icons: every window's but the tolerance
                // table's, which has no picture.
                const bool pictured = top->Name() == "WindowMenu" && !item->IsSeparator() &&
                                      item->Name() != "WindowTolerance";
                EXPECT_EQ(!item->icon().isNull(), pictured) << item->Name().toStdString();
            }
        }
    }
}

// Every menu title and every item has an access key, none two alike among the titles of a bar
// or the items of one menu, also once the windows have renamed their items. The Font and Size
// menus' members are left out: one per installed font, they outnumber the letters.
TEST(MenuBarStructure, EveryMenuAndItemHasAnAccessKeyOfItsOwn) {
    // Returns one message per fault, so an empty list means the menu passes. Keys are collected
    // anew on each call, which is why the same letter may serve in two different menus but not
    // twice in one. The Edit menu of VelquinMenuBar shows how tight this gets: its ten items use
    // U, T, C, P, L, A, O, Y, S and R.
    const auto problems = [](const QString& menu, const QList<MenuItem*>& items) {
        QStringList found;
        QStringList keys;
        for (const MenuItem* item : items) {
            if (item->IsSeparator() || item->Name() == "FontFontName" ||
                item->Name() == "SizeFontSize") {
                continue;
            }
            // Takes the letter after the first single ampersand, in upper case and with Alt, so
            // "Save &As..." gives Alt+A. A doubled ampersand is skipped, so a name escaped that
            // way does not count as a key.
            const QString key = QKeySequence::mnemonic(item->Text()).toString();
            // The empty key is tested first. Otherwise a second caption without a key would be
            // reported as a duplicate of the first one.
            if (key.isEmpty()) {
                found << menu + ": no access key in \"" + item->Text() + "\"";
            } else if (keys.contains(key)) {
                found << menu + ": " + key + " twice, again in \"" + item->Text() + "\"";
            }
            keys << key;
        }
        return found;
    };
    for (const BarCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MenuBar> bar = test.make();
        // The order matters: both rounds use the same bar and the renaming is not undone, so the
        // captions as built have to be checked first.
        for (const bool renamed : {false, true}) {
            if (renamed) {
                test.renameAsTheWindowDoes(*bar);
            }
            // The titles compete only among themselves. For the calendar bar they give F, E, O, S,
            // W and H, where "F&ont" yields O because File already holds F.
            QStringList found = problems(QStringLiteral("the bar"), bar->TopMenus());
            // A std::function rather than auto, since the lambda calls itself by name. It captures
            // by reference, so it appends to the list of the current round.
            std::function<void(const MenuItem*)> visit = [&](const MenuItem* menu) {
                found << problems(menu->Name(), menu->Children());
                for (const MenuItem* item : menu->Children()) {
                    // Descends into submenus such as Options2WeekOutlook, whose items form a group
                    // of their own with its own set of letters.
                    if (item->OpensMenu()) {
                        visit(item);
                    }
                }
            };
            for (const MenuItem* top : bar->TopMenus()) {
                visit(top);
            }
            // All faults of a round are reported together, one to a line, with a note whether they
            // come from the built or the renamed captions.
            EXPECT_TRUE(found.isEmpty()) << (renamed ? "renamed: " : "as built: ")
                                         << found.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST(MenuBarStructure, AMissingPictureLeavesOnlyItsItemWithoutAnIcon) {
    // Stands in for the picture loader with a plain red square for each name but one, so the
    // result does not depend on picture files.
    Pictures::SetLoaderForTests([](const QString& name) -> std::optional<QImage> {
        if (name == "PlotIcon_16x16.tif") {
            return std::nullopt;
        }
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    AppMenuBar bar;
    bar.Constructor();
    // The replacement loader is shared state. It is taken out right after the build, so that later
    // tests do not get red squares.
    Pictures::SetLoaderForTests({});
    // The counterpart to the check below: without it, a loader that was never asked would look
    // like a pass.
    EXPECT_FALSE(bar.Item("WindowDocumentPreview")->icon().isNull());
    MenuItem* graphs = bar.Item("WindowBEDGraphs");
    EXPECT_TRUE(graphs->icon().isNull());
    EXPECT_EQ(graphs->Text(), "BED &Graphs");
    // Apart from its icon the item is complete, with the caption and Index it has in the
    // AppMenuBar case.
    EXPECT_EQ(graphs->Index(), 306);
}

TEST(MenuBarStructure, AWindowsMenuBarShowsTheSharedItems) {
    PatientDatabaseMenuBar bar;
    bar.Constructor();
    // Declared after the bar and therefore destroyed before it, so the window goes away while the
    // items it shows still exist.
    QMainWindow window;
    bar.InstallOn(&window);
    QMenuBar* view = window.menuBar();
    ASSERT_EQ(view->objectName(), "PatientDatabaseMenuBar");
    QStringList titles;
    for (QAction* action : view->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "E&mail", "&Options", "&Window", "&Help"}));
    for (const MenuItem* top : bar.TopMenus()) {
        const auto* menu = view->findChild<QMenu*>(top->Name());
        ASSERT_NE(menu, nullptr) << top->Name().toStdString();
        // The one item of this menu opens a submenu, so it is looked up as a QMenu of its own
        // after the loop instead of being compared as an action.
        if (top->Name() == "OptionsMenu") {
            continue;
        }
        QList<QAction*> items;
        // Collected as QAction pointers so that the lists can be compared. The match is by
        // address: the window must show the bar's own items, since copies would miss later changes
        // to captions or check marks.
        for (MenuItem* item : top->Children()) {
            items << item;
        }
        EXPECT_EQ(menu->actions(), items) << top->Name().toStdString();
    }
    const auto* outlook = view->findChild<QMenu*>("Options2WeekOutlook");
    ASSERT_NE(outlook, nullptr);
    EXPECT_EQ(outlook->title(), "&2 Week Outlook");
    EXPECT_EQ(outlook->actions(),
              QList<QAction*>({bar.Item("WeekOutlookAutomatic"), bar.Item("WeekOutlookManual")}));
}

TEST(MenuBarStructure, EachBarHasOneSharedInstance) {
    EXPECT_EQ(&AppMenuBar::Instance(), &AppMenuBar::Instance());
    EXPECT_EQ(&PlotMenuBar::Instance(), &PlotMenuBar::Instance());
    // The two instances have different classes, so both are cast to MenuBar pointers to make their
    // addresses comparable.
    EXPECT_NE(static_cast<MenuBar*>(&PlotMenuBar::Instance()),
              static_cast<MenuBar*>(&CalendarMenuBar::Instance()));
    // File, Edit, Font, Size, Window and Help.
    EXPECT_EQ(PlotMenuBar::Instance().TopMenus().size(), 6);
}

} // namespace

namespace {

// A bar whose third builder can be made to fail, reached through the shared-instance path.
class FlakyBar : public MenuBar {
public:
    static FlakyBar& Instance() {
        // A QPointer turns null when its object is destroyed, so it never keeps the address of a
        // deleted bar. Being static inside this function, it belongs to FlakyBar alone.
        static QPointer<FlakyBar> shared;
        return SharedInstance(shared);
    }
    // Static because Instance() creates the bar itself: a test has no object on which to set this
    // before the builders run.
    static inline bool fail = false;
    // Counted in the first builder, so a build that fails later is counted as well.
    static inline int builds = 0;

protected:
    void Untitled0() override {
        ++builds;
        AddTopMenu("FileMenu", "&File");
    }
    void Untitled1() override { BuildStandardEditMenu("Clear"); }
    void Untitled2() override {
        // By this point the File and Edit menus have been added, so the exception leaves a partly
        // built bar behind that must not become the shared one.
        if (fail) {
            throw std::runtime_error("no memory");
        }
        BuildWindowMenu();
    }
    void Untitled3() override { BuildHelpMenu("UntitledSeparator2", "UntitledSeparator1"); }
};

TEST(MenuBarStructure, AFailedBuildLeavesNoBarAndTheNextRequestBuildsOne) {
    FlakyBar::fail = true;
    EXPECT_THROW(FlakyBar::Instance(), std::runtime_error);
    FlakyBar::fail = false;
    FlakyBar& bar = FlakyBar::Instance();
    // File, Edit, Window and Help, each once. A leftover of the failed attempt would show up as a
    // wrong count.
    EXPECT_EQ(bar.TopMenus().size(), 4);
    EXPECT_EQ(&FlakyBar::Instance(), &bar);
    // One attempt failed and one succeeded. The later call to Instance() only returns the finished
    // bar and adds nothing.
    EXPECT_EQ(FlakyBar::builds, 2) << "built once after the failure, then shared";
}

TEST(MenuBarStructure, AnEntryForAMissingMenuStopsTheBuild) {
    struct NoMenuBar : MenuBar {
        // Adds an entry without a preceding AddTopMenu("FileMenu"), so there is no menu to put it
        // in. The build must stop with a logic_error instead of dropping the entry silently.
        void Untitled0() override { AddEntry("FileMenu", {"FileNew", "New"}); }
        void Untitled1() override {}
        void Untitled2() override {}
        void Untitled3() override {}
    } bar;
    EXPECT_THROW(bar.Constructor(), std::logic_error);
    // The refused entry must not be findable by name either, or callers would get an item that
    // belongs to no menu.
    EXPECT_EQ(bar.Item("FileNew"), nullptr);
}

} // namespace
