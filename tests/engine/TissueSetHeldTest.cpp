// A course holds a library tissue set while every member of its biology is the set's: a change
// of any one of them, the alpha, the repopulation, the repair half-time, the TDF exponents, late
// repair or the T - 1 choice, and the course holds the set no more.
#include "EngineTestSupport.h"

#include "engine/CourseRules.h"
#include "state/VelquinClass.h"

#include <cmath>
#include <functional>

namespace {

using TissueSetHeldTest = ModelTest;

TEST_F(TissueSetHeldTest, EachMemberOfTheBiologyChangedLetsTheSetGo) {
    const struct {
        const char* member;
        std::function<void(CourseBiology&)> change;
    } changes[] = {
        {"Alpha", [](CourseBiology& b) { b.Alpha = 0.3; }},
        {"Tpot", [](CourseBiology& b) { b.Tpot = 3.5; }},
        {"Thalf", [](CourseBiology& b) { b.Thalf = 1.5; }},
        {"k", [](CourseBiology& b) { b.k = 0.8; }},
        {"Tk", [](CourseBiology& b) { b.Tk = 28; }},
        {"useK", [](CourseBiology& b) { b.useK = false; }},
        {"TDFdPower", [](CourseBiology& b) { b.TDFdPower = 1.5; }},
        {"TDFTNPower", [](CourseBiology& b) { b.TDFTNPower = -0.17; }},
        {"LateRepair", [](CourseBiology& b) { b.LateRepair = 0.25; }},
        {"useLateRepair", [](CourseBiology& b) { b.useLateRepair = false; }},
        {"useTminus1", [](CourseBiology& b) { b.useTminus1 = true; }},
        // The smallest change of a figure counts too: the values are compared exactly.
        {"Tk by the last bit", [](CourseBiology& b) { b.Tk = std::nextafter(21.0, 22.0); }},
    };
    const VelquinClass set = HeadAndNeckTissueSet();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.member);
        RegimenClass course = DefaultCourse();
        InstallTissueSet(course, set);
        ASSERT_TRUE(HoldsTissueSet(course, set));
        c.change(course.biology);
        EXPECT_FALSE(HoldsTissueSet(course, set));
        // The same change made to the set: the course holds it again.
        VelquinClass changed = set;
        c.change(changed.biology);
        EXPECT_TRUE(HoldsTissueSet(course, changed));
    }
}

} // namespace
