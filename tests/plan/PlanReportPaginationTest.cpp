/*
 * Checks how included courses are dealt out to report pages, four columns to a page in slot order.
 * The tests include slots, then compare the page count and the slot lists from GetCourseList,
 * where -1 marks an empty column.
 */
#include "PlanReportTestSupport.h"

#include <array>
#include <vector>

namespace {

struct PaginationCase {
    const char* name;
    std::vector<int> included;
    int pages;
    std::array<int, 4> page1;
    std::array<int, 4> page2;
};

class PlanReportPagination : public PlanReportFixture,
                             public ::testing::WithParamInterface<PaginationCase> {};

// Passes an empty list on purpose: GetCourseList has to grow it to four entries before they are
// read here.
std::array<int, 4> Columns(int page) {
    std::vector<int> columns;
    PlanReport::GetCourseList(page, columns);
    return {columns[0], columns[1], columns[2], columns[3]};
}

TEST_P(PlanReportPagination, PagesAndCourseColumns) {
    const PaginationCase& c = GetParam();
    for (int slot : c.included) {
        Include(slot);
    }
    EXPECT_EQ(PlanReport::CountPages(), c.pages);
    EXPECT_EQ(Columns(1), c.page1);
    EXPECT_EQ(Columns(2), c.page2);
    // A page number of 0 or less is page 1.
    EXPECT_EQ(Columns(0), c.page1);
    EXPECT_EQ(Columns(-3), c.page1);
}

// An empty plan still counts one page. A page past the end repeats an incomplete last group, as
// with slot 6 alone, but is empty after a full group of four.
INSTANTIATE_TEST_SUITE_P(
    PlanReportColumns, PlanReportPagination,
    ::testing::Values(PaginationCase{"none", {}, 1, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
                      PaginationCase{"one", {6}, 1, {6, -1, -1, -1}, {6, -1, -1, -1}},
                      PaginationCase{"four", {1, 2, 4, 6}, 1, {1, 2, 4, 6}, {-1, -1, -1, -1}},
                      PaginationCase{"five", {0, 2, 3, 5, 7}, 2, {0, 2, 3, 5}, {7, -1, -1, -1}},
                      PaginationCase{
                          "eight", {0, 1, 2, 3, 4, 5, 6, 7}, 2, {0, 1, 2, 3}, {4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanReportFixture, PagesBeyondTheLastGroupGiveTheIncompleteRest) {
    for (int slot : {0, 2, 3, 5, 7}) {
        Include(slot);
    }
    // Five courses leave slot 7 alone in the last group, so page 3 repeats it; with all eight
    // included both groups are full and page 3 is empty.
    EXPECT_EQ(Columns(3), (std::array<int, 4>{7, -1, -1, -1}));
    for (int slot : {1, 4, 6}) {
        Include(slot);
    }
    EXPECT_EQ(Columns(3), (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST_F(PlanReportFixture, SimulationAndDoselessCoursesStillTakeAColumn) {
    Include(0).simulation = true;
    Include(1).totalDose = 0;
    EXPECT_EQ(Columns(1), (std::array<int, 4>{0, 1, -1, -1}));
}

TEST_F(PlanReportFixture, ShorterCallerListsAreGrownAndOnlyFourEntriesWritten) {
    Include(3);
    // The marker 9 shows which entries were touched: the first four are overwritten and the last
    // two stay.
    std::vector<int> columns{9, 9, 9, 9, 9, 9};
    PlanReport::GetCourseList(1, columns);
    EXPECT_EQ(columns, (std::vector<int>{3, -1, -1, -1, 9, 9}));
}

} // namespace
