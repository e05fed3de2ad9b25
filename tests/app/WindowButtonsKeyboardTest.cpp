// The picture buttons of the windows other than the plan window (Velquin, Document Preview,
// Graphs), used by key presses alone: Tab comes to each in reading order, between the controls
// beside it, Space presses it and, with the focus left on it, Enter presses it again.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "FocusChain.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "hub/WindowRegistry.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "state/Globals.h"
#include "state/WindowCodes.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNoDocument = -1;

struct PictureButton {
    const char* name;
    const char* before; // the stop Tab comes from
    const char* after;  // the stop Tab goes on to
    AppWindow opens;
    int32_t document; // the preview's document it shows, or kNoDocument
};

struct WindowButtons {
    const char* name;
    AppWindow window;
    std::vector<PictureButton> buttons;
};

std::vector<WindowButtons> Windows() {
    return {
        {"equivalent_single_course",
         AppWindow::ESC,
         {{"PreviewBtn", "PrintBtn", "VelquinWndwBtn", AppWindow::Preview,
           kDocumentEquivalentCourse},
          {"VelquinWndwBtn", "PreviewBtn", "OKButton", AppWindow::Plan, kNoDocument}}},
        {"course_calendar",
         AppWindow::Calendar,
         {{"PreviewBtn", "AutoCalcBtn", "VelquinWndwBtn", AppWindow::Preview, kDocumentCalendar},
          {"VelquinWndwBtn", "PreviewBtn", "SaveBtn", AppWindow::Plan, kNoDocument}}},
        {"patient_database",
         AppWindow::PatientDatabase,
         {{"PreviewBtn", "ListBtn", "VelquinWndwBtn", AppWindow::Preview, kDocumentPatientDatabase},
          // No patient is chosen: Send Email and Open Patient are passed over.
          {"VelquinWndwBtn", "PreviewBtn", "OKButton", AppWindow::Plan, kNoDocument}}},
        {"tolerance",
         AppWindow::Tolerance,
         {{"GraphBtn", "lateRepair", "SaveButton", AppWindow::Plot, kNoDocument}}},
    };
}

class WindowButtonsByKeyboard : public ::testing::TestWithParam<WindowButtons> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        WindowRegistry::Reset();
        InstallAppComponents();
        // The preview's first page setup, accepted as the user would.
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers_));
        window_ = WindowRegistry::Get(GetParam().window);
        ASSERT_NE(window_, nullptr);
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        Activate();
    }
    void TearDown() override {
        everywindow::CloseEveryWindow();
    }

    void Activate() {
        window_->activateWindow();
        ASSERT_TRUE(gui::WaitActive(window_));
        gui::Settle();
    }

    static QString FocusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? gui::NameOf(focus) : QStringLiteral("(none)");
    }

    // Presses key on the control with the focus, or on the window when none has it.
    void Press(int key) {
        QWidget* focus = QApplication::focusWidget();
        gui::KeyClick(focus ? focus : window_.data(), key, {},
                      key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        gui::Settle();
    }

    // Presses Tab until the control named name has the focus; the stop before it.
    QString TabTo(const char* name) {
        QString before;
        for (int press = 0; press < 120 && FocusName() != QLatin1String(name); ++press) {
            before = FocusName();
            Press(Qt::Key_Tab);
        }
        EXPECT_EQ(FocusName().toStdString(), name);
        return before;
    }

    // The window the button opened, shown; then hidden, with the tested window active again.
    void ExpectOpened(const PictureButton& button, const char* key) {
        SCOPED_TRACE(std::string(button.name) + " " + key);
        QWidget* opened = WindowRegistry::Existing(button.opens);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        if (button.document != kNoDocument) {
            EXPECT_EQ(gPreviewSource, button.document);
        }
        opened->hide();
        gui::Settle();
        Activate();
    }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    FakePrintDialogs::Answers answers_;
    QPointer<QWidget> window_;
};

TEST_P(WindowButtonsByKeyboard, TabReachesEachPictureButtonAndSpaceAndEnterPressIt) {
    // The stop Tab left last, for a button that Tab came to from the one before it.
    QString left;
    for (const PictureButton& button : GetParam().buttons) {
        SCOPED_TRACE(button.name);
        auto* control = gui::Find<QToolButton>(QString::fromLatin1(button.name), window_);
        ASSERT_NE(control, nullptr);
        const QString before =
            FocusName() == QLatin1String(button.name) ? left : TabTo(button.name);
        EXPECT_EQ(before.toStdString(), button.before);
        ASSERT_EQ(QApplication::focusWidget(), control);
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            window_->grab().save(folder + QLatin1Char('/') + QLatin1String(GetParam().name) +
                                 QLatin1Char('-') + QLatin1String(button.name) +
                                 QStringLiteral("-focus.png"));
        }
        gPreviewSource = kNoDocument;
        Press(Qt::Key_Space);
        ExpectOpened(button, "Space");
        // The focus stays on the button while its window is away and back.
        ASSERT_EQ(FocusName().toStdString(), button.name);
        gPreviewSource = kNoDocument;
        Press(Qt::Key_Return);
        ExpectOpened(button, "Enter");
        ASSERT_EQ(FocusName().toStdString(), button.name);
        left = FocusName();
        Press(Qt::Key_Tab);
        EXPECT_EQ(FocusName().toStdString(), button.after);
    }
    EXPECT_TRUE(alerts_.stopAlerts.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowButtonsByKeyboard, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<WindowButtons>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
