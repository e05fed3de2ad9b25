/*
 * Pins down the binary record of a holiday list byte by byte. Expected bytes are either spelled
 * out by hand or built with two small writers that do not use BinaryStream, so an error shared by
 * WriteBinary and ReadBinary cannot hide itself. Several tests place a marker integer after the
 * record and read it back, which shows that the reader stopped exactly at the record's end. The
 * rest cover what is left out on writing, dropped on reading, or refused when the stream ends
 * early.
 */
#include "ScheduleTestSupport.h"

#include "base/BinaryStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value high byte first: 0x1234 becomes 00 00 12 34. The shifts work on the unsigned
// form, so a negative keeps its two's complement bits, and -7 becomes FF FF FF F9.
void PutInt32(Bytes& bytes, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
}

// One length byte, then the characters with no terminator. The text must stay within 255 bytes, or
// the length byte would wrap.
void PutText(Bytes& bytes, const std::string& text) {
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

const MyDateClass kChristmasEve{12, 24, 8, "user defined", "unknown", 1, 2024};

using HolidayBinaryTest = ScheduleTest;

TEST_F(HolidayBinaryTest, WorkedExampleBytes) {
    HolidayClass list;
    list.Init();
    list.dateList = {kChristmasEve};
    BinaryStream out;
    list.WriteBinary(out);
    // Count 1, then year 2024 (0x07E8), month, day, schedule and enabled as four bytes each. The
    // name comes before the comment here, though the initializer of kChristmasEve gives the
    // comment first.
    const Bytes expected = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0xE8, 0x00, 0x00, 0x00, 0x0C,
                            0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01,
                            0x07, 0x75, 0x6E, 0x6B, 0x6E, 0x6F, 0x77, 0x6E, 0x0C, 0x75, 0x73, 0x65,
                            0x72, 0x20, 0x64, 0x65, 0x66, 0x69, 0x6E, 0x65, 0x64};
    EXPECT_EQ(out.Bytes(), expected);
}

TEST_F(HolidayBinaryTest, OnlyUserDatesAreWrittenAndReadBack) {
    HolidayClass rules;
    rules.Init();
    rules.dateList = {Entry(0, 1, 1, 0, 1), Entry(0, 11, 4, 5, 1)};
    BinaryStream empty;
    rules.WriteBinary(empty);
    // The count covers only the dates written, so a list of rules alone still yields its four
    // count bytes.
    EXPECT_EQ(empty.Bytes(), (Bytes{0, 0, 0, 0}));

    const MyDateClass second{3, 1, 8, "", "Staff day", 2, 2025};
    rules.dateList.push_back(kChristmasEve);
    // Placed between the two rules, so the writer has to skip entries on both sides and still keep
    // the order of the user dates.
    rules.dateList.insert(rules.dateList.begin() + 1, second);
    BinaryStream out;
    rules.WriteBinary(out);

    HolidayClass back;
    back.Init();
    // A value set beforehand shows that reading leaves numDays alone.
    back.numDays = 5;
    BinaryStream in(out.Bytes());
    back.ReadBinary(in, 190);
    EXPECT_EQ(back.dateList, (std::vector<MyDateClass>{second, kChristmasEve}));
    EXPECT_EQ(back.numDays, 5);
    EXPECT_TRUE(in.IsEOF());

    // Read twice without emptying: every date twice.
    BinaryStream again(out.Bytes());
    back.ReadBinary(again, 190);
    EXPECT_EQ(back.dateList.size(), 4u);
    EXPECT_EQ(back.dateList[3], kChristmasEve);
}

TEST_F(HolidayBinaryTest, OldRecordsHaveNoYear) {
    // Version 108 and earlier: month, day, schedule, enabled, name, comment.
    Bytes bytes;
    PutInt32(bytes, 2);
    for (int32_t day : {4, 5}) {
        PutInt32(bytes, 7);
        PutInt32(bytes, day);
        PutInt32(bytes, 8);
        PutInt32(bytes, 1);
        PutText(bytes, "unknown");
        PutText(bytes, "user defined");
    }
    PutInt32(bytes, 0x1234); // the field after the record
    BinaryStream in(bytes);
    HolidayClass list;
    list.Init();
    // The version picks the layout. Read with a year, the first date would take its month 7 as the
    // year and shift every later field.
    list.ReadBinary(in, 108);
    ASSERT_EQ(list.dateList.size(), 2u);
    EXPECT_EQ(list.dateList[0], (MyDateClass{7, 4, 8, "user defined", "unknown", 1, 0}));
    EXPECT_EQ(list.dateList[1].day, 5);
    EXPECT_EQ(in.ReadInt32(), 0x1234);
}

TEST_F(HolidayBinaryTest, InvalidDatesAreConsumedAndDropped) {
    Bytes bytes;
    struct Date {
        int32_t month, day, schedule;
    };
    // Only the last date is kept: the others fail on schedule 0, months 13 and 0, and days 0 and
    // 32. Each must still be read to its end, or the next would start at the wrong byte.
    const std::vector<Date> dates = {{6, 1, 0}, {13, 1, 8}, {0, 1, 8},
                                     {6, 0, 8}, {6, 32, 8}, {6, 2, 8}};
    PutInt32(bytes, static_cast<int32_t>(dates.size()));
    for (const Date& d : dates) {
        PutInt32(bytes, 2024);
        PutInt32(bytes, d.month);
        PutInt32(bytes, d.day);
        PutInt32(bytes, d.schedule);
        PutInt32(bytes, 1);
        PutText(bytes, "n");
        PutText(bytes, "");
    }
    PutInt32(bytes, -7);
    BinaryStream in(bytes);
    HolidayClass list;
    list.Init();
    list.ReadBinary(in, 190);
    ASSERT_EQ(list.dateList.size(), 1u);
    EXPECT_EQ(list.dateList[0].day, 2);
    EXPECT_EQ(in.ReadInt32(), -7);
}

TEST_F(HolidayBinaryTest, CountOfZeroOrBelowEndsTheRecord) {
    for (int32_t count : {0, -1, INT32_MIN}) {
        Bytes bytes;
        PutInt32(bytes, count);
        PutInt32(bytes, 42);
        BinaryStream in(bytes);
        HolidayClass list;
        list.Init();
        list.ReadBinary(in, 190);
        EXPECT_TRUE(list.dateList.empty());
        EXPECT_EQ(in.ReadInt32(), 42);
    }
}

TEST_F(HolidayBinaryTest, TruncatedRecordAddsNothing) {
    HolidayClass source;
    source.Init();
    source.dateList = {kChristmasEve, kChristmasEve};
    BinaryStream out;
    source.WriteBinary(out);
    // Losing three bytes damages only the second date's comment. The first date is whole, yet it
    // must not be added either.
    const Bytes cut(out.Bytes().begin(), out.Bytes().end() - 3);

    HolidayClass list;
    list.Init();
    list.dateList = {Entry(0, 1, 1, 0, 1)};
    BinaryStream in(cut);
    EXPECT_THROW(list.ReadBinary(in, 190), BinaryStreamError);
    EXPECT_EQ(list.dateList.size(), 1u);

    // A count far beyond the bytes that follow fails at the end of the stream, quickly.
    Bytes huge;
    PutInt32(huge, INT32_MAX);
    // One date without the four count bytes: 20 for five integers, 8 for "unknown" with its
    // length, 13 for "user defined" with its length, 41 in total.
    const Bytes one(out.Bytes().begin() + 4, out.Bytes().begin() + 4 + 41);
    huge.insert(huge.end(), one.begin(), one.end());
    BinaryStream hugeIn(huge);
    EXPECT_THROW(list.ReadBinary(hugeIn, 190), BinaryStreamError);
    EXPECT_EQ(list.dateList.size(), 1u);
}

TEST_F(HolidayBinaryTest, LongTextsAreCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 200; ++i) {
        name += "\u00e9"; // two bytes each
    }
    HolidayClass list;
    list.Init();
    list.dateList = {{1, 2, 8, std::string(300, 'c'), name, 1, 2024}};
    BinaryStream out;
    list.WriteBinary(out);
    BinaryStream in(out.Bytes());
    HolidayClass back;
    back.Init();
    back.ReadBinary(in, 190);
    ASSERT_EQ(back.dateList.size(), 1u);
    // The name has 400 bytes and the limit is 255, which would split the 128th character, so the
    // cut falls back to 254. The comment's single-byte characters fill all 255.
    EXPECT_EQ(back.dateList[0].name, name.substr(0, 254)); // 127 whole characters
    EXPECT_EQ(back.dateList[0].comment, std::string(255, 'c'));
    EXPECT_TRUE(in.IsEOF());
}

} // namespace
