// Access keys of dialog buttons: the letters chosen, and the program's message boxes answered by
// Alt+letter and by Escape alone.
#include "GuiInput.h"

#include "app/PlatformServices.h"
#include "base/UserAlerts.h"
#include "kit/AccessKeys.h"
#include "settings/KeptFiles.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// An access key clicks its button as a mouse does, pressed a moment before it is released.
constexpr int kClickMs = 250;

TEST(AccessKeys, EachCaptionGetsALetterOfItsOwn) {
    struct Case {
        const char* what;
        QStringList captions;
        QString taken;
        QStringList marked;
    };
    const std::vector<Case> cases = {
        {"first letters", {"Yes", "No", "Cancel"}, {}, {"&Yes", "&No", "&Cancel"}},
        // Shortest first: OK and Cancel keep their initials beside longer captions.
        {"short captions first",
         {"Copy to All Courses", "Cancel", "OK", "Open Picture..."},
         {},
         {"Copy &to All Courses", "&Cancel", "&OK", "Open &Picture..."}},
        {"the first letter of a later word before inner letters",
         {"Save", "Save as..."},
         {},
         {"&Save", "Save &as..."}},
        {"an inner letter when every word's initial is taken",
         {"Clear", "Cancel"},
         {},
         {"&Clear", "C&ancel"}},
        {"a key the dialog already has", {"Cancel"}, "c", {"C&ancel"}},
        {"a caption's own key holds", {"&Quit", "Quiet"}, {}, {"&Quit", "Q&uiet"}},
        {"a plain ampersand stays shown", {"Save & Close", "Run"}, {}, {"&Save && Close", "&Run"}},
        {"no letter to give", {"<", "-", "OK"}, {}, {"<", "-", "&OK"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkAccessKeys(c.captions, c.taken), c.marked) << c.what;
    }
}

// The box is closed after the answer if the key left it open, so that a wrong answer fails the
// test instead of leaving it waiting.
gui::ModalOptions Closing() {
    gui::ModalOptions options;
    options.closeAfter = true;
    return options;
}

class MessageBoxKeys : public ::testing::Test {
protected:
    // Shows the box of request, presses key on it, and gives the answer.
    static std::optional<DialogButton> Answer(const MessageDialogRequest& request, int key,
                                              Qt::KeyboardModifiers modifiers,
                                              const char* picture = nullptr) {
        std::optional<DialogButton> answer;
        const bool ran = gui::AnswerModal<QMessageBox>(
            [&] { answer = AskMessageDialog(request); },
            [&](QMessageBox& box) {
                if (picture && !qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR").isEmpty()) {
                    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
                    QDir().mkpath(folder);
                    box.grab().save(folder + "/" + QString::fromLatin1(picture));
                }
                // Access keys reach the box while it is the active window.
                box.activateWindow();
                EXPECT_TRUE(gui::WaitActive(&box));
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                gui::KeyClick(focus, key, modifiers);
                gui::Wait(kClickMs);
            },
            Closing());
        EXPECT_TRUE(ran);
        return answer;
    }

    static MessageDialogRequest KeepOrDelete() {
        MessageDialogRequest request;
        request.icon = DialogIcon::Caution;
        request.message = "Delete 3 plans from the database?";
        request.actionCaption = "Keep";
        request.alternateCaption = "Delete";
        request.alternateVisible = true;
        request.cancelVisible = false;
        return request;
    }
    static MessageDialogRequest SaveDiscardCancel() {
        MessageDialogRequest request;
        request.icon = DialogIcon::Caution;
        request.message = "Save the changes to the plan?";
        request.actionCaption = "Save";
        request.alternateCaption = "Discard";
        request.alternateVisible = true;
        return request;
    }
};

TEST_F(MessageBoxKeys, AltAndALetterPressesThatButton) {
    EXPECT_EQ(Answer(SaveDiscardCancel(), Qt::Key_D, Qt::AltModifier, "message-box-keys.png"),
              DialogButton::Alternate);
    EXPECT_EQ(Answer(SaveDiscardCancel(), Qt::Key_S, Qt::AltModifier), DialogButton::Action);
    EXPECT_EQ(Answer(SaveDiscardCancel(), Qt::Key_C, Qt::AltModifier), DialogButton::Cancel);
    EXPECT_EQ(Answer(KeepOrDelete(), Qt::Key_D, Qt::AltModifier), DialogButton::Alternate);
}

// The question before a save replaces a file another writer changed, on the real message box:
// Return and Escape keep the other file, only Replace (Alt+R) lets the save go on.
TEST_F(MessageBoxKeys, TheChangedFileQuestionKeepsTheOtherFileUnlessReplaceIsPressed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath("Smith_123_Prostate.vqn").toStdString();
    SetMessageDialogHandler(AskMessageDialog);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool replaces;
        const char* picture;
    } presses[] = {{Qt::Key_Return, Qt::NoModifier, false, "changed-file-question.png"},
                   {Qt::Key_Escape, Qt::NoModifier, false, nullptr},
                   {Qt::Key_R, Qt::AltModifier, true, nullptr}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.key);
        ForgetKeptFiles();
        std::ofstream(file) << "ours";
        KeepFileIdentity(file, *IdentityOfFile(file));
        std::ofstream(folder.filePath("theirs").toStdString()) << "theirs";
        std::filesystem::rename(folder.filePath("theirs").toStdString(), file);
        std::optional<bool> replaces;
        const bool ran = gui::AnswerModal<QMessageBox>(
            [&] { replaces = MayReplaceKeptFile(file); },
            [&](QMessageBox& box) {
                if (press.picture && !qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR").isEmpty()) {
                    const QString shots = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
                    QDir().mkpath(shots);
                    box.grab().save(shots + "/" + QString::fromLatin1(press.picture));
                }
                box.activateWindow();
                EXPECT_TRUE(gui::WaitActive(&box));
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                gui::KeyClick(focus, press.key, press.modifiers);
                gui::Wait(kClickMs);
            },
            Closing());
        EXPECT_TRUE(ran);
        EXPECT_EQ(replaces, press.replaces);
    }
    SetMessageDialogHandler({});
    ForgetKeptFiles();
}

// A letter typed without Alt answers nothing: what the user types on, not knowing that a question
// came up (straight after Ctrl+N over unsaved changes, say), neither discards nor deletes. The
// box stays open until it is closed, which answers Cancel.
TEST_F(MessageBoxKeys, ALetterWithoutAltPressesNoButton) {
    for (const int key : {Qt::Key_D, Qt::Key_S, Qt::Key_C}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Answer(SaveDiscardCancel(), key, Qt::NoModifier), DialogButton::Cancel);
    }
    EXPECT_EQ(Answer(KeepOrDelete(), Qt::Key_D, Qt::NoModifier), DialogButton::Cancel);
}

// Escape answers Cancel, also in a box that shows no Cancel button (where it keeps the plans
// rather than pressing Delete); the box's captions stay as the program gives them.
TEST_F(MessageBoxKeys, EscapeAnswersCancel) {
    EXPECT_EQ(Answer(SaveDiscardCancel(), Qt::Key_Escape, Qt::NoModifier), DialogButton::Cancel);
    EXPECT_EQ(Answer(KeepOrDelete(), Qt::Key_Escape, Qt::NoModifier), DialogButton::Cancel);

    QStringList shown;
    gui::AnswerModal<QMessageBox>([&] { AskMessageDialog(KeepOrDelete()); },
                                  [&](QMessageBox& box) {
                                      for (QAbstractButton* button : box.buttons()) {
                                          if (button->isVisible()) {
                                              shown << button->text();
                                          }
                                      }
                                      box.reject();
                                  });
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"&Delete", "&Keep"}));
}

TEST_F(MessageBoxKeys, AMessageIsClosedByItsOKKeyOrEscape) {
    for (const int key : {int(Qt::Key_O), int(Qt::Key_Escape)}) {
        bool closed = false;
        const bool ran = gui::AnswerModal<QMessageBox>(
            [&] {
                ShowMessageBox("The file could not be read.");
                closed = true;
            },
            [&](QMessageBox& box) {
                box.activateWindow();
                EXPECT_TRUE(gui::WaitActive(&box));
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                gui::KeyClick(focus, key, key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier);
                gui::Wait(kClickMs);
                EXPECT_FALSE(box.isVisible()) << key;
            },
            Closing());
        EXPECT_TRUE(ran && closed) << key;
    }
}

} // namespace
