#pragma once

#include <functional>
#include <string>

// The model cannot show a message box or sound the beep itself: the user interface installs
// handlers at start-up, tests install fakes. Without a handler both do nothing.
struct UserAlertHandlers {
    std::function<void(const std::string&)> showMessage;
    std::function<void()> beep;
};
void SetUserAlertHandlers(UserAlertHandlers handlers);

// Shows text to the user in a message box.
void ShowMessage(const std::string& text);
// Sounds the system beep.
void Beep();
