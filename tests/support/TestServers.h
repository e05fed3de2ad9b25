#pragma once

#include <map>
#include <string>

// Connection details of the loopback servers that the test fixture starts
// (scripts/test-servers.sh). A test that needs a server calls the loader and FAILS with the
// reason when the server is not there: server tests never skip.
namespace testservers {

struct PgServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string database;
};

struct SmtpServer {
    std::string host;
    int port = 0;
    int starttlsPort = 0;   // STARTTLS offered and required
    int tlsPort = 0;        // TLS from the first byte
    std::string caFile;     // the throwaway CA that signed the TLS listeners' certificate
    std::string authLog;    // one line per AUTH attempt: listener, mechanism, accepted/refused
    std::string captureDir; // every received message is written here as one file
    std::string user;       // AUTH credentials the server accepts
    std::string password;
};

// Folder that holds the servers' description files.
std::string serversDir();

// Reads KEY=VALUE lines; false with *why set when the file is missing or unreadable.
bool readEnvFile(const std::string& path, std::map<std::string, std::string>& out,
                 std::string* why);

bool loadPg(PgServer& out, std::string* why);
bool loadSmtp(SmtpServer& out, std::string* why);

} // namespace testservers
