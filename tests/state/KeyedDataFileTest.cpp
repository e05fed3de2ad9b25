/*
 * Pins down how keyed data text is read: a header line, then lines of tab-separated fields that
 * begin with a key. SplitKeyedDataText checks the header and cuts the text into lines,
 * ReadKeyedDataFile does this for a file on disk and reports a status, and GetKeyValue or
 * KeyedLines picks one field out of the lines. GetKeyValue takes its search window from the
 * globals gKeyLineStart and gKeyLineEnd, which must be set before a lookup, while KeyedLines is
 * given its window when built. The lenient number functions then turn field texts into numbers.
 */
#include "StateTestSupport.h"

#include "state/KeyedDataFile.h"
#include "state/KeyedLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class KeyedDataFileTest : public StateTest {
protected:
    // Sets the search window over the whole list, as a reader does.
    std::string Value(const std::vector<std::string>& lines, const std::string& key, int field) {
        gKeyLineStart = 0;
        // The size is made signed before the subtraction, so an empty list gives -1, an end below
        // the start, and nothing is searched. Unsigned arithmetic would wrap round to a huge
        // number.
        gKeyLineEnd = static_cast<int64_t>(lines.size()) - 1;
        return GetKeyValue(lines, key, field);
    }
};

// Fields count from 1 and the key itself is field 1, so in "acute1, Skin, 10" field 3 is "10".
struct KeyCase {
    const char* what;
    std::vector<std::string> lines;
    const char* key;
    int field;
    const char* expected;
};

TEST_F(KeyedDataFileTest, GetKeyValueFindsTheFieldOfTheFirstMatchingLine) {
    // The text "0" answers every failed lookup: missing key, too few fields, empty field or a
    // field number below 1. A caller therefore cannot tell these from a stored 0. Neither keys nor
    // values are trimmed, so "acute1 " does not match "acute1" and a field of two spaces comes
    // back as it is.
    const std::vector<KeyCase> cases = {
        {"plain lookup", {"numAcute\t2", "acute1\tSkin\t10"}, "acute1", 3, "10"},
        {"field 2", {"acute1\tSkin\t10"}, "acute1", 2, "Skin"},
        {"upper line wins", {"version\t190", "version\t140"}, "version", 2, "190"},
        {"key case ignored", {"ACUTE1\tSkin"}, "acute1", 2, "Skin"},
        {"whole key needed", {"acute10\tTen", "acute1\tOne"}, "acute1", 2, "One"},
        {"key with trailing space", {"acute1 \tSkin"}, "acute1", 2, "0"},
        {"missing key", {"acute1\tSkin"}, "acute2", 2, "0"},
        {"too few fields", {"acute1\tSkin"}, "acute1", 5, "0"},
        {"empty field", {"acute1\t\t10"}, "acute1", 2, "0"},
        {"empty last field", {"acute1\tSkin\t"}, "acute1", 3, "0"},
        {"spaces kept", {"acute1\t  \t10"}, "acute1", 2, "  "},
        {"line without tab", {"acute1"}, "acute1", 2, "0"},
        {"comment lines skipped", {"// acute1\tx", "acute1\ty"}, "acute1", 2, "y"},
        {"field below 1", {"acute1\tSkin"}, "acute1", 0, "0"},
        {"empty list", {}, "acute1", 2, "0"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(Value(c.lines, c.key, c.field), c.expected) << c.what;
        // The readers' indexed lookup answers exactly as the linear one.
        const KeyedLines keyed(c.lines, 0, static_cast<int64_t>(c.lines.size()) - 1);
        EXPECT_EQ(keyed.Value(c.key, c.field), c.expected) << c.what;
    }
}

TEST_F(KeyedDataFileTest, GetKeyValueSearchesOnlyTheWindowAndSurvivesBadBounds) {
    const std::vector<std::string> lines = {"k\tfirst", "k\tsecond", "k\tthird"};
    gKeyLineStart = 1;
    gKeyLineEnd = 2;
    EXPECT_EQ(GetKeyValue(lines, "k", 2), "second");
    // Bounds outside the list are cut back to it: -5 to 99 acts like 0 to 2.
    gKeyLineStart = -5;
    gKeyLineEnd = 99;
    EXPECT_EQ(GetKeyValue(lines, "k", 2), "first");
    // A start beyond the end is an empty window, not an error, and gives the "0" of a missing key.
    gKeyLineStart = 2;
    gKeyLineEnd = 1;
    EXPECT_EQ(GetKeyValue(lines, "k", 2), "0");
}

TEST(KeyedLinesTest, IndexesOnlyTheWindow) {
    const std::vector<std::string> lines = {"k\tfirst", "k\tsecond", "j\tthird"};
    EXPECT_EQ(KeyedLines(lines, 1, 2).Value("k", 2), "second");
    EXPECT_EQ(KeyedLines(lines, 2, 2).Value("k", 2), "0");
    EXPECT_EQ(KeyedLines(lines, -3, 50).Value("J", 2), "third");
    EXPECT_EQ(KeyedLines(lines, 2, 1).Value("j", 2), "0");
}

// Holds the expected result of the three conversions for one text: "-2.9" is -2.9 as a number, -2
// as a whole number and 0 as a count.
struct NumberCase {
    const char* text;
    double number;
    int32_t whole;
    int32_t count;
};

TEST(LenientNumberTest, TakesTheLongestNumberAtTheStart) {
    // Whole numbers drop the fraction towards zero and stop at the 32-bit limits. Counts also turn
    // negatives into 0 and are capped at kMaxKeyedItems, so a damaged count cannot ask for a vast
    // list. Reading ends at the first character that does not fit: "0,5" gives 0 and "2e+" gives
    // 2. A number too large for a double, such as "1e999", reads as 0, not infinity.
    const std::vector<NumberCase> cases = {
        {"10", 10, 10, 10},
        {"2.9", 2.9, 2, 2},
        {"-2.9", -2.9, -2, 0},
        {"+4.5", 4.5, 4, 4},
        {"142.9", 142.9, 142, 142},
        {"4500.7", 4500.7, 4500, 4500},
        {".5", 0.5, 0, 0},
        {"5.", 5, 5, 5},
        {"45.000", 45, 45, 45},
        {"12abc", 12, 12, 12},
        {"1.5.2", 1.5, 1, 1},
        {"1e3", 1000, 1000, 1000},
        {"2e", 2, 2, 2},
        {"2e+", 2, 2, 2},
        {"  7", 7, 7, 7},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"   ", 0, 0, 0},
        {"-", 0, 0, 0},
        {".", 0, 0, 0},
        {"0,5", 0, 0, 0},
        {"inf", 0, 0, 0},
        {"nan", 0, 0, 0},
        {"1e999", 0, 0, 0},
        {"-1", -1, -1, 0},
        {"99999999999", 99999999999.0, 2147483647, static_cast<int32_t>(kMaxKeyedItems)},
        {"-99999999999", -99999999999.0, -2147483647 - 1, 0},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(LenientNumber(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(LenientWholeNumber(c.text), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(LenientCount(c.text), c.count) << '"' << c.text << '"';
    }
}

TEST(LenientNumberTest, NegativeZeroReadsAsZero) {
    // The sign bit is tested because -0.0 compares equal to 0.0, so an equality check would not
    // notice it.
    EXPECT_FALSE(std::signbit(LenientNumber("-0")));
    EXPECT_FALSE(std::signbit(LenientNumber("-0.0")));
}

struct SplitCase {
    const char* what;
    std::string text;
    bool accepted;
    std::vector<std::string> lines;
};

TEST(SplitKeyedDataTextTest, ChecksTheHeaderAndSplitsLinesAtEveryLineEnd) {
    // The header is the first field of the first line: more fields after a tab are accepted, a
    // trailing space is not. A line end after the last line adds no empty line, but a text with
    // nothing after its header still yields one empty line.
    const std::vector<SplitCase> cases = {
        {"LF", "VelquinBiology\na\tb\nc\n", true, {"a\tb", "c"}},
        {"CR LF", "VelquinBiology\r\na\tb\r\nc\r\n", true, {"a\tb", "c"}},
        {"CR", "VelquinBiology\ra\tb\rc", true, {"a\tb", "c"}},
        {"no end on last line", "VelquinBiology\na\nc", true, {"a", "c"}},
        {"blank lines kept", "VelquinBiology\na\n\nc\n", true, {"a", "", "c"}},
        {"header only", "VelquinBiology\n", true, {""}},
        {"header without line end", "VelquinBiology", true, {""}},
        {"header in other case", "velquinbiology\nx\n", true, {"x"}},
        {"header with more fields", "VelquinBiology\tversion 1.9\nx\n", true, {"x"}},
        {"byte-order mark", "\xEF\xBB\xBFVelquinBiology\nx\n", true, {"x"}},
        {"header with trailing space", "VelquinBiology \nx\n", false, {}},
        {"header with more letters", "VelquinBiologyX\nx\n", false, {}},
        {"other header", "VelquinPresets\nx\n", false, {}},
        {"empty file", "", false, {}},
        {"header on second line", "\nVelquinBiology\n", false, {}},
    };
    for (const SplitCase& c : cases) {
        // The marker entry shows that a rejected text leaves the caller's list as it was.
        std::vector<std::string> lines = {"untouched"};
        EXPECT_EQ(SplitKeyedDataText(c.text, "VelquinBiology", lines), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(lines, c.lines) << c.what;
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{"untouched"}) << c.what;
        }
    }
}

TEST(SplitKeyedDataTextTest, CrLfLeavesNoCarriageReturnInTheLastField) {
    std::vector<std::string> crlf;
    std::vector<std::string> lf;
    ASSERT_TRUE(
        SplitKeyedDataText("VelquinBiology\r\nacute1\tSkin\t10\r\n", "VelquinBiology", crlf));
    ASSERT_TRUE(SplitKeyedDataText("VelquinBiology\nacute1\tSkin\t10\n", "VelquinBiology", lf));
    gKeyLineStart = 0;
    gKeyLineEnd = 0;
    // Field 3 is the last on its line, where a leftover carriage return would end up as part of
    // the value.
    EXPECT_EQ(GetKeyValue(crlf, "acute1", 3), "10");
    EXPECT_EQ(GetKeyValue(crlf, "acute1", 3), GetKeyValue(lf, "acute1", 3));
}

TEST_F(KeyedDataFileTest, ReadKeyedDataFileReportsEachOutcome) {
    TempFolder folder;
    std::vector<std::string> lines = {"before"};

    const auto good = folder.Write("good.txt", "VelquinPresets\r\nnumPresets\t1\r\n");
    EXPECT_EQ(ReadKeyedDataFile(good, "VelquinPresets", lines), KeyedFileStatus::Read);
    EXPECT_EQ(lines, std::vector<std::string>{"numPresets\t1"});

    // The successful read replaced the list, so the marker is put back before the failing reads.
    lines = {"before"};
    const auto damaged = folder.Write("damaged.txt", "Presets\nnumPresets\t1\n");
    EXPECT_EQ(ReadKeyedDataFile(damaged, "VelquinPresets", lines), KeyedFileStatus::Damaged);
    EXPECT_EQ(lines, std::vector<std::string>{"before"});

    EXPECT_EQ(ReadKeyedDataFile(folder.path() / "absent.txt", "VelquinPresets", lines),
              KeyedFileStatus::CannotOpen);
    // A folder in place of the file opens but cannot be read as one.
    std::filesystem::create_directories(folder.path() / "folder.txt");
    // Either failure status is acceptable here; only Read would be wrong.
    EXPECT_NE(ReadKeyedDataFile(folder.path() / "folder.txt", "VelquinPresets", lines),
              KeyedFileStatus::Read);
    EXPECT_EQ(lines, std::vector<std::string>{"before"});
}

TEST(EqualsIgnoringCaseTest, ComparesWholeTextsLetterCaseAside) {
    EXPECT_TRUE(EqualsIgnoringCase("VelquinTolerance", "velquintolerance"));
    EXPECT_TRUE(EqualsIgnoringCase("", ""));
    EXPECT_FALSE(EqualsIgnoringCase("none", "none "));
    EXPECT_FALSE(EqualsIgnoringCase("acute1", "acute10"));
    // The two bytes beyond ASCII are the same on both sides; only the "y" differs in case.
    EXPECT_TRUE(EqualsIgnoringCase("Gy\xC3\xA9", "GY\xC3\xA9"));
}

} // namespace
