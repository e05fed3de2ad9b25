/*
 * Decides at run time which folders the program reads from and writes to, and lets the user pick
 * one. The data folder is looked up first in gPrefs, then as the program's own folder, then as a
 * per-user folder that is filled with shipped data when first needed. The overrides and the dialog
 * sit in function-local statics read without a lock, so install them before other threads ask for
 * folders. File system calls pass an error_code, so that a failure leads to the next fallback
 * instead of an exception.
 */
#include "settings/ProgramFolders.h"

#include "settings/PrefsClass.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Kept inside a function so that it is constructed on first use, whatever order the statics of
// other units are initialised in.
std::optional<fs::path>& AppFolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

std::function<bool(const fs::path&)>& WritableTest() {
    static std::function<bool(const fs::path&)> test;
    return test;
}

SelectFolderDialog& InstalledDialog() {
    static SelectFolderDialog dialog;
    return dialog;
}

// An error, such as a parent folder that may not be searched, counts as no folder.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error) && !error;
}

// Writable by this user: a probe file can be created and removed.
bool ProbeWritable(const fs::path& folder) {
    // The random number keeps the probe from truncating a file that is already there and keeps two
    // running copies of the program apart.
    std::mt19937_64 generator{std::random_device{}()};
    const fs::path probe = folder / (".velquin-probe-" + std::to_string(generator()));
    bool created = false;
    {
        // The inner block closes the stream before the probe file is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        created = static_cast<bool>(out);
    }
    std::error_code error;
    fs::remove(probe, error);
    return created;
}

// $variable when it names an absolute path, else $HOME/fallback; nullopt without either.
std::optional<fs::path> XdgFolder(const char* variable, const char* fallback) {
    // An unset, empty or relative variable falls through to HOME. XDG_DATA_HOME=/data gives
    // /data/Velquin; with only HOME=/home/u the result is /home/u/.local/share/Velquin.
    if (const char* value = std::getenv(variable); value && *value) {
        const fs::path path(value);
        if (path.is_absolute()) {
            return path / "Velquin";
        }
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        const fs::path path(home);
        if (path.is_absolute()) {
            return path / fallback / "Velquin";
        }
    }
    return std::nullopt;
}

// Builds the per-user data folder beside its final place and renames it in, so that a copy that
// fails part-way is never taken for a complete one.
bool SeedUserDataFolder(const fs::path& target, const fs::path& source) {
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        return false;
    }
    fs::path staging = target;
    staging += ".seeding";
    // An interrupted run may have left a half-filled staging folder, which would otherwise mix
    // with the new copy.
    fs::remove_all(staging, error);
    fs::create_directory(staging, error);
    if (error) {
        return false;
    }
    for (const char* item :
         {"VelquinData", "VelquinHolidays", "VelquinStaff", "VelquinUserGuide", "ReadMe.txt"}) {
        const fs::path from = source / item;
        // An item absent from the source is skipped, so the finished folder may lack it; a copy
        // that fails gives up the whole seeding.
        if (!fs::exists(from, error)) {
            continue;
        }
        fs::copy(from, staging / item, fs::copy_options::recursive, error);
        if (error) {
            fs::remove_all(staging, error);
            return false;
        }
    }
    // The staging folder has the same parent as the target, so this is a plain rename. It fails
    // when another process has put a filled folder there meanwhile; the next call then finds that
    // folder.
    fs::rename(staging, target, error);
    if (error) {
        fs::remove_all(staging, error);
        return false;
    }
    return true;
}

} // namespace

void SetAppFolderOverride(std::optional<fs::path> folder) {
    AppFolderOverride() = std::move(folder);
}

void SetFolderWritableTest(std::function<bool(const fs::path&)> test) {
    WritableTest() = std::move(test);
}

fs::path GetAppFolder() {
    if (AppFolderOverride() && !AppFolderOverride()->empty()) {
        return *AppFolderOverride();
    }
    std::error_code error;
    // Linux offers the running executable as this link. Without it the current folder stands in,
    // and "." when even that cannot be read.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error && !executable.empty()) {
        return executable.parent_path();
    }
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".") : current;
}

fs::path GetDataFolder() {
    // Read afresh on every call, so a changed preference takes effect with the next one.
    const std::string& text = gPrefs.dataFolder;
    if (text.empty()) {
        return GetDefaultDataFolder();
    }
    std::error_code error;
    const fs::path folder(text);
    if (!fs::is_directory(folder, error) || error) {
        return GetDefaultDataFolder();
    }
    return folder;
}

fs::path GetDefaultDataFolder() {
    const fs::path appFolder = GetAppFolder();
    // Repeated on every call; without an installed test each call creates and removes a probe
    // file.
    const bool writable = WritableTest() ? WritableTest()(appFolder) : ProbeWritable(appFolder);
    if (writable) {
        return appFolder;
    }
    const std::optional<fs::path> userFolder = GetUserDataFolder();
    if (!userFolder) {
        return appFolder;
    }
    if (IsFolder(*userFolder)) {
        return *userFolder;
    }
    std::error_code error;
    // Something other than a folder holds the per-user name, such as a plain file. It is left
    // alone.
    if (fs::exists(*userFolder, error)) {
        return appFolder;
    }
    // Later calls find the folder above and do not copy again, so data changed in the program's
    // folder afterwards does not reach it.
    return SeedUserDataFolder(*userFolder, appFolder) ? *userFolder : appFolder;
}

std::optional<fs::path> GetUserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<fs::path> GetPreferencesFolder() {
    std::optional<fs::path> folder = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!folder) {
        return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(*folder, error);
    // Judged by whether the folder is there, not by the error code of the creation.
    if (!IsFolder(*folder)) {
        return std::nullopt;
    }
    return folder;
}

void SetSelectFolderDialog(SelectFolderDialog dialog) {
    InstalledDialog() = std::move(dialog);
}

fs::path SelectFolder(const std::optional<fs::path>& start) {
    const fs::path appFolder = GetAppFolder();
    const bool startUsable = start && IsFolder(*start);
    SelectFolderRequest request;
    request.actionCaption = "Select";
    request.title = "Select Folder";
    request.prompt = "Please select a folder";
    request.initialFolder = startUsable ? *start : appFolder;
    std::optional<fs::path> chosen;
    if (InstalledDialog()) {
        chosen = InstalledDialog()(request);
    }
    // A cancelled dialog and an item that is not a folder both give the starting folder, so the
    // caller cannot tell them from a choice of that folder.
    if (chosen && IsFolder(*chosen)) {
        return *chosen;
    }
    return request.initialFolder;
}
