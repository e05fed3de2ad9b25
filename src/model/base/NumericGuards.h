#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Guards shared by the model formulas: no result they hand out is NaN or infinite, and no
// double reaches an integer unless it is finite and in range.

inline double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The nearest value of int32_t: values beyond its range give its nearest end.
inline int32_t ClampToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// A count that can only be 0 or more (a page number, a page count) as int32_t: a negative value
// gives 0, one beyond the range its largest value.
inline int32_t ClampToCountInt32(int64_t value) {
    return value < 0 ? 0 : ClampToInt32(value);
}

// Truncates toward zero (2.9 gives 2, -2.9 gives -2); a non-finite value gives 0 and values
// beyond the range of int32_t give its nearest end.
inline int32_t TruncateToInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(whole);
}

// Rounds halves up (2.5 gives 3, -2.5 gives -2); a non-finite value gives 0 and values beyond
// the range of int32_t give its nearest end.
inline int32_t RoundHalfUpToInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double rounded = std::floor(value + 0.5);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}
