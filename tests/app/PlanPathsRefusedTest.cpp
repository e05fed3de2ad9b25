// Plan paths that name no plan file, given to the program itself (started as a process with a
// home of the test's own) on its command line or handed to the running copy: a named pipe is
// refused at once with a message that names it, and a path longer than the system takes is
// refused by its length and beginning, before anything lays the whole of it out. Either way the
// program stays responsive, and a SIGTERM still ends it.

#include "support/ProgramProcess.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using program_process::ProgramRun;

// Speaks to the running copy's socket as a second start does, with the message given; true once
// the copy answered that it took it.
bool HandOverMessage(const QString& socketPath, const std::string& message) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    bool taken = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        std::size_t sent = 0;
        while (sent < message.size()) {
            const ssize_t n =
                ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        pollfd wait{fd, POLLIN, 0};
        char answer = 0;
        taken = sent == message.size() && ::poll(&wait, 1, 20000) == 1 &&
                ::recv(fd, &answer, 1, 0) == 1 && answer == '1';
    }
    ::close(fd);
    return taken;
}

class PlanPathsRefused : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VELQUIN_BUILD_BIN_DIR "/velquin"))
            << "the program is built beside the tests";
        ASSERT_TRUE(UseTemporaryHome(home));
        ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("plans")));
        pipe = home->filePath(QStringLiteral("plans/Pipe.vqn"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }

    QString SocketPath() const {
        return home->filePath(QStringLiteral("data/Velquin/VelquinRunning.socket"));
    }
    QString PipeRefused() const {
        return "velquin: The plan file \"" + pipe + "\" cannot be read: it is not a regular file.";
    }
    // An absolute path of the given length in bytes, in the test's home.
    QString LongPath(int bytes) const {
        const QString start = home->filePath(QStringLiteral("plans/"));
        return start + QString(bytes - static_cast<int>(start.size()), QLatin1Char('a'));
    }

    std::unique_ptr<QTemporaryDir> home;
    QString pipe;
};

TEST_F(PlanPathsRefused, APipeOnTheCommandLineIsRefusedAtOnceAndSigtermEndsTheProgram) {
    // The message is shown while the program starts: its plan window waits for it.
    ProgramRun program({pipe});
    EXPECT_TRUE(program.WaitForError(PipeRefused(), 120000)) << program.Tail();
    EXPECT_TRUE(program.EndsOnSigterm(30000)) << program.Tail();

    // The copy that ended let go of the folder: the next start runs.
    ProgramRun next({});
    EXPECT_TRUE(next.WaitUntilShown()) << next.Tail();
}

TEST_F(PlanPathsRefused, APipeHandedToTheRunningCopyIsRefusedAndTheCopyGoesOn) {
    ProgramRun first({});
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    ProgramRun second({pipe});
    ASSERT_TRUE(second.WaitForEnd(60000)) << "the second start kept running: " << second.Tail();
    EXPECT_EQ(second.ExitCode(), 0) << second.Tail();
    EXPECT_TRUE(first.WaitForError(PipeRefused(), 30000)) << first.Tail();
    EXPECT_TRUE(first.EndsOnSigterm(30000)) << first.Tail();
}

// About 1 MB handed over (more than a command line can carry, so it is sent as a second start
// sends it), and 100,000 bytes on the command line: each is refused by its length, and the
// message shows only its beginning.
TEST_F(PlanPathsRefused, APathLongerThanTheSystemTakesIsRefusedByItsLength) {
    const QString refused = QStringLiteral(" bytes long, longer than the system's limit of ");
    {
        const QString path = LongPath(100000);
        ProgramRun program({path});
        ASSERT_TRUE(program.WaitForError(refused, 120000)) << program.Tail();
        const QString line = program.LineWith(refused);
        EXPECT_TRUE(line.startsWith("velquin: The plan file path beginning \"" + path.left(20)))
            << line.left(300).toStdString();
        EXPECT_TRUE(line.endsWith(" was not opened: it is 100000 bytes long, longer than the "
                                  "system's limit of 4095 bytes."))
            << line.right(300).toStdString();
        EXPECT_LT(line.size(), 300);
        EXPECT_TRUE(program.EndsOnSigterm(30000)) << program.Tail();
    }

    ProgramRun first({});
    ASSERT_TRUE(first.WaitUntilShown()) << first.Tail();
    const QByteArray path = QFile::encodeName(LongPath(1000000));
    std::string message = "Velquin open 1\n";
    message.append(path.constData(), static_cast<std::size_t>(path.size()));
    message.push_back('\0');
    ASSERT_TRUE(HandOverMessage(SocketPath(), message));
    ASSERT_TRUE(first.WaitForError(refused, 30000)) << first.Tail();
    const QString line = first.LineWith(refused);
    EXPECT_TRUE(line.endsWith(" was not opened: it is 1000000 bytes long, longer than the "
                              "system's limit of 4095 bytes."))
        << line.right(300).toStdString();
    // The message cuts the name short (above), so no megabyte of text is laid out, and the
    // program still answers.
    EXPECT_LT(line.size(), 300);
    EXPECT_TRUE(first.EndsOnSigterm(30000)) << first.Tail();
}

} // namespace
