#include "state/UserAlerts.h"

#include <utility>

namespace {

UserAlertHandlers& Handlers() {
    static UserAlertHandlers handlers;
    return handlers;
}

} // namespace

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
