#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The launch window belongs to the user interface; the database layer writes its progress lines
// through these handlers, which the launch window installs. Without handlers nothing is shown.
struct LaunchProgressHandlers {
    std::function<bool()> visible;
    // Writes the text into the launch window's message line and repaints the window at once.
    std::function<void(const std::string&)> message;
};
void SetLaunchProgressHandlers(LaunchProgressHandlers handlers);

// Shows text in the launch window; with onlyWhileVisible, only while that window is visible.
void ShowLaunchProgress(const std::string& text, bool onlyWhileVisible);

// "9 s left", "3 min left": how long a step of start-up still takes, as the launch window says
// it. Whole seconds rounded up, at least 1; whole minutes, rounded up, from 100 s.
std::string TimeLeftText(double seconds);

// The clock that the steps of start-up time themselves by, in nanoseconds from any fixed moment;
// the steady clock without one. Empty: the steady clock again.
void SetLaunchClock(std::function<int64_t()> nanoseconds);
int64_t LaunchClockNanoseconds();
