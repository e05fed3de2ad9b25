#pragma once

#include <functional>

class QObject;
class QTimer;

// The run's one timer, owned by the application object. It ticks once as soon as start-up is
// over (so that what a message of start-up held up runs at once) and then every minute: each tick runs the minute task, and the first tick of a new local hour runs the
// hourly task before it. While the preferences dialog is open a tick runs neither; an hour
// change seen then is run by the next tick. The patient database installs both tasks; closing
// its window stops neither.

// Replaces both tasks; an empty task is skipped.
void SetMinuteTasks(std::function<void()> everyMinute, std::function<void()> everyHour);
// Starts the timer as a child of owner (once; later calls return the running timer).
QTimer* StartMinuteTimer(QObject* owner);
// One tick, as the timer runs it; tests call it with their own clock.
void RunMinuteTick();
// Forgets the hour of the last tick, so the next tick starts counting afresh; for tests.
void ResetMinuteTicks();
