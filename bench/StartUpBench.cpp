// The program's start-up, warm, as the user waits for it: from starting the executable to the
// plan window on the screen (the start-up sequence done, the window shown and painted; on a
// window system it paints once mapped and exposed), on the platform the benchmarks run on. The
// program reports that moment on its error output when VELQUIN_STARTUP_TIME is set, and quits
// when it is "quit"; its settings and data are those of the benchmarks' temporary home, made by
// an untimed first run. The counter mapped_ms is the time to the moment the window system first
// shows the plan window (mapped and exposed, before its paint), which the program reports on a
// line of its own. The counter cpu_ms is the processor time of one whole run of the program
// (user and system, its quitting included), which a busy machine does not stretch.

#include "BenchApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <string>

extern char** environ;

namespace {

constexpr int kLongestStartUpMs = 30000;

// Kept for the benchmark library, which reports the message after the benchmark returned.
void Fail(benchmark::State& state, const QString& why) {
    static std::string message;
    message = why.toStdString();
    state.SkipWithError(message.c_str());
}

// Processor time of the finished children so far, in milliseconds.
double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QString Program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/velquin");
}

// The environment of the program: the benchmark's own, with VELQUIN_STARTUP_TIME=quit.
std::vector<std::string> ProgramEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "VELQUIN_STARTUP_TIME=", 21) != 0) {
            entries.emplace_back(*entry);
        }
    }
    entries.emplace_back("VELQUIN_STARTUP_TIME=quit");
    return entries;
}

// Runs the program once to its report; the milliseconds to it, or a negative number with the
// reason in `why`. The program is started with posix_spawn, which does not copy the benchmark
// process (fork, as QProcess uses, copies the page tables of everything the benchmarks before
// this one allocated, and that copy would be timed as the program's start-up).
double RunOnce(QString& why, double& mapped) {
    mapped = -1;
    const std::string program = Program().toStdString();
    std::vector<std::string> environment = ProgramEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string argument0 = program;
    char* argv[] = {argument0.data(), nullptr};

    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
        why = QStringLiteral("no pipe for the program's error output");
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    if (spawned != 0) {
        close(errors[0]);
        why = QStringLiteral("the program did not start");
        return -1;
    }

    // The report comes on the error output; read it as it arrives, and the rest of the output
    // to its end, when the program has quit.
    std::string output;
    double shown = -1;
    while (timer.elapsed() < 2 * kLongestStartUpMs) {
        pollfd wait{errors[0], POLLIN, 0};
        const int ready = poll(&wait, 1, 100);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
        if (mapped < 0 && output.find("Velquin plan window mapped:") != std::string::npos) {
            mapped = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
        if (shown < 0 && output.find("Velquin start-up:") != std::string::npos) {
            shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
    }
    close(errors[0]);
    // Its error output closes as it exits; it is reaped a moment later.
    int status = 0;
    QElapsedTimer reaping;
    reaping.start();
    pid_t reaped = 0;
    while ((reaped = waitpid(child, &status, WNOHANG)) == 0 && reaping.elapsed() < 30000) {
        usleep(500);
    }
    if (reaped != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        why = QStringLiteral("the program did not quit after its start-up");
        return -1;
    }
    if (shown < 0) {
        why = QStringLiteral("the program did not report its start-up: ") +
              QString::fromLocal8Bit(output.substr(0, 200).c_str());
    }
    return shown;
}

void BM_StartUp(benchmark::State& state) {
    bench::App();
    if (!QFileInfo(Program()).isExecutable()) {
        state.SkipWithError("the program is not built beside the benchmarks");
        return;
    }
    QString why;
    // The first run makes the settings and the database: the runs timed are warm.
    double mapped = -1;
    if (RunOnce(why, mapped) < 0) {
        Fail(state, why);
        return;
    }
    double cpuMs = 0;
    double mappedMs = 0;
    for (auto _ : state) {
        const double before = ChildrenCpuMs();
        const double ms = RunOnce(why, mapped);
        if (ms < 0 || mapped < 0) {
            Fail(state, ms < 0
                            ? why
                            : QStringLiteral("the program did not report its plan window mapped"));
            return;
        }
        mappedMs += mapped;
        cpuMs += ChildrenCpuMs() - before;
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["mapped_ms"] = benchmark::Counter(mappedMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_StartUp)
    ->UseManualTime()
    ->Iterations(bench::RunOnce() ? 2 : 10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
