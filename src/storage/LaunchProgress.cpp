#include "storage/LaunchProgress.h"

#include <algorithm>
#include <cmath>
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

std::string TimeLeftText(double seconds) {
    if (!(seconds < 1e9)) {
        // Not a number, or no end in sight: as long as the largest the line says.
        seconds = 1e9;
    }
    const double whole = std::max(1.0, std::ceil(seconds));
    if (whole < 100) {
        return std::to_string(static_cast<long long>(whole)) + " s left";
    }
    return std::to_string(static_cast<long long>(std::ceil(whole / 60))) + " min left";
}
