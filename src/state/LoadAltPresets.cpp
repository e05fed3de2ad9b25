/*
 * Fills gPresets from VelquinPresets.txt in the VelquinData folder below the data folder. The path
 * is checked step by step, the file is read into lines, and each preset is then looked up by key
 * and field number. A missing folder or file only returns false; an unreadable or damaged file
 * also shows a message.
 */
#include "state/LoadAltPresets.h"

#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/KeyedDataFile.h"
#include "state/UserAlerts.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

PresetClass ParsePreset(const std::vector<std::string>& lines, const std::string& key) {
    auto number = [&](int field) { return LenientNumber(GetKeyValue(lines, key, field)); };
    auto whole = [&](int field) { return LenientWholeNumber(GetKeyValue(lines, key, field)); };
    // The file's field order differs from the record's declaration order.
    PresetClass preset;
    preset.menuName = GetKeyValue(lines, key, 2);
    preset.name = GetKeyValue(lines, key, 3);
    preset.modality = GetKeyValue(lines, key, 4);
    preset.isotope = whole(5);
    preset.totalDose = whole(6);
    preset.numFractions = whole(7);
    // The file holds a number for this flag; anything above 0 means true.
    preset.BID = number(8) > 0;
    preset.TxDaysPerWk = whole(9);
    preset.dosePerFrac = whole(10);
    preset.doseRate = number(11);
    preset.time = number(12);
    preset.RBE = number(13);
    preset.doseRxPct = number(14);
    preset.doseTxPct = number(15);
    return preset;
}

} // namespace

bool LoadAltPresets() {
    return LoadAltPresetsFromFolder(GetDataFolder());
}

bool LoadAltPresetsFromFolder(const fs::path& dataFolder) {
    // Zeroed before any check, so each failed load leaves the count at 0. gPresets itself is
    // replaced only on success, so readers must go by the count.
    gNumPresets = 0;
    std::error_code error;
    // The error_code form makes a file system error end in false instead of an exception.
    if (dataFolder.empty() || !fs::is_directory(dataFolder, error) || error) {
        return false;
    }
    const fs::path velquinData = dataFolder / "VelquinData";
    if (!fs::is_directory(velquinData, error) || error) {
        return false;
    }
    const fs::path file = velquinData / "VelquinPresets.txt";
    if (!fs::exists(file, error) || error) {
        return false;
    }

    std::vector<std::string> lines;
    switch (ReadKeyedDataFile(file, "VelquinPresets", lines)) {
    case KeyedFileStatus::CannotOpen:
    case KeyedFileStatus::Unreadable:
        ShowMessage("VelquinPresets.txt an IO exception occurred in LoadAltPresets");
        return false;
    case KeyedFileStatus::Damaged:
        Beep();
        ShowMessage("The VelquinPresets file appears to be damaged.");
        return false;
    case KeyedFileStatus::Read:
        break;
    }

    // Set before the first lookup to the first and last index of lines, both inclusive: 12 lines
    // give 0 and 11.
    gKeyLineStart = 0;
    gKeyLineEnd = static_cast<int64_t>(lines.size()) - 1;
    const int32_t count = LenientCount(GetKeyValue(lines, "numPresets", 2));
    std::vector<PresetClass> presets;
    presets.reserve(static_cast<size_t>(count));
    // Keys count from 1, so a count of 2 reads "preset1" and "preset2".
    for (int32_t n = 1; n <= count; ++n) {
        presets.push_back(ParsePreset(lines, "preset" + std::to_string(n)));
    }
    // Building the list in a local first means that an exception while parsing leaves gPresets
    // unchanged.
    gPresets = std::move(presets);
    gNumPresets = static_cast<int32_t>(gPresets.size());
    return true;
}
