// Save over a plan file that another workstation changed since this run read or wrote it: the
// save asks first, keeping the other file by default. The other writer works on the real folder
// as another program would: renaming its own file over the name, rewriting the file in place, or
// deleting it.
#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"
#include "support/Alerts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DocumentOfOpenPlan() {
    BinaryStream stream;
    EXPECT_TRUE(WriteDocument(stream));
    return stream.BytesAsString();
}

std::string BytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// What another program does to the file, given the bytes of its own plan.
void RenameOver(const QString& path, const std::string& bytes) {
    const QString other = path + QStringLiteral(".other-writer");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
    file.close();
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
              0);
}

// The same inode and the same size; the modification time is one nanosecond on from what it was,
// so that only the nanoseconds tell the change.
void RewriteInPlace(const QString& path, const std::string& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    ASSERT_EQ(static_cast<std::size_t>(before.st_size), bytes.size()) << "a plan of the same size";
    const int fd = ::open(name.constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    timespec times[2] = {before.st_atim, before.st_mtim};
    if (++times[1].tv_nsec == 1000000000) {
        times[1].tv_nsec = 0;
        ++times[1].tv_sec;
    }
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, times[1].tv_sec);
}

class PlanFileChangedOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        ForgetKeptFiles();
        InitGlobals();
        ASSERT_TRUE(QDir(home.path()).mkpath("patients"));
        gPrefs.patientsFolder = home.filePath("patients").toStdString();

        // Jones's plan, as another workstation saves it; the same length of name as Smith's.
        gPatient.name = "Jones";
        gPatient.ID = "123";
        gPatient.site = "Prostate";
        gPatient.misc = "edited";
        jones = DocumentOfOpenPlan();
        InitGlobals();
        gPrefs.patientsFolder = home.filePath("patients").toStdString();

        PlanFileHooks hooks;
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& request) {
            saveRequests.push_back(request);
            return saveAnswer(request);
        };
        SetPlanFileHooks(hooks);
        SetMessageDialogHandler([this](const MessageDialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        alerts.Install();
    }

    void TearDown() override {
        SetPlanFileHooks({});
        SetMessageDialogHandler({});
        alerts.Remove();
        SetPlanDocumentFile({});
        ForgetKeptFiles();
    }

    // Smith's plan opened from its file, named as Save builds it: Save writes to it directly.
    QString OpenSmith() {
        gPatient.name = "Smith";
        gPatient.ID = "123";
        gPatient.site = "Prostate";
        const QString path = home.filePath("patients/Smith_123_Prostate.vqn");
        EXPECT_TRUE(WritePlanDocumentFile(path));
        InitGlobals();
        gPrefs.patientsFolder = home.filePath("patients").toStdString();
        FileIdentity read;
        EXPECT_EQ(ReadPlanDocumentFile(path, &read), DocumentReadResult::kRead);
        gDocumentPath = QFileInfo(path).fileName().toStdString();
        SetPlanDocumentFile(path, read);
        EXPECT_EQ(gDocumentPath, CurrentPlanFileName());
        // An edit since: Misc.
        gPatient.misc = "edited";
        return path;
    }

    QTemporaryDir home;
    std::string jones;
    DialogButton answer = DialogButton::Action;
    std::vector<MessageDialogRequest> asked;
    std::function<std::optional<QString>(const PlanFileHooks::SaveFileRequest&)> saveAnswer =
        [](const PlanFileHooks::SaveFileRequest& request) -> std::optional<QString> {
        return QDir(request.initialFolder).filePath(request.suggestedName);
    };
    std::vector<PlanFileHooks::SaveFileRequest> saveRequests;
    gui::Alerts alerts{gui::Alerts::Later{}};
};

// Whichever way the other workstation saved, Save asks; the default keeps Jones's file and
// writes nothing; Replace writes Smith's plan and keeps the new file's identity, so the next Save
// asks nothing.
TEST_F(PlanFileChangedOnDisk, SaveAsksBeforeReplacingWhatAnotherWriterSavedAndKeepsItByDefault) {
    const struct {
        const char* how;
        void (*change)(const QString&, const std::string&);
    } writers[] = {{"renamed over it", RenameOver}, {"rewrote it in place", RewriteInPlace}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.how);
        asked.clear();
        const QString path = OpenSmith();
        // Unchanged on disk: saved without a question.
        ASSERT_TRUE(SaveDocument());
        EXPECT_TRUE(asked.empty());
        writer.change(path, jones);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        answer = DialogButton::Action;
        EXPECT_FALSE(SaveDocument());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption) << "keeping is the default";
        EXPECT_TRUE(asked[0].alternateVisible);
        EXPECT_EQ(asked[0].alternateCaption, kReplaceFileCaption);
        EXPECT_NE(asked[0].message.find("Smith_123_Prostate.vqn"), std::string::npos);
        EXPECT_NE(asked[0].explanation.find("Save As"), std::string::npos);
        EXPECT_EQ(BytesOf(path), jones);
        EXPECT_TRUE(saveRequests.empty());
        EXPECT_TRUE(alerts.messages.empty()) << alerts.Text();

        // Escape or the close box is no consent either.
        answer = DialogButton::Cancel;
        EXPECT_FALSE(SaveDocument());
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(BytesOf(path), jones);

        answer = DialogButton::Alternate;
        const std::string smith = DocumentOfOpenPlan();
        EXPECT_TRUE(SaveDocument());
        EXPECT_EQ(asked.size(), 3u);
        EXPECT_EQ(BytesOf(path), smith);
        EXPECT_EQ(PlanDocumentFileIdentity(),
                  IdentityOfFile(QFile::encodeName(path).toStdString()));

        gPatient.misc = "edited again";
        EXPECT_TRUE(SaveDocument());
        EXPECT_EQ(asked.size(), 3u) << "the identity of the replacing save is kept";
        EXPECT_EQ(BytesOf(path), DocumentOfOpenPlan());
        EXPECT_TRUE(saveRequests.empty());
    }
}

// A plan file deleted since: Save goes through the save dialog, as for a plan without a file,
// and asks nothing more.
TEST_F(PlanFileChangedOnDisk, ADeletedFileGetsTheSaveDialog) {
    const QString path = OpenSmith();
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(SaveDocument());
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].suggestedName, "Smith_123_Prostate.vqn");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(BytesOf(path), DocumentOfOpenPlan());
}

// Save As onto the plan's own file, changed since by another writer, asks as well: the dialog's
// question about an existing file does not tell that it is no longer this plan's. Another file
// chosen in the dialog is written without it.
TEST_F(PlanFileChangedOnDisk, SaveAsOntoThePlansOwnChangedFileAsksToo) {
    const QString path = OpenSmith();
    RenameOver(path, jones);
    answer = DialogButton::Action;
    EXPECT_FALSE(SaveDocumentAs());
    ASSERT_EQ(saveRequests.size(), 1u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(BytesOf(path), jones);
    EXPECT_EQ(gDocumentPath, "Smith_123_Prostate.vqn");

    const QString elsewhere = home.filePath("patients/Smith copy.vqn");
    saveAnswer = [elsewhere](const PlanFileHooks::SaveFileRequest&) { return elsewhere; };
    EXPECT_TRUE(SaveDocumentAs());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(BytesOf(elsewhere), DocumentOfOpenPlan());
    EXPECT_EQ(BytesOf(path), jones);
    EXPECT_EQ(PlanDocumentFile(), elsewhere);
}

} // namespace
