#include "state/Plan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// The active slot every reader takes: a slot out of range is brought to the nearest one, so
// that the plan window, the hub and the other windows name the same course.
TEST(PlanTest, TheActiveSlotIsBroughtIntoTheCourseSlots) {
    struct Case {
        int32_t courseIndex;
        int slot;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {7, 7}, {8, 7}, {100, 7}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.courseIndex);
        Plan plan;
        for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
            plan.courses[static_cast<size_t>(slot)].courseNum = slot;
        }
        plan.courseIndex = c.courseIndex;
        EXPECT_EQ(plan.ActiveSlot(), c.slot);
        EXPECT_EQ(plan.ActiveCourse().courseNum, c.slot);
        const Plan& constant = plan;
        EXPECT_EQ(&constant.ActiveCourse(), &plan.courses[static_cast<size_t>(c.slot)]);
    }
}

// The slot after the last course holds none and is never the active one.
TEST(PlanTest, TheSlotAfterTheCoursesIsNeverActive) {
    Plan plan;
    EXPECT_EQ(plan.courses.size(), static_cast<size_t>(Plan::kCourseSlots) + 1);
    plan.courseIndex = Plan::kCourseSlots;
    EXPECT_NE(&plan.ActiveCourse(), &plan.courses[static_cast<size_t>(Plan::kCourseSlots)]);
}

} // namespace
