// The program itself, started as a user starts it (offscreen) with a home of the test's own:
// killed, ended by the signals a session's log-out sends, and started a second time beside a
// running copy. What it keeps is read back from its restore image.

#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"
#include "support/ProgramProcess.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include <signal.h>
#include <sys/types.h>

namespace {

using program_process::ProgramRun;

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"))
            << "the program is built beside the tests";
        ASSERT_TRUE(UseTemporaryHome(home));
        ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("plans")));
        InitGlobals();
        SetPlanDocumentFile({});
    }
    void TearDown() override { SetPlanDocumentFile({}); }

    QString Image() const {
        return home->filePath(QStringLiteral("config/Velquin/VelquinRestore"));
    }

    // A plan file of a patient of that name.
    QString PlanFile(const std::string& patient) {
        InitGlobals();
        gPatient.name = patient;
        const QString path =
            home->filePath(QStringLiteral("plans/") + QString::fromStdString(patient) + ".vqn");
        EXPECT_TRUE(WritePlanDocumentFile(path));
        InitGlobals();
        return path;
    }

    // The patient of the plan the restore image holds now; empty when it holds none.
    std::string PatientInImage() {
        InitGlobals();
        if (!QFile::exists(Image()) || ReadPlanDocumentFile(Image()) != DocumentReadResult::kRead) {
            return {};
        }
        return gPatient.name;
    }

    // Waits until the image holds the plan of patient.
    bool ImageHolds(const std::string& patient, int ms) {
        QElapsedTimer waited;
        waited.start();
        while (PatientInImage() != patient) {
            if (waited.elapsed() > ms) {
                return false;
            }
            QThread::msleep(100);
        }
        return true;
    }

    // The image as the next run reads it: the plan, its file and whether it held changes.
    struct Restored {
        std::string patient;
        QString file;
        bool changed = false;
    };
    Restored ReadBack() {
        InitGlobals();
        SetPlanDocumentFile({});
        Restored restored;
        EXPECT_TRUE(LoadRestore(&restored.changed));
        restored.patient = gPatient.name;
        restored.file = PlanDocumentFile();
        return restored;
    }

    std::unique_ptr<QTemporaryDir> home;
};

// A second start hands its plan file to the running copy and ends without a window of its own;
// the running copy opens it and keeps it in the image without being closed, so a kill -9 loses
// nothing; the killed copy's lock is stale, and the next start runs.
TEST_F(RunningCopy, ASecondStartHandsItsFileOverAndAKillLosesNothing) {
    ProgramRun first({});
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    const QString plan = PlanFile("Handed Over");

    ProgramRun second({plan});
    ASSERT_TRUE(second.WaitForEnd(60000)) << "the second start kept running: " << second.Tail();
    EXPECT_TRUE(second.EndedNormally());
    EXPECT_EQ(second.ExitCode(), 0) << second.Tail();
    EXPECT_FALSE(second.Errors().contains(QStringLiteral("Velquin start-up: ")))
        << "the second start showed a plan window of its own";

    EXPECT_TRUE(ImageHolds("Handed Over", 20000)) << first.Tail();
    first.Kill();

    program_process::Options quitWhenShown;
    quitWhenShown.quitWhenShown = true;
    ProgramRun next({}, quitWhenShown);
    ASSERT_TRUE(next.WaitUntilShown()) << "the stale lock kept the next start out: " << next.Tail();
    ASSERT_TRUE(next.WaitForEnd(60000)) << next.Tail();
    EXPECT_EQ(next.ExitCode(), 0) << next.Tail();
    const Restored restored = ReadBack();
    EXPECT_EQ(restored.patient, "Handed Over");
    EXPECT_EQ(restored.file, plan);
    EXPECT_FALSE(restored.changed);
}

// A log-out's SIGTERM, or a SIGHUP, ends the program normally with the plan in the image, at
// once, not only when the timer of a change would have written it.
TEST_F(RunningCopy, TheEndSignalsWriteTheImageAndEndTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string patient = "Before signal " + std::to_string(signal);
        ProgramRun program({});
        ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
        const QString plan = PlanFile(patient);
        ProgramRun second({plan});
        ASSERT_TRUE(second.WaitForEnd(60000)) << second.Tail();
        // Long enough for the running copy to open the file, well within the timer's delay.
        QThread::msleep(300);
        program.Signal(signal);
        ASSERT_TRUE(program.WaitForEnd(30000)) << program.Tail();
        EXPECT_TRUE(program.EndedNormally()) << program.Tail();
        EXPECT_EQ(program.ExitCode(), 0) << program.Tail();
        EXPECT_EQ(PatientInImage(), patient);
    }
}

// A running copy whose plan holds unsaved changes does not let a second start's file replace
// them unasked: while it asks, its image still holds the edited plan, marked as changed, and a
// SIGTERM keeps it so. The second start writes no image of its own.
TEST_F(RunningCopy, AnEditedPlanIsNotReplacedByAHandedFileUnasked) {
    // The previous run ended with unsaved changes.
    gPatient.name = "Edited";
    ASSERT_TRUE(LoadRestore());
    MarkPlanChanged();
    ASSERT_TRUE(SaveRestore());
    ForgetPlanMark();

    ProgramRun first({});
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    ProgramRun second({PlanFile("Would replace")});
    ASSERT_TRUE(second.WaitForEnd(60000)) << second.Tail();
    EXPECT_EQ(second.ExitCode(), 0) << second.Tail();
    QThread::msleep(2500); // past the timer's delay
    EXPECT_EQ(PatientInImage(), "Edited");

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd(30000)) << first.Tail();
    EXPECT_TRUE(first.EndedNormally()) << first.Tail();
    const Restored restored = ReadBack();
    EXPECT_EQ(restored.patient, "Edited");
    EXPECT_TRUE(restored.changed);
}

// An image of an older run (the plan document with its file and changed mark in two files
// beside it) is brought back whole, and the next write makes it one file that keeps the mark
// and the plan's file by itself.
TEST_F(RunningCopy, TheOlderThreeFileImageIsBroughtBackAndRewrittenAsOne) {
    const QString plan = PlanFile("Older run");
    gPatient.name = "Older run";
    ASSERT_TRUE(QDir().mkpath(home->filePath(QStringLiteral("config/Velquin"))));
    ASSERT_TRUE(WritePlanDocumentFile(Image()));
    InitGlobals();
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(Image() + ".file", plan.toUtf8());
    write(Image() + ".changed", "1");

    ProgramRun program({});
    ASSERT_TRUE(program.WaitUntilShown()) << program.Tail();
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd(30000)) << program.Tail();
    EXPECT_TRUE(program.EndedNormally()) << program.Tail();

    EXPECT_FALSE(QFile::exists(Image() + ".file"));
    EXPECT_FALSE(QFile::exists(Image() + ".changed"));
    const Restored restored = ReadBack();
    EXPECT_EQ(restored.patient, "Older run");
    EXPECT_EQ(restored.file, plan);
    EXPECT_TRUE(restored.changed);
}

} // namespace
