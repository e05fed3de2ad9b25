/*
 * Loads the acute and late tissue lists from the biology file under the program folder, then has
 * the tolerance file read. An input/output failure of the biology file ends the load at once,
 * while a missing, refused or damaged one only makes the result false and the tolerance file is
 * still read. The result speaks for the biology file, except that an unreadable tolerance file
 * also gives false, even when the tissue lists were filled.
 */
#include "state/LoadBiology.h"

#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/KeyedDataFile.h"
#include "state/KeyedLines.h"
#include "state/ToleranceFileReader.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIOFailureMessage =
    "VelquinBiology.txt an IO exception occurred in LoadBiology";

bool IsFolder(const fs::path& folder) {
    std::error_code error;
    // An empty path or a failing check counts as no folder, and nothing is thrown.
    return !folder.empty() && fs::is_directory(folder, error) && !error;
}

VelquinClass ParseTissue(const KeyedLines& lines, const std::string& key, bool readTminus1) {
    auto number = [&](int field) { return LenientNumber(lines.Value(key, field)); };
    VelquinClass set;
    set.name = lines.Value(key, 2);
    set.abRatio = number(3);
    set.abRatioMin = number(4);
    set.abRatioMax = number(5);
    set.biology.Alpha = number(6);
    set.biology.Tpot = number(7);
    set.biology.Thalf = number(8);
    set.biology.k = number(9);
    set.biology.Tk = number(10);
    // Any number other than 0 switches the flag on, -1 included; a missing field reads as 0 and
    // leaves it off.
    set.biology.useK = number(11) != 0;
    set.biology.TDFdPower = number(12);
    set.biology.TDFTNPower = number(13);
    set.DT = number(14);
    set.gaRatio = number(15);
    set.biology.LateRepair = number(16);
    set.biology.useLateRepair = number(17) != 0;
    // When readTminus1 is false, field 18 is not looked up and the flag stays off whatever the
    // line holds.
    set.biology.useTminus1 = readTminus1 && number(18) != 0;
    return set;
}

std::vector<VelquinClass> ParseTissueList(const KeyedLines& lines, const std::string& countKey,
                                          const std::string& stem, bool readTminus1) {
    // With "numLate" at 2 and the stem "late", the lines "late1" and "late2" are read. A missing
    // count line gives an empty list, and a missing tissue line gives an entry of zeros named "0".
    const int32_t count = LenientCount(lines.Value(countKey, 2));
    std::vector<VelquinClass> sets;
    sets.reserve(static_cast<size_t>(count));
    for (int32_t n = 1; n <= count; ++n) {
        sets.push_back(ParseTissue(lines, stem + std::to_string(n), readTminus1));
    }
    return sets;
}

} // namespace

bool LoadBiology(const std::string& toleranceFile) {
    // The seed folder is passed as the program folder, the one place where the biology file is
    // looked for.
    return LoadBiologyFromFolders(GetSeedFolder(), GetDataFolder(), toleranceFile);
}

bool LoadBiologyFromFolders(const fs::path& programFolder, const fs::path& dataFolder,
                            const std::string& toleranceFile) {
    bool result = false;
    // Cleared before the first check, so that an early return leaves no tissues of a previous load
    // behind.
    gAcuteTissues.clear();
    gLateTissues.clear();
    gToleranceLoaded = false;

    if (!IsFolder(programFolder)) {
        return false;
    }
    const fs::path velquinData = programFolder / "VelquinData";
    if (!IsFolder(velquinData)) {
        return false;
    }

    const fs::path file = velquinData / "VelquinBiology.txt";
    std::error_code error;
    // A missing file passes without a message and leaves result false.
    if (fs::exists(file, error) && !error) {
        std::vector<std::string> lines;
        switch (ReadKeyedDataFile(file, "VelquinBiology", lines)) {
        case KeyedFileStatus::CannotOpen:
        case KeyedFileStatus::Unreadable:
            ShowMessage(kIOFailureMessage);
            return false;
        case KeyedFileStatus::Refused:
            break;
        case KeyedFileStatus::Damaged:
            Beep();
            ShowMessage("The VelquinData file appears to be damaged.");
            break;
        case KeyedFileStatus::Read: {
            // KeyedLines takes its bounds from these globals, and they keep this window after the
            // load.
            gKeyLineStart = 0;
            gKeyLineEnd = static_cast<int64_t>(lines.size()) - 1;
            const KeyedLines keyed(lines, gKeyLineStart, gKeyLineEnd);
            const int32_t version = LenientWholeNumber(keyed.Value("version", 2));
            // Version 169 leaves useTminus1 off for each tissue; 170 reads it.
            const bool readTminus1 = version >= 170;
            gAcuteTissues = ParseTissueList(keyed, "numAcute", "acute", readTminus1);
            gLateTissues = ParseTissueList(keyed, "numLate", "late", readTminus1);
            gBiologyLoaded = true;
            result = true;
            break;
        }
        }
    }

    // The data folder's VelquinData is listed ahead of the program folder's and only when it
    // exists. The program folder's was checked above, so the list has at least one entry.
    std::vector<fs::path> toleranceFolders;
    const fs::path dataVelquinData = dataFolder / "VelquinData";
    if (IsFolder(dataFolder) && IsFolder(dataVelquinData)) {
        toleranceFolders.push_back(dataVelquinData);
    }
    toleranceFolders.push_back(velquinData);
    // Any other status leaves the result as the biology file set it.
    if (ReadToleranceFile(toleranceFolders, ToleranceFileName(toleranceFile)) ==
        ToleranceReadStatus::Unreadable) {
        ShowMessage(kIOFailureMessage);
        return false;
    }
    return result;
}
