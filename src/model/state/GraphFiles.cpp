#include "state/GraphFiles.h"

#include "state/Globals.h"
#include "state/NumericParsers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

constexpr size_t kMaxLine = 64 * 1024;

// One line without its CR LF or LF; false at the end of the stream.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    if (!in.good()) {
        return false;
    }
    char c = 0;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < kMaxLine) {
            line.push_back(c);
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return any;
}

// The decimal number that text begins with, as strtod reads one in the "C" locale but in every
// locale: an optional sign, digits with at most one point, an optional exponent. Returns the
// characters read, 0 when text does not begin with such a number or it is beyond a double's
// range. Hexadecimal forms, "inf" and "nan" are no number: they read as 0 or nothing.
std::size_t ReadDecimal(std::string_view text, double& value) {
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // from_chars takes a minus of its own, so a second sign would slip through.
    if (sign < text.size() && (text[sign] == '+' || text[sign] == '-')) {
        return 0;
    }
    double parsed = 0;
    const char* last = text.data() + text.size();
    const std::from_chars_result result =
        std::from_chars(text.data() + sign, last, parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed)) {
        return 0;
    }
    value = sign == 1 && text[0] == '-' ? -parsed : parsed;
    return static_cast<std::size_t>(result.ptr - text.data());
}

// The decimal number at the start of text (after blanks), 0 when there is none or it is not
// finite.
double LeadingNumber(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    double value = 0;
    return ReadDecimal(std::string_view(text).substr(first), value) > 0 ? value : 0;
}

int32_t TruncatedInt32(double value) {
    const double t = std::trunc(value);
    return static_cast<int32_t>(std::clamp(t, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}

// A field that is a decimal number as a whole (blanks around it allowed), finite.
bool WholeNumber(const std::string& field, double& value) {
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const size_t last = field.find_last_not_of(" \t");
    const std::string core = field.substr(first, last - first + 1);
    for (char c : core) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E')) {
            return false;
        }
    }
    double v = 0;
    if (ReadDecimal(core, v) != core.size()) {
        return false;
    }
    value = v;
    return true;
}

// A number of a picture settings file: a plain decimal ("0.0001", "-12", ".5"), or one with
// a decimal exponent ("1e-04", "1e+05", "2.5E-3") as earlier versions of the program wrote the
// destination values. False for anything else, and for a value that is not finite.
bool ReadSettingsNumber(std::string_view text, double& value) {
    if (ParseDouble(text, value)) {
        return true;
    }
    const size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos || !IsNumericText(text.substr(0, e))) {
        return false;
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
    }
    if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    double parsed = 0;
    const char* last = text.data() + text.size();
    const std::from_chars_result result =
        std::from_chars(text.data(), last, parsed, std::chars_format::scientific);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

// The values the graph settings dialog's placement fields take, in file order: source left and
// top any whole number within 32 bits, source width and height at least 1, destination width
// and height above 0, destination left and top any; decimals within 1e9 either way.
bool PlacementValueTaken(int index, double value) {
    constexpr double kLargestWhole = 2147483647.0;
    constexpr double kLargestDecimal = 1e9;
    if (!std::isfinite(value)) {
        return false;
    }
    switch (index) {
    case 0:
    case 1:
        return std::fabs(value) <= kLargestWhole;
    case 2:
    case 3:
        return value >= 1 && value <= kLargestWhole;
    case 4:
    case 5:
        return value > 0 && value <= kLargestDecimal;
    default:
        return std::fabs(value) <= kLargestDecimal;
    }
}

} // namespace

PictureSettings CurrentPictureSettings() {
    return gGraph.picture;
}

void ApplyPictureSettings(const PictureSettings& s) {
    gGraph.picture = s;
}

std::string PictureSettingsText(const PictureSettings& s, const std::string& pictureName) {
    auto real = [](double v) {
        // The shortest plain decimal that reads back as the same double, never an exponent:
        // 0.0001, not 1e-04. The longest, the smallest subnormal, takes 326 characters.
        char buffer[512];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer,
                                          std::isfinite(v) ? v : 0.0, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    };
    const std::string eol = "\r\n";
    std::string text = "VelquinPictureSettings" + eol;
    text += (pictureName.empty() ? std::string("Unknown") : pictureName) + eol;
    for (int32_t v : {s.srcLeft, s.srcTop, s.srcWidth, s.srcHeight}) {
        text += std::to_string(v) + eol;
    }
    for (double v : {s.destWidth, s.destHeight, s.destLeft, s.destTop}) {
        text += real(v) + eol;
    }
    return text;
}

PictureSettings ParsePictureSettings(std::istream& in) {
    std::string line;
    std::vector<double> values;
    for (int i = 0; i < 10; ++i) {
        const bool read = ReadLine(in, line);
        if (i >= 2) {
            values.push_back(read ? LeadingNumber(line) : 0.0);
        }
    }
    PictureSettings s;
    s.srcLeft = TruncatedInt32(values[0]);
    s.srcTop = TruncatedInt32(values[1]);
    s.srcWidth = TruncatedInt32(values[2]);
    s.srcHeight = TruncatedInt32(values[3]);
    s.destWidth = values[4];
    s.destHeight = values[5];
    s.destLeft = values[6];
    s.destTop = values[7];
    return s;
}

std::string PictureSettingsFileName(const std::string& pictureName) {
    return (pictureName.empty() ? std::string("Unknown") : pictureName) +
           "_VelquinPictureSettings.txt";
}

DataPoints ParseDataPoints(std::istream& in) {
    DataPoints points;
    std::string line;
    while (points.doses.size() < kMaxDataPoints && ReadLine(in, line)) {
        if (line.rfind("//", 0) == 0) {
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const size_t tab2 = line.find('\t', tab + 1);
        const std::string first = line.substr(0, tab);
        const std::string second =
            line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        double dose = 0;
        double fraction = 0;
        if (!WholeNumber(first, dose) || !WholeNumber(second, fraction)) {
            continue;
        }
        points.doses.push_back(dose);
        points.fractions.push_back(fraction);
    }
    return points;
}

std::string DataPointsLoadedText(size_t count) {
    return std::to_string(count) + " (x,y) data pairs were loaded";
}

bool ParseCheckedPictureSettings(const std::string& text, PictureSettings& settings,
                                 std::string& why) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (lines.size() < 10 && std::getline(in, line)) {
        lines.push_back(Trimmed(line));
    }
    if (lines.empty() || lines[0] != "VelquinPictureSettings") {
        why = "it does not begin with VelquinPictureSettings";
        return false;
    }
    if (lines.size() < 10) {
        why = "it holds " + std::to_string(lines.size() < 2 ? 0 : lines.size() - 2) +
              " of the 8 placement values";
        return false;
    }
    static const char* const names[] = {
        "source left",       "source top",         "source width",     "source height",
        "destination width", "destination height", "destination left", "destination top"};
    double values[8] = {};
    for (int i = 0; i < 8; ++i) {
        const std::string& v = lines[std::size_t(i) + 2];
        double number = 0;
        const bool whole = i < 4;
        if (!ReadSettingsNumber(v, number) ||
            (whole &&
             (number != std::trunc(number) || number < std::numeric_limits<int32_t>::min() ||
              number > std::numeric_limits<int32_t>::max()))) {
            why = std::string("its ") + names[i] + " \"" + v + "\" is not " +
                  (whole ? "a whole number" : "a number");
            return false;
        }
        // The same values the dialog's field takes, no others.
        if (!PlacementValueTaken(i, number)) {
            why = std::string("its ") + names[i] + " \"" + v + "\" is outside what the " +
                  names[i] + " field takes";
            return false;
        }
        values[i] = number;
    }
    PictureSettings s;
    s.srcLeft = static_cast<int32_t>(values[0]);
    s.srcTop = static_cast<int32_t>(values[1]);
    s.srcWidth = static_cast<int32_t>(values[2]);
    s.srcHeight = static_cast<int32_t>(values[3]);
    s.destWidth = values[4];
    s.destHeight = values[5];
    s.destLeft = values[6];
    s.destTop = values[7];
    settings = s;
    return true;
}
