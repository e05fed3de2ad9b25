/*
 * Checks how an iso-effect curve is stored and how its styles are exchanged with the survival
 * graph's settings. SampleCurve supplies a filled curve, which the tests write through a
 * BinaryStream and then compare either byte by byte or field by field after reading it back. The
 * later tests put a count in front of several such records and read them into the program's
 * curves. A failed read must leave the curves and the stream position as they were, while a
 * successful one must stop exactly at the end of its data, because whatever is stored next is read
 * from there.
 */
#include "state/IsoEffectClass.h"
#include "base/BinaryStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The twelve doubles all differ, and so do the three components within each colour, so two values
// swapped in the record show up as a mismatch. The flags are set here in the order the record
// stores them. The heavy and dashed flags of acute2Style and late2Style stay at their defaults
// because the record has no place for them.
IsoEffectClass SampleCurve() {
    IsoEffectClass curve;
    curve.enable = true;
    curve.plotLQ = false;
    curve.plotLQL = true;
    curve.acuteStyle.heavy = true;
    curve.lateStyle.heavy = false;
    curve.acuteStyle.dashed = true;
    curve.lateStyle.dashed = true;
    curve.plotLQLX = true;
    curve.plotAlpha = false;
    curve.plotBeta = true;
    curve.alphaStyle.heavy = true;
    curve.alphaStyle.dashed = false;
    curve.betaStyle.heavy = true;
    curve.betaStyle.dashed = true;
    curve.courseNum = 7;
    curve.abRatio = 10;
    curve.BED = 72;
    curve.DT = 20;
    curve.gaRatio = 5;
    curve.RBE = 1.1;
    curve.RE1 = 3.1;
    curve.DTk = 1;
    curve.alpha = 0.3;
    curve.beta = 0.03;
    curve.gamma = 1.5;
    curve.n = 2.5;
    // 1 / 1.5 has no exact binary form, so the exact comparisons further down pass only if the
    // double survives storage bit for bit.
    curve.D0 = 1 / 1.5;
    curve.acuteStyle.colour = {255, 0, 16};
    curve.lateStyle.colour = {0, 128, 255};
    curve.acute2Style.colour = {1, 2, 3};
    curve.late2Style.colour = {171, 205, 239};
    curve.alphaStyle.colour = {10, 20, 30};
    curve.betaStyle.colour = {254, 253, 252};
    return curve;
}

} // namespace

// A new curve is disabled, black and zero throughout, but its LQ and LQL plots are switched on.
// Those two flags are therefore checked apart from the sixteen that must be false.
TEST(IsoEffectClassTest, ConstructorDefaults) {
    const IsoEffectClass curve;
    EXPECT_TRUE(curve.plotLQ);
    EXPECT_TRUE(curve.plotLQL);
    for (bool flag :
         {curve.enable, curve.acuteStyle.heavy, curve.lateStyle.heavy, curve.acuteStyle.dashed,
          curve.lateStyle.dashed, curve.plotLQLX, curve.plotAlpha, curve.plotBeta,
          curve.acute2Style.heavy, curve.late2Style.heavy, curve.acute2Style.dashed,
          curve.late2Style.dashed, curve.alphaStyle.heavy, curve.alphaStyle.dashed,
          curve.betaStyle.heavy, curve.betaStyle.dashed}) {
        EXPECT_FALSE(flag);
    }
    for (double value : {curve.abRatio, curve.DT, curve.gaRatio, curve.RE1, curve.BED, curve.RBE,
                         curve.DTk, curve.alpha, curve.beta, curve.gamma, curve.n, curve.D0}) {
        EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(curve.courseNum, 0);
    const Color black{0, 0, 0};
    for (const Color& color :
         {curve.lateStyle.colour, curve.acuteStyle.colour, curve.late2Style.colour,
          curve.acute2Style.colour, curve.alphaStyle.colour, curve.betaStyle.colour}) {
        EXPECT_EQ(color, black);
    }
}

// Pins the byte positions themselves, which a round trip cannot do: if Write and Read changed
// their order together, a round trip would still pass while records already stored would be
// misread.
TEST(IsoEffectClassTest, StoredLayout) {
    BinaryStream stream;
    SampleCurve().Write(stream);
    const std::vector<uint8_t>& b = stream.Bytes();
    // 16 flags, 8 Int32, 16 Doubles = 176 bytes; six colour texts of 1 + 8, two of 1 + 6.
    ASSERT_EQ(b.size(), 176u + 6 * 9 + 2 * 7);
    // Fourteen flags in the order SampleCurve sets them, one byte each, then two reserved bytes
    // written as 0.
    const std::vector<uint8_t> flags(b.begin(), b.begin() + 16);
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0}));
    // The course number follows as a big-endian Int32, so 7 is stored as 0, 0, 0, 7.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 16, b.begin() + 20),
              (std::vector<uint8_t>{0, 0, 0, 7}));
    // Seven reserved Int32 values are written as zero: 7 x 4 = 28 bytes, from 20 up to 47.
    for (std::size_t i = 20; i < 48; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
    BinaryStream in(b);
    // The doubles start after 16 flag bytes and 8 x 4 integer bytes, at 48. There are sixteen of
    // them, the last four reserved, so the texts start at 48 + 16 x 8 = 176.
    in.SetPosition(48);
    for (double expected :
         {10.0, 72.0, 20.0, 5.0, 1.1, 3.1, 1.0, 0.3, 0.03, 1.5, 2.5, 1 / 1.5, 0.0, 0.0, 0.0, 0.0}) {
        EXPECT_EQ(in.ReadDouble(), expected);
    }
    EXPECT_EQ(in.Position(), 176u);
    // Colours are written as &h and two upper-case hex digits per component, red first: {255, 0,
    // 16} becomes &hFF0010. The order is acute, late, acute2, late2, alpha, beta, followed by two
    // reserved texts.
    for (const char* expected : {"&hFF0010", "&h0080FF", "&h010203", "&hABCDEF", "&h0A141E",
                                 "&hFEFDFC", "000000", "000000"}) {
        EXPECT_EQ(in.ReadText(), expected);
    }
    EXPECT_TRUE(in.IsEOF());
}

TEST(IsoEffectClassTest, RoundTripKeepsStoredFieldsAndUnstoredStyles) {
    const IsoEffectClass source = SampleCurve();
    BinaryStream stream;
    source.Write(stream);
    stream.SetPosition(0);

    // The target starts with the four unstored flags true while the source has them false. A Read
    // that reset them, or replaced the whole object with a fresh one, would fail here.
    IsoEffectClass target;
    target.acute2Style.heavy = true;
    target.late2Style.heavy = true;
    target.acute2Style.dashed = true;
    target.late2Style.dashed = true;
    target.Read(stream);
    EXPECT_TRUE(stream.IsEOF());

    // What is expected is the source for everything stored and the target's own earlier values for
    // those four flags. The colours of acute2 and late2 are stored, so they come from the source.
    IsoEffectClass expected = source;
    expected.acute2Style.heavy = true;
    expected.late2Style.heavy = true;
    expected.acute2Style.dashed = true;
    expected.late2Style.dashed = true;

    EXPECT_EQ(target.enable, expected.enable);
    EXPECT_EQ(target.plotLQ, expected.plotLQ);
    EXPECT_EQ(target.plotLQL, expected.plotLQL);
    EXPECT_EQ(target.acuteStyle.heavy, expected.acuteStyle.heavy);
    EXPECT_EQ(target.lateStyle.heavy, expected.lateStyle.heavy);
    EXPECT_EQ(target.acuteStyle.dashed, expected.acuteStyle.dashed);
    EXPECT_EQ(target.lateStyle.dashed, expected.lateStyle.dashed);
    EXPECT_EQ(target.plotLQLX, expected.plotLQLX);
    EXPECT_EQ(target.plotAlpha, expected.plotAlpha);
    EXPECT_EQ(target.plotBeta, expected.plotBeta);
    EXPECT_EQ(target.alphaStyle.heavy, expected.alphaStyle.heavy);
    EXPECT_EQ(target.alphaStyle.dashed, expected.alphaStyle.dashed);
    EXPECT_EQ(target.betaStyle.heavy, expected.betaStyle.heavy);
    EXPECT_EQ(target.betaStyle.dashed, expected.betaStyle.dashed);
    EXPECT_EQ(target.acute2Style.heavy, expected.acute2Style.heavy);
    EXPECT_EQ(target.late2Style.heavy, expected.late2Style.heavy);
    EXPECT_EQ(target.acute2Style.dashed, expected.acute2Style.dashed);
    EXPECT_EQ(target.late2Style.dashed, expected.late2Style.dashed);
    EXPECT_EQ(target.courseNum, expected.courseNum);
    EXPECT_EQ(target.abRatio, expected.abRatio);
    EXPECT_EQ(target.BED, expected.BED);
    EXPECT_EQ(target.DT, expected.DT);
    EXPECT_EQ(target.gaRatio, expected.gaRatio);
    EXPECT_EQ(target.RBE, expected.RBE);
    EXPECT_EQ(target.RE1, expected.RE1);
    EXPECT_EQ(target.DTk, expected.DTk);
    EXPECT_EQ(target.alpha, expected.alpha);
    EXPECT_EQ(target.beta, expected.beta);
    EXPECT_EQ(target.gamma, expected.gamma);
    EXPECT_EQ(target.n, expected.n);
    EXPECT_EQ(target.D0, expected.D0);
    EXPECT_EQ(target.acuteStyle.colour, expected.acuteStyle.colour);
    EXPECT_EQ(target.lateStyle.colour, expected.lateStyle.colour);
    EXPECT_EQ(target.acute2Style.colour, expected.acute2Style.colour);
    EXPECT_EQ(target.late2Style.colour, expected.late2Style.colour);
    EXPECT_EQ(target.alphaStyle.colour, expected.alphaStyle.colour);
    EXPECT_EQ(target.betaStyle.colour, expected.betaStyle.colour);
}

// The survival graph's styles travel between the graph settings and a stored curve whole: the
// acute, late and second curves by their own styles, alpha and beta by BED curves 4 and 5;
// nothing else of either side moves.
TEST(IsoEffectClassTest, StylesTravelWholeBetweenTheGraphSettingsAndACurve) {
    GraphSettings graph;
    graph.plotLQ = false;
    graph.plotLQL = true;
    graph.plotLQLX = true;
    graph.plotAlpha = false;
    graph.plotBeta = true;
    graph.acute = {Color{1, 0, 0}, true, false};
    graph.late = {Color{2, 0, 0}, false, true};
    graph.acute2 = {Color{3, 0, 0}, true, true};
    graph.late2 = {Color{4, 0, 0}, true, false};
    // The index goes into the middle colour component and the two flags, so each BED curve can be
    // told from the others. Curve 4 gets true, false (4 % 2 = 0, 4 % 3 = 1) and curve 5 gets
    // false, false.
    for (std::size_t i = 0; i < graph.bed.size(); ++i) {
        graph.bed[i] = {Color{0, static_cast<uint8_t>(i), 0}, i % 2 == 0, i % 3 == 0};
    }
    IsoEffectClass curve = SampleCurve();
    const IsoEffectClass before = curve;

    curve.TakeStylesFrom(graph);
    EXPECT_EQ(curve.acuteStyle, graph.acute);
    EXPECT_EQ(curve.lateStyle, graph.late);
    EXPECT_EQ(curve.acute2Style, graph.acute2);
    EXPECT_EQ(curve.late2Style, graph.late2);
    EXPECT_EQ(curve.alphaStyle, (CurveStyle{Color{0, 4, 0}, true, false}));
    EXPECT_EQ(curve.betaStyle, (CurveStyle{Color{0, 5, 0}, false, false}));
    EXPECT_EQ((std::vector<bool>{curve.plotLQ, curve.plotLQL, curve.plotLQLX, curve.plotAlpha,
                                 curve.plotBeta}),
              (std::vector<bool>{false, true, true, false, true}));
    EXPECT_EQ(curve.enable, before.enable);
    EXPECT_EQ(curve.abRatio, before.abRatio);
    EXPECT_EQ(curve.courseNum, before.courseNum);

    // Back into settings that differ everywhere: only the eleven values change.
    GraphSettings other;
    // The eleven are five plot switches and six styles. The three switches set here are the
    // opposite of the sample's, so one that was not copied shows.
    other.plotLQ = true;
    other.plotLQLX = false;
    other.plotAlpha = true;
    other.gridColour = Color{9, 9, 9};
    other.bed[3] = {Color{7, 7, 7}, true, true};
    // Uses the copy taken earlier, since curve itself now holds the styles of graph.
    before.PutStylesInto(other);
    EXPECT_EQ(other.acute, before.acuteStyle);
    EXPECT_EQ(other.late, before.lateStyle);
    EXPECT_EQ(other.acute2, before.acute2Style);
    EXPECT_EQ(other.late2, before.late2Style);
    EXPECT_EQ(other.bed[4], before.alphaStyle);
    EXPECT_EQ(other.bed[5], before.betaStyle);
    EXPECT_EQ((std::vector<bool>{other.plotLQ, other.plotLQL, other.plotLQLX, other.plotAlpha,
                                 other.plotBeta}),
              (std::vector<bool>{before.plotLQ, before.plotLQL, before.plotLQLX, before.plotAlpha,
                                 before.plotBeta}));
    EXPECT_EQ(other.gridColour, (Color{9, 9, 9}));
    // BED curves 3 and 6 border the two slots that are written, so an index off by one would be
    // caught here.
    EXPECT_EQ(other.bed[3], (CurveStyle{Color{7, 7, 7}, true, true}));
    EXPECT_EQ(other.bed[6], CurveStyle{});
}

// Writes the record value by value instead of through Write, to reach forms Write does not
// produce. The doubles are i + 0.5, so abRatio at index 0 must read 0.5 and D0 at index 11 must
// read 11.5, and the 77s fall in reserved places.
TEST(IsoEffectClassTest, HandBuiltRecordReadsColoursAndSignExtendsTheCourse) {
    BinaryStream s;
    for (int i = 0; i < 16; ++i) {
        s.WriteBoolean(i == 0 || i == 14); // reserved byte 14 true: ignored
    }
    s.WriteInt32(-2);
    for (int i = 0; i < 7; ++i) {
        s.WriteInt32(99); // reserved
    }
    for (int i = 0; i < 16; ++i) {
        s.WriteDouble(i < 12 ? i + 0.5 : 77.0);
    }
    // Lower-case digits with spaces, a missing blue pair, the reserved text, empty, and trailing
    // characters after the blue pair.
    for (const char* text : {"&h ff 80 01", "&H1020", "000000", "", "&h0a0b0c99", "red"}) {
        s.WriteText(text);
    }
    s.WriteText("000000");
    s.WriteText("anything");

    BinaryStream in(s.Bytes());
    IsoEffectClass curve;
    // Starts from a colour other than black, so a Read that left it alone would be noticed.
    curve.acuteStyle.colour = {9, 9, 9};
    curve.Read(in);
    EXPECT_TRUE(in.IsEOF());
    EXPECT_TRUE(curve.enable);
    EXPECT_FALSE(curve.plotLQ);
    EXPECT_FALSE(curve.betaStyle.dashed);
    EXPECT_EQ(curve.courseNum, -2);
    EXPECT_EQ(curve.abRatio, 0.5);
    EXPECT_EQ(curve.D0, 11.5);
    // Spaces are skipped and the digits taken in pairs: ff, 80, 01 give 255, 128, 1. The prefix
    // may be in either case, and a missing pair counts as 0, so &H1020 gives 16, 32, 0.
    EXPECT_EQ(curve.acuteStyle.colour, (Color{255, 128, 1}));
    EXPECT_EQ(curve.lateStyle.colour, (Color{16, 32, 0}));
    EXPECT_EQ(curve.acute2Style.colour, (Color{0, 0, 0}));
    EXPECT_EQ(curve.late2Style.colour, (Color{0, 0, 0}));
    EXPECT_EQ(curve.alphaStyle.colour, (Color{10, 11, 12}));
    // Text that is not a colour, here "red", reads as black and does not fail the record.
    EXPECT_EQ(curve.betaStyle.colour, (Color{0, 0, 0}));
}

TEST(IsoEffectClassTest, RecordCutShortChangesNothing) {
    BinaryStream whole;
    SampleCurve().Write(whole);
    // The cuts fall before the first byte, among the flags, inside the seventh double, inside the
    // first colour text and one byte before the end. Even the last, with every used field already
    // readable, must throw, leave the curve at its defaults and put the stream back at 0.
    for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{100}, std::size_t{180},
                               whole.Length() - 1}) {
        std::vector<uint8_t> bytes(whole.Bytes().begin(),
                                   whole.Bytes().begin() + static_cast<long>(length));
        BinaryStream in(bytes);
        IsoEffectClass curve;
        EXPECT_THROW(curve.Read(in), BinaryStreamError) << length;
        EXPECT_EQ(in.Position(), 0u);
        EXPECT_FALSE(curve.enable) << length;
        EXPECT_EQ(curve.abRatio, 0.0) << length;
        EXPECT_EQ(curve.acuteStyle.colour, (Color{0, 0, 0})) << length;
    }
}

TEST(IsoEffectClassTest, CurveSetRoundTripAndExtraRecordsDropped) {
    // A document of a later program with 18 curves: the last two are read and dropped, and the
    // stream stays aligned on what follows.
    std::vector<IsoEffectClass> written(18);
    for (std::size_t i = 0; i < written.size(); ++i) {
        written[i].BED = static_cast<double>(i);
    }
    BinaryStream stream;
    WriteIsoCurves(stream, written);
    // A marker after the set: it reads back correctly only if the two surplus records were
    // consumed in full.
    stream.WriteInt32(0x5A5A5A5A);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), 18);
    // ReadIsoCurves reads the count itself, so the stream goes back in front of it.
    stream.SetPosition(0);

    std::vector<IsoEffectClass> curves(IsoEffectClass::kCurveCount);
    ReadIsoCurves(stream, curves);
    ASSERT_EQ(curves.size(), 16u);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].BED, static_cast<double>(i));
    }
    EXPECT_EQ(stream.ReadInt32(), 0x5A5A5A5A);
}

TEST(IsoEffectClassTest, CurveSetWithFewerOrNoRecords) {
    std::vector<IsoEffectClass> curves(IsoEffectClass::kCurveCount);
    // Lies beyond the two records read below, so it must keep its 55: curves without a record are
    // left alone, not reset.
    curves[5].BED = 55;

    std::vector<IsoEffectClass> two(2);
    two[0].BED = 1;
    two[1].BED = 2;
    BinaryStream stream;
    WriteIsoCurves(stream, two);
    stream.SetPosition(0);
    ReadIsoCurves(stream, curves);
    EXPECT_EQ(curves[0].BED, 1.0);
    EXPECT_EQ(curves[1].BED, 2.0);
    EXPECT_EQ(curves[5].BED, 55.0);

    // A zero or negative count means no records. Its four bytes are consumed and the curves keep
    // what the previous read gave them.
    for (int32_t count : {0, -3}) {
        BinaryStream none;
        none.WriteInt32(count);
        none.SetPosition(0);
        ReadIsoCurves(none, curves);
        EXPECT_TRUE(none.IsEOF());
        EXPECT_EQ(curves[0].BED, 1.0);
    }
}

// The set is applied as a whole or not at all. Every written record has a BED of 9 and every
// target curve starts at 0, so a single record applied before the failure would show.
TEST(IsoEffectClassTest, CurveSetCutShortOrOverCountedChangesNoCurve) {
    std::vector<IsoEffectClass> three(3);
    for (auto& curve : three) {
        curve.BED = 9;
    }
    BinaryStream full;
    WriteIsoCurves(full, three);

    // The third record cut short: the first two must not be applied either.
    std::vector<uint8_t> cut(full.Bytes().begin(), full.Bytes().end() - 5);
    // A count far beyond what the bytes hold is refused before any record is read.
    BinaryStream huge;
    huge.WriteInt32(2'000'000'000);
    three[0].Write(huge);

    for (const std::vector<uint8_t>& bytes : {cut, huge.Bytes()}) {
        BinaryStream stream(bytes);
        std::vector<IsoEffectClass> curves(IsoEffectClass::kCurveCount);
        EXPECT_THROW(ReadIsoCurves(stream, curves), BinaryStreamError);
        EXPECT_EQ(stream.Position(), 0u);
        // Besides throwing, the stream itself stays marked as failed, even though its position is
        // back at 0.
        EXPECT_TRUE(stream.Failed());
        for (const IsoEffectClass& curve : curves) {
            EXPECT_EQ(curve.BED, 0.0);
        }
    }
}
