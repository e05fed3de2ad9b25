// The patient list of the patient database window refreshed over 10,000 and 100,000 stored
// plans, each with a 4 KB plan image: the list query, the rows the window shows first and their
// paint (Refresh), and the whole list read as the printout reads it (Whole). On the local SQLite
// file and, when the PostgreSQL test server's description is given
// (VELQUIN_BENCH_PG_ENV=path/to/pg.env, as scripts/test-servers.sh writes it), on the server;
// without it the server cases are skipped.

#include "BenchApp.h"
#include "PatientTableBench.h"

#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One local file per size, filled once for all repetitions.
QString DataFolder(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
    }
    return folder->path();
}

// whole: the rest of the list read too, as the printout and the e-mails read it.
void RunListRefresh(benchmark::State& state, bool server, bool whole = false) {
    bench::App();
    InitGlobals();
    WindowRegistry::Reset();
    const int count = static_cast<int>(state.range(0));
    gPrefs.dataFolder = DataFolder(count).toStdString();
    gPrefsFound = true;
    auto database = std::make_unique<AppDatabase>();
    if (!bench::ConnectPatientDatabase(*database, server, "60", state)) {
        return;
    }
    // Names that do not sort in insertion order, three doctors, courses over two years around
    // today.
    bench::StoredPlans plans;
    plans.shuffledNames = true;
    plans.doctors = 3;
    plans.firstStart = [](int i) { return i % 730 - 365; };
    plans.keepFilled = true;
    if (!bench::FillPatients(*database, count, plans)) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    // A table rewritten at the first connection is timed as it stays.
    database.reset();
    database = std::make_unique<AppDatabase>();
    if (!bench::ConnectPatientDatabase(*database, server, "60", state)) {
        return;
    }
    bench::TimePatientDatabaseWindow(state, database, [whole](PatientDatabaseWndw& window) {
        window.BuildPatientDBList();
        if (whole) {
            window.ListModel().FetchAll();
        }
        bench::PaintPending();
    });
}

void BM_PatientListRefreshSQLite(benchmark::State& state) {
    RunListRefresh(state, false);
}

void BM_PatientListRefreshPostgreSQL(benchmark::State& state) {
    RunListRefresh(state, true);
}

void BM_PatientListWholeSQLite(benchmark::State& state) {
    RunListRefresh(state, false, true);
}

void BM_PatientListWholePostgreSQL(benchmark::State& state) {
    RunListRefresh(state, true, true);
}

} // namespace

BENCHMARK(BM_PatientListWholeSQLite)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListWholePostgreSQL)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListRefreshSQLite)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListRefreshPostgreSQL)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
