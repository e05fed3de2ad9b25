#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reads the whole file into bytes; false (bytes untouched) when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a temporary file beside path and renames it over path, so that a failed write
// keeps the old file. With permissions given, the temporary file gets them before any byte is
// written. False when anything fails; the temporary file is then removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::optional<std::filesystem::perms> permissions = std::nullopt);

// Text comparison of the program: the same characters in the same order, letter case aside.
// Folds ASCII and the Latin-1 and Latin Extended-A letters of UTF-8; other bytes compare as
// they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The upper-case form used by EqualsIgnoringCase.
std::string UpperCaseForMatch(std::string_view text);
