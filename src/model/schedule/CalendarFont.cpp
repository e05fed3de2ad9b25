#include "schedule/CalendarFont.h"

#include "state/FontExists.h"
#include "state/FontSizes.h"
#include "state/Globals.h"

namespace {

constexpr int32_t kStandardSize = 10;

} // namespace

std::string GetCalendarFontName() {
    return FontExists(gCalendarFontName) ? gCalendarFontName : std::string("System");
}

int32_t GetCalendarFontSize() {
    // A damaged plan document can hold any index.
    if (gCalendarFontSize <= 0 || gCalendarFontSize >= static_cast<int64_t>(kLabelSizes.size())) {
        return kStandardSize;
    }
    const int64_t size = kLabelSizes[static_cast<std::size_t>(gCalendarFontSize)];
    return size > 0 && size <= 1000 ? static_cast<int32_t>(size) : kStandardSize;
}
