// The command line: --help and --version answered by the program itself without a window
// system, options it does not know refused, and the plan files named on it opened in order or,
// when they cannot be read, told by their path.

#include "AppTestSupport.h"

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <filesystem>

namespace {

TEST(CommandLine, OptionsAndPlanFiles) {
    using R = CommandLine::Request;
    const struct {
        QStringList arguments;
        bool otherOptionsAllowed;
        R request;
        QStringList documents;
    } cases[] = {
        {{"velquin"}, false, R::Run, {}},
        {{"velquin", "a.vqn", "/plans/b c.vqn"}, false, R::Run, {"a.vqn", "/plans/b c.vqn"}},
        {{"velquin", "--help"}, false, R::Help, {}},
        {{"velquin", "-h", "a.vqn"}, false, R::Help, {}},
        {{"velquin", "a.vqn", "--version"}, false, R::Version, {}},
        {{"velquin", "-v"}, false, R::Version, {}},
        // After "--" every argument is a file, even one that looks like an option.
        {{"velquin", "--", "-odd.vqn"}, false, R::Run, {"-odd.vqn"}},
        {{"velquin", "--bogus", "a.vqn"}, false, R::Mistake, {}},
        // A single-dash word is one option, never a bundle of letters: -stylesheet is no -h.
        {{"velquin", "-stylesheet", "x.qss"}, true, R::Run, {"x.qss"}},
        {{"velquin", "-stylesheet"}, false, R::Mistake, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = ReadCommandLine(c.arguments, c.otherOptionsAllowed);
        EXPECT_EQ(line.request, c.request);
        EXPECT_EQ(line.documents, c.documents);
        EXPECT_EQ(line.mistake.isEmpty(), c.request != R::Mistake);
    }
    EXPECT_NE(ReadCommandLine({"velquin", "--bogus"}).mistake.indexOf("bogus"), -1);
}

TEST(CommandLine, MistakesAreFoundBeforeTheApplicationObjectReadsTheLine) {
    const struct {
        QStringList arguments;
        const char* mistake; // what the message names; empty for a sound line
    } cases[] = {
        {{"velquin"}, ""},
        {{"velquin", "a.vqn"}, ""},
        // The application object's own options, in each spelling it takes, with their values.
        {{"velquin", "-platform", "offscreen", "a.vqn"}, ""},
        {{"velquin", "--platform", "offscreen"}, ""},
        {{"velquin", "-style=fusion", "-reverse", "-stylesheet", "x.qss"}, ""},
        {{"velquin", "-display", ":1", "-geometry", "800x600"}, ""},
        {{"velquin", "--", "--frobnicate"}, ""},
        {{"velquin", "--frobnicate"}, "frobnicate"},
        {{"velquin", "-platform", "offscreen", "-frobnicate", "a.vqn"}, "frobnicate"},
        {{"velquin", "-platform"}, "platform"}, // its value is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString mistake = MistakeBeforePlatform(c.arguments);
        if (*c.mistake == 0) {
            EXPECT_TRUE(mistake.isEmpty()) << mistake.toStdString();
        } else {
            EXPECT_TRUE(mistake.contains(c.mistake)) << mistake.toStdString();
        }
    }
}

// --- The built program ---------------------------------------------------------------------------

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QProcessEnvironment Environment(bool display) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        if (display) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            // No window system at all: a program that reached for one would fail to start.
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
        }
        return environment;
    }

    ProgramRun RunToEnd(const QStringList& arguments, bool display) const {
        QProcess program;
        program.setProcessEnvironment(Environment(display));
        program.start(QStringLiteral(VELQUIN_BUILD_BIN_DIR "/velquin"), arguments);
        ProgramRun run;
        run.finished = program.waitForFinished(60000);
        if (!run.finished) {
            program.kill();
            program.waitForFinished();
        }
        run.exitCode = program.exitCode();
        run.output = QString::fromLocal8Bit(program.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(program.readAllStandardError());
        return run;
    }

    // Nothing of a run was made: no settings, no data folder, no database.
    bool HomeUntouched() const {
        return !std::filesystem::exists(home.filePath("config").toStdString()) &&
               !std::filesystem::exists(home.filePath("data").toStdString());
    }

    QTemporaryDir home;
};

TEST_F(Program, HelpAndVersionPrintAndQuitWithoutAWindowSystem) {
    ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"));
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunToEnd({option}, false);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.output.startsWith("Usage: velquin [options] [plan.vqn ...]\n"))
            << run.output.toStdString();
        for (const char* line : {"-h, --help", "-v, --version", "Plan files (.vqn) to open."}) {
            EXPECT_NE(run.output.indexOf(line), -1) << line;
        }
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    }
    for (const char* option : {"--version", "-v"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunToEnd({option}, false);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output, "Velquin 1.9.0\n");
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    }
    EXPECT_TRUE(HomeUntouched());
}

TEST_F(Program, AnUnknownOptionIsRefusedBeforeAnythingStarts) {
    const ProgramRun run = RunToEnd({"--bogus"}, true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.endsWith("velquin: Unknown option 'bogus'.\n"
                                    "Usage: velquin [options] [plan.vqn ...]\n"
                                    "Try velquin --help.\n"))
        << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty());
    EXPECT_TRUE(HomeUntouched());
}

TEST_F(Program, AnUnknownOptionIsRefusedWithTheUsageWithoutAWindowSystem) {
    // Without a display the window system would abort the program before it read its options.
    const ProgramRun run = RunToEnd({"--frobnicate", "a.vqn"}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "velquin: Unknown option 'frobnicate'.\n"
                          "Usage: velquin [options] [plan.vqn ...]\n"
                          "Try velquin --help.\n");
    EXPECT_TRUE(run.output.isEmpty());
    EXPECT_TRUE(HomeUntouched());
}

TEST_F(Program, APlanFileThatDoesNotExistIsToldByItsPath) {
    const QString missing = home.filePath("plans/Smith_123.vqn");
    QProcess program;
    QProcessEnvironment environment = Environment(true);
    environment.insert("VELQUIN_STARTUP_TIME", "quit");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELQUIN_BUILD_BIN_DIR "/velquin"), {missing});
    // The program tells it on its standard error and in its window; the window waits for the
    // user, so the test ends the program once the line is there.
    const QString expected = "velquin: The plan file \"" + missing + "\" does not exist.\n";
    QString errors;
    for (int i = 0; i < 600 && !errors.contains(expected); ++i) {
        program.waitForReadyRead(100);
        errors += QString::fromLocal8Bit(program.readAllStandardError());
        if (program.state() == QProcess::NotRunning) {
            break;
        }
    }
    program.kill();
    program.waitForFinished();
    errors += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
}

// In the program: the program holds one plan at a time, so of several files the first is
// opened and the others are named as not opened; a file that cannot be read is told by its path.
class PlansOnTheCommandLine : public ShellTest {
protected:
    QString Readable(const QString& name) {
        const QString path = temp.filePath("plans/" + name);
        QDir().mkpath(temp.filePath("plans"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plan bytes");
        return path;
    }
    static std::string NotOpened(const QString& first, const std::string& others) {
        return "Velquin holds one plan at a time: of the plan files given, only the first (\"" +
               first.toStdString() + "\") is opened. Not opened: " + others + ".";
    }
};

TEST_F(PlansOnTheCommandLine, TheFirstIsOpenedAndTheOthersAreNamed) {
    const QString jones = Readable("Jones_7.vqn");
    const QString smith = Readable("Smith_8.vqn");
    const QString missing = temp.filePath("plans/Missing_1.vqn");
    InstallShippedData();
    RunStartUp({jones, smith, missing});
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->openedFiles, std::vector<QString>{jones});
    EXPECT_EQ(messages,
              (std::vector<std::string>{NotOpened(jones, "\"" + smith.toStdString() + "\", \"" +
                                                             missing.toStdString() + "\"")}));

    // A later start hands its files over by the same rule; one file is simply opened.
    messages.clear();
    app->OpenHandedDocuments({smith, jones});
    EXPECT_EQ(plan->openedFiles, (std::vector<QString>{jones, smith}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{NotOpened(smith, "\"" + jones.toStdString() + "\"")}));
    messages.clear();
    app->OpenHandedDocuments({jones});
    EXPECT_EQ(plan->openedFiles, (std::vector<QString>{jones, smith, jones}));
    EXPECT_TRUE(messages.empty());
    EndRun();
}

TEST_F(PlansOnTheCommandLine, AFirstFileThatIsMissingIsToldByItsPath) {
    const QString readable = Readable("Jones_7.vqn");
    const QString missing = temp.filePath("plans/Missing_1.vqn");
    InstallShippedData();
    RunStartUp({missing, readable});
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->openedFiles.empty());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The plan file \"" + missing.toStdString() + "\" does not exist.",
                            NotOpened(missing, "\"" + readable.toStdString() + "\"")}));
    EndRun();
}

TEST_F(PlansOnTheCommandLine, AFirstFileThatIsAFolderIsToldByItsPath) {
    const QString readable = Readable("Jones_7.vqn");
    const QString folder = temp.filePath("plans/Folder.vqn");
    ASSERT_TRUE(QDir().mkpath(folder));
    InstallShippedData();
    RunStartUp({folder, readable});
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->openedFiles.empty());
    EXPECT_EQ(messages,
              (std::vector<std::string>{"The plan file \"" + folder.toStdString() +
                                            "\" cannot be read: it is a folder.",
                                        NotOpened(folder, "\"" + readable.toStdString() + "\"")}));
    EndRun();
}

} // namespace
