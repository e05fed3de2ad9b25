/*
 * Checks the byte format and cursor behaviour of BinaryStream. The tests typically write values
 * into one stream, compare its bytes with a hand-worked sequence, then open a second stream on
 * those bytes and read them back in the order written, since the format carries no type tags.
 * Reads and writes both move a single position, which SetPosition can also move. The later tests
 * cover texts too long for their one-byte length, reads past the end, and overwriting in the
 * middle.
 */
#include "base/BinaryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> BytesOf(const BinaryStream& stream) {
    return stream.Bytes();
}

} // namespace

TEST(BinaryStreamTest, IntegersAreBigEndianTwosComplement) {
    BinaryStream out;
    out.WriteInt8(-2);
    out.WriteUInt8(0xAB);
    out.WriteInt16(-2);
    // 190 is 0xBE, so it takes the bytes 00 00 00 BE; the -2 before it widens from FE in one byte
    // to FF FE in two.
    out.WriteInt32(190);
    out.WriteInt32(-1);
    out.WriteInt64(0x0102030405060708LL);
    const std::vector<std::uint8_t> expected = {
        0xFE, 0xAB, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0xBE, 0xFF, 0xFF,
        0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
    };
    EXPECT_EQ(BytesOf(out), expected);

    // Reading starts from the hand-written bytes, not from the writer's output, so matching
    // mistakes in writer and reader cannot cancel out.
    BinaryStream in(expected);
    EXPECT_EQ(in.ReadInt8(), -2);
    EXPECT_EQ(in.ReadUInt8(), 0xAB);
    EXPECT_EQ(in.ReadInt16(), -2);
    EXPECT_EQ(in.ReadInt32(), 190);
    EXPECT_EQ(in.ReadInt32(), -1);
    EXPECT_EQ(in.ReadInt64(), 0x0102030405060708LL);
    EXPECT_TRUE(in.IsEOF());
    EXPECT_FALSE(in.Failed());
}

TEST(BinaryStreamTest, ExtremeIntegersRoundTrip) {
    BinaryStream out;
    // The minimum of a two's complement type has no positive counterpart, so code that went
    // through the magnitude would break here.
    out.WriteInt32(std::numeric_limits<std::int32_t>::min());
    out.WriteInt32(std::numeric_limits<std::int32_t>::max());
    out.WriteInt64(std::numeric_limits<std::int64_t>::min());
    out.WriteInt16(std::numeric_limits<std::int16_t>::min());
    BinaryStream in(out.Bytes());
    EXPECT_EQ(in.ReadInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(in.ReadInt32(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(in.ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(in.ReadInt16(), std::numeric_limits<std::int16_t>::min());
}

TEST(BinaryStreamTest, DoubleIsBinary64BigEndian) {
    // 1.5 = sign 0, exponent 1023 (0x3FF), fraction 0x8000000000000: 3F F8 00 00 00 00 00 00.
    BinaryStream out;
    out.WriteDouble(1.5);
    // Negative zero differs from zero in the sign bit alone: 80 followed by seven zero bytes.
    out.WriteDouble(-0.0);
    EXPECT_EQ(BytesOf(out),
              (std::vector<std::uint8_t>{0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    BinaryStream in(out.Bytes());
    EXPECT_EQ(in.ReadDouble(), 1.5);
    const double negativeZero = in.ReadDouble();
    EXPECT_EQ(negativeZero, 0.0);
    // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(BinaryStreamTest, BooleanIsOneByteAndAnyNonZeroByteIsTrue) {
    BinaryStream out;
    out.WriteBoolean(true);
    out.WriteBoolean(false);
    EXPECT_EQ(BytesOf(out), (std::vector<std::uint8_t>{1, 0}));

    // WriteBoolean gives 1 for true, so 02 and FF have to be supplied as raw bytes.
    BinaryStream in(std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0xFF});
    EXPECT_FALSE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
}

TEST(BinaryStreamTest, TextIsLengthByteAndBytes) {
    BinaryStream out;
    out.WriteText("unknown");
    out.WriteText("");
    // The explicit 9 counts 1 + 7 + 1 bytes. Without it the string would end at the zero byte,
    // which is the length of the empty text.
    EXPECT_EQ(out.BytesAsString(), std::string("\x07unknown\x00", 9));
    BinaryStream in(out.Bytes());
    EXPECT_EQ(in.ReadText(), "unknown");
    EXPECT_EQ(in.ReadText(), "");
    EXPECT_TRUE(in.IsEOF());
}

TEST(BinaryStreamTest, TextOf255BytesKeepsAllAndLongerIsCut) {
    const std::string exact(255, 'a');
    const std::string longer(300, 'b');
    BinaryStream out;
    out.WriteText(exact);
    out.WriteText(longer);
    // Each text takes one length byte and 255 bytes of content; the last 45 of the 300 are
    // dropped.
    EXPECT_EQ(out.Length(), 256u + 256u);
    BinaryStream in(out.Bytes());
    EXPECT_EQ(in.ReadText(), exact);
    EXPECT_EQ(in.ReadText(), std::string(255, 'b'));
}

TEST(BinaryStreamTest, TextCutNeverSplitsAUtf8Character) {
    // 254 ASCII bytes then "é" (C3 A9): byte 255 would be the lone lead C3, so the cut keeps 254.
    // 253 ASCII bytes then "€" (E2 82 AC): bytes 254-255 hold E2 82, so the cut keeps 253.
    // 252 ASCII bytes then U+1F600 (F0 9F 98 80): the cut at 255 would keep F0 9F 98, so 252.
    // 251 ASCII bytes then U+1F600 fits exactly in 255 bytes.
    struct Case {
        std::size_t asciiBytes;
        std::string tail;
        std::size_t expectedLength;
    };
    const std::vector<Case> cases = {
        {254, "\xC3\xA9", 254},         {253, "\xE2\x82\xAC", 253}, {252, "\xF0\x9F\x98\x80", 252},
        {251, "\xF0\x9F\x98\x80", 255}, {255, "\xC3\xA9", 255},
    };
    for (const Case& c : cases) {
        // The added "more" takes every case past 255 bytes, so a cut always happens: 251 + 4 + 4 =
        // 259, for example.
        const std::string text = std::string(c.asciiBytes, 'x') + c.tail + "more";
        BinaryStream out;
        out.WriteText(text);
        BinaryStream in(out.Bytes());
        const std::string read = in.ReadText();
        EXPECT_EQ(read.size(), c.expectedLength) << c.asciiBytes;
        EXPECT_EQ(read, text.substr(0, c.expectedLength)) << c.asciiBytes;
        // The length byte must hold the size after the cut, or a reader would run into whatever
        // follows the text.
        EXPECT_EQ(out.Bytes()[0], c.expectedLength) << c.asciiBytes;
    }
}

TEST(BinaryStreamTest, CutOfBytesThatAreNotUtf8StaysWithinTheLimit) {
    // A run of continuation bytes has no character boundary to step back to.
    const std::string junk(300, '\x80');
    EXPECT_EQ(BinaryStream::CutUtf8(junk, 255).size(), 255u);
    EXPECT_EQ(BinaryStream::CutUtf8("short", 255), "short");
}

TEST(BinaryStreamTest, ReadPastTheEndThrowsFailsAndConsumesNothing) {
    BinaryStream in(std::vector<std::uint8_t>{0x00, 0x00, 0x01});
    // Three bytes are present and four are needed; the position must stay at 0 so that a smaller
    // read can still succeed.
    EXPECT_THROW(in.ReadInt32(), BinaryStreamError);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 0u);
    // The bytes that are there can still be read.
    EXPECT_EQ(in.ReadInt16(), 0);
    EXPECT_EQ(in.ReadUInt8(), 1);
    // All three bytes are now consumed, so even a one-byte read or skip must throw and leave the
    // position at 3.
    EXPECT_THROW(in.ReadBoolean(), BinaryStreamError);
    EXPECT_THROW(in.ReadDouble(), BinaryStreamError);
    EXPECT_THROW(in.Skip(1), BinaryStreamError);
    EXPECT_EQ(in.Position(), 3u);
    in.ClearFailed();
    EXPECT_FALSE(in.Failed());
}

TEST(BinaryStreamTest, TextCutShortConsumesNeitherLengthNorBytes) {
    // The literal is in two pieces because a, b and c are hex digits and would otherwise join the
    // \x05 escape. The length byte promises five bytes and only three follow.
    BinaryStream in(std::string_view("\x05"
                                     "abc",
                                     4));
    EXPECT_THROW(in.ReadText(), BinaryStreamError);
    EXPECT_EQ(in.Position(), 0u);
    // Here the length byte itself is missing.
    BinaryStream empty;
    EXPECT_THROW(empty.ReadText(), BinaryStreamError);
}

TEST(BinaryStreamTest, WritingAtAPositionOverwritesAndGrows) {
    BinaryStream stream;
    stream.WriteInt32(0);
    stream.WriteInt32(7);
    stream.SetPosition(0);
    // Replaces the first four bytes only; the 7 written earlier stays in bytes 4 to 7.
    stream.WriteInt32(0x11223344);
    EXPECT_EQ(stream.Position(), 4u);
    EXPECT_EQ(stream.Length(), 8u);
    stream.SetPosition(100); // clamped to the end
    EXPECT_EQ(stream.Position(), 8u);
    // At the end there is nothing to overwrite, so the stream grows from 8 to 9 bytes.
    stream.WriteUInt8(9);
    EXPECT_EQ(BytesOf(stream), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0, 0, 0, 7, 9}));
}
