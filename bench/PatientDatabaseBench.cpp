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

#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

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
    // 10,000 plans, their courses spread over two years around today, 40 starting each day
    // (a smaller table over a shorter stretch around today).
    const int count = static_cast<int>(state.range(0));
    bench::StoredPlans plans;
    plans.firstStart = [half = count / 80](int i) { return i / 40 - half; };
    // Today: the first courses of the plans that start today and the second (three weeks after
    // the first) of those that started three weeks ago; 40 + 40 of 10,000 plans.
    int startingToday = 0;
    for (int i = 0; i < count; ++i) {
        startingToday +=
            (plans.firstStart(i) == 0 ? 1 : 0) + (plans.firstStart(i) + 21 == 0 ? 1 : 0);
    }
    if (!bench::FillPatients(*database, static_cast<int>(state.range(0)), plans)) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    // Every stored plan listed, the heaviest case. Where the time goes: the outlook, the list
    // (its count, first page and staff) and the paint, each timed apart ("outlook ms", "list
    // ms", "paint ms" per refresh).
    using Clock = std::chrono::steady_clock;
    std::array<Clock::duration, 3> parts{};
    bench::TimePatientDatabaseWindow(
        state, database,
        [&parts](PatientDatabaseWndw& window) {
            const Clock::time_point start = Clock::now();
            window.UpdateWeekLists();
            const Clock::time_point outlook = Clock::now();
            window.BuildPatientDBList();
            const Clock::time_point list = Clock::now();
            window.repaint();
            parts[0] += outlook - start;
            parts[1] += list - outlook;
            parts[2] += Clock::now() - list;
        },
        server,
        [count, startingToday](PatientDatabaseWndw& window) {
            // Every plan listed; "Patient9999" sorts last.
            std::string wrong = bench::ListHolds(
                count, count - 1, QStringLiteral("Patient%1").arg(count - 1))(window);
            const auto* today =
                window.Control<QTableWidget>(PatientDatabaseWndw::DayListName(0).constData());
            if (wrong.empty() && (today == nullptr || today->rowCount() != startingToday)) {
                wrong = "today's outlook lists " + std::to_string(today ? today->rowCount() : -1) +
                        " courses, not " + std::to_string(startingToday);
            }
            return wrong;
        });
    const char* const names[] = {"outlook ms", "list ms", "paint ms"};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        state.counters[names[part]] =
            benchmark::Counter(std::chrono::duration<double, std::milli>(parts[part]).count(),
                               benchmark::Counter::kAvgIterations);
    }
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
