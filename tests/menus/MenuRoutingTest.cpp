// A chosen item reaches the window in front first, then the application object.

#include "app/App.h"
#include "base/UserAlerts.h"
#include "hub/MenuHandler.h"
#include "menus/AppMenuBar.h"
#include "menus/CalendarMenuBar.h"
#include "menus/ESCMenuBar.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "menus/PlotMenuBar.h"
#include "menus/PreviewMenuBar.h"
#include "menus/VelquinMenuBar.h"
#include "state/Globals.h"
#include "support/Alerts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A window that answers the item names in its table and records what it was asked.
class AnsweringWindow : public QMainWindow, public MenuHandler {
public:
    // Declines by default, so an item passes on to the application unless a test supplies another
    // answer.
    std::function<bool(const QString&)> answer = [](const QString&) { return false; };
    // Lets a test write item states at the moment the bar asks the window for them.
    std::function<void()> enable = [] {};
    QStringList asked;

    bool HandleMenuItem(const QString& itemName) override {
        // Recorded before the answer is worked out, so a declined item, or one whose answer
        // throws, still shows up in the list.
        asked << itemName;
        return answer(itemName);
    }
    void EnableMenuItems() override { enable(); }
};

// Gives each test a fresh App and a temporary home directory. Three application handlers log their
// calls, so a test can compare what the window was asked with what the application ran.
class MenuRouting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Both variables must be set before App is constructed, so that paths it takes from them
        // lead into the temporary directory instead of the user's own files.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        app = std::make_unique<App>();
        ASSERT_EQ(App::Instance(), app.get());
        for (const char* name : {"FileNew", "FilePrint", "WindowBEDGraphs"}) {
            const QString item = QString::fromLatin1(name);
            // The name is captured by value because the handler outlives this loop pass. An entry
            // joins name and index, as in "FilePrint 0", and returning true marks the item as
            // handled.
            app->AddMenuHandler(item, [this, item](int index) {
                appCalls << item + " " + QString::number(index);
                return true;
            });
        }
    }
    // Destroys App while appCalls, which its handlers write to, still exists. Left to member
    // destruction, appCalls would go first, being declared after app.
    void TearDown() override { app.reset(); }

    // Window shortcuts need an active window, and activation may arrive later as an event. Events
    // are therefore processed until it happens, for at most 5 seconds.
    static void ShowActive(QWidget& window) {
        window.show();
        window.activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!window.isActiveWindow() && waited.elapsed() < 5000) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_TRUE(window.isActiveWindow());
    }
    // A key press as the window system hands it over: shortcuts are matched first.
    static void PressKeys(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Keys go to the widget with the focus, as in real typing, or to the window when nothing
        // in it has the focus.
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }

    QTemporaryDir home;
    std::unique_ptr<App> app;
    QStringList appCalls;
};

TEST_F(MenuRouting, TheWindowInFrontAnswersFirst) {
    VelquinMenuBar bar;
    bar.Constructor();
    AnsweringWindow plan;
    plan.answer = [](const QString& name) { return name == "FileNew"; };
    bar.InstallOn(&plan);

    bar.Item("FileNew")->trigger();
    EXPECT_EQ(plan.asked, QStringList{"FileNew"});
    EXPECT_TRUE(appCalls.isEmpty()) << "the application's FileNew must not run";

    // Not answered by the window: the application object's handler runs.
    bar.Item("FilePrint")->trigger();
    bar.Item("WindowBEDGraphs")->trigger();
    // The window's list holds all three names, including the two it declined, which shows that it
    // is asked before the application each time.
    EXPECT_EQ(plan.asked, QStringList({"FileNew", "FilePrint", "WindowBEDGraphs"}));
    EXPECT_EQ(appCalls, QStringList({"FilePrint 0", "WindowBEDGraphs 0"}));
}

TEST_F(MenuRouting, TheApplicationBarPassesTheItemsIndex) {
    AppMenuBar bar;
    bar.Constructor();
    QMainWindow about; // answers nothing itself
    bar.InstallOn(&about);
    bar.Item("FilePrint")->trigger();
    bar.Item("WindowBEDGraphs")->trigger();
    // Here the handlers receive the item's own index, 102 or 306, where the same items chosen from
    // VelquinMenuBar pass 0.
    EXPECT_EQ(appCalls, QStringList({"FilePrint 102", "WindowBEDGraphs 306"}));
}

TEST_F(MenuRouting, AnItemNoOneAnswersDoesNothing) {
    VelquinMenuBar bar;
    bar.Constructor();
    AnsweringWindow plan;
    bar.InstallOn(&plan);
    // The fixture registers no application handler for this name and the window declines it, so
    // the command ends without effect.
    bar.Item("FileExport")->trigger();
    bar.Item("EditPaste")->trigger(); // no text control has the focus
    EXPECT_EQ(plan.asked, QStringList({"FileExport", "EditPaste"}));
    EXPECT_TRUE(appCalls.isEmpty());
}

TEST_F(MenuRouting, AFailingHandlerIsReportedAndStopsNothing) {
    gui::Alerts alerts;
    ESCMenuBar bar;
    bar.Constructor();
    AnsweringWindow esc;
    // The return type must be spelled out: a lambda that only throws is deduced as void and would
    // not fit a function returning bool.
    esc.answer = [](const QString&) -> bool { throw std::runtime_error("disk full"); };
    bar.InstallOn(&esc);
    // The exception has to be caught inside the bar, since Qt does not support exceptions that
    // leave a slot called through a signal.
    EXPECT_NO_THROW(bar.Item("EditCopyCourse")->trigger());
    alerts.Remove();
    // Stops the test when the count is wrong, because the next line reads the first message.
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_NE(alerts.messages[0].find("disk full"), std::string::npos) << alerts.messages[0];
    bar.Item("FilePrint")->trigger(); // the bar still routes
    EXPECT_EQ(esc.asked.size(), 2);
}

TEST_F(MenuRouting, ArrayMembersPassTheirIndexToTheWindow) {
    CalendarMenuBar bar;
    bar.Constructor();
    AnsweringWindow calendar;
    bar.InstallOn(&calendar);
    bar.FillFontAndSizeMenus({"Alpha", "Beta", "Gamma"});
    int chosen = -1;
    calendar.answer = [&chosen](const QString& name) {
        // The index is read while the item is being handled. -2 would mean that another name
        // arrived, and -1 that the window was never asked.
        chosen = name == "FontFontName" ? MenuBar::ChosenItemIndex() : -2;
        return true;
    };
    bar.ArrayMember("FontFontName", 3)->trigger();
    EXPECT_EQ(chosen, 3);
    bar.ArrayMember("FontFontName", 0)->trigger();
    EXPECT_EQ(chosen, 0);
    // Index 0 is "System" and the given fonts follow from 1, so 3 picks the third name, "Gamma".
    // Index 2 lies past the end of a list with one font.
    EXPECT_EQ(MenuBar::FontForIndex(3, {"Alpha", "Beta", "Gamma"}), "Gamma");
    EXPECT_EQ(MenuBar::FontForIndex(0, {"Alpha"}), "System");
    EXPECT_EQ(MenuBar::FontForIndex(2, {"Alpha"}), "");
}

TEST_F(MenuRouting, AShortcutRunsItsCommandWithoutTheMenuBeingOpened) {
    ESCMenuBar bar;
    bar.Constructor();
    AnsweringWindow esc;
    bar.InstallOn(&esc);
    ShowActive(esc);
    PressKeys(esc, Qt::Key_P, Qt::ControlModifier);
    // The window declines the item, so one key press shows up in both logs, once each.
    EXPECT_EQ(appCalls, QStringList{"FilePrint 0"});
    EXPECT_EQ(esc.asked, QStringList{"FilePrint"});
}

// The desktop's standard keys reach the items they name, in every bar that has the item.
TEST_F(MenuRouting, TheStandardKeysChooseTheirItemsInEveryBar) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* item;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<Key> everyBar = {{Qt::Key_Q, ctrl, "FileQuit"},
                                       {Qt::Key_P, ctrl, "FilePrint"},
                                       {Qt::Key_P, ctrl | Qt::ShiftModifier, "FilePageSetup"},
                                       {Qt::Key_F1, {}, "HelpLocal"}};
    // Starts from the common keys and adds the file commands expected only of VelquinMenuBar. S
    // and P each appear with and without Shift, so the modifiers must be told apart.
    std::vector<Key> planBar = everyBar;
    planBar.insert(planBar.end(), {{Qt::Key_N, ctrl, "FileNew"},
                                   {Qt::Key_O, ctrl, "FileOpen"},
                                   {Qt::Key_S, ctrl, "FileSave"},
                                   {Qt::Key_S, ctrl | Qt::ShiftModifier, "FileSaveAs"}});
    struct BarCase {
        const char* name;
        std::function<std::unique_ptr<MenuBar>()> make;
        std::vector<Key> keys;
    };
    // The pointer argument only carries the bar's type into the template and is never
    // dereferenced, so a null pointer will do. The returned function builds the bar when called.
    const auto build = []<class Bar>(Bar*) {
        return std::function<std::unique_ptr<MenuBar>()>([] {
            auto bar = std::make_unique<Bar>();
            bar->Constructor();
            return bar;
        });
    };
    const std::vector<BarCase> bars = {
        {"VelquinMenuBar", build(static_cast<VelquinMenuBar*>(nullptr)), planBar},
        {"AppMenuBar", build(static_cast<AppMenuBar*>(nullptr)), everyBar},
        {"ESCMenuBar", build(static_cast<ESCMenuBar*>(nullptr)), everyBar},
        {"CalendarMenuBar", build(static_cast<CalendarMenuBar*>(nullptr)), everyBar},
        {"PatientDatabaseMenuBar", build(static_cast<PatientDatabaseMenuBar*>(nullptr)),
         everyBar},
        {"PlotMenuBar", build(static_cast<PlotMenuBar*>(nullptr)), everyBar},
        {"PreviewMenuBar", build(static_cast<PreviewMenuBar*>(nullptr)), everyBar},
    };
    for (const BarCase& barCase : bars) {
        SCOPED_TRACE(barCase.name);
        // Bar and window live for one pass only. Were they all alive together, the same shortcut
        // would belong to several bars at once.
        std::unique_ptr<MenuBar> bar = barCase.make();
        AnsweringWindow window;
        // Answering everything keeps Ctrl+Q, the first key tried, from going on to close the
        // window that the remaining keys need.
        window.answer = [](const QString&) { return true; };
        bar->InstallOn(&window);
        ShowActive(window);
        for (const Key& key : barCase.keys) {
            SCOPED_TRACE(key.item);
            // Emptied before each press so that the comparison also catches a key that runs its
            // item twice or runs a second one.
            window.asked.clear();
            PressKeys(window, key.key, key.modifiers);
            EXPECT_EQ(window.asked, QStringList{QString::fromLatin1(key.item)});
        }
    }
}

// No window answers Quit: Ctrl+Q closes the windows, as the menu item does.
TEST_F(MenuRouting, ControlQQuitsWhenNoWindowAnswersIt) {
    ESCMenuBar bar;
    bar.Constructor();
    AnsweringWindow window;
    bar.InstallOn(&window);
    ShowActive(window);
    PressKeys(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(window.asked, QStringList{"FileQuit"});
    // Closing only hides this window, which lives on the stack, so it can still be questioned
    // here.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MenuRouting, ShortcutsFollowStateChangedSinceTheLastRefresh) {
    VelquinMenuBar bar;
    bar.Constructor();
    AnsweringWindow plan;
    bool clipboardFull = false;
    // Captures the flag by reference, so each refresh writes its current value into the Paste
    // item.
    plan.enable = [&] { bar.UpdateCourseItems(2, clipboardFull); };
    plan.answer = [](const QString& name) { return name == "EditPasteCourse"; };
    bar.InstallOn(&plan);
    ShowActive(plan);

    PressKeys(plan, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(plan.asked.contains("EditPasteCourse")) << "nothing to paste yet";
    // Only the enable hook writes this caption in the test, so "#3" proves that the key press
    // itself triggered a refresh.
    EXPECT_EQ(bar.Item("EditPasteCourse")->Text(), "Pa&ste Course #3");

    clipboardFull = true; // changed behind the menus' back, no menu opened since
    // The last refresh left Paste disabled, and a disabled item's shortcut does not fire. The bar
    // must refresh before it matches the key, or this press would be lost.
    PressKeys(plan, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(plan.asked.count("EditPasteCourse"), 1);
}

TEST_F(MenuRouting, StandardEditItemsActOnTheFocusedTextField) {
    AppMenuBar bar;
    bar.Constructor();
    QMainWindow window;
    auto* field = new QLineEdit(QStringLiteral("128.5"));
    window.setCentralWidget(field);
    bar.InstallOn(&window);
    ShowActive(window);
    field->setFocus();
    // The edit commands act on the focused widget, so the steps below mean nothing unless the
    // field has the focus.
    ASSERT_EQ(window.focusWidget(), field);

    bar.Item("EditSelectAll")->trigger();
    EXPECT_EQ(field->selectedText(), "128.5");
    // Cut takes the selected "128.5" to the clipboard, which the two pastes below then insert one
    // after the other.
    bar.Item("EditCut")->trigger();
    EXPECT_EQ(field->text(), "");
    bar.Item("EditPaste")->trigger();
    bar.Item("EditPaste")->trigger();
    EXPECT_EQ(field->text(), "128.5128.5");
    // Undo takes back one paste, not both, leaving a single "128.5".
    bar.Item("EditUndo")->trigger();
    EXPECT_EQ(field->text(), "128.5");
    // Selects the first three characters, "128", so Clear must leave ".5" and not empty the field.
    field->setSelection(0, 3);
    bar.Item("EditClear")->trigger();
    EXPECT_EQ(field->text(), ".5");
}

TEST_F(MenuRouting, SelectAllSelectsTheRowsOfAFocusedList) {
    AppMenuBar bar;
    bar.Constructor();
    QMainWindow window;
    auto* list = new QListWidget;
    list->addItems({"Ames", "Bell", "Cole"});
    // A list allows one selected row by default, which would make selecting all three impossible.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    window.setCentralWidget(list);
    bar.InstallOn(&window);
    ShowActive(window);
    list->setFocus();
    bar.Item("EditSelectAll")->trigger();
    EXPECT_EQ(list->selectedItems().size(), 3);
    bar.Item("EditCut")->trigger(); // nothing to cut in a list
    EXPECT_EQ(list->count(), 3);
}

TEST_F(MenuRouting, ARecreatedWindowShowsTheStateLastWritten) {
    // This shared bar outlives both windows below, so whatever carries over from one to the other
    // must be held by the bar.
    VelquinMenuBar& bar = VelquinMenuBar::Instance();
    {
        // The inner scope destroys this window while the bar is still installed on it, after
        // course 7 has been written with Paste disabled.
        AnsweringWindow first;
        bar.InstallOn(&first);
        bar.UpdateCourseItems(7, false);
    }
    AnsweringWindow second;
    second.answer = [](const QString& name) { return name == "FileNew"; };
    bar.InstallOn(&second);
    // Looks the menu up in the second window's own menu bar, so the captions checked are those it
    // displays and not merely what the bar object reports.
    const auto* edit = second.menuBar()->findChild<QMenu*>("EditMenu");
    ASSERT_NE(edit, nullptr);
    QStringList captions;
    for (const QAction* action : edit->actions()) {
        if (action->objectName() == "EditPasteCourse") {
            EXPECT_FALSE(action->isEnabled());
        }
        captions << action->text();
    }
    EXPECT_TRUE(captions.contains("Cut C&ourse #8"));
    // Commands now reach the new window.
    bar.Item("FileNew")->trigger();
    EXPECT_EQ(second.asked, QStringList{"FileNew"});
}

} // namespace
