#pragma once

#include <filesystem>

// The folder that holds the running program's executable.
std::filesystem::path GetAppFolder();

// The folder named by the preference dataFolder when it names an existing folder, otherwise the
// program's own folder. Never creates a folder and reports no failure.
std::filesystem::path GetDataFolder();
