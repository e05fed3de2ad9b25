// Every window of the program, used by keyboard and by screen reader: Tab walks each window's
// controls once, in reading order, without being trapped, Shift+Tab walks back the same way, and
// the accessibility tree names every input control for what it is, once in its window, in plain
// text.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "FocusChain.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "hub/WindowRegistry.h"
#include "state/Globals.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using everywindow::Face;

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open; // the window, made and not yet shown
    // False where the window keeps the focus order it is given instead of reading order: Tab
    // then meets each control once in that order.
    bool readingOrder = true;
    // False where some input controls have no name a screen reader can read.
    bool named = true;
    // A dialog: each of its push buttons has an access key of its own.
    bool dialog = false;
    // The faces whose controls a screen reader meets besides the window as it opens.
    std::vector<Face> faces = {};
};

std::vector<WindowCase> Windows() {
    static const char* const kDialogs[] = {"tolerance",
                                           "makeup",
                                           "graph settings",
                                           "parameter editor",
                                           "equivalent course parameter editor",
                                           "patient information",
                                           "date picker"};
    std::vector<WindowCase> cases;
    for (const everywindow::ProgramWindow& window : everywindow::ProgramWindows()) {
        WindowCase c{window.name, window.open};
        for (const char* dialog : kDialogs) {
            c.dialog = c.dialog || std::strcmp(window.name, dialog) == 0;
        }
        if (std::strcmp(window.name, "plan") == 0) {
            c.faces = everywindow::Modalities("CourseTypeMenu");
        } else if (std::strcmp(window.name, "equivalent single course") == 0) {
            c.faces = everywindow::Modalities("AltCourseTypemenu");
        } else if (std::strcmp(window.name, "preferences") == 0) {
            c.faces = everywindow::PreferencePages();
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

class EveryWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        window_ = everywindow::OpenAsTheUserMeetsIt(GetParam().open, home_);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { everywindow::CloseEveryWindow(window_); }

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

// What a screen reader is told of one input control.
struct Spoken {
    QWidget* control;
    QString name;
    QString fault; // why the name does not name the control; empty when it does
};

// The label whose buddy control is, if any.
const QLabel* BuddyLabelOf(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent) {
        return nullptr;
    }
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == control) {
            return label;
        }
    }
    return nullptr;
}

// A control the Tab key stops at now.
bool IsTabStop(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
           !widget->isWindow();
}

// The Tab stops of a window as it shows now, but those inside a popup or a list (a popup's
// field, a list's editor), which are their control's parts.
std::vector<QWidget*> TabStopsOf(QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!IsTabStop(widget) || widget->window() != window) {
            continue;
        }
        bool part = false;
        for (QWidget* up = widget->parentWidget(); up && up != window && !part;
             up = up->parentWidget()) {
            part = qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractItemView*>(up);
        }
        if (!part) {
            stops.push_back(widget);
        }
    }
    return stops;
}

// Walks the accessibility tree of a window as it shows now: every visible input control with
// what it is called, and every name or description that carries markup.
void Listen(QWidget* window, std::vector<Spoken>& inputs, QStringList& markup) {
    static const QSet<QAccessible::Role> kInputs = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::CheckBox,
        QAccessible::RadioButton,  QAccessible::Button,   QAccessible::SpinBox,
        QAccessible::List,         QAccessible::Table,    QAccessible::Slider,
        QAccessible::ButtonMenu};
    static const QRegularExpression kTag(QStringLiteral("<\\s*/?\\s*[A-Za-z][^<>]*>"));
    std::function<void(QAccessibleInterface*, int, bool)> walk = [&](QAccessibleInterface* item,
                                                                     int depth, bool withinList) {
        if (!item || depth > 40) {
            return;
        }
        auto* widget = qobject_cast<QWidget*>(item->object());
        const QString name = item->text(QAccessible::Name);
        const QString description = item->text(QAccessible::Description);
        const QString where = widget ? gui::NameOf(widget) : name;
        if (name.contains(kTag)) {
            markup << where + QStringLiteral(" named \"") + name + QLatin1Char('"');
        }
        if (description.contains(kTag)) {
            markup << where + QStringLiteral(" described \"") + description.left(60) +
                          QLatin1Char('"');
        }
        // An input by its role, and every Tab stop whatever its role: a reader meets each.
        if (!withinList && widget && widget->isVisible() &&
            (kInputs.contains(item->role()) || IsTabStop(widget))) {
            Spoken spoken{widget, name.trimmed(), {}};
            // The name it is given, else its label's.
            QString given = widget->accessibleName();
            if (const QLabel* label = BuddyLabelOf(widget); given.isEmpty() && label) {
                given = label->text().remove(QLatin1Char('&'));
            }
            const auto* group = qobject_cast<const QGroupBox*>(widget->parentWidget());
            if (spoken.name.isEmpty()) {
                spoken.fault = QStringLiteral("no name");
            } else if (!given.isEmpty() && spoken.name != given.trimmed()) {
                spoken.fault =
                    QStringLiteral("not named by its label \"") + given + QLatin1Char('"');
            } else if (given.isEmpty() && item->role() == QAccessible::ComboBox &&
                       spoken.name == item->text(QAccessible::Value)) {
                spoken.fault = QStringLiteral("named by its current choice");
            } else if (given.isEmpty() && group && spoken.name == group->title()) {
                spoken.fault = QStringLiteral("named by its group");
            }
            inputs.push_back(spoken);
        }
        // A list's rows and a popup's entries are named by their texts: only markup is
        // looked for there.
        const bool list = withinList || item->role() == QAccessible::List ||
                          item->role() == QAccessible::Table ||
                          item->role() == QAccessible::ComboBox;
        for (int i = 0; i < item->childCount(); ++i) {
            walk(item->child(i), depth + 1, list);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window), 0, false);
}

// Every input control and every Tab stop of every face of the window has a name that says what
// it is: not empty,
// not a popup's current choice, not the title of the group it stands in; no two input controls
// of one window share a name; and no name or description carries markup.
TEST_P(EveryWindow, EveryInputControlIsNamedOnceInPlainText) {
    if (!GetParam().named) {
        GTEST_SKIP() << GetParam().name << " still has input controls without a name";
    }
    std::vector<Spoken> inputs;
    QStringList markup;
    QSet<QWidget*> stops;
    const auto listen = [&] {
        Listen(window_, inputs, markup);
        for (QWidget* stop : TabStopsOf(window_)) {
            stops.insert(stop);
        }
    };
    listen();
    for (const Face& face : GetParam().faces) {
        face.show(window_);
        ASSERT_TRUE(window_ && window_->isVisible())
            << GetParam().name << " closed by " << face.name;
        listen();
    }
    QStringList faults;
    // A Tab stop the tree never reaches is one a reader cannot hear.
    QSet<QWidget*> met;
    for (const Spoken& spoken : inputs) {
        met.insert(spoken.control);
    }
    for (QWidget* stop : std::as_const(stops)) {
        if (!met.contains(stop)) {
            faults << gui::NameOf(stop) + QStringLiteral(": a Tab stop the reader never meets");
        }
    }
    QHash<QString, QWidget*> named;
    QSet<QWidget*> heard;
    for (const Spoken& spoken : inputs) {
        if (heard.contains(spoken.control)) {
            continue;
        }
        heard.insert(spoken.control);
        if (!spoken.fault.isEmpty()) {
            faults << gui::NameOf(spoken.control) + QStringLiteral(": ") + spoken.fault +
                          QStringLiteral(" (\"") + spoken.name + QStringLiteral("\")");
            continue;
        }
        const QString key = spoken.name.toCaseFolded();
        if (QWidget* other = named.value(key); other && other != spoken.control) {
            faults << gui::NameOf(other) + QStringLiteral(" and ") + gui::NameOf(spoken.control) +
                          QStringLiteral(" are both \"") + spoken.name + QLatin1Char('"');
        } else {
            named.insert(key, spoken.control);
        }
    }
    markup.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << GetParam().name << ":\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(markup.isEmpty()) << GetParam().name << ":\n"
                                  << markup.join(QLatin1Char('\n')).toStdString();
}

// The controls whose caption or label is a word of a sentence ("by", "Auto", "Tx-1"), a heading
// over several fields ("Source", "Left,Top:") or nothing at all (a colour swatch, an arrow) are
// named for what they switch or hold.
TEST(NamedForWhatTheyDo, ControlsWithoutAWordOfTheirOwn) {
    std::unique_ptr<QTemporaryDir> home;
    ASSERT_TRUE(UseTemporaryHome(home));
    InitGlobals();
    WindowRegistry::Reset();
    InstallAppComponents();
    struct Case {
        std::function<QWidget*()> open;
        const char* control;
        const char* name;
    };
    const auto registered = [](AppWindow kind) {
        return [kind] { return WindowRegistry::Get(kind); };
    };
    std::unique_ptr<PlotSettingsWndw> settings(new PlotSettingsWndw());
    const auto graphSettings = [&settings] { return settings.get(); };
    const Case cases[] = {
        {graphSettings, "SrcLeft", "Source left (pixels)"},
        {graphSettings, "SrcHeight", "Source height (pixels)"},
        {graphSettings, "DestTop", "Destination top (fraction of the plot height)"},
        {graphSettings, "DestWidth", "Destination width (fraction of the plot width)"},
        {graphSettings, "xmajorIncr", "X axis major grid step"},
        {graphSettings, "AcuteColor", "Color for acute reactions"},
        {graphSettings, "BEDColor3", "Color for BED curve 4"},
        {[] { return BiologyWndw::Instance(); }, "LQUseKCheckBox",
         "Auto: repopulation rate from k (else from alpha and Tpot)"},
        {[] { return BiologyWndw::Instance(); }, "LQUseLateRepairCheckBox", "Enable late repair"},
        {[] { return AltBiologyWndw::Instance(); }, "LQUseTminus1CheckBox",
         "Tx-1: repopulation time from the first to the last fraction"},
        {registered(AppWindow::ESC), "AltTitlePopupArrow", "Choose a title"},
        {registered(AppWindow::Calendar), "MonthBack", "Previous month"},
        {registered(AppWindow::Calendar), "MonthFwd", "Next month"},
    };
    for (const Case& c : cases) {
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr) << c.control;
        QWidget* control = gui::Find<QWidget>(QString::fromLatin1(c.control), window);
        ASSERT_NE(control, nullptr) << c.control;
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(item, nullptr) << c.control;
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), c.name) << c.control;
    }
    settings.reset();
    WindowRegistry::Reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
                             return everywindow::ParameterName(info.param.name);
                         });

} // namespace
