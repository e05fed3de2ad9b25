#pragma once

#include <cstdint>
#include <string>

// Font family of the course calendar: gCalendarFontName when that font is installed, else
// "System".
std::string GetCalendarFontName();
// Font size in points of the course calendar from the size-menu index gCalendarFontSize: 10
// for "Standard" (index 0) and for an index outside the menu, else that element of kLabelSizes.
int32_t GetCalendarFontSize();
