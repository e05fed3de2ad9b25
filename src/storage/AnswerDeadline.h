#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Cuts a server session whose answer is overdue. The client library waits for the server's
// answer with no limit of its own, so a server that is frozen (stopped, not gone: its machine
// still acknowledges every packet) would hold the program forever. Shutting the session's socket
// down wakes that wait at once with a broken connection, which the caller treats as a lost one.
// One watcher thread serves every statement; it never closes the socket, so the descriptor
// stays the client library's.
class AnswerDeadline {
public:
    AnswerDeadline();
    ~AnswerDeadline();
    AnswerDeadline(const AnswerDeadline&) = delete;
    AnswerDeadline& operator=(const AnswerDeadline&) = delete;

    // From now on the socket is shut down once limit has passed without Disarm.
    void Arm(int socket, std::chrono::milliseconds limit);
    // Ends the watch; no shutdown happens after it returns. True when the deadline had passed.
    bool Disarm();
    // The deadline of the current watch has passed and the socket was shut down.
    bool Passed();

private:
    void Watch();

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::chrono::steady_clock::time_point> due;
    int watched = -1;
    bool passed = false;
    bool stopping = false;
    std::thread watcher;
};
