#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>

// The restore image is one file, written and renamed into place as a whole: the plan document,
// then the image's record of the plan around it, so that the plan, its file and its changed mark
// can never disagree. The record follows the document, which every reader of plan documents
// reads from the start and stops at its end:
//   changed mark (1 byte: 0 or 1), time written (8 bytes, milliseconds since 1970 UTC),
//   length of the document file's path (4 bytes), the path (UTF-8),
// then the record's length (4 bytes) and the 8 bytes "VqnImage"; numbers big-endian.

// A path longer than this is no path this program wrote.
inline constexpr std::size_t kMaxDocumentFileBytes = 4096;

struct ImageRecord {
    bool changed = false;
    qint64 writtenMs = 0;
    QString documentFile;
    bool operator==(const ImageRecord&) const = default;
};

// The image of a document with its record.
std::string ImageBytes(const std::string& document, const ImageRecord& record);
// Splits an image into its document and its record; nullopt (bytes untouched) for an image
// without a whole record: a plan document alone, as older runs wrote it.
std::optional<ImageRecord> TakeImageRecord(std::string& bytes);
