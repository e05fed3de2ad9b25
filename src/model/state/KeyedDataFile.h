#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FileIdentity;

// The tab-delimited reference data files: a header line whose first field names the file, then
// lines keyed by their first field. Values are fetched with GetKeyValue and converted with the
// lenient number rule.

// Most items a count line may ask for; a larger count reads this many.
constexpr int64_t kMaxKeyedItems = 10000;
// Larger files are refused as unreadable.
constexpr std::uintmax_t kMaxKeyedFileBytes = 16u * 1024u * 1024u;

enum class KeyedFileStatus {
    Read,       // header accepted, lines filled
    CannotOpen, // the file could not be opened
    Unreadable, // opened, but reading failed
    Refused,    // not a regular file, or too large: the user has been told, naming the file
    Damaged,    // the first field of the first line is not the header word
};

// Reads the lines after the header into lines (replaced only on success). A leading UTF-8
// byte-order mark is skipped; CR LF, LF and CR end a line. A file ending right after its header
// gives one empty line. identity, when given, is set to the identity of the file read
// (SettingsFiles.h) once it was read.
KeyedFileStatus ReadKeyedDataFile(const std::filesystem::path& file, const std::string& headerWord,
                                  std::vector<std::string>& lines,
                                  FileIdentity* identity = nullptr);

// The same on text already in memory; false when the header word does not match.
bool SplitKeyedDataText(const std::string& text, const std::string& headerWord,
                        std::vector<std::string>& lines);

// Field fieldNumber (from 1) of the first line within gKeyLineStart..gKeyLineEnd whose first
// field equals key, letter case aside; "0" when no line matches, the line is too short or the
// field is empty.
std::string GetKeyValue(const std::vector<std::string>& lines, const std::string& key,
                        int64_t fieldNumber);

// Field fieldNumber (from 1) of one line, "0" when the line is too short or the field empty.
std::string KeyedFieldOfLine(const std::string& line, int64_t fieldNumber);

// The longest decimal number at the start of text (leading blanks skipped, point as decimal
// separator, optional exponent); 0 when there is none or it does not fit a double.
double LenientNumber(const std::string& text);
// LenientNumber truncated toward zero, held to the range of int32_t.
int32_t LenientWholeNumber(const std::string& text);
// A whole number used as a loop count: 0 or less reads nothing, capped at kMaxKeyedItems.
int32_t LenientCount(const std::string& text);

// Texts equal letter case aside (ASCII letters; other bytes compare as they are).
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
