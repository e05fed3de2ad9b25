/*
 * Pins down the binary record of a treatment course, byte by byte and across the versions the
 * reader accepts. BuildRecord lays out a record by hand from a StoredCourse, and ReadRecord feeds
 * it to a course that already carries marker values, so a test can tell a field that was read from
 * one that was left alone or forced. Other tests run the program's own Write and look at fixed
 * offsets or read the result back. Writing and reading share one stream position, so a stream that
 * was written must be rewound before it is read.
 */
#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "engine/CourseRules.h"
#include "schedule/ScopedTimeZone.h"
#include "state/Modalities.h"
#include "state/RegimenClass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The fields of one stored record, in the values a hand-built record carries.
struct StoredCourse {
    // Code 2 reads back as CourseType::HDR. In a record without a version word this is the very
    // first Int32, so it has to stay below 100.
    int32_t type = 2;
    int32_t EBRTLockedField = 1;
    int32_t numDays = 12;
    int32_t numFractions = 5;
    int32_t LDRLockedField = 3;
    int32_t isotope = 192;
    int32_t gap = 4;
    int32_t courseNum = 6;
    // The two saved doses are whole numbers because the record keeps them as Int32, although the
    // course holds them as floating-point values.
    int32_t savedosePerFrac = 700;
    int32_t TxDaysPerWk = 3;
    int32_t sequence = 1;
    int32_t mask = 42; // Monday, Wednesday, Friday
    int32_t savetotalDose = 3500;
    int32_t savenumFractions = 5;
    // TDF, NTCP, doseRate, time, targetBED, RBE, RxFrac, Tk, TDFdPower, TDFTNPower, Tgap, Thalf,
    // k, Tpot, Alpha, Beta
    std::array<double, 16> sixteen = {0.5,  0.25,  60, 12,   80,  1.2, 700,  21,
                                      1.54, -0.17, 7,  0.75, 0.2, 3.5, 0.35, 2.5};
    // This value, NTCP_N0 and doseTxPct differ from the markers set in Reader (0.4 against 0.77,
    // 1.5e6 against 12345, 95 against 88), so each result shows whether the block was read.
    double LateRepair = 0.4;
    double NTCP_N0 = 1.5e6;
    // Deliberately unlike the 0.75 at index 11 of the sixteen: a reader that takes this second
    // copy ends with 0.9, one that stops at the first ends with 0.75.
    double ThalfAgain = 0.9;
    double doseTxPct = 95;
    double doseRxPct = 90;
    double AcuteBED = 48.5;
    double LateBED = 98.25;
    double AcutePC = 3.75;
    double LateRC = 0.125;
    double totalDose = 3500;
    // Both dates are plain seconds. The version decides what they count from, so the same number
    // gives a different day in an old and in a newer record.
    double start = 0;
    double end = 86400;
    // BID, include, planComplete, useK, matchTR, useLateRepair, simulation, autoStart
    std::array<bool, 8> flags = {true, true, true, false, false, true, true, false};
    // Kept apart from the eight flags above because only records above version 154 carry these
    // three.
    bool AcuteIntended = true;
    bool LateIntended = true;
    bool useTminus1 = true;
    std::string name = "Boost";
    std::string NTCP_comment = "5%/5yr tolerance for Lung";
};

// Writes a record of the given version by the layout table: no version word below 100, the
// 64-byte block from LateRepair to doseTxPct only above 122, the eight trailing Booleans only
// above 154.
std::vector<uint8_t> BuildRecord(int32_t version, const StoredCourse& c) {
    BinaryStream s;
    if (version >= 100) {
        s.WriteInt32(version);
    }
    // The two literal zeros fill the words at offsets 12 and 16 of a versioned record, which no
    // course field uses. With the version word in front, these sixteen values end at byte 4 + 16 *
    // 4 = 68.
    for (int32_t v : {c.type, c.EBRTLockedField, 0, 0, c.numDays, c.numFractions, c.LDRLockedField,
                      c.isotope, c.gap, c.courseNum, c.savedosePerFrac, c.TxDaysPerWk, c.sequence,
                      c.mask, c.savetotalDose, c.savenumFractions}) {
        s.WriteInt32(v);
    }
    // Sixteen Doubles take 128 bytes, from 68 to 196 in a versioned record. The order of the array
    // is the order in the file, so index 6 is RxFrac and index 11 the first Thalf.
    for (double v : c.sixteen) {
        s.WriteDouble(v);
    }
    // Eight Doubles, three named, four reserved and doseTxPct, make up the 64 bytes. Leaving out
    // the reserved four would shift doseTxPct and everything after it by 32 bytes.
    if (version > 122) {
        s.WriteDouble(c.LateRepair);
        s.WriteDouble(c.NTCP_N0);
        s.WriteDouble(c.ThalfAgain);
        for (int i = 0; i < 4; ++i) {
            s.WriteDouble(-1.0); // reserved: must be skipped, whatever it holds
        }
        s.WriteDouble(c.doseTxPct);
    }
    for (double v :
         {c.doseRxPct, c.AcuteBED, c.LateBED, c.AcutePC, c.LateRC, c.totalDose, c.start, c.end}) {
        s.WriteDouble(v);
    }
    for (bool f : c.flags) {
        s.WriteBoolean(f);
    }
    if (version > 154) {
        s.WriteBoolean(c.AcuteIntended);
        s.WriteBoolean(c.LateIntended);
        s.WriteBoolean(c.useTminus1);
        // Written as true although the program writes zeros here, so a reader that took one of
        // these bytes for a real flag would show it.
        for (int i = 0; i < 5; ++i) {
            s.WriteBoolean(true); // reserved
        }
    }
    // The texts come last because their length varies; everything before them sits at an offset
    // fixed by the version. The six between the name and the comment are placeholders that must be
    // stepped over for the comment to be found.
    s.WriteText(c.name);
    for (const char* t : {"a", "b", "c", "d", "e", "f"}) {
        s.WriteText(t);
    }
    s.WriteText(c.NTCP_comment);
    return s.Bytes();
}

// Bytes before the texts, by the layout table: 340 for the current layout, 4 fewer without a
// version word, 64 fewer up to 122, 8 fewer up to 154.
std::size_t FixedPartLength(int32_t version) {
    // The sum for the current layout: 17 Int32 (68) + 16 Doubles (128) + the optional block (64) +
    // 8 Doubles (64) + 8 flags (8) + 8 trailing Booleans (8) = 340.
    std::size_t length = 340;
    if (version < 100) {
        length -= 4;
    }
    if (version <= 122) {
        length -= 64;
    }
    if (version <= 154) {
        length -= 8;
    }
    return length;
}

// Courses built with the program's own defaults (CourseStart::Defaults).
class RegimenClassBinaryTest : public ::testing::Test {
protected:
    // A freshly initialised course with markers in the fields old records lack.
    static RegimenClass Reader() {
        RegimenClass course;
        course.Init(0, CourseStart::Defaults(0));
        course.biology.LateRepair = 0.77;
        course.NTCP_N0 = 12345;
        course.doseTxPct = 88;
        // These three start true because records up to version 154 must set them to false. A
        // reader that merely skipped the missing bytes would leave them true and fail the tests.
        course.biology.useTminus1 = true;
        course.AcuteIntended = true;
        course.LateIntended = true;
        return course;
    }

    static RegimenClass ReadRecord(const std::vector<uint8_t>& bytes) {
        RegimenClass course = Reader();
        BinaryStream stream(bytes);
        course.Read(stream);
        // Reaching the end exactly shows that each version gate was judged rightly: a block
        // skipped by mistake would leave bytes over, and one read by mistake would run into the
        // texts.
        EXPECT_TRUE(stream.IsEOF()) << "the record was not consumed to its end";
        return course;
    }
};

// Reads through BinaryStream from a fresh stream at the given offset, so the caller's own stream
// keeps its position and no byte order has to be spelled out here.
int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    BinaryStream s(bytes);
    s.SetPosition(offset);
    return s.ReadInt32();
}

double DoubleAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    BinaryStream s(bytes);
    s.SetPosition(offset);
    return s.ReadDouble();
}

} // namespace

TEST_F(RegimenClassBinaryTest, HandBuiltRecordsHaveTheLengthsOfTheLayout) {
    // Guards the builder itself: "Boost" (6), six one-letter texts (12), the comment (26).
    const std::size_t texts = 6 + 12 + 26;
    // The versions stand on both sides of each change in length: 2 has no version word, 122 and
    // 123 bracket the optional block, 154 and 155 the trailing Booleans. Version 2 gives 264 + 44
    // = 308 bytes, version 190 gives 340 + 44 = 384.
    for (int32_t version : {2, 122, 123, 154, 155, 190}) {
        EXPECT_EQ(BuildRecord(version, StoredCourse{}).size(), FixedPartLength(version) + texts)
            << version;
    }
    EXPECT_EQ(FixedPartLength(0), 264u);
}

// Compares raw offsets instead of reading the record back. If writer and reader changed their
// field order together, a round trip would still pass while files already saved became unreadable;
// this test would fail.
TEST_F(RegimenClassBinaryTest, WriteProducesTheCurrentLayout) {
    RegimenClass course;
    course.Init(3, CourseStart::Defaults(3));
    course.type = CourseType::SBRT;
    course.numDays = 17;
    course.isotope = 103;
    course.savedosePerFrac = 250.75;
    course.savetotalDose = 6000.9;
    // Element 0 is Sunday and element 6 Saturday. Element 7 is set as well to show that it adds no
    // 128 to the stored mask.
    course.dayEnabled = {true, false, false, false, false, false, true, true};
    course.biology.Thalf = 0.5;
    course.doseTxPct = 80;
    course.doseRxPct = 95;
    course.startDate = DateTime(1700000000.0);
    course.endDate = DateTime(1700086400.0);
    course.biology.useTminus1 = true;
    // The opposite value of LateIntended, so that swapping the two neighbouring bytes at 332 and
    // 333 would be noticed.
    course.AcuteIntended = false;
    course.LateIntended = true;
    course.name = "Boost";
    course.NTCP_comment = "";

    BinaryStream stream;
    course.Write(stream);
    const std::vector<uint8_t> bytes = stream.Bytes();

    // 340 fixed bytes; texts "Boost" (1 + 5), six reserved of 1 + 7, empty comment (1).
    ASSERT_EQ(bytes.size(), 340u + 6 + 48 + 1);
    // The current version number comes first and pushes the type to offset 4. Raising the version
    // changes this value, and every gate in the reader must then still accept the new number.
    EXPECT_EQ(Int32At(bytes, 0), 190);
    EXPECT_EQ(Int32At(bytes, 4), 5);
    EXPECT_EQ(Int32At(bytes, 12), 0);
    EXPECT_EQ(Int32At(bytes, 16), 0);
    EXPECT_EQ(Int32At(bytes, 20), 17);
    EXPECT_EQ(Int32At(bytes, 32), 103);
    // The slot number given to Init.
    EXPECT_EQ(Int32At(bytes, 40), 3);
    EXPECT_EQ(Int32At(bytes, 44), 250);  // 250.75 cut toward zero
    EXPECT_EQ(Int32At(bytes, 56), 65);   // Sunday 1 + Saturday 64; element 7 not stored
    EXPECT_EQ(Int32At(bytes, 60), 6000); // 6000.9 cut toward zero
    // Thalf is the twelfth of the Doubles that start at 68: 68 + 11 * 8 = 156. Its second copy is
    // the third of the block that starts at 196: 196 + 2 * 8 = 212.
    EXPECT_EQ(DoubleAt(bytes, 156), 0.5);
    EXPECT_EQ(DoubleAt(bytes, 212), 0.5); // Thalf again
    // The four reserved Doubles at 220, 228, 236 and 244 go out as zero.
    for (std::size_t offset = 220; offset < 252; offset += 8) {
        EXPECT_EQ(DoubleAt(bytes, offset), 0.0) << offset;
    }
    EXPECT_EQ(DoubleAt(bytes, 252), 80.0);
    EXPECT_EQ(DoubleAt(bytes, 260), 95.0);
    // Dates are written as seconds from 1970, the way the reader takes them from version 181 on.
    EXPECT_EQ(DoubleAt(bytes, 308), 1700000000.0);
    EXPECT_EQ(DoubleAt(bytes, 316), 1700086400.0);
    // autoStart (true after Init) at 331, then AcuteIntended, LateIntended, useTminus1, 5 zeros.
    EXPECT_EQ(bytes[331], 1);
    EXPECT_EQ(bytes[332], 0);
    EXPECT_EQ(bytes[333], 1);
    EXPECT_EQ(bytes[334], 1);
    for (std::size_t offset = 335; offset < 340; ++offset) {
        EXPECT_EQ(bytes[offset], 0) << offset;
    }
    // Each text is one length byte followed by its characters, so the texts can only be found by
    // reading them in order from the end of the fixed part.
    BinaryStream texts(bytes);
    texts.SetPosition(340);
    EXPECT_EQ(texts.ReadText(), "Boost");
    for (const char* reserved :
         {"string2", "string3", "string4", "string5", "string6", "string7"}) {
        EXPECT_EQ(texts.ReadText(), reserved);
    }
    EXPECT_EQ(texts.ReadText(), "");
    EXPECT_TRUE(texts.IsEOF());
}

TEST_F(RegimenClassBinaryTest, RoundTripGivesBackEverySavedField) {
    RegimenClass source;
    // Source and target get different slots, 2 and 6, so the courseNum of 2 found after reading
    // can only have come from the stream.
    source.Init(2, CourseStart::Defaults(2));
    source.EBRTLockedField = 2;
    source.RxFrac = 180;
    source.totalDose = 5040;
    source.numFractions = 28;
    source.doseRate = 55.5;
    source.time = 24;
    source.BID = true;
    source.numDays = 38;
    source.include = true;
    source.type = CourseType::LDR;
    source.LDRLockedField = 4;
    source.biology.Thalf = 0.25;
    source.isotope = 192;
    source.RBE = 1.1;
    source.biology.k = 0.9;
    source.Tgap = 10;
    source.biology.Tpot = 3;
    source.biology.Alpha = 0.35;
    source.Beta = 0.035;
    source.gap = 7;
    source.biology.TDFdPower = 1.5;
    source.biology.TDFTNPower = -0.2;
    source.name = "Pelvis";
    source.biology.Tk = 21;
    source.biology.useK = false;
    source.TxDaysPerWk = 4;
    source.matchTR = false;
    source.targetBED = 72.5;
    source.sequence = 2;
    source.startDate = DateTime(1710000000.0);
    source.endDate = DateTime(1713000000.0);
    source.simulation = true;
    source.savenumFractions = 25;
    // Whole numbers on purpose: a fraction would be cut on writing, and the comparison below would
    // fail.
    source.savetotalDose = 4500;
    source.savedosePerFrac = 180;
    source.planComplete = true;
    source.doseRxPct = 95;
    source.AcuteBED = 60.48;
    source.LateBED = 84.0;
    source.AcutePC = 4.2;
    source.LateRC = 0.3;
    source.autoStart = false;
    // Monday, Wednesday and Friday, stored as 2 + 8 + 32 = 42. The count of three is not stored
    // itself, so it has to agree with the days for the check after reading to hold.
    source.dayEnabled = {false, true, false, true, false, true, false, false};
    source.numEnabledDays = 3;
    source.biology.LateRepair = 0.5;
    source.biology.useLateRepair = true;
    source.TDF = 98;
    source.NTCP_N0 = 2e7;
    source.NTCP = 0.05;
    source.NTCP_comment = "5%/5yr tolerance for Heart 1/3";
    source.doseTxPct = 107;
    source.AcuteIntended = true;
    source.LateIntended = false;
    source.biology.useTminus1 = false;
    // This date and ppPC are not part of the record. They differ from the values given to the
    // target (42 and 4), so a reader or writer that began to carry them would be caught.
    source.fractionDate[1] = 1710000000.0;
    source.ppPC = 9;

    BinaryStream stream;
    source.Write(stream);
    stream.SetPosition(0);

    RegimenClass target;
    target.Init(6, CourseStart::Defaults(6));
    target.ppPC = 4;
    target.fractionDate[1] = 42;
    // Taken before Read, as the comparison needs the colour the target had on its own.
    const Color targetColor = target.bColor;
    target.Read(stream);
    EXPECT_TRUE(stream.IsEOF());

    RegimenClass expected = source;
    // Not in the stream: the reader keeps its own.
    expected.ppPC = 4;
    expected.fractionDate = target.fractionDate;
    expected.bColor = targetColor;
    // Checked against the literal set before Read, because the expected course has just copied the
    // target's own dates and comparing those would prove nothing.
    EXPECT_EQ(target.fractionDate[1], 42.0);

    EXPECT_EQ(target.EBRTLockedField, expected.EBRTLockedField);
    EXPECT_EQ(target.RxFrac, expected.RxFrac);
    EXPECT_EQ(target.totalDose, expected.totalDose);
    EXPECT_EQ(target.numFractions, expected.numFractions);
    EXPECT_EQ(target.doseRate, expected.doseRate);
    EXPECT_EQ(target.time, expected.time);
    EXPECT_EQ(target.BID, expected.BID);
    EXPECT_EQ(target.numDays, expected.numDays);
    EXPECT_EQ(target.ppPC, expected.ppPC);
    EXPECT_EQ(target.include, expected.include);
    EXPECT_EQ(target.type, expected.type);
    EXPECT_EQ(target.LDRLockedField, expected.LDRLockedField);
    EXPECT_EQ(target.biology.Thalf, expected.biology.Thalf);
    EXPECT_EQ(target.isotope, expected.isotope);
    EXPECT_EQ(target.RBE, expected.RBE);
    EXPECT_EQ(target.biology.k, expected.biology.k);
    EXPECT_EQ(target.Tgap, expected.Tgap);
    EXPECT_EQ(target.biology.Tpot, expected.biology.Tpot);
    EXPECT_EQ(target.biology.Alpha, expected.biology.Alpha);
    EXPECT_EQ(target.Beta, expected.Beta);
    EXPECT_EQ(target.gap, expected.gap);
    // The stream carries the writer's slot; the plan reader renumbers afterwards.
    EXPECT_EQ(target.courseNum, 2);
    EXPECT_EQ(target.biology.TDFdPower, expected.biology.TDFdPower);
    EXPECT_EQ(target.biology.TDFTNPower, expected.biology.TDFTNPower);
    EXPECT_EQ(target.name, expected.name);
    EXPECT_EQ(target.biology.Tk, expected.biology.Tk);
    EXPECT_EQ(target.biology.useK, expected.biology.useK);
    EXPECT_EQ(target.TxDaysPerWk, expected.TxDaysPerWk);
    EXPECT_EQ(target.matchTR, expected.matchTR);
    EXPECT_EQ(target.targetBED, expected.targetBED);
    EXPECT_EQ(target.sequence, expected.sequence);
    EXPECT_EQ(target.startDate, expected.startDate);
    EXPECT_EQ(target.bColor, expected.bColor);
    EXPECT_EQ(target.endDate, expected.endDate);
    EXPECT_EQ(target.simulation, expected.simulation);
    EXPECT_EQ(target.savenumFractions, expected.savenumFractions);
    EXPECT_EQ(target.savetotalDose, expected.savetotalDose);
    EXPECT_EQ(target.savedosePerFrac, expected.savedosePerFrac);
    EXPECT_EQ(target.planComplete, expected.planComplete);
    EXPECT_EQ(target.doseRxPct, expected.doseRxPct);
    EXPECT_EQ(target.AcuteBED, expected.AcuteBED);
    EXPECT_EQ(target.LateBED, expected.LateBED);
    EXPECT_EQ(target.AcutePC, expected.AcutePC);
    EXPECT_EQ(target.LateRC, expected.LateRC);
    EXPECT_EQ(target.autoStart, expected.autoStart);
    // Compares all eight elements, including element 7, which the stream does not carry. It holds
    // because the source sets that element to false and the target still has it false after Init.
    EXPECT_EQ(target.dayEnabled, expected.dayEnabled);
    EXPECT_EQ(target.numEnabledDays, 3);
    EXPECT_EQ(target.biology.LateRepair, expected.biology.LateRepair);
    EXPECT_EQ(target.biology.useLateRepair, expected.biology.useLateRepair);
    EXPECT_EQ(target.TDF, expected.TDF);
    EXPECT_EQ(target.NTCP_N0, expected.NTCP_N0);
    EXPECT_EQ(target.NTCP, expected.NTCP);
    EXPECT_EQ(target.NTCP_comment, expected.NTCP_comment);
    EXPECT_EQ(target.doseTxPct, expected.doseTxPct);
    EXPECT_EQ(target.AcuteIntended, expected.AcuteIntended);
    EXPECT_EQ(target.LateIntended, expected.LateIntended);
    EXPECT_EQ(target.biology.useTminus1, expected.biology.useTminus1);
}

// Each field of a course's biology, set apart from the defaults and from every other field,
// alone and all together: the record it is written to differs from the default course's, reads
// back into a course of equal biology, and is written again byte for byte.
TEST_F(RegimenClassBinaryTest, EveryBiologyFieldSurvivesWriteReadWriteByteForByte) {
    using Set = void (*)(CourseBiology&);
    // One row per field, each with a captureless lambda that converts to the plain function
    // pointer. A biology field added later is covered here only once it has a row.
    const struct {
        const char* field;
        Set set;
    } cases[] = {
        {"Alpha", [](CourseBiology& b) { b.Alpha = 0.41; }},
        {"Tpot", [](CourseBiology& b) { b.Tpot = 3.5; }},
        {"Thalf", [](CourseBiology& b) { b.Thalf = 0.75; }},
        {"k", [](CourseBiology& b) { b.k = 0.62; }},
        {"Tk", [](CourseBiology& b) { b.Tk = 19.25; }},
        {"useK", [](CourseBiology& b) { b.useK = false; }},
        {"TDFdPower", [](CourseBiology& b) { b.TDFdPower = 1.47; }},
        {"TDFTNPower", [](CourseBiology& b) { b.TDFTNPower = -0.23; }},
        {"LateRepair", [](CourseBiology& b) { b.LateRepair = 0.37; }},
        {"useLateRepair", [](CourseBiology& b) { b.useLateRepair = true; }},
        {"useTminus1", [](CourseBiology& b) { b.useTminus1 = false; }},
    };
    const auto bytesOf = [](const RegimenClass& course) {
        BinaryStream stream;
        course.Write(stream);
        return stream.Bytes();
    };
    RegimenClass defaults;
    defaults.Init(3, CourseStart::Defaults(3));
    const std::vector<uint8_t> defaultBytes = bytesOf(defaults);

    // Three things must hold: the bytes differ from the default record, so the field is stored at
    // all; the biology read back equals the source; and a second write gives identical bytes, so
    // nothing else shifted on the way.
    const auto check = [&](const RegimenClass& source) {
        const std::vector<uint8_t> written = bytesOf(source);
        EXPECT_NE(written, defaultBytes) << "the field is not stored";
        RegimenClass read;
        // Another slot than the source's 3, so identical bytes after the second write also require
        // the slot number to come from the stream.
        read.Init(5, CourseStart::Defaults(5));
        BinaryStream stream(written);
        read.Read(stream);
        EXPECT_TRUE(stream.IsEOF());
        EXPECT_TRUE(read.biology == source.biology);
        EXPECT_FALSE(read.biology == defaults.biology);
        EXPECT_EQ(bytesOf(read), written);
    };
    RegimenClass all = defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts from the defaults in each round, so one field alone is responsible for the
        // difference. The course named all collects the changes instead and is checked once after
        // the loop.
        RegimenClass one = defaults;
        c.set(one.biology);
        // A row whose value happened to equal the default would test nothing, so the test stops
        // here with a clear message.
        ASSERT_FALSE(one.biology == defaults.biology) << "the case leaves the default";
        check(one);
        c.set(all.biology);
    }
    SCOPED_TRACE("every field at once");
    check(all);
}

TEST_F(RegimenClassBinaryTest, VersionlessRecordOfAnHdrCourse) {
    // Old records count from local midnight, so the zone is fixed to UTC to keep the expected
    // number of seconds independent of the machine's setting.
    ScopedTimeZone zone("UTC");
    StoredCourse stored;
    stored.type = 2;            // first Int32 below 100: the type, no version word
    stored.start = 86400.0 * 2; // two days after 1904-01-01 00:00
    const RegimenClass course = ReadRecord(BuildRecord(2, stored));

    EXPECT_EQ(course.type, CourseType::HDR);
    EXPECT_EQ(course.EBRTLockedField, 1);
    EXPECT_EQ(course.numDays, 12);
    EXPECT_EQ(course.isotope, 192);
    EXPECT_EQ(course.savedosePerFrac, 700.0);
    EXPECT_EQ(course.RxFrac, 700.0);
    EXPECT_EQ(course.biology.Thalf, 0.75); // the first Thalf; the second one is not in this record
    EXPECT_EQ(course.doseRxPct, 90.0);
    EXPECT_EQ(course.AcuteBED, 48.5);
    EXPECT_EQ(course.totalDose, 3500.0);
    // No LateRepair block: the reader's values stay.
    EXPECT_EQ(course.biology.LateRepair, 0.77);
    EXPECT_EQ(course.NTCP_N0, 12345.0);
    EXPECT_EQ(course.doseTxPct, 88.0);
    // Stored true, but too old to mean it; the three later flags are absent.
    EXPECT_FALSE(course.biology.useLateRepair);
    EXPECT_FALSE(course.AcuteIntended);
    EXPECT_FALSE(course.LateIntended);
    EXPECT_FALSE(course.biology.useTminus1);
    EXPECT_TRUE(course.BID);
    EXPECT_TRUE(course.simulation);
    // 1904-01-03 00:00 UTC: 66 years with 17 leap days = 24107 days before 1970, less two.
    EXPECT_EQ(course.startDate.SecondsFrom1970(), -(24107.0 - 2) * 86400);
    EXPECT_EQ(course.name, "Boost");
    EXPECT_EQ(course.NTCP_comment, "5%/5yr tolerance for Lung");
    // Counted from the stored mask 42 while reading, since the record has no field for it.
    EXPECT_EQ(course.numEnabledDays, 3);
}

TEST_F(RegimenClassBinaryTest, VersionGatesOfTheOptionalItems) {
    // Three gates are independent of one another: the optional block comes with version 123, a
    // stored useLateRepair counts from 141, and the trailing flags come with 155. Versions 123 to
    // 140 therefore have a LateRepair value but read its flag as false.
    struct Case {
        int32_t version;
        bool expectUseLateRepair;
        bool expectRepairBlock;
        bool expectTrailingFlags;
    };
    const std::vector<Case> cases = {
        {0, false, false, false},  {100, false, false, false}, {122, false, false, false},
        {123, false, true, false}, {140, false, true, false},  {141, true, true, false},
        {154, true, true, false},  {155, true, true, true},    {190, true, true, true},
    };
    StoredCourse stored;
    stored.flags[5] = true; // useLateRepair
    // Only AcuteIntended is stored true, so it alone shows the gate in this loop. The other two
    // come out false on either side of it, which is why a second record with true values follows
    // the loop.
    stored.AcuteIntended = true;
    stored.LateIntended = false;
    stored.useTminus1 = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Version 0 has no version word: the builder then starts with the type.
        const RegimenClass course = ReadRecord(BuildRecord(c.version, stored));
        EXPECT_EQ(StoredCode(course.type), stored.type);
        EXPECT_EQ(course.biology.useLateRepair, c.expectUseLateRepair);
        EXPECT_EQ(course.biology.LateRepair, c.expectRepairBlock ? 0.4 : 0.77);
        EXPECT_EQ(course.NTCP_N0, c.expectRepairBlock ? 1.5e6 : 12345.0);
        EXPECT_EQ(course.doseTxPct, c.expectRepairBlock ? 95.0 : 88.0);
        // When the block is present its Thalf replaces the one read earlier among the sixteen, 0.9
        // over 0.75, so the block has to be applied after them.
        EXPECT_EQ(course.biology.Thalf, c.expectRepairBlock ? 0.9 : 0.75);
        EXPECT_EQ(course.AcuteIntended, c.expectTrailingFlags);
        EXPECT_FALSE(course.LateIntended);
        // Up to 154 useTminus1 is set false; from 155 the stored false is taken.
        EXPECT_FALSE(course.biology.useTminus1);
        EXPECT_EQ(course.name, "Boost");
    }
    // And a stored true survives from 155 on.
    stored.useTminus1 = true;
    stored.LateIntended = true;
    const RegimenClass course = ReadRecord(BuildRecord(155, stored));
    EXPECT_TRUE(course.biology.useTminus1);
    EXPECT_TRUE(course.LateIntended);
}

TEST_F(RegimenClassBinaryTest, PercentagesNotAboveZeroReadAs100) {
    struct Case {
        double doseTxPct;
        double doseRxPct;
        double expectTx;
        double expectRx;
    };
    // Infinity is above zero, so it must become 0 before the comparison is made; testing for a
    // positive value first would let it through as a percentage.
    const std::vector<Case> cases = {
        {0, 0, 100, 100},
        {-5, -0.0, 100, 100},
        {110, 80, 110, 80},
        // Not numbers at all: a damaged file; taken as 0 and so as 100.
        {std::nan(""), std::numeric_limits<double>::infinity(), 100, 100},
    };
    for (const Case& c : cases) {
        StoredCourse stored;
        stored.doseTxPct = c.doseTxPct;
        stored.doseRxPct = c.doseRxPct;
        // Version 123 is the first that stores doseTxPct; in an older record the reader would keep
        // its marker of 88.
        const RegimenClass course = ReadRecord(BuildRecord(123, stored));
        EXPECT_EQ(course.doseTxPct, c.expectTx) << c.doseTxPct;
        EXPECT_EQ(course.doseRxPct, c.expectRx) << c.doseRxPct;
    }
}

TEST_F(RegimenClassBinaryTest, NonFiniteDoublesReadAsZero) {
    StoredCourse stored;
    stored.sixteen[6] = std::nan("");                            // RxFrac
    stored.totalDose = -std::numeric_limits<double>::infinity(); // totalDose
    stored.AcuteBED = std::numeric_limits<double>::quiet_NaN();
    stored.start = std::nan("");
    const RegimenClass course = ReadRecord(BuildRecord(190, stored));
    EXPECT_EQ(course.RxFrac, 0.0);
    EXPECT_EQ(course.totalDose, 0.0);
    EXPECT_EQ(course.AcuteBED, 0.0);
    // In version 190 a date of 0 means the start of 1970, so a NaN date ends there and not in
    // 1904.
    EXPECT_EQ(course.startDate.SecondsFrom1970(), 0.0);
    // A finite neighbour keeps its value: replacing a bad number affects only its own field.
    EXPECT_EQ(course.LateBED, 98.25);
}

TEST_F(RegimenClassBinaryTest, DatesCountFrom1904LocalBefore181And1970After) {
    // 1904-01-01 00:00 in New York (EST, UTC-5) is 05:00 UTC:
    // -24107 days * 86400 + 5 * 3600 = -2082844800 + 18000 = -2082826800.
    ScopedTimeZone zone("America/New_York");
    StoredCourse stored;
    stored.start = 0;
    stored.end = 86400.0 * 366; // 1904 is a leap year: 1905-01-01 00:00 local
    // Versions 180 and 181 are the two sides of the change in dates. Both records store the same
    // seconds, so any difference between the results comes from the version alone.
    const RegimenClass old = ReadRecord(BuildRecord(180, stored));
    EXPECT_EQ(old.startDate.SecondsFrom1970(), -2082826800.0);
    EXPECT_EQ(old.startDate.Year(), 1904);
    EXPECT_EQ(old.startDate.Month(), 1);
    EXPECT_EQ(old.startDate.Day(), 1);
    EXPECT_EQ(old.startDate.Hour(), 0);
    // Year and day are compared in local time, which is how the old count was meant: 366 days
    // after the first day of 1904 is the first day of 1905.
    EXPECT_EQ(old.endDate.Year(), 1905);
    EXPECT_EQ(old.endDate.Day(), 1);

    const RegimenClass current = ReadRecord(BuildRecord(181, stored));
    EXPECT_EQ(current.startDate.SecondsFrom1970(), 0.0);
    // 1970-01-01 00:00 UTC is 19:00 of 31 December 1969 in New York.
    EXPECT_EQ(current.startDate.Year(), 1969);
    EXPECT_EQ(current.startDate.Hour(), 19);
    EXPECT_EQ(current.endDate.SecondsFrom1970(), 86400.0 * 366);
}

TEST_F(RegimenClassBinaryTest, WeekdayMaskDecoding) {
    struct Case {
        int32_t mask;
        std::array<bool, 7> days;
        int32_t count;
    };
    // The mask is first reduced to its low seven bits and only then tested for emptiness. So 128 +
    // 256 = 384 leaves 0 and falls back to Monday to Friday, while 128 + 2 leaves 2, Monday alone.
    const std::vector<Case> cases = {
        {0, {false, true, true, true, true, true, false}, 5},
        {65, {true, false, false, false, false, false, true}, 2},
        {1, {true, false, false, false, false, false, false}, 1},
        {62, {false, true, true, true, true, true, false}, 5},
        {127, {true, true, true, true, true, true, true}, 7},
        {128 | 2, {false, true, false, false, false, false, false}, 1}, // bit 7 ignored
        {-1, {true, true, true, true, true, true, true}, 7},
        // Only bits above the week: no weekday at all would leave the course untreatable, so it
        // reads like an empty mask.
        {128 | 256, {false, true, true, true, true, true, false}, 5},
    };
    for (const Case& c : cases) {
        StoredCourse stored;
        stored.mask = c.mask;
        // Built here instead of through ReadRecord because element 7 must be set before the read
        // to show that it is kept.
        RegimenClass course = Reader();
        course.dayEnabled[7] = true;
        BinaryStream stream(BuildRecord(190, stored));
        course.Read(stream);
        for (std::size_t day = 0; day < 7; ++day) {
            EXPECT_EQ(course.dayEnabled[day], c.days[day]) << c.mask << " day " << day;
        }
        EXPECT_TRUE(course.dayEnabled[7]) << "element 7 is left alone";
        EXPECT_EQ(course.numEnabledDays, c.count) << c.mask;
    }
}

TEST_F(RegimenClassBinaryTest, WholeNumberDosesAndIsotopeBits) {
    struct Case {
        double value;
        int32_t stored;
    };
    // Cut toward zero; what an Int32 cannot hold goes out as its nearest limit, NaN as 0.
    const std::vector<Case> cases = {
        {6000.9, 6000},
        {-12.7, -12},
        {0.99, 0},
        {3e10, std::numeric_limits<int32_t>::max()},
        {-3e10, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
        {std::nan(""), 0},
    };
    // Both saved doses take the same conversion. In C++ a plain cast of 3e10, infinity or NaN to
    // Int32 is undefined, so the writer has to limit the value before it converts.
    for (const Case& c : cases) {
        RegimenClass course;
        course.Init(0, CourseStart::Defaults(0));
        course.savetotalDose = c.value;
        course.savedosePerFrac = c.value;
        BinaryStream stream;
        course.Write(stream);
        EXPECT_EQ(Int32At(stream.Bytes(), 60), c.stored) << c.value;
        EXPECT_EQ(Int32At(stream.Bytes(), 44), c.stored) << c.value;
        stream.SetPosition(0);
        RegimenClass back = Reader();
        back.Read(stream);
        // The loss is permanent: 6000.9 comes back as 6000, and 3e10 as 2147483647.
        EXPECT_EQ(back.savetotalDose, static_cast<double>(c.stored)) << c.value;
    }

    // The isotope keeps its low 32 bits and comes back sign-extended.
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    // A value of 33 set bits. Writing drops the highest, and the 32 that remain, all ones, read as
    // -1.
    course.isotope = 0x1'FFFF'FFFFLL;
    BinaryStream stream;
    course.Write(stream);
    EXPECT_EQ(Int32At(stream.Bytes(), 32), -1);
    stream.SetPosition(0);
    RegimenClass back = Reader();
    back.Read(stream);
    EXPECT_EQ(back.isotope, -1);
}

TEST_F(RegimenClassBinaryTest, LongTitleIsCutAtACharacterBoundary) {
    RegimenClass course;
    course.Init(0, CourseStart::Defaults(0));
    // 127 two-byte characters "é" are 254 bytes; one more would split at byte 255.
    std::string title;
    // 140 characters make 280 bytes, more than the 255 a one-byte length can state.
    for (int i = 0; i < 140; ++i) {
        title += "\xC3\xA9";
    }
    course.name = title;
    BinaryStream stream;
    course.Write(stream);
    stream.SetPosition(0);
    RegimenClass back = Reader();
    back.Read(stream);
    EXPECT_EQ(back.name, title.substr(0, 254));
    // The text after the title arrives whole only if the length byte matches the bytes really
    // written for the shortened title.
    EXPECT_EQ(back.NTCP_comment, course.NTCP_comment);
    EXPECT_TRUE(stream.IsEOF());
}

TEST_F(RegimenClassBinaryTest, AModalityCodeTheProgramDoesNotKnowIsWrittenBackAsRead) {
    // A newer program's modality, or a damaged record: the course keeps the code, belongs to no
    // modality group, and the next save stores the same 32 bits.
    for (int32_t code : {6, 77, -1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(code);
        StoredCourse stored;
        stored.type = code;
        const RegimenClass course = ReadRecord(BuildRecord(190, stored));
        // Being unknown is no reading error: the course loads as usual, and callers have to ask
        // before they treat the type as one of the named ones.
        EXPECT_FALSE(IsKnownCourseType(course.type));
        BinaryStream stream;
        course.Write(stream);
        EXPECT_EQ(Int32At(stream.Bytes(), 4), code);
    }
}

// A failed read leaves the course as it was, so Read must not let a partly decoded record show in
// it. The stream also returns to where the record began, while its failure stays marked.
TEST_F(RegimenClassBinaryTest, RecordCutShortChangesNothing) {
    const std::vector<uint8_t> whole = BuildRecord(190, StoredCourse{});
    // Cut inside the integers, inside the Doubles, inside the flags and inside the last text.
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{30}, std::size_t{200},
                               std::size_t{333}, whole.size() - 1}) {
        // The lengths reach different stages: 3 ends within the version word, 30 within the
        // integers, 200 within LateRepair (bytes 196 to 203), 333 among the trailing Booleans, and
        // the last is one byte short of the full 384.
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(length));
        RegimenClass course = Reader();
        const RegimenClass before = course;
        BinaryStream stream(bytes);
        EXPECT_THROW(course.Read(stream), BinaryStreamError);
        EXPECT_TRUE(stream.Failed());
        EXPECT_EQ(stream.Position(), 0u);
        EXPECT_EQ(course.type, before.type);
        EXPECT_EQ(course.RxFrac, before.RxFrac);
        EXPECT_EQ(course.name, before.name);
        EXPECT_EQ(course.dayEnabled, before.dayEnabled);
        EXPECT_EQ(course.startDate, before.startDate);
        EXPECT_EQ(course.biology.useTminus1, before.biology.useTminus1);
    }
}

TEST_F(RegimenClassBinaryTest, RecordsFollowOneAnotherInAStream) {
    // The plan document writes the equivalent course and then the eight plan courses.
    BinaryStream stream;
    for (int32_t slot = 0; slot < 3; ++slot) {
        RegimenClass course;
        course.Init(slot, CourseStart::Defaults(slot));
        // Values 100, 101 and 102 tell the records apart, so one read twice or out of order would
        // be noticed.
        course.RxFrac = 100 + slot;
        course.Write(stream);
    }
    stream.SetPosition(0);
    for (int32_t slot = 0; slot < 3; ++slot) {
        RegimenClass course = Reader();
        course.Read(stream);
        EXPECT_EQ(course.RxFrac, 100.0 + slot);
        // Reader starts in slot 0 each time, so the names ending in 2 and 3 must come from the
        // stream. They also show that each read stopped exactly where the next record begins.
        EXPECT_EQ(course.name, "Course #" + std::to_string(slot + 1));
    }
    EXPECT_TRUE(stream.IsEOF());
}
