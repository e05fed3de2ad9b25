#include "hub/MinuteTimer.h"

#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "hub/WindowRegistry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace {

struct MinuteTasks {
    std::function<void()> everyMinute;
    std::function<void()> everyHour;
    // The local hour of the last tick (year, month, day and hour in one number); 0 before the
    // first.
    int64_t lastHour = 0;
    bool hourPending = false;
    QPointer<QTimer> timer;
};

MinuteTasks& Tasks() {
    static MinuteTasks tasks;
    return tasks;
}

} // namespace

void SetMinuteTasks(std::function<void()> everyMinute, std::function<void()> everyHour) {
    Tasks().everyMinute = std::move(everyMinute);
    Tasks().everyHour = std::move(everyHour);
}

QTimer* StartMinuteTimer(QObject* owner) {
    MinuteTasks& tasks = Tasks();
    if (!tasks.timer) {
        tasks.timer = new QTimer(owner);
        tasks.timer->setObjectName(QStringLiteral("MinuteTimer"));
        QObject::connect(tasks.timer, &QTimer::timeout, [] { RunMinuteTick(); });
        ResetMinuteTicks();
        tasks.timer->start(60 * 1000);
        // What start-up held up (a message waiting for its answer in the mailing's hour) runs as
        // soon as the event loop has the program back, not a minute later.
        QTimer::singleShot(0, tasks.timer, [] { RunMinuteTick(); });
    }
    return tasks.timer;
}

void ResetMinuteTicks() {
    Tasks().lastHour = 0;
    Tasks().hourPending = false;
}

void RunMinuteTick() {
    MinuteTasks& tasks = Tasks();
    // Exceptions never leave the timer's event.
    try {
        const DateTime now = DateTime::Now();
        const int64_t hour =
            ((now.Year() * 100 + now.Month()) * 100 + now.Day()) * 100 + now.Hour();
        if (tasks.lastHour != 0 && hour != tasks.lastHour) {
            tasks.hourPending = true;
        }
        tasks.lastHour = hour;
        if (WindowRegistry::IsVisible(AppWindow::Preferences)) {
            return;
        }
        if (tasks.hourPending) {
            tasks.hourPending = false;
            if (tasks.everyHour) {
                tasks.everyHour();
            }
        }
        if (tasks.everyMinute) {
            tasks.everyMinute();
        }
    } catch (const std::exception& failure) {
        ShowMessage(std::string("The timed work of Velquin failed: ") + failure.what());
    }
}
