#pragma once

// A one-connection SMTP server on loopback that plays the dialogue up to a chosen point and then
// keeps the client waiting (or, in RefuseStartTls, offers STARTTLS and refuses it with 454), for
// the delivery states a hostile or broken server can leave the sender in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace mailtest {

class StallingSmtpServer {
public:
    enum class Mode {
        Silent,         // accepts and never says a word
        AfterGreeting,  // greets, then answers nothing
        AfterData,      // takes the whole message, never gives the final reply
        RefuseStartTls, // offers STARTTLS and answers it with 454
    };

    explicit StallingSmtpServer(Mode mode) : mode_(mode) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StallingSmtpServer() {
        done_ = true;
        thread_.join();
        ::close(listener_);
    }
    StallingSmtpServer(const StallingSmtpServer&) = delete;
    StallingSmtpServer& operator=(const StallingSmtpServer&) = delete;

    int Port() const { return port_; }
    // The client has reached the point where the server stops answering.
    bool Stalling() const { return stalling_; }

private:
    // Waits up to 100 ms for bytes; false when the server is to stop or the client left.
    bool ReadSome(int client, std::string& received) {
        while (!done_) {
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) {
                    return false;
                }
                received.append(buffer, static_cast<std::size_t>(n));
                return true;
            }
        }
        return false;
    }
    // Reads until received holds what, from the start of this step.
    bool ReadUntil(int client, std::string& received, const std::string& what) {
        while (received.find(what) == std::string::npos) {
            if (!ReadSome(client, received)) {
                return false;
            }
        }
        return true;
    }
    void Say(int client, const std::string& line) {
        (void)!::write(client, line.data(), line.size());
    }
    // Answers one command line with reply.
    bool Answer(int client, const std::string& reply) {
        std::string line;
        if (!ReadUntil(client, line, "\r\n")) {
            return false;
        }
        Say(client, reply);
        return true;
    }

    void Serve() {
        int client = -1;
        while (!done_ && client < 0) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 100) > 0) {
                client = ::accept(listener_, nullptr, nullptr);
            }
        }
        if (client < 0) {
            return;
        }
        bool stall = true;
        switch (mode_) {
        case Mode::Silent:
            break;
        case Mode::AfterGreeting:
            Say(client, "220 stall.test ESMTP\r\n");
            break;
        case Mode::AfterData: {
            Say(client, "220 stall.test ESMTP\r\n");
            std::string message;
            stall = Answer(client, "250 stall.test\r\n") && Answer(client, "250 OK\r\n") &&
                    Answer(client, "250 OK\r\n") && Answer(client, "354 go ahead\r\n") &&
                    ReadUntil(client, message, "\r\n.\r\n");
            break;
        }
        case Mode::RefuseStartTls:
            Say(client, "220 stall.test ESMTP\r\n");
            Answer(client, "250-stall.test\r\n250 STARTTLS\r\n");
            Answer(client, "454 4.7.0 TLS not available due to temporary reason\r\n");
            Answer(client, "221 bye\r\n");
            stall = false;
            break;
        }
        stalling_ = stall;
        std::string ignored;
        while (ReadSome(client, ignored)) {
            ignored.clear();
        }
        ::close(client);
    }

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> stalling_{false};
    std::thread thread_;
};

} // namespace mailtest
