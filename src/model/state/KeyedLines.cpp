/*
 * Maps each line's lower-cased first field to its index once, then answers Value with one map
 * lookup and KeyedFieldOfLine. Keys are folded the same way when stored and when looked up; that
 * folding must stay equal to EqualsIgnoringCase for the results to match GetKeyValue.
 */
#include "state/KeyedLines.h"

#include "state/KeyedDataFile.h"

#include <algorithm>

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

KeyedLines::KeyedLines(const std::vector<std::string>& lines, int64_t first, int64_t last)
    : lines_(lines) {
    // An empty list makes the upper bound -1 or less, so nothing is indexed.
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(last, static_cast<int64_t>(lines.size()) - 1);
    for (int64_t index = from; index <= to; ++index) {
        const std::string& line = lines[static_cast<std::size_t>(index)];
        // emplace keeps the first line of a key.
        firstLineOfKey_.emplace(LowerAscii(line.substr(0, line.find('\t'))),
                                static_cast<std::size_t>(index));
    }
}

std::string KeyedLines::Value(const std::string& key, int64_t fieldNumber) const {
    const auto found = firstLineOfKey_.find(LowerAscii(key));
    if (found == firstLineOfKey_.end()) {
        return "0";
    }
    return KeyedFieldOfLine(lines_[found->second], fieldNumber);
}
