// The patient list of the patient database window refreshed over 10,000 and 100,000 stored
// plans, each with a 4 KB plan image: the list query, the rows the window shows first and their
// paint (Refresh), and the whole list read as the printout reads it (Whole). On the local SQLite
// file and, when the PostgreSQL test server's description is given
// (VELQUIN_BENCH_PG_ENV=path/to/pg.env, as scripts/test-servers.sh writes it), on the server;
// without it the server cases are skipped.

#include "BenchApp.h"

#include "app/WindowRegistry.h"
#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Names that do not sort in insertion order, three doctors, courses over two years around today.
bool FillPatients(AppDatabase& database, int count) {
    std::optional<SqlRowSet> rows;
    if (database.MySQLSelect("bench", "SELECT COUNT(*) FROM Patients", rows) && rows &&
        !rows->empty() && rows->front().value(0).toInt() == count) {
        return true;
    }
    if (!database.MySQLExecute("DELETE FROM Patients") ||
        !database.MySQLExecute("begin transaction")) {
        return false;
    }
    const QDate today = QDate::currentDate();
    const QByteArray image(4096, 'x');
    for (int i = 0; i < count; ++i) {
        const int shuffled = static_cast<int>((static_cast<qint64>(i) * 7919) % count);
        SqlInsertRow row = {{"Filename", QStringLiteral("Patient%1.vqn").arg(i)},
                            {"Name", QStringLiteral("Patient %1").arg(shuffled, 6, 10, QChar('0'))},
                            {"ID", QString::number(i)},
                            {"Site", "Lung"},
                            {"Revision", "A"},
                            {"Doctor", i % 3 == 0 ? "Ames" : (i % 3 == 1 ? "Baker" : "Cole")},
                            {"Resident", "Rex"},
                            {"Planner", "Pia"},
                            {"EmailOK", i % 2 == 0},
                            {"EmailCC", ""},
                            {"VelquinFileImage", image}};
        for (int n = 1; n <= 8; ++n) {
            const QString slot = QStringLiteral("Course%1").arg(n);
            const bool included = n <= 2;
            const QDate start = today.addDays(i % 730 - 365 + (n - 1) * 21);
            row.emplace_back(slot + "Name", included ? QStringLiteral("Course") : "not included");
            row.emplace_back(slot + "Date", start.toString("yyyy-MM-dd"));
            row.emplace_back(slot + "Plan", n == 2);
        }
        if (!database.MyInsertRecord("Patients", row)) {
            database.MySQLRollback();
            return false;
        }
    }
    return database.MySQLCommit();
}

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
    if (server) {
        const std::map<QString, QString> pg =
            bench::ReadEnv(QString::fromLocal8Bit(qgetenv("VELQUIN_BENCH_PG_ENV")));
        if (pg.empty()) {
            state.SkipWithError("VELQUIN_BENCH_PG_ENV names no PostgreSQL server description");
            return;
        }
        gPrefs.databaseLocation = 1;
        gPrefs.databaseHost = pg.at("host").toStdString();
        gPrefs.databasePort = pg.at("port").toStdString();
        gPrefs.databaseUsername = pg.at("user").toStdString();
        gPrefs.databasePassword = pg.at("password").toStdString();
        gPrefs.databaseName = pg.at("database").toStdString();
        gPrefs.databaseTimeOut = "60";
        gRemoteConnected = database->ConnectToRemoteDatabase();
        if (!gRemoteConnected) {
            state.SkipWithError("cannot connect to the PostgreSQL server");
            return;
        }
    } else {
        gPrefs.databaseLocation = 0;
        gPrefs.databaseTimeOut = "60";
        gLocalConnected = database->ConnectToLocalDatabase();
    }
    if (!FillPatients(*database, count)) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    // A table rewritten at the first connection is timed as it stays.
    database.reset();
    database = std::make_unique<AppDatabase>();
    if (server) {
        gRemoteConnected = database->ConnectToRemoteDatabase();
    } else {
        gLocalConnected = database->ConnectToLocalDatabase();
    }
    PatientDatabaseWndw::InstallFactory();
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    bench::PaintPending();
    for (auto _ : state) {
        window->BuildPatientDBList();
        if (whole) {
            window->ListModel().FetchAll();
        }
        bench::PaintPending();
        benchmark::DoNotOptimize(window->ListModel().RowCount());
    }
    state.counters["rows shown"] = window->ListModel().RowCount();
    WindowRegistry::Reset();
    database.reset();
    gLocalConnected = false;
    gRemoteConnected = false;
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
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListWholePostgreSQL)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListRefreshSQLite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientListRefreshPostgreSQL)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
