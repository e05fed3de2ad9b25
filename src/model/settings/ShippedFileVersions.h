#pragma once

// The earlier versions of the files the program ships into the user's data folder. A user's
// copy that is still byte for byte one of them is the program's own, never the user's edit: a
// newer program puts its own version in its place (a holiday set corrected since, say). Any
// other content is the user's and is left alone.

#include <cstdint>
#include <string>
#include <string_view>

// The SHA-256 digest of bytes, as 64 lowercase hexadecimal digits (what sha256sum prints).
std::string Sha256Hex(std::string_view bytes);

// Whether bytes are one of the versions an earlier program shipped as item, the file's path
// inside the data folder with "/" between its parts ("VelquinHolidays/USA.txt"). Told by the
// size and the SHA-256 digest of each version.
bool IsEarlierShippedVersion(std::string_view item, std::string_view bytes);

// Whether the version shipped as item has an earlier version that a newer one replaces.
bool HasEarlierShippedVersions(std::string_view item);

// Why the version shipped now of item replaces an earlier one, as words that end a sentence
// ("it lists ... until 2051"); empty for an item that has no earlier versions.
std::string WhyShippedVersionReplaces(std::string_view item);
