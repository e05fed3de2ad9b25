// The database server stops or freezes in the middle of a run and comes back: a private
// PostgreSQL cluster of this test is stopped (or frozen by SIGSTOP) and started again, so the
// shared test server stays up for the tests that run beside it.

#include "PatientDatabaseFixture.h"

#include "base/BinaryStream.h"
#include "settings/PersonsListClass.h"
#include "state/PlanDocument.h"
#include "storage/PatientList.h"
#include "storage/PlanFileHooks.h"
#include "storage/SavePlan.h"
#include "storage/SqlStaffDatabase.h"
#include "storage/StoredPlans.h"
#include "support/PrivatePgCluster.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

class ServerStopped : public PatientDatabaseFixture {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        std::string why;
        ASSERT_TRUE(cluster.Start(&why)) << why;
        planFile = home.path() + "/Smith_123.vqn";
        SetPlanFileHooks({[this](const PlanFileHooks::SaveFileRequest&) -> std::optional<QString> {
                              return planFile;
                          },
                          [](const QString&) {},
                          {}});
    }

    void TearDown() override {
        SetPlanFileHooks({});
        database->Init();
        cluster.Stop();
        PatientDatabaseFixture::TearDown();
    }

    std::optional<std::string> StoredMisc() {
        std::optional<SqlRowSet> rows;
        if (!database->MySQLSelect("Test", "SELECT Misc FROM Patients WHERE Filename = ?", rows,
                                   {QStringLiteral("Smith_123.vqn")}) ||
            rows->size() != 1) {
            return std::nullopt;
        }
        return rows->front().value(0).toString().toStdString();
    }

    static QByteArray CurrentDocument() {
        BinaryStream stream;
        EXPECT_TRUE(WriteDocument(stream));
        return QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                          static_cast<qsizetype>(stream.Bytes().size()));
    }

    QByteArray PlanFileBytes() const {
        QFile file(planFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Connects and stores Smith's plan (misc "before"), which the one message says it did (Save
    // to Database, or the save to the plan file as well with saveLocalPatient).
    void StoreTheFirstPlan(bool saveLocalPatient) {
        gRemoteConnected = database->ConnectToRemoteDatabase();
        ASSERT_TRUE(gRemoteConnected) << Messages();
        messages.clear();
        gPrefs.saveLocalPatient = saveLocalPatient;
        gPatient.Init();
        gPatient.name = "Smith";
        gPatient.ID = "123";
        gPatient.misc = "before";
        SavePlan();
        ASSERT_EQ(StoredMisc(), "before") << Messages();
        ASSERT_EQ(messages.size(), 1u) << Messages();
        EXPECT_EQ(messages[0], "The plan was stored in the patient database as Smith_123.vqn.");
        messages.clear();
    }

    PrivatePgCluster cluster;
    QString planFile;
};

TEST_F(ServerStopped, SaveIsKeptToldOnceAndStoredAgainOnceTheServerIsBack) {
    ASSERT_NO_FATAL_FAILURE(StoreTheFirstPlan(true));

    ASSERT_TRUE(cluster.Run("pg-pause"));
    gPatient.misc = "while the server was away";
    SavePlan();
    // One message, with the server's reason, and the plan is neither lost nor changed.
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("The connection to the SQL server was lost"), std::string::npos)
        << messages[0];
    EXPECT_EQ(messages[0].find("the server gave no reason"), std::string::npos) << messages[0];
    EXPECT_FALSE(gRemoteConnected);
    EXPECT_EQ(gPatient.misc, "while the server was away");
    EXPECT_EQ(PlanFileBytes(), CurrentDocument());

    // Still away at the next action: the failed reconnect is told once for that action.
    QCoreApplication::processEvents();
    messages.clear();
    SavePlan();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0].rfind("Velquin could not connect to the database server ", 0), 0u)
        << messages[0];
    EXPECT_NE(messages[0].find("Check Host and Port"), std::string::npos) << messages[0];
    EXPECT_EQ(PlanFileBytes(), CurrentDocument());

    ASSERT_TRUE(cluster.Run("pg-resume"));
    QCoreApplication::processEvents();
    messages.clear();
    SavePlan();
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("was stored in the patient database"), std::string::npos);
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_FALSE(gRemoteConnectionID.empty());
    EXPECT_EQ(StoredMisc(), "while the server was away") << Messages();
}

// The database actions that may come next after the server went away under the automatic
// deletion, each with what it gives when it worked.
struct NextAction {
    const char* name;
    std::function<bool()> run;
};

std::vector<NextAction> NextActions() {
    return {
        {"patient list",
         [] {
             std::vector<PatientListRow> rows;
             bool more = false;
             return FetchPatientListPage({}, QDate::currentDate(), std::nullopt, 50, rows, more,
                                         nullptr, "BuildPatientDBList") &&
                    rows.size() == 1 && rows[0].key == QStringLiteral("Smith_123.vqn");
         }},
        {"fetch", [] { return GetPatientFromDatabase("Smith_123.vqn") != kNothingFetched; }},
        {"save",
         [] {
             SavePlan();
             return gRemoteConnected;
         }},
        {"delete",
         [] {
             return DeleteStoredPlan(QStringLiteral("Smith_123.vqn")) == DeleteOutcome::Deleted;
         }},
    };
}

// The automatic deletion finds the server gone and says that Velquin connects again at the next
// database action. Whichever action comes next in a later event (the patient list, a fetch, a
// save, a deletion) keeps that word: with the server back it connects again and works, saying
// nothing more than the action says; with the server still away, or with no network on this
// computer, it says why it could not connect.
TEST_F(ServerStopped, TheNextDatabaseActionAfterALostConnectionConnectsAgainOrSaysWhy) {
    enum class Then { ServerBack, ServerAway, NoNetwork };
    const struct {
        Then then;
        const char* name;
        const char* told; // the start of the action's first message; none when it works
        const char* why;  // what it says of the reason
    } afters[] = {
        {Then::ServerBack, "server back", nullptr, nullptr},
        {Then::ServerAway, "server away", "Velquin could not connect to the database server ",
         "Check Host and Port"},
        {Then::NoNetwork, "no network", "Velquin could not connect to the database server ",
         ": this computer has no network connection."},
    };
    for (const auto& after : afters) {
        for (const NextAction& action : NextActions()) {
            SCOPED_TRACE(std::string(action.name) + ", " + after.name);
            ASSERT_NO_FATAL_FAILURE(StoreTheFirstPlan(false));
            ASSERT_TRUE(cluster.Run("pg-pause"));
            EXPECT_FALSE(DeleteOldStoredPlans(30, {}).has_value());
            ASSERT_EQ(messages.size(), 1u) << Messages();
            EXPECT_NE(messages[0].find("Velquin connects again at the next database action."),
                      std::string::npos)
                << messages[0];
            if (after.then != Then::ServerAway) {
                ASSERT_TRUE(cluster.Run("pg-resume"));
            }
            if (after.then == Then::NoNetwork) {
                SetNetworkInterfaceCounter([] { return 0; });
            }
            QCoreApplication::processEvents();
            messages.clear();

            const bool worked = action.run();
            SetNetworkInterfaceCounter({});
            if (after.told == nullptr) {
                EXPECT_TRUE(worked) << Messages();
                EXPECT_TRUE(gRemoteConnected);
                for (const std::string& message : messages) {
                    EXPECT_EQ(message.find("could not connect"), std::string::npos) << message;
                }
            } else {
                EXPECT_FALSE(worked);
                EXPECT_FALSE(messages.empty()) << "the action failed without a word";
                if (!messages.empty()) {
                    EXPECT_EQ(messages[0].rfind(after.told, 0), 0u) << Messages();
                    EXPECT_NE(messages[0].find(after.why), std::string::npos) << Messages();
                }
            }
            if (after.then == Then::ServerAway) {
                ASSERT_TRUE(cluster.Run("pg-resume"));
            }
            QCoreApplication::processEvents();
            messages.clear();
            // The next round starts from a stored plan on a connected server.
            database->Init();
            gRemoteConnected = false;
        }
    }
}

// The server goes away before a staff list is saved: one message, the server's reason with what
// was kept, and the stored list is the one from before.
TEST_F(ServerStopped, AStaffListSaveToldOnceWhatItKeptWhenTheServerIsLost) {
    gRemoteConnected = database->ConnectToRemoteDatabase();
    ASSERT_TRUE(gRemoteConnected) << Messages();
    SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
    struct Unset {
        ~Unset() { SetStaffDatabase(nullptr); }
    } unset;
    PersonsListClass list;
    for (const char* name : {"Able", "Baker", "Cole"}) {
        PersonClass person;
        person.Init();
        person.name = name;
        person.address = std::string(name) + "@clinic.test";
        list.persons.push_back(person);
    }
    list.numPersons = 3;
    ASSERT_TRUE(list.UpdateDatabase("Doctors")) << Messages();
    messages.clear();

    list.persons[1].address = "baker@new.test";
    ASSERT_TRUE(cluster.Run("pg-pause"));
    EXPECT_FALSE(list.UpdateDatabase("Doctors"));
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_NE(messages[0].find("The Doctors list could not be saved in the database; the stored "
                               "list is unchanged."),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("The connection to the SQL server was lost"), std::string::npos)
        << messages[0];
    EXPECT_EQ(messages[0].find("rollback failed"), std::string::npos) << messages[0];
    EXPECT_EQ(list.persons[1].address, "baker@new.test");

    ASSERT_TRUE(cluster.Run("pg-resume"));
    QCoreApplication::processEvents();
    messages.clear();
    PersonsListClass stored;
    ASSERT_TRUE(stored.ReadFromDatabase("Doctors")) << Messages();
    ASSERT_EQ(stored.persons.size(), 3u);
    for (const PersonClass& person : stored.persons) {
        EXPECT_EQ(person.address, person.name + "@clinic.test");
    }
}

// Thaws the frozen cluster after a minute at the latest, so that a program that waits for it
// forever fails the test instead of hanging it; the cluster is thawed again on every way out.
class ThawAtTheLatest {
public:
    explicit ThawAtTheLatest(std::function<void()> thawCluster)
        : thaw(std::move(thawCluster)), watcher([this] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!done.wait_for(lock, std::chrono::seconds(60), [this] { return finished; })) {
                  thawedByGuard = true;
                  thaw();
              }
          }) {}
    ~ThawAtTheLatest() {
        Finish();
        thaw();
    }
    void Finish() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_all();
        if (watcher.joinable()) {
            watcher.join();
        }
    }
    std::atomic<bool> thawedByGuard = false;

private:
    std::function<void()> thaw;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watcher;
};

TEST_F(ServerStopped, FrozenServerTimesOutAndTheNextActionConnectsAgain) {
    gPrefs.databaseTimeOut = "1";
    ASSERT_NO_FATAL_FAILURE(StoreTheFirstPlan(false));

    ASSERT_TRUE(cluster.Run("pg-freeze"));
    {
        ThawAtTheLatest guard([this] { cluster.Run("pg-thaw"); });
        gPatient.misc = "while the server was frozen";
        SavePlan();
        // One message: the time-out, what it cost, and what happens next.
        ASSERT_EQ(messages.size(), 1u) << Messages();
        EXPECT_NE(messages[0].find("the server did not answer within 1 second"), std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find("The plan Smith_123.vqn was not stored in the database."),
                  std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find("Velquin connects again at the next database action"),
                  std::string::npos)
            << messages[0];
        EXPECT_FALSE(gRemoteConnected);

        // Still frozen at the next action: connecting again times out as well.
        QCoreApplication::processEvents();
        messages.clear();
        SavePlan();
        ASSERT_EQ(messages.size(), 1u) << Messages();
        EXPECT_EQ(messages[0].rfind("Velquin could not connect to the database server ", 0), 0u)
            << messages[0];
        EXPECT_NE(messages[0].find("did not answer within 1 second"), std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find("The plan Smith_123.vqn was not stored in the database."),
                  std::string::npos)
            << messages[0];
        guard.Finish();
        EXPECT_FALSE(guard.thawedByGuard) << "an action waited for the frozen server";
    }

    QCoreApplication::processEvents();
    messages.clear();
    SavePlan();
    // Only the word that the plan was stored.
    ASSERT_EQ(messages.size(), 1u) << Messages();
    EXPECT_EQ(messages[0], "The plan was stored in the patient database as Smith_123.vqn.");
    EXPECT_TRUE(gRemoteConnected);
    EXPECT_EQ(StoredMisc(), "while the server was frozen") << Messages();
}

} // namespace
