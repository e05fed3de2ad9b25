/*
 * Holds the installed handlers and clock for start-up progress, and words the remaining time; an
 * unset message handler drops the text, an unset clock means the steady clock.
 */
#include "storage/LaunchProgress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// Built on first call, so a setter works even during another file's static initialization.
LaunchProgressHandlers& Handlers() {
    static LaunchProgressHandlers handlers;
    return handlers;
}

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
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
    // A missing visible handler counts as a hidden window.
    if (onlyWhileVisible && !(handlers.visible && handlers.visible())) {
        return;
    }
    handlers.message(text);
}

void SetLaunchClock(std::function<int64_t()> nanoseconds) {
    Clock() = std::move(nanoseconds);
}

int64_t LaunchClockNanoseconds() {
    if (const std::function<int64_t()>& clock = Clock()) {
        return clock();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string TimeLeftText(double seconds) {
    // Negated so that NaN, which fails every comparison, is caught before the integer casts.
    if (!(seconds < 1e9)) {
        // Not a number, or no end in sight: as long as the largest the line says.
        seconds = 1e9;
    }
    const double whole = std::max(1.0, std::ceil(seconds));
    // Tested after rounding up: 99.2 becomes 100 and reads "2 min left".
    if (whole < 100) {
        return std::to_string(static_cast<long long>(whole)) + " s left";
    }
    return std::to_string(static_cast<long long>(std::ceil(whole / 60))) + " min left";
}
