#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

// Asks whether a database server answers at a host and port before the client library is given
// the connection, which would wait for the server's answer without letting the program's events
// through. The question runs on a thread of its own: a connection to the port, then the
// server's one-byte answer to a request for an encrypted session, which every PostgreSQL
// server gives at once. The caller keeps its event loop going, polls Finished and may Cancel.

enum class ServerAnswer {
    Answered,    // a server answered
    Refused,     // nothing listens at the port
    NoAnswer,    // the time-out passed without an answer
    UnknownHost, // the host name is not known
    Unreachable, // no route to the host, or the network is down
    NotAServer,  // something at the port closed the connection or answered in another way
    Cancelled,   // the caller cancelled
};

class ServerProbe {
public:
    // Starts asking; limit bounds the whole question but for the look-up of the host's name.
    ServerProbe(std::string host, int port, std::chrono::milliseconds limit);
    // Cancels the question if it still runs; a thread still waiting for the host's name is
    // left to end on its own.
    ~ServerProbe();
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    bool Finished() const { return state_->finished.load(); }
    // The answer once Finished.
    ServerAnswer Answer() const { return state_->answer; }
    // The system's words for a failure ("Connection refused"), empty when it has none.
    const std::string& Detail() const { return state_->detail; }
    void Cancel() { state_->cancelled.store(true); }

    // What the asking thread shares with the caller.
    struct State {
        std::string host;
        int port = 0;
        std::chrono::milliseconds limit{0};
        ServerAnswer answer = ServerAnswer::NoAnswer;
        std::string detail;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The words for a connection to the database server that failed: what failed and which
// setting of the Database Settings page to check. seconds is the time-out in force.
std::string ServerAnswerText(ServerAnswer answer, const std::string& host, int port,
                             int seconds);

// The failure of the client library's own connection attempt, from its message, in the same
// words; the server's own message follows where it says more than the words do.
std::string ServerConnectionFailureText(const std::string& clientMessage, const std::string& host,
                                        int port, int seconds, const std::string& user,
                                        const std::string& database);
