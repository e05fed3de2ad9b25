// Opening a local file whose Patients table has the earlier column order (the plan image before
// the course columns), which rewrites the table: the time it holds start-up, and the file's size
// before, at its largest during the rewrite (the file and its journal) and after, for 10,000 and
// 100,000 plans of 8.6 kB. The counters left_said_s and left_took_s are the time left that the
// launch window said once half the rows had moved (or last, when the rewrite was over sooner),
// and the time the rewrite then still took.
// The rewrite is checked: today's column order, every row, the other program's view and index.

#include "BenchApp.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"
#include "storage/LaunchProgress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// What is wrong with the rewritten file; empty when it holds plans rows in today's order with the
// other program's view and index.
std::string CheckRewritten(const QString& path, int plans) {
    std::string wrong;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-rewritten");
        db.setDatabaseName(path);
        if (!db.open()) {
            wrong = "the rewritten file does not open";
        }
        QSqlQuery query(db);
        std::vector<QString> columns;
        if (wrong.empty() && query.exec("PRAGMA table_info(Patients)")) {
            while (query.next()) {
                columns.push_back(query.value(1).toString());
            }
        }
        const auto count = [&query](const QString& sql) {
            return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
        };
        if (!wrong.empty()) {
        } else if (columns != AppDatabase::ColumnNames("Patients")) {
            wrong = "the table is not in today's column order";
        } else if (count("SELECT COUNT(*) FROM Patients WHERE length(VelquinFileImage) = " +
                         QString::number(kImageBytes)) != plans) {
            wrong = "the table does not hold every plan";
        } else if (count("SELECT COUNT(*) FROM LungPatients") != plans / 2) {
            wrong = "the other program's view is gone";
        } else if (count("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('PatientsBySite', "
                         "'PatientsListOrder')") != 2) {
            wrong = "an index is missing";
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-rewritten");
    return wrong;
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
    // The first time left said once half the rows have moved, and when it was said.
    const QRegularExpression countLine(R"(: ([0-9,]+) of ([0-9,]+), ([0-9]+) (s|min) left$)");
    const auto number = [](QString digits) { return digits.remove(',').toDouble(); };
    double leftSaid = -1;
    bool pastHalf = false;
    QElapsedTimer sinceSaid;
    SetLaunchProgressHandlers({{}, [&](const std::string& line) {
                                   measure();
                                   const QRegularExpressionMatch part =
                                       countLine.match(QString::fromStdString(line));
                                   if (!pastHalf && part.hasMatch()) {
                                       leftSaid = number(part.captured(3)) *
                                                  (part.captured(4) == "min" ? 60 : 1);
                                       sinceSaid.start();
                                       pastHalf = 2 * number(part.captured(1)) >=
                                                  number(part.captured(2));
                                   }
                               }});
    double leftTook = -1;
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
        leftSaid = -1;
        pastHalf = false;
        state.ResumeTiming();
        gLocalConnected = database->ConnectToLocalDatabase();
        state.PauseTiming();
        leftTook = leftSaid < 0 ? -1 : static_cast<double>(sinceSaid.nsecsElapsed()) / 1e9;
        measure();
        database.reset();
        after = QFileInfo(file).size();
        // The check reads every row again: it is not the rewrite's time.
        static std::string wrong;
        if (!gLocalConnected || !said.empty()) {
            wrong = "the rewrite failed: " + said;
        } else {
            wrong = CheckRewritten(file, static_cast<int>(state.range(0)));
        }
        state.ResumeTiming();
        if (wrong.empty() && leftSaid < 0) {
            wrong = "the launch window said no time left";
        }
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
    }
    SetLaunchProgressHandlers({});
    SetUserAlertHandlers({});
    state.counters["plans"] = static_cast<double>(state.range(0));
    state.counters["MB before"] = Megabytes(before);
    state.counters["MB largest"] = Megabytes(largest);
    state.counters["MB after"] = Megabytes(after);
    state.counters["left_said_s"] = leftSaid;
    state.counters["left_took_s"] = leftTook;
}

} // namespace

BENCHMARK(BM_RearrangeEarlierPatientsTable)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
