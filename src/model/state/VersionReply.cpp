/*
 * Splits the update server's reply into fields and reads the first one as a version.
 * ParseVersionReply takes the number from the leading digits and builds the displayed text
 * separately from the same field, so the text may hold more than the number does.
 * RunningVersionNumber gives the program's own version on the same scale.
 */
#include "state/VersionReply.h"

#include "base/AppVersion.h"

std::string ReplyField(std::string_view body, int n) {
    if (n < 1) {
        return {};
    }
    // Steps over n - 1 TABs. For "190\tabc", field 2 starts at 4 and runs to the end, and field 3
    // is empty.
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const std::size_t tab = body.find('\t', start);
        if (tab == std::string_view::npos) {
            return {};
        }
        start = tab + 1;
    }
    const std::size_t end = body.find('\t', start);
    return std::string(body.substr(start, end == std::string_view::npos ? end : end - start));
}

std::optional<VersionReply> ParseVersionReply(std::string_view body) {
    const std::string field = ReplyField(body, 1);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    // 15 digits keep the number exact and far inside 64 bits.
    constexpr std::size_t kMaxDigits = 15;
    int64_t number = 0;
    std::size_t digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // Leading zeros count as digits too, so sixteen zeros are refused.
        if (++digits > kMaxDigits) {
            return std::nullopt;
        }
        number = number * 10 + (field[i] - '0');
    }
    if (digits == 0) {
        return std::nullopt;
    }
    VersionReply reply;
    reply.version = number;
    // Bytes of 0x80 and above pass, which keeps UTF-8 text whole.
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            reply.versionText += c;
        }
    }
    while (!reply.versionText.empty() && reply.versionText.back() == ' ') {
        reply.versionText.pop_back();
    }
    if (reply.versionText.size() > kMaxShownVersionLength) {
        // The byte at cut is the first one dropped. If a two-byte character fills bytes 31 and 32,
        // byte 32 is a continuation, so cut moves back to 31.
        std::size_t cut = kMaxShownVersionLength;
        // Never cut inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(reply.versionText[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        reply.versionText.resize(cut);
    }
    return reply;
}

int64_t RunningVersionNumber() {
    return static_cast<int64_t>(kAppMajorVersion) * 100 + kAppMinorVersion * 10 + kAppPatchVersion;
}
