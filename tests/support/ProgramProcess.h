#pragma once

// The program itself, started as a process in the test's home, and a keyboard for it: started on
// Qt's VNC platform, the program takes key presses over the VNC protocol on a loopback port, so
// a test can open its menus and dialogs, answer its messages and press Ctrl+S as a user does.
// Optionally the program runs inside the mount namespace of another process (nsenter), where a
// full disk or a read-only folder is set up without touching the machine's own mounts.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace program_process {

// X key symbols the VNC protocol sends.
inline constexpr std::uint32_t kReturn = 0xff0d;
inline constexpr std::uint32_t kEscape = 0xff1b;
inline constexpr std::uint32_t kControl = 0xffe3;

// A loopback port no one listens on at the moment.
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

struct Options {
    // Key presses over VNC (the program shows nothing anywhere else).
    bool keyboard = false;
    // The program ends once its plan window has painted.
    bool quitWhenShown = false;
    // Runs the program in the user and mount namespaces of this process (0: not).
    qint64 namespaceOf = 0;
    // Set in, or (empty value) taken out of, the program's environment.
    std::vector<std::pair<QString, QString>> environment;
};

// One run of the program in the test's home (HOME and the XDG folders the test set); the process
// is killed when the run is dropped.
class ProgramRun {
public:
    ProgramRun(const QStringList& arguments, const Options& options = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (options.keyboard) {
            port_ = FreePort();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               QStringLiteral("vnc:size=1600x1200:port=") + QString::number(port_));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        // In the sanitizer build an abort (qFatal, std::terminate, a failed assertion) leaves its
        // stack on the standard error before the run ends; a report of the sanitizers' own is
        // not a normal end (EndedNormally).
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer +
                                                               (sanitizer.isEmpty() ? "" : ":") +
                                                               QStringLiteral("handle_abort=1"));
        environment.insert(QStringLiteral("VELQUIN_STARTUP_TIME"),
                           options.quitWhenShown ? QStringLiteral("quit") : QStringLiteral("1"));
        for (const auto& [name, value] : options.environment) {
            if (value.isEmpty()) {
                environment.remove(name);
            } else {
                environment.insert(name, value);
            }
        }
        process_.setProcessEnvironment(environment);
        const QString program = QStringLiteral(VELQUIN_BUILD_BIN_DIR "/velquin");
        if (options.namespaceOf > 0) {
            QStringList line{QStringLiteral("-t"),
                             QString::number(options.namespaceOf),
                             QStringLiteral("-U"),
                             QStringLiteral("-m"),
                             QStringLiteral("--preserve-credentials"),
                             QStringLiteral("--"),
                             program};
            process_.start(QStringLiteral("nsenter"), line + arguments);
        } else {
            process_.start(program, arguments);
        }
    }
    ~ProgramRun() {
        if (vnc_ >= 0) {
            ::close(vnc_);
        }
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        } else if (const QString report = SanitizerReport(); !report.isEmpty()) {
            // Whatever the test looked at, a fault the sanitizers found in the run fails it.
            ADD_FAILURE() << "the program's run ended with this report:\n"
                          << report.left(6000).toStdString();
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits until the standard error holds text; false after the time-out or the program's end.
    bool WaitForError(const QString& text, int ms = 120000) {
        QElapsedTimer waited;
        waited.start();
        while (!Errors().contains(text)) {
            if (process_.state() == QProcess::NotRunning || waited.elapsed() > ms) {
                return Errors().contains(text);
            }
            process_.waitForReadyRead(100);
        }
        return true;
    }
    // Waits for the plan window on the screen.
    bool WaitUntilShown(int ms = 120000) {
        return WaitForError(QStringLiteral("Velquin start-up: "), ms);
    }
    bool WaitForEnd(int ms) {
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
    }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    void Kill() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    qint64 Process() const { return process_.processId(); }
    // Signals the run's own process only: once the process has ended QProcess gives 0 for its
    // id, and kill(0, ...) would signal every process of the group (ctest and the other tests).
    void Signal(int signal) {
        if (const qint64 pid = process_.processId(); pid > 0) {
            ::kill(static_cast<pid_t>(pid), signal);
        }
    }
    // Ended by its own exit, not by a signal, and without a sanitizer's report of a fault (a leak
    // report is none: Qt's platform plugins keep memory until the process ends).
    bool EndedNormally() {
        return process_.state() == QProcess::NotRunning &&
               process_.exitStatus() == QProcess::NormalExit && SanitizerReport().isEmpty();
    }
    int ExitCode() const { return process_.exitCode(); }
    // SIGTERM, as a log-out sends it: the program ends normally, with exit code 0, within ms.
    bool EndsOnSigterm(int ms) {
        Signal(SIGTERM);
        return WaitForEnd(ms) && EndedNormally() && process_.exitCode() == 0;
    }
    // How the run ended, for a test's message: its exit code, with the sanitizer's report of a
    // fault when there is one, or the signal that ended it (which QProcess keeps as the exit code
    // of a crash).
    std::string Ending() {
        if (process_.state() != QProcess::NotRunning) {
            return "still running";
        }
        if (process_.exitStatus() == QProcess::NormalExit) {
            const QString report = SanitizerReport();
            return "exit code " + std::to_string(process_.exitCode()) +
                   (report.isEmpty() ? std::string()
                                     : " after this report:\n" + report.left(6000).toStdString());
        }
        const int signal = process_.exitCode();
        std::string ending =
            "ended by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
        if (signal == SIGTERM || signal == SIGHUP || signal == SIGINT || signal == SIGKILL ||
            signal == SIGQUIT) {
            // Signals the program takes from outside: the program handles SIGTERM and SIGHUP
            // until it exits once its keeping of the restore image has begun.
            ending += ": sent from outside the program (a kill or pkill of another process, a "
                      "process group signalled with kill(0, ...), the out-of-memory killer for "
                      "SIGKILL)";
        }
        return ending;
    }
    // The first report of a fault by the address or undefined-behaviour sanitizer on the standard
    // error, from its first line on; empty when there is none.
    QString SanitizerReport() {
        const QString errors = Errors();
        qsizetype first = -1;
        for (const QLatin1String marker :
             {QLatin1String("ERROR: AddressSanitizer"), QLatin1String(": runtime error: "),
              QLatin1String("ERROR: UndefinedBehaviorSanitizer")}) {
            const qsizetype at = errors.indexOf(marker);
            if (at >= 0 && (first < 0 || at < first)) {
                first = at;
            }
        }
        if (first < 0) {
            return {};
        }
        const qsizetype line = errors.lastIndexOf(QLatin1Char('\n'), first);
        return errors.mid(line < 0 ? 0 : line + 1);
    }
    QString Errors() {
        errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
        return errors_;
    }
    // The line of the standard error that holds text; empty when none does.
    QString LineWith(const QString& text) {
        for (const QString& line : Errors().split(QLatin1Char('\n'))) {
            if (line.contains(text)) {
                return line;
            }
        }
        return {};
    }
    std::string Tail() { return Errors().right(3000).toStdString(); }

    // Presses and releases key, with the modifiers held; false when the program's screen could
    // not be reached.
    bool Press(std::uint32_t key, const std::vector<std::uint32_t>& modifiers = {}) {
        if (!ConnectKeyboard()) {
            return false;
        }
        bool sent = true;
        for (const std::uint32_t modifier : modifiers) {
            sent = KeyEvent(modifier, true) && sent;
        }
        sent = KeyEvent(key, true) && KeyEvent(key, false) && sent;
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
            sent = KeyEvent(*modifier, false) && sent;
        }
        return sent;
    }
    // Sends key presses that reach the program only after it has handled everything before them.
    bool PressAndSettle(std::uint32_t key, const std::vector<std::uint32_t>& modifiers = {},
                        int ms = 1500) {
        const bool sent = Press(key, modifiers);
        QThread::msleep(static_cast<unsigned long>(ms));
        return sent;
    }

private:
    bool ReadExactly(void* into, std::size_t count) {
        auto* bytes = static_cast<char*>(into);
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = ::recv(vnc_, bytes + got, count - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool SendAll(const void* bytes, std::size_t count) {
        return ::send(vnc_, bytes, count, MSG_NOSIGNAL) == static_cast<ssize_t>(count);
    }

    // The VNC handshake of protocol 3.3, which Qt's server speaks: version, no security, a
    // shared session, the server's description (read and dropped).
    bool ConnectKeyboard() {
        if (vnc_ >= 0) {
            return true;
        }
        if (port_ <= 0) {
            return false;
        }
        // The port was free when the run began, but another process may have taken it since: the
        // keys go only to a screen this run has said it serves.
        const QString serving = QStringLiteral("QVncServer created on port %1\n").arg(port_);
        if (!WaitForError(serving, 60000)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (vnc_ < 0 && waited.elapsed() < 60000 && Running()) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                vnc_ = fd;
            } else {
                ::close(fd);
                QThread::msleep(100);
            }
        }
        char version[12];
        std::uint32_t security = 0;
        char init[24];
        if (vnc_ < 0 || !ReadExactly(version, sizeof version) || !SendAll("RFB 003.003\n", 12) ||
            !ReadExactly(&security, sizeof security) || ntohl(security) != 1 ||
            !SendAll("\x01", 1) || !ReadExactly(init, sizeof init)) {
            return false;
        }
        std::uint32_t nameLength = 0;
        std::memcpy(&nameLength, init + 20, 4);
        std::string name(ntohl(nameLength), '\0');
        return ReadExactly(name.data(), name.size());
    }

    bool KeyEvent(std::uint32_t key, bool down) {
        unsigned char message[8] = {4, static_cast<unsigned char>(down ? 1 : 0), 0, 0};
        const std::uint32_t symbol = htonl(key);
        std::memcpy(message + 4, &symbol, 4);
        return SendAll(message, sizeof message);
    }

    QProcess process_;
    QString errors_;
    int port_ = 0;
    int vnc_ = -1;
};

} // namespace program_process
