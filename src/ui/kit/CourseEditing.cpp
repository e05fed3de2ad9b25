/*
 * Turns hours into days, then picks the unit and the decimals by size.
 */
#include "kit/CourseEditing.h"

#include "kit/ModelValues.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"

#include <cmath>
#include <cstddef>

QString HalfLifeText(double hours) {
    const double days = hours / 24;
    // NaN or infinite hours give an empty string.
    if (!std::isfinite(days)) {
        return {};
    }
    // 8766 hours are exactly 365.25 days and already show as years.
    if (days < 365.25) {
        return Fmt(days, "###.0") + QStringLiteral(" days");
    }
    const double years = days / 365.25;
    if (years < 10) {
        return Fmt(years, "###.000") + QStringLiteral(" years");
    }
    return Fmt(years, "####") + QStringLiteral(" years");
}
