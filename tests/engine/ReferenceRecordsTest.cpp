/*
 * Checks that a default-constructed tissue record and preset record hold zeros, false flags and
 * empty texts, with the tissue's biology fields read through its nested member.
 */
#include "state/PresetClass.h"
#include "state/VelquinClass.h"

#include <gtest/gtest.h>

namespace {

TEST(ReferenceRecordsTest, NewRecordsAreEmpty) {
    // Nothing here assigns to the record, so each value read comes from the class's own
    // initialisation. A plain number left without an initialiser would be indeterminate, and its
    // check could pass or fail by chance.
    const VelquinClass tissue;
    EXPECT_EQ(tissue.abRatio, 0);
    EXPECT_EQ(tissue.biology.Alpha, 0);
    EXPECT_EQ(tissue.biology.Tpot, 0);
    EXPECT_EQ(tissue.name, "");
    EXPECT_EQ(tissue.biology.Thalf, 0);
    EXPECT_EQ(tissue.biology.k, 0);
    EXPECT_EQ(tissue.abRatioMin, 0);
    EXPECT_EQ(tissue.abRatioMax, 0);
    EXPECT_EQ(tissue.biology.Tk, 0);
    EXPECT_FALSE(tissue.biology.useK);
    EXPECT_EQ(tissue.biology.TDFdPower, 0);
    EXPECT_EQ(tissue.biology.TDFTNPower, 0);
    EXPECT_EQ(tissue.DT, 0);
    EXPECT_EQ(tissue.gaRatio, 0);
    EXPECT_EQ(tissue.biology.LateRepair, 0);
    EXPECT_FALSE(tissue.biology.useLateRepair);
    EXPECT_FALSE(tissue.biology.useTminus1);

    // The same rule for presets: zero or an empty text stands in each checked field until one is
    // filled in.
    const PresetClass preset;
    EXPECT_EQ(preset.name, "");
    EXPECT_EQ(preset.numFractions, 0);
    EXPECT_EQ(preset.menuName, "");
    EXPECT_EQ(preset.modality, "");
    EXPECT_EQ(preset.isotope, 0);
    EXPECT_EQ(preset.totalDose, 0);
    EXPECT_FALSE(preset.BID);
    EXPECT_EQ(preset.TxDaysPerWk, 0);
    EXPECT_EQ(preset.dosePerFrac, 0);
    EXPECT_EQ(preset.RBE, 0);
    EXPECT_EQ(preset.doseRate, 0);
    EXPECT_EQ(preset.time, 0);
    EXPECT_EQ(preset.doseTxPct, 0);
    EXPECT_EQ(preset.doseRxPct, 0);
}

} // namespace
