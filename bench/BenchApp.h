#pragma once

// The one application object of the benchmark program and what the window benchmarks need of
// it: the paint events of each window counted and timed, and a wait for what a step left to
// paint. The platform is the one QT_QPA_PLATFORM names (xcb on an X server), offscreen when
// it names none; settings and data live in a temporary home.

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>

namespace bench {

QApplication& App();

// make test runs every benchmark once (VELQUIN_BENCH_ONCE set), to prove that each still paints,
// connects, prints and starts the program; its figures are not read. There a repeated benchmark
// runs one repetition, and one that fills a table does so with its smallest size, cut to a
// thousand rows (more than a page of the list), which exercise the code a clinic's tens of
// thousands do.
bool RunOnce();
// n repetitions, or 1 when run once.
int Repeats(int n);
// Registers one argument per table size: each of sizes, or when run once only the smallest,
// cut to kRowsRunOnce.
inline constexpr int64_t kRowsRunOnce = 1000;
void TableSizes(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes);

// The NAME=value lines of a server description file (as the test servers' script writes it);
// empty when the file cannot be read.
std::map<QString, QString> ReadEnv(const QString& path);

// True on a platform that shows windows on a display (not offscreen or minimal).
bool OnWindowSystem();

// Runs the event loop until what is marked for painting is painted and, on a window system,
// the display has answered a round trip, so a timed step ends when its pixels are out. A window
// the step showed is waited for (bounded, seconds) until the display exposes it, its first paint:
// on a busy machine the expose can come after the round trip.
void PaintPending();

// Paint events per top-level window class, and the time spent in them.
struct PaintTally {
    int64_t events = 0;
    double seconds = 0;
};

// Forgets the counts and times so far.
void ResetPaints();
// When the first paint event since the last reset began; the clock's zero before one.
std::chrono::steady_clock::time_point FirstPaintBegan();
// Since the last reset.
std::map<QString, PaintTally> Paints();
int64_t PaintEvents();

// Ends a timed loop: fails the benchmark when no window painted during it, else reports each
// window's paint events and milliseconds per iteration as counters ("<Window> paints",
// "<Window> ms").
void ReportPaints(benchmark::State& state);

} // namespace bench
