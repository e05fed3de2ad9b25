// Every window of the program, used by keyboard and by screen reader: Tab walks each window's
// controls once, in reading order, without being trapped, Shift+Tab walks back the same way, and
// every input control the accessibility tree offers has a name.
#include "AlertRecorder.h"
#include "FocusChain.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "biology/BiologyWndw.h"
#include "graphs/PlotSettingsWndw.h"
#include "hub/WindowRegistry.h"
#include "makeup/CalendarWindow.h"
#include "state/Globals.h"
#include "storage/ui/PatientWndw.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open; // the window, made and not yet shown
    // False where the window keeps the focus order it is given instead of reading order: Tab
    // then meets each control once in that order. The date picker's months step ">", "<", "-".
    bool readingOrder = true;
    // False where some input controls have no name a screen reader can read.
    bool named = true;
    // A dialog: each of its push buttons has an access key of its own.
    bool dialog = false;
};

std::vector<WindowCase> Windows() {
    const auto registered = [](AppWindow kind) {
        return [kind] { return WindowRegistry::Get(kind); };
    };
    return {
        {"plan", registered(AppWindow::Plan)},
        {"equivalent single course", registered(AppWindow::ESC)},
        {"course calendar", registered(AppWindow::Calendar)},
        {"patient database", registered(AppWindow::PatientDatabase)},
        {"graphs", registered(AppWindow::Plot)},
        {"preferences", registered(AppWindow::Preferences)},
        {"about", registered(AppWindow::About)},
        {"read me", registered(AppWindow::ReadMe)},
        {"maker", registered(AppWindow::Maker)},
        {"tolerance", registered(AppWindow::Tolerance), true, true, true},
        {"makeup", registered(AppWindow::Makeup), true, true, true},
        {"graph settings", [] { return new PlotSettingsWndw(); }, true, true, true},
        {"parameter editor", [] { return BiologyWndw::Instance(); }, true, true, true},
        {"equivalent course parameter editor", [] { return AltBiologyWndw::Instance(); }, true,
         true, true},
        {"patient information", [] { return new PatientWndw(); }, true, true, true},
        {"date picker", [] { return new CalendarWindow(); }, false, true, true},
    };
}

class EveryWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        WindowRegistry::Reset();
        InstallAppComponents();
        window_ = GetParam().open();
        ASSERT_NE(window_, nullptr);
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        window_->activateWindow();
        // A dialog's access keys reach it only while it is the active window.
        ASSERT_TRUE(gui::WaitActive(window_));
        gui::Settle();
    }
    void TearDown() override {
        if (window_) {
            window_->close();
        }
        gui::Settle();
        WindowRegistry::Reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* left : QApplication::topLevelWidgets()) {
            if (left->isVisible()) {
                left->hide();
            }
        }
    }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    QPointer<QWidget> window_;
};

TEST_P(EveryWindow, TabWalksEachControlOnceInReadingOrder) {
    QStringList problems;
    const std::vector<QWidget*> chain = gui::WalkFocusChain(window_, problems);
    if (!GetParam().readingOrder) {
        problems = problems.filter(QRegularExpression(QStringLiteral("^(?!out of reading order)")));
    }
    EXPECT_TRUE(problems.isEmpty()) << GetParam().name << ":\n"
                                    << problems.join(QLatin1Char('\n')).toStdString() << "\n"
                                    << gui::NamesOf(chain).join(QLatin1Char(' ')).toStdString();
}

TEST_P(EveryWindow, EveryInputControlHasAName) {
    if (!GetParam().named) {
        GTEST_SKIP() << GetParam().name << " still has input controls without a name";
    }
    const QSet<QAccessible::Role> inputs = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::CheckBox,
        QAccessible::RadioButton,  QAccessible::Button,   QAccessible::SpinBox,
        QAccessible::List,         QAccessible::Table,    QAccessible::Slider};
    QStringList unnamed;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* item,
                                                               int depth) {
        if (!item || depth > 40) {
            return;
        }
        QObject* object = item->object();
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget->isVisible() && inputs.contains(item->role()) &&
            item->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << gui::NameOf(widget);
        }
        // A list's rows and a popup's entries are named by their texts; the controls are what
        // a screen reader names the user to.
        if (item->role() == QAccessible::List || item->role() == QAccessible::Table ||
            item->role() == QAccessible::ComboBox) {
            return;
        }
        for (int i = 0; i < item->childCount(); ++i) {
            walk(item->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window_), 0);
    EXPECT_TRUE(unnamed.isEmpty())
        << GetParam().name << ": " << unnamed.join(QLatin1Char(' ')).toStdString();
}

// Each push button of a dialog has its own access key, and Alt with the key of the Cancel
// button ends the dialog as Escape does.
TEST_P(EveryWindow, EveryDialogButtonHasAnAccessKeyOfItsOwn) {
    if (!GetParam().dialog) {
        GTEST_SKIP() << GetParam().name << " is not a dialog";
    }
    QStringList unmarked;
    QStringList keys;
    QPushButton* cancel = nullptr;
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->text().contains(QRegularExpression("[A-Za-z]"))) {
            continue;
        }
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (key.isEmpty()) {
            unmarked << button->text();
        } else {
            keys << key.toString();
        }
        if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Cancel")) {
            cancel = button;
        }
    }
    EXPECT_TRUE(unmarked.isEmpty()) << GetParam().name << ": " << unmarked.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
        << GetParam().name << ": " << keys.join(' ').toStdString();
    ASSERT_NE(cancel, nullptr) << GetParam().name;
    QWidget* focus = window_->focusWidget() ? window_->focusWidget() : window_.data();
    const QKeySequence key = QKeySequence::mnemonic(cancel->text());
    gui::KeyClick(focus, key[0].key(), Qt::AltModifier);
    gui::Wait(250); // the key clicks the button as a mouse does, pressed for a moment
    gui::Settle();
    EXPECT_TRUE(!window_ || !window_->isVisible()) << GetParam().name << " still shown";
}

TEST_P(EveryWindow, EscapeEndsADialog) {
    if (!GetParam().dialog) {
        GTEST_SKIP() << GetParam().name << " is not a dialog";
    }
    QWidget* focus = window_->focusWidget() ? window_->focusWidget() : window_.data();
    gui::KeyClick(focus, Qt::Key_Escape);
    gui::Settle();
    EXPECT_TRUE(!window_ || !window_->isVisible()) << GetParam().name << " still shown";
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
