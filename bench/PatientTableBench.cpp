/*
 * Prepares and times the benchmarks that work through the patient database window. The connection
 * settings travel through gPrefs and its outcome through the two connected flags, so a benchmark
 * connects first, then fills the table, then hands its database to the timed loop. That loop ends
 * by closing the windows, destroying the caller's database and clearing both flags, so a further
 * run needs a new connection. A failed connection or check skips the benchmark here, whereas a
 * failed fill is only returned as false.
 */
#include "PatientTableBench.h"

#include "BenchApp.h"

#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <optional>

namespace bench {

bool FillPatients(AppDatabase& database, int count, const StoredPlans& plans) {
    std::optional<SqlRowSet> rows;
    // The row count alone decides: names, doctors and dates of a kept table are not compared with
    // plans, and its dates still count from the day it was filled.
    if (plans.keepFilled && database.MySQLSelect("bench", "SELECT COUNT(*) FROM Patients", rows) &&
        rows && !rows->empty() && rows->front().value(0).toInt() == count) {
        return true;
    }
    // The delete comes before the transaction, so a later rollback undoes the inserts only. One
    // transaction for all rows spares a commit per row.
    if (!database.MySQLExecute("DELETE FROM Patients") ||
        !database.MySQLExecute("begin transaction")) {
        return false;
    }
    static const char* const kDoctors[] = {"Ames", "Baker", "Cole"};
    // The bounds keep i % doctors inside kDoctors and its divisor above zero.
    const int doctors = std::clamp(plans.doctors, 1, 3);
    const QDate today = QDate::currentDate();
    const QByteArray image(4096, 'x');
    for (int i = 0; i < count; ++i) {
        // 7919 is prime, so the names stay distinct unless count is a multiple of it: with 10000
        // plans, rows 1 and 2 become 007919 and 005838. The product is 64-bit because it passes
        // the int range from row 271182 on.
        const QString name =
            plans.shuffledNames
                ? QStringLiteral("Patient %1")
                      .arg(static_cast<int>((static_cast<qint64>(i) * 7919) % count), 6, 10,
                           QChar('0'))
                : QStringLiteral("Patient%1").arg(i);
        SqlInsertRow row = {{"Filename", QStringLiteral("Patient%1.vqn").arg(i)},
                            {"Name", name},
                            {"ID", QString::number(i)},
                            {"Site", "Lung"},
                            {"Revision", "A"},
                            {"Doctor", kDoctors[i % doctors]},
                            {"Resident", "Rex"},
                            {"Planner", "Pia"},
                            {"EmailOK", i % 2 == 0},
                            {"EmailCC", ""},
                            {"VelquinFileImage", image}};
        const int first = plans.firstStart ? plans.firstStart(i) : 0;
        // All eight slots get a date, included or not: with first at -365, course 1 starts 365
        // days ago, course 2 344 and course 8 218.
        for (int n = 1; n <= 8; ++n) {
            const QString slot = QStringLiteral("Course%1").arg(n);
            const bool included = n <= 2;
            const QDate start = today.addDays(first + (n - 1) * 21);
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

bool ConnectPatientDatabase(AppDatabase& database, bool server, const char* timeOut,
                            benchmark::State& state) {
    gPrefs.databaseTimeOut = timeOut;
    if (!server) {
        gPrefs.databaseLocation = 0;
        gLocalConnected = database.ConnectToLocalDatabase();
        if (!gLocalConnected) {
            state.SkipWithError("cannot open the local patient database");
        }
        return gLocalConnected;
    }
    // A key missing from the description reads as an empty string through operator[]; only a
    // wholly empty map stops here.
    std::map<QString, QString> pg =
        ReadEnv(QString::fromLocal8Bit(qgetenv("VELQUIN_BENCH_PG_ENV")));
    if (pg.empty()) {
        state.SkipWithError("VELQUIN_BENCH_PG_ENV names no PostgreSQL server description");
        return false;
    }
    gPrefs.databaseLocation = 1;
    gPrefs.databaseHost = pg["host"].toStdString();
    gPrefs.databasePort = pg["port"].toStdString();
    gPrefs.databaseUsername = pg["user"].toStdString();
    gPrefs.databasePassword = pg["password"].toStdString();
    gPrefs.databaseName = pg["database"].toStdString();
    gRemoteConnected = database.ConnectToRemoteDatabase();
    if (!gRemoteConnected) {
        state.SkipWithError("cannot connect to the PostgreSQL server");
    }
    return gRemoteConnected;
}

void TimePatientDatabaseWindow(benchmark::State& state, std::unique_ptr<AppDatabase>& database,
                               const std::function<void(PatientDatabaseWndw&)>& step,
                               bool emptyAfter, const WindowCheck& check) {
    PatientDatabaseWndw::InstallFactory();
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    // Painting now keeps the window's first paint out of the loop, whose clock starts with the
    // first iteration.
    PaintPending();
    for (auto _ : state) {
        step(*window);
        benchmark::DoNotOptimize(window->ListModel().RowCount());
    }
    state.counters["rows shown"] = window->ListModel().RowCount();
    if (const std::string wrong = check ? check(*window) : std::string(); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
    }
    // The windows close while the database still exists, and emptying the table needs it too, so
    // the reset comes last.
    WindowRegistry::Reset();
    if (emptyAfter) {
        database->MySQLExecute("DELETE FROM Patients");
    }
    database.reset();
    gLocalConnected = false;
    gRemoteConnected = false;
}

// The values are captured by copy, so the check can outlive this call. The count is compared
// first; row must lie below count, as it is not checked here.
WindowCheck ListHolds(int count, int row, const QString& name) {
    return [count, row, name](PatientDatabaseWndw& window) -> std::string {
        const PatientListModel& list = window.ListModel();
        if (list.RowCount() != count) {
            return "the list holds " + std::to_string(list.RowCount()) + " rows, not " +
                   std::to_string(count);
        }
        if (list.CellText(row, 0) != name) {
            return "row " + std::to_string(row) + " reads \"" +
                   list.CellText(row, 0).toStdString() + "\", not \"" + name.toStdString() + "\"";
        }
        return std::string();
    };
}

} // namespace bench
