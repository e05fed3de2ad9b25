/*
 * Reads and replaces whole files, and folds text to upper case for comparison. A write goes to a
 * randomly named neighbour first and reaches the real name by a rename. The comparison decodes
 * UTF-8 into code points, folds them one by one and encodes them again; bytes that do not decode
 * pass through unchanged.
 */
#include "settings/SettingsFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    bytes = std::move(content);
    return true;
}

namespace {

fs::path TemporaryNameBeside(const fs::path& path) {
    static std::mt19937_64 generator{std::random_device{}()};
    const uint64_t token = generator();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = ".tmp-";
    // Sixteen digits, highest four bits first: the token 0x1F gives fourteen zeros and then "1f".
    for (int shift = 60; shift >= 0; shift -= 4) {
        suffix += kHex[(token >> shift) & 0xF];
    }
    fs::path temporary = path;
    // Appended to the name, not joined as a child, so the file lies in the same folder and the
    // rename does not cross file systems.
    temporary += suffix;
    return temporary;
}

} // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes,
                         std::optional<fs::perms> permissions) {
    const fs::path temporary = TemporaryNameBeside(path);
    std::error_code error;
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            if (permissions) {
                fs::permissions(temporary, *permissions, fs::perm_options::replace, error);
            }
            // When the permissions could not be set, no content is written and the file is removed
            // below.
            if (!error) {
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // Flushing here brings a full disk to light while the stream can still be tested;
                // the destructor would swallow the error.
                out.flush();
                written = static_cast<bool>(out);
            }
        }
    }
    if (written) {
        fs::rename(temporary, path, error);
        if (!error) {
            return true;
        }
    }
    // Also reached when the file could not be opened; removing a file that does not exist is no
    // error.
    fs::remove(temporary, error);
    return false;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the test also keeps the loop inside
    // the text.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 0x03, and 0x03 << 6 | 0x29 gives
        // 0xE9, é.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    return length;
}

char32_t UpperCodePoint(char32_t code) {
    if (code >= U'a' && code <= U'z') {
        return code - 0x20;
    }
    // Latin-1: à..þ except ÷.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
        return code - 0x20;
    }
    if (code == 0xFF) {
        // The capital Ÿ lies outside Latin-1, so the distance of 0x20 does not apply to ÿ.
        return 0x178;
    }
    // Latin Extended-A pairs upper/lower at even/odd code points, shifted in two ranges.
    if ((code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177)) {
        // Clearing the lowest bit sends both letters of a pair to the even one: 0x100 and 0x101
        // give 0x100.
        return code & ~char32_t{1};
    }
    if ((code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E)) {
        // Here the capital is the odd one: 0x13A gives 0x139, and 0x139 stays.
        return (code % 2 == 0) ? code - 1 : code;
    }
    // Code points between the ranges, such as 0x138, 0x149 and 0x178, stay as they are.
    return code;
}

// Reverses DecodeUtf8 with the shortest form that fits: 0x178 becomes C5 B8.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string UpperCaseForMatch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(text, i, code);
        if (length == 0) {
            // Only this byte is copied, and decoding starts again at the next one, so a bad byte
            // does not swallow valid text after it.
            out += text[i];
            ++i;
            continue;
        }
        AppendUtf8(out, UpperCodePoint(code));
        i += length;
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return UpperCaseForMatch(a) == UpperCaseForMatch(b);
}
