#pragma once

#include <cstdint>

// Days from 1970-01-01 of a proleptic Gregorian date (month 1 to 12, day 1 to 31): negative
// before 1970. The schedule's day arithmetic, the gaps between courses and the weekdays of the
// date picker all count days with it. Exact for any year an int64_t day count holds.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    // Years counted from March 1 of year 0, in eras of 400 years (146097 days).
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
