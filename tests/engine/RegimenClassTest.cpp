/*
 * Checks how a course record is filled, changed and copied, using GoogleTest. A start, made of a
 * colour, a number of treatment days and a week mask, comes from the preferences, from the fixed
 * defaults or from values set by hand, and Init combines it with a slot number. From there the
 * tests edit the week mask, where a cleared week is replaced by one the caller passes in, and copy
 * one record onto another. Most tests read the public fields directly, so they also pin which
 * fields a call must leave alone.
 */
#include "state/RegimenClass.h"
#include "engine/CourseRules.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"
#include "state/NoonDates.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using Week = std::array<bool, 7>;

// Reads the first seven entries of the mask, so a set entry 7 never shows in a comparison made
// through this helper. The std::array result lets a whole week be compared with one ==.
Week WeekOf(const RegimenClass& course) {
    Week week{};
    for (size_t i = 0; i < 7; ++i) {
        week[i] = course.dayEnabled[i];
    }
    return week;
}

// Index 0 is Sunday and index 6 Saturday, so Monday to Friday are indices 1 to 5.
constexpr Week kMondayToFriday = {false, true, true, true, true, true, false};

// The preferences a course's start is made of: a new program's, unless a test changes them.
class RegimenClassTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change prefs without affecting
    // the next one.
    void SetUp() override { prefs.Init(); }
    PrefsClass prefs;
};

TEST_F(RegimenClassTest, InitGivesTheDefaultsOfItsSlot) {
    RegimenClass course;
    course.ppPC = 7; // Init leaves it alone
    // Stale values are planted before Init so that the checks below tell a field that was reset
    // from one that merely started out empty.
    course.fractionDate[5] = 12345;
    course.NTCP_comment = "old";
    course.Init(3, CourseStart::OfProgram(3, prefs));

    EXPECT_EQ(course.courseNum, 3);
    // The name counts from one while the slot counts from zero: slot 3 gives "Course #4".
    EXPECT_EQ(course.name, "Course #4");
    EXPECT_EQ(course.bColor, kCourseColors[3]);
    EXPECT_EQ(course.ppPC, 7);
    EXPECT_EQ(course.fractionDate[5], 0);
    EXPECT_EQ(course.NTCP_comment, "");
    EXPECT_EQ(course.startDate, GetToday());
    EXPECT_EQ(course.endDate, GetToday());
    EXPECT_EQ(course.startDate.Hour(), 12);

    EXPECT_EQ(course.EBRTLockedField, 0);
    EXPECT_EQ(course.RxFrac, 200);
    // The dose defaults have to agree with each other: 30 fractions of 200 make 6000, and the
    // three save fields further down start with the same numbers.
    EXPECT_EQ(course.totalDose, 6000);
    EXPECT_EQ(course.numFractions, 30);
    EXPECT_EQ(course.doseRate, 50);
    EXPECT_EQ(course.time, 0);
    EXPECT_FALSE(course.BID);
    EXPECT_EQ(course.numDays, 40);
    EXPECT_FALSE(course.include);
    EXPECT_EQ(course.type, CourseType::EBRT);
    EXPECT_EQ(course.LDRLockedField, 2);
    // Exact comparison of fractional values works here because the expected literal is the very
    // value stored; a default that came out of arithmetic would need a tolerance.
    EXPECT_EQ(course.biology.Thalf, 1.5);
    EXPECT_EQ(course.isotope, 125);
    EXPECT_EQ(course.RBE, 1.0);
    EXPECT_EQ(course.biology.k, 0.1);
    EXPECT_EQ(course.Tgap, 14);
    EXPECT_EQ(course.biology.Tpot, 5);
    EXPECT_EQ(course.biology.Alpha, 0.3);
    EXPECT_EQ(course.Beta, 3.0);
    EXPECT_EQ(course.gap, 0);
    EXPECT_EQ(course.biology.TDFdPower, 1.538);
    EXPECT_EQ(course.biology.TDFTNPower, -0.169);
    EXPECT_EQ(course.biology.Tk, 28);
    EXPECT_TRUE(course.biology.useK);
    EXPECT_TRUE(course.matchTR);
    EXPECT_EQ(course.targetBED, 0);
    EXPECT_EQ(course.sequence, 0);
    EXPECT_FALSE(course.simulation);
    EXPECT_EQ(course.savenumFractions, 30);
    EXPECT_EQ(course.savetotalDose, 6000);
    EXPECT_EQ(course.savedosePerFrac, 200);
    EXPECT_FALSE(course.planComplete);
    EXPECT_EQ(course.doseRxPct, 100);
    EXPECT_EQ(course.AcuteBED, 0);
    EXPECT_EQ(course.LateBED, 0);
    EXPECT_EQ(course.AcutePC, 0);
    EXPECT_EQ(course.LateRC, 0);
    EXPECT_TRUE(course.autoStart);
    EXPECT_EQ(course.biology.LateRepair, 0);
    EXPECT_FALSE(course.biology.useLateRepair);
    EXPECT_EQ(course.TDF, 0);
    EXPECT_EQ(course.NTCP_N0, 0);
    EXPECT_EQ(course.NTCP, 0);
    EXPECT_EQ(course.doseTxPct, 100);
    EXPECT_FALSE(course.AcuteIntended);
    EXPECT_FALSE(course.LateIntended);
    EXPECT_TRUE(course.biology.useTminus1);

    EXPECT_EQ(course.TxDaysPerWk, 5);
    EXPECT_EQ(WeekOf(course), kMondayToFriday);
    EXPECT_EQ(course.numEnabledDays, 5);
}

TEST_F(RegimenClassTest, InitTakesTheTreatmentWeekFromThePreferences) {
    prefs.TxDaysPerWk = 4;
    // The mask has three days on (0, 3 and 6) while TxDaysPerWk says 4. The mismatch shows which
    // of the two numbers each course field comes from.
    prefs.dayEnabled = {true, false, false, true, false, false, true};
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, prefs));
    EXPECT_EQ(course.TxDaysPerWk, 4); // copied, not derived from the mask
    EXPECT_EQ(WeekOf(course), prefs.dayEnabled);
    EXPECT_EQ(course.numEnabledDays, 3);
}

TEST_F(RegimenClassTest, InitOutsideTheColourTableThrows) {
    RegimenClass course;
    EXPECT_THROW(course.Init(-1, CourseStart::Defaults(0)), std::out_of_range);
    // The table size is the first index past its end. The start is built for slot 0, which is
    // valid, so the exception has to come from the slot given to Init.
    EXPECT_THROW(course.Init(static_cast<int32_t>(kCourseColors.size()), CourseStart::Defaults(0)),
                 std::out_of_range);
}

// A course given its start takes that colour and week and reads no preference; the program's
// own start (CourseStart::Defaults) is what its courses take until the user changes the
// preferences' week: the standard week of five days and the slot's start-up colour.
TEST_F(RegimenClassTest, InitWithAStartTakesItsColourAndWeek) {
    // The preferences are still as SetUp left them here, which is why both ways of making a start
    // must agree for each slot.
    for (int32_t slot = 0; slot < static_cast<int32_t>(kCourseColors.size()); ++slot) {
        SCOPED_TRACE(slot);
        const CourseStart program = CourseStart::OfProgram(slot, prefs);
        const CourseStart defaults = CourseStart::Defaults(slot);
        EXPECT_EQ(defaults.color, program.color);
        EXPECT_EQ(defaults.color, kCourseColors[static_cast<size_t>(slot)]);
        EXPECT_EQ(defaults.txDaysPerWk, 5);
        EXPECT_EQ(defaults.txDaysPerWk, program.txDaysPerWk);
        EXPECT_EQ(defaults.dayEnabled, kMondayToFriday);
        EXPECT_EQ(defaults.dayEnabled, program.dayEnabled);
    }
    // Literal colours pin the table's contents, since the loop above compares against the table
    // itself. The extra parentheses are needed because the preprocessor would otherwise split the
    // macro argument at the commas inside the braces.
    EXPECT_EQ(CourseStart::Defaults(8).color, (Color{255, 255, 255}));
    EXPECT_EQ(CourseStart::Defaults(9).color, (Color{0, 0, 0}));

    // Preferences and start now differ from each other and from the defaults, so each value found
    // in the course after Init can be traced to its source.
    prefs.TxDaysPerWk = 4;
    prefs.dayEnabled = {true, false, false, true, false, false, true};
    CourseStart start;
    start.color = Color{10, 20, 30};
    start.txDaysPerWk = 3;
    start.dayEnabled = {false, true, false, true, false, true, false};
    RegimenClass course;
    course.Init(2, start);
    EXPECT_EQ(course.courseNum, 2);
    EXPECT_EQ(course.bColor, (Color{10, 20, 30}));
    EXPECT_EQ(course.TxDaysPerWk, 3);
    EXPECT_EQ(WeekOf(course), start.dayEnabled);
    EXPECT_EQ(course.numEnabledDays, 3);
    EXPECT_EQ(course.name, "Course #3");
    // The program's start follows the user's week; the defaults do not. The slot's colour is
    // the same in both.
    EXPECT_EQ(CourseStart::OfProgram(2, prefs).color, (Color{192, 224, 255}));
    EXPECT_EQ(CourseStart::OfProgram(2, prefs).txDaysPerWk, 4);
    EXPECT_EQ(CourseStart::Defaults(2).color, (Color{192, 224, 255}));
    EXPECT_EQ(CourseStart::Defaults(2).dayEnabled, kMondayToFriday);

    // Slot 9 is the last valid one, so -1 and 10 lie just outside either end. Init must refuse
    // them even though the start it is handed already carries a colour and needs no lookup.
    for (int32_t slot : {-1, 10}) {
        EXPECT_THROW(CourseStart::Defaults(slot), std::out_of_range) << slot;
        EXPECT_THROW(CourseStart::OfProgram(slot, prefs), std::out_of_range) << slot;
        EXPECT_THROW(course.Init(slot, start), std::out_of_range) << slot;
    }
}

TEST_F(RegimenClassTest, EmptyWeekFallsBackToTheWeekHanded) {
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, prefs));
    // Switching off 1, 2, 4 and 5 from a Monday to Friday week leaves Wednesday, index 3, as the
    // one day still on.
    for (int64_t day : {1, 2, 4, 5}) {
        course.SetDayEnabled(day, false, prefs.dayEnabled);
    }
    EXPECT_EQ(course.numEnabledDays, 1);
    EXPECT_EQ(course.FirstEnabledDay(), 3);

    // The week handed (the program's preferences'), not the course's own nor a fixed one.
    const Week sundayToThursday = {true, true, true, true, true, false, false};
    // Switching off the last day would empty the week, so the whole handed week is taken instead.
    // Wednesday is part of that week and therefore ends up enabled, although this call asked to
    // disable it.
    course.SetDayEnabled(3, false, sundayToThursday);
    EXPECT_EQ(WeekOf(course), sundayToThursday);
    EXPECT_EQ(course.numEnabledDays, 5);

    // Enabling Saturday counts six days; TxDaysPerWk is left as it is.
    course.SetDayEnabled(6, true, prefs.dayEnabled);
    EXPECT_EQ(course.numEnabledDays, 6);
    EXPECT_EQ(course.TxDaysPerWk, 5);
}

TEST_F(RegimenClassTest, WeekdayScans) {
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, prefs));
    struct Case {
        Week week;
        // An expected value of -1 means that the scan finds no such day, as for the first disabled
        // day of a full week or the first enabled day of an empty one.
        int32_t firstDisabled, firstEnabled, lastEnabled, count;
    };
    const Case cases[] = {
        {{true, true, true, true, true, true, true}, -1, 0, 6, 7},
        {{true, false, false, false, false, false, false}, 1, 0, 0, 1},
        {{false, false, false, false, false, false, false}, 0, -1, -1, 0},
        {kMondayToFriday, 0, 1, 5, 5},
        {{false, false, true, false, true, false, false}, 0, 2, 4, 2},
    };
    for (const Case& c : cases) {
        for (bool withSpare : {false, true}) {
            for (size_t i = 0; i < 7; ++i) {
                // Writing the mask directly goes round SetDayEnabled and its fallback, which is
                // how the all-false row can be tested at all.
                course.dayEnabled[i] = c.week[i];
            }
            // Slot 7 exists but is no weekday: it changes no count and no scan.
            course.dayEnabled[7] = withSpare;
            EXPECT_EQ(course.FirstDisabledDay(), c.firstDisabled);
            EXPECT_EQ(course.FirstEnabledDay(), c.firstEnabled);
            EXPECT_EQ(course.LastEnabledDay(), c.lastEnabled);
            EXPECT_EQ(course.CalcEnabledDays(), c.count);
        }
    }
    // Index 7 is accepted, unlike 8. The mask still holds the last row of the table, days 2 and 4,
    // so the count comes to 2 with entry 7 left out.
    course.SetDayEnabled(7, true, prefs.dayEnabled);
    EXPECT_EQ(course.numEnabledDays, 2);
}

TEST_F(RegimenClassTest, SetDayEnabledRejectsIndicesOutsideTheMask) {
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, prefs));
    EXPECT_THROW(course.SetDayEnabled(8, true, prefs.dayEnabled), std::out_of_range);
    EXPECT_THROW(course.SetDayEnabled(-1, true, prefs.dayEnabled), std::out_of_range);
    // A rejected index must leave the week as it was.
    EXPECT_EQ(WeekOf(course), kMondayToFriday);
}

TEST_F(RegimenClassTest, CopyKeepsTheTargetsSlotAndClearsIntendedMarks) {
    RegimenClass source;
    source.Init(1, CourseStart::OfProgram(1, prefs));
    source.name = "Boost";
    source.RxFrac = 250;
    source.type = CourseType::HDR;
    source.AcuteIntended = true;
    source.LateIntended = true;
    source.fractionDate[1] = 1.7e9;
    // Fraction dates are copied up to and including index kMaxFractions. The entry after it holds
    // 99 here and 5 in the target, so the 5 found after the copy proves it was left alone.
    source.fractionDate[kMaxFractions] = 1.8e9;
    source.fractionDate[kMaxFractions + 1] = 99; // never a date: not copied
    source.dayEnabled = {true, true, false, false, false, false, false, true};
    source.numEnabledDays = 99; // stale on purpose: the target recounts
    source.ppPC = 4;
    source.startDate = MakeDate(2024, 5, 6);
    source.endDate = MakeDate(2024, 6, 7);

    RegimenClass target;
    target.Init(5, CourseStart::OfProgram(5, prefs));
    target.ppPC = 8;
    target.fractionDate[kMaxFractions + 1] = 5;
    // The object the call is made on is the source and the argument is overwritten. With false the
    // name gains the prefix "copy of "; with true, as at the end of this test, it is kept.
    source.Copy(target, false);

    EXPECT_EQ(target.name, "copy of Boost");
    EXPECT_EQ(target.courseNum, 5);
    EXPECT_EQ(target.bColor, kCourseColors[5]);
    EXPECT_EQ(target.ppPC, 8);
    EXPECT_FALSE(target.AcuteIntended);
    EXPECT_FALSE(target.LateIntended);
    EXPECT_EQ(target.RxFrac, 250);
    EXPECT_EQ(target.type, CourseType::HDR);
    EXPECT_EQ(target.fractionDate[1], 1.7e9);
    EXPECT_EQ(target.fractionDate[kMaxFractions], 1.8e9);
    EXPECT_EQ(target.fractionDate[kMaxFractions + 1], 5);
    EXPECT_EQ(WeekOf(target), (Week{true, true, false, false, false, false, false}));
    // Days 0 and 1 are on, which gives 2: neither the stale 99 nor the set entry 7 gets into the
    // target's count.
    EXPECT_EQ(target.numEnabledDays, 2);
    EXPECT_EQ(target.startDate, MakeDate(2024, 5, 6));
    EXPECT_EQ(target.endDate, MakeDate(2024, 6, 7));

    // The source is unchanged, and the two records share no date or array.
    EXPECT_TRUE(source.AcuteIntended);
    EXPECT_EQ(source.name, "Boost");
    target.startDate = MakeDate(2025, 1, 1);
    target.fractionDate[1] = 0;
    target.dayEnabled[0] = false;
    EXPECT_EQ(source.startDate, MakeDate(2024, 5, 6));
    EXPECT_EQ(source.fractionDate[1], 1.7e9);
    EXPECT_TRUE(source.dayEnabled[0]);

    RegimenClass kept;
    kept.Init(0, CourseStart::OfProgram(0, prefs));
    source.Copy(kept, true);
    EXPECT_EQ(kept.name, "Boost");
}

TEST_F(RegimenClassTest, CopyOntoItself) {
    RegimenClass course;
    course.Init(2, CourseStart::OfProgram(2, prefs));
    course.name = "Boost";
    course.AcuteIntended = true;
    course.RxFrac = 180;
    // Source and target are one object here, so the intended mark is lost from the source as well,
    // while the dose has to survive being copied onto itself.
    course.Copy(course, false);
    EXPECT_EQ(course.name, "copy of Boost");
    EXPECT_FALSE(course.AcuteIntended);
    EXPECT_EQ(course.RxFrac, 180);
    EXPECT_EQ(course.courseNum, 2);
}

TEST_F(RegimenClassTest, EndpointAccessors) {
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, prefs));
    // True selects the acute endpoint and false the late one. Four different values are used so
    // that a setter or getter reaching the wrong field would show.
    course.SetBED(72.5, true);
    course.SetBED(118, false);
    course.SetPC(3.2, true);
    course.SetPC(0.25, false);
    EXPECT_EQ(course.AcuteBED, 72.5);
    EXPECT_EQ(course.LateBED, 118);
    EXPECT_EQ(course.AcutePC, 3.2);
    EXPECT_EQ(course.LateRC, 0.25);
    EXPECT_EQ(course.GetBED(true), 72.5);
    EXPECT_EQ(course.GetBED(false), 118);
    EXPECT_EQ(course.GetPC(true), 3.2);
    EXPECT_EQ(course.GetPC(false), 0.25); // the late recovery fraction
}

TEST_F(RegimenClassTest, SequenceNamesAndColours) {
    struct Case {
        int32_t code;
        const char* name;
        Color color;
    };
    // Codes outside 0 to 2, on either side, give "?" and black. Black is also the colour of code
    // 0, so the name is what tells them apart. Each element spells out Case because the loop could
    // not deduce a type from bare braces.
    for (const Case& c : {Case{0, "Sequential", {0, 0, 0}}, Case{1, "Overlapping", {128, 0, 0}},
                          Case{2, "Concomitant", {255, 64, 64}}, Case{3, "?", {0, 0, 0}},
                          Case{-1, "?", {0, 0, 0}}}) {
        EXPECT_EQ(GetSequenceName(c.code), c.name);
        EXPECT_EQ(GetSequenceColor(c.code), c.color);
    }
}

} // namespace
