#include "settings/ProgramFolders.h"

#include "settings/PrefsClass.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path GetAppFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error && !executable.empty()) {
        return executable.parent_path();
    }
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".") : current;
}

fs::path GetDataFolder() {
    const std::string& text = gPrefs.dataFolder;
    if (text.empty()) {
        return GetAppFolder();
    }
    std::error_code error;
    const fs::path folder(text);
    if (!fs::is_directory(folder, error) || error) {
        return GetAppFolder();
    }
    return folder;
}
