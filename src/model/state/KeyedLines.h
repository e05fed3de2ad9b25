#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The line list of a keyed data file with the first line of each key found once, so that a
// reader's many lookups do not each walk the whole file. Value gives exactly what GetKeyValue
// gives for the same lines and search window.
class KeyedLines {
public:
    // Indexes lines first..last (both included, held to the list); the list must outlive this.
    KeyedLines(const std::vector<std::string>& lines, int64_t first, int64_t last);

    std::string Value(const std::string& key, int64_t fieldNumber) const;

private:
    const std::vector<std::string>& lines_;
    std::unordered_map<std::string, std::size_t> firstLineOfKey_; // keys in lower case
};
