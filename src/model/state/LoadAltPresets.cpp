/*
 * Fills gPresets from the presets file: it locates the file, has its lines read and checked, then
 * parses as many numbered entries as the count line announces. The new list is built aside and
 * moved into the global at the end. On the way the global key window is set to the whole file and
 * stays so afterwards.
 */
#include "state/LoadAltPresets.h"

#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/KeyedDataFile.h"
#include "state/KeyedLines.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

PresetClass ParsePreset(const KeyedLines& lines, const std::string& key) {
    // Field 1 is the key itself, so the data start at field 2. A missing field reads as "0", which
    // makes numbers 0 and names the text "0".
    auto number = [&](int field) { return LenientNumber(lines.Value(key, field)); };
    auto whole = [&](int field) { return LenientWholeNumber(lines.Value(key, field)); };
    // The file's field order differs from the record's declaration order.
    PresetClass preset;
    preset.menuName = lines.Value(key, 2);
    preset.name = lines.Value(key, 3);
    preset.modality = lines.Value(key, 4);
    preset.isotope = whole(5);
    preset.totalDose = whole(6);
    preset.numFractions = whole(7);
    // Only a number above zero switches this on; -1 leaves it off.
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
    gPresets.clear();
    std::error_code error;
    // A failing folder check is treated like a missing folder: the load ends without a message or
    // an exception.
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
    case KeyedFileStatus::Refused:
        // No message here, because ReadKeyedDataFile has already shown one.
        return false;
    case KeyedFileStatus::Damaged:
        Beep();
        ShowMessage("The VelquinPresets file appears to be damaged.");
        return false;
    case KeyedFileStatus::Read:
        break;
    }

    gKeyLineStart = 0;
    gKeyLineEnd = static_cast<int64_t>(lines.size()) - 1;
    const KeyedLines keyed(lines, gKeyLineStart, gKeyLineEnd);
    // Without a "numPresets" line the count is 0, and the load succeeds with no presets.
    const int32_t count = LenientCount(keyed.Value("numPresets", 2));
    std::vector<PresetClass> presets;
    presets.reserve(static_cast<size_t>(count));
    for (int32_t n = 1; n <= count; ++n) {
        // Keys run from "preset1" up to the count. A number missing from the file still adds an
        // entry, with "0" texts and zero values, so later presets keep their places.
        presets.push_back(ParsePreset(keyed, "preset" + std::to_string(n)));
    }
    gPresets = std::move(presets);
    return true;
}
