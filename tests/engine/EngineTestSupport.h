#pragma once

#include "state/Globals.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"
#include "state/VelquinClass.h"

#include <gtest/gtest.h>

// A head and neck set whose every member differs from a new course's.
inline VelquinClass HeadAndNeckTissueSet() {
    VelquinClass set;
    set.name = "Head and neck";
    set.biology.Alpha = 0.35;
    set.biology.Tpot = 3;
    set.biology.Thalf = 0.5;
    set.biology.k = 0.9;
    set.biology.Tk = 21;
    set.biology.useK = true;
    set.biology.TDFdPower = 1.538;
    set.biology.TDFTNPower = -0.169;
    set.biology.LateRepair = 0.5;
    set.biology.useLateRepair = true;
    set.biology.useTminus1 = false;
    return set;
}

// A new plan with the program's own defaults: every slot holds a new course (five days Monday
// to Friday, the slot's default colour). The program's start-up state is not read.
inline Plan NewPlan() {
    Plan plan;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        plan.courses[static_cast<size_t>(slot)].Init(slot, CourseStart::Defaults(slot));
    }
    return plan;
}

// A test of the model alone: it builds the values it evaluates and leaves the program's state
// alone.
class ModelTest : public ::testing::Test {
protected:
    // A course with the defaults of a new plan course: 200 cGy x 30, RBE 1, both isodose
    // percentages 100, numDays 40, five days Monday to Friday.
    static RegimenClass DefaultCourse(int32_t slot = 0) {
        RegimenClass course;
        course.Init(slot, CourseStart::Defaults(slot));
        return course;
    }
};

// An engine test that reads or writes the program's state (the program's plan, tissue and
// equivalent course, or the holidays by which a course's fraction dates are laid): it starts
// from the start-up state and leaves it so.
class EngineTest : public ModelTest {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }
};
