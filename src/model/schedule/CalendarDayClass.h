#pragma once

#include "base/Color.h"
#include "base/DateTime.h"

#include <array>
#include <cstdint>
#include <optional>

// One day square of the course calendar: where it is drawn, its colours, the day it shows,
// the colours of the courses treated that day and its holiday marks.
class CalendarDayClass {
public:
    static constexpr int kBandColors = 9;

    // The day shown, a noon date; absent until Init.
    std::optional<DateTime> d;
    int32_t n = 0;
    // Position and size in pixels within the month's drawing area.
    int32_t X = 0;
    int32_t Y = 0;
    int32_t width = 0;
    int32_t height = 0;
    Color fColor; // frame
    Color bColor; // background
    Color tColor; // day number
    // True when the square shows a day of the month being drawn.
    bool enabled = false;
    int32_t weekDay = 0; // column, 0 Sunday to 6 Saturday
    int32_t week = 0;    // row, 0 to 5
    // Bands shown from cColor[0]; the colours beyond keep whatever they held.
    int32_t cColorCount = 0;
    std::array<Color, kBandColors> cColor{};
    // Calendar code from GetHolidayCode.
    int32_t holiday = 0;
    // One of the plan's skip days.
    bool userHoliday = false;

    // Numbers the cell and shows today with one band and no holiday marks; colours are kept.
    void Init(int64_t cellNumber);
};
