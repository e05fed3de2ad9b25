/*
 * Keeps named secrets in one text file: a header line, then one line per entry with name and
 * secret in hex, separated by a space. Nothing is cached: Fetch reads the file on each call, and
 * Store reads all entries, sets one and writes the whole file again. ReadEntries tells an absent
 * file (an empty map) from one it cannot use (no value), and Store stops at the latter, so
 * contents it could not parse are not overwritten.
 */
#include "settings/FileSecretStore.h"

#include "base/UserAlerts.h"
#include "settings/SettingsFiles.h"

#include <sstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Compared as a whole line when reading: a changed text makes existing files unreadable to both
// Store and Fetch.
constexpr const char* kHeader = "Velquin secrets 1";

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Taken as unsigned, since a negative char would give a negative index into the digits; byte
    // 0xE9 becomes "e9". Hex also keeps spaces and line breaks in a name or secret from breaking
    // the line format.
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Lower case only, as ToHex writes it; a file edited to hold capitals is rejected.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // Two digits make a byte, so an odd length means a damaged line. An empty text passes and
    // gives an empty string, which lets an empty secret survive being stored and read.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

FileSecretStore::FileSecretStore(fs::path path) : path_(std::move(path)) {}

std::optional<std::map<std::string, std::string>> FileSecretStore::ReadEntries() const {
    std::map<std::string, std::string> entries;
    std::string content;
    const FileReadStatus status = ReadRegularFile(path_, content, kMaxSettingsFileBytes);
    if (status == FileReadStatus::kMissing) {
        std::error_code error;
        // A dangling link is not an absent file: it is never written through.
        if (fs::is_symlink(fs::symlink_status(path_, error))) {
            return std::nullopt;
        }
        // An absent file counts as a store without entries, so the first Store can create it.
        return entries;
    }
    if (status != FileReadStatus::kRead) {
        // Told once for the life of this object, since every Store and Fetch comes through here.
        // Other read failures return no value without a message.
        if (!toldUnreadable_ &&
            (status == FileReadStatus::kNotRegular || status == FileReadStatus::kTooLarge)) {
            toldUnreadable_ = true;
            ShowMessage(FileReadProblem(status, path_.string()) +
                        " Passwords are not kept until it is replaced by a regular file.");
        }
        return std::nullopt;
    }
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        return std::nullopt;
    }
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const size_t separator = line.find(' ');
        if (separator == std::string::npos) {
            // One malformed line rejects the whole file; skipping it would let the next Store
            // write the file back without that entry.
            return std::nullopt;
        }
        std::optional<std::string> entry = FromHex(std::string_view(line).substr(0, separator));
        std::optional<std::string> secret = FromHex(std::string_view(line).substr(separator + 1));
        if (!entry || !secret) {
            return std::nullopt;
        }
        // If a name appears twice, the later line wins, and the next Store writes it once.
        entries[*entry] = std::move(*secret);
    }
    return entries;
}

bool FileSecretStore::Store(const std::string& entry, const std::string& secret) {
    std::optional<std::map<std::string, std::string>> entries = ReadEntries();
    if (!entries) {
        return false;
    }
    (*entries)[entry] = secret;
    std::string content = std::string(kHeader) + "\n";
    for (const auto& [name, value] : *entries) {
        content += ToHex(name) + " " + ToHex(value) + "\n";
    }
    std::error_code error;
    // Asked before the write, after which the file would exist in any case. The message below is
    // shown only once the write has succeeded.
    const bool firstPassword = !fs::exists(fs::symlink_status(path_, error));
    fs::create_directories(path_.parent_path(), error);
    // Replaces the whole file in one step, with access for the owner only, so a failed write is
    // reported as false rather than as a stored secret.
    if (!WriteFileAtomically(path_, content, kOwnerOnlyFile)) {
        return false;
    }
    if (firstPassword) {
        ShowMessage("No keyring of the desktop answered, so Velquin keeps passwords in the file " +
                    path_.string() +
                    ", which only you can read. The file is not encrypted: anyone who can act as "
                    "you, or read your backups, can read the passwords.");
    }
    return true;
}

std::optional<std::string> FileSecretStore::Fetch(const std::string& entry) {
    std::optional<std::map<std::string, std::string>> entries = ReadEntries();
    if (!entries) {
        return std::nullopt;
    }
    const auto found = entries->find(entry);
    if (found == entries->end()) {
        return std::nullopt;
    }
    return found->second;
}
