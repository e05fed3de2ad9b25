// The program itself, started as a user starts it (offscreen), up to its plan window painted:
// start-up loads neither the printing system, nor the mail library, nor the PostgreSQL client
// library; each is loaded when first needed (a print, a mail, a server connection).

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

// One run of the program to its start-up report, with the dynamic loader telling every library
// it opens.
ProgramRun StartProgram(const QTemporaryDir& home) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELQUIN_STARTUP_TIME"), QStringLiteral("quit"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELQUIN_BUILD_BIN_DIR "/velquin"), {});
    ProgramRun run;
    run.finished = program.waitForFinished(120000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
    }
    run.exitCode = program.exitCode();
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// The libraries the loader opened, by file name ("libcups.so.2").
QStringList LoadedLibraries(const QString& loaderOutput) {
    QStringList names;
    static const QRegularExpression opened(QStringLiteral(R"(file=([^\s\[]+)\s+\[\d+\];\s+)"));
    for (auto match = opened.globalMatch(loaderOutput); match.hasNext();) {
        names << std::filesystem::path(match.next().captured(1).toStdString())
                     .filename()
                     .string()
                     .c_str();
    }
    return names;
}

TEST(StartUpLoad, ThePlanWindowComesUpWithoutThePrintingMailOrServerLibraries) {
    ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"))
        << "the program is built beside the tests";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The first run makes the settings and the database; the second is the everyday start.
    for (const char* runName : {"first run", "warm run"}) {
        SCOPED_TRACE(runName);
        const ProgramRun run = StartProgram(home);
        ASSERT_TRUE(run.finished) << run.errors.right(2000).toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.right(2000).toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Velquin start-up: ")))
            << run.errors.right(2000).toStdString();
        // The window system showed the plan window before its paint was done.
        const qsizetype mapped = run.errors.indexOf(QStringLiteral("Velquin plan window mapped: "));
        EXPECT_GE(mapped, 0) << run.errors.right(2000).toStdString();
        EXPECT_LT(mapped, run.errors.indexOf(QStringLiteral("Velquin start-up: ")));
        const QStringList loaded = LoadedLibraries(run.errors);
        // The loader was heard: the Qt libraries are among what it opened.
        ASSERT_TRUE(loaded.filter(QStringLiteral("libQt6Widgets.so")).size() > 0)
            << run.errors.left(2000).toStdString();
        for (const char* kept : {"libcups.so", "libcurl.so", "libpq.so"}) {
            EXPECT_TRUE(loaded.filter(QLatin1String(kept)).isEmpty())
                << kept << " was loaded at start-up";
        }
    }
}

// The update check and the network status need no network library at start-up: the check's
// library (libcurl) is opened by the first check, and Qt Network is not part of the program.
TEST(StartUpLoad, ThePlanWindowComesUpWithoutANetworkLibrary) {
    ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"))
        << "the program is built beside the tests";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ProgramRun run = StartProgram(home);
    ASSERT_TRUE(run.finished) << run.errors.right(2000).toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.right(2000).toStdString();
    const QStringList loaded = LoadedLibraries(run.errors);
    ASSERT_TRUE(loaded.filter(QStringLiteral("libQt6Widgets.so")).size() > 0)
        << run.errors.left(2000).toStdString();
    // Qt Network, with the Kerberos and proxy libraries it brings along, and libcurl.
    for (const char* kept : {"libQt6Network.so", "libgssapi_krb5.so", "libproxy.so", "libcurl.so"}) {
        EXPECT_TRUE(loaded.filter(QLatin1String(kept)).isEmpty())
            << kept << " was loaded at start-up";
    }
}

} // namespace
