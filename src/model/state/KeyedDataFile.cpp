/*
 * Reads tab-delimited key files and turns their fields into numbers. ReadKeyedDataFile fetches the
 * text, SplitKeyedDataText checks the header and cuts the lines, and GetKeyValue finds a line by
 * its key and lets KeyedFieldOfLine cut out the field. A failed lookup gives the text "0", which
 * the lenient conversions turn into 0, so callers cannot tell a missing field from a stored zero.
 * GetKeyValue searches only the window held in the globals gKeyLineStart and gKeyLineEnd, which
 * must fit the list at hand before it is called.
 */
#include "state/KeyedDataFile.h"

#include "base/UserAlerts.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Works on ASCII alone and does not depend on the locale, so the bytes of UTF-8 letters stay as
// they are.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Position just past the line end that starts at pos (CR LF, LF or CR).
std::size_t SkipLineEnd(const std::string& text, std::size_t pos) {
    // Taken singly, CR and LF would put an empty line after each line of a CR LF file. The caller
    // must pass the index of an existing character, as text[pos] is not checked.
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
        return pos + 2;
    }
    return pos + 1;
}

std::size_t FindLineEnd(const std::string& text, std::size_t from) {
    return text.find_first_of("\r\n", from);
}

} // namespace

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool SplitKeyedDataText(const std::string& text, const std::string& headerWord,
                        std::vector<std::string>& lines) {
    std::size_t start = 0;
    // With the mark left in place, the first field would not match the header word.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        start = 3;
    }
    const std::size_t headerEnd = FindLineEnd(text, start);
    const std::string header =
        text.substr(start, headerEnd == std::string::npos ? std::string::npos : headerEnd - start);
    // Only the text before the first tab counts; a header without a tab is compared whole.
    if (!EqualsIgnoringCase(header.substr(0, header.find('\t')), headerWord)) {
        return false;
    }

    std::vector<std::string> staged;
    std::size_t pos = headerEnd == std::string::npos ? text.size() : SkipLineEnd(text, headerEnd);
    // At least one line is read after the header, even when nothing follows it.
    do {
        // After the header, "a\n\nb\n" gives "a", "" and "b": an empty line in the middle is kept,
        // while the closing line end adds none.
        const std::size_t end = FindLineEnd(text, pos);
        if (end == std::string::npos) {
            staged.push_back(text.substr(pos));
            pos = text.size();
        } else {
            staged.push_back(text.substr(pos, end - pos));
            pos = SkipLineEnd(text, end);
        }
    } while (pos < text.size());
    lines = std::move(staged);
    return true;
}

KeyedFileStatus ReadKeyedDataFile(const std::filesystem::path& file, const std::string& headerWord,
                                  std::vector<std::string>& lines, FileIdentity* identity) {
    std::string text;
    const FileReadStatus status = ReadRegularFile(file, text, kMaxKeyedFileBytes, identity);
    switch (status) {
    case FileReadStatus::kRead:
        break;
    case FileReadStatus::kMissing:
        return KeyedFileStatus::CannotOpen;
    case FileReadStatus::kUnreadable:
        return KeyedFileStatus::Unreadable;
    case FileReadStatus::kNotRegular:
    case FileReadStatus::kTooLarge: {
        // A folder of that name is an unreadable file, as it always was; a pipe or a device
        // is told by name.
        std::error_code error;
        // If the folder check itself fails, it gives false without throwing, and the file is
        // reported through the message below.
        if (std::filesystem::is_directory(file, error)) {
            return KeyedFileStatus::Unreadable;
        }
        ShowMessage(FileReadProblem(status, file.filename().string()));
        return KeyedFileStatus::Refused;
    }
    }
    return SplitKeyedDataText(text, headerWord, lines) ? KeyedFileStatus::Read
                                                       : KeyedFileStatus::Damaged;
}

std::string GetKeyValue(const std::vector<std::string>& lines, const std::string& key,
                        int64_t fieldNumber) {
    if (fieldNumber < 1 || lines.empty()) {
        return "0";
    }
    // The window is clipped to the list, so 0..50 on a list of 10 lines searches 0..9 and an
    // outdated window cannot index past the end.
    const int64_t first = std::max<int64_t>(gKeyLineStart, 0);
    const int64_t last = std::min<int64_t>(gKeyLineEnd, static_cast<int64_t>(lines.size()) - 1);
    for (int64_t index = first; index <= last; ++index) {
        const std::string& line = lines[static_cast<std::size_t>(index)];
        const std::size_t keyEnd = line.find('\t');
        if (!EqualsIgnoringCase(line.substr(0, keyEnd), key)) {
            continue;
        }
        // The first matching line decides, even when its field is missing; a later line with the
        // same key is not tried.
        return KeyedFieldOfLine(line, fieldNumber);
    }
    return "0";
}

std::string KeyedFieldOfLine(const std::string& line, int64_t fieldNumber) {
    if (fieldNumber < 1) {
        return "0";
    }
    std::size_t fieldStart = 0;
    // In "late1\tLung\t\t3", field 2 is "Lung", field 3 is empty and gives "0", field 4 is "3",
    // and field 5 runs out of tabs and gives "0".
    for (int64_t field = 1; field < fieldNumber; ++field) {
        const std::size_t tab = line.find('\t', fieldStart);
        if (tab == std::string::npos) {
            return "0";
        }
        // This equals line.size() when the tab is the last character; find and substr accept that
        // position, and the field comes out empty.
        fieldStart = tab + 1;
    }
    const std::size_t fieldEnd = line.find('\t', fieldStart);
    std::string value = line.substr(
        fieldStart, fieldEnd == std::string::npos ? std::string::npos : fieldEnd - fieldStart);
    return value.empty() ? "0" : value;
}

// Measures the extent of the number by hand, then converts just that stretch, so text behind it
// does no harm: " -1.5e2x" gives -150.
double LenientNumber(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    // The sign is taken off here because std::from_chars does not accept a leading plus.
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t mantissa = pos;
    bool digits = false;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        digits = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            digits = true;
        }
    }
    // A lone sign or point, as in "-" or ".", is no number.
    if (!digits) {
        return 0;
    }
    // An exponent counts only when digits follow it: "2e" is 2.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
            ++exp;
        }
        if (exp < text.size() && IsDigit(text[exp])) {
            while (exp < text.size() && IsDigit(text[exp])) {
                ++exp;
            }
            pos = exp;
        }
    }
    double value = 0;
    const char* first = text.data() + mantissa;
    const char* last = text.data() + pos;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // "1e999" is reported as out of range and gives 0, not infinity.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return 0;
    }
    if (value == 0) {
        return 0; // no negative zero
    }
    return negative ? -value : value;
}

int32_t LenientWholeNumber(const std::string& text) {
    const double value = std::trunc(LenientNumber(text));
    // The limits are tested before the cast, since casting a double outside the range of int32_t
    // is undefined. "3e9" gives 2147483647, and "-2.9" passes both tests and gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t LenientCount(const std::string& text) {
    const int32_t count = LenientWholeNumber(text);
    if (count <= 0) {
        return 0;
    }
    // "20000" gives 10000, which bounds both the loops and the memory that callers reserve from a
    // count.
    return static_cast<int32_t>(std::min<int64_t>(count, kMaxKeyedItems));
}
