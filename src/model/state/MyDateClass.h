#pragma once

#include <cstdint>
#include <string>

// One holiday entry: a fixed date, the n-th weekday of a month, or one date a user closed for a
// plan. The codes are stored unchecked; the readers drop out-of-range entries before they reach
// a list.
class MyDateClass {
public:
    // Kinds of entry held in schedule (1 to 7 are weekday rules, the weekday number itself).
    static constexpr int32_t kFixedDate = 0;
    static constexpr int32_t kSpecificDate = 8;
    // Closed codes held in enabled.
    static constexpr int32_t kOff = 0;
    static constexpr int32_t kClosed = 1;
    static constexpr int32_t kOpen = 2;

    // 1 January to 12 December.
    int32_t month = 0;
    // Day of the month for schedule 0 and 8; for 1 to 7 which occurrence (5 = the last one).
    int32_t day = 0;
    // 0 fixed date, 1 to 7 weekday rule (1 Sunday .. 7 Saturday), 8 a plan's closed date.
    int32_t schedule = 0;
    std::string comment;
    std::string name;
    // 0 switched off, 1 closed for treatment, 2 open for treatment.
    int32_t enabled = 0;
    // 0 every year, else the only year in which the entry applies.
    int32_t year = 0;

    // Clears year, month and day and closes the entry; schedule and the texts are kept.
    void Init();

    friend bool operator==(const MyDateClass&, const MyDateClass&) = default;
};
