#pragma once

#include <cstdint>
#include <string>

// Font family of the course calendar: the family chosen (the program hands gCalendarFontName)
// when that font is installed, else "System".
std::string GetCalendarFontName(const std::string& chosen);
// Font size in points of the course calendar from the size-menu index chosen (the program hands
// gCalendarFontSize): 10 for "Standard" (index 0) and for an index outside the menu, else that
// element of kLabelSizes.
int32_t GetCalendarFontSize(int64_t sizeIndex);
