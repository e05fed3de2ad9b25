// A local file written with the earlier column order of the Patients table (the plan image
// before the course columns) is rewritten in today's order when it is opened: every stored plan
// is kept, image byte for byte, and opens again; a rewrite that cannot be made leaves the file
// as it was and says so.

#include "PatientDatabaseFixture.h"

#include "base/BinaryStream.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "storage/PatientList.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

namespace {

// The Patients table as earlier versions of the program created it.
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

using StoredRow = std::map<QString, QVariant>;

class PatientsTableUpgrade : public PatientDatabaseFixture {
protected:
    // A connection of the test itself to the default file.
    QSqlDatabase OpenFile() {
        const QString name = QUuid::createUuid().toString();
        adminConnections.push_back(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(DefaultFile());
        EXPECT_TRUE(db.open());
        return db;
    }

    static void Exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    static QByteArray Document(const std::string& patient) {
        gPatient.Init();
        gPatient.name = patient;
        BinaryStream stream;
        EXPECT_TRUE(WriteDocument(stream));
        const auto& bytes = stream.Bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    // Plans as real documents, one image of every byte value, one row without an image, the
    // columns the program never fills holding values all the same.
    void WriteEarlierFile() {
        QSqlDatabase db = OpenFile();
        Exec(db, EarlierPatientsTable());
        for (const char* staff : {"Doctors", "Residents", "Planners"}) {
            Exec(db, AppDatabase::CreateSQLNamesTableMessage(staff));
        }
        QByteArray everyByte;
        for (int i = 0; i < 5000; ++i) {
            everyByte.append(static_cast<char>(i % 256));
        }
        const struct {
            const char* key;
            const char* name;
            QVariant image;
        } plans[] = {
            {"Smith_1_Lung_A.vqn", "Smith", Document("Smith")},
            {"ames_2_Breast.vqn", "ames", Document("ames")},
            {"O'Brien_3_Head.vqn", "O'Brien", Document("O'Brien")},
            {"Bytes.vqn", "Bytes", everyByte},
            {"NoImage.vqn", "NoImage", QVariant(QMetaType(QMetaType::QByteArray))},
        };
        int n = 0;
        for (const auto& plan : plans) {
            QString sql = "INSERT INTO Patients (Filename, Name, ID, Revision, Doctor, Resident, "
                          "Planner, Gender, Site, Stage, Protocol, Misc, EmailCC, EmailOK, "
                          "Private, VelquinFileImage, Course1Name, Course1Date, Course1Plan, "
                          "Course1Data, Course2Name, Course2Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            Exec(db, sql,
                 {plan.key, plan.name, QString::number(++n), "A", "Ames", "Rex", "Pia", "F",
                  "Lung", "T1", "P", "misc", "cc@example.org", n % 2, QByteArray("private"),
                  plan.image, "Boost", "2024-03-0" + QString::number(n), n % 2 == 0,
                  QByteArray(1, static_cast<char>(n)), "not included", "2024-01-01"});
        }
        db.close();
    }

    std::map<QString, StoredRow> Contents() {
        QSqlDatabase db = OpenFile();
        std::map<QString, StoredRow> rows;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT * FROM Patients"));
        while (query.next()) {
            const QSqlRecord record = query.record();
            StoredRow row;
            for (int i = 0; i < record.count(); ++i) {
                row[record.fieldName(i)] = record.value(i);
            }
            rows[record.value("Filename").toString()] = row;
        }
        query.finish();
        db.close();
        return rows;
    }

    std::vector<QString> ColumnOrder() {
        QSqlDatabase db = OpenFile();
        std::vector<QString> columns;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("PRAGMA table_info(Patients)"));
        while (query.next()) {
            columns.push_back(query.value(1).toString());
        }
        query.finish();
        db.close();
        return columns;
    }

    QByteArray FileHash() {
        QFile file(DefaultFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // count plans of imageBytes each, written as earlier versions wrote them, in a file that
    // holds nothing else but the staff tables.
    void WriteEarlierPlans(QSqlDatabase& db, int count, int imageBytes) {
        Exec(db, EarlierPatientsTable());
        for (const char* staff : {"Doctors", "Residents", "Planners"}) {
            Exec(db, AppDatabase::CreateSQLNamesTableMessage(staff));
        }
        Exec(db, "BEGIN");
        for (int i = 0; i < count; ++i) {
            QByteArray image(imageBytes, '\0');
            for (int b = 0; b < imageBytes; ++b) {
                image[b] = static_cast<char>((i * 31 + b * 7) % 251);
            }
            Exec(db,
                 "INSERT INTO Patients (Filename, Name, Doctor, Site, Private, VelquinFileImage, "
                 "Course1Date) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {QStringLiteral("Plan%1.vqn").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("Patient %1").arg(i), i % 3 ? "Ames" : "Bell",
                  i % 2 ? "Lung" : "Breast", QByteArray("private"), image, "2024-03-01"});
        }
        Exec(db, "COMMIT");
    }

    // The digest of every row, column by column, whatever the columns' order.
    QByteArray RowsDigest() {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const auto& [key, row] : Contents()) {
            hash.addData(key.toUtf8());
            for (const auto& [column, value] : row) {
                hash.addData(column.toUtf8());
                hash.addData(value.isNull() ? QByteArray("NULL") : value.toByteArray());
            }
        }
        return hash.result();
    }

    // type, name and text of each schema object, by name.
    std::map<QString, std::pair<QString, QString>> Schema() {
        QSqlDatabase db = OpenFile();
        std::map<QString, std::pair<QString, QString>> objects;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
        while (query.next()) {
            objects[query.value(1).toString()] = {query.value(0).toString(),
                                                  query.value(2).toString()};
        }
        query.finish();
        db.close();
        return objects;
    }

    QString Marker() const { return DefaultFile() + ".not-rearranged"; }

    QStringList ListedNames() {
        std::vector<PatientListRow> rows;
        EXPECT_TRUE(FetchPatientList(PatientListFilter{}, QDate(2024, 2, 26), rows, nullptr))
            << Messages();
        QStringList names;
        for (const PatientListRow& row : rows) {
            names << row.name;
        }
        return names;
    }
};

TEST_F(PatientsTableUpgrade, EveryStoredPlanIsKeptAndOpensAfterTheRewrite) {
    WriteEarlierFile();
    const std::map<QString, StoredRow> before = Contents();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_NE(ColumnOrder(), AppDatabase::ColumnNames("Patients"));

    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));

    // Every column of every row, whatever its place.
    const std::map<QString, StoredRow> after = Contents();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [key, row] : before) {
        ASSERT_TRUE(after.count(key)) << key.toStdString();
        for (const auto& [column, value] : row) {
            const QVariant& now = after.at(key).at(column);
            EXPECT_EQ(now.isNull(), value.isNull()) << key.toStdString() << " " << column.toStdString();
            EXPECT_EQ(now.toByteArray(), value.toByteArray())
                << key.toStdString() << " " << column.toStdString();
        }
    }

    // Each plan opens from its stored image, byte for byte.
    for (const char* name : {"Smith", "ames", "O'Brien"}) {
        std::string stored;
        for (const auto& [key, row] : before) {
            if (row.at("Name").toString() == name) {
                stored = key.toStdString();
            }
        }
        const std::string fetched = GetPatientFromDatabase(stored);
        ASSERT_NE(fetched, kNothingFetched) << stored;
        QFile file(QString::fromStdString(fetched));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes, before.at(QString::fromStdString(stored)).at("VelquinFileImage")
                             .toByteArray());
        BinaryStream stream(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        PlanState plan;
        ASSERT_EQ(ReadPlanDocument(stream, plan), DocumentReadResult::kRead) << stored;
        EXPECT_EQ(plan.patient.name, name);
    }
    EXPECT_EQ(ListedNames(), (QStringList{"ames", "Bytes", "NoImage", "O'Brien", "Smith"}));

    // Opened again: nothing left to rewrite, the file stays as it is.
    database->CloseLocalDatabase();
    const QByteArray hash = FileHash();
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected);
    database->CloseLocalDatabase();
    EXPECT_EQ(FileHash(), hash);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_F(PatientsTableUpgrade, ARewriteThatCannotBeMadeLeavesTheFileAsItWasAndSaysSo) {
    WriteEarlierFile();
    const std::map<QString, StoredRow> before = Contents();
    const QByteArray hash = FileHash();
    const std::vector<QString> order = ColumnOrder();

    // Another program holds the file for writing longer than the time-out.
    gPrefs.databaseTimeOut = "1";
    QSqlDatabase other = OpenFile();
    Exec(other, "BEGIN IMMEDIATE");

    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    // The file is used as it is.
    EXPECT_TRUE(gLocalConnected);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("could not be rearranged"), std::string::npos) << Messages();
    EXPECT_NE(messages[0].find("The file is unchanged and holds every stored plan"),
              std::string::npos)
        << Messages();
    Exec(other, "ROLLBACK");
    other.close();
    messages.clear();
    EXPECT_EQ(ListedNames(), (QStringList{"ames", "Bytes", "NoImage", "O'Brien", "Smith"}));

    database->CloseLocalDatabase();
    EXPECT_EQ(FileHash(), hash);
    EXPECT_EQ(ColumnOrder(), order);
    EXPECT_EQ(Contents().size(), before.size());

    // At the next opening, with the file free, the rewrite is made.
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));
}

// Another program's view on the Patients table, its triggers (one of which would log every row
// the rewrite deleted) and its index are all there afterwards, as that program made them; the
// rewrite shows its progress, and the file does not grow by the table's size.
TEST_F(PatientsTableUpgrade, WhatAnotherProgramAddedIsKeptAndTheFileDoesNotGrow) {
    constexpr int kPlans = 2000;
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, kPlans, 6000);
        Exec(db, "CREATE TABLE AuditLog (Filename varchar, Change varchar)");
        Exec(db, "CREATE VIEW LungPatients AS SELECT Filename, Name, Doctor FROM Patients WHERE "
                 "Site = 'Lung'");
        Exec(db, "CREATE VIEW LungCount AS SELECT COUNT(*) AS n FROM LungPatients");
        Exec(db, "CREATE TRIGGER LogDeletes AFTER DELETE ON Patients BEGIN INSERT INTO AuditLog "
                 "VALUES (old.Filename, 'deleted'); END");
        Exec(db, "CREATE TRIGGER LogNames AFTER UPDATE OF Name ON Patients BEGIN INSERT INTO "
                 "AuditLog VALUES (new.Filename, 'renamed'); END");
        Exec(db, "CREATE TRIGGER RenameThroughView INSTEAD OF UPDATE OF Name ON LungPatients "
                 "BEGIN UPDATE Patients SET Name = new.Name WHERE Filename = old.Filename; END");
        Exec(db, "CREATE INDEX PatientsBySite ON Patients (Site, Name)");
        db.close();
    }
    const auto schemaBefore = Schema();
    const QByteArray rowsBefore = RowsDigest();
    const qint64 sizeBefore = QFileInfo(DefaultFile()).size();

    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    database->CloseLocalDatabase();

    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));
    EXPECT_EQ(RowsDigest(), rowsBefore);
    // Every object of the other program, with its own text; the list's indexes beside them.
    const auto schemaAfter = Schema();
    for (const auto& [name, object] : schemaBefore) {
        if (name == "Patients") {
            continue;
        }
        ASSERT_TRUE(schemaAfter.count(name)) << name.toStdString();
        EXPECT_EQ(schemaAfter.at(name), object) << name.toStdString();
    }
    EXPECT_TRUE(schemaAfter.count("PatientsListOrder"));
    EXPECT_FALSE(schemaAfter.count("VelquinPatientsRearranged"));

    // The triggers saw no row move, and still work, through the view too.
    QSqlDatabase db = OpenFile();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM AuditLog"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
    ASSERT_TRUE(query.exec("SELECT n FROM LungCount"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), kPlans / 2);
    Exec(db, "UPDATE LungPatients SET Name = 'Renamed' WHERE Filename = 'Plan000001.vqn'");
    ASSERT_TRUE(query.exec("SELECT Filename, Change FROM AuditLog"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "Plan000001.vqn");
    EXPECT_EQ(query.value(1).toString(), "renamed");
    query.finish();
    db.close();

    // The file holds the table once: not the old copy's pages beside the new.
    const qint64 sizeAfter = QFileInfo(DefaultFile()).size();
    EXPECT_LT(sizeAfter, sizeBefore + sizeBefore / 10) << sizeBefore << " -> " << sizeAfter;
    EXPECT_FALSE(QFileInfo::exists(DefaultFile() + "-journal"));

    // The launch window showed the rows as they were copied, counted, with the time left, then
    // the indexes with the time left, then the end.
    ASSERT_GE(launch.size(), 5u);
    EXPECT_EQ(launch[launch.size() - 1], "Patients table rearranged");
    const auto all = std::find(launch.begin(), launch.end(), "Rearranging plans: 2,000 of 2,000");
    ASSERT_NE(all, launch.end()) << ::testing::PrintToString(launch);
    ASSERT_LT(all + 1, launch.end() - 1) << ::testing::PrintToString(launch);
    for (auto line = all + 1; line != launch.end() - 1; ++line) {
        EXPECT_TRUE(QRegularExpression("^Rearranging plans: indexing, [1-9][0-9]* "
                                       "s left$")
                        .match(QString::fromStdString(*line))
                        .hasMatch())
            << *line;
    }
    const auto first = std::find(launch.begin(), launch.end(), "Rearranging the patients table");
    ASSERT_NE(first, launch.end()) << ::testing::PrintToString(launch);
    // Every count before the last: more rows than the line before, fewer than all, and the time
    // left.
    const QRegularExpression counted("^Rearranging plans: ([0-9,]+) of 2,000, "
                                     "[1-9][0-9]* s left$");
    int previous = 0;
    ASSERT_LT(first + 1, all) << ::testing::PrintToString(launch);
    for (auto line = first + 1; line != all; ++line) {
        const QRegularExpressionMatch part = counted.match(QString::fromStdString(*line));
        ASSERT_TRUE(part.hasMatch()) << *line;
        const int count = part.captured(1).remove(',').toInt();
        EXPECT_GT(count, previous) << *line;
        EXPECT_LT(count, kPlans) << *line;
        previous = count;
    }
}

// An index another program made with a function of its own cannot be made again by Velquin: the
// file stays in its old layout, the user is told once, with the index's name, and the rewrite
// is not tried again at each start, until the file's tables, views, triggers or indexes change.
TEST_F(PatientsTableUpgrade, ARewriteThatCannotSucceedIsSaidOnceAndNotTriedAtEachStart) {
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, 40, 3000);
        db.close();
    }
    {
        // The other program: its own function, and an index on it.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DefaultFile().toUtf8().constData(), &other), SQLITE_OK);
        const auto upper = [](sqlite3_context* context, int, sqlite3_value** values) {
            const unsigned char* text = sqlite3_value_text(values[0]);
            std::string shouted = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            for (char& c : shouted) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            sqlite3_result_text(context, shouted.c_str(), -1, SQLITE_TRANSIENT);
        };
        ASSERT_EQ(sqlite3_create_function(other, "shout", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                          nullptr, upper, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "CREATE INDEX PatientsByLoudName ON Patients (shout(Name))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const QByteArray hash = FileHash();
    const std::vector<QString> order = ColumnOrder();

    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    EXPECT_TRUE(gLocalConnected);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("could not be rearranged"), std::string::npos) << Messages();
    EXPECT_NE(messages[0].find("the index PatientsByLoudName that another program added could "
                               "not be made again"),
              std::string::npos)
        << Messages();
    EXPECT_NE(messages[0].find("no such function: shout"), std::string::npos) << Messages();
    EXPECT_NE(messages[0].find("The file is unchanged and holds every stored plan"),
              std::string::npos)
        << Messages();
    EXPECT_NE(messages[0].find("does not try again until the file's tables, views, triggers or "
                               "indexes change"),
              std::string::npos)
        << Messages();
    EXPECT_EQ(ListedNames().size(), 40);
    database->CloseLocalDatabase();
    EXPECT_EQ(FileHash(), hash);
    EXPECT_EQ(ColumnOrder(), order);
    EXPECT_TRUE(QFileInfo::exists(Marker()));

    // The next starts: used as it is, without a word and without trying.
    for (int start = 0; start < 2; ++start) {
        messages.clear();
        launch.clear();
        gLocalConnected = database->ConnectToLocalDatabase();
        ASSERT_TRUE(gLocalConnected);
        EXPECT_TRUE(messages.empty()) << Messages();
        EXPECT_EQ(std::count(launch.begin(), launch.end(), "Rearranging the patients table"), 0);
        database->CloseLocalDatabase();
        EXPECT_EQ(FileHash(), hash);
    }

    // The other program drops its index: the file has changed, and the rewrite is made.
    {
        QSqlDatabase db = OpenFile();
        Exec(db, "DROP INDEX PatientsByLoudName");
        db.close();
    }
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_TRUE(messages.empty()) << Messages();
    database->CloseLocalDatabase();
    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));
    EXPECT_FALSE(QFileInfo::exists(Marker()));
}

// Another program that holds the file for writing holds start-up a moment, not the whole
// time-out of a database action; it is said why, and the rewrite is tried at the next start.
TEST_F(PatientsTableUpgrade, AFileHeldByAnotherProgramHoldsStartUpOnlyAMoment) {
    WriteEarlierFile();
    gPrefs.databaseTimeOut = "15";
    QSqlDatabase other = OpenFile();
    Exec(other, "BEGIN IMMEDIATE");

    gPrefs.databaseLocation = 0;
    QElapsedTimer held;
    held.start();
    gLocalConnected = database->ConnectToLocalDatabase();
    const qint64 waited = held.elapsed();
    EXPECT_TRUE(gLocalConnected);
    // Short of the 15-second time-out of a database action.
    EXPECT_LT(waited, 12000);
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("could not be rearranged for a faster patient list: another "
                               "program is using the file"),
              std::string::npos)
        << Messages();
    EXPECT_NE(messages[0].find("tries again at the next start"), std::string::npos) << Messages();
    EXPECT_FALSE(QFileInfo::exists(Marker()));
    Exec(other, "ROLLBACK");
    other.close();
    database->CloseLocalDatabase();

    messages.clear();
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_TRUE(messages.empty()) << Messages();
    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));
}

// The program killed at any moment of the rewrite: the file opens, whole, with every plan, in
// the old layout or the new one; the next start makes the rewrite.
TEST_F(PatientsTableUpgrade, AKillAtAnyMomentOfTheRewriteLosesNothing) {
    const QString original = DataFolder() + "/earlier.sqlite";
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, 1500, 4000);
        Exec(db, "CREATE VIEW LungPatients AS SELECT Filename, Name FROM Patients WHERE Site = "
                 "'Lung'");
        Exec(db, "CREATE INDEX PatientsBySite ON Patients (Site)");
        db.close();
    }
    const QByteArray rows = RowsDigest();
    const std::vector<QString> earlierOrder = ColumnOrder();
    ASSERT_TRUE(QFile::copy(DefaultFile(), original));

    // The rewrite in a process of its own: this test program, running the child case below.
    const auto start = [&](QProcess& child) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELQUIN_REWRITE_FILE", DefaultFile());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=PatientsTableRewriteChild.RewritesTheNamedFile"});
        ASSERT_TRUE(child.waitForStarted(10000));
    };
    const auto fresh = [&] {
        for (const QString& leftover : {DefaultFile(), DefaultFile() + "-journal", Marker()}) {
            QFile::remove(leftover);
        }
        ASSERT_TRUE(QFile::copy(original, DefaultFile()));
    };

    // The child writes each launch line as it is shown, among the test program's own lines; the
    // first comes as the rewrite begins.
    const auto waitForRewrite = [](QProcess& child) {
        for (;;) {
            while (!child.canReadLine()) {
                if (!child.waitForReadyRead(60000)) {
                    return false;
                }
            }
            if (child.readLine().startsWith("Rearranging the patients table")) {
                return true;
            }
        }
    };

    // How long a whole rewrite takes.
    qint64 rewrite = 0;
    {
        QProcess child;
        start(child);
        ASSERT_TRUE(waitForRewrite(child));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(child.waitForFinished(120000));
        rewrite = clock.elapsed();
        const QByteArray output = child.readAllStandardOutput();
        ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("Message: ")) << output.toStdString();
    }
    ASSERT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));

    constexpr int kKills = 20;
    int midway = 0;
    int late = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        fresh();
        QProcess child;
        start(child);
        ASSERT_TRUE(waitForRewrite(child));
        // Spread over the rewrite, short of its end: a loaded machine's runs differ in length.
        QThread::msleep(static_cast<unsigned long>(rewrite * kill * 4 / (kKills * 5)));
        // A rewrite that ended before its kill was quicker than the first: the kills that
        // follow are spread over the shorter time, and this one is made again.
        const bool ended = child.state() == QProcess::NotRunning ||
                           child.waitForFinished(0);
        child.kill();
        child.waitForFinished(10000);
        if (ended && late < 3 * kKills) {
            ++late;
            rewrite = rewrite * 3 / 4;
            --kill;
        }
        // A journal left behind: the kill fell inside the rewrite's transaction.
        midway += QFileInfo::exists(DefaultFile() + "-journal") ? 1 : 0;

        QSqlDatabase db = OpenFile();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("PRAGMA integrity_check"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), "ok");
        query.finish();
        db.close();
        EXPECT_EQ(RowsDigest(), rows);
        const std::vector<QString> order = ColumnOrder();
        EXPECT_TRUE(order == AppDatabase::ColumnNames("Patients") || order == earlierOrder);
        const auto schema = Schema();
        EXPECT_TRUE(schema.count("LungPatients"));
        EXPECT_TRUE(schema.count("PatientsBySite"));
        EXPECT_FALSE(schema.count("VelquinPatientsRearranged"));
    }
    EXPECT_GE(midway, kKills / 4) << "kills inside the rewrite's transaction";

    // The next start after a kill rewrites the file.
    fresh();
    {
        QProcess child;
        start(child);
        ASSERT_TRUE(waitForRewrite(child));
        QThread::msleep(static_cast<unsigned long>(rewrite / 2));
        child.kill();
        child.waitForFinished(10000);
    }
    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected);
    EXPECT_TRUE(messages.empty()) << Messages();
    database->CloseLocalDatabase();
    EXPECT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));
    EXPECT_EQ(RowsDigest(), rows);
}

// A disk without room for the rewrite's journal: start-up is not held while the disk fills, the
// disk is left with the room it had, the file as it was, and the user is told how much room the
// rewrite needs; it is tried again at the next start. The disk is a small tmpfs in a namespace
// of the test's own, where the rewrite runs in a process of its own.
TEST_F(PatientsTableUpgrade, ADiskWithoutRoomForTheRewriteIsLeftAsItWasAndTheFileUsedAsItIs) {
    const QString disk = home.path() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    QProcess holder;
    holder.start("unshare", {"-rm", "sh", "-c",
                             "mount -t tmpfs -o size=8m velquin-test \"$0\" && echo mounted && "
                             "exec sleep 900",
                             disk});
    QByteArray said;
    while (!said.contains("mounted") && holder.waitForReadyRead(20000)) {
        said += holder.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("mounted")) << holder.readAllStandardError().toStdString();
    const QString inside = QStringLiteral("/proc/%1/root").arg(holder.processId()) + disk;
    const QString file = inside + "/VelquinDatabase.sqlite";
    {
        // Written beside, then copied onto the small disk: SQLite would follow the namespace's
        // root link back to this side's folder.
        const QString earlier = DataFolder() + "/earlier.sqlite";
        const QString name = QUuid::createUuid().toString();
        adminConnections.push_back(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(earlier);
        ASSERT_TRUE(db.open());
        WriteEarlierPlans(db, 800, 6000);
        db.close();
        ASSERT_TRUE(QFile::copy(earlier, file));
    }
    const auto hash = [&file] {
        QFile bytes(file);
        EXPECT_TRUE(bytes.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(bytes.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = hash();
    const std::uintmax_t freeBefore = std::filesystem::space(inside.toStdString()).available;
    // The file fits the disk, its copy in the journal does not.
    ASSERT_LT(freeBefore, static_cast<std::uintmax_t>(QFileInfo(file).size()));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELQUIN_REWRITE_FILE", disk + "/VelquinDatabase.sqlite");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start("nsenter", {"-t", QString::number(holder.processId()), "-U", "-m",
                            "--preserve-credentials", "--", QCoreApplication::applicationFilePath(),
                            "--gtest_filter=PatientsTableRewriteChild.RewritesTheNamedFile"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const QStringList told = output.split('\n').filter(QRegularExpression("^Message: "));
    ASSERT_EQ(told.size(), 1) << output.toStdString();
    EXPECT_TRUE(told[0].contains(QRegularExpression(
        "could not be rearranged for a faster patient list: its disk has [0-9]+ MB free and the "
        "rewrite needs about [0-9]+ MB beside the file")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("The file is unchanged and holds every stored plan"))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("tries again at the next start")) << told[0].toStdString();

    EXPECT_EQ(hash(), before);
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(file + ".not-rearranged"));
    EXPECT_GE(std::filesystem::space(inside.toStdString()).available, freeBefore);
    holder.kill();
    holder.waitForFinished(5000);
}

// Rows no plan of the program would hold, as another program or an old version may have stored
// them: odd names, NULLs, empty texts and blobs, values of another type than the column's, the
// largest numbers and a large image. Each is written with SQL values, so that its types are
// SQLite's own.
const char* const kOddRows[] = {
    // Quotes, a semicolon, letters of other scripts and a text holding a NUL.
    "'O''Brien; \"Ö\" 李.vqn', 'O''Brien \"Ö\" 李', CAST(X'41004200' AS TEXT), 'A', 'Ames', "
    "'Rex', 'Pia', 'F', 'Lung', 'T1', 'P', 'line 1' || char(10) || 'line 2', 'a@b.c', 1, "
    "X'00FF', X'0102', 'Boost', '2024-03-01', 1, X'07'",
    // Every column but the key NULL.
    "'Nulls.vqn', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL, NULL, NULL",
    // Empty texts and empty blobs, which are not NULLs.
    "'Empty.vqn', '', '', '', '', '', '', '', '', '', '', '', '', 0, X'', X'', '', '', 0, X''",
    // The largest numbers, a real in a text column, a blob in a text column and a text in a
    // blob column, a name of 100,000 letters and an image of 4 MB.
    "'Largest.vqn', replace(hex(zeroblob(50000)), '0', 'Z'), 9223372036854775807, "
    "1.7976931348623157e308, X'FF00FE', '', '', 'M', '', '', '', '', '', "
    "-9223372036854775808, 'text in a blob', randomblob(4194304), 'not included', "
    "'9999-12-31', 9223372036854775807, randomblob(70000)",
};

// Every row of the rewritten file equals the row of the earlier file, column by column, value
// and type, and keeps its row id: compared by SQLite itself with the earlier file, read through
// its own layout, beside it.
TEST_F(PatientsTableUpgrade, OddRowsAreRewrittenExactlyAsTheyWereStored) {
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, 40, 3000);
        for (const char* row : kOddRows) {
            Exec(db,
                 QStringLiteral("INSERT INTO Patients (Filename, Name, ID, Revision, Doctor, "
                                "Resident, Planner, Gender, Site, Stage, Protocol, Misc, EmailCC, "
                                "EmailOK, Private, VelquinFileImage, Course8Name, Course8Date, "
                                "Course8Plan, Course8Data) VALUES (") +
                     row + ')');
        }
        // A row id far from the others, as a deleted and stored row leaves them.
        Exec(db, "UPDATE Patients SET rowid = 9223372036854775807 WHERE Filename = 'Nulls.vqn'");
        db.close();
    }
    const QString earlier = DataFolder() + "/earlier.sqlite";
    ASSERT_TRUE(QFile::copy(DefaultFile(), earlier));

    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    database->CloseLocalDatabase();
    ASSERT_EQ(ColumnOrder(), AppDatabase::ColumnNames("Patients"));

    QStringList same;
    for (const QString& column : AppDatabase::ColumnNames("Patients")) {
        same << QStringLiteral("n.%1 IS o.%1 AND typeof(n.%1) = typeof(o.%1)").arg(column);
    }
    QSqlDatabase db = OpenFile();
    Exec(db, "ATTACH DATABASE ? AS earlier", {earlier});
    QSqlQuery query(db);
    const auto count = [&query](const QString& sql) {
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        return query.next() ? query.value(0).toLongLong() : -1;
    };
    const qint64 stored = count("SELECT COUNT(*) FROM earlier.Patients");
    EXPECT_EQ(stored, 40 + static_cast<qint64>(std::size(kOddRows)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM main.Patients"), stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM main.Patients n JOIN earlier.Patients o ON n.rowid = "
                    "o.rowid WHERE " +
                    same.join(" AND ")),
              stored);
    // The odd rows each, by name, so that a failure says which.
    for (const char* key : {"O'Brien; \"Ö\" 李.vqn", "Nulls.vqn", "Empty.vqn", "Largest.vqn"}) {
        query.prepare("SELECT COUNT(*) FROM main.Patients n JOIN earlier.Patients o ON n.rowid = "
                      "o.rowid WHERE o.Filename = ? AND " +
                      same.join(" AND "));
        query.addBindValue(QString::fromUtf8(key));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1) << key;
    }
    query.finish();
    db.close();
}

// The time left that the launch window says while the rows move is the rest of the rows at the
// pace of those moved so far, with what follows them, by the launch clock: a clock that moves on
// half a second at each reading makes every step of the rewrite last that long.
TEST_F(PatientsTableUpgrade, TheTimeLeftIsThatOfTheRowsMovedSoFarAndCountsDown) {
    constexpr int kPlans = 700;
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, kPlans, 2000);
        db.close();
    }
    const QByteArray before = RowsDigest();
    constexpr double kStepSeconds = 0.5;
    std::int64_t clock = 0;
    SetLaunchClock([&clock] { return clock += 500000000; });
    struct Restore {
        ~Restore() { SetLaunchClock({}); }
    } restore;
    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    database->CloseLocalDatabase();
    EXPECT_EQ(RowsDigest(), before);

    const QRegularExpression counted("^Rearranging plans: ([0-9,]+) of 700, ([0-9]+) s left$");
    const QRegularExpression indexing("^Rearranging plans: indexing, ([0-9]+) s left$");
    std::vector<int> counts;
    std::vector<int> said;
    std::vector<int> tail;
    for (const std::string& line : launch) {
        const QString text = QString::fromStdString(line);
        if (const QRegularExpressionMatch part = counted.match(text); part.hasMatch()) {
            EXPECT_TRUE(tail.empty()) << line;
            counts.push_back(part.captured(1).remove(',').toInt());
            said.push_back(part.captured(2).toInt());
        } else if (const QRegularExpressionMatch part = indexing.match(text); part.hasMatch()) {
            tail.push_back(part.captured(1).toInt());
        }
    }
    // A count after every step but the last, each step of as many rows as the first.
    ASSERT_GE(counts.size(), 4u) << ::testing::PrintToString(launch);
    const int step = counts[0];
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], step * static_cast<int>(i + 1)) << ::testing::PrintToString(launch);
        // The other rows at the pace of those moved so far, and four tenths of the whole at that
        // pace for what follows them; whole seconds rounded up.
        const double pace = kStepSeconds * static_cast<double>(i + 1) / counts[i];
        const double left = pace * (kPlans - counts[i]) + 0.4 * pace * kPlans;
        EXPECT_GE(said[i], left - 1e-6) << i;
        EXPECT_LT(said[i], left + 1 + 1e-6) << i;
        if (i > 0) {
            EXPECT_LE(said[i], said[i - 1]) << ::testing::PrintToString(launch);
        }
    }
    EXPECT_LT(said.back(), said.front() - 10) << ::testing::PrintToString(launch);
    // What follows the rows: four tenths of the rows' time at first, then a line after each of
    // its statements (the list's indexes at least), each with a time left.
    ASSERT_GE(tail.size(), 10u) << ::testing::PrintToString(launch);
    const double moved = kStepSeconds * static_cast<double>(counts.size() + 2);
    EXPECT_GE(tail[0], 0.4 * moved - kStepSeconds - 1e-6);
    EXPECT_LT(tail[0], 0.4 * moved - kStepSeconds + 1 + 1e-6);
    EXPECT_EQ(launch.back(), "Patients table rearranged");
}

// The count is written at most every tenth of a second by the launch clock, and after the
// first and the last step.
TEST_F(PatientsTableUpgrade, TheCountIsWrittenAtMostTenTimesASecond) {
    {
        QSqlDatabase db = OpenFile();
        WriteEarlierPlans(db, 700, 2000);
        db.close();
    }
    std::int64_t clock = 0;
    // A step every 30 ms: every fourth step is a tenth of a second after the last one shown.
    SetLaunchClock([&clock] { return clock += 30000000; });
    struct Restore {
        ~Restore() { SetLaunchClock({}); }
    } restore;
    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    ASSERT_TRUE(gLocalConnected) << Messages();
    database->CloseLocalDatabase();

    const QRegularExpression counted("^Rearranging plans: ([0-9,]+) of 700(, [0-9]+ s left)?$");
    std::vector<int> counts;
    for (const std::string& line : launch) {
        if (const QRegularExpressionMatch part = counted.match(QString::fromStdString(line));
            part.hasMatch()) {
            counts.push_back(part.captured(1).remove(',').toInt());
        }
    }
    ASSERT_GE(counts.size(), 3u) << ::testing::PrintToString(launch);
    EXPECT_EQ(counts.back(), 700);
    const int step = counts[0];
    for (std::size_t i = 1; i + 1 < counts.size(); ++i) {
        EXPECT_EQ(counts[i] - counts[i - 1], 4 * step) << ::testing::PrintToString(launch);
    }
    EXPECT_LE(counts.back() - counts[counts.size() - 2], 4 * step);
}

// The server's Patients table is never rewritten: the server keeps large values apart from the
// row whatever the order, and every statement names its columns. A table of the earlier order
// with the odd rows is read by the program as the rows were stored, and left as it is.
TEST_F(PatientsTableUpgrade, AServerTableOfTheEarlierOrderIsReadAsStoredAndLeftAsItIs) {
    std::string why;
    ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
    const std::string scratch = CreateScratchDatabase();
    QSqlDatabase db = OpenServerConnection(scratch);
    // The server prepares no statement that makes a table.
    const auto define = [&db](const QString& sql) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    };
    {
        QString sql = "CREATE TABLE Patients (Filename varchar NOT NULL PRIMARY KEY, Name "
                      "varchar, ID varchar, Revision varchar, Doctor varchar, Resident varchar, "
                      "Planner varchar, Gender varchar, Site varchar, Stage varchar, Protocol "
                      "varchar, Misc varchar, EmailCC varchar, EmailOK boolean, Private bytea, "
                      "VelquinFileImage bytea";
        for (int n = 1; n <= 8; ++n) {
            sql += QStringLiteral(", Course%1Name varchar, Course%1Date date, Course%1Plan "
                                  "boolean, Course%1Data bytea")
                       .arg(n);
        }
        define(sql + ')');
        for (const char* staff : {"Doctors", "Residents", "Planners"}) {
            define(AppDatabase::CreateSQLNamesTableMessage(staff, AppDatabase::Dialect::PostgreSQL));
        }
    }
    const QString insert = "INSERT INTO Patients (Filename, Name, ID, Site, Doctor, EmailOK, "
                           "Private, VelquinFileImage, Course8Name, Course8Date, Course8Plan, "
                           "Course8Data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    QByteArray large(4 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 7 + i / 4093) % 256);
    }
    const QVariant none(QMetaType(QMetaType::QString));
    const QVariant noBytes(QMetaType(QMetaType::QByteArray));
    Exec(db, insert,
         {QString::fromUtf8("O'Brien; \"Ö\" 李.vqn"), QString::fromUtf8("O'Brien \"Ö\" 李"),
          "1", "Lung", "Ames", true, QByteArray("\x00\xff", 2), QByteArray("\x01\x02", 2),
          "Boost", "2024-03-01", true, QByteArray(1, '\x07')});
    Exec(db, insert,
         {"Nulls.vqn", none, none, none, none, QVariant(QMetaType(QMetaType::Bool)), noBytes,
          noBytes, none, QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::Bool)),
          noBytes});
    Exec(db, insert,
         {"Empty.vqn", "", "", "", "", false, QByteArray(""), QByteArray(""), "", "2024-01-01",
          false, QByteArray("")});
    Exec(db, insert,
         {"Largest.vqn", QString(100000, QLatin1Char('Z')), "9223372036854775807", "", "", true,
          QByteArray(70000, 'p'), large, "not included", "9999-12-31", true,
          QByteArray(70000, 'd')});
    // Every row as the server holds it, column by column.
    const auto stored = [&db] {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT md5(string_agg(md5(t::text), ',' ORDER BY Filename)), "
                               "COUNT(*) FROM Patients t"))
            << query.lastError().text().toStdString();
        return query.next() ? query.value(0).toString() + ' ' + query.value(1).toString()
                            : QString();
    };
    const auto columns = [&db] {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT column_name FROM information_schema.columns WHERE "
                               "table_schema = current_schema() AND table_name = 'patients' "
                               "ORDER BY ordinal_position"));
        QStringList names;
        while (query.next()) {
            names << query.value(0).toString();
        }
        return names;
    };
    const QString rowsBefore = stored();
    const QStringList orderBefore = columns();
    ASSERT_EQ(orderBefore.size(), 48);

    ASSERT_TRUE(UseTestServer(scratch, &why)) << why;
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();

    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList(PatientListFilter{}, QDate(2024, 2, 26), rows, nullptr))
        << Messages();
    ASSERT_EQ(rows.size(), 4u);
    std::map<QString, PatientListRow> listed;
    for (const PatientListRow& row : rows) {
        listed[row.key] = row;
    }
    const QString odd = QString::fromUtf8("O'Brien; \"Ö\" 李.vqn");
    ASSERT_TRUE(listed.count(odd) && listed.count("Nulls.vqn") && listed.count("Largest.vqn"));
    EXPECT_EQ(listed[odd].name, QString::fromUtf8("O'Brien \"Ö\" 李"));
    EXPECT_EQ(listed[odd].site, "Lung");
    EXPECT_EQ(listed[odd].doctor, "Ames");
    EXPECT_TRUE(listed[odd].emailOK);
    EXPECT_TRUE(listed["Nulls.vqn"].name.isEmpty());
    EXPECT_FALSE(listed["Nulls.vqn"].emailOK);
    EXPECT_EQ(listed["Largest.vqn"].name, QString(100000, QLatin1Char('Z')));
    EXPECT_EQ(listed["Largest.vqn"].id, "9223372036854775807");

    // The largest image opens byte for byte.
    const std::string fetched = GetPatientFromDatabase("Largest.vqn");
    ASSERT_NE(fetched, kNothingFetched) << Messages();
    QFile file(QString::fromStdString(fetched));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == large);

    EXPECT_EQ(columns(), orderBefore);
    EXPECT_EQ(stored(), rowsBefore);
    db.close();
}

// The child process of the test above: rewrites the file it is given, and nothing else.
class PatientsTableRewriteChild : public PatientDatabaseFixture {};

TEST_F(PatientsTableRewriteChild, RewritesTheNamedFile) {
    const QString file = qEnvironmentVariable("VELQUIN_REWRITE_FILE");
    if (file.isEmpty()) {
        GTEST_SKIP() << "run by AKillAtAnyMomentOfTheRewriteLosesNothing";
    }
    SetLaunchProgressHandlers({{}, [](const std::string& text) {
                                   std::fputs((text + "\n").c_str(), stdout);
                                   std::fflush(stdout);
                               }});
    gPrefs.databaseFile = file.toStdString();
    gPrefs.databaseLocation = 0;
    EXPECT_TRUE(database->ConnectToLocalDatabase());
    // What the user was told, a line each, for the test that started this one.
    for (std::string message : messages) {
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::fputs(("Message: " + message + "\n").c_str(), stdout);
    }
    std::fflush(stdout);
    database->CloseLocalDatabase();
}

} // namespace
