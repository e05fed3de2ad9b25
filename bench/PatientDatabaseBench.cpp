// The patient database window's refresh with a busy clinic's table: the two-week outlook and the
// patient list rebuilt over 10,000 stored plans, on the local SQLite file and, when the
// PostgreSQL test server's description is given (VELQUIN_BENCH_PG_ENV=path/to/pg.env, as
// scripts/test-servers.sh writes it), on the server.

#include "BenchApp.h"
#include "PatientTableBench.h"

#include "database/PatientDatabaseWndw.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void RunRefresh(benchmark::State& state, bool server) {
    bench::App();
    InitGlobals();
    WindowRegistry::Reset();
    QTemporaryDir data;
    gPrefs.dataFolder = data.path().toStdString();
    gPrefsFound = true;
    auto database = std::make_unique<AppDatabase>();
    if (!bench::ConnectPatientDatabase(*database, server, "10", state)) {
        return;
    }
    // 10,000 plans, their courses spread over two years around today, 40 starting each day.
    bench::StoredPlans plans;
    plans.firstStart = [](int i) { return i / 40 - 125; };
    if (!bench::FillPatients(*database, static_cast<int>(state.range(0)), plans)) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    // Every stored plan listed, the heaviest case.
    bench::TimePatientDatabaseWindow(
        state, database,
        [](PatientDatabaseWndw& window) {
            window.UpdateWeekLists();
            window.BuildPatientDBList();
            window.repaint();
        },
        server);
}

void BM_PatientDatabaseRefreshSQLite(benchmark::State& state) {
    RunRefresh(state, false);
}

void BM_PatientDatabaseRefreshPostgreSQL(benchmark::State& state) {
    RunRefresh(state, true);
}

} // namespace

BENCHMARK(BM_PatientDatabaseRefreshSQLite)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientDatabaseRefreshPostgreSQL)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
