#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The update server's reply: one line of TAB-separated fields whose first field is the newest
// released version written like the running one (major * 100 + minor * 10 + patch, e.g. 190).
struct VersionReply {
    // Field 1 as received, for the messages: control characters removed, trailing blanks and line
    // ends dropped, cut to kMaxShownLength characters.
    std::string versionText;
    // Field 1 read as a number from its start with any fraction dropped: "190.9" is 190,
    // "191abc" is 191, "1.9.1" is 1.
    int64_t version = 0;
};

inline constexpr std::size_t kMaxShownVersionLength = 32;

// Field n (1-based) of a TAB-separated text: empty when there are fewer than n - 1 TABs.
std::string ReplyField(std::string_view body, int n);

// Reads the reply body. nullopt when field 1 does not begin with a digit (an empty reply, an error
// page) or its number is too large to be a version: such a reply is no answer to the check.
std::optional<VersionReply> ParseVersionReply(std::string_view body);

// The running program's version number, major * 100 + minor * 10 + patch.
int64_t RunningVersionNumber();
