#pragma once

// What a user sees of a step on an X server: a connection of the benchmark's own to the server
// the program shows its windows on (DISPLAY), which types keys through the XTest extension, so
// that they reach the program as a keyboard's do (the server, then Qt's xcb input), and holds a
// Damage object on each watched window. A thread of its own reads the damage events as the
// server sends them and notes each one's time (steady clock) as it is read: the time the pixels
// of that window changed on the server, whatever the program's own thread is doing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace bench {

class DamageWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to DISPLAY and checks the Damage and XTest extensions; Error() tells what failed.
    DamageWatch();
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // Empty when the watch is ready.
    const std::string& Error() const { return error_; }

    // Watches the X window `window` (a top-level window's id) under `name`; its index in
    // Names(). False when the server refused.
    bool Watch(uint32_t window, const std::string& name);
    const std::vector<std::string>& Names() const { return names_; }

    // Gives the X input focus to `window`, as a click on it would.
    void Focus(uint32_t window);

    // Presses the key that types the character c ('0' to '9', or '\b' for BackSpace) through
    // XTest; `pressed` is the time just before the press was sent. False when the keyboard has
    // no key for it.
    bool Press(char c, Clock::time_point& pressed);
    // Releases that key.
    bool Release(char c);

    // One damage event: when it was read, the index of its window and the pixels it changed
    // (its rectangle's area).
    struct Damage {
        Clock::time_point at;
        std::size_t window;
        int64_t pixels = 0;
    };
    // The damage events read since the last Clear(), in the order read.
    std::vector<Damage> Damages() const;
    // How many damage events were read since the watch began: grows with every one.
    int64_t DamageCount() const;
    void Clear();

    // Returns once every event the server queued for this connection before now was read, so
    // that, after a round trip of the program's own connection, every pixel the program sent
    // has been seen. False when that took longer than timeoutMs.
    bool Drain(int timeoutMs);

private:
    void Read();
    uint32_t KeyCodeOf(uint32_t keysym) const;
    // The key code of c, 0 when the keyboard has none.
    uint8_t KeyOf(char c) const;

    xcb_connection_t* connection_ = nullptr;
    std::string error_;
    uint8_t damageEvent_ = 0;
    uint32_t mailbox_ = 0; // an unmapped window of this connection, for the drain's messages
    std::vector<uint32_t> windows_;
    std::vector<uint32_t> damages_;
    std::vector<std::string> names_;
    uint8_t firstKeyCode_ = 0;
    int keysymsPerCode_ = 0;
    std::vector<uint32_t> keysyms_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Damage> read_;
    int64_t count_ = 0;
    uint32_t drainSent_ = 0;
    uint32_t drainSeen_ = 0;
    bool stopping_ = false;
    std::thread reader_;
};

} // namespace bench
