#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown by every Read of a BinaryStream that would go past the end of its bytes.
class BinaryStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one stream of the program's binary formats (plan documents, course records, settings
// files, holiday lists): an in-memory byte buffer with a position. Callers read a file whole
// into it, or write it out whole.
//
// Encoding: big-endian; integers two's complement; Double IEEE 754 binary64; Boolean one byte
// (written 1 or 0, read true for any byte but 0); text one unsigned length byte and that many
// bytes of UTF-8.
//
// Failure: a Read that needs more bytes than remain throws BinaryStreamError, sets Failed(), and
// leaves the position where it was (it consumes nothing). Readers of records therefore parse
// into a staging value and apply it only when the whole record was read. Writes cannot fail:
// they overwrite at the position and grow the buffer as needed.
class BinaryStream {
public:
    // Longest text a length byte can announce.
    static constexpr std::size_t kMaxTextBytes = 255;

    BinaryStream() = default;
    explicit BinaryStream(std::vector<std::uint8_t> bytes);
    explicit BinaryStream(std::string_view bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::string BytesAsString() const;

    std::size_t Position() const { return position_; }
    // Positions beyond the end are clamped to the end.
    void SetPosition(std::size_t position);
    std::size_t Length() const { return bytes_.size(); }
    // Not named EOF: that is a macro of the C library.
    bool IsEOF() const { return position_ >= bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    // True once any Read ran past the end; only ClearFailed resets it.
    bool Failed() const { return failed_; }
    void ClearFailed() { failed_ = false; }

    std::int8_t ReadInt8();
    std::uint8_t ReadUInt8();
    std::int16_t ReadInt16();
    std::int32_t ReadInt32();
    std::int64_t ReadInt64();
    double ReadDouble();
    bool ReadBoolean();
    // The length byte and that many bytes, returned as they are (no encoding check).
    std::string ReadText();
    std::string ReadBytes(std::size_t count);
    // Moves the position forward; throws like a read when fewer bytes remain.
    void Skip(std::size_t count);
    // Sets Failed() and throws BinaryStreamError: for readers that find a record cannot fit.
    [[noreturn]] void Fail(const std::string& reason);

    void WriteInt8(std::int8_t value);
    void WriteUInt8(std::uint8_t value);
    void WriteInt16(std::int16_t value);
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteDouble(double value);
    void WriteBoolean(bool value);
    // Writes at most kMaxTextBytes bytes, cut at a UTF-8 character boundary.
    void WriteText(std::string_view text);
    void WriteBytes(std::string_view bytes);

    // The longest prefix of text of at most maxBytes bytes that does not split a UTF-8
    // sequence of valid UTF-8; bytes that are not UTF-8 are cut at maxBytes.
    static std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

private:
    void Need(std::size_t count);
    std::uint64_t ReadBigEndian(std::size_t width);
    void WriteBigEndian(std::uint64_t value, std::size_t width);

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};
