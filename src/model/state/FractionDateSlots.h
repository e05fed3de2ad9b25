#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// A course's fraction date slots: seconds since 1970 of fraction i in slot i, 0 for none. It reads
// and writes like a fixed array, and it also keeps a bound, ClearFrom(), from which on every date
// slot holds +0.0 for certain. Every non-const access to a date slot (a write, or a read through a
// non-const course) raises the bound past that slot, and copies carry the bound along with the
// slots, so no way of changing the slots leaves them behind the bound. The last slot is never a
// date: it is not counted in the bound, and SetDates and ClearDates leave it as it is.
//
// Only the const data() and iterators are offered: a pointer that writes past the bound cannot be
// had. A reference from the non-const operator[] is for the statement that takes it.
//
// It also keeps a mark, Mark(): 0, or the mark SetDates was last given, as long as no date slot has
// been written since. A laying of dates gives each set of dates it lays a mark of its own, so a
// course whose mark is that of a set holds that set's dates, bit for bit, without comparing them.
// Every non-const access to a date slot, fill and the SetDates without a mark set it to 0; copies
// carry it along with the slots they hold.
class FractionDateSlots {
public:
    static constexpr std::size_t kSlots = 1001;
    // Slots 0 to kDateSlots - 1 may hold dates.
    static constexpr std::size_t kDateSlots = kSlots - 1;

    using value_type = double;
    using const_iterator = const double*;
    using iterator = const double*;

    double operator[](std::size_t slot) const { return slots_[slot]; }
    double& operator[](std::size_t slot) {
        if (slot < kDateSlots) {
            mark_ = 0;
            if (slot >= clearFrom_) {
                clearFrom_ = slot + 1;
            }
        }
        return slots_[slot];
    }

    static constexpr std::size_t size() { return kSlots; }
    const double* data() const { return slots_.data(); }
    const double* begin() const { return slots_.data(); }
    const double* end() const { return slots_.data() + kSlots; }

    // Every slot, the last one too, holds value.
    void fill(double value) {
        slots_.fill(value);
        mark_ = 0;
        clearFrom_ = std::bit_cast<std::uint64_t>(value) == 0 ? 0 : kDateSlots;
    }

    // The first date slot from which on every date slot holds +0.0; slots below it may hold
    // anything.
    std::size_t ClearFrom() const { return clearFrom_; }

    // The mark of the set of dates the slots hold, 0 for none (see above).
    std::uint64_t Mark() const { return mark_; }

    // Date slots 0 to count - 1 take dates[0] to dates[count - 1], every other date slot 0, and
    // the mark becomes `mark`: the caller's name for exactly these dates, or 0. Only the slots
    // below the larger of count and ClearFrom() are written. count is at most kDateSlots.
    void SetDates(const double* dates, std::size_t count, std::uint64_t mark = 0) {
        std::copy_n(dates, count, slots_.begin());
        if (clearFrom_ > count) {
            std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(count),
                      slots_.begin() + static_cast<std::ptrdiff_t>(clearFrom_), 0.0);
        }
        clearFrom_ = count;
        mark_ = mark;
    }

    // Every date slot 0; only the slots below ClearFrom() are written.
    void ClearDates() { SetDates(nullptr, 0); }

    // The slots compared, the bound and the mark not: two equal sets of dates are equal however they came.
    friend bool operator==(const FractionDateSlots& a, const FractionDateSlots& b) {
        return a.slots_ == b.slots_;
    }

private:
    std::array<double, kSlots> slots_{};
    std::size_t clearFrom_ = 0;
    std::uint64_t mark_ = 0;
};
