#pragma once

// The values a tissue's alpha/beta ratio and transition dose DT may take wherever they are
// edited: the plan window's biology panel, the graph settings and the tolerance window (whose
// OK writes them into the plan). Every BED formula divides by alpha/beta, and a DT of 0 names no
// LQ-L branch, so neither may be 0 or less; the largest is where the plan's fields and arrows
// stop. A window refuses a value the bounds do not accept and keeps the one it had.
struct TissueBounds {
    double smallest; // where a Down arrow stops
    double largest;  // typed or pasted text above it is refused; where an Up arrow stops

    constexpr bool Accepts(double value) const { return value > 0 && value <= largest; }
};

inline constexpr TissueBounds kAlphaBetaBounds{0.1, 30};
inline constexpr TissueBounds kTransitionDoseBounds{0.1, 30};
