// A course's fraction date slots keep the mark of the dates laid into them only while no date slot
// has been written since: every way of writing a slot takes the mark away, so that dates found
// laid are never taken for held when the course's slots were changed after the laying.
#include "state/FractionDateSlots.h"
#include "state/RegimenClass.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

constexpr std::uint64_t kLaid = 41;

// Five Mondays to Fridays laid with the mark of their laying.
FractionDateSlots Laid() {
    const std::array<double, 5> dates = {1.0e9, 1.0e9 + 86400, 1.0e9 + 2 * 86400, 1.0e9 + 3 * 86400,
                                         1.0e9 + 4 * 86400};
    FractionDateSlots slots;
    slots.SetDates(dates.data(), dates.size(), kLaid);
    return slots;
}

// Each way of writing a date slot: the mark is gone afterwards, and the bound covers every slot
// that may now hold a date.
TEST(FractionDateSlotsTest, EveryWriteOfADateSlotTakesTheMarkAway) {
    const struct {
        const char* what;
        std::function<void(FractionDateSlots&)> write;
        std::size_t clearFrom;
    } writes[] = {
        {"a laid slot written with its own date", [](FractionDateSlots& s) { s[2] = s[2]; }, 5},
        {"slot 0 written", [](FractionDateSlots& s) { s[0] = 1.0e9 - 86400; }, 5},
        {"a slot past the dates written", [](FractionDateSlots& s) { s[7] = 1.0e9 + 9 * 86400; },
         8},
        {"the last date slot written",
         [](FractionDateSlots& s) { s[FractionDateSlots::kDateSlots - 1] = 1.0e9; },
         FractionDateSlots::kDateSlots},
        {"a slot read for writing and left as it was",
         [](FractionDateSlots& s) {
             double& slot = s[1];
             (void)slot;
         },
         5},
        {"every slot filled with 0", [](FractionDateSlots& s) { s.fill(0); }, 0},
        {"every slot filled with a date", [](FractionDateSlots& s) { s.fill(1.0e9); },
         FractionDateSlots::kDateSlots},
        {"dates set without a mark",
         [](FractionDateSlots& s) {
             const double one = 1.0e9;
             s.SetDates(&one, 1);
         },
         1},
        {"the dates cleared", [](FractionDateSlots& s) { s.ClearDates(); }, 0},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        FractionDateSlots slots = Laid();
        ASSERT_EQ(slots.Mark(), kLaid);
        w.write(slots);
        EXPECT_EQ(slots.Mark(), 0u);
        EXPECT_EQ(slots.ClearFrom(), w.clearFrom);
        for (std::size_t slot = slots.ClearFrom(); slot < FractionDateSlots::kDateSlots; ++slot) {
            ASSERT_EQ(slots[slot], 0.0) << slot;
        }
    }
}

// What writes no date slot keeps the mark: a read of a const course, a copy (which carries the
// mark with the dates it holds), the slot after the dates (never a date), and a new laying, whose
// mark the slots then hold.
TEST(FractionDateSlotsTest, WhatWritesNoDateSlotKeepsTheMark) {
    const struct {
        const char* what;
        std::function<FractionDateSlots(FractionDateSlots&)> keep;
        std::uint64_t mark;
    } keeps[] = {
        {"a const read",
         [](FractionDateSlots& s) {
             const FractionDateSlots& read = s;
             EXPECT_EQ(read[3], 1.0e9 + 3 * 86400);
             return s;
         },
         kLaid},
        {"a copy", [](FractionDateSlots& s) { return FractionDateSlots(s); }, kLaid},
        {"an assignment",
         [](FractionDateSlots& s) {
             FractionDateSlots other;
             other = s;
             return other;
         },
         kLaid},
        {"the slot after the dates",
         [](FractionDateSlots& s) {
             s[FractionDateSlots::kDateSlots] = 7;
             return s;
         },
         kLaid},
        {"laid again with another mark",
         [](FractionDateSlots& s) {
             const double one = 1.0e9;
             s.SetDates(&one, 1, kLaid + 1);
             return s;
         },
         kLaid + 1},
    };
    for (const auto& k : keeps) {
        SCOPED_TRACE(k.what);
        FractionDateSlots slots = Laid();
        EXPECT_EQ(k.keep(slots).Mark(), k.mark);
    }
}

// A course's slots as the program reaches them: written through the course, the mark goes; a
// course copied keeps it.
TEST(FractionDateSlotsTest, ACourseWrittenThroughLosesTheMarkAndACopyKeepsIt) {
    RegimenClass course;
    course.fractionDate = Laid();
    const RegimenClass copy = course;
    EXPECT_EQ(copy.fractionDate.Mark(), kLaid);
    course.fractionDate[4] = 1.0e9 + 7 * 86400;
    EXPECT_EQ(course.fractionDate.Mark(), 0u);
    EXPECT_EQ(copy.fractionDate.Mark(), kLaid);
    EXPECT_FALSE(course.fractionDate == copy.fractionDate);
}

} // namespace
