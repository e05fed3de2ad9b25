// The patient database window's refresh with a busy clinic's table: the two-week outlook and the
// patient list rebuilt over 10,000 stored plans, on the local SQLite file and, when the
// PostgreSQL test server's description is given (VELQUIN_BENCH_PG_ENV=path/to/pg.env, as
// scripts/test-servers.sh writes it), on the server.

#include "BenchApp.h"

#include "app/WindowRegistry.h"
#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

QApplication& Application() {
    return bench::App();
}

// 10,000 plans, their courses spread over two years around today, 40 starting each day.
bool FillPatients(AppDatabase& database, int count) {
    if (!database.MySQLExecute("DELETE FROM Patients") ||
        !database.MySQLExecute("begin transaction")) {
        return false;
    }
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        SqlInsertRow row = {{"Filename", QStringLiteral("Patient%1.vqn").arg(i)},
                            {"Name", QStringLiteral("Patient%1").arg(i)},
                            {"ID", QString::number(i)},
                            {"Site", "Lung"},
                            {"Revision", "A"},
                            {"Doctor", i % 3 == 0 ? "Ames" : "Baker"},
                            {"Resident", "Rex"},
                            {"Planner", "Pia"},
                            {"EmailOK", i % 2 == 0},
                            {"EmailCC", ""},
                            {"VelquinFileImage", QByteArray(4096, 'x')}};
        for (int n = 1; n <= 8; ++n) {
            const QString slot = QStringLiteral("Course%1").arg(n);
            const bool included = n <= 2;
            const QDate start = today.addDays(i / 40 - 125 + (n - 1) * 21);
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

void RunRefresh(benchmark::State& state, bool server) {
    Application();
    InitGlobals();
    WindowRegistry::Reset();
    QTemporaryDir data;
    gPrefs.dataFolder = data.path().toStdString();
    gPrefsFound = true;
    auto database = std::make_unique<AppDatabase>();
    if (server) {
        const QByteArray envFile = qgetenv("VELQUIN_BENCH_PG_ENV");
        std::map<QString, QString> pg = bench::ReadEnv(QString::fromLocal8Bit(envFile));
        if (pg.empty()) {
            state.SkipWithError("VELQUIN_BENCH_PG_ENV names no PostgreSQL server description");
            return;
        }
        gPrefs.databaseLocation = 1;
        gPrefs.databaseHost = pg["host"].toStdString();
        gPrefs.databasePort = pg["port"].toStdString();
        gPrefs.databaseUsername = pg["user"].toStdString();
        gPrefs.databasePassword = pg["password"].toStdString();
        gPrefs.databaseName = pg["database"].toStdString();
        gPrefs.databaseTimeOut = "10";
        gRemoteConnected = database->ConnectToRemoteDatabase();
        if (!gRemoteConnected) {
            state.SkipWithError("cannot connect to the PostgreSQL server");
            return;
        }
    } else {
        gPrefs.databaseLocation = 0;
        gLocalConnected = database->ConnectToLocalDatabase();
    }
    if (!FillPatients(*database, static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    PatientDatabaseWndw::InstallFactory();
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    // Every stored plan listed, the heaviest case.
    for (auto _ : state) {
        window->UpdateWeekLists();
        window->BuildPatientDBList();
        window->repaint();
        benchmark::DoNotOptimize(window->ListModel().RowCount());
    }
    WindowRegistry::Reset();
    if (server) {
        database->MySQLExecute("DELETE FROM Patients");
    }
    database.reset();
    gLocalConnected = false;
    gRemoteConnected = false;
}

void BM_PatientDatabaseRefreshSQLite(benchmark::State& state) {
    RunRefresh(state, false);
}

void BM_PatientDatabaseRefreshPostgreSQL(benchmark::State& state) {
    RunRefresh(state, true);
}

} // namespace

BENCHMARK(BM_PatientDatabaseRefreshSQLite)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PatientDatabaseRefreshPostgreSQL)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
