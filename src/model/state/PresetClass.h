#pragma once

#include <cstdint>
#include <string>

// One preset course of the presets file. A plain record: a new one holds zeros, false and empty
// texts.
class PresetClass {
public:
    std::string name;
    int32_t numFractions = 0;
    std::string menuName;
    // "EBRT", "SRS", "HDR", "LDR" or "Perm".
    std::string modality;
    int32_t isotope = 0;
    int32_t totalDose = 0;
    bool BID = false;
    int32_t TxDaysPerWk = 0;
    int32_t dosePerFrac = 0;
    double RBE = 0;
    double doseRate = 0; // cGy per hour
    double time = 0;
    double doseTxPct = 0;
    double doseRxPct = 0;
};
