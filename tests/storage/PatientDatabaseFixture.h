#pragma once

// Shared set-up of the patient database tests: a private home and data folder, the program-wide
// state at its defaults, the messages and launch lines the layer shows, and connections to the
// throwaway PostgreSQL test server.

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"
#include "storage/LaunchProgress.h"
#include "storage/NetworkInterfaces.h"
#include "support/Alerts.h"
#include "support/TestServers.h"

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <filesystem>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The two places of a patient database, for the tests that run alike on both.
enum class Where { LocalFile, Server };

// A test's name on each place: "SQLite" or "PostgreSQL".
inline std::string WhereName(const ::testing::TestParamInfo<Where>& info) {
    return info.param == Where::LocalFile ? "SQLite" : "PostgreSQL";
}

class PatientDatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        QDir(home.path()).mkpath("data");
        InitGlobals();
        // A data folder holds the holiday sets its plans name.
        std::filesystem::copy(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) / "VelquinHolidays",
                              std::filesystem::path(home.filePath("data").toStdString()) /
                                  "VelquinHolidays",
                              std::filesystem::copy_options::recursive);
        gPrefs.dataFolder = DataFolder().toStdString();
        gPrefsFound = true;
        alerts.Install();
        SetLaunchProgressHandlers({[this] { return launchVisible; },
                                   [this](const std::string& text) { launch.push_back(text); }});
        SetNetworkInterfaceCounter({});
        database = std::make_unique<AppDatabase>();
        ASSERT_EQ(AppDatabase::Instance(), database.get());
    }

    void TearDown() override {
        if (!scratchDatabases.empty()) {
            DropScratchDatabases();
        }
        database.reset();
        for (const QString& name : adminConnections) {
            QSqlDatabase::removeDatabase(name);
        }
        alerts.Remove();
        SetLaunchProgressHandlers({});
        SetNetworkInterfaceCounter({});
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QString DataFolder() const { return home.path() + "/data"; }
    QString DefaultFile() const { return DataFolder() + "/VelquinDatabase.sqlite"; }

    // Opens the local file and marks it connected, as start-up does.
    void ConnectLocal() {
        gPrefs.databaseLocation = 0;
        gLocalConnected = database->ConnectToLocalDatabase();
        ASSERT_TRUE(gLocalConnected) << Messages();
        messages.clear();
        launch.clear();
    }

    // Connects the program to a new empty database of the test server, as start-up does.
    void ConnectServerScratch() {
        std::string why;
        ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
        const std::string scratch = CreateScratchDatabase();
        ASSERT_TRUE(UseTestServer(scratch, &why)) << why;
        gRemoteConnected = database->ConnectToRemoteDatabase();
        ASSERT_TRUE(gRemoteConnected) << Messages();
        messages.clear();
    }

    // The local file, or a new empty database of the test server.
    void ConnectTo(Where where) {
        if (where == Where::LocalFile) {
            ConnectLocal();
        } else {
            ConnectServerScratch();
        }
    }

    // Points the server settings at the test cluster and the given database.
    bool UseTestServer(const std::string& databaseName, std::string* why) {
        if (!testservers::loadPg(pg, why)) {
            return false;
        }
        gPrefs.databaseLocation = 1;
        gPrefs.databaseHost = pg.host;
        gPrefs.databasePort = std::to_string(pg.port);
        gPrefs.databaseUsername = pg.user;
        gPrefs.databasePassword = pg.password;
        gPrefs.databaseName = databaseName;
        gPrefs.databaseTimeOut = "10";
        return true;
    }

    // A connection of the test itself, apart from the program's.
    QSqlDatabase OpenServerConnection(const std::string& databaseName) {
        const QString name = QUuid::createUuid().toString();
        adminConnections.push_back(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(QString::fromStdString(pg.host));
        db.setPort(pg.port);
        db.setUserName(QString::fromStdString(pg.user));
        db.setPassword(QString::fromStdString(pg.password));
        db.setDatabaseName(QString::fromStdString(databaseName));
        db.setConnectOptions("connect_timeout=10");
        if (!db.open()) {
            ADD_FAILURE() << "cannot connect: " << db.lastError().text().toStdString();
        }
        return db;
    }

    // A new empty database on the test server, dropped when the test ends.
    std::string CreateScratchDatabase() {
        const std::string name =
            "velquin_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
        QSqlDatabase admin = OpenServerConnection(pg.database);
        QSqlQuery query(admin);
        // The name is made here of hex digits only.
        EXPECT_TRUE(query.exec(QString::fromStdString("CREATE DATABASE " + name)))
            << query.lastError().text().toStdString();
        scratchDatabases.push_back(name);
        return name;
    }

    void DropScratchDatabases() {
        database->Init();
        for (const std::string& name : scratchDatabases) {
            QSqlDatabase admin = OpenServerConnection(pg.database);
            QSqlQuery query(admin);
            query.exec(QString::fromStdString("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"));
        }
        scratchDatabases.clear();
    }

    std::string Messages() const {
        std::string all;
        for (const std::string& message : messages) {
            all += "[" + message + "] ";
        }
        return all;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedConfig;
    std::unique_ptr<AppDatabase> database;
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
    std::vector<std::string> launch;
    bool launchVisible = true;
    int& beeps = alerts.beeps;
    testservers::PgServer pg;
    std::vector<QString> adminConnections;
    std::vector<std::string> scratchDatabases;
};
