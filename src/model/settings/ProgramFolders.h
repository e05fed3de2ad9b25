#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The folder that holds the running program's executable.
std::filesystem::path GetAppFolder();

// The data folder: the folder named by the preference dataFolder when it names an existing
// folder, otherwise the default data folder. Never creates the folder the preference names and
// reports no failure.
std::filesystem::path GetDataFolder();

// The user's data folder (GetUserDataFolder), made (readable by the user alone) when missing
// and given every shipped file it lacks; a file already there is replaced only while it is still
// byte for byte an earlier shipped version of itself (ShippedFileVersions), so edits survive
// rebuilds and new versions. Without a usable home, the shipped data itself.
std::filesystem::path GetDefaultDataFolder();

// The read-only data shipped with the program: beside the executable in a build tree, under
// <prefix>/share/Velquin for an installed program; else the program's folder.
std::filesystem::path GetSeedFolder();

// The item name of the data folder when it is there, else that of the shipped data: the
// program's own documents (read-me, user guide) stay current with the program.
std::filesystem::path FindDataItem(const std::string& name);

// $XDG_DATA_HOME/Velquin, else ~/.local/share/Velquin; nullopt without a usable home. Not
// created here.
std::optional<std::filesystem::path> GetUserDataFolder();

// The per-user preferences folder, $XDG_CONFIG_HOME/Velquin, else ~/.config/Velquin, created
// when missing (readable by the user alone; a folder already there keeps its permissions);
// nullopt when there is no usable home or it cannot be created.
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

// The words, once, for the shipped files the filling of the data folder put in place of a
// user's copy that was an earlier shipped version: which file and why, a sentence each line;
// empty when none was replaced since the last call. The program shows them at start-up.
std::string TakeShippedFilesReplacedNotice();

// For tests: the program's folder (an empty override restores the real one), and forgetting
// which data folders this run has filled, as a new run of the program would (and what it
// replaced).
void SetAppFolderOverride(std::optional<std::filesystem::path> folder);
void ForgetSeedingForTests();
// Called with the user's copy between reading it and renaming the newer version over it, so that
// a test can change the file there; an empty hook removes it.
void SetBeforeShippedReplaceHookForTests(std::function<void(const std::filesystem::path&)> hook);
