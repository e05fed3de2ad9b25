/*
 * Checks the chosen font family and size index, falling back to fixed values when either is
 * unusable.
 */
#include "schedule/CalendarFont.h"

#include "state/FontExists.h"
#include "state/FontSizes.h"

namespace {

constexpr int32_t kStandardSize = 10;

} // namespace

std::string GetCalendarFontName(const std::string& chosen) {
    return FontExists(chosen) ? chosen : std::string("System");
}

int32_t GetCalendarFontSize(int64_t sizeIndex) {
    // A damaged plan document can hold any index.
    if (sizeIndex <= 0 || sizeIndex >= static_cast<int64_t>(kLabelSizes.size())) {
        return kStandardSize;
    }
    const int64_t size = kLabelSizes[static_cast<std::size_t>(sizeIndex)];
    // A table entry outside 1 to 1000 also gives 10, so the narrowing cast cannot overflow.
    return size > 0 && size <= 1000 ? static_cast<int32_t>(size) : kStandardSize;
}
