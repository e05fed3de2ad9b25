// Save over a plan file that another workstation changed since this run read or wrote it, or
// since the run before, whose plan the restore image brought back, did: the save asks first,
// keeping the other file by default. The other writer works on the real folder as another
// program would: renaming its own file over the name, rewriting the file in place, or deleting
// it. A plan opened through a symbolic link is saved into the file the link names.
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

bool IsLink(const QString& path) {
    std::error_code error;
    return std::filesystem::is_symlink(QFile::encodeName(path).toStdString(), error);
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

    // The next start: nothing kept in memory, the plan and its file from the restore image.
    std::optional<RestoredImage> Restart() {
        SetPlanDocumentFile({});
        ForgetKeptFiles();
        InitGlobals();
        gPrefs.patientsFolder = home.filePath("patients").toStdString();
        EXPECT_TRUE(LoadRestore());
        return TakeRestoredImage();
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

// Across a restart: the image keeps the identity the file had when the plan was read from it or
// last saved to it, so a file another workstation saved while no run kept it is named by the
// start and asked about by Save (the default keeps it), whichever way the run ended: with changes
// not saved, or with none. A file left alone is neither named nor asked about.
TEST_F(PlanFileChangedOnDisk, AFileChangedWhileNoRunKeptItIsNamedAtTheRestartAndSaveAsks) {
    const struct {
        const char* how;
        void (*change)(const QString&, const std::string&);
    } writers[] = {{"renamed over it", RenameOver},
                   {"rewrote it in place", RewriteInPlace},
                   {"left it alone", nullptr}};
    for (const bool unsaved : {true, false}) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(writer.how) + (unsaved ? ", unsaved edit" : ", saved"));
            asked.clear();
            QFile::remove(home.filePath("config/Velquin/VelquinRestore"));
            const QString path = OpenSmith();
            ASSERT_TRUE(SaveDocument()); // Smith's file, as long as Jones's
            if (unsaved) {
                gPatient.misc = "Edited";
            }
            ASSERT_TRUE(LoadRestore()); // the first run makes its image of the plan
            ASSERT_TRUE(SaveRestore());
            const std::string smith = BytesOf(path);
            if (writer.change) {
                writer.change(path, jones);
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
            }

            const std::optional<RestoredImage> restored = Restart();
            ASSERT_TRUE(restored.has_value());
            EXPECT_EQ(gPatient.name, "Smith");
            EXPECT_EQ(PlanDocumentFile(), path);
            EXPECT_EQ(gDocumentPath, "Smith_123_Prostate.vqn");
            answer = DialogButton::Action;
            if (!writer.change) {
                EXPECT_EQ(restored->changedFile, "");
                EXPECT_TRUE(SaveDocument());
                EXPECT_TRUE(asked.empty());
                continue;
            }
            EXPECT_EQ(restored->changedFile, path);
            EXPECT_FALSE(SaveDocument());
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption) << "keeping is the default";
            EXPECT_NE(asked[0].message.find("has changed since Velquin opened or last saved it"),
                      std::string::npos);
            EXPECT_EQ(BytesOf(path), jones);
            EXPECT_NE(BytesOf(path), smith);
            EXPECT_TRUE(saveRequests.empty());
        }
    }
    EXPECT_TRUE(alerts.messages.empty()) << alerts.Text();
}

// Through a link into a shared folder: the identity kept at the read and the one compared at the
// save are both the file's the link names, so Save asks nothing, writes that file beside itself
// (no temporary left in either folder) and leaves the link. The shared file changed by another
// writer since is asked about like any other, and Replace writes it, through the link.
TEST_F(PlanFileChangedOnDisk, APlanOpenedThroughALinkIsSavedIntoTheFileItNames) {
    ASSERT_TRUE(QDir(home.path()).mkpath("shared"));
    const QString shared = home.filePath("shared/Smith_123_Prostate.vqn");
    const QString link = home.filePath("patients/Smith_123_Prostate.vqn");
    gPatient.name = "Smith";
    gPatient.ID = "123";
    gPatient.site = "Prostate";
    ASSERT_TRUE(WritePlanDocumentFile(shared));
    ASSERT_TRUE(QFile::link(shared, link));
    InitGlobals();
    gPrefs.patientsFolder = home.filePath("patients").toStdString();
    FileIdentity read;
    ASSERT_EQ(ReadPlanDocumentFile(link, &read), DocumentReadResult::kRead);
    gDocumentPath = "Smith_123_Prostate.vqn";
    SetPlanDocumentFile(link, read);

    for (const char* misc : {"edited", "Edited"}) {
        gPatient.misc = misc;
        EXPECT_TRUE(SaveDocument()) << misc;
        EXPECT_TRUE(asked.empty()) << misc;
        EXPECT_TRUE(IsLink(link)) << misc;
        EXPECT_EQ(BytesOf(shared), DocumentOfOpenPlan()) << misc;
        EXPECT_EQ(QDir(home.filePath("shared")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Smith_123_Prostate.vqn"});
        EXPECT_EQ(QDir(home.filePath("patients")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Smith_123_Prostate.vqn"});
    }
    EXPECT_EQ(PlanDocumentFile(), link);

    RenameOver(shared, jones);
    EXPECT_FALSE(SaveDocument());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_EQ(BytesOf(shared), jones);
    EXPECT_TRUE(IsLink(link));

    // Replace writes the plan into the shared file the user opened, through the link.
    answer = DialogButton::Alternate;
    EXPECT_TRUE(SaveDocument());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(BytesOf(shared), DocumentOfOpenPlan());

    // The restore image keeps the link as the plan's file and the shared file's identity, so the
    // next start saves through the link without a question.
    asked.clear();
    ASSERT_TRUE(LoadRestore());
    ASSERT_TRUE(SaveRestore());
    const std::optional<RestoredImage> restored = Restart();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->changedFile, "");
    EXPECT_EQ(PlanDocumentFile(), link);
    answer = DialogButton::Action;
    gPatient.misc = "eDITED";
    EXPECT_TRUE(SaveDocument());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(BytesOf(shared), DocumentOfOpenPlan());
    EXPECT_TRUE(alerts.messages.empty()) << alerts.Text();
}

// A link planted under the plan's name after the plan was read from its own file names another
// file: Save asks as for any changed file; keeping writes nothing anywhere, and Replace puts the
// plan's own file in the link's place, never writing through it.
TEST_F(PlanFileChangedOnDisk, ALinkPlantedUnderThePlansNameIsAskedAboutAndNeverFollowed) {
    const QString path = OpenSmith();
    const QString victim = home.filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a plan\n");
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));

    answer = DialogButton::Action;
    EXPECT_FALSE(SaveDocument());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_TRUE(IsLink(path));
    EXPECT_EQ(BytesOf(victim), "not a plan\n");

    answer = DialogButton::Alternate;
    EXPECT_TRUE(SaveDocument());
    EXPECT_FALSE(IsLink(path));
    EXPECT_EQ(BytesOf(path), DocumentOfOpenPlan());
    EXPECT_EQ(BytesOf(victim), "not a plan\n");
    EXPECT_TRUE(saveRequests.empty());
}

} // namespace
