// Every window opens inside the screen's available area, and one larger than the area can be
// resized and scrolls, so that no control is out of reach. The tests named Screen* run on the
// tests' own screen and again on a 1366 × 768 screen, on 1920 × 1080 at a scale of 1.5 (1280 ×
// 720) and on 1920 × 1200 at a scale of 2 (960 × 600) (tests/CMakeLists.txt).
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "FocusChain.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "app/PlatformServices.h"
#include "app/QtWindowsHost.h"
#include "base/UserAlerts.h"
#include "hub/WindowRegistry.h"
#include "kit/ScreenFit.h"
#include "preview/PrintDialogs.h"
#include "preview/QtPrintDialogs.h"
#include "settings/WindowsHost.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Placing {
    const char* what;
    QRect frame;
    QRect available;
    QRect placed;
};

// The area of a 1366 × 768 screen below a 32-pixel panel.
const QRect kArea(0, 32, 1366, 736);

TEST(ScreenPlaceInside, MovesAWindowInAndCutsOneLargerThanTheArea) {
    const Placing cases[] = {
        {"inside stays", QRect(100, 100, 600, 400), kArea, QRect(100, 100, 600, 400)},
        {"filling the area exactly stays", kArea, kArea, kArea},
        // The calendar's case: placed 40 pixels under the plan window's top, its bottom 30
        // below the screen's.
        {"past the bottom moves up", QRect(200, 72, 900, 726), kArea, QRect(200, 42, 900, 726)},
        {"past the right moves left", QRect(900, 100, 600, 400), kArea, QRect(766, 100, 600, 400)},
        {"above the area (under the panel) moves down", QRect(10, 0, 600, 400), kArea,
         QRect(10, 32, 600, 400)},
        {"left of the screen moves right", QRect(-50, 100, 600, 400), kArea,
         QRect(0, 100, 600, 400)},
        {"taller than the area is cut to it, title bar inside", QRect(100, 300, 1000, 900), kArea,
         QRect(100, 32, 1000, 736)},
        {"larger both ways is the area", QRect(500, 500, 2000, 1000), kArea, kArea},
        {"an area off the origin (a second screen)", QRect(0, 0, 800, 600),
         QRect(1366, 0, 1280, 720), QRect(1366, 0, 800, 600)},
    };
    for (const Placing& c : cases) {
        const QRect placed = PlaceInside(c.frame, c.available);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(c.available.contains(placed)) << c.what;
    }
}

using WindowCase = everywindow::ProgramWindow;

// The windows as the program opens them: the start-up's layout of the main windows, then each
// window kept inside the screen as it is shown.
class ScreenEveryWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        WindowRegistry::Reset();
        InstallAppComponents();
        SetWindowsHost(std::make_shared<QtWindowsHost>());
        QtWindowsHost::PlaceWindowsWhenCreated();
        KeepWindowsInsideScreens();
        // The start-up shows the plan and equivalent course windows and lays the others out.
        QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
        QWidget* esc = WindowRegistry::Get(AppWindow::ESC);
        gWindowsState.Init();
        plan->show();
        esc->show();
        ASSERT_TRUE(gui::WaitExposed(plan));
        window_ = GetParam().open();
        ASSERT_NE(window_, nullptr);
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        window_->activateWindow();
        gui::Settle();
        gui::Wait(300); // the second look, once the window is framed
        gui::Settle();
    }
    void TearDown() override {
        WindowRegistry::SetCreationObserver({});
        SetWindowsHost(nullptr);
        everywindow::CloseEveryWindow();
    }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    QPointer<QWidget> window_;
};

// Whether control shows in its window now, clipped by its parents (a scroll area's viewport
// among them): the whole of it, or a good part of one larger than the view.
bool Shows(const QWidget* control) {
    QRect shown = control->rect();
    QPoint offset;
    for (const QWidget* at = control; at && !at->isWindow(); at = at->parentWidget()) {
        offset += at->pos();
        shown = shown.intersected(at->parentWidget()->rect().translated(-offset));
    }
    return shown.width() >= std::min(control->width(), 20) &&
           shown.height() >= std::min(control->height(), 10);
}

TEST_P(ScreenEveryWindow, OpensInsideTheAvailableArea) {
    const QRect available = window_->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window_->frameGeometry()))
        << GetParam().name << " at " << window_->frameGeometry().x() << ","
        << window_->frameGeometry().y() << " " << window_->frameGeometry().width() << "x"
        << window_->frameGeometry().height() << " on " << available.width() << "x"
        << available.height();
}

TEST_P(ScreenEveryWindow, ReachesEveryControlByTabAndByScrolling) {
    // Tab brings each control it reaches into view.
    QStringList hidden;
    QWidget* start = window_->focusWidget();
    for (int press = 0; press < 400; ++press) {
        gui::KeyClick(window_->focusWidget() ? window_->focusWidget() : window_.data(),
                      Qt::Key_Tab);
        QWidget* now = window_->focusWidget();
        if (!now || now == start) {
            break;
        }
        start = start ? start : now;
        if (!Shows(now)) {
            hidden << gui::NameOf(now);
        }
    }
    EXPECT_TRUE(hidden.isEmpty()) << GetParam().name << ": Tab reaches out of view "
                                  << hidden.join(QLatin1Char(' ')).toStdString();
    // Every control can be scrolled into view; the preview's second Print button is kept, by its
    // own layout, outside the window, never to be shown.
    QStringList unreachable;
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        if (control->window() != window_ || !control->isVisible() ||
            control->objectName().isEmpty() ||
            control->objectName().startsWith(QLatin1String("qt_")) || control->size().isEmpty() ||
            control->objectName() == QLatin1String("PrintBtn1")) {
            continue;
        }
        for (QWidget* up = control->parentWidget(); up && up != window_; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(control, 0, 0);
            }
        }
        if (!Shows(control)) {
            unreachable << gui::NameOf(control);
        }
    }
    EXPECT_TRUE(unreachable.isEmpty())
        << GetParam().name << ": out of reach " << unreachable.join(QLatin1Char(' ')).toStdString();
}

TEST_P(ScreenEveryWindow, OneCutToTheScreenCanBeResizedUpToItsWholeSize) {
    auto* scroll = window_->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* main = qobject_cast<QMainWindow*>(window_.data())) {
        scroll = qobject_cast<QScrollArea*>(main->centralWidget());
    }
    if (!scroll || !window_->property("velquinScrollsInScreen").toBool()) {
        // Not cut: it fits the screen whole.
        return;
    }
    const QSize whole = scroll->widget()->size();
    EXPECT_LT(window_->minimumSize().height(), window_->maximumSize().height()) << GetParam().name;
    EXPECT_GE(window_->maximumHeight(), whole.height()) << GetParam().name;
    EXPECT_GE(window_->maximumWidth(), whole.width()) << GetParam().name;
}

// A dialog opens over the window it belongs to, inside the screen, wherever that window stands:
// a message (the scheduled mailing's "Nobody is due a scheduled e-mail today" box), also while
// another program has the desktop's focus, and the page setup and print dialogs.
TEST(ScreenDialogs, OpenOverTheWindowTheyBelongTo) {
    std::unique_ptr<QTemporaryDir> home;
    ASSERT_TRUE(UseTemporaryHome(home));
    KeepWindowsInsideScreens();
    const UserAlertHandlers before = GetUserAlertHandlers();
    InstallPlatformServices();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A window at the left of the screen, halfway down: its middle far from the screen's.
    QMainWindow owner;
    owner.setWindowTitle(QStringLiteral("Owner"));
    owner.setGeometry(QRect(area.left() + 10, area.center().y() - 120, 300, 240));
    const auto placedOver = [&](QWidget& dialog) {
        gui::Settle();
        const QRect frame = dialog.frameGeometry();
        const QPoint middle = frame.center();
        const int fromOwner = std::abs(middle.x() - owner.frameGeometry().center().x());
        const int fromScreen = std::abs(middle.x() - area.center().x());
        EXPECT_LT(fromOwner, fromScreen)
            << dialog.metaObject()->className() << " at " << frame.x() << "," << frame.y();
        EXPECT_TRUE(frame.intersects(owner.frameGeometry())) << dialog.metaObject()->className();
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(frame))
            << dialog.metaObject()->className();
        EXPECT_EQ(dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr, &owner)
            << dialog.metaObject()->className();
    };
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "not active");
        owner.show();
        ASSERT_TRUE(gui::WaitExposed(&owner));
        owner.activateWindow();
        gui::Settle();
        if (!active) {
            // Another program has the desktop's focus.
            QApplication::setActiveWindow(nullptr);
            gui::Settle();
        }
        ASSERT_EQ(QApplication::activeWindow() == &owner, active);
        EXPECT_TRUE(gui::AnswerModal<QMessageBox>(
            [] { ShowMessage("Nobody is due a scheduled e-mail today: no message was sent."); },
            [&](QMessageBox& box) {
                placedOver(box);
                box.accept();
            }));
        owner.hide();
    }
    owner.show();
    ASSERT_TRUE(gui::WaitExposed(&owner));
    owner.activateWindow();
    gui::Settle();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QtPrintDialogs dialogs;
    EXPECT_TRUE(gui::AnswerModal<QDialog>([&] { dialogs.RunPageSetup(printer); },
                                          [&](QDialog& setup) {
                                              placedOver(setup);
                                              setup.reject();
                                          }));
    EXPECT_TRUE(gui::AnswerModal<QDialog>([&] { dialogs.RunPrint(printer, 2, &owner); },
                                          [&](QDialog& print) {
                                              placedOver(print);
                                              print.reject();
                                          }));
    owner.hide();
    SetUserAlertHandlers(before);
    // The questions and the colour dialog of the later tests are answered as before this one.
    SetMessageDialogHandler({});
    SetColorDialogHandler({});
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenEveryWindow,
                         ::testing::ValuesIn(everywindow::ProgramWindows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return everywindow::ParameterName(info.param.name);
                         });

} // namespace
