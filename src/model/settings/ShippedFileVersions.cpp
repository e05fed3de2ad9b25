/*
 * Tells whether a file's bytes equal a version shipped earlier, and gives the words for why the
 * current one replaces it. The lookup compares item name and size first and computes a SHA-256
 * digest only when both match. Sha256Hex pads the message and feeds it in order, 64 bytes at a
 * time, to Compress, which updates the eight-word state. Items are compared as exact text, so both
 * tables must spell them alike.
 */
#include "settings/ShippedFileVersions.h"

#include <array>
#include <cstddef>

namespace {

// size and sha256 must describe the same bytes: with a wrong size the digest is never compared.
// sha256 has to be 64 lower-case hex digits, the form Sha256Hex returns.
struct ShippedVersion {
    std::string_view item;
    std::uintmax_t size;
    std::string_view sha256;
};

// Every version of a shipped file that a later one replaced, as an earlier program wrote it
// into the user's data folder (git show <commit>:data/<item> | sha256sum). A file that changes
// again adds the version it replaces here.
constexpr ShippedVersion kEarlierVersions[] = {
    // The holiday sets without the observed days of holidays that fall on a weekend (d31bb6f).
    {"VelquinHolidays/USA.txt", 1923,
     "95fd0e474733e14333dd556253c87808bd0db3536c59d4ba3630e13e8eed623c"},
    {"VelquinHolidays/Canada.txt", 3038,
     "cba1fe435d00b0095f099e9aec4237810790804589e21014cf3f4a793c68cd74"},
    // The holiday sets whose dated entries end in 2036 (Canada's moving holidays in 2035)
    // (7028806).
    {"VelquinHolidays/USA.txt", 3407,
     "184ce4f035d6f66ad1d75b9d5b2ac0df94297b74f2ba9bdd36cbf22ff43efea9"},
    {"VelquinHolidays/Canada.txt", 5236,
     "8e851ad2ae73fe9c6f09c5ffe99127f10ffb426f4bb400d03e18f1d3deb13e08"},
};

// What the version shipped now corrects, for the words the start-up upgrade shows. A file that
// changes again says here what its new version brings.
struct Replacement {
    std::string_view item;
    std::string_view why;
};
constexpr Replacement kWhyReplaced[] = {
    {"VelquinHolidays/USA.txt",
     "the one shipped now lists the observed days of weekend holidays until 2051"},
    {"VelquinHolidays/Canada.txt",
     "the one shipped now lists Good Friday, Victoria Day and the observed days of weekend "
     "holidays until 2051"},
};

// The SHA-256 round constants in round order; a changed value would alter the digests, and the
// table's entries would no longer match.
constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

constexpr uint32_t RotateRight(uint32_t value, int bits) {
    // bits must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for
    // a 32-bit value.
    return (value >> bits) | (value << (32 - bits));
}

void Compress(std::array<uint32_t, 8>& state, const unsigned char* block) {
    std::array<uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Words are read big-endian whatever the machine's byte order: 61 62 63 80 gives
        // 0x61626380. Widening to uint32_t before the shift keeps a high byte from overflowing
        // int.
        w[i] = (uint32_t{block[4 * i]} << 24) | (uint32_t{block[4 * i + 1]} << 16) |
               (uint32_t{block[4 * i + 2]} << 8) | uint32_t{block[4 * i + 3]};
    }
    for (std::size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const uint32_t choose = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choose + kRoundConstants[i] + w[i];
        const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // The words move down from h to a, so that each is copied before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state chains this block to those before it; the unsigned sums wrap at
    // 2^32, as SHA-256 requires.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

std::string Sha256Hex(std::string_view bytes) {
    std::array<uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounded down to whole blocks: 130 bytes give 128 and leave 2 for the tail.
    std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t offset = 0; offset < whole; offset += 64) {
        Compress(state, data + offset);
    }
    // The last bytes, the 0x80 mark and the message's length in bits, in one or two blocks.
    std::array<unsigned char, 128> tail{};
    const std::size_t rest = bytes.size() - whole;
    for (std::size_t i = 0; i < rest; ++i) {
        tail[i] = data[whole + i];
    }
    tail[rest] = 0x80;
    // The mark and the length take 9 bytes: 55 left over fill one block exactly (55 + 1 + 8 = 64),
    // while 56 need a second.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        // The length is stored big-endian: a 3-byte message has 24 bits, so the last byte is 0x18
        // and the seven before it are 0.
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    for (std::size_t offset = 0; offset < tailSize; offset += 64) {
        Compress(state, tail.data() + offset);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const uint32_t word : state) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex += kDigits[(word >> shift) & 0xf];
        }
    }
    return hex;
}

bool IsEarlierShippedVersion(std::string_view item, std::string_view bytes) {
    std::string digest;
    for (const ShippedVersion& version : kEarlierVersions) {
        // An item can be listed with several versions, so a mismatch moves on to the next entry.
        if (version.item != item || version.size != bytes.size()) {
            continue;
        }
        // The digest is kept for later entries, so the bytes are hashed at most once per call.
        if (digest.empty()) {
            digest = Sha256Hex(bytes);
        }
        if (digest == version.sha256) {
            return true;
        }
    }
    return false;
}

bool HasEarlierShippedVersions(std::string_view item) {
    for (const ShippedVersion& version : kEarlierVersions) {
        if (version.item == item) {
            return true;
        }
    }
    return false;
}

std::string WhyShippedVersionReplaces(std::string_view item) {
    if (!HasEarlierShippedVersions(item)) {
        return {};
    }
    for (const Replacement& replacement : kWhyReplaced) {
        if (replacement.item == item) {
            return std::string(replacement.why);
        }
    }
    // Reached when an item stands in kEarlierVersions but has no words in kWhyReplaced.
    return "the one shipped now corrects it";
}
