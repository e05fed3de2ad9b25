// The patient list of the patient database window refreshed over 10,000 and 100,000 stored
// plans, each with a 4 KB plan image: the list query, the rows the window shows first and their
// paint (Refresh), the whole list read as the printout reads it (Whole), and Ctrl+End pressed in
// the shown list until its last patient's row is painted (JumpToEnd). On the local SQLite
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

#include <QKeyEvent>
#include <QTableView>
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

// The name of row r of the list of shuffled names.
QString ShuffledName(int row) {
    return QStringLiteral("Patient %1").arg(row, 6, 10, QChar('0'));
}

// The local file or the server filled with count plans (kept between runs of the same size), the
// window's connection open: names that do not sort in insertion order, three doctors, courses
// over two years around today. False with the benchmark skipped when it cannot be.
bool FilledDatabase(benchmark::State& state, bool server, int count,
                    std::unique_ptr<AppDatabase>& database) {
    bench::App();
    InitGlobals();
    WindowRegistry::Reset();
    gPrefs.dataFolder = DataFolder(count).toStdString();
    gPrefsFound = true;
    database = std::make_unique<AppDatabase>();
    if (!bench::ConnectPatientDatabase(*database, server, "60", state)) {
        return false;
    }
    bench::StoredPlans plans;
    plans.shuffledNames = true;
    plans.doctors = 3;
    plans.firstStart = [](int i) { return i % 730 - 365; };
    plans.keepFilled = true;
    if (!bench::FillPatients(*database, count, plans)) {
        state.SkipWithError("cannot fill the Patients table");
        return false;
    }
    // A table rewritten at the first connection is timed as it stays.
    database.reset();
    database = std::make_unique<AppDatabase>();
    return bench::ConnectPatientDatabase(*database, server, "60", state);
}

// whole: the rest of the list read too, as the printout and the e-mails read it.
void RunListRefresh(benchmark::State& state, bool server, bool whole = false) {
    std::unique_ptr<AppDatabase> database;
    if (!FilledDatabase(state, server, static_cast<int>(state.range(0)), database)) {
        return;
    }
    // Every plan counted, the first row shown the first name of the list's order, the last
    // row read the last name.
    const int count = static_cast<int>(state.range(0));
    const int row = whole ? count - 1 : 0;
    bench::TimePatientDatabaseWindow(
        state, database,
        [whole](PatientDatabaseWndw& window) {
            window.BuildPatientDBList();
            if (whole) {
                window.ListModel().FetchAll();
            }
            bench::PaintPending();
        },
        false, bench::ListHolds(count, row, ShuffledName(row)));
}

// The list refreshed (not timed), then Ctrl+End pressed in it until the row painted at the end of
// the view is the last patient's, the last name of the list's order; "presses" counts the
// presses it took.
void RunJumpToEnd(benchmark::State& state, bool server) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<AppDatabase> database;
    if (!FilledDatabase(state, server, count, database)) {
        return;
    }
    const QString last = ShuffledName(count - 1);
    int presses = 0;
    bool shown = true;
    bench::TimePatientDatabaseWindow(state, database, [&](PatientDatabaseWndw& window) {
        state.PauseTiming();
        auto* list = window.Control<QTableView>("PatientDBListBox");
        window.BuildPatientDBList();
        list->setFocus();
        bench::PaintPending();
        state.ResumeTiming();
        const PatientListModel& model = window.ListModel();
        // One press each page of the list at the most.
        for (int press = 0; press <= count / PatientListModel::kPageRows + 1; ++press) {
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(list, &end);
            bench::PaintPending();
            ++presses;
            const QModelIndex at = list->currentIndex();
            if (at.row() == count - 1 && model.rowCount() == count) {
                break;
            }
        }
        const QModelIndex at = list->currentIndex();
        shown = shown && at.row() == count - 1 &&
                list->visualRect(at).intersects(list->viewport()->rect()) &&
                model.data(at.siblingAtColumn(0), Qt::DisplayRole).toString() == last;
    });
    if (!shown) {
        state.SkipWithError("Ctrl+End did not show the last patient's row");
        return;
    }
    state.counters["presses"] = benchmark::Counter(presses, benchmark::Counter::kAvgIterations);
}

void BM_PatientListJumpToEndSQLite(benchmark::State& state) {
    RunJumpToEnd(state, false);
}

void BM_PatientListJumpToEndPostgreSQL(benchmark::State& state) {
    RunJumpToEnd(state, true);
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
BENCHMARK(BM_PatientListJumpToEndSQLite)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListJumpToEndPostgreSQL)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(3))
    ->ReportAggregatesOnly(true);
