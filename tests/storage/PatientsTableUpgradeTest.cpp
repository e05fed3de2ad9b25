// A local file written with the earlier column order of the Patients table (the plan image
// before the course columns) is rewritten in today's order when it is opened: every stored plan
// is kept, image byte for byte, and opens again; a rewrite that cannot be made leaves the file
// as it was and says so.

#include "PatientDatabaseFixture.h"

#include "engine/BinaryStream.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "storage/PatientList.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlRecord>
#include <QUuid>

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

} // namespace
