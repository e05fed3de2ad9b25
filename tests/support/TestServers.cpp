/*
 * Turns the KEY=VALUE description files of the test servers into filled structs. Each loader finds
 * the folder through serversDir, has readEnvFile parse its file into a map local to the call, and
 * copies the fields out. The main port is the one field checked; another missing key arrives as an
 * empty string or port 0.
 */
#include "support/TestServers.h"

#include <cstdlib>
#include <fstream>

namespace testservers {

std::string serversDir() {
    // A variable that is set but empty counts as unset, so the folder built into the program is
    // used.
    if (const char* env = std::getenv("VELQUIN_TEST_SERVERS"); env && *env)
        return env;
    return VELQUIN_TEST_SERVERS_DIR;
}

bool readEnvFile(const std::string& path, std::map<std::string, std::string>& out,
                 std::string* why) {
    std::ifstream in(path);
    if (!in) {
        if (why)
            *why = "cannot read " + path +
                   " (the test servers were not started: run the tests through ctest)";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The first "=" splits the line, so "password=a=b" gives "a=b". A repeated key keeps its
        // last value.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return true;
}

bool loadPg(PgServer& out, std::string* why) {
    std::map<std::string, std::string> kv;
    if (!readEnvFile(serversDir() + "/pg.env", kv, why))
        return false;
    out.host = kv["host"];
    out.port = std::atoi(kv["port"].c_str());
    out.user = kv["user"];
    out.password = kv["password"];
    out.database = kv["database"];
    // atoi gives 0 for a missing or non-numeric port, so one test catches both.
    if (out.port <= 0) {
        if (why)
            *why = "pg.env names no port";
        return false;
    }
    return true;
}

bool loadSmtp(SmtpServer& out, std::string* why) {
    std::map<std::string, std::string> kv;
    if (!readEnvFile(serversDir() + "/smtp.env", kv, why))
        return false;
    out.host = kv["host"];
    out.port = std::atoi(kv["port"].c_str());
    out.starttlsPort = std::atoi(kv["starttls_port"].c_str());
    out.tlsPort = std::atoi(kv["tls_port"].c_str());
    out.caFile = kv["ca"];
    out.authLog = kv["auth_log"];
    out.captureDir = kv["capture"];
    out.user = kv["user"];
    out.password = kv["password"];
    if (out.port <= 0) {
        if (why)
            *why = "smtp.env names no port";
        return false;
    }
    return true;
}

} // namespace testservers
