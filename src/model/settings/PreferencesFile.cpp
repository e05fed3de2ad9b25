/*
 * Loads and saves two settings files through one pair of templates, each file described by a small
 * record of its name, its object and its state. Load notes in the state how it ended, and the
 * start-up functions read that to tell a first start, which gets a file of defaults, from an
 * unreadable file, which is left alone. Saving encodes the object in memory and replaces the file
 * in one step. The mailing dates take another path: a single integer is changed in the bytes on
 * disk, without going through the settings object.
 */
#include "settings/PreferencesFile.h"

#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/RVPrefsClass.h"
#include "settings/SettingsFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPasswordsNotKept =
    "The passwords could not be kept in the secure password store. They stay in use until the "
    "program quits; please enter them again after the next start.";
constexpr const char* kPasswordsLeftInFile =
    "The passwords in the preferences file could not be moved into the secure password store. "
    "The file keeps them until the preferences are saved.";

// Set by Load on each way out; Save neither reads nor changes it.
SettingsFileState gPrefsState = SettingsFileState::NotLoaded;
SettingsFileState gRVPrefsState = SettingsFileState::NotLoaded;

// One settings file and its record, so that both files follow the same steps.
template <typename Record> struct SettingsFile {
    const char* fileName;
    const char* loaderName;
    // References, because the description is passed by value: Load and Save must still act on the
    // global record and state.
    Record& record;
    SettingsFileState& state;
    // A pointer to member, since the two record classes name this method differently.
    bool (Record::*storePasswords)() const;
};

SettingsFile<PrefsClass> PrefsFile() {
    return {"VelquinPreferences", "LoadPreferences", gPrefs, gPrefsState,
            &PrefsClass::StorePasswords};
}

SettingsFile<RVPrefsClass> RVPrefsFile() {
    return {"VelquinRVPreferences", "LoadRVPreferences", gRVPrefs, gRVPrefsState,
            &RVPrefsClass::StorePassword};
}

std::string FolderName(const fs::path& folder) {
    return folder.filename().string();
}

// Writes record to path; passwordsKept tells whether the secret store took the passwords.
template <typename Record>
bool WriteRecord(Record& record, const fs::path& path, bool& passwordsKept) {
    BinaryStream stream;
    // Encoding also hands the passwords to the store, so passwordsKept is set even when the file
    // write that follows fails.
    passwordsKept = record.Write(stream);
    return WriteFileAtomically(path, stream.BytesAsString());
}

template <typename Record> bool Load(SettingsFile<Record> file) {
    const std::optional<fs::path> folder = GetPreferencesFolder();
    if (!folder) {
        file.state = SettingsFileState::NotLoaded;
        return false;
    }
    const fs::path path = *folder / file.fileName;
    const std::string ioFailure =
        FolderName(*folder) + " an IO exception occurred in " + file.loaderName;
    std::error_code error;
    const bool exists = fs::exists(path, error);
    // Tested before exists is used: a file that cannot be examined must not be taken for a missing
    // one and overwritten with defaults.
    if (error) {
        ShowMessage(ioFailure);
        file.state = SettingsFileState::KeptUnreadable;
        return false;
    }

    if (!exists) {
        // Defaults are written at once, yet the result is false because nothing was loaded. The
        // state stays Missing even if this write fails; the start-up functions rely on it.
        file.record.Init();
        bool passwordsKept = true;
        file.state = SettingsFileState::Missing;
        if (!WriteRecord(file.record, path, passwordsKept)) {
            ShowMessage(ioFailure);
        } else if (!passwordsKept) {
            ShowMessage(kPasswordsNotKept);
        }
        return false;
    }

    std::string bytes;
    const FileReadStatus status = ReadRegularFile(path, bytes, kMaxSettingsFileBytes);
    if (status != FileReadStatus::kRead) {
        // A pipe or a huge file in its place is refused like a damaged file: defaults for the
        // run, and the file is left as it is.
        ShowMessage(status == FileReadStatus::kNotRegular || status == FileReadStatus::kTooLarge
                        ? FileReadProblem(status, path.string())
                        : ioFailure);
        file.state = SettingsFileState::KeptUnreadable;
        return false;
    }
    BinaryStream stream(bytes);
    bool passwordInClear = false;
    try {
        if (!file.record.Read(stream, &passwordInClear)) {
            file.state = SettingsFileState::KeptUnreadable;
            return false;
        }
    } catch (const BinaryStreamError&) {
        ShowMessage(ioFailure);
        file.state = SettingsFileState::KeptUnreadable;
        return false;
    }
    // Set before the passwords are moved: whatever becomes of that step, the settings themselves
    // were read and the result is true.
    file.state = SettingsFileState::Loaded;

    if (passwordInClear) {
        // The clear text leaves the file only once the store holds it.
        if (!(file.record.*file.storePasswords)()) {
            ShowMessage(kPasswordsLeftInFile);
        } else {
            bool passwordsKept = true;
            if (!WriteRecord(file.record, path, passwordsKept)) {
                ShowMessage(ioFailure);
            }
        }
    }
    return true;
}

template <typename Record> bool Save(SettingsFile<Record> file) {
    const std::optional<fs::path> folder = GetPreferencesFolder();
    if (!folder) {
        return false;
    }
    const fs::path path = *folder / file.fileName;
    std::error_code error;
    // A save only replaces a file that is already there. Load is what creates it, so a save after
    // a failed creation gives false.
    if (!fs::is_regular_file(path, error) || error) {
        return false;
    }
    bool passwordsKept = true;
    if (!WriteRecord(file.record, path, passwordsKept)) {
        return false;
    }
    // Passwords the store refused do not undo the save: the file is written, the user is told and
    // the result is still true.
    if (!passwordsKept) {
        ShowMessage(kPasswordsNotKept);
    }
    return true;
}

} // namespace

bool LoadPreferences() {
    return Load(PrefsFile());
}

bool SavePreferences() {
    return Save(PrefsFile());
}

SettingsFileState LastPreferencesLoad() {
    return gPrefsState;
}

namespace {

// Writes value over the integer of the preferences file that follows the version and seven
// integers and then skip more, changing nothing else in the file.
bool WriteMailingDate(std::size_t skip, int32_t value) {
    const std::optional<fs::path> folder = GetPreferencesFolder();
    if (!folder) {
        return false;
    }
    const fs::path path = *folder / PrefsFile().fileName;
    std::string bytes;
    if (ReadRegularFile(path, bytes, kMaxSettingsFileBytes) != FileReadStatus::kRead) {
        return false;
    }
    BinaryStream stream(bytes);
    try {
        // The date is written only into a file with the expected heading; otherwise the offset
        // below could hit unrelated bytes.
        if (!EqualsIgnoringCase(stream.ReadText(), "Velquin Preferences")) {
            return false;
        }
        // The mailing's dates follow the version and seven integers; files before version 110
        // have no place for them.
        if (stream.ReadInt32() < 110) {
            return false;
        }
        // Each integer takes 4 bytes: skip 0 passes 28 bytes and reaches the eighth integer after
        // the version, skip 1 passes 32 and reaches the ninth.
        stream.Skip((7 + skip) * 4);
        const std::size_t at = stream.Position();
        // Read only to prove that all 4 bytes exist: a file that ends too soon throws here and is
        // left alone. The position is then set back so that the write covers the same bytes.
        stream.ReadInt32();
        stream.SetPosition(at);
    } catch (const BinaryStreamError&) {
        return false;
    }
    stream.WriteInt32(value);
    return WriteFileAtomically(path, stream.BytesAsString());
}

} // namespace

// Works on the file alone, so the value in gPrefs is not changed by this call.
bool SaveLastScheduledEmailDate(int32_t date) {
    return WriteMailingDate(0, date);
}

bool SaveMissedScheduledEmailDate(int32_t date) {
    return WriteMailingDate(1, date);
}

bool LoadRVPreferences() {
    return Load(RVPrefsFile());
}

bool SaveRVPreferences() {
    return Save(RVPrefsFile());
}

SettingsFileState LastRVPreferencesLoad() {
    return gRVPrefsState;
}

bool LoadPreferencesAtStartUp() {
    if (LoadPreferences()) {
        return true;
    }
    // Only a missing file leads to a save. After an unreadable one, saving would replace the
    // user's file with whatever the record holds.
    if (LastPreferencesLoad() == SettingsFileState::Missing) {
        return SavePreferences();
    }
    return false;
}

bool LoadRVPreferencesAtStartUp() {
    if (LoadRVPreferences()) {
        return true;
    }
    // Unlike LoadPreferencesAtStartUp, the outcome of this save is not returned: a first start
    // gives false here even when the file was written.
    if (LastRVPreferencesLoad() == SettingsFileState::Missing) {
        SaveRVPreferences();
    }
    return false;
}
