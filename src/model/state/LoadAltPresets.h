#pragma once

#include <filesystem>

// Reads the preset courses ("VelquinPresets.txt" in the data folder's VelquinData) into
// gPresets. True when the file was read through; otherwise the list is left empty.
bool LoadAltPresets();

// The same from the given data folder.
bool LoadAltPresetsFromFolder(const std::filesystem::path& dataFolder);
