// Opening a local file whose Patients table has the earlier column order (the plan image before
// the course columns), which rewrites the table: the time it holds start-up, and the file's size
// before, at its largest during the rewrite (the file and its journal) and after, for 10,000
// plans of 8.6 kB (VELQUIN_BENCH_REARRANGE_LARGE=1 adds 100,000).

#include "BenchApp.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"
#include "storage/LaunchProgress.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kImageBytes = 8600;

QString EarlierPatientsTable() {
    QString sql = "CREATE TABLE Patients (Filename varchar NOT NULL PRIMARY KEY, Name varchar, "
                  "ID varchar, Revision varchar, Doctor varchar, Resident varchar, Planner "
                  "varchar, Gender varchar, Site varchar, Stage varchar, Protocol varchar, Misc "
                  "varchar, EmailCC varchar, EmailOK boolean, Private blob, VelquinFileImage blob";
    for (int n = 1; n <= 8; ++n) {
        sql += QStringLiteral(", Course%1Name varchar, Course%1Date date, Course%1Plan boolean, "
                              "Course%1Data blob")
                   .arg(n);
    }
    return sql + ')';
}

// The earlier layout with plans stored plans, a view and an index of another program.
bool WriteEarlierFile(const QString& path, int plans) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-earlier");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok && query.exec(EarlierPatientsTable());
        for (const char* staff : {"Doctors", "Residents", "Planners"}) {
            ok = ok && query.exec(AppDatabase::CreateSQLNamesTableMessage(staff));
        }
        ok = ok && query.exec("BEGIN");
        ok = ok && query.prepare("INSERT INTO Patients (Filename, Name, Doctor, Site, Private, "
                                 "VelquinFileImage, Course1Name, Course1Date, Course1Data) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QByteArray image(kImageBytes, '\0');
        for (int i = 0; ok && i < plans; ++i) {
            for (int b = 0; b < kImageBytes; ++b) {
                image[b] = static_cast<char>((i * 31 + b * 7) % 251);
            }
            query.addBindValue(QStringLiteral("Plan%1.vqn").arg(i, 6, 10, QLatin1Char('0')));
            query.addBindValue(QStringLiteral("Patient %1").arg(i));
            query.addBindValue(i % 3 ? "Ames" : "Bell");
            query.addBindValue(i % 2 ? "Lung" : "Breast");
            query.addBindValue(QByteArray("private"));
            query.addBindValue(image);
            query.addBindValue("Boost");
            query.addBindValue("2024-03-01");
            query.addBindValue(QByteArray(200, 'c'));
            ok = query.exec();
        }
        ok = ok && query.exec("COMMIT");
        ok = ok && query.exec("CREATE VIEW LungPatients AS SELECT Filename, Name FROM Patients "
                              "WHERE Site = 'Lung'");
        ok = ok && query.exec("CREATE INDEX PatientsBySite ON Patients (Site)");
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-earlier");
    return ok;
}

double Megabytes(qint64 bytes) {
    return static_cast<double>(bytes) / 1e6;
}

void BM_RearrangeEarlierPatientsTable(benchmark::State& state) {
    bench::App();
    InitGlobals();
    QTemporaryDir data;
    gPrefs.dataFolder = data.path().toStdString();
    gPrefsFound = true;
    gPrefs.databaseTimeOut = "15";
    gPrefs.databaseLocation = 0;
    const QString file = data.filePath("VelquinDatabase.sqlite");
    const QString earlier = data.filePath("earlier.sqlite");
    if (!WriteEarlierFile(earlier, static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot write the earlier file");
        return;
    }
    std::string said;
    SetUserAlertHandlers({[&said](const std::string& text) { said = text; }, [] {}});
    qint64 largest = 0;
    const auto measure = [&] {
        largest = std::max(largest, QFileInfo(file).size() + QFileInfo(file + "-journal").size());
    };
    SetLaunchProgressHandlers({{}, [&](const std::string&) { measure(); }});
    qint64 before = 0;
    qint64 after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::remove(file + "-journal");
        QFile::copy(earlier, file);
        before = QFileInfo(file).size();
        largest = before;
        auto database = std::make_unique<AppDatabase>();
        state.ResumeTiming();
        gLocalConnected = database->ConnectToLocalDatabase();
        state.PauseTiming();
        measure();
        database.reset();
        after = QFileInfo(file).size();
        state.ResumeTiming();
        if (!gLocalConnected || !said.empty()) {
            state.SkipWithError(("the rewrite failed: " + said).c_str());
            break;
        }
    }
    SetLaunchProgressHandlers({});
    SetUserAlertHandlers({});
    state.counters["plans"] = static_cast<double>(state.range(0));
    state.counters["MB before"] = Megabytes(before);
    state.counters["MB largest"] = Megabytes(largest);
    state.counters["MB after"] = Megabytes(after);
}

} // namespace

BENCHMARK(BM_RearrangeEarlierPatientsTable)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (std::getenv("VELQUIN_BENCH_REARRANGE_LARGE") != nullptr) {
            bench::TableSizes(b, {10000, 100000});
        } else {
            bench::TableSizes(b, {10000});
        }
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
