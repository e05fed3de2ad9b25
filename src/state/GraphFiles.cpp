/*
 * Converts picture placement settings to and from a ten-line text and reads dose and fraction
 * pairs from tab-separated text. The settings pass from the gPic variables into a PictureSettings,
 * then to text, and back the same way; parsing leaves the variables alone until
 * ApplyPictureSettings is called. Both parsers share ReadLine but treat bad input differently: a
 * bad settings line counts as 0 because its position carries the meaning, while a bad data line is
 * skipped.
 */
#include "state/GraphFiles.h"

#include "state/Globals.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Limits the memory one line can take, here 65536 characters.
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
        // Characters past the limit are still read, only not kept, so the next call starts at the
        // next real line and not in the middle of this one.
        if (line.size() < kMaxLine) {
            line.push_back(c);
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // An empty line still counts as read because its LF was seen, and so does a last line without
    // LF. Only a call that gets no character at all returns false.
    return any;
}

// The decimal number at the start of text (after blanks), 0 when there is none or it is not
// finite.
double LeadingNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Trailing text is allowed: "12.5 cm" gives 12.5.
    if (end == begin || !std::isfinite(value)) {
        return 0;
    }
    // strtod also takes "inf", "nan" and hexadecimal forms; only decimal numbers count.
    for (const char* p = begin; p < end; ++p) {
        if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') {
            return 0;
        }
    }
    return value;
}

// Drops the fraction toward zero and limits the result to the int32_t range, since casting a
// double outside it is undefined. 3e9 becomes 2147483647 and -2.7 becomes -2. The value must not
// be NaN, which clamp would let through; LeadingNumber returns only finite values.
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
    // Keeps "inf", "nan" and hexadecimal forms away from strtod, which would accept them.
    for (char c : core) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E')) {
            return false;
        }
    }
    char* end = nullptr;
    const double v = std::strtod(core.c_str(), &end);
    // The character test alone would pass "1.2.3"; strtod stops after "1.2", so the end does not
    // match and the field is refused. The caller's value is then left as it was.
    if (end != core.c_str() + core.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

// A new field must be added here, in ApplyPictureSettings, and at the same position in both
// PictureSettingsText and ParsePictureSettings.
PictureSettings CurrentPictureSettings() {
    PictureSettings s;
    s.srcLeft = gPicSrcLeft;
    s.srcTop = gPicSrcTop;
    s.srcWidth = gPicSrcWidth;
    s.srcHeight = gPicSrcHeight;
    s.destLeft = gPicDestLeft;
    s.destTop = gPicDestTop;
    s.destWidth = gPicDestWidth;
    s.destHeight = gPicDestHeight;
    return s;
}

void ApplyPictureSettings(const PictureSettings& s) {
    gPicSrcLeft = s.srcLeft;
    gPicSrcTop = s.srcTop;
    gPicSrcWidth = s.srcWidth;
    gPicSrcHeight = s.srcHeight;
    gPicDestLeft = s.destLeft;
    gPicDestTop = s.destTop;
    gPicDestWidth = s.destWidth;
    gPicDestHeight = s.destHeight;
}

std::string PictureSettingsText(const PictureSettings& s, const std::string& pictureName) {
    auto real = [](double v) {
        // The shortest text that reads back as the same double.
        char buffer[64];
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        // A value that is not finite is written as 0.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(v) ? v : 0.0);
        return std::string(buffer, result.ptr);
    };
    const std::string eol = "\r\n";
    std::string text = "VelquinPictureSettings" + eol;
    text += (pictureName.empty() ? std::string("Unknown") : pictureName) + eol;
    for (int32_t v : {s.srcLeft, s.srcTop, s.srcWidth, s.srcHeight}) {
        text += std::to_string(v) + eol;
    }
    // Size comes before position here, unlike in the source rectangle above. ParsePictureSettings
    // relies on this order, as the lines carry no labels.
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
    // The limit is tested before reading, so a full list takes no further line from the stream.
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
        // A third column is cut off: "200", "0.5" and "note" between tabs give the pair 200 and
        // 0.5.
        const std::string second =
            line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        double dose = 0;
        double fraction = 0;
        // Both fields must pass before either is stored, which keeps the two vectors equally long
        // and paired by index. A row of column titles is dropped here too.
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
