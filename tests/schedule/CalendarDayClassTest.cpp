/*
 * Checks what a day cell's Init resets and what it leaves, then how a calendar font's name and
 * size are chosen. The font tests replace the program-wide list of installed fonts for the length
 * of each test.
 */
#include "ScheduleTestSupport.h"

#include "schedule/CalendarDayClass.h"
#include "schedule/CalendarFont.h"
#include "state/FontExists.h"

namespace {

// A day cell reads the clock, not the program's state.
using CalendarDayTest = ::testing::Test;

TEST_F(CalendarDayTest, InitShowsTodayWithOneBandAndKeepsColours) {
    CalendarDayClass cell;
    EXPECT_FALSE(cell.d.has_value());
    EXPECT_EQ(cell.cColorCount, 0);
    EXPECT_EQ(cell.cColor.size(), 9u);

    // Values set beforehand show which fields Init touches: the holiday marks are cleared, the
    // colours stay.
    const Color red{255, 0, 0};
    cell.bColor = red;
    cell.cColor[4] = red;
    cell.holiday = 4;
    cell.userHoliday = true;
    // The clock may move on while Init runs, so today is read on both sides of it and either value
    // passes.
    const double before = GetToday().SecondsFrom1970();
    cell.Init(7);
    const double after = GetToday().SecondsFrom1970();
    EXPECT_EQ(cell.n, 7);
    ASSERT_TRUE(cell.d.has_value());
    EXPECT_TRUE(cell.d->SecondsFrom1970() == before || cell.d->SecondsFrom1970() == after);
    EXPECT_EQ(cell.cColorCount, 1);
    EXPECT_EQ(cell.holiday, 0);
    EXPECT_FALSE(cell.userHoliday);
    EXPECT_EQ(cell.bColor, red);
    EXPECT_EQ(cell.cColor[4], red);
}

// The fonts installed are a fake's; the font chosen is the one handed.
class CalendarFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetInstalledFontsProvider([] { return std::vector<std::string>{"DejaVu Sans", "Noto"}; });
    }
    // Without this the two fake fonts would stay installed for later tests in the same process.
    void TearDown() override { SetInstalledFontsProvider(nullptr); }
};

// Case is ignored in the match, and the name comes back as it was asked for: "dejavu SANS", not
// the installed "DejaVu Sans".
TEST_F(CalendarFontTest, InstalledFontOrSystem) {
    EXPECT_EQ(GetCalendarFontName("System"), "System");
    EXPECT_EQ(GetCalendarFontName("Missing Font"), "System");
    EXPECT_EQ(GetCalendarFontName("dejavu SANS"), "dejavu SANS");
}

TEST_F(CalendarFontTest, SizeByMenuIndex) {
    // Indexes off either end, such as -1 and 12, give 10, the same size as index 0.
    const std::vector<std::pair<int64_t, int32_t>> cases = {
        {0, 10}, {1, 9}, {2, 10}, {7, 16}, {11, 30}, {12, 10}, {-1, 10}, {INT64_MAX, 10}};
    for (const auto& [index, size] : cases) {
        EXPECT_EQ(GetCalendarFontSize(index), size) << index;
    }
}

} // namespace
