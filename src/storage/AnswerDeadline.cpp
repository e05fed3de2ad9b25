/*
 * One thread sleeps until the armed deadline, then shuts the socket down; the mutex guards all the
 * state it shares with the callers.
 */
#include "storage/AnswerDeadline.h"

#include <sys/socket.h>

// The thread uses the mutex and condition at once; watcher is declared last, so they are already
// built.
AnswerDeadline::AnswerDeadline() : watcher([this] { Watch(); }) {}

AnswerDeadline::~AnswerDeadline() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        due.reset();
    }
    changed.notify_all();
    watcher.join();
}

void AnswerDeadline::Arm(int socket, std::chrono::milliseconds limit) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        watched = socket;
        passed = false;
        due = std::chrono::steady_clock::now() + limit;
    }
    changed.notify_all();
}

bool AnswerDeadline::Disarm() {
    const std::lock_guard<std::mutex> lock(mutex);
    const bool wasPassed = passed;
    // No wake-up is needed: at the old time the watcher finds due empty and waits again.
    due.reset();
    watched = -1;
    passed = false;
    return wasPassed;
}

bool AnswerDeadline::Passed() {
    const std::lock_guard<std::mutex> lock(mutex);
    return passed;
}

void AnswerDeadline::Watch() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (!due || passed) {
            changed.wait(lock);
            continue;
        }
        const std::chrono::steady_clock::time_point deadline = *due;
        // The wait releases the lock, so due may have been cleared or moved meanwhile; only an
        // unchanged deadline cuts the socket.
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout && due &&
            *due == deadline && !passed) {
            // Under the lock: Disarm cannot return while the socket is being shut down, so the
            // descriptor is still the session's.
            ::shutdown(watched, SHUT_RDWR);
            // Keeps the loop from firing again until the next Arm or Disarm.
            passed = true;
        }
    }
}
