// The dialog layer as tests answer it: each of the program's dialogs takes its answer from the
// queue of a gui::Dialogs, in order, and an empty queue cancels. The colour dialog is reached
// through ChooseColor, which writes the colour only when one was accepted.
#include "GuiInput.h"

#include "app/PlatformServices.h"
#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"
#include "storage/PlanFileHooks.h"

#include <QApplication>
#include <QColorDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two buttons are queued for three questions: the first call takes Action, the second Alternate,
// and the third finds the queue empty and gets Cancel.
TEST(DialogAnswersTest, EachDialogTakesTheNextAnswerAndAnEmptyQueueCancels) {
    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Action, DialogButton::Alternate};
    MessageDialogRequest question;
    question.message = "Save changes?";
    EXPECT_EQ(AskDialog(question), DialogButton::Action);
    EXPECT_EQ(AskDialog(question), DialogButton::Alternate);
    EXPECT_EQ(AskDialog(question), DialogButton::Cancel);
    // The request that the empty queue cancelled is recorded too, so three questions stand here
    // against two answers.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[0].message, "Save changes?");

    dialogs.openFiles = {QStringLiteral("/plans/a.vqn")};
    PlanFileHooks::OpenFileRequest open;
    open.prompt = QStringLiteral("Open a plan");
    EXPECT_EQ(InstalledPlanFileHooks().chooseOpenFile(open), QStringLiteral("/plans/a.vqn"));
    // The single file went to the call above, so this one comes back without a value, yet its
    // prompt still joins the first in openPrompts.
    EXPECT_FALSE(InstalledPlanFileHooks().chooseOpenFile(open).has_value());
    EXPECT_EQ(dialogs.openPrompts, std::vector<QString>(2, QStringLiteral("Open a plan")));

    // A queued nullopt is a cancel that uses up its turn: the first call gives no value and the
    // second still receives b.vqn.
    dialogs.saveFiles = {std::nullopt, QStringLiteral("/plans/b.vqn")};
    EXPECT_FALSE(InstalledPlanFileHooks().chooseSaveFile({}).has_value());
    EXPECT_EQ(InstalledPlanFileHooks().chooseSaveFile({}), QStringLiteral("/plans/b.vqn"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dialogs.folders = {std::filesystem::path(folder.path().toStdString())};
    EXPECT_EQ(SelectFolder(std::nullopt), std::filesystem::path(folder.path().toStdString()));
    EXPECT_EQ(dialogs.folderTitles.size(), 1u);
}

TEST(DialogAnswersTest, AChosenColourIsWrittenAndACancelLeavesTheColourAlone) {
    Color color{10, 20, 30};
    {
        // The block ends the life of dialogs before the last ChooseColor below, which must run
        // with no queue in place.
        gui::Dialogs dialogs;
        dialogs.colors = {Color{255, 0, 128}, std::nullopt};
        EXPECT_TRUE(ChooseColor(color, "Color for acute reactions"));
        EXPECT_EQ(color, (Color{255, 0, 128}));
        EXPECT_FALSE(ChooseColor(color, "Color for late reactions"));
        EXPECT_EQ(color, (Color{255, 0, 128}));
        ASSERT_EQ(dialogs.colorRequests.size(), 2u);
        // The dialog opens on the colour in force, with the prompt.
        EXPECT_EQ(dialogs.colorRequests[0].initial, (Color{10, 20, 30}));
        // The first call wrote 255, 0, 128 into color, so the second dialog starts from that and
        // no longer from 10, 20, 30.
        EXPECT_EQ(dialogs.colorRequests[1].initial, (Color{255, 0, 128}));
        EXPECT_EQ(dialogs.colorRequests[1].prompt, "Color for late reactions");
    }
    // Without a dialog nothing can be chosen.
    EXPECT_FALSE(ChooseColor(color, "Color for minor grid"));
    EXPECT_EQ(color, (Color{255, 0, 128}));
}

// The open colour dialog, once the modal loop shows it.
QColorDialog* OpenColorDialog() {
    // Gives null until a colour dialog is visible; one that exists but is hidden does not count.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QColorDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

TEST(DialogAnswersTest, TheDesktopColourDialogOpensOnTheColourAndGivesTheOneAccepted) {
    // Both modal runs below share these options, whose find looks the dialog up afresh at each
    // call.
    gui::ModalOptions colourDialog;
    colourDialog.find = [] { return OpenColorDialog(); };
    std::optional<Color> chosen;
    EXPECT_TRUE(gui::AnswerModal<QColorDialog>(
        [&] {
            chosen = ChooseColorInDialog({Color{10, 20, 30}, "Color for minor grid"});
        },
        [](QColorDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Color for minor grid");
            EXPECT_EQ(dialog.currentColor(), QColor(10, 20, 30));
            // The colour has to be set before accept, which closes the dialog with the colour
            // current at that moment.
            dialog.setCurrentColor(QColor(200, 100, 0));
            dialog.accept();
        },
        colourDialog));
    EXPECT_EQ(chosen, (Color{200, 100, 0}));

    // chosen still holds 200, 100, 0 from the accepted run, so finding it empty afterwards proves
    // that the cancel replaced it and that the 1, 2, 3 set before reject was dropped.
    EXPECT_TRUE(gui::AnswerModal<QColorDialog>(
        [&] {
            chosen = ChooseColorInDialog({Color{10, 20, 30}, "Color for major grid"});
        },
        [](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor(1, 2, 3));
            dialog.reject();
        },
        colourDialog));
    EXPECT_FALSE(chosen.has_value());
}

} // namespace
