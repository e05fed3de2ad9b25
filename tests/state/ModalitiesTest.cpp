/*
 * Checks the conversions between a course type, its stored code, its name and its menu row. Codes
 * and rows are separate numberings, so one must not be used for the other. Lookups without a match
 * answer with an empty optional, a null pointer, "?" or -1.
 */
#include "state/Modalities.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

TEST(ModalitiesTest, MenusListEbrtSbrtSrsHdrLdrPermAgainstTheCodes) {
    struct Row {
        const char* name;
        int32_t code;
    };
    // The position is the menu row, the number the stored code. SBRT sits in row 1 but has code 5;
    // saving the row would turn it into SRS.
    const std::array<Row, 6> menu = {
        {{"EBRT", 0}, {"SBRT", 5}, {"SRS", 1}, {"HDR", 2}, {"LDR", 3}, {"Perm", 4}}};
    ASSERT_EQ(kCourseTypeMenuRows, 6);
    for (int row = 0; row < kCourseTypeMenuRows; ++row) {
        SCOPED_TRACE(row);
        const Row& expected = menu[static_cast<std::size_t>(row)];
        const std::optional<CourseType> type = CourseTypeOfMenuRow(row);
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(StoredCode(*type), expected.code);
        EXPECT_EQ(CourseTypeName(*type), expected.name);
        EXPECT_EQ(MenuRowOfCourseType(*type), row);
    }
    for (int row : {-1, 6, 15, INT_MAX}) {
        EXPECT_FALSE(CourseTypeOfMenuRow(row).has_value()) << row;
    }
}

TEST(ModalitiesTest, ACodeTheProgramDoesNotKnowHasNoRowNameOrMenuRow) {
    for (int32_t code : {6, 15, 16, 77, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(code);
        const CourseType type = CourseTypeFromStored(code);
        // An unknown code is kept, not replaced: 77 goes in and 77 comes out.
        EXPECT_EQ(StoredCode(type), code);
        EXPECT_EQ(FindModality(type), nullptr);
        EXPECT_EQ(CourseTypeName(type), "?");
        EXPECT_EQ(MenuRowOfCourseType(type), -1);
    }
}

TEST(ModalitiesTest, PresetTextsNameAModalityInAnyLetterCase) {
    EXPECT_EQ(CourseTypeNamed("EBRT"), CourseType::EBRT);
    EXPECT_EQ(CourseTypeNamed("ebrt"), CourseType::EBRT);
    EXPECT_EQ(CourseTypeNamed("sBrT"), CourseType::SBRT);
    EXPECT_EQ(CourseTypeNamed("PERM"), CourseType::Perm);
    for (const char* text : {"", "?", "Proton", "LDR ", "EBR"}) {
        EXPECT_FALSE(CourseTypeNamed(text).has_value()) << text;
    }
}

} // namespace
