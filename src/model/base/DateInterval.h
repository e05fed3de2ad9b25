#pragma once

#include <cstdint>

// A span of calendar and clock components, added to a DateTime component by component.
struct DateInterval {
    int64_t years = 0;
    int64_t months = 0;
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
};
