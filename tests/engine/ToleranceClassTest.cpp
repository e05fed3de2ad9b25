/*
 * Checks how a tolerance row is turned into text and how its alpha values are reached by column
 * number. A filled row is written as a tab-separated item line and as a second line, starting with
 * "*", that carries the volume labels; both are split back into fields and compared with literal
 * text. The label check is tested next, because it decides whether WriteLines adds that second
 * line. The last tests cover reading from a binary stream, which changes neither stream nor row,
 * and getting and setting a value by column, with a null row included.
 */
#include "state/ToleranceClass.h"
#include "base/BinaryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at each tab and keeps empty fields, so n tabs give n + 1 fields: "a", tab, tab, "b" gives
// "a", "", "b". The tests rely on this to find a field by its fixed index.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        // For the last field tab is npos, so the count is larger than what is left and substr
        // stops at the end of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The fourth element of each array holds a value that must not turn up in either line, so a writer
// that ran over all four would fail the comparisons. The first three labels are the standard ones,
// for which HasCustomLabels is false.
ToleranceClass LungRow() {
    ToleranceClass row;
    row.organ = "Lung";
    row.endpoint = "Pneumonitis";
    row.abRatio = 3;
    row.alpha = {0.25, 0.125, 1.5, 9};
    row.TD5_5 = {5000, 4500, 4000, 1};
    row.TD50_5 = {6500, 5250.5, 1750, 1};
    row.LateRepair = 12.5;
    row.useLateRepair = true;
    row.DT = 6;
    row.DTk = 1;
    row.unused1 = 1;
    row.unused2 = 2;
    row.unused3 = 3;
    row.unused4 = 4;
    row.TD5_comment = {"1/3", "2/3", "Whole", "x"};
    row.TD50_comment = {"1/3", "2/3", "Whole", "x"};
    return row;
}

} // namespace

TEST(ToleranceClassTest, ItemLineFieldsAndPatterns) {
    const ToleranceClass row = LungRow();
    std::ostringstream out;
    row.Write(out, 1);
    const std::string text = out.str();
    ASSERT_GE(text.size(), 1u);
    EXPECT_EQ(text.substr(text.size() - 1), "\n");
    const std::string line = text.substr(0, text.size() - 1);
    EXPECT_EQ(line, row.ItemLine(1));

    // 5000 cGy -> 50.000 Gy; 5250.5 cGy -> 52.505; DTk 1 -> 1.0000 (four decimals here); a whole
    // part of zero is not written: 0.25 -> .2500.
    const std::vector<std::string> expected = {
        "item1",  "Lung",   "3.00",   ".2500",  ".1250",  "1.5000", "50.000",
        "45.000", "40.000", "65.000", "52.505", "17.500", "12.50",  "1",
        "6.00",   "1.0000", "1.0",    "2.0",    "3.0",    "4.0",    "Pneumonitis",
    };
    EXPECT_EQ(Fields(line), expected);
}

TEST(ToleranceClassTest, CommentLineFieldsAndPatterns) {
    ToleranceClass row = LungRow();
    // An empty label must still take up its field, or all later ones would shift: the TD5 labels
    // fill fields 6 to 8 and the TD50 labels fields 9 to 11.
    row.TD5_comment = {"a", "", "c", "ignored"};
    row.TD50_comment = {"d", "e", "", "ignored"};
    row.useLateRepair = false;
    std::ostringstream out;
    row.WriteComments(out, 12);
    const std::string text = out.str();
    EXPECT_EQ(text, row.CommentLine(12) + "\n");

    // Reserved numbers go out in name order; DTk with three decimals in this line.
    const std::vector<std::string> expected = {
        "*item12", "Lung",  "na", "na",   "na",    "na",  "a",   "",    "c",   "d",           "e",
        "",        "12.50", "0",  "6.00", "1.000", "1.0", "2.0", "3.0", "4.0", "Pneumonitis",
    };
    EXPECT_EQ(Fields(row.CommentLine(12)), expected);
}

// The endpoint is the last field and is empty here, so the count of 21 also proves that the tab
// before it is written.
TEST(ToleranceClassTest, EmptyRowStillHas21Fields) {
    const ToleranceClass row;
    const std::vector<std::string> item = Fields(row.ItemLine(3));
    const std::vector<std::string> comment = Fields(row.CommentLine(3));
    ASSERT_EQ(item.size(), 21u);
    ASSERT_EQ(comment.size(), 21u);
    EXPECT_EQ(item[0], "item3");
    EXPECT_EQ(item[1], "");
    EXPECT_EQ(item[20], "");
    EXPECT_EQ(item[13], "0");
    EXPECT_EQ(item[2], ".00");
    EXPECT_EQ(item[16], ".0");
    EXPECT_EQ(comment[0], "*item3");
    EXPECT_EQ(comment[6], "");
}

// NaN and infinity are written as zero in the field's own pattern. A negative value that does not
// round to zero keeps its sign even when its whole part is dropped: -0.5 gives "-.5".
TEST(ToleranceClassTest, NumberPatternsRoundAndNeverPrintNonNumbers) {
    ToleranceClass row;
    row.abRatio = 1234.567;  // more integer digits than the pattern has: all kept
    row.alpha[0] = 0.00004;  // rounds to 0.0000
    row.alpha[1] = -0.00004; // rounds to zero, written without a sign
    row.alpha[2] = std::nan("");
    row.DT = std::numeric_limits<double>::infinity();
    row.LateRepair = -2.5;
    row.unused1 = -0.5;
    const std::vector<std::string> item = Fields(row.ItemLine(1));
    EXPECT_EQ(item[2], "1234.57");
    EXPECT_EQ(item[3], ".0000");
    EXPECT_EQ(item[4], ".0000");
    EXPECT_EQ(item[5], ".0000");
    EXPECT_EQ(item[14], ".00");
    EXPECT_EQ(item[12], "-2.50");
    EXPECT_EQ(item[16], "-.5");
}

TEST(ToleranceClassTest, CustomLabelsNeedTheCommentLine) {
    ToleranceClass row = LungRow();
    EXPECT_FALSE(row.HasCustomLabels());
    // Any of the six labels counts, not only the first one.
    for (int which = 0; which < 6; ++which) {
        ToleranceClass changed = LungRow();
        // Runs through both label arrays: 0 to 2 are the TD5 labels, 3 to 5 the TD50 labels, so 4
        // changes TD50_comment[1].
        auto& labels = which < 3 ? changed.TD5_comment : changed.TD50_comment;
        labels[static_cast<std::size_t>(which % 3)] = "1/4";
        EXPECT_TRUE(changed.HasCustomLabels()) << which;
    }
    // A label that differs in letter case only is still the user's own text.
    row.TD50_comment[2] = "whole";
    EXPECT_TRUE(row.HasCustomLabels());
    // Index 3 is never written, so it does not count.
    ToleranceClass unused = LungRow();
    unused.TD5_comment[3] = "anything";
    EXPECT_FALSE(unused.HasCustomLabels());
}

TEST(ToleranceClassTest, SavedRowKeepsALabelChangedBeyondTheFirst) {
    ToleranceClass row = LungRow();
    std::ostringstream plain;
    row.WriteLines(plain, 4);
    EXPECT_EQ(plain.str(), row.ItemLine(4) + "\n");

    // Only the whole-volume TD50 label differs: the first label is still "1/3", yet the comment
    // line must be written or the label is lost when the file is read again.
    row.TD50_comment[2] = "100%";
    std::ostringstream withLabels;
    row.WriteLines(withLabels, 4);
    EXPECT_EQ(withLabels.str(), row.ItemLine(4) + "\n" + row.CommentLine(4) + "\n");
    // Field 11 is the third TD50 label, as these start at field 9.
    EXPECT_EQ(Fields(row.CommentLine(4))[11], "100%");
}

TEST(ToleranceClassTest, ReadConsumesNothing) {
    ToleranceClass row = LungRow();
    BinaryStream stream(std::string_view("\x01\x02\x03", 3));
    // Starting at 1, neither the start nor the end of the three bytes, shows both a rewind and an
    // advance.
    stream.SetPosition(1);
    row.Read(stream);
    EXPECT_EQ(stream.Position(), 1u);
    EXPECT_EQ(row.ItemLine(1), LungRow().ItemLine(1));
}

TEST(ToleranceClassTest, SelectedColumnPicksTheVolume) {
    ToleranceClass row;
    row.alpha = {0.1, 0.2, 0.3, 0.4};
    struct Case {
        int32_t column;
        double expected;
    };
    // Columns 5 to 7 and 8 to 10 both map to alpha 0 to 2. A column outside 5 to 10 reads the
    // third value, and the fourth, 0.4, is not expected for any of them.
    for (const Case& c : std::vector<Case>{
             {5, 0.1}, {8, 0.1}, {6, 0.2}, {9, 0.2}, {7, 0.3}, {10, 0.3}, {0, 0.3}, {11, 0.3}}) {
        EXPECT_EQ(GetToleranceValue(&row, c.column), c.expected) << c.column;
    }
    EXPECT_EQ(GetToleranceValue(nullptr, 5), 0.0);
}

// Values are held to 0 to 100 before they are stored, and NaN becomes 0. The neighbouring alphas
// are checked too, so a write to the wrong volume shows.
TEST(ToleranceClassTest, SetValueLimitsToZeroTo100) {
    const int32_t column = 9; // two thirds
    struct Case {
        double value;
        double stored;
    };
    for (const Case& c : std::vector<Case>{{-0.5, 0},
                                           {150, 100},
                                           {100, 100},
                                           {0.35, 0.35},
                                           {std::nan(""), 0},
                                           {-std::numeric_limits<double>::infinity(), 0}}) {
        ToleranceClass row;
        row.alpha = {1, 2, 3, 4};
        SetToleranceValue(&row, c.value, column);
        EXPECT_EQ(row.alpha[1], c.stored) << c.value;
        EXPECT_EQ(row.alpha[0], 1.0);
        EXPECT_EQ(row.alpha[2], 3.0);
        EXPECT_EQ(GetToleranceValue(&row, column), c.stored);
    }
    SetToleranceValue(nullptr, 5, column); // no effect, no crash
}
