/*
 * Resets a cell's number, date and marks, leaving position, size and enabled untouched.
 */
#include "schedule/CalendarDayClass.h"

#include "state/NoonDates.h"

void CalendarDayClass::Init(int64_t cellNumber) {
    n = static_cast<int32_t>(cellNumber);
    d = GetToday();
    cColorCount = 1;
    holiday = 0;
    userHoliday = false;
}
