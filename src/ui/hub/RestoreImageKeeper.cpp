#include "hub/RestoreImageKeeper.h"

#include "base/UserAlerts.h"
#include "storage/PlanFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kEndSignals = {SIGTERM, SIGHUP};

QPointer<QTimer>& ImageTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

QPointer<QSocketNotifier>& SignalNotifier() {
    static QPointer<QSocketNotifier> notifier;
    return notifier;
}

// The self-pipe: the signal handler writes one byte, the event loop reads it.
int gSignalPipe[2] = {-1, -1};
// What the signals did before, put back when the keeping stops.
std::array<struct sigaction, kEndSignals.size()> gFormerActions{};
bool gHandlersInstalled = false;
// The process is on its way out: the handlers stay until it has exited.
bool gKeptUntilExit = false;

// The end signals taken and the last one's sender, kept by the handler for the lines on the
// standard error that say who asked the program to end (a log-out, a kill typed by hand).
std::atomic<int> gEndSignalsTaken{0};
std::atomic<int> gLastEndSignal{0};
std::atomic<pid_t> gLastEndSender{0};
int gEndSignalsTold = 0;

extern "C" void OnEndSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    // A process's kill (si_code 0 or less) names its sender; the kernel's own (a hang-up) none.
    gLastEndSender.store(info && info->si_code <= 0 ? info->si_pid : 0);
    gLastEndSignal.store(signal);
    gEndSignalsTaken.fetch_add(1);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// "SIGTERM from process 812 (systemd)", for the last end signal taken.
std::string LastEndSignal() {
    const int signal = gLastEndSignal.load();
    std::string said = signal == SIGHUP ? "SIGHUP" : "SIGTERM";
    if (const pid_t sender = gLastEndSender.load(); sender > 0) {
        said += " from process " + std::to_string(sender);
        QFile name(QStringLiteral("/proc/%1/comm").arg(sender));
        if (name.open(QIODevice::ReadOnly)) {
            said += " (" + QString::fromLocal8Bit(name.read(64)).trimmed().toStdString() + ")";
        }
    }
    return said;
}

// The end signals taken since the last line, with what the program does about them.
void TellOfEndSignals(const std::string& outcome) {
    const int taken = gEndSignalsTaken.load();
    if (taken == gEndSignalsTold) {
        return;
    }
    const int news = taken - gEndSignalsTold;
    gEndSignalsTold = taken;
    std::string line = "velquin: " + LastEndSignal();
    if (news > 1) {
        line += " (the last of " + std::to_string(news) + ")";
    }
    line += outcome + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void InstallSignalHandlers(QObject* owner) {
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        TellOfEndSignals(": Velquin keeps the plan in its restore image and ends.");
        WriteRestoreImageAndEnd();
    });
    SignalNotifier() = notifier;
    struct sigaction action {};
    action.sa_sigaction = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals[i], &action, &gFormerActions[i]);
    }
    gHandlersInstalled = true;
}

// An image that could not be written (a full disk) is tried again every little while, without
// waiting for the next change, and the user is told once; not over a dialog or message, which
// the telling waits for.
void FollowFailedImageWrite(QTimer* timer) {
    if (!RestoreImageWriteFailed()) {
        return;
    }
    timer->start(kRestoreImageRetryMs);
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return;
    }
    if (const std::optional<std::string> problem = TakeRestoreImageProblem()) {
        ShowMessage(*problem);
    }
}

} // namespace

void KeepRestoreImageCurrent(QObject* owner) {
    if (ImageTimer()) {
        return;
    }
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(kRestoreImageDelayMs);
    // The plan is handed to the image's writer, which writes and syncs it on its own thread: no
    // keystroke waits for the disk. A failure is followed once the write has ended.
    QObject::connect(timer, &QTimer::timeout, timer, [] { QueueRestoreImageRefresh(); });
    ImageTimer() = timer;
    SetRestoreImageWriteEnded([] {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [] {
                    if (QTimer* image = ImageTimer().data()) {
                        FollowFailedImageWrite(image);
                    }
                },
                Qt::QueuedConnection);
        }
    });
    // The image could not be made when the plan window opened: tried again from now on.
    if (RestoreImageWriteFailed()) {
        timer->start(kRestoreImageRetryMs);
    }
    InstallSignalHandlers(owner);
#if QT_CONFIG(sessionmanager)
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, timer,
                         [] { RefreshRestoreImage(); });
    }
#endif
}

void StopKeepingRestoreImage() {
    // The last write handed over ends before the keeping does.
    SetRestoreImageWriteEnded({});
    WaitForRestoreImageWrites();
    if (gHandlersInstalled && !gKeptUntilExit) {
        for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
            ::sigaction(kEndSignals[i], &gFormerActions[i], nullptr);
        }
        gHandlersInstalled = false;
    }
    delete SignalNotifier().data();
    delete ImageTimer().data();
}

void KeepEndSignalsHandledUntilExit() {
    // The handler only writes a byte into the pipe, which nothing reads any more: a second
    // log-out's SIGTERM, or a SIGHUP, changes nothing of an ending that has begun.
    gKeptUntilExit = true;
}

void TellOfEndSignalsWhileEnding() {
    TellOfEndSignals(" came while Velquin was ending, which went on to its end.");
}

void PlanEditedSinceImage() {
    QTimer* timer = ImageTimer().data();
    // A running timer writes this change as well: the image is never more than one delay behind.
    if (timer && !timer->isActive()) {
        timer->start(kRestoreImageDelayMs);
    }
}

void WriteRestoreImageAndEnd() {
    RefreshRestoreImage();
    // Every event loop ends, a modal question's as well; the windows are not asked to close, so
    // nothing the user is asked can keep the program from ending.
    QCoreApplication::exit(0);
}
