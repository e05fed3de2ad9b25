// The program's start-up, warm, as the user waits for it: from starting the executable to the
// plan window on the screen (the start-up sequence done, the window shown and painted; on a
// window system it paints once mapped and exposed), on the platform the benchmarks run on. The
// program reports that moment on its error output when VELQUIN_STARTUP_TIME is set, and quits
// when it is "quit"; its settings and data are those of the benchmarks' temporary home, made by
// an untimed first run. The counter cpu_ms is the processor time of one whole run of the
// program (user and system, its quitting included), which a busy machine does not stretch.

#include "BenchApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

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

// Runs the program once to its report; the milliseconds to it, or a negative number with the
// reason in `why`.
double RunOnce(QString& why) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELQUIN_STARTUP_TIME"), QStringLiteral("quit"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    // The report comes on the error output: waiting for output waits for that channel.
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    program.start(Program(), {});
    if (!program.waitForStarted(kLongestStartUpMs)) {
        why = QStringLiteral("the program did not start");
        return -1;
    }
    QByteArray errors;
    double shown = -1;
    while (shown < 0 && timer.elapsed() < kLongestStartUpMs) {
        const bool ready = program.waitForReadyRead(kLongestStartUpMs);
        errors += program.readAllStandardError();
        if (errors.contains("Velquin start-up:")) {
            shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        } else if (!ready && program.state() == QProcess::NotRunning) {
            break;
        }
    }
    // waitForFinished is false for a program that has already finished.
    if (program.state() != QProcess::NotRunning && !program.waitForFinished(kLongestStartUpMs)) {
        program.kill();
        program.waitForFinished();
        why = QStringLiteral("the program did not quit after its start-up");
        return -1;
    }
    if (shown < 0) {
        why = QStringLiteral("the program did not report its start-up: ") +
              QString::fromLocal8Bit(errors.left(200));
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
    if (RunOnce(why) < 0) {
        Fail(state, why);
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = ChildrenCpuMs();
        const double ms = RunOnce(why);
        if (ms < 0) {
            Fail(state, why);
            return;
        }
        cpuMs += ChildrenCpuMs() - before;
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_StartUp)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
