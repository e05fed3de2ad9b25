/*
 * Passes requests for messages, beeps and dialogs on to handlers installed from outside. Each
 * accessor holds its handlers in a function-local static, which the setters replace and the
 * request functions test before calling, since calling an empty std::function throws.
 */
#include "base/UserAlerts.h"

#include <utility>

namespace {

UserAlertHandlers& Handlers() {
    static UserAlertHandlers handlers;
    return handlers;
}

std::function<DialogButton(const MessageDialogRequest&)>& DialogHandler() {
    static std::function<DialogButton(const MessageDialogRequest&)> handler;
    return handler;
}

std::function<std::optional<Color>(const ColorDialogRequest&)>& ColorHandler() {
    static std::function<std::optional<Color>(const ColorDialogRequest&)> handler;
    return handler;
}

} // namespace

void SetColorDialogHandler(std::function<std::optional<Color>(const ColorDialogRequest&)> handler) {
    ColorHandler() = std::move(handler);
}

bool ChooseColor(Color& color, const std::string& prompt) {
    if (!ColorHandler()) {
        return false;
    }
    const std::optional<Color> chosen = ColorHandler()({color, prompt});
    if (!chosen) {
        return false;
    }
    // Written only once a colour was chosen, so both early returns leave the caller's colour as it
    // was.
    color = *chosen;
    return true;
}

void SetMessageDialogHandler(std::function<DialogButton(const MessageDialogRequest&)> handler) {
    DialogHandler() = std::move(handler);
}

// Replaces both handlers together: a struct with only showMessage filled in also silences the
// beep.
void SetUserAlertHandlers(UserAlertHandlers handlers) {
    Handlers() = std::move(handlers);
}

// Returns a copy, which stays usable for restoring after the installed handlers are replaced.
UserAlertHandlers GetUserAlertHandlers() {
    return Handlers();
}

void ShowMessage(const std::string& text) {
    if (Handlers().showMessage) {
        Handlers().showMessage(text);
    }
}

void Beep() {
    if (Handlers().beep) {
        Handlers().beep();
    }
}

DialogButton AskDialog(const MessageDialogRequest& request) {
    if (DialogHandler()) {
        return DialogHandler()(request);
    }
    return DialogButton::Cancel;
}
