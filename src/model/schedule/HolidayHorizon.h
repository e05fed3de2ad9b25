#pragma once

#include <array>
#include <cstdint>
#include <string>

class HolidayClass;
struct Plan;

// Where a holiday set's dated entries end, and a saved plan's dates against those laid now.
//
// A set lists its moving holidays (Good Friday, Victoria Day) and the observed days of holidays
// that fall on a weekend as dated entries, year by year, up to a last year
// (HolidayClass::LastDatedYear); after it those days are treated as working days. A plan, a
// calendar month or a printed schedule that reaches past that year says so in words.

// The words for a schedule that reaches lastYearReached under the holiday set setName whose
// rules are rules: "The holiday set Canada lists its moving holidays only until 2051: days
// after that may be laid on holidays." when lastYearReached lies after the set's last dated year;
// empty otherwise, and always for a set of every-year rules alone.
std::string HolidayHorizonWarning(const std::string& setName, const HolidayClass& rules,
                                  int32_t lastYearReached);

// The latest local year an included course of plan reaches: its end date or its last dated
// fraction, whichever is later; 0 when the plan includes no course.
int32_t LastYearOfCourses(const Plan& plan);

// The start and end dates each course slot of a plan was saved with, taken before it is laid
// again on opening.
struct SavedCourseDates {
    struct Course {
        bool include = false;
        double start = 0; // seconds since 1970
        double end = 0;
        // Whether the end is the one its start and its days give (the course was laid when the
        // plan was saved); a plan made without laying its courses holds no days to compare.
        bool laid = false;
    };
    std::array<Course, 8> courses{};

    static SavedCourseDates Of(const Plan& plan);
};

// The notice, told once on opening a plan, of every included course saved laid that is now laid
// to another start or end day (local days) than saved: "Course #1 now ends Tue 6 Jul 2027, not
// Mon 5 Jul 2027: the holiday set USA closes 5 Jul 2027." The days named as closed are those
// the set's rules close on the course's treatment weekdays within the span it was saved with;
// a course that now ends earlier is told that the set now keeps open a day it closed when the
// plan was saved, and one whose start moved that its days are laid under the set as it is now.
// A last line says the plan is marked changed. Empty when nothing moved. The dates are written
// in English whatever the locale, as the program's sentences are.
std::string MovedCourseDatesNotice(const SavedCourseDates& saved, const Plan& laid,
                                   const std::string& setName, const HolidayClass& rules);
