#include "settings/ProgramFolders.h"

#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"
#include "settings/ShippedFileVersions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& AppFolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

SelectFolderDialog& InstalledDialog() {
    static SelectFolderDialog dialog;
    return dialog;
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error) && !error;
}

// $variable when it names an absolute path, else $HOME/fallback; nullopt without either.
std::optional<fs::path> XdgFolder(const char* variable, const char* fallback) {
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

// The folders the user's data folder takes from the shipped data. The read-me and the user
// guide are the program's own documents: they are read where the program ships them, so that
// a newer program shows its own.
constexpr const char* kSeededFolders[] = {"VelquinData", "VelquinHolidays", "VelquinStaff"};
// A shipped folder holds a few dozen files; the walk stops well beyond that.
constexpr int kMaxSeedEntries = 10000;

const fs::perms kOwnerOnlyFolder = fs::perms::owner_all;
const fs::perms kOwnerOnlyFile = fs::perms::owner_read | fs::perms::owner_write;

// Makes folder (and any missing parents) when missing; a folder made here is the user's alone.
bool MakeOwnFolder(const fs::path& folder) {
    std::error_code error;
    if (IsFolder(folder)) {
        return true;
    }
    if (fs::exists(fs::symlink_status(folder, error))) {
        return false; // a file or a dangling link of that name: leave it
    }
    fs::create_directories(folder.parent_path(), error);
    if (!fs::create_directory(folder, error) && !IsFolder(folder)) {
        return false;
    }
    fs::permissions(folder, kOwnerOnlyFolder, fs::perm_options::replace, error);
    return IsFolder(folder);
}

// Copies one shipped file to a missing place through a temporary name, so that a copy that
// fails part-way never stands in for the file.
void CopyMissingFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) {
        return; // the user's own file, or something the user put there
    }
    fs::path staging = to;
    staging += ".seeding";
    fs::remove(staging, error);
    if (!fs::copy_file(from, staging, error) || error) {
        fs::remove(staging, error);
        return;
    }
    fs::permissions(staging, kOwnerOnlyFile, fs::perm_options::replace, error);
    if (fs::exists(fs::symlink_status(to, error))) {
        fs::remove(staging, error);
        return;
    }
    fs::rename(staging, to, error);
    if (error) {
        fs::remove(staging, error);
    }
}

// A shipped file is a few kilobytes; anything much larger at its name is no copy of one.
constexpr std::uintmax_t kMaxShippedFileBytes = 1 << 20;

// What the upgrade replaced this run, by item, until the program tells the user.
std::vector<std::string>& ReplacedItems() {
    static std::vector<std::string> items;
    return items;
}

std::function<void(const fs::path&)>& BeforeReplaceHook() {
    static std::function<void(const fs::path&)> hook;
    return hook;
}

// The words for a replaced item: a holiday set by its name, any other file by its path.
std::string ItemWords(const std::string& item) {
    const fs::path path(item);
    if (path.parent_path() == "VelquinHolidays" && path.extension() == ".txt") {
        return "the holiday set " + path.stem().string() + " (" + item + ")";
    }
    return "the file " + item;
}

// Puts the shipped file from in place of the user's copy to when that copy is still, byte for
// byte, a version an earlier program shipped as item: the user never edited it, and the newer
// version corrects it. Any other content is the user's own and stays as it is, as does a
// symbolic link and a file with more than one name (a hard link: the other name would keep the
// earlier version). The new file is written beside the old one and renamed over it with the old
// file's mode, so that a write that fails keeps the old file whole; the failure is told on the
// standard error, once a run. Just before the rename the file is looked at again: one whose
// identity (inode, size, modification time) or links changed since it was read was written by
// someone meanwhile, and stays. A replaced item is kept for TakeShippedFilesReplacedNotice.
void ReplaceEarlierShippedVersion(const fs::path& from, const fs::path& to,
                                  const std::string& item) {
    if (!HasEarlierShippedVersions(item)) {
        return;
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(to, error);
    if (error || !fs::is_regular_file(status)) {
        return;
    }
    const auto singleName = [&to] {
        std::error_code linkError;
        return fs::hard_link_count(to, linkError) == 1 && !linkError;
    };
    if (!singleName()) {
        return;
    }
    std::string old;
    FileIdentity read;
    if (ReadRegularFile(to, old, kMaxShippedFileBytes, &read) != FileReadStatus::kRead ||
        !IsEarlierShippedVersion(item, old)) {
        return;
    }
    std::string shipped;
    if (ReadRegularFile(from, shipped, kMaxShippedFileBytes) != FileReadStatus::kRead ||
        shipped == old || IsEarlierShippedVersion(item, shipped)) {
        return; // nothing newer to give (an older program's seed, say)
    }
    bool unchanged = true;
    const auto stillTheEarlierVersion = [&] {
        if (const auto& hook = BeforeReplaceHook()) {
            hook(to);
        }
        unchanged = IdentityOfFile(to) == read && singleName();
        return unchanged;
    };
    if (WriteFileAtomically(to, shipped, status.permissions() & fs::perms::mask, nullptr,
                            stillTheEarlierVersion)) {
        ReplacedItems().push_back(item);
    } else if (unchanged) {
        std::fprintf(stderr,
                     "velquin: %s is a version an earlier Velquin shipped; the newer one could not "
                     "be written in its place, so the earlier one is used as it is.\n",
                     to.string().c_str());
        std::fflush(stderr);
    }
}

// Adds to target every file of the shipped folders that target lacks. A file already in target
// is replaced only where it is an earlier shipped version the user never changed
// (ReplaceEarlierShippedVersion), so the user's edits survive every new program and every
// rebuild.
void AddMissingSeedFiles(const fs::path& target, const fs::path& seed) {
    if (seed == target) {
        return;
    }
    int entries = 0;
    for (const char* item : kSeededFolders) {
        const fs::path from = seed / item;
        if (!IsFolder(from) || !MakeOwnFolder(target / item)) {
            continue;
        }
        std::error_code error;
        fs::recursive_directory_iterator walk(from, error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            if (++entries > kMaxSeedEntries) {
                return;
            }
            const fs::path relative = fs::relative(walk->path(), from, error);
            if (error || relative.empty()) {
                break;
            }
            const fs::path to = target / item / relative;
            std::error_code kind;
            if (walk->is_directory(kind)) {
                MakeOwnFolder(to);
            } else if (walk->is_regular_file(kind)) {
                CopyMissingFile(walk->path(), to);
                ReplaceEarlierShippedVersion(walk->path(), to,
                                             (fs::path(item) / relative).generic_string());
            }
        }
    }
}

// Seeding walks the shipped folders; once a run for each pair of folders is enough.
std::vector<std::pair<fs::path, fs::path>>& SeededPairs() {
    static std::vector<std::pair<fs::path, fs::path>> seeded;
    return seeded;
}

bool SeededThisRun(const fs::path& target, const fs::path& seed) {
    std::vector<std::pair<fs::path, fs::path>>& seeded = SeededPairs();
    const std::pair<fs::path, fs::path> pair{target, seed};
    if (std::find(seeded.begin(), seeded.end(), pair) != seeded.end()) {
        return true;
    }
    seeded.push_back(pair);
    return false;
}

// The shipped data lies beside the executable in a build, and under share/Velquin of the
// prefix in an installed program (bin/velquin beside share/).
bool HoldsShippedData(const fs::path& folder) {
    return IsFolder(folder / "VelquinData");
}

} // namespace

void SetAppFolderOverride(std::optional<fs::path> folder) {
    AppFolderOverride() = std::move(folder);
}

void ForgetSeedingForTests() {
    SeededPairs().clear();
    ReplacedItems().clear();
}

void SetBeforeShippedReplaceHookForTests(std::function<void(const fs::path&)> hook) {
    BeforeReplaceHook() = std::move(hook);
}

std::string TakeShippedFilesReplacedNotice() {
    std::vector<std::string> items;
    items.swap(ReplacedItems());
    std::string notice;
    for (const std::string& item : items) {
        notice += (notice.empty() ? "" : "\n") + std::string("Velquin replaced ") +
                  ItemWords(item) +
                  " in your data folder with the version it ships now: your copy was an earlier "
                  "version Velquin shipped, unchanged since, and " +
                  WhyShippedVersionReplaces(item) + ".";
    }
    return notice;
}

fs::path GetAppFolder() {
    if (AppFolderOverride() && !AppFolderOverride()->empty()) {
        return *AppFolderOverride();
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error && !executable.empty()) {
        return executable.parent_path();
    }
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".") : current;
}

fs::path GetSeedFolder() {
    const fs::path appFolder = GetAppFolder();
    if (HoldsShippedData(appFolder)) {
        return appFolder;
    }
    const fs::path installed = appFolder.parent_path() / "share" / "Velquin";
    if (HoldsShippedData(installed)) {
        return installed;
    }
    return appFolder;
}

fs::path GetDataFolder() {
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
    const fs::path seed = GetSeedFolder();
    const std::optional<fs::path> userFolder = GetUserDataFolder();
    if (!userFolder || !MakeOwnFolder(*userFolder)) {
        return seed;
    }
    if (!SeededThisRun(*userFolder, seed)) {
        AddMissingSeedFiles(*userFolder, seed);
    }
    return *userFolder;
}

fs::path FindDataItem(const std::string& name) {
    const fs::path own = GetDataFolder() / name;
    std::error_code error;
    if (fs::exists(own, error)) {
        return own;
    }
    return GetSeedFolder() / name;
}

std::optional<fs::path> GetUserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<fs::path> GetPreferencesFolder() {
    std::optional<fs::path> folder = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!folder) {
        return std::nullopt;
    }
    // It holds the restore image of the plan last worked on: the user's alone, as the data folder.
    if (!MakeOwnFolder(*folder)) {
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
    if (chosen && IsFolder(*chosen)) {
        return *chosen;
    }
    return request.initialFolder;
}
