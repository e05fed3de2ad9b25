// The tests' own input layer: answering a modal window and recording the program's alerts.
#include "GuiInput.h"

#include "base/UserAlerts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AnswerModal, TheAnswerRunsOnTheWindowWhileItIsUpAndTheCallSaysSo) {
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    int result = -1;
    EXPECT_TRUE(gui::AnswerModal<QDialog>([&] { result = dialog.exec(); },
                                          [&](QDialog& shown) {
                                              EXPECT_EQ(&shown, &dialog);
                                              EXPECT_TRUE(shown.isVisible());
                                              gui::Click(ok);
                                          }));
    EXPECT_EQ(result, QDialog::Accepted);
}

// A window of another kind is not answered but closed, so the test fails instead of waiting
// for ever; nothing is answered when the opening shows no window at all.
TEST(AnswerModal, AWindowOfAnotherKindIsClosedAndNoWindowAnswersNothing) {
    QDialog dialog;
    int result = -1;
    bool ran = false;
    EXPECT_FALSE(
        gui::AnswerModal<QMenu>([&] { result = dialog.exec(); }, [&](QMenu&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_FALSE(gui::AnswerModal([] {}, [&](QWidget&) { ran = true; }));
    gui::Settle(); // an answer left pending would run here, on a test already gone
    EXPECT_FALSE(ran);
}

// The options: a window found by the test, a wait before the answer, and a window the answer
// left open cancelled.
TEST(AnswerModal, TheOptionsFindTheWindowWaitAndCloseWhatWasLeftOpen) {
    QDialog dialog;
    QElapsedTimer clock;
    gui::ModalOptions options;
    options.find = [&] { return &dialog; };
    options.delayMs = 50;
    options.closeAfter = true;
    int result = -1;
    qint64 waited = -1;
    clock.start();
    EXPECT_TRUE(gui::AnswerModal([&] { result = dialog.exec(); },
                                 [&](QWidget&) { waited = clock.elapsed(); }, options));
    EXPECT_GE(waited, 50);
    EXPECT_EQ(result, QDialog::Rejected);

    // A window that is not modal, closed by the answer.
    QLabel shown(QStringLiteral("busy"));
    shown.show();
    options.find = [&] { return &shown; };
    options.delayMs = 0;
    EXPECT_TRUE(gui::AnswerModal(
        [&] {
            while (shown.isVisible()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        },
        [](QWidget& window) { EXPECT_EQ(window.metaObject()->className(), std::string("QLabel")); },
        options));
    EXPECT_FALSE(shown.isVisible());
}

TEST(Alerts, RecordsMessagesAndBeepsAndPutsBackTheHandlersItFound) {
    std::vector<std::string> outer;
    SetUserAlertHandlers({[&](const std::string& text) { outer.push_back(text); }, {}});
    {
        gui::Alerts alerts;
        ShowMessage("first");
        Beep();
        Beep();
        EXPECT_EQ(alerts.messages, (std::vector<std::string>{"first"}));
        EXPECT_EQ(alerts.beeps, 2);
        EXPECT_EQ(alerts.Text(), "first\n");
        alerts.Clear();
        EXPECT_TRUE(alerts.messages.empty());
        EXPECT_EQ(alerts.beeps, 0);
    }
    ShowMessage("after");
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
    SetUserAlertHandlers({});
}

// A fixture's recorder is installed and removed where its SetUp and TearDown say; a recorder
// inside it takes the test's alerts and gives the fixture's back; whileShown runs first.
TEST(Alerts, ALaterRecorderRecordsFromInstallToRemoveAndNestsWithAnother) {
    gui::Alerts fixture{gui::Alerts::Later{}};
    ShowMessage("before install");
    EXPECT_TRUE(fixture.messages.empty());
    fixture.Install();
    ShowMessage("one");
    {
        std::vector<std::string> order;
        gui::Alerts inner([&](const std::string& text) { order.push_back("shown " + text); });
        ShowMessage("two");
        EXPECT_EQ(inner.messages, (std::vector<std::string>{"two"}));
        EXPECT_EQ(order, (std::vector<std::string>{"shown two"}));
    }
    ShowMessage("three");
    fixture.Remove();
    ShowMessage("after remove");
    EXPECT_EQ(fixture.messages, (std::vector<std::string>{"one", "three"}));
}

} // namespace
