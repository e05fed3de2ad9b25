#pragma once

#include "state/Globals.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <gtest/gtest.h>

// A new plan, as the program makes one: every slot holds a new course (the preferences'
// treatment week, the slot's colour).
inline Plan NewPlan() {
    Plan plan;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        plan.courses[static_cast<size_t>(slot)].Init(slot);
    }
    return plan;
}

// Every engine test starts from the program's start-up state.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }

    // A course with the defaults of a new plan course: 200 cGy x 30, RBE 1, both isodose
    // percentages 100, numDays 40.
    static RegimenClass DefaultCourse(int32_t slot = 0) {
        RegimenClass course;
        course.Init(slot);
        return course;
    }
};
