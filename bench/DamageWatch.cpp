/*
 * Types keys on an X server and records when watched windows change, with two threads on one xcb
 * connection. The caller's thread sends the requests; the reader thread alone takes events off the
 * connection and stores each damage with its time. The damage list and the drain numbers are
 * shared under mutex_, and changed_ wakes a waiting Drain(). A caller checks Error(), registers
 * windows with Watch(), and calls Drain() before Damages() so that the list is complete.
 */
#include "DamageWatch.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// The two messages the watch sends itself through the server: a drain's mark, whose number
// comes back once every event queued before it was read, and the stop of the reader.
constexpr uint32_t kDrainMessage = 1;
constexpr uint32_t kStopMessage = 2;

constexpr uint32_t kBackSpaceKeysym = 0xff08;

} // namespace

DamageWatch::DamageWatch() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
        error_ = "cannot connect to the X server of DISPLAY";
        return;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
    if (damage == nullptr || damage->present == 0) {
        error_ = "the X server has no Damage extension";
        return;
    }
    if (test == nullptr || test->present == 0) {
        error_ = "the X server has no XTest extension";
        return;
    }
    // The server assigns extension event codes at run time, so Read() adds its offset to this
    // base.
    damageEvent_ = damage->first_event;
    // A client must agree the extension's version before it makes Damage objects.
    std::free(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    std::free(xcb_test_get_version_reply(connection_, xcb_test_get_version(connection_, 2, 2),
                                         nullptr));

    const xcb_setup_t* setup = xcb_get_setup(connection_);
    firstKeyCode_ = setup->min_keycode;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                 static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (mapping == nullptr) {
        error_ = "cannot read the X server's keyboard mapping";
        return;
    }
    // The reply is a flat table with keysymsPerCode_ entries for each key code from firstKeyCode_
    // up, copied because the reply is freed.
    keysymsPerCode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
    std::free(mapping);

    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    mailbox_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, mailbox_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection_);
    // Started last, so that the reader finds damageEvent_ and mailbox_ already set; after an early
    // return above there is no thread to join.
    reader_ = std::thread([this] { Read(); });
}

DamageWatch::~DamageWatch() {
    if (reader_.joinable()) {
        // The reader sleeps in xcb_wait_for_event, so a message to the mailbox wakes it to stop.
        // The connection is closed only after the join, since the reader uses it until then.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = mailbox_;
        message.type = XCB_ATOM_STRING;
        message.data.data32[0] = kStopMessage;
        xcb_send_event(connection_, 0, mailbox_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        reader_.join();
    }
    if (connection_ != nullptr) {
        for (const uint32_t damage : damages_) {
            xcb_damage_destroy(connection_, damage);
        }
        xcb_disconnect(connection_);
    }
}

bool DamageWatch::Watch(uint32_t window, const std::string& name) {
    if (!error_.empty()) {
        return false;
    }
    const uint32_t damage = xcb_generate_id(connection_);
    // Every rectangle the server changes is reported as it changes it.
    xcb_generic_error_t* failed = xcb_request_check(
        connection_, xcb_damage_create_checked(connection_, damage, window,
                                               XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    // The checked request waits for the server's answer, so a bad window id shows here and not
    // among the reader's events.
    if (failed != nullptr) {
        std::free(failed);
        return false;
    }
    // The three lists grow together under the lock, so one index means the same window in each;
    // Read() stores that index in Damage::window.
    const std::lock_guard lock(mutex_);
    windows_.push_back(window);
    damages_.push_back(damage);
    names_.push_back(name);
    return true;
}

void DamageWatch::Focus(uint32_t window) {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

uint32_t DamageWatch::KeyCodeOf(uint32_t keysym) const {
    if (keysymsPerCode_ <= 0) {
        return 0;
    }
    for (std::size_t i = 0; i < keysyms_.size(); ++i) {
        // The key's first symbol: the one it types without a modifier.
        if (i % static_cast<std::size_t>(keysymsPerCode_) == 0 && keysyms_[i] == keysym) {
            // With 7 symbols per key and first code 8, a match at i = 14 is row 2, so key code 10.
            return firstKeyCode_ + static_cast<uint32_t>(i / static_cast<std::size_t>(keysymsPerCode_));
        }
    }
    return 0;
}

uint8_t DamageWatch::KeyOf(char c) const {
    // The keysym of a digit equals its character code ('0' is 0x30), but '\b' is 8 and needs its
    // own keysym.
    const uint32_t keysym = c == '\b' ? kBackSpaceKeysym : static_cast<uint32_t>(c);
    const uint32_t code = KeyCodeOf(keysym);
    return code > 255 ? 0 : static_cast<uint8_t>(code);
}

bool DamageWatch::Press(char c, Clock::time_point& pressed) {
    const uint8_t key = KeyOf(c);
    if (key == 0) {
        return false;
    }
    // Taken before the request is queued, so a delay measured from it includes the trip to the
    // server. Without the flush xcb could hold the key press in its buffer.
    pressed = Clock::now();
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
}

bool DamageWatch::Release(char c) {
    const uint8_t key = KeyOf(c);
    if (key == 0) {
        return false;
    }
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
}

std::vector<DamageWatch::Damage> DamageWatch::Damages() const {
    const std::lock_guard lock(mutex_);
    return read_;
}

int64_t DamageWatch::DamageCount() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

void DamageWatch::Clear() {
    const std::lock_guard lock(mutex_);
    // count_ is kept, so DamageCount() can be compared across a Clear().
    read_.clear();
}

bool DamageWatch::Drain(int timeoutMs) {
    uint32_t mark = 0;
    {
        const std::lock_guard lock(mutex_);
        // Each drain has its own number, so a late answer to one that timed out cannot satisfy the
        // next: a drain waiting for 2 is not ended by 1.
        mark = ++drainSent_;
    }
    // Sent to a window of this connection with no event mask, the message comes back to this
    // connection alone, after every event the server queued for it before.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = mailbox_;
    message.type = XCB_ATOM_STRING;
    message.data.data32[0] = kDrainMessage;
    message.data.data32[1] = mark;
    xcb_send_event(connection_, 0, mailbox_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    std::unique_lock lock(mutex_);
    // The wait also ends when the reader stops; the second test then gives false unless the mark
    // was read.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return drainSeen_ >= mark || stopping_; }) &&
           drainSeen_ >= mark;
}

void DamageWatch::Read() {
    // Null means the connection broke, which ends the loop as a stop message does.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        // Taken before the lock, so that waiting for another thread does not shift the time.
        const Clock::time_point at = Clock::now();
        // The top bit is set on events made by xcb_send_event: a client message, 33, arrives as
        // 161, and the mask restores 33.
        const uint8_t type = event->response_type & 0x7f;
        bool stop = false;
        if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            const std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < damages_.size(); ++i) {
                if (damages_[i] == notify->damage) {
                    read_.push_back(
                        {at, i, int64_t{notify->area.width} * int64_t{notify->area.height}});
                    ++count_;
                    break;
                }
            }
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            const std::lock_guard lock(mutex_);
            if (message->data.data32[0] == kDrainMessage) {
                drainSeen_ = message->data.data32[1];
            } else if (message->data.data32[0] == kStopMessage) {
                stop = true;
            }
        }
        std::free(event);
        changed_.notify_all();
        if (stop) {
            break;
        }
    }
    // Reached after a stop or a broken connection alike, so a Drain() still waiting returns at
    // once and not at its timeout.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

} // namespace bench
