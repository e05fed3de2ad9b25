#include "storage/PlanFiles.h"
#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFileHooks.h"
#include "storage/RestoreImageRecord.h"
#include "support/Alerts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A home, a preferences folder and a data folder of their own for every test, a save dialog
// that answers with the next planned answer and records what it was shown, and captured
// messages.
class PlanFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        InitGlobals();
        QDir(home.path()).mkpath("data");
        gPrefs.dataFolder = home.filePath("data").toStdString();
        // A data folder holds the holiday sets its plans name.
        std::filesystem::copy(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) / "VelquinHolidays",
                              std::filesystem::path(home.filePath("data").toStdString()) /
                                  "VelquinHolidays",
                              std::filesystem::copy_options::recursive);
        gPrefs.patientsFolder.clear();

        PlanFileHooks hooks;
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& request) {
            requests.push_back(request);
            return answer(request);
        };
        hooks.setPlanWindowTitle = [this](const QString& title) { titles.push_back(title); };
        SetPlanFileHooks(hooks);
        alerts.Install();
    }

    void TearDown() override {
        SetPlanFileHooks({});
        alerts.Remove();
    }

    // The program's state as the next start finds it: new, with this test's data folder.
    void NextStart() {
        InitGlobals();
        gPrefs.dataFolder = home.filePath("data").toStdString();
    }
    QString PatientsFolder() const { return home.filePath("data/VelquinPatients"); }
    QString RestorePath() const { return home.filePath("config/Velquin/VelquinRestore"); }

    QTemporaryDir home;
    // By default the dialog accepts the suggested name in the folder it opened in.
    std::function<std::optional<QString>(const PlanFileHooks::SaveFileRequest&)> answer =
        [](const PlanFileHooks::SaveFileRequest& request) -> std::optional<QString> {
        return QDir(request.initialFolder).filePath(request.suggestedName);
    };
    std::vector<PlanFileHooks::SaveFileRequest> requests;
    std::vector<QString> titles;
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
};

TEST_F(PlanFilesTest, PatientsFolderFallsBackToTheDataFolder) {
    EXPECT_EQ(GetPatientsFolder(), PatientsFolder());
    EXPECT_TRUE(QFileInfo(PatientsFolder()).isDir());

    QDir(home.path()).mkpath("elsewhere");
    gPrefs.patientsFolder = home.filePath("elsewhere").toStdString();
    EXPECT_EQ(GetPatientsFolder(), home.filePath("elsewhere"));

    // A preference naming a file or a missing folder silently gives the default.
    QFile file(home.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const char* name : {"a file", "missing"}) {
        gPrefs.patientsFolder = home.filePath(name).toStdString();
        EXPECT_EQ(GetPatientsFolder(), PatientsFolder()) << name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlanFilesTest, SaveAsSuggestsThePatientsNameAndNamesTheDocumentAfterTheFileWritten) {
    gPatient.name = "Doe";
    gPatient.ID = "42";
    gPatient.site = "Lung";
    gPlan.courses[2].totalDose = 4500;
    const QString typed = QDir(PatientsFolder()).filePath("typed by the user.vqn");
    answer = [typed](const PlanFileHooks::SaveFileRequest&) { return typed; };

    ASSERT_TRUE(SaveDocumentAs());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialFolder, PatientsFolder());
    EXPECT_EQ(requests[0].prompt, "Save as...");
    EXPECT_EQ(requests[0].suggestedName, "Doe_42_Lung.vqn");
    EXPECT_EQ(requests[0].title, "Save a Velquin file");
    EXPECT_EQ(requests[0].filter, "vqn");
    // The document is named after the file written, not after the suggestion.
    EXPECT_EQ(gDocumentPath, "typed by the user.vqn");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Velquin: typed by the user.vqn");

    NextStart();
    ASSERT_EQ(ReadPlanDocumentFile(typed), DocumentReadResult::kRead);
    EXPECT_EQ(gPatient.name, "Doe");
    EXPECT_EQ(gPlan.courses[2].totalDose, 4500);
    EXPECT_TRUE(QFileInfo::exists(typed)); // a plan file stays where it is
}

TEST_F(PlanFilesTest, CancelledDialogWritesAndRecordsNothing) {
    answer = [](const PlanFileHooks::SaveFileRequest&) { return std::nullopt; };
    gDocumentPath = "before.vqn";
    EXPECT_FALSE(SaveDocument());
    EXPECT_EQ(gDocumentPath, "before.vqn");
    EXPECT_TRUE(titles.empty());
    EXPECT_TRUE(QDir(PatientsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlanFilesTest, SaveAsksForANameUntilThePlanHasItsFileThenWritesToIt) {
    SetPlanDocumentFile({});
    gPatient.name = "Roe";
    gPatient.ID = "7";
    gPatient.site = "Brain";
    gDocumentPath = "opened from disk.vqn";
    ASSERT_TRUE(SaveDocument()); // another name than the built one: through the dialog
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].suggestedName, "Roe_7_Brain.vqn");
    const QString file = QDir(PatientsFolder()).filePath("Roe_7_Brain.vqn");
    EXPECT_EQ(PlanDocumentFile(), file);

    // Unchanged patient: the plan goes to its file, with no dialog.
    gPlan.courses[1].totalDose = 3300;
    ASSERT_TRUE(SaveDocument());
    EXPECT_EQ(requests.size(), 1u);
    NextStart();
    ASSERT_EQ(ReadPlanDocumentFile(file), DocumentReadResult::kRead);
    EXPECT_EQ(gPlan.courses[1].totalDose, 3300);

    // A file gone since: the dialog again, suggesting its name.
    gDocumentPath = "Roe_7_Brain.vqn";
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(SaveDocument());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].suggestedName, "Roe_7_Brain.vqn");

    // A new revision is a new name: Save As.
    gPatient.revision = "2";
    ASSERT_TRUE(SaveDocument());
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].suggestedName, "Roe_7_Brain_2.vqn");
    EXPECT_EQ(gDocumentPath, "Roe_7_Brain_2.vqn");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlanFilesTest, RestoreImageBringsBackThePlansFile) {
    SetPlanDocumentFile({});
    gPatient.name = "Roe";
    gPatient.ID = "7";
    gPatient.site = "Brain";
    ASSERT_TRUE(LoadRestore()); // the first run creates the image
    ASSERT_TRUE(SaveDocumentAs());
    const QString file = QDir(PatientsFolder()).filePath("Roe_7_Brain.vqn");
    ASSERT_TRUE(SaveRestore());

    // The next run.
    SetPlanDocumentFile({});
    NextStart();
    ASSERT_TRUE(LoadRestore());
    EXPECT_EQ(gDocumentPath, "Roe_7_Brain.vqn");
    EXPECT_EQ(PlanDocumentFile(), file);
    gPlan.courses[0].totalDose = 5040;
    ASSERT_TRUE(SaveDocument());
    EXPECT_EQ(requests.size(), 1u); // only the Save As of the first run asked
    NextStart();
    ASSERT_EQ(ReadPlanDocumentFile(file), DocumentReadResult::kRead);
    EXPECT_EQ(gPlan.courses[0].totalDose, 5040);

    // A plan without a file restores without one; so does a plan whose file is gone.
    for (bool gone : {false, true}) {
        SetPlanDocumentFile(gone ? file : QString());
        ASSERT_TRUE(SaveRestore());
        if (gone) {
            ASSERT_TRUE(QFile::remove(file));
        }
        SetPlanDocumentFile({});
        NextStart();
        ASSERT_TRUE(LoadRestore());
        EXPECT_EQ(gDocumentPath, "") << gone;
        EXPECT_EQ(PlanDocumentFile(), "") << gone;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlanFilesTest, PatientFieldsCannotMoveThePlanOutOfThePatientsFolder) {
    gPatient.name = "../../escaped";
    gPatient.ID = "1";
    gPatient.site = "x/y";
    ASSERT_TRUE(SaveDocumentAs());
    const QStringList files = QDir(PatientsFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files[0].contains('/'));
    EXPECT_FALSE(files[0].startsWith('.'));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("escaped_1_x_y.vqn")));
}

// Another plan taking the place of the one shown while the save dialog is open (as a plan
// handed over by a second start once did): nothing is written under the name proposed for the
// first plan, the document keeps its name, and the user is told.
TEST_F(PlanFilesTest, ASaveWritesThePlanItWasStartedForOrNothing) {
    gPatient.name = "Smith";
    gPatient.ID = "123";
    gPatient.site = "Prostate";
    gDocumentPath = "Smith.vqn";
    answer = [](const PlanFileHooks::SaveFileRequest& request) -> std::optional<QString> {
        gPatient.name = "Other";
        gDocumentPath = "Other.vqn";
        return QDir(request.initialFolder).filePath(request.suggestedName);
    };
    EXPECT_FALSE(SaveDocumentAs());
    EXPECT_FALSE(QFileInfo::exists(QDir(PatientsFolder()).filePath("Smith_123_Prostate.vqn")));
    EXPECT_EQ(gDocumentPath, "Other.vqn");
    EXPECT_TRUE(titles.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("not saved"), std::string::npos) << messages[0];
}

TEST_F(PlanFilesTest, FailedSaveKeepsTheNameAndTellsTheUser) {
    QFile blocker(home.filePath("not a folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString impossible = home.filePath("not a folder/plan.vqn");
    answer = [impossible](const PlanFileHooks::SaveFileRequest&) { return impossible; };
    gDocumentPath = "before.vqn";
    EXPECT_FALSE(SaveDocumentAs());
    EXPECT_EQ(gDocumentPath, "before.vqn");
    EXPECT_TRUE(titles.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be saved"), std::string::npos);
}

TEST_F(PlanFilesTest, RestoreImageIsCreatedOnceThenBringsThePlanBack) {
    EXPECT_FALSE(SaveRestore()); // no image yet: nothing is written
    EXPECT_FALSE(QFileInfo::exists(RestorePath()));

    gPatient.name = "First run";
    ASSERT_TRUE(LoadRestore());
    ASSERT_TRUE(QFileInfo::exists(RestorePath()));
    EXPECT_EQ(QFileInfo(RestorePath()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    gPatient.name = "At close";
    gTissue.late.abRatio = 2.5;
    ASSERT_TRUE(SaveRestore());

    NextStart();
    ASSERT_TRUE(LoadRestore());
    EXPECT_EQ(gPatient.name, "At close");
    EXPECT_EQ(gTissue.late.abRatio, 2.5);
    EXPECT_TRUE(QFileInfo::exists(RestorePath()));
    EXPECT_TRUE(messages.empty());
}

// The image is one file: the plan, its file and its changed mark come back from it alone. Files
// of the older layout beside it, as a run killed between its three writes would leave them, do
// not override what the image says, and the next write removes them.
TEST_F(PlanFilesTest, TheRestoreImageAloneCarriesThePlansFileAndChangedMark) {
    SetPlanDocumentFile({});
    gPatient.name = "Roe";
    gPatient.ID = "7";
    gPatient.site = "Brain";
    ASSERT_TRUE(LoadRestore());
    ASSERT_TRUE(SaveDocumentAs());
    const QString file = QDir(PatientsFolder()).filePath("Roe_7_Brain.vqn");
    MarkPlanUnchanged();
    gPatient.name = "Roe, unsaved";
    ASSERT_TRUE(PlanChangedSinceMarked());
    ASSERT_TRUE(SaveRestore());
    const QStringList written =
        QDir(home.filePath("config/Velquin")).entryList({"VelquinRestore*"}, QDir::Files);
    EXPECT_EQ(written, QStringList{"VelquinRestore"});

    for (const char* name : {".file", ".changed"}) {
        QFile stale(RestorePath() + name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(name) == ".changed" ? "0" : "");
    }
    SetPlanDocumentFile({});
    NextStart();
    bool changed = false;
    ASSERT_TRUE(LoadRestore(&changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(gPatient.name, "Roe, unsaved");
    EXPECT_EQ(PlanDocumentFile(), file);
    EXPECT_EQ(gDocumentPath, "Roe_7_Brain.vqn");

    MarkPlanUnchanged();
    ASSERT_TRUE(SaveRestore());
    EXPECT_FALSE(QFile::exists(RestorePath() + ".file"));
    EXPECT_FALSE(QFile::exists(RestorePath() + ".changed"));
    ASSERT_TRUE(LoadRestore(&changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(messages.empty());
}

// The image of the previous version, without its file's identity (made here byte by byte as that
// version wrote it), restores the plan, its file and its changed mark; the file counts as it is
// found. An image written now holds the file's identity in its record, which is read back.
TEST_F(PlanFilesTest, AnImageOfThePreviousVersionRestoresAndANewOneKeepsTheFilesIdentity) {
    SetPlanDocumentFile({});
    gPatient.name = "Roe";
    gPatient.ID = "7";
    gPatient.site = "Brain";
    ASSERT_TRUE(SaveDocumentAs());
    const QString file = QDir(PatientsFolder()).filePath("Roe_7_Brain.vqn");
    BinaryStream stream;
    ASSERT_TRUE(WriteDocument(stream));
    const std::string document = stream.BytesAsString();

    const auto bigEndian = [](std::string& bytes, std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const QByteArray path = file.toUtf8();
    std::string record(1, '\1');
    bigEndian(record, 1709290800000, 8);
    bigEndian(record, static_cast<std::uint64_t>(path.size()), 4);
    record.append(path.constData(), static_cast<std::size_t>(path.size()));
    std::string previous = document + record;
    bigEndian(previous, record.size(), 4);
    previous += "VqnImage";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(RestorePath()).path()));
    {
        QFile image(RestorePath());
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(previous.data(), static_cast<qint64>(previous.size()));
    }

    SetPlanDocumentFile({});
    NextStart();
    bool changed = false;
    ASSERT_TRUE(LoadRestore(&changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(gPatient.name, "Roe");
    EXPECT_EQ(PlanDocumentFile(), file);
    EXPECT_EQ(PlanDocumentFileIdentity(), IdentityOfFile(QFile::encodeName(file).toStdString()));
    const std::optional<RestoredImage> restored = TakeRestoredImage();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->changedFile, "");
    EXPECT_EQ(restored->written, QDateTime::fromMSecsSinceEpoch(1709290800000, Qt::UTC));

    ASSERT_TRUE(SaveRestore());
    QFile image(RestorePath());
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const std::string written = image.readAll().toStdString();
    std::string bytes = written;
    const std::optional<ImageRecord> back = TakeImageRecord(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(bytes, document);
    EXPECT_EQ(back->documentFile, file);
    ASSERT_TRUE(back->documentIdentity.has_value());
    EXPECT_EQ(back->documentIdentity, PlanDocumentFileIdentity());

    // The record holds the identity after the path: its length says so.
    ASSERT_EQ(written.compare(written.size() - 8, 8, "VqnImage"), 0);
    std::size_t length = 0;
    for (std::size_t i = written.size() - 12; i < written.size() - 8; ++i) {
        length = length << 8 | static_cast<unsigned char>(written[i]);
    }
    EXPECT_EQ(length, 13 + static_cast<std::size_t>(path.size()) + 40);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlanFilesTest, DamagedRestoreImageChangesNothingAndIsReported) {
    gPatient.name = "Previous";
    ASSERT_TRUE(LoadRestore());
    QFile image(RestorePath());
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    const QByteArray bytes = image.readAll();
    image.resize(bytes.size() / 2);
    image.close();

    gPatient.name = "Open now";
    EXPECT_FALSE(LoadRestore());
    EXPECT_EQ(gPatient.name, "Open now");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("damaged"), std::string::npos);
}

// An image set aside is named by the date and time to the second, with a count when an image set
// aside within the same second holds that name already: two unreadable images set aside within
// one second are both kept, each with its own bytes, the second as the first's name and "-2".
// When the clock's second turned between the two, their names differ without a count; the pair
// is tried again, so that the count is what is checked.
TEST_F(PlanFilesTest, TwoUnreadableImagesSetAsideWithinOneSecondAreBothKept) {
    const QDir folder = QFileInfo(RestorePath()).dir();
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const auto setAside = [&] {
        return folder.entryList({QStringLiteral("VelquinRestore-unreadable-*")}, QDir::Files,
                                QDir::Name);
    };
    const auto bytesOf = [&](const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    };
    const QByteArray first(4000, '\x5a');
    const QByteArray second(4000, '\x6b');
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (const QString& old : setAside()) {
            ASSERT_TRUE(QFile::remove(folder.filePath(old)));
        }
        for (const QByteArray& bytes : {first, second}) {
            QFile image(RestorePath());
            ASSERT_TRUE(image.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(image.write(bytes), bytes.size());
            image.close();
            EXPECT_FALSE(LoadRestore());
        }
        const QStringList names = setAside();
        ASSERT_EQ(names.size(), 2) << names.join(QStringLiteral(", ")).toStdString();
        if (names[1] != names[0] + QStringLiteral("-2")) {
            continue; // set aside in two different seconds
        }
        EXPECT_EQ(bytesOf(names[0]), first);
        EXPECT_EQ(bytesOf(names[1]), second);
        return;
    }
    FAIL() << "no two images were set aside within one second in 20 tries";
}

// Only this run's own fetch, in its private folder, is removed once read (damaged or not); a
// file of the same name anywhere else, or a fetched name placed there by hand, stays.
TEST_F(PlanFilesTest, OnlyThisRunsFetchedImageIsRemovedOnceRead) {
    gPatient.name = "From the database";
    const QString folder = FetchedImageFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const QString image = QDir(folder).filePath("VelquinTempFileImage-0123456789abcdef.vqn");
    ASSERT_TRUE(WritePlanDocumentFile(image));
    NoteFetchedImage(image);
    EXPECT_EQ(QFileInfo(image).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());

    gPatient.name.clear();
    ASSERT_EQ(ReadPlanDocumentFile(image), DocumentReadResult::kRead);
    EXPECT_EQ(gPatient.name, "From the database");
    EXPECT_FALSE(QFileInfo::exists(image));

    // A damaged image of this run goes as well.
    QFile damaged(image);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x00\x00\x00\xBE", 4);
    damaged.close();
    NoteFetchedImage(image);
    EXPECT_EQ(ReadPlanDocumentFile(image), DocumentReadResult::kDamaged);
    EXPECT_FALSE(QFileInfo::exists(image));

    // Files named like a fetched image that this run did not fetch stay where they are,
    // readable or damaged, in the patients folder or in the fetch folder itself.
    const QString others[] = {
        QDir(GetPatientsFolder()).filePath(kTempFileImageName),
        QDir(GetPatientsFolder()).filePath("VelquinTempFileImage-0123456789abcdef.vqn"),
        home.filePath("VelquinTempFileImageCopy.vqn"),
        QDir(folder).filePath("VelquinTempFileImage-placed.vqn"),
    };
    for (const QString& other : others) {
        SCOPED_TRACE(other.toStdString());
        ASSERT_TRUE(WritePlanDocumentFile(other));
        EXPECT_EQ(ReadPlanDocumentFile(other), DocumentReadResult::kRead);
        EXPECT_TRUE(QFileInfo::exists(other));
        QFile broken(other);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x00\x00\x00\xBE", 4);
        broken.close();
        EXPECT_EQ(ReadPlanDocumentFile(other), DocumentReadResult::kDamaged);
        EXPECT_TRUE(QFileInfo::exists(other));
    }

    EXPECT_EQ(ReadPlanDocumentFile(home.filePath("missing.vqn")), DocumentReadResult::kNotRead);
}

} // namespace
