#pragma once

#include "settings/PrefsClass.h"
#include "support/TestServers.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>

// A PostgreSQL cluster of one test's own (scripts/test-servers.sh pg-start), for a test that
// stops, pauses or freezes its server: the shared test server stays up for the tests running
// beside it. The cluster is stopped and removed by Stop, or at the latest with the object.
class PrivatePgCluster {
public:
    PrivatePgCluster() = default;
    PrivatePgCluster(const PrivatePgCluster&) = delete;
    PrivatePgCluster& operator=(const PrivatePgCluster&) = delete;
    ~PrivatePgCluster() { Stop(); }

    // Starts the cluster and points the preferences' remote database at it, with a time-out of
    // ten seconds; false with *why when it did not start.
    bool Start(std::string* why) {
        if (!folder_.isValid()) {
            *why = "no temporary folder for the private PostgreSQL cluster";
            return false;
        }
        if (!Run("pg-start")) {
            *why = "the private PostgreSQL cluster did not start";
            return false;
        }
        started_ = true;
        std::map<std::string, std::string> env;
        if (!testservers::readEnvFile(folder_.path().toStdString() + "/pg.env", env, why)) {
            return false;
        }
        gPrefs.databaseLocation = 1;
        gPrefs.databaseHost = env["host"];
        gPrefs.databasePort = env["port"];
        gPrefs.databaseUsername = env["user"];
        gPrefs.databasePassword = env["password"];
        gPrefs.databaseName = env["database"];
        gPrefs.databaseTimeOut = "10";
        return true;
    }

    // One of the script's actions on this cluster: pg-pause, pg-resume, pg-freeze, pg-thaw.
    bool Run(const std::string& action) {
        const std::string command = "bash '" VELQUIN_SCRIPTS_DIR "/test-servers.sh' " + action +
                                    " '" + folder_.path().toStdString() + "' >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    // Stops and removes the cluster; nothing when it never started.
    void Stop() {
        if (started_) {
            started_ = false;
            Run("stop");
        }
    }

private:
    QTemporaryDir folder_;
    bool started_ = false;
};
