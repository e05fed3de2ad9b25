#pragma once

#include <string>

// One named tissue parameter set of the tissue-parameter data file. A plain record: a new one
// holds zeros, false and empty texts, and no value is checked or reordered.
class VelquinClass {
public:
    double abRatio = 0; // Gy
    double alpha = 0;   // 1/Gy
    double Tpot = 0;    // days
    std::string name;
    double Thalf = 0;      // hours
    double k = 0;          // Gy per day
    double abRatioMin = 0; // Gy
    double abRatioMax = 0; // Gy
    double Tk = 0;         // days
    bool useK = false;
    double TDFdPower = 0;
    double TDFTNPower = 0;
    double DT = 0; // Gy
    double gaRatio = 0;
    double LateRepair = 0; // per year
    bool useLateRepair = false;
    bool useTminus1 = false;
};
