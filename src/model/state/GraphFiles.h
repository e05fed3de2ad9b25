#pragma once

// The two small text files of the graph settings: the background picture's placement and the
// survival data points. Reading parses into a staging value; the caller applies it whole.

#include "state/GraphSettings.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The background picture's placement in the graph settings (gGraph.picture), taken and given whole.
PictureSettings CurrentPictureSettings();
void ApplyPictureSettings(const PictureSettings& settings);

// The ten lines, each ended by CR LF: header, picture name ("Unknown" when empty), source
// left, top, width, height, destination width, height, left, top; each destination value as the
// shortest plain decimal that reads back as the same double (never with an exponent).
std::string PictureSettingsText(const PictureSettings& settings, const std::string& pictureName);
// Lines 3 to 10 as numbers: the decimal number at a line's start, 0 for a line without one or
// a missing line; integers truncated toward zero and kept within 32 bits; a value that is not
// finite reads as 0. Lines 1 and 2 are not examined. At most 64 KiB of a line is read.
PictureSettings ParsePictureSettings(std::istream& in);
// Reads a picture settings file's text whole: the header line "VelquinPictureSettings", the
// picture's name, then eight numbers (source left, top, width, height as whole numbers within
// 32 bits; destination width, height, left, top as finite numbers), each within what the graph
// settings dialog's field of it takes (source sizes at least 1, destination sizes above 0,
// decimals within 1e9). A number is a plain decimal or, as earlier versions wrote some, one with
// a decimal exponent ("1e-04"). False, with why set and settings untouched, for a file that is
// not one or is damaged. Whatever PictureSettingsText writes of values the dialog takes reads
// back to the same values.
bool ParseCheckedPictureSettings(const std::string& text, PictureSettings& settings,
                                 std::string& why);
// The suggested file name for a picture file name ("Unknown" when empty).
std::string PictureSettingsFileName(const std::string& pictureName);

// Survival data points: dose (cGy) and surviving fraction per line, tab-separated; "//"
// comment lines and lines whose first two fields are not whole finite numbers are skipped.
struct DataPoints {
    std::vector<double> doses;
    std::vector<double> fractions;
};
inline constexpr size_t kMaxDataPoints = 200;
DataPoints ParseDataPoints(std::istream& in);
// "12 (x,y) data pairs were loaded"
std::string DataPointsLoadedText(size_t count);
inline constexpr const char* kDataFileEmptyText = "this data file is empty or badly formated";
