#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The folder that holds the running program's executable.
std::filesystem::path GetAppFolder();

// The folder named by the preference dataFolder when it names an existing folder, otherwise the
// default data folder. Never creates the folder the preference names and reports no failure.
std::filesystem::path GetDataFolder();

// The program's own folder when it is writable; otherwise (an installed program) the per-user
// data folder, created and filled with a copy of the shipped data on first use. Falls back to
// the program's folder when the per-user folder cannot be made.
std::filesystem::path GetDefaultDataFolder();

// $XDG_DATA_HOME/Velquin, else ~/.local/share/Velquin; nullopt without a usable home. Not
// created here.
std::optional<std::filesystem::path> GetUserDataFolder();

// The per-user preferences folder, $XDG_CONFIG_HOME/Velquin, else ~/.config/Velquin, created
// when missing; nullopt when there is no usable home or it cannot be created.
std::optional<std::filesystem::path> GetPreferencesFolder();

// What the select-folder dialog shows.
struct SelectFolderRequest {
    std::string actionCaption;
    std::string title;
    std::string prompt;
    std::filesystem::path initialFolder;
};
// Shows the dialog modally without a parent window; the chosen item, or nullopt on cancel.
using SelectFolderDialog =
    std::function<std::optional<std::filesystem::path>(const SelectFolderRequest&)>;
// The user interface installs the dialog; without one every request counts as cancelled.
void SetSelectFolderDialog(SelectFolderDialog dialog);

// Lets the user pick a folder, starting in start when that is an existing folder, else in the
// program's folder. Returns the chosen folder when it exists and is a folder, else the folder
// the dialog started in.
std::filesystem::path SelectFolder(const std::optional<std::filesystem::path>& start);

// For tests: the program's folder and the writability test of GetDefaultDataFolder. An empty
// override or test restores the real one.
void SetAppFolderOverride(std::optional<std::filesystem::path> folder);
void SetFolderWritableTest(std::function<bool(const std::filesystem::path&)> test);
