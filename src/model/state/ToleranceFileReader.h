#pragma once

#include "state/ToleranceClass.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class ToleranceReadStatus {
    NotFound,   // no usable name, no file, or it could not be opened: nothing reported
    Damaged,    // the damage message was shown
    Unreadable, // reading failed after the file was opened
    Loaded,
};

// The file name the tolerance table is read from: the preference, or "VelquinTolerance.txt"
// when that is empty or "none". Empty when the preference is not a plain file name (it holds a
// path separator or is "." or ".."), so that no other folder can be reached through it.
std::string ToleranceFileName(const std::string& preference);

// The rows of a tolerance file's lines (after the header), by the layout its version selects.
// Sets the search window of GetKeyValue to the whole list.
std::vector<ToleranceClass> ParseToleranceLines(const std::vector<std::string>& lines);

// Looks for fileName in each folder in turn and reads the first one found. On Loaded the table
// replaces gToleranceItems and gToleranceLoaded is set; otherwise both stay as they were.
ToleranceReadStatus ReadToleranceFile(const std::vector<std::filesystem::path>& folders,
                                      const std::string& fileName);
