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
        if (slot < kDateSlots && slot >= clearFrom_) {
            clearFrom_ = slot + 1;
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
        clearFrom_ = std::bit_cast<std::uint64_t>(value) == 0 ? 0 : kDateSlots;
    }

    // The first date slot from which on every date slot holds +0.0; slots below it may hold
    // anything.
    std::size_t ClearFrom() const { return clearFrom_; }

    // Date slots 0 to count - 1 take dates[0] to dates[count - 1], every other date slot 0. Only
    // the slots below the larger of count and ClearFrom() are written. count is at most kDateSlots.
    void SetDates(const double* dates, std::size_t count) {
        std::copy_n(dates, count, slots_.begin());
        if (clearFrom_ > count) {
            std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(count),
                      slots_.begin() + static_cast<std::ptrdiff_t>(clearFrom_), 0.0);
        }
        clearFrom_ = count;
    }

    // Every date slot 0; only the slots below ClearFrom() are written.
    void ClearDates() { SetDates(nullptr, 0); }

    // The slots compared, the bound not: two equal sets of dates are equal however they came.
    friend bool operator==(const FractionDateSlots& a, const FractionDateSlots& b) {
        return a.slots_ == b.slots_;
    }

private:
    std::array<double, kSlots> slots_{};
    std::size_t clearFrom_ = 0;
};
