#include "storage/LaunchProgress.h"

#include <utility>

namespace {

LaunchProgressHandlers& Handlers() {
    static LaunchProgressHandlers handlers;
    return handlers;
}

} // namespace

void SetLaunchProgressHandlers(LaunchProgressHandlers handlers) {
    Handlers() = std::move(handlers);
}

void ShowLaunchProgress(const std::string& text, bool onlyWhileVisible) {
    const LaunchProgressHandlers& handlers = Handlers();
    if (!handlers.message) {
        return;
    }
    if (onlyWhileVisible && !(handlers.visible && handlers.visible())) {
        return;
    }
    handlers.message(text);
}
