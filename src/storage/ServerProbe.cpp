/*
 * Finds out on a separate thread whether a PostgreSQL server answers at a host and port, and words
 * connection failures for the user. The constructor starts Ask on a State shared with the thread;
 * Ask looks up the name, tries its addresses in turn and leaves an answer and a detail. These two
 * are plain fields, so the caller may read them only once Finished gives true. The two text
 * functions turn such an answer, or the client library's own message, into advice on which
 * settings to check.
 */
#include "storage/ServerProbe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether it was cancelled.
constexpr int kSliceMilliseconds = 50;

// PostgreSQL's request for an encrypted session: length 8, code 80877103. A server answers it
// with one byte, 'S' or 'N', before anything else.
constexpr std::array<unsigned char, 8> kEncryptionRequest = {0x00, 0x00, 0x00, 0x08,
                                                             0x04, 0xD2, 0x16, 0x2F};

// Owns one descriptor and closes it however a pass of the loop in Ask ends, by continue or by
// return. It cannot be copied, since two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for events on fd until the deadline or a cancel, a slice at a time: the events seen, 0
// at the deadline, -1 when cancelled.
int WaitFor(int fd, short events, Clock::time_point deadline,
            const std::atomic<bool>& cancelled) {
    for (;;) {
        if (cancelled.load()) {
            return -1;
        }
        // The cast drops fractions, so less than one millisecond left counts as the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return 0;
        }
        // With 120 ms left the waits are at most 50, 50 and 20 ms, so a cancel is noticed within
        // about one slice.
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(
                                                  left, kSliceMilliseconds)));
        if (ready > 0) {
            // May hold POLLERR or POLLHUP without the events asked for; the caller's next call on
            // the socket then tells what happened. The result must not be 0, which means the
            // deadline.
            return watched.revents != 0 ? watched.revents : events;
        }
        // A wait interrupted by a signal starts over with the time that is left.
        if (ready < 0 && errno != EINTR) {
            return POLLERR;
        }
    }
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Seconds(int seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string Where(const std::string& host, int port) {
    return "the database server " + (host.empty() ? std::string("on this computer") : host) +
           ", port " + std::to_string(port);
}

} // namespace

namespace {

// Runs on the probe's thread and reports only through state. One deadline covers all addresses and
// is set before the name look-up, which cannot be interrupted: with a limit of 5000 ms, a look-up
// of 2000 ms leaves 3000 ms for connecting and for the reply.
void Ask(ServerProbe::State& state) {
    const Clock::time_point deadline = Clock::now() + state.limit;
    const std::atomic<bool>& cancelled = state.cancelled;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(state.port);
    // Only a name that is definitely not found counts as unknown; other failures, such as a name
    // server that is temporarily out of reach, count as Unreachable.
    if (const int failure = ::getaddrinfo(state.host.c_str(), service.c_str(), &hints, &found);
        failure != 0) {
        state.answer = failure == EAI_NONAME || failure == EAI_FAIL
#ifdef EAI_NODATA
                          || failure == EAI_NODATA
#endif
                      ? ServerAnswer::UnknownHost
                      : ServerAnswer::Unreachable;
        state.detail = ::gai_strerror(failure);
        return;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

    // The last failure of the addresses tried, when none answered.
    state.answer = ServerAnswer::Refused;
    // A failure to connect moves on to the next address, so a name with an IPv6 and an IPv4
    // address still succeeds when only the second is served. A cancel, the deadline or a
    // connection that was made ends the loop.
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        if (cancelled.load()) {
            state.answer = ServerAnswer::Cancelled;
            return;
        }
        // Non-blocking, so that connect returns at once and the waiting is done in WaitFor, where
        // a cancel is seen. Close-on-exec keeps the descriptor out of programs started meanwhile.
        Socket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK |
                                                       SOCK_CLOEXEC,
                               address->ai_protocol));
        if (socket.fd() < 0) {
            state.answer = ServerAnswer::Unreachable;
            state.detail = std::strerror(errno);
            continue;
        }
        // Waits for the socket; a cancel or the deadline ends the probe with that answer.
        const auto Ready = [&](short events) {
            const int seen = WaitFor(socket.fd(), events, deadline, cancelled);
            if (seen <= 0) {
                state.answer = seen < 0 ? ServerAnswer::Cancelled : ServerAnswer::NoAnswer;
            }
            return seen > 0;
        };
        int error = 0;
        if (::connect(socket.fd(), address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = errno;
            } else {
                if (!Ready(POLLOUT)) {
                    return;
                }
                // Writable means only that the attempt has ended; SO_ERROR tells how, with 0 for a
                // connection made.
                socklen_t length = sizeof error;
                if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
                    error = errno;
                }
            }
        }
        if (error != 0) {
            // ETIMEDOUT is the system giving up on this address, which can come before the probe's
            // own deadline, so the next address is still tried.
            state.answer = error == ECONNREFUSED ? ServerAnswer::Refused
                      : error == ETIMEDOUT  ? ServerAnswer::NoAnswer
                                            : ServerAnswer::Unreachable;
            state.detail = std::strerror(error);
            continue;
        }
        // Connected: a listening program may still never answer.
        if (::send(socket.fd(), kEncryptionRequest.data(), kEncryptionRequest.size(),
                   MSG_NOSIGNAL) != static_cast<ssize_t>(kEncryptionRequest.size())) {
            // MSG_NOSIGNAL makes a connection the other side has closed show up here as a failed
            // send; otherwise SIGPIPE could end the program.
            state.answer = ServerAnswer::NotAServer;
            state.detail = std::strerror(errno);
            return;
        }
        if (!Ready(POLLIN)) {
            return;
        }
        char reply = 0;
        // Zero bytes mean the other side closed the connection, which counts as NotAServer. 'E' is
        // accepted beside 'S' and 'N' because a PostgreSQL error message begins with it.
        const ssize_t got = ::recv(socket.fd(), &reply, 1, 0);
        state.answer = got == 1 && (reply == 'S' || reply == 'N' || reply == 'E')
                      ? ServerAnswer::Answered
                      : ServerAnswer::NotAServer;
        return;
    }
}

} // namespace

ServerProbe::ServerProbe(std::string host, int port, std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()) {
    state_->host = std::move(host);
    state_->port = port;
    state_->limit = limit;
    // The thread holds its own reference to the State, so the State outlives a probe destroyed
    // while the look-up still runs. The thread starts after host, port and limit are set, as it
    // reads them without a lock.
    thread_ = std::thread([state = state_] {
        Ask(*state);
        // Must stay the last step: the atomic store makes the answer and detail written before it
        // visible to a caller that sees Finished.
        state->finished.store(true);
    });
}

ServerProbe::~ServerProbe() {
    Cancel();
    // A finished thread is joined almost without waiting. Any other is detached, so the destructor
    // does not hold up the caller; destroying a std::thread still joinable would terminate the
    // program.
    if (Finished()) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

std::string ServerAnswerText(ServerAnswer answer, const std::string& host, int port,
                             int seconds) {
    const std::string where = Where(host, port);
    switch (answer) {
    // Neither is a failure, so there is nothing to tell and the text is empty.
    case ServerAnswer::Answered:
    case ServerAnswer::Cancelled:
        return {};
    case ServerAnswer::Refused:
        return "Velquin could not connect to " + where +
               ": nothing there accepts connections. Check Host and Port on the Database "
               "Settings page of Preferences, and that the server is running.";
    case ServerAnswer::NoAnswer:
        return "Velquin could not connect to " + where + ": it did not answer within " +
               Seconds(seconds) +
               ". Check Host and Port on the Database Settings page of Preferences, that the "
               "server is running and that the network lets its port through; a slow network "
               "may need a longer Timeout.";
    case ServerAnswer::UnknownHost:
        return "Velquin could not connect to " + where + ": no computer of that name is known. " +
               "Check Host on the Database Settings page of Preferences.";
    case ServerAnswer::Unreachable:
        return "Velquin could not connect to " + where +
               ": the network does not reach it. Check Host on the Database Settings page of "
               "Preferences and this computer's network connection.";
    case ServerAnswer::NotAServer:
        return "Velquin could not connect to " + where +
               ": the program there is not a database server. Check Port on the Database "
               "Settings page of Preferences.";
    }
    return {};
}

std::string ServerConnectionFailureText(const std::string& clientMessage, const std::string& host,
                                        int port, int seconds, const std::string& user,
                                        const std::string& database) {
    // The words searched for below are in lower case, so the message is lowered first. The first
    // match decides, and a message that matches none, for instance one in another language, gets
    // the general text.
    const std::string said = Lower(clientMessage);
    const auto has = [&said](const char* words) { return said.find(words) != std::string::npos; };
    std::string text;
    if (has("connection refused")) {
        text = ServerAnswerText(ServerAnswer::Refused, host, port, seconds);
    } else if (has("timeout expired") || has("timed out") || has("did not answer")) {
        text = ServerAnswerText(ServerAnswer::NoAnswer, host, port, seconds);
    } else if (has("could not translate host name") || has("name or service not known")) {
        text = ServerAnswerText(ServerAnswer::UnknownHost, host, port, seconds);
    } else if (has("no route to host") || has("network is unreachable")) {
        text = ServerAnswerText(ServerAnswer::Unreachable, host, port, seconds);
    } else if (has("password authentication failed") || has("no password supplied") ||
               (has("role") && has("does not exist"))) {
        text = "The database server " + host + ", port " + std::to_string(port) +
               " did not accept the user \"" + user +
               "\" with the password given. Check Username and Password on the Database "
               "Settings page of Preferences.";
    } else if (has("database") && has("does not exist")) {
        text = "The database server " + host + ", port " + std::to_string(port) +
               " has no database \"" + database +
               "\". Check Remote database on the Database Settings page of Preferences.";
    } else {
        text = "Velquin could not connect to " + Where(host, port) +
               ". Check the settings on the Database Settings page of Preferences.";
    }
    // The server's own words, on a line of their own, for whoever looks after it.
    std::string detail = clientMessage;
    // Works on the message as it came, not on the lowered copy. Trailing line breaks are dropped,
    // and a message of white space alone adds no line.
    while (!detail.empty() && std::isspace(static_cast<unsigned char>(detail.back()))) {
        detail.pop_back();
    }
    if (!detail.empty()) {
        text += "\n\nThe server said: " + detail;
    }
    return text;
}
