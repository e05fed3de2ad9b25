#include "state/HolidayClass.h"

#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "state/Globals.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

// Bounds on what one file or record can add; anything beyond is read and dropped.
constexpr std::size_t kMaxTextEntries = 10000;
constexpr std::size_t kMaxBinaryEntries = 10000;

constexpr std::string_view kHeader = "Velquin Holidays";
// The comment line that states the last year of the dated entries, before the year.
constexpr std::string_view kDatedUntil = "// dated entries until ";
// The years a stated end can name.
constexpr int32_t kFirstStatedYear = 1;
constexpr int32_t kLastStatedYear = 9999;
constexpr std::string_view kLineEnd = "\r\n";

char LowerAscii(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    return found != text.end() || part.empty();
}

// Splits the whole text at CR LF, LF or CR. A text ending in a line end yields no empty last
// line; an empty text yields none.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Field k (from 1) of a tab-separated line; empty beyond the last field.
std::string_view Field(std::string_view line, int k) {
    std::size_t start = 0;
    for (int i = 1; i < k; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            return {};
        }
        start = tab + 1;
    }
    const std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
}

// The decimal number at the start of the text, truncated toward zero; 0 when the text does not
// start with a number. Values beyond 32 bits are held at the nearest end of the range.
int32_t ReadNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits and a point may start a number; this also keeps "inf" and "nan" out.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
        return 0;
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::max();
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0;
    }
    value = std::trunc(negative ? -value : value);
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

bool ValidEntry(int32_t month, int32_t day, int32_t schedule) {
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && schedule >= 0 && schedule <= 8;
}

// Reads the whole stream; a stream that fails other than by reaching its end is an
// input/output failure for the caller.
std::string ReadAll(std::istream& in) {
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.eof()) {
            break;
        }
    }
    if (in.bad()) {
        throw std::ios_base::failure("the holidays file could not be read");
    }
    return text;
}

} // namespace

int32_t HolidayClass::LastDatedYear() const {
    if (datedUntil != 0) {
        return datedUntil;
    }
    int32_t last = 0;
    for (const MyDateClass& entry : dateList) {
        if (entry.year != 0 && entry.schedule != MyDateClass::kSpecificDate) {
            last = std::max(last, entry.year);
        }
    }
    return last;
}

void HolidayClass::Init() {
    numDays = 0;
    datedUntil = 0;
    dateList.clear();
    for (std::size_t n = 0; n < gMonthNames.size(); ++n) {
        monthName[n] = gMonthNames[n];
    }
}

bool HolidayClass::Read(std::istream& in) {
    const std::string text = ReadAll(in);
    dateList.clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::string_view header = lines.empty() ? std::string_view() : lines.front();
    if (!ContainsIgnoringCase(header, kHeader)) {
        Beep();
        ShowMessage("The Velquin holidays file appears to be damaged. '" + std::string(header) +
                    "' " + std::to_string(-1));
        numDays = static_cast<int32_t>(dateList.size());
        return false;
    }

    // Parsed into staging copies so that a failure part-way leaves the list as it was.
    std::vector<MyDateClass> entries;
    std::array<std::string, 14> names = monthName;
    int32_t statedUntil = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with("//")) {
            if (line.size() > kDatedUntil.size() &&
                ContainsIgnoringCase(line.substr(0, kDatedUntil.size()), kDatedUntil)) {
                const int32_t year = ReadNumber(line.substr(kDatedUntil.size()));
                if (year >= kFirstStatedYear && year <= kLastStatedYear) {
                    statedUntil = year;
                }
            }
            continue;
        }
        const std::string_view first = Field(line, 1);
        if (!first.empty() && LowerAscii(first.front()) == 'm') {
            std::string digits;
            for (char c : first) {
                if (LowerAscii(c) != 'm') {
                    digits += c;
                }
            }
            const int32_t n = ReadNumber(digits);
            const std::string_view name = Field(line, 2);
            if (n >= 1 && n <= 12 && !name.empty()) {
                names[static_cast<std::size_t>(n)] = std::string(name);
            }
            continue;
        }
        MyDateClass entry;
        entry.year = ReadNumber(first);
        entry.month = ReadNumber(Field(line, 2));
        entry.day = ReadNumber(Field(line, 3));
        entry.schedule = ReadNumber(Field(line, 4));
        entry.enabled = ReadNumber(Field(line, 5));
        entry.name = std::string(Field(line, 6));
        entry.comment = std::string(Field(line, 7));
        if (ValidEntry(entry.month, entry.day, entry.schedule) &&
            entries.size() < kMaxTextEntries) {
            entries.push_back(std::move(entry));
        }
    }
    dateList = std::move(entries);
    monthName = std::move(names);
    datedUntil = statedUntil;
    numDays = static_cast<int32_t>(dateList.size());
    return true;
}

void HolidayClass::Write(std::ostream& out) const {
    const auto line = [&out](std::string_view text) { out << text << kLineEnd; };
    line(kHeader);
    line("// lines like this one beginning with double slashes are comments");
    line("// localized month names: <keyword> <tab> MONTHNAME");
    for (int n = 1; n <= 12; ++n) {
        out << 'm' << std::to_string(n) << '\t' << monthName[static_cast<std::size_t>(n)]
            << kLineEnd;
    }
    line("// the basic form of each tab delimited holiday entry line is:");
    line("// YEAR <tab> MONTH <tab> DAY <tab> MODIFIER <tab> CLOSED <tab> NAME <tab> COMMENT <cr>");
    line("//");
    line("// if YEAR=0 then the holiday occurs on this date every year");
    line("// if MODIFIER=0 then MONTH & DAY represent an absolute date");
    line("// if MODIFIER<>0 then DAY encodes the nth WEEKDAY of MONTH and MODIFIER=WEEKDAY");
    line("// where WEEKDAY = (Sunday=1,Monday=2,...,Saturday=7) and n =5 is the last weekday of a "
         "month");
    line("// e.g. 0\t11\t4\t5\t1\trepresents the 4th thursday in Nov every year");
    line("// if CLOSED=0 this holiday is disabled");
    line("// if CLOSED=1 the RadOnc dept is closed for patient treatments");
    line("// if CLOSED=2 the RadOnc dept is open for patient treatments");
    line("//");
    line("// data begins here:");
    // std::to_string does not follow a stream's locale, so no digit grouping creeps in.
    for (const MyDateClass& entry : dateList) {
        out << std::to_string(entry.year) << '\t' << std::to_string(entry.month) << '\t'
            << std::to_string(entry.day) << '\t' << std::to_string(entry.schedule) << '\t'
            << std::to_string(entry.enabled) << '\t' << entry.name << '\t' << entry.comment
            << kLineEnd;
    }
    if (datedUntil >= kFirstStatedYear && datedUntil <= kLastStatedYear) {
        out << kDatedUntil << std::to_string(datedUntil) << kLineEnd;
    }
}

void HolidayClass::WriteBinary(BinaryStream& out) const {
    const auto isUserDate = [](const MyDateClass& entry) {
        return entry.schedule == MyDateClass::kSpecificDate;
    };
    const auto count = std::count_if(dateList.begin(), dateList.end(), isUserDate);
    out.WriteInt32(
        static_cast<int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<int32_t>::max())));
    for (const MyDateClass& entry : dateList) {
        if (!isUserDate(entry)) {
            continue;
        }
        out.WriteInt32(entry.year);
        out.WriteInt32(entry.month);
        out.WriteInt32(entry.day);
        out.WriteInt32(entry.schedule);
        out.WriteInt32(entry.enabled);
        out.WriteText(entry.name); // cut to 255 bytes at a character boundary
        out.WriteText(entry.comment);
    }
}

void HolidayClass::ReadBinary(BinaryStream& in, int64_t version) {
    const int32_t count = in.ReadInt32();
    // Every date takes at least 18 bytes, so a count larger than the stream ends in a read
    // failure before the loop gets long; the dates are applied only when all were read.
    std::vector<MyDateClass> entries;
    for (int32_t i = 0; i < count; ++i) {
        MyDateClass entry;
        entry.year = version > 108 ? in.ReadInt32() : 0;
        entry.month = in.ReadInt32();
        entry.day = in.ReadInt32();
        entry.schedule = in.ReadInt32();
        entry.enabled = in.ReadInt32();
        entry.name = in.ReadText();
        entry.comment = in.ReadText();
        if (entry.month >= 1 && entry.month <= 12 && entry.day >= 1 && entry.day <= 31 &&
            entry.schedule == MyDateClass::kSpecificDate && entries.size() < kMaxBinaryEntries) {
            entries.push_back(std::move(entry));
        }
    }
    dateList.insert(dateList.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}
