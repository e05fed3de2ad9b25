// The program itself, started as a clinic's machines start it: a double-click while a dialog is
// open, a restore image that cannot be read, a disk that fills, a home folder shared by
// workstations, a data folder made read-only, a log-out's SIGTERM beside a Ctrl+S. Keys reach the
// program over its VNC screen; a full disk and a read-only folder are mounts in a namespace of
// the test's own. What the program kept is read back from its files.

#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"
#include "support/MountNamespace.h"
#include "support/ProgramProcess.h"
#include "support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

using program_process::kControl;
using program_process::kReturn;
using program_process::Options;
using program_process::ProgramRun;

class ClinicRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"))
            << "the program is built beside the tests";
        ASSERT_TRUE(UseTemporaryHome(home));
        ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("plans")));
        ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("runtime")));
        QFile::setPermissions(home->filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        InitGlobals();
        SetPlanDocumentFile({});
    }
    void TearDown() override { SetPlanDocumentFile({}); }

    QString Image() const {
        return home->filePath(QStringLiteral("config/Velquin/VelquinRestore"));
    }
    QString DataFolder() const { return home->filePath(QStringLiteral("data/Velquin")); }
    QString Runtime() const { return home->filePath(QStringLiteral("runtime")); }

    // A plan file of a patient; name is the file's name without ".vqn" (the patient's by default).
    QString PlanFile(const std::string& patient, const std::string& id = {},
                     const std::string& site = {}, std::string name = {}) {
        InitGlobals();
        gPatient.name = patient;
        gPatient.ID = id;
        gPatient.site = site;
        if (name.empty()) {
            name = patient;
        }
        const QString path =
            home->filePath(QStringLiteral("plans/") + QString::fromStdString(name) + ".vqn");
        EXPECT_TRUE(WritePlanDocumentFile(path));
        InitGlobals();
        return path;
    }

    // The patient of the plan document in path; empty when it holds none.
    static std::string PatientIn(const QString& path) {
        InitGlobals();
        if (!QFile::exists(path) || ReadPlanDocumentFile(path) != DocumentReadResult::kRead) {
            return {};
        }
        return gPatient.name;
    }

    // Waits until the image in path holds the plan of patient.
    static bool ImageHolds(const QString& path, const std::string& patient, int ms) {
        QElapsedTimer waited;
        waited.start();
        while (PatientIn(path) != patient) {
            if (waited.elapsed() > ms) {
                return false;
            }
            QThread::msleep(100);
        }
        return true;
    }

    // The image as the next run reads it: the plan, its file and whether it held changes.
    struct Restored {
        bool read = false;
        std::string patient;
        QString file;
        bool changed = false;
    };
    Restored ReadBack() {
        InitGlobals();
        SetPlanDocumentFile({});
        Restored restored;
        restored.read = LoadRestore(&restored.changed);
        restored.patient = gPatient.name;
        restored.file = PlanDocumentFile();
        return restored;
    }

    // A start that hands path to the running copy; its exit code, -1 when it kept running.
    static int HandOver(const QString& path, const Options& options = {}) {
        ProgramRun second({path}, options);
        if (!second.WaitForEnd(30000)) {
            return -1;
        }
        return second.ExitCode();
    }

    // A first run that makes the user's settings, data folder and database, and ends.
    void FirstRunEnds() {
        Options quit;
        quit.quitWhenShown = true;
        ProgramRun first({}, quit);
        ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
        ASSERT_TRUE(first.WaitForEnd(60000)) << first.Tail();
        ASSERT_EQ(first.ExitCode(), 0) << first.Tail();
    }

    std::unique_ptr<QTemporaryDir> home;
};

// A plan handed over by a second start while the save dialog is open waits until the dialog has
// closed: the file the dialog proposed for Smith's plan holds Smith's plan, and only then does the
// handed plan take its place.
TEST_F(ClinicRun, APlanHandedOverUnderTheSaveDialogWaitsAndTheSaveWritesThePlanItWasFor) {
    const QString smith = PlanFile("Smith", "123", "Prostate");
    const QString other = PlanFile("Other");
    Options keys;
    keys.keyboard = true;
    ProgramRun first({smith}, keys);
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    QThread::msleep(1000);
    // Smith.vqn is not the name built from the patient: Save goes the way of Save As.
    ASSERT_TRUE(first.PressAndSettle('s', {kControl})) << first.Tail();

    EXPECT_EQ(HandOver(other), 0);
    QThread::msleep(2500); // long enough to have replaced the plan under the dialog
    ASSERT_TRUE(first.PressAndSettle(kReturn));

    const QString saved = DataFolder() + "/VelquinPatients/Smith_123_Prostate.vqn";
    ASSERT_TRUE(QFile::exists(saved)) << first.Tail();
    EXPECT_EQ(PatientIn(saved), "Smith");
    // The handed plan, opened once the dialog had closed.
    EXPECT_TRUE(ImageHolds(Image(), "Other", 15000)) << first.Tail();
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd(30000)) << first.Tail();
    const Restored restored = ReadBack();
    EXPECT_EQ(restored.patient, "Other");
    EXPECT_EQ(restored.file, other);
}

// A restore image that cannot be read is set aside under a name of its own, which the start names,
// and the run keeps its own work in a new image from its first change; the next start brings
// that work back without a word.
TEST_F(ClinicRun, AnUnreadableRestoreImageIsSetAsideAndTheRunKeepsItsOwnImage) {
    gPatient.name = "Previous session";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Image()).path()));
    ASSERT_TRUE(WritePlanDocumentFile(Image()));
    QFile whole(Image());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray document = whole.readAll();
    whole.close();
    ASSERT_GT(document.size(), 3000);

    // The signature and header of a 16 x 16 picture.
    static const char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06";
    const QByteArray kPngStart(kPngBytes, sizeof kPngBytes - 1);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut to 3,000 bytes", document.left(3000)},
        {"garbage", QByteArray(5000, '\x5a')},
        {"a PNG picture", kPngStart},
        {"empty", QByteArray()},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        for (const QString& old : QDir(QFileInfo(Image()).path()).entryList({"VelquinRestore*"})) {
            QFile::remove(QFileInfo(Image()).path() + "/" + old);
        }
        QFile image(Image());
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(damaged.bytes);
        image.close();

        Options keys;
        keys.keyboard = true;
        ProgramRun program({}, keys);
        ASSERT_TRUE(program.WaitForError("set aside as", 30000)) << program.Tail();
        const QStringList aside =
            QDir(QFileInfo(Image()).path()).entryList({"VelquinRestore-unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << program.Tail();
        EXPECT_TRUE(program.Errors().contains(aside.first())) << program.Tail();
        QFile kept(QFileInfo(Image()).path() + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged.bytes);
        // The run's own image is there while the message is read.
        EXPECT_TRUE(QFile::exists(Image()));
        ASSERT_TRUE(program.Press(kReturn));
        ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();

        const std::string typed = std::string("After ") + damaged.what;
        EXPECT_EQ(HandOver(PlanFile(typed)), 0);
        QThread::msleep(300); // within the delay after a change
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForEnd(30000)) << program.Tail();
        EXPECT_TRUE(program.EndedNormally()) << program.Tail();

        const Restored restored = ReadBack();
        EXPECT_TRUE(restored.read);
        EXPECT_EQ(restored.patient, typed);
    }
}

// A disk full at the start: the program says once that it cannot write its image, its lock is a
// name of the computer (which it says keeps out no copy elsewhere), so a second start still hands
// over, and once there is room the image is written without waiting for another change, then kept
// as the plan changes.
TEST_F(ClinicRun, ADiskFullAtTheStartIsToldOnceAndTheImageIsWrittenOnceThereIsRoom) {
    const QString disk = home->filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    MountNamespace full(QStringLiteral("mount -t tmpfs -o size=4m velquin-test \"$0\""), disk);
    ASSERT_TRUE(full.Ready()) << full.Problem();
    Options onDisk;
    onDisk.namespaceOf = full.Process();
    onDisk.environment = {{"XDG_CONFIG_HOME", disk + "/config"},
                          {"XDG_DATA_HOME", disk + "/data"},
                          {"XDG_RUNTIME_DIR", Runtime()}};
    const QString image = full.At(disk + "/config/Velquin/VelquinRestore");
    {
        // The settings, data folder and database are there from an earlier run; the image is
        // not.
        Options seed = onDisk;
        seed.quitWhenShown = true;
        ProgramRun earlier({}, seed);
        ASSERT_TRUE(earlier.WaitForEnd(120000)) << earlier.Tail();
        ASSERT_EQ(earlier.ExitCode(), 0) << earlier.Tail();
        ASSERT_TRUE(QFile::remove(image));
    }
    const QString filler = full.At(disk + "/filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }

    Options keys = onDisk;
    keys.keyboard = true;
    ProgramRun program({}, keys);
    // The lock is a name of the computer, which the program says first.
    ASSERT_TRUE(program.WaitForError(QStringLiteral("are not kept out"), 30000)) << program.Tail();
    ASSERT_TRUE(program.Press(kReturn));
    const QString told = QStringLiteral("could not write its restore image");
    ASSERT_TRUE(program.WaitForError(told, 30000)) << program.Tail();
    ASSERT_TRUE(program.Press(kReturn));
    ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
    EXPECT_FALSE(QFile::exists(image));

    // Still full: the change is not written, and not told again.
    Options secondOnDisk = onDisk;
    EXPECT_EQ(HandOver(PlanFile("While full"), secondOnDisk), 0) << "a second copy started";
    QThread::msleep(7000); // past the delay after a change and a retry
    EXPECT_EQ(program.Errors().count(told), 1) << program.Tail();
    EXPECT_TRUE(program.Running()) << program.Tail();

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_TRUE(ImageHolds(image, "While full", 15000)) << program.Tail();
    EXPECT_EQ(HandOver(PlanFile("After room"), secondOnDisk), 0);
    EXPECT_TRUE(ImageHolds(image, "After room", 15000)) << program.Tail();
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd(30000)) << program.Tail();
    EXPECT_TRUE(program.EndedNormally()) << program.Tail();
    EXPECT_EQ(PatientIn(image), "After room");
}

// A lock named after another computer (a home folder shared by workstations): while it is kept
// fresh, a start here says which computer holds it and how to go on, and ends at once; a lock
// left untouched for minutes is stale and taken over, and the copy that runs keeps it fresh.
TEST_F(ClinicRun, ALockOfAnotherComputerIsRespectedWhileFreshAndTakenOverWhenStale) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    const QString lock = DataFolder() + "/VelquinRunning.lock";
    auto writeLock = [&lock](qint64 ageSeconds) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("4242\nvelquin\nother-workstation\n");
        file.close();
        const QDateTime touched = QDateTime::currentDateTime().addSecs(-ageSeconds);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(touched, QFileDevice::FileModificationTime));
    };

    writeLock(30);
    {
        Options keys;
        keys.keyboard = true;
        QElapsedTimer took;
        took.start();
        ProgramRun refused({}, keys);
        ASSERT_TRUE(refused.WaitForError("other-workstation", 30000)) << refused.Tail();
        const QString said = refused.Errors();
        EXPECT_TRUE(said.contains("process 4242")) << said.toStdString();
        EXPECT_TRUE(said.contains("Quit Velquin on that computer")) << said.toStdString();
        EXPECT_FALSE(said.contains("did not answer")) << said.toStdString();
        ASSERT_TRUE(refused.Press(kReturn));
        ASSERT_TRUE(refused.WaitForEnd(20000)) << refused.Tail();
        EXPECT_EQ(refused.ExitCode(), 1);
        EXPECT_FALSE(said.contains("Velquin start-up: "));
    }

    writeLock(10 * 60);
    ProgramRun program({});
    ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
    QFile taken(lock);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readLine().trimmed().toLongLong(), program.Process());
    taken.close();
    // Touched again by the running copy within its refresh time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-10 * 60);
    {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(lock).lastModified().secsTo(QDateTime::currentDateTime()) > 60 &&
           waited.elapsed() < 30000) {
        QThread::msleep(500);
    }
    EXPECT_LT(QFileInfo(lock).lastModified().secsTo(QDateTime::currentDateTime()), 60);
}

// A data folder that takes no file: the lock goes to the user's settings folder, which every
// session of the user finds, so a second start hands over as always, also from another session
// (another $XDG_RUNTIME_DIR), and nothing is said; the one restore image is the first copy's.
TEST_F(ClinicRun, AReadOnlyDataFolderKeepsOneCopyInEverySessionThroughTheSettingsFolder) {
    FirstRunEnds();
    MountNamespace readOnly(
        QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\""),
        DataFolder());
    ASSERT_TRUE(readOnly.Ready()) << readOnly.Problem();
    const QString otherSession = home->filePath(QStringLiteral("runtime-of-another-session"));
    ASSERT_TRUE(QDir().mkpath(otherSession));
    ASSERT_TRUE(QFile::setPermissions(
        otherSession, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    Options inside;
    inside.namespaceOf = readOnly.Process();
    inside.environment = {{"XDG_RUNTIME_DIR", Runtime()}};
    Options anotherSession = inside;
    anotherSession.environment = {{"XDG_RUNTIME_DIR", otherSession}};
    Options noSession = inside;
    noSession.environment = {{"XDG_RUNTIME_DIR", QString()}};

    ProgramRun first({}, inside);
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    EXPECT_EQ(HandOver(PlanFile("Same session"), inside), 0) << "a second copy started";
    EXPECT_TRUE(ImageHolds(Image(), "Same session", 15000)) << first.Tail();
    for (const Options* session : {&anotherSession, &noSession}) {
        const std::string patient = session == &noSession ? "No session" : "Another session";
        EXPECT_EQ(HandOver(PlanFile(patient), *session), 0) << patient << ": a second copy started";
        EXPECT_TRUE(ImageHolds(Image(), patient, 15000)) << first.Tail();
    }
    const QString settings = home->filePath(QStringLiteral("config/Velquin"));
    EXPECT_EQ(QDir(settings).entryList({"VelquinRunning-*.lock"}, QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(Runtime()).entryList({"velquin-*"}, QDir::Files | QDir::System).isEmpty());
    EXPECT_TRUE(QDir(otherSession).entryList({"velquin-*"}, QDir::Files | QDir::System).isEmpty());
    EXPECT_FALSE(first.Errors().contains(QStringLiteral("not kept out"))) << first.Tail();
    EXPECT_FALSE(first.Errors().contains(QStringLiteral("not prevented"))) << first.Tail();
}

// Data and settings folders that take no file (read-only here, as a full disk would leave them):
// the lock is a name of the abstract socket namespace, which needs no file and which every
// session of the user finds, so starts from the same session, another session and no session
// all hand over. That name belongs to the computer's network namespace, so the first copy says
// that copies in other sessions or on other computers are not kept out; the starts that handed
// over say nothing.
TEST_F(ClinicRun, ReadOnlyDataAndSettingsFoldersStillKeepOneCopyInEverySession) {
    FirstRunEnds();
    const QString settings = home->filePath(QStringLiteral("config/Velquin"));
    MountNamespace readOnly(
        QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
                       "mount --bind \"%1\" \"%1\" && mount -o remount,bind,ro \"%1\"")
            .arg(settings),
        DataFolder());
    ASSERT_TRUE(readOnly.Ready()) << readOnly.Problem();
    const QString otherSession = home->filePath(QStringLiteral("runtime-of-another-session"));
    ASSERT_TRUE(QDir().mkpath(otherSession));
    Options inside;
    inside.namespaceOf = readOnly.Process();
    inside.environment = {{"XDG_RUNTIME_DIR", Runtime()}};
    Options keys = inside;
    keys.keyboard = true;
    ProgramRun first({}, keys);
    ASSERT_TRUE(first.WaitForError(QStringLiteral("are not kept out"), 60000)) << first.Tail();
    ASSERT_TRUE(first.Press(kReturn));
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    for (const QString& runtime : {Runtime(), otherSession, QString()}) {
        SCOPED_TRACE(runtime.toStdString());
        Options second = inside;
        second.environment = {{"XDG_RUNTIME_DIR", runtime}};
        ProgramRun start({PlanFile("Handed over")}, second);
        ASSERT_TRUE(start.WaitForEnd(30000)) << "a second copy started: " << start.Tail();
        EXPECT_EQ(start.ExitCode(), 0) << start.Tail();
        EXPECT_FALSE(start.Errors().contains(QStringLiteral("Velquin start-up: ")));
        EXPECT_FALSE(start.Errors().contains(QStringLiteral("not kept out"))) << start.Tail();
    }
    EXPECT_TRUE(QDir(Runtime()).entryList({"velquin-*"}, QDir::Files | QDir::System).isEmpty());
    EXPECT_TRUE(
        QDir(settings).entryList({"VelquinRunning*"}, QDir::Files | QDir::System).isEmpty());
    EXPECT_TRUE(first.Errors().contains(
        QStringLiteral("copies started in other sessions that keep a network of their own (a "
                       "container, a sandbox) or on other computers that share these folders are "
                       "not kept out")))
        << first.Tail();
    EXPECT_FALSE(first.Errors().contains(QStringLiteral("not prevented"))) << first.Tail();
}

// A log-out's SIGTERM that is handled just before a Ctrl+S queued behind it: the save goes
// through as the event loop ends, and the image then says the plan holds no unsaved changes;
// and a Ctrl+S handled first leaves no changed mark either. The program is stopped as the signal
// arrives and the key is sent while it stands, so that both wait for it at once; which of the two
// its event loop takes first is the kernel's and the loop's affair (Qt's loop on GLib and its
// own differ), so the case is run a few times with each.
TEST_F(ClinicRun, ACtrlSQueuedBehindSigtermLeavesTheImageWithThePlansLastState) {
    const QString plan = PlanFile("Saved at the end", "5", "Lung", "Saved at the end_5_Lung");
    int savedRuns = 0;
    for (const char* loop : {"glib", "unix"}) {
        for (int attempt = 1; attempt <= 4; ++attempt) {
            SCOPED_TRACE(std::string(loop) + " loop, attempt " + std::to_string(attempt));
            // The previous session ended with the plan of its file changed and not saved.
            InitGlobals();
            gPatient.name = "Saved at the end";
            gPatient.ID = "5";
            gPatient.site = "Lung";
            QFile::remove(Image());
            // Aged before the image keeps the file's identity: the file is as that run left it.
            {
                QFile file(plan);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                             QFileDevice::FileModificationTime));
            }
            SetPlanDocumentFile(plan);
            ASSERT_TRUE(LoadRestore());
            SetPlanDocumentFile(plan);
            MarkPlanChanged();
            ASSERT_TRUE(SaveRestore());
            ForgetPlanMark();
            const QDateTime before = QFileInfo(plan).lastModified();

            Options keys;
            keys.keyboard = true;
            if (std::string(loop) == "unix") {
                keys.environment = {{"QT_NO_GLIB", "1"}};
            }
            ProgramRun program({}, keys);
            ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
            QThread::msleep(500);
            // The message that the plan brought back holds unsaved changes.
            ASSERT_TRUE(program.PressAndSettle(kReturn, {}, 1000));

            program.Signal(SIGTERM);
            program.Signal(SIGSTOP);
            QThread::msleep(200);
            ASSERT_TRUE(program.Press('s', {kControl}));
            QThread::msleep(300);
            program.Signal(SIGCONT);
            ASSERT_TRUE(program.WaitForEnd(30000)) << program.Tail();
            EXPECT_TRUE(program.EndedNormally()) << program.Ending() << "\n" << program.Tail();

            const bool saved = QFileInfo(plan).lastModified() != before;
            savedRuns += saved ? 1 : 0;
            const Restored restored = ReadBack();
            EXPECT_EQ(restored.patient, "Saved at the end");
            EXPECT_EQ(restored.changed, !saved) << (saved ? "saved" : "not saved");
        }
    }
    // The key reached the program in most runs: the case was played, not skipped.
    EXPECT_GT(savedRuns, 0);
}

// A log-out whose SIGTERM comes again and again while the program ends (a session that repeats
// it, a kill typed twice): the ending, once begun, goes on to the end, and the program exits by
// itself with the plan in the image. The first signal ends the event loop; those that come while
// the windows, the database and the files are closed change nothing. The standard error names
// the signal's sender.
TEST_F(ClinicRun, ASigtermRepeatedWhileTheProgramEndsLetsItEndByItself) {
    const QString plan = PlanFile("Asked twice", "7", "Brain", "Asked twice_7_Brain");
    for (const char* loop : {"glib", "unix"}) {
        SCOPED_TRACE(std::string(loop) + " loop");
        QFile::remove(Image());
        Options options;
        if (std::string(loop) == "unix") {
            options.environment = {{"QT_NO_GLIB", "1"}};
        }
        ProgramRun program({plan}, options);
        ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
        int sent = 0;
        QElapsedTimer sending;
        sending.start();
        while (program.Running() && sending.elapsed() < 30000) {
            program.Signal(SIGTERM);
            ++sent;
            program.WaitForEnd(2);
        }
        ASSERT_FALSE(program.Running()) << program.Tail();
        EXPECT_GT(sent, 1) << "the signal came once only";
        EXPECT_TRUE(program.EndedNormally()) << program.Ending() << "\n" << program.Tail();
        // Who asked it to end: this test's process.
        EXPECT_TRUE(program.Errors().contains(QStringLiteral("velquin: SIGTERM from process %1 (")
                                                  .arg(QCoreApplication::applicationPid())))
            << program.Tail();
        const Restored restored = ReadBack();
        EXPECT_EQ(restored.patient, "Asked twice");
        EXPECT_EQ(restored.file, plan);
        EXPECT_FALSE(restored.changed);
    }
}

// A plan file that another workstation saves while the program is not running: whichever way the
// run ended (killed after an edit, a log-out's SIGTERM, Ctrl+Q with nothing unsaved) and whichever
// way the other plan took the name (renamed over it, written in place), the next start names the
// file as changed, and Ctrl+S asks before replacing it: Return, on the default "Keep Other File",
// leaves the other workstation's plan in the file.
TEST_F(ClinicRun, AFileSavedElsewhereWhileTheProgramWasNotRunningIsNamedAndAskedAbout) {
    constexpr std::uint32_t kTab = 0xff09;
    enum class End { KilledAfterAnEdit, Sigterm, CtrlQ };
    const struct {
        const char* how;
        End end;
    } ends[] = {{"killed after an edit", End::KilledAfterAnEdit},
                {"SIGTERM", End::Sigterm},
                {"Ctrl+Q with nothing unsaved", End::CtrlQ}};
    const struct {
        const char* how;
        bool inPlace;
    } replaces[] = {{"renamed over it", false}, {"written in place", true}};
    FirstRunEnds();
    for (const auto& end : ends) {
        for (const auto& replace : replaces) {
            SCOPED_TRACE(std::string(end.how) + ", " + replace.how);
            QFile::remove(Image());
            const QString smith = PlanFile("Smith", "123", "Prostate", "Smith_123_Prostate");
            InitGlobals();
            gPatient.name = "Jones";
            gPatient.ID = "123";
            gPatient.site = "Prostate";
            const QString staged = home->filePath(QStringLiteral("jones.vqn"));
            ASSERT_TRUE(WritePlanDocumentFile(staged));
            QFile stagedFile(staged);
            ASSERT_TRUE(stagedFile.open(QIODevice::ReadOnly));
            const QByteArray jones = stagedFile.readAll();
            stagedFile.close();

            Options keys;
            keys.keyboard = true;
            {
                ProgramRun first({smith}, keys);
                ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
                ASSERT_TRUE(ImageHolds(Image(), "Smith", 15000)) << first.Tail();
                switch (end.end) {
                case End::KilledAfterAnEdit: {
                    // A digit typed into the patient's Misc field, five Tabs on from the name,
                    // which has the keyboard at the start: the plan holds an edit not saved, and
                    // the patient's name, ID and site still name the file.
                    for (int control = 0; control < 5; ++control) {
                        ASSERT_TRUE(first.Press(kTab));
                    }
                    ASSERT_TRUE(first.Press('7'));
                    QElapsedTimer waited;
                    waited.start();
                    Restored edited = ReadBack();
                    while (!edited.changed && waited.elapsed() < 15000) {
                        QThread::msleep(100);
                        edited = ReadBack();
                    }
                    ASSERT_TRUE(edited.changed) << "the edit reached the image";
                    ASSERT_EQ(edited.patient, "Smith");
                    ASSERT_EQ(gPatient.ID, "123");
                    ASSERT_EQ(gPatient.site, "Prostate");
                    ASSERT_EQ(gPatient.misc, "7");
                    first.Signal(SIGKILL);
                    break;
                }
                case End::Sigterm:
                    first.Signal(SIGTERM);
                    break;
                case End::CtrlQ:
                    ASSERT_TRUE(first.Press('q', {kControl}));
                    break;
                }
                ASSERT_TRUE(first.WaitForEnd(30000)) << first.Tail();
                if (end.end != End::KilledAfterAnEdit) {
                    EXPECT_TRUE(first.EndedNormally()) << first.Tail();
                    EXPECT_FALSE(ReadBack().changed);
                }
            }

            // Another workstation saves Jones's plan under the name.
            if (replace.inPlace) {
                QFile file(smith);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(jones), jones.size());
            } else {
                ASSERT_TRUE(QFile::copy(staged, smith + ".other"));
                ASSERT_EQ(::rename(QFile::encodeName(smith + ".other").constData(),
                                   QFile::encodeName(smith).constData()),
                          0);
            }
            ASSERT_EQ(PatientIn(smith), "Jones");

            ProgramRun second({}, keys);
            ASSERT_TRUE(second.WaitUntilShown()) << second.Tail();
            ASSERT_TRUE(second.WaitForError(QStringLiteral("has changed since Velquin opened or "
                                                           "last saved it"),
                                            15000))
                << second.Tail();
            EXPECT_TRUE(second.Errors().contains(QStringLiteral("\"Smith_123_Prostate.vqn\"")))
                << second.Tail();
            ASSERT_TRUE(second.PressAndSettle(kReturn)); // the message read
            ASSERT_TRUE(second.PressAndSettle('s', {kControl}));
            ASSERT_TRUE(second.PressAndSettle(kReturn)); // the question's default
            EXPECT_EQ(PatientIn(smith), "Jones");
            second.Signal(SIGTERM);
            ASSERT_TRUE(second.WaitForEnd(30000)) << second.Tail();
            EXPECT_EQ(PatientIn(smith), "Jones");
            const Restored restored = ReadBack();
            EXPECT_EQ(restored.patient, "Smith");
            EXPECT_EQ(restored.file, smith);
        }
    }
}

} // namespace
