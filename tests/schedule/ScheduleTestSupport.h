#pragma once

#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Every schedule test starts from the program's start-up state, without holidays.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }
};

// Seconds since 1970 of that local day at noon.
inline double Noon(int64_t year, int64_t month, int64_t day) {
    return MakeDate(year, month, day).SecondsFrom1970();
}

// "YYYY-MM-DD" of the local day of an instant; "none" for 0 (no date).
inline std::string Ymd(double seconds) {
    if (seconds == 0) {
        return "none";
    }
    const LocalDay day = LocalDay::Of(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

// A weekday mask written Sunday to Saturday, 'x' for a treatment day: "-xxxxx-" is Monday to
// Friday.
inline void SetWeek(RegimenClass& course, const std::string& week) {
    for (std::size_t i = 0; i < 7; ++i) {
        course.dayEnabled[i] = week.at(i) == 'x';
    }
    course.numEnabledDays = course.CalcEnabledDays();
}

// A course of the program's own defaults, treated on week (daysPerWeek a week).
inline RegimenClass MakeCourse(const std::string& week = "-xxxxx-", int32_t daysPerWeek = 5) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    SetWeek(course, week);
    course.TxDaysPerWk = daysPerWeek;
    return course;
}

inline MyDateClass Entry(int32_t year, int32_t month, int32_t day, int32_t schedule, int32_t closed,
                         const std::string& name = "holiday") {
    MyDateClass entry;
    entry.year = year;
    entry.month = month;
    entry.day = day;
    entry.schedule = schedule;
    entry.enabled = closed;
    entry.name = name;
    return entry;
}
