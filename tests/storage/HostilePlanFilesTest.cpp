// Plan files among other users and other workstations: fetches into a shared patients folder,
// links planted under a plan's name, pipes opened as plans, the privacy of what is created and
// the leftovers of a killed run.

#include "PatientDatabaseFixture.h"

#include "base/DateTime.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Carries the job of a child process as four fields joined by '|': data folder, plan key, patient
// name and number of rounds. The starting test and the station must agree on this order, and no
// field may itself hold a '|'.
constexpr const char* kWorkstationVariable = "VELQUIN_FETCH_WORKSTATION";

// Uses lstat, so a link reports its own mode and not its target's. The mask drops the file type
// bits and keeps the permissions. If the call fails, the zeroed struct gives 0 beside the recorded
// failure.
mode_t ModeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class HostilePlanFiles : public PatientDatabaseFixture {
protected:
    // Success is judged by the fixture's messages staying empty. A failed ASSERT here leaves only
    // this helper; the calling test goes on.
    void StorePatient(const std::string& name, const std::string& id) {
        gPatient.Init();
        gPatient.name = name;
        gPatient.ID = id;
        gPlan.courses[0].include = true;
        gPlan.courses[0].startDate = DateTime::FromLocal(2024, 3, 5, 12);
        AddPatientToDatabase();
        ASSERT_TRUE(messages.empty()) << Messages();
    }
    // Name and id must be the ones given to StorePatient, or the fetch finds no such plan.
    static std::string KeyOf(const std::string& name, const std::string& id) {
        return MakePlanFileName(name, id, "", "");
    }
};

// One workstation of the test below: fetches its patient over and over from the shared
// database and opens each fetched file. Runs only when the test below starts it.
TEST_F(HostilePlanFiles, DISABLED_WorkstationFetchesItsOwnPatient) {
    // With the variable unset, split yields one empty field, not four, so an ordinary run that
    // includes disabled tests skips here.
    const QStringList job = QString::fromUtf8(qgetenv(kWorkstationVariable)).split('|');
    if (job.size() != 4) {
        GTEST_SKIP() << "started only by TwoWorkstationsNeverOpenEachOthersPatient";
    }
    // Set before connecting, so that the station works on the folder of the test that started it.
    gPrefs.dataFolder = job[0].toStdString();
    ConnectLocal();
    const std::string key = job[1].toStdString();
    const std::string name = job[2].toStdString();
    const int rounds = job[3].toInt();
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string fetched = GetPatientFromDatabase(key);
        ASSERT_NE(fetched, kNothingFetched) << Messages();
        // Clears the patient of the round before, so that a name left in memory cannot pass for
        // one just read.
        gPatient.Init();
        const QString path = QString::fromStdString(fetched);
        ASSERT_EQ(ReadPlanDocumentFile(path), DocumentReadResult::kRead) << round;
        // Counted instead of ending the loop, so a failure tells how many of the rounds went
        // wrong.
        if (gPatient.name != name) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "rounds that opened another patient's plan";
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(HostilePlanFiles, TwoWorkstationsNeverOpenEachOthersPatient) {
    ConnectLocal();
    StorePatient("Alpha", "A-1");
    StorePatient("Bravo", "B-2");
    struct Workstation {
        std::string name, id;
        std::unique_ptr<QProcess> process;
    };
    // The same pairs as stored above, since each key is built from them.
    Workstation stations[] = {{"Alpha", "A-1", nullptr}, {"Bravo", "B-2", nullptr}};
    for (Workstation& station : stations) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kWorkstationVariable,
                           QStringList{DataFolder(),
                                       QString::fromStdString(KeyOf(station.name, station.id)),
                                       QString::fromStdString(station.name), "150"}
                               .join('|'));
        station.process = std::make_unique<QProcess>();
        station.process->setProcessEnvironment(environment);
        // Puts the error stream into the same output, so a failure below shows everything the
        // station printed.
        station.process->setProcessChannelMode(QProcess::MergedChannels);
        // Returns without waiting for the station's end, so both stations run at the same time.
        station.process->start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=HostilePlanFiles.DISABLED_WorkstationFetchesItsOwnPatient"});
    }
    // Waits in a loop of its own: waiting inside the first loop would run the stations one after
    // the other, and their fetches would never meet in the shared folder.
    for (Workstation& station : stations) {
        ASSERT_TRUE(station.process->waitForFinished(240000)) << station.name;
        const QByteArray output = station.process->readAll();
        EXPECT_EQ(station.process->exitCode(), 0) << station.name << "\n" << output.toStdString();
        // A skipped test also exits with 0, but then the summary counts 0 passed tests; this line
        // proves that the station did its rounds.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
    // Every fetched file was removed once opened.
    EXPECT_TRUE(QDir(GetPatientsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(HostilePlanFiles, EveryFetchWritesAPrivateFileOfItsOwn) {
    ConnectLocal();
    StorePatient("Alpha", "A-1");
    const std::string first = GetPatientFromDatabase(KeyOf("Alpha", "A-1"));
    // Fetched again while the first file still exists, so a fixed name per plan would show up as
    // two equal paths.
    const std::string second = GetPatientFromDatabase(KeyOf("Alpha", "A-1"));
    ASSERT_NE(first, kNothingFetched);
    ASSERT_NE(second, kNothingFetched);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        const QString path = QString::fromStdString(name);
        EXPECT_TRUE(IsFetchedPlanImageName(QFileInfo(path).fileName())) << name;
        EXPECT_EQ(QFileInfo(path).absolutePath(), FetchedImageFolder()) << name;
        EXPECT_EQ(ModeOf(path), 0600u) << name;
    }
    // The run's fetch folder and the patients folder the program made are the user's alone.
    EXPECT_EQ(ModeOf(FetchedImageFolder()), 0700u);
    EXPECT_EQ(ModeOf(GetPatientsFolder()), 0700u);
}

TEST_F(HostilePlanFiles, AnExistingDatabaseFileAndAPlanFileBecomeTheUsersAlone) {
    ConnectLocal();
    // Closed so that the second ConnectLocal has to open a file that already exists, by then
    // readable by everyone (0644).
    database->CloseLocalDatabase();
    ::chmod(QFile::encodeName(DefaultFile()).constData(), 0644);
    const QString plan = GetPatientsFolder() + "/Smith_123.vqn";
    ASSERT_TRUE(WritePlanDocumentFile(plan));
    ::chmod(QFile::encodeName(plan).constData(), 0664);
    // With no mask, the modes checked below come from the program alone and not from the user's
    // settings.
    const mode_t before = ::umask(0);
    ConnectLocal();
    ASSERT_TRUE(WritePlanDocumentFile(plan));
    ::umask(before);
    EXPECT_EQ(ModeOf(DefaultFile()), 0600u);
    EXPECT_EQ(ModeOf(plan), 0600u);
}

TEST_F(HostilePlanFiles, NewDatabaseFileIsTheUsersAlone) {
    // Under a mask of 077, a file requested as 0666 would come out as 0600 and hide a missing
    // restriction; under 0 it stays 0666.
    const mode_t before = ::umask(0);
    ConnectLocal();
    ::umask(before);
    ASSERT_TRUE(QFileInfo::exists(DefaultFile()));
    EXPECT_EQ(ModeOf(DefaultFile()), 0600u);
}

TEST_F(HostilePlanFiles, SavingOverAPlantedLinkReplacesTheLinkNotItsTarget) {
    const QString target = home.path() + "/someone-elses-file";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ::chmod(QFile::encodeName(target).constData(), 0644);
    const QString plan = GetPatientsFolder() + "/Smith_123.vqn";
    // The plan's name is now a symbolic link; a save that wrote through it would overwrite the
    // target's bytes.
    ASSERT_TRUE(QFile::link(target, plan));

    const mode_t before = ::umask(0);
    ASSERT_TRUE(WritePlanDocumentFile(plan));
    ::umask(before);
    EXPECT_FALSE(QFileInfo(plan).isSymLink());
    EXPECT_EQ(FileBytes(target), "keep me");
    // Still the mode set above: tightening the plan's permissions must not reach through the link
    // either.
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(ModeOf(plan), 0600u);
    EXPECT_EQ(ReadPlanDocumentFile(plan), DocumentReadResult::kRead);
}

TEST_F(HostilePlanFiles, APipeOpenedAsAPlanIsRefusedAtOnce) {
    const QString pipe = GetPatientsFolder() + "/Waiting.vqn";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    gPatient.name = "unchanged";
    // Opening a pipe for reading normally blocks until a writer comes, so the read gets its own
    // thread and the test can time it. The async policy matters: a deferred call would only start
    // in get().
    std::future<DocumentReadResult> read =
        std::async(std::launch::async, [&] { return ReadPlanDocumentFile(pipe); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end releases a reader stuck in open, and closing it ends its input;
        // otherwise get() below would hang. O_NONBLOCK keeps this open from blocking when nobody
        // reads.
        ADD_FAILURE() << "the reader waited on the pipe";
        ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_EQ(read.get(), DocumentReadResult::kNotRegular);
    // A refused file must leave the patient in memory as it was.
    EXPECT_EQ(gPatient.name, "unchanged");
    EXPECT_NE(
        DocumentReadProblem(DocumentReadResult::kNotRegular, "Waiting.vqn").find("Waiting.vqn"),
        std::string::npos);
}

TEST_F(HostilePlanFiles, StartUpRemovesWhatAKilledRunLeftBehind) {
    const QString patients = GetPatientsFolder();
    const auto plant = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    };
    // Named like the fresh one below, so only its age can mark it as abandoned.
    const QString stale = patients + "/VelquinTempFileImage-00000000000000aa.vqn";
    const QString fresh = patients + "/VelquinTempFileImage-00000000000000bb.vqn";
    const QString torn = patients + "/Smith_123.vqn.tmp-0123456789abcdef";
    const QString plan = patients + "/Smith_123.vqn";
    const QString secrets =
        home.path() + "/config/Velquin/VelquinPasswordsNotEncrypted.tmp-fedcba9876543210";
    QDir().mkpath(home.path() + "/config/Velquin");
    // All five get the same bytes, so the clean-up cannot tell them apart by content.
    for (const QString& path : {stale, fresh, torn, plan, secrets}) {
        plant(path, "patient data");
    }
    {
        QFile old(stale);
        // The file has to be open before setFileTime can change its time.
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600),
                                    QFileDevice::FileModificationTime));
    }

    // Counts stale, torn and secrets. The last two were written a moment ago, so unfinished saves
    // go whatever their age; only fetched images are spared for being new.
    EXPECT_EQ(RemoveLeftoversOfKilledRuns(), 3);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(torn));
    EXPECT_FALSE(QFileInfo::exists(secrets));
    // Another workstation may be about to open its fresh fetch; the user's plan stays.
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(plan));
}

} // namespace
