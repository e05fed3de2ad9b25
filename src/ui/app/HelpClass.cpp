#include "app/HelpClass.h"

#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A read-me of a few pages is a few kilobytes; a larger file is cut rather than filling memory.
constexpr std::streamsize kMaxReadMeBytes = 4 * 1024 * 1024;

} // namespace

void HelpClass::Init() {
    valid = false;
    text.clear();
    fileName.clear();
}

void HelpClass::Load(const std::string& name) {
    fileName = name;
    std::error_code error;
    const fs::path folder = GetDataFolder();
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return;
    }
    // Only a plain name is looked up in the data folder, never a path leading out of it.
    const fs::path child(name);
    if (name.empty() || child.has_parent_path() || child == "." || child == "..") {
        ShowMessage("The file " + name + " does not exist.");
        return;
    }
    // The program's own read-me unless the data folder holds one of its own.
    const fs::path file = FindDataItem(child.string());
    if (!fs::exists(file, error)) {
        ShowMessage("The file " + name + " does not exist.");
        return;
    }
    if (!fs::is_regular_file(file, error)) {
        ShowMessage("The file " + name + " is not a text file.");
        return;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        ShowMessage("The file " + name + " is not a text file.");
        return;
    }
    // Read at the file's size, not at the bound: a read-me of 3 KB costs 3 KB. The size is a
    // hint only; a file that grows or shrinks meanwhile is read to its end all the same.
    const std::uintmax_t size = fs::file_size(file, error);
    const std::streamsize expected =
        error ? 0 : static_cast<std::streamsize>(std::min<std::uintmax_t>(size, kMaxReadMeBytes));
    std::string content(static_cast<std::size_t>(expected), '\0');
    stream.read(content.data(), expected);
    std::streamsize got = stream.gcount();
    if (!stream.bad() && got == expected && expected < kMaxReadMeBytes) {
        char more[4096];
        while (got < kMaxReadMeBytes && stream.read(more, std::min<std::streamsize>(
                                                             sizeof more, kMaxReadMeBytes - got))
                                            .gcount() > 0) {
            content.append(more, static_cast<std::size_t>(stream.gcount()));
            got += stream.gcount();
        }
    }
    if (stream.bad()) {
        ShowMessage(name + " an IO exception occurred in HelpClass.Load");
        return;
    }
    content.resize(static_cast<std::size_t>(got));
    text = std::move(content);
    valid = true;
}
