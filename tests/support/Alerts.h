#pragma once

// gui::Alerts: the one recorder of the program's user alerts in tests, for the model's tests as
// much as the windows'. While it lives, every message the program shows (ShowMessage) and every
// beep is recorded instead of reaching the screen or the speaker; the handlers installed before
// it are back once it is gone, so a recorder inside a test that has one of its own fixture
// records the test's alerts alone. Header only: it needs nothing but the model.
#include "base/UserAlerts.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui {

class Alerts {
public:
    // A recorder that a fixture installs itself, at the point of its SetUp where it must.
    struct Later {};

    // onMessage, when given, runs for each message before it is recorded (a user who keeps the
    // message open for a while: the call returns only when it does); see whileShown.
    explicit Alerts(std::function<void(const std::string&)> onMessage = {})
        : whileShown(std::move(onMessage)) {
        Install();
    }
    explicit Alerts(Later, std::function<void(const std::string&)> onMessage = {})
        : whileShown(std::move(onMessage)) {}
    ~Alerts() { Remove(); }
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // Records from now on; the handlers in place are kept for Remove.
    void Install() {
        if (installed_) {
            return;
        }
        before_ = GetUserAlertHandlers();
        installed_ = true;
        SetUserAlertHandlers({[this](const std::string& text) {
                                  if (whileShown) {
                                      whileShown(text);
                                  }
                                  messages.push_back(text);
                              },
                              [this] { ++beeps; }});
    }
    // Puts back the handlers that were in place before Install; what was recorded stays.
    void Remove() {
        if (installed_) {
            installed_ = false;
            SetUserAlertHandlers(std::move(before_));
            before_ = {};
        }
    }

    // Forgets what was recorded.
    void Clear() {
        messages.clear();
        beeps = 0;
    }
    // The messages, one a line, for a failure's explanation.
    std::string Text() const {
        std::string text;
        for (const std::string& message : messages) {
            text += message + "\n";
        }
        return text;
    }

    std::vector<std::string> messages;
    int beeps = 0;
    // Runs for each message before it is recorded, when set.
    std::function<void(const std::string&)> whileShown;

private:
    UserAlertHandlers before_;
    bool installed_ = false;
};

} // namespace gui
