#include "state/ToleranceClass.h"

#include "base/BinaryStream.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

// A number with exactly `decimals` decimals, no leading zeros or padding (none before the point
// either: ".25"), "." as the point in every locale. Non-finite values are written as 0 so that a
// saved file never holds "nan" or "inf".
std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    // The largest double has 309 whole digits.
    char buffer[400];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) {
        return "0";
    }
    std::string text(buffer, written.ptr);
    // A small negative value rounds to "-0.00"; write it as zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    // A whole part of zero is written as nothing, the form of every tolerance file: 0.35 with
    // four decimals is ".3500", zero with one ".0". A reader takes either form.
    const std::size_t zero = text.front() == '-' ? 1 : 0;
    if (decimals > 0 && text.compare(zero, 2, "0.") == 0) {
        text.erase(zero, 1);
    }
    return text;
}

std::string Join(const std::array<std::string, 21>& fields) {
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) {
        line += '\t';
        line += fields[i];
    }
    return line;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

constexpr std::string_view kLineEnd = "\n"; // as the shipped tolerance file

} // namespace

std::string ToleranceClass::ItemLine(int64_t n) const {
    return Join({
        "item" + std::to_string(n),
        organ,
        FormatFixed(abRatio, 2),
        FormatFixed(alpha[0], 4),
        FormatFixed(alpha[1], 4),
        FormatFixed(alpha[2], 4),
        FormatFixed(TD5_5[0] * 0.01, 3),
        FormatFixed(TD5_5[1] * 0.01, 3),
        FormatFixed(TD5_5[2] * 0.01, 3),
        FormatFixed(TD50_5[0] * 0.01, 3),
        FormatFixed(TD50_5[1] * 0.01, 3),
        FormatFixed(TD50_5[2] * 0.01, 3),
        FormatFixed(LateRepair, 2),
        Flag(useLateRepair),
        FormatFixed(DT, 2),
        FormatFixed(DTk, 4),
        FormatFixed(unused1, 1),
        FormatFixed(unused2, 1),
        FormatFixed(unused3, 1),
        FormatFixed(unused4, 1),
        endpoint,
    });
}

std::string ToleranceClass::CommentLine(int64_t n) const {
    return Join({
        "*item" + std::to_string(n),
        organ,
        "na",
        "na",
        "na",
        "na",
        TD5_comment[0],
        TD5_comment[1],
        TD5_comment[2],
        TD50_comment[0],
        TD50_comment[1],
        TD50_comment[2],
        FormatFixed(LateRepair, 2),
        Flag(useLateRepair),
        FormatFixed(DT, 2),
        FormatFixed(DTk, 3),
        FormatFixed(unused1, 1),
        FormatFixed(unused2, 1),
        FormatFixed(unused3, 1),
        FormatFixed(unused4, 1),
        endpoint,
    });
}

void ToleranceClass::Write(std::ostream& stream, int64_t n) const {
    stream << ItemLine(n) << kLineEnd;
}

void ToleranceClass::Read(BinaryStream& /*stream*/) {}

void ToleranceClass::WriteComments(std::ostream& stream, int64_t n) const {
    stream << CommentLine(n) << kLineEnd;
}

void ToleranceClass::WriteLines(std::ostream& stream, int64_t n) const {
    Write(stream, n);
    if (HasCustomLabels()) {
        WriteComments(stream, n);
    }
}

const std::array<std::string, 3>& ToleranceClass::DefaultLabels() {
    static const std::array<std::string, 3> labels = {"1/3", "2/3", "Whole"};
    return labels;
}

bool ToleranceClass::HasCustomLabels() const {
    // Compared exactly: a label that differs only in letter case is still the user's text.
    for (std::size_t i = 0; i < 3; ++i) {
        if (TD5_comment[i] != DefaultLabels()[i] || TD50_comment[i] != DefaultLabels()[i]) {
            return true;
        }
    }
    return false;
}

int32_t ToleranceVolumeIndex(int32_t column) {
    switch (column) {
    case 5:
    case 8:
        return 0;
    case 6:
    case 9:
        return 1;
    default:
        return 2;
    }
}

double GetToleranceValue(const ToleranceClass* row, int32_t column) {
    if (row == nullptr) {
        return 0;
    }
    const double value = row->alpha[static_cast<std::size_t>(ToleranceVolumeIndex(column))];
    return std::isfinite(value) ? value : 0;
}

void SetToleranceValue(ToleranceClass* row, double value, int32_t column) {
    if (row == nullptr) {
        return;
    }
    if (std::isnan(value) || value < 0) {
        value = 0;
    } else if (value > 100) {
        value = 100;
    }
    row->alpha[static_cast<std::size_t>(ToleranceVolumeIndex(column))] = value;
}
