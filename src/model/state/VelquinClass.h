#pragma once

#include "state/CourseBiology.h"

#include <string>

// One named tissue parameter set of the tissue-parameter data file. A plain record: a new one
// holds zeros, false and empty texts, and no value is checked or reordered. Its alpha/beta, DT
// and gamma/alpha are the plan tissue's; biology is what choosing the set gives every course.
class VelquinClass {
public:
    double abRatio = 0; // Gy
    std::string name;
    double abRatioMin = 0; // Gy
    double abRatioMax = 0; // Gy
    double DT = 0;         // Gy
    double gaRatio = 0;
    CourseBiology biology;
};
