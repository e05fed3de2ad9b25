#pragma once

// What the patient database benchmarks share: a Patients table of a busy clinic, the connection
// to the local file or the PostgreSQL test server, and the timed loop over the shown patient
// database window.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include <QString>

class AppDatabase;
class PatientDatabaseWndw;

namespace bench {

// The stored plans of a benchmark, each with a 4 KB plan image and two included courses (the
// second one's plan complete) three weeks apart.
struct StoredPlans {
    // Names that do not sort in insertion order ("Patient 000042") rather than "Patient42".
    bool shuffledNames = false;
    // Ames, Baker and, with three, Cole, in turn.
    int doctors = 2;
    // The first course's start of plan i, in days from today.
    std::function<int(int i)> firstStart;
    // A table that already holds count plans is kept as it is.
    bool keepFilled = false;
};
bool FillPatients(AppDatabase& database, int count, const StoredPlans& plans);

// Connects database to the local file of gPrefs.dataFolder or, for server, to the PostgreSQL
// server that VELQUIN_BENCH_PG_ENV describes (a file as scripts/test-servers.sh writes it), with
// its statements' time-out in seconds. False when it cannot, with the benchmark skipped and why.
bool ConnectPatientDatabase(AppDatabase& database, bool server, const char* timeOut,
                            benchmark::State& state);

// What a benchmark finds wrong with the window after its last step; empty when nothing.
using WindowCheck = std::function<std::string(PatientDatabaseWndw&)>;

// Shows the patient database window and runs step once per iteration over it ("rows shown"
// counts the list's rows at the end); then fails the benchmark with what check finds wrong,
// closes the windows and the connection, emptying the table first with emptyAfter (so that no
// other benchmark takes its rows for its own).
void TimePatientDatabaseWindow(benchmark::State& state, std::unique_ptr<AppDatabase>& database,
                               const std::function<void(PatientDatabaseWndw&)>& step,
                               bool emptyAfter = false, const WindowCheck& check = {});

// The list's check: count rows, the one at row named name.
WindowCheck ListHolds(int count, int row, const QString& name);

} // namespace bench
