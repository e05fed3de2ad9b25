/*
 * Passes messages, beeps and dialog questions to the handlers installed last, which are kept in
 * function-local statics.
 */
#include "state/UserAlerts.h"

#include <utility>

namespace {

// Built at the first call, so handlers can be installed even while another file's globals are
// being initialised.
UserAlertHandlers& Handlers() {
    static UserAlertHandlers handlers;
    return handlers;
}

std::function<DialogButton(const MessageDialogRequest&)>& DialogHandler() {
    static std::function<DialogButton(const MessageDialogRequest&)> handler;
    return handler;
}

} // namespace

void SetMessageDialogHandler(std::function<DialogButton(const MessageDialogRequest&)> handler) {
    DialogHandler() = std::move(handler);
}

void SetUserAlertHandlers(UserAlertHandlers handlers) {
    Handlers() = std::move(handlers);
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
    // With no handler to ask, the caller gets the same answer as from a user who cancels.
    return DialogButton::Cancel;
}
