// The tab-delimited reference data readers (tissue parameters, tolerance table, preset courses):
// the same bytes are read as each of the three files, which must never crash or hang.

#include "FuzzSupport.h"

#include "state/LoadAltPresets.h"
#include "state/LoadBiology.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    const std::filesystem::path folder = fuzz::ScratchFolder();
    static const bool made = std::filesystem::create_directories(folder / "VelquinData");
    (void)made;
    const std::string_view bytes = fuzz::Bytes(data, size);
    fuzz::WriteFile(folder / "VelquinData" / "VelquinBiology.txt", bytes);
    fuzz::WriteFile(folder / "VelquinData" / "VelquinTolerance.txt", bytes);
    fuzz::WriteFile(folder / "VelquinData" / "VelquinPresets.txt", bytes);
    LoadBiologyFromFolders(folder, folder, "VelquinTolerance.txt");
    LoadAltPresetsFromFolder(folder);
    return 0;
}
