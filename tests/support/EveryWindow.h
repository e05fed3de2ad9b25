// The program's windows, each opened the way the program opens it, for the tests that go
// through every one of them (the keyboard, screen readers, a dark palette, the desktop's fonts,
// small screens). Each test adds to a window what it needs of it (the faces it shows in turn,
// its own expectations) by the window's name.
#pragma once

#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"

#include "biologyeditor/BiologyWndw.h"
#include "graphs/PlotSettingsWndw.h"
#include "hub/WindowRegistry.h"
#include "makeup/CalendarWindow.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "patient/PatientWndw.h"
#include "state/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace everywindow {

// One of the faces a window shows in turn, put up the way the user does.
struct Face {
    const char* name;
    std::function<void(QWidget* window)> show;
};

struct ProgramWindow {
    const char* name;
    std::function<QWidget*()> open; // the window, made and not yet shown
};

inline std::vector<ProgramWindow> ProgramWindows() {
    const auto registered = [](AppWindow kind) {
        return [kind] { return WindowRegistry::Get(kind); };
    };
    return {
        {"plan", registered(AppWindow::Plan)},
        {"equivalent single course", registered(AppWindow::ESC)},
        {"course calendar", registered(AppWindow::Calendar)},
        {"patient database", registered(AppWindow::PatientDatabase)},
        {"graphs", registered(AppWindow::Plot)},
        {"document preview",
         [] {
             // A first preview asks for the page setup: answered as a user accepting it.
             static FakePrintDialogs::Answers answers;
             PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
             return WindowRegistry::Get(AppWindow::Preview);
         }},
        {"preferences", registered(AppWindow::Preferences)},
        {"about", registered(AppWindow::About)},
        {"read me", registered(AppWindow::ReadMe)},
        {"maker", registered(AppWindow::Maker)},
        {"tolerance", registered(AppWindow::Tolerance)},
        {"makeup", registered(AppWindow::Makeup)},
        {"graph settings", [] { return new PlotSettingsWndw(); }},
        {"parameter editor", [] { return BiologyWndw::Instance(); }},
        {"equivalent course parameter editor", [] { return AltBiologyWndw::Instance(); }},
        {"patient information", [] { return new PatientWndw(); }},
        {"date picker", [] { return new CalendarWindow(); }},
    };
}

// A window's name as a test's parameter name: words joined by '_'.
inline std::string ParameterName(const char* name) {
    std::string out(name);
    for (char& c : out) {
        if (c == ' ') {
            c = '_';
        }
    }
    return out;
}

// How a test's log names the window it runs on.
inline void PrintTo(const ProgramWindow& window, std::ostream* out) {
    *out << ParameterName(window.name);
}

// The preferences' pages from firstRow on, chosen by a click on the page list.
inline std::vector<Face> PreferencePages(int firstRow = 0) {
    static const char* const kPages[] = {"Database Settings", "SMTP Settings", "Scheduled Email",
                                         "Doctors",           "Residents",     "Planners",
                                         "Localization"};
    std::vector<Face> pages;
    for (int row = firstRow; row < 7; ++row) {
        pages.push_back({kPages[row], [row](QWidget* window) {
                             auto* list = gui::Find<QListWidget>("ListBox1", window);
                             ASSERT_NE(list, nullptr);
                             gui::Click(list->viewport(),
                                        list->visualItemRect(list->item(row)).center());
                             gui::Settle();
                         }});
    }
    return pages;
}

// A course of each of the modalities, chosen from a window's modality popup.
inline std::vector<Face> Modalities(const char* menuName,
                                    std::initializer_list<const char*> modalities = {
                                        "EBRT", "SBRT", "SRS", "HDR", "LDR", "Perm"}) {
    std::vector<Face> faces;
    for (const char* modality : modalities) {
        faces.push_back({modality, [menuName, modality](QWidget* window) {
                             auto* menu =
                                 gui::Find<QComboBox>(QString::fromLatin1(menuName), window);
                             ASSERT_NE(menu, nullptr) << menuName;
                             const int row = menu->findText(QString::fromLatin1(modality));
                             ASSERT_GE(row, 0) << menuName << " has no " << modality;
                             gui::ChoosePopupRow(menu, row);
                         }});
    }
    return faces;
}

// A window opened as the user meets it, in a home of the test's own: the program's state as
// start-up leaves it, the window shown, exposed and the active one (the keys, the focus and a
// dialog's access keys go where the user sends them), its events settled. nullptr, with the
// failure told, when it could not be put up so.
inline QWidget* OpenAsTheUserMeetsIt(const std::function<QWidget*()>& open,
                                     std::unique_ptr<QTemporaryDir>& home) {
    if (!UseTemporaryHome(home)) {
        ADD_FAILURE() << "no temporary home";
        return nullptr;
    }
    InitGlobals();
    WindowRegistry::Reset();
    InstallAppComponents();
    QWidget* window = open();
    if (!window) {
        ADD_FAILURE() << "the window was not made";
        return nullptr;
    }
    window->show();
    if (!gui::WaitExposed(window)) {
        ADD_FAILURE() << "the window was never exposed";
        return nullptr;
    }
    window->activateWindow();
    if (!gui::WaitActive(window)) {
        ADD_FAILURE() << "the window never became the active one";
        return nullptr;
    }
    gui::Settle();
    return window;
}

// The program's window of that kind, shown and exposed (not made the active one).
inline QWidget* ShowWindow(AppWindow kind) {
    QWidget* window = WindowRegistry::Get(kind);
    window->show();
    EXPECT_TRUE(gui::WaitExposed(window));
    return window;
}

// Every window of a test gone again, whichever it opened: the window the test showed closed,
// the registry's windows deleted and any other top-level window hidden.
inline void CloseEveryWindow(QWidget* shown = nullptr) {
    if (shown) {
        shown->close();
    }
    gui::Settle();
    WindowRegistry::Reset();
    PrintDialogs::SetForTests(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* left : QApplication::topLevelWidgets()) {
        if (left->isVisible()) {
            left->hide();
        }
    }
}

} // namespace everywindow
