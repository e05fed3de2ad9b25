/*
 * Moves numbers, text and raw bytes in and out of a growable byte buffer at one shared position.
 * Reads check the remaining length through Need before they touch the position, and then advance
 * it. Writes overwrite from the position and extend the buffer where it is too short. The code
 * keeps position_ at or below the buffer's size, and Remaining() relies on that for its
 * subtraction.
 */
#include "base/BinaryStream.h"

#include <bit>
#include <utility>

BinaryStream::BinaryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

BinaryStream::BinaryStream(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

std::string BinaryStream::BytesAsString() const {
    return std::string(bytes_.begin(), bytes_.end());
}

void BinaryStream::SetPosition(std::size_t position) {
    // Without the clamp, Remaining() would wrap round to a huge unsigned number and Need would let
    // reads run past the buffer.
    position_ = position < bytes_.size() ? position : bytes_.size();
}

void BinaryStream::Need(std::size_t count) {
    // Comparing with Remaining() avoids the sum position_ + count, which could overflow for a very
    // large count.
    if (count > Remaining()) {
        Fail("read past the end (" + std::to_string(count) + " bytes wanted at " +
             std::to_string(position_) + " of " + std::to_string(bytes_.size()) + ")");
    }
}

std::uint64_t BinaryStream::ReadBigEndian(std::size_t width) {
    Need(width);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The first byte ends up most significant: bytes 1 and 2 give 1 * 256 + 2 = 258. A width
        // of up to 8 fits the result.
        value = (value << 8) | bytes_[position_ + i];
    }
    position_ += width;
    return value;
}

void BinaryStream::WriteBigEndian(std::uint64_t value, std::size_t width) {
    // Only the missing part is added: a 4-byte write at position 2 of a 4-byte buffer overwrites
    // two bytes and grows it to 6.
    if (position_ + width > bytes_.size()) {
        bytes_.resize(position_ + width);
    }
    for (std::size_t i = 0; i < width; ++i) {
        // The shift falls from 8 * (width - 1) to 0, so 258 written in two bytes gives 1, then 2.
        bytes_[position_ + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }
    position_ += width;
}

std::int8_t BinaryStream::ReadInt8() {
    return static_cast<std::int8_t>(ReadBigEndian(1));
}

std::uint8_t BinaryStream::ReadUInt8() {
    return static_cast<std::uint8_t>(ReadBigEndian(1));
}

std::int16_t BinaryStream::ReadInt16() {
    // The narrowing cast restores the sign from the top bit of the width read: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(ReadBigEndian(2));
}

std::int32_t BinaryStream::ReadInt32() {
    return static_cast<std::int32_t>(ReadBigEndian(4));
}

std::int64_t BinaryStream::ReadInt64() {
    return static_cast<std::int64_t>(ReadBigEndian(8));
}

double BinaryStream::ReadDouble() {
    return std::bit_cast<double>(ReadBigEndian(8));
}

bool BinaryStream::ReadBoolean() {
    return ReadBigEndian(1) != 0;
}

std::string BinaryStream::ReadText() {
    // Check the whole text before consuming its length byte, so a short text consumes nothing.
    Need(1);
    const std::size_t length = bytes_[position_];
    // position_ still stands on the length byte, hence the extra 1: a text of 5 bytes needs 6.
    Need(1 + length);
    ++position_;
    return ReadBytes(length);
}

std::string BinaryStream::ReadBytes(std::size_t count) {
    Need(count);
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
    position_ += count;
    return text;
}

void BinaryStream::Fail(const std::string& reason) {
    // Set before the throw, so the failure can still be seen through Failed() after the exception
    // is caught.
    failed_ = true;
    throw BinaryStreamError("binary stream: " + reason);
}

void BinaryStream::Skip(std::size_t count) {
    Need(count);
    position_ += count;
}

void BinaryStream::WriteInt8(std::int8_t value) {
    WriteBigEndian(static_cast<std::uint8_t>(value), 1);
}

void BinaryStream::WriteUInt8(std::uint8_t value) {
    WriteBigEndian(value, 1);
}

void BinaryStream::WriteInt16(std::int16_t value) {
    WriteBigEndian(static_cast<std::uint16_t>(value), 2);
}

void BinaryStream::WriteInt32(std::int32_t value) {
    WriteBigEndian(static_cast<std::uint32_t>(value), 4);
}

void BinaryStream::WriteInt64(std::int64_t value) {
    WriteBigEndian(static_cast<std::uint64_t>(value), 8);
}

void BinaryStream::WriteDouble(double value) {
    WriteBigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void BinaryStream::WriteBoolean(bool value) {
    WriteBigEndian(value ? 1 : 0, 1);
}

void BinaryStream::WriteText(std::string_view text) {
    // Cutting to 255 bytes first makes the cast of the size to one byte exact, so the length byte
    // matches what follows.
    const std::string_view cut = CutUtf8(text, kMaxTextBytes);
    WriteUInt8(static_cast<std::uint8_t>(cut.size()));
    WriteBytes(cut);
}

void BinaryStream::WriteBytes(std::string_view bytes) {
    if (position_ + bytes.size() > bytes_.size()) {
        bytes_.resize(position_ + bytes.size());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes_[position_ + i] = static_cast<std::uint8_t>(bytes[i]);
    }
    position_ += bytes.size();
}

std::string_view BinaryStream::CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte. A UTF-8
    // sequence has at most three of them; a longer run is not UTF-8 and is cut where it stands.
    const auto isContinuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    // cut indexes the first byte left out, which exists because the text is longer than maxBytes.
    // With a limit of 4, "abc" plus a two-byte letter has a continuation byte at index 4, so the
    // cut steps back to 3 and drops the whole letter.
    std::size_t cut = maxBytes;
    for (int steps = 0; steps < 3 && cut > 0 && isContinuation(cut); ++steps) {
        --cut;
    }
    if (isContinuation(cut)) {
        cut = maxBytes;
    }
    return text.substr(0, cut);
}
