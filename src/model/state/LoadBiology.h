#pragma once

#include <filesystem>
#include <string>

// Reads the tissue-parameter sets ("VelquinBiology.txt" in the shipped data's VelquinData)
// into gAcuteTissues and gLateTissues, then the tolerance table of that name (the program hands
// its preferences' toleranceFile), from the program's folders. True when the tissue file was
// read through and nothing failed, the tolerance part included. A tissue file that cannot be
// read leaves both lists empty.
bool LoadBiology(const std::string& toleranceFile);

// The same with the folders given: the tissue file comes from programFolder's VelquinData; the
// tolerance file named toleranceFile is looked for in dataFolder's VelquinData first, so that
// a table the user saved there is read back, then in programFolder's.
bool LoadBiologyFromFolders(const std::filesystem::path& programFolder,
                            const std::filesystem::path& dataFolder,
                            const std::string& toleranceFile);
