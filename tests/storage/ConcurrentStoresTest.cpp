// Two workstations store the same plan over and over at the same moment, each in a process of its
// own on one database: every store succeeds and the row left is the last one confirmed.

#include "PatientDatabaseFixture.h"

#include "base/BinaryStream.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <optional>

namespace {

constexpr const char* kStationVariable = "VELQUIN_STORE_STATION";
const std::string kKey = "Smith_123.vqn";

class ConcurrentStores : public PatientDatabaseFixture,
                         public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        if (qEnvironmentVariableIsSet(kStationVariable)) {
            return; // a station connects to the database it is given
        }
        ConnectTo(GetParam());
    }

    static void SetPlan(const std::string& misc) {
        gPatient.Init();
        gPatient.name = "Smith";
        gPatient.ID = "123";
        gPatient.misc = misc;
    }

    // Starts a station that stores rounds times and then, when go is given, waits for that file
    // and stores once more as "<station> last".
    std::unique_ptr<QProcess> StartStation(const QString& station, int rounds, const QString& go) {
        const QString database = GetParam() == Where::LocalFile
                                     ? DataFolder()
                                     : QString::fromStdString(scratchDatabases.back());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kStationVariable,
                           QStringList{database, station, QString::number(rounds), go}.join('|'));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        const std::string suffix = GetParam() == Where::LocalFile ? "SQLite" : "PostgreSQL";
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests",
                        QString::fromStdString("--gtest_filter=Database/ConcurrentStores."
                                               "DISABLED_StationStoresItsPlanOverAndOver/" +
                                               suffix)});
        return process;
    }

    static void ExpectPassed(QProcess& process, const QString& station) {
        ASSERT_TRUE(process.waitForFinished(240000)) << station.toStdString();
        const QByteArray output = process.readAll();
        EXPECT_EQ(process.exitCode(), 0) << station.toStdString() << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
};

// One workstation of the test below; runs only when that test starts it.
TEST_P(ConcurrentStores, DISABLED_StationStoresItsPlanOverAndOver) {
    const QStringList job = QString::fromUtf8(qgetenv(kStationVariable)).split('|');
    if (job.size() != 4) {
        GTEST_SKIP() << "started only by TwoWorkstationsStoringOnePlanBothSucceed";
    }
    if (GetParam() == Where::LocalFile) {
        gPrefs.dataFolder = job[0].toStdString();
        ConnectLocal();
    } else {
        std::string why;
        ASSERT_TRUE(UseTestServer(job[0].toStdString(), &why)) << why;
        gRemoteConnected = database->ConnectToRemoteDatabase();
        ASSERT_TRUE(gRemoteConnected) << Messages();
        messages.clear();
    }
    const std::string station = job[1].toStdString();
    const int rounds = job[2].toInt();
    for (int round = 0; round < rounds && messages.empty(); ++round) {
        SetPlan(station + " " + std::to_string(round));
        AddPatientToDatabase();
    }
    EXPECT_TRUE(messages.empty()) << Messages();
    if (!job[3].isEmpty()) {
        for (int wait = 0; wait < 6000 && !QFileInfo::exists(job[3]); ++wait) {
            QThread::msleep(20);
        }
        ASSERT_TRUE(QFileInfo::exists(job[3]));
        SetPlan(station + " last");
        AddPatientToDatabase();
        EXPECT_TRUE(messages.empty()) << Messages();
    }
}

TEST_P(ConcurrentStores, TwoWorkstationsStoringOnePlanBothSucceed) {
    const QString go = home.path() + "/go";
    std::unique_ptr<QProcess> first = StartStation("first", 150, QString());
    std::unique_ptr<QProcess> second = StartStation("second", 150, go);
    ExpectPassed(*first, "first");
    // The second station's last store comes after every store of the first one.
    {
        QFile file(go);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ExpectPassed(*second, "second");

    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect("Test", "SELECT Misc FROM Patients", rows)) << Messages();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().value(0).toString().toStdString(), "second last");
    // The stored document is that same store's, not another one's.
    const std::string fetched = GetPatientFromDatabase(kKey);
    ASSERT_NE(fetched, kNothingFetched) << Messages();
    gPatient.Init();
    ASSERT_EQ(ReadPlanDocumentFile(QString::fromStdString(fetched)),
              DocumentReadResult::kRead);
    EXPECT_EQ(gPatient.misc, "second last");
    EXPECT_TRUE(messages.empty()) << Messages();
}

INSTANTIATE_TEST_SUITE_P(Database, ConcurrentStores,
                         ::testing::Values(Where::LocalFile, Where::Server), WhereName);

} // namespace
