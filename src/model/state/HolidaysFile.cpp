#include "state/HolidaysFile.h"

#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

// A set name comes from plan documents too: a plain file name, and more strictly than other
// names from data, one with no ".." anywhere in it.
bool IsHolidaySetName(std::string_view name) {
    return IsPlainFileName(name) && name.find("..") == std::string_view::npos;
}

} // namespace

std::vector<std::string> ListHolidaySets() {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path dataFolder = GetDataFolder();
    if (dataFolder.empty()) {
        return names;
    }
    const fs::path folder = dataFolder / kHolidaysFolderName;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        std::error_code kindError;
        // Hidden files (an editor's backup, a sync tool's copy) are no holiday sets.
        if (!EndsWithIgnoringCase(fileName, ".txt") || fileName.front() == '.' ||
            !entry->is_regular_file(kindError)) {
            continue;
        }
        names.push_back(fileName.substr(0, fileName.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadHolidaySet(const std::string& name, HolidayClass& rules) {
    HolidayClass staged;
    staged.Init();
    if (EqualsIgnoringCase(name, "none")) {
        rules = std::move(staged);
        return true;
    }
    if (EndsWithIgnoringCase(name, ".txt") || !IsHolidaySetName(name)) {
        return false;
    }
    const std::string fileName = name + ".txt";
    try {
        std::error_code error;
        const fs::path dataFolder = GetDataFolder();
        if (dataFolder.empty() || !fs::is_directory(dataFolder, error)) {
            return false;
        }
        const fs::path folder = dataFolder / kHolidaysFolderName;
        if (!fs::is_directory(folder, error)) {
            return false;
        }
        const fs::path file = folder / fileName;
        // Only a regular file of a bounded size: a device or a pipe of that name could be read
        // without end.
        std::string text;
        FileIdentity identity;
        const FileReadStatus status = ReadRegularFile(file, text, kMaxListFileBytes, &identity);
        // A folder of that name counts as no file, as it always has.
        if (status == FileReadStatus::kMissing ||
            (status == FileReadStatus::kNotRegular && fs::is_directory(file, error))) {
            return false;
        }
        if (status != FileReadStatus::kRead) {
            ShowMessage(FileReadProblem(status, fileName));
            return false;
        }
        std::istringstream in(text);
        if (!staged.Read(in)) {
            return false;
        }
        rules = std::move(staged);
        KeepFileIdentity(file, identity);
        return true;
    } catch (const std::ios_base::failure&) {
        ShowMessage(fileName + " an IO exception occurred in LoadHolidays");
    } catch (const fs::filesystem_error&) {
        ShowMessage(fileName + " an IO exception occurred in LoadHolidays");
    }
    return false;
}

bool LoadHolidays(const std::string& name) {
    gHolidays.Init();
    NoteHolidaySetAsked(name);
    if (!ReadHolidaySet(name, gHolidays)) {
        return false;
    }
    NoteHolidayRulesInForce(name);
    return true;
}

bool WriteHolidays(std::ostream* stream) {
    if (stream == nullptr) {
        return false;
    }
    gHolidays.Write(*stream);
    stream->flush();
    if (!*stream) {
        throw std::ios_base::failure("the holidays file could not be written");
    }
    return true;
}

bool WriteHolidaysFile(const fs::path& path) {
    std::ostringstream text;
    gHolidays.Write(text);
    FileIdentity written;
    // A set opened through a link is saved into the file the link names; the link stays.
    if (!text ||
        !WriteFileAtomically(KeptFileWritePath(path), text.str(), std::nullopt, &written)) {
        return false;
    }
    KeepFileIdentity(path, written);
    return true;
}
