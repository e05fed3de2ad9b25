#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class HolidayClass;

// Name of the holidays folder inside the data folder.
inline constexpr const char* kHolidaysFolderName = "VelquinHolidays";

// Names of the holiday sets in the holidays folder of the data folder: each regular file whose
// name ends in ".txt" (any letter case) and does not begin with ".", without that ending, sorted
// by name (byte order). No folder gives no sets. Used by every menu that offers a set.
std::vector<std::string> ListHolidaySets();

// Empties gHolidays and reads the holiday set's file "<name>.txt" from the holidays folder of
// the data folder into it. True for the set "none" (any letter case) and when the file was
// read to its end. A name that already ends in ".txt", or that is not a plain file name (it
// holds a path separator or ".."), loads nothing and gives false, as does a missing folder or
// file; none of these shows a message. A file that is not a regular file or holds more than
// kMaxListFileBytes (a pipe, a device) is not read, and the user is told so; an input/output
// failure tells the user too. Both give false.
// Records the set as the one asked for and, when read, as the rules in force (HolidayRules.h).
bool LoadHolidays(const std::string& name);

// Reads the holiday set's file as LoadHolidays does, but into rules, which change only when the
// whole file was read (true). gHolidays is left alone.
bool ReadHolidaySet(const std::string& name, HolidayClass& rules);

// Writes gHolidays as a holidays file into the stream and flushes it. False when no stream is
// given; an input/output failure of the stream throws std::ios_base::failure.
bool WriteHolidays(std::ostream* stream);

// Writes gHolidays as a holidays file at path through a temporary file renamed into place, so
// that a failed write keeps the old file. False when the file could not be written. The file
// read or written is kept with its identity (KeptFiles.h), so that a save can ask before it
// replaces what another writer saved there since.
bool WriteHolidaysFile(const std::filesystem::path& path);
