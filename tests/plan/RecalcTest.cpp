#include "RecalcTestSupport.h"

#include "engine/FractionatedBED.h"
#include "engine/PlanEvaluation.h"
#include "state/NoonDates.h"

namespace {

double Noon(int year, int month, int day) {
    return MakeDate(year, month, day).SecondsFrom1970();
}

} // namespace

using RecalcHubTest = RecalcWindowTest;

// 30 x 2 Gy: acute 60 * (1 + 2/10) = 72, late 60 * (1 + 2/3) = 100. 25 x 2 Gy: 50 * 1.2 = 60,
// 50 * (5/3) = 83.33.
TEST_F(RecalcHubTest, EveryTotalFollowsTheEditInOnePass) {
    EXPECT_NEAR(gPlan.totalAcuteBED, 72.0, 1e-9);
    EXPECT_NEAR(gPlan.totalLateBED, 100.0, 1e-9);
    Course(0).numFractions = 25;
    Course(0).totalDose = 5000;
    window_->HandleTRChanged();
    EXPECT_NEAR(gPlan.totalAcuteBED, 60.0, 1e-9);
    EXPECT_NEAR(gPlan.totalLateBED, 250.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(gPlan.targetAcuteBED, gPlan.totalAcuteBED);
    EXPECT_DOUBLE_EQ(gPlan.dose, 5000);
    EXPECT_EQ(gPlan.fractions, 25);
}

// Only included, non-simulated courses count; the others are still computed.
TEST_F(RecalcHubTest, SimulationsAndExcludedCoursesAreComputedButNotSummed) {
    Course(1).include = true;
    Course(1).simulation = true;
    Course(2).include = false;
    window_->HandleTRChanged();
    EXPECT_NEAR(Course(1).AcuteBED, 72.0, 1e-9);
    EXPECT_NEAR(Course(2).AcuteBED, 72.0, 1e-9);
    EXPECT_NEAR(gPlan.totalAcuteBED, 72.0, 1e-9);
    EXPECT_EQ(gPlan.fractions, 30);

    for (int slot = 0; slot < 8; ++slot) {
        Course(slot).include = false;
    }
    window_->HandleTRChanged();
    EXPECT_EQ(gPlan.totalAcuteBED, 0);
    EXPECT_EQ(gPlan.totalLateBED, 0);
    EXPECT_EQ(gPlan.days, 0);
    EXPECT_EQ(gPlan.treatmentEnd.SecondsFrom1970(), gPlan.treatmentStart.SecondsFrom1970());
}

// A course that follows another takes its gap and end date from the other's new length at once,
// not one edit later: one pass gives what a second pass would.
TEST_F(RecalcHubTest, DatesGapsAndSequencesNeverLagAnEdit) {
    Course(0).startDate = DateTime(Noon(2024, 1, 8));
    Course(1).include = true;
    Course(1).startDate = DateTime(Noon(2024, 2, 26));
    Course(1).numFractions = 5;
    Course(1).totalDose = 1000;
    window_->HandleTRChanged();
    const int longGap = Course(1).gap;

    Course(0).numFractions = 10;
    Course(0).totalDose = 2000;
    window_->HandleTRChanged();
    const int gap = Course(1).gap;
    const double end = Course(0).endDate.SecondsFrom1970();
    const double planEnd = gPlan.treatmentEnd.SecondsFrom1970();
    const int days = gPlan.days;
    window_->HandleTRChanged();
    EXPECT_EQ(Course(1).gap, gap);
    EXPECT_EQ(Course(0).endDate.SecondsFrom1970(), end);
    EXPECT_EQ(gPlan.treatmentEnd.SecondsFrom1970(), planEnd);
    EXPECT_EQ(gPlan.days, days);
    // 30 fractions, Monday to Friday from Monday 8 January, end on Friday 16 February: 17 to 25
    // February is a gap of 9 days. 10 fractions end on Friday 19 January: 20 January to 25
    // February is 37 days.
    EXPECT_EQ(longGap, 9);
    EXPECT_EQ(gap, 37);
    EXPECT_EQ(end, Noon(2024, 1, 19));
}

class RecalcSequenceTest : public RecalcWindowTest {
protected:
    // Course in slot from day first to day last of January 2024, included.
    void Span(int slot, int first, int last, bool simulation = false) {
        RegimenClass& c = Course(slot);
        c.include = true;
        c.simulation = simulation;
        c.startDate = DateTime(Noon(2024, 1, first));
        c.numDays = last - first + 1;
    }
    void Derive() {
        gPlan.calendarChanged = true;
        UpdatePlanDates(gPlan, gTissue);
    }
};

TEST_F(RecalcSequenceTest, SpansGiveSequenceCodes) {
    struct Case {
        int aFirst, aLast, bFirst, bLast, aCode, bCode;
    };
    const Case cases[] = {
        {1, 10, 10, 20, 1, 1}, // sharing one day overlaps both ways
        {1, 10, 3, 5, 1, 2},   // B inside A
        {1, 10, 1, 10, 2, 2},  // the same span
        {1, 10, 11, 20, 0, 0}, // no shared day
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
        }
        Span(0, c.aFirst, c.aLast);
        Span(1, c.bFirst, c.bLast);
        Derive();
        EXPECT_EQ(Course(0).sequence, c.aCode) << c.aFirst << "-" << c.aLast;
        EXPECT_EQ(Course(1).sequence, c.bCode) << c.bFirst << "-" << c.bLast;
        EXPECT_EQ(Course(2).sequence, 0);
    }
}

TEST_F(RecalcSequenceTest, GapCountsDaysAfterTheLatestEarlierCourse) {
    Span(0, 1, 10);
    Span(1, 11, 20); // starts the day after: no gap
    Span(2, 23, 25); // two days after the 20th: 21 and 22 without treatment
    Derive();
    EXPECT_EQ(Course(0).gap, 0);
    EXPECT_EQ(Course(1).gap, 0);
    EXPECT_EQ(Course(2).gap, 2);
    EXPECT_EQ(Course(1).endDate.SecondsFrom1970(), Noon(2024, 1, 20));

    // An earlier simulation does not end the treatment, but still makes others overlap.
    Span(1, 11, 24, true);
    Derive();
    EXPECT_EQ(Course(2).gap, 12);
    EXPECT_EQ(Course(2).sequence, 1);
}

TEST_F(RecalcSequenceTest, PlanDaysAndEndOverTheCountingCourses) {
    Span(0, 1, 10);
    Span(1, 5, 20);
    Span(2, 15, 31, true);
    CalcPlanDays(gPlan);
    EXPECT_EQ(gPlan.days, 20);
    EXPECT_EQ(PlanLastTreatmentDay(gPlan, -1), Noon(2024, 1, 20));
    EXPECT_EQ(PlanLastTreatmentDay(gPlan, 1), Noon(2024, 1, 10));

    // A course of no days (a few hours) ends on the day it starts.
    Course(1).numDays = 0;
    CalcPlanDays(gPlan);
    EXPECT_EQ(Course(1).endDate.SecondsFrom1970(), Noon(2024, 1, 5));
    EXPECT_EQ(gPlan.days, 10);
}

// With no course counted the plan ends where it starts; the totals row never shows 1970.
TEST_F(RecalcHubTest, APlanWithNoCountedCourseEndsOnItsStartDay) {
    Course(0).include = false;
    window_->HandleTRChanged();
    EXPECT_TRUE(
        IsSameDay(gPlan.treatmentEnd.SecondsFrom1970(), gPlan.treatmentStart.SecondsFrom1970()));
    EXPECT_NE(TotalsCell(8), QStringLiteral("Jan 1, 1970"));
    EXPECT_EQ(TotalsCell(8), TotalsCell(7));
}
