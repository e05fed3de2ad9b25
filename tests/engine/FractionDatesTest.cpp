// The dates a course's fractions are laid on, as the engine keeps them between layings.
#include "EngineTestSupport.h"

#include "engine/FractionDates.h"
#include "schedule/ScopedTimeZone.h"
#include "state/NoonDates.h"

#include <cstddef>

namespace {

class FractionDatesTest : public ModelTest {
protected:
    ScopedTimeZone mZone{"UTC"};
};

// A course laid again with a count it was laid with before gets its dates from the layings kept,
// and those stand for the course only once no later slot can hold a date of a longer laying.
// Mon 6 January 2025, Monday to Friday: 5 fractions Mon 6 - Fri 10 January in slots 1 to 5; 6
// add Mon 13 January in slot 6; 5 again are slots 1 to 5 and slot 6 holds no date. The slots are
// read through a const course: a non-const read would move the bound past the slot it reads and
// so hide what the check of the kept laying let through.
TEST_F(FractionDatesTest, ACourseLaidShorterAgainHoldsNoDateOfTheLongerLaying) {
    RegimenClass course = DefaultCourse(); // Monday to Friday
    course.startDate = MakeDate(2025, 1, 6);
    const RegimenClass& laid = course;
    const double monday13 = MakeDate(2025, 1, 13).SecondsFrom1970();
    const double friday10 = MakeDate(2025, 1, 10).SecondsFrom1970();

    course.numFractions = 5;
    EXPECT_EQ(CalcFractionDates(course), 5);
    course.numFractions = 6;
    EXPECT_EQ(CalcFractionDates(course), 8);
    ASSERT_EQ(laid.fractionDate[6], monday13);
    course.numFractions = 5;
    EXPECT_EQ(CalcFractionDates(course), 5);

    EXPECT_EQ(laid.fractionDate[5], friday10);
    EXPECT_EQ(laid.fractionDate[6], 0) << "a stale sixth date, Mon 13 January";
    std::size_t dates = 0;
    for (const double date : laid.fractionDate) {
        dates += date != 0 ? 1 : 0;
    }
    EXPECT_EQ(dates, 5u);
}

} // namespace
