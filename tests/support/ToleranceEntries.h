#pragma once

// A tolerance table entry for tests: an organ's tissue (alpha/beta, DT, DTk 1) and, for one
// third, two thirds and the whole organ (and the unused fourth), its alpha, TD5/5 and TD50/5 in
// cGy, under the volume labels the file reader gives a row without a comment line.

#include "state/ToleranceClass.h"

#include <array>
#include <string>
#include <utility>

inline ToleranceClass ToleranceEntry(std::string organ, double abRatio, double DT,
                                     const std::array<double, 4>& alpha,
                                     const std::array<double, 4>& TD5,
                                     const std::array<double, 4>& TD50) {
    ToleranceClass e;
    e.organ = std::move(organ);
    e.abRatio = abRatio;
    e.DT = DT;
    e.DTk = 1;
    e.alpha = alpha;
    e.TD5_5 = TD5;
    e.TD50_5 = TD50;
    for (std::size_t v = 0; v < 3; ++v) {
        e.TD5_comment[v] = ToleranceClass::DefaultLabels()[v];
        e.TD50_comment[v] = ToleranceClass::DefaultLabels()[v];
    }
    return e;
}
