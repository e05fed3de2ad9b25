#pragma once

#include "settings/SettingsFiles.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>

// The restore image is one file, written and renamed into place as a whole: the plan document,
// then the image's record of the plan around it, so that the plan, its file and its changed mark
// can never disagree. The record follows the document, which is read from the start and must
// end where the record begins:
//   changed mark (1 byte: 0 or 1), time written (8 bytes, milliseconds since 1970 UTC),
//   length of the document file's path (4 bytes), the path (UTF-8),
//   when known, the document file's identity as the plan was read from it or last written to it:
//   device, inode, size, modification seconds and nanoseconds (8 bytes each),
// then the record's length (4 bytes) and the 8 bytes "VqnImage"; numbers big-endian. The
// record's length tells whether the identity is there: images of earlier versions hold none.

// A path longer than this is no path this program wrote.
inline constexpr std::size_t kMaxDocumentFileBytes = 4096;

struct ImageRecord {
    bool changed = false;
    qint64 writtenMs = 0;
    QString documentFile;
    // The document file's identity as the plan was read from it or last written to it; nullopt
    // when unknown (an image of an older version, or a plan without a file).
    std::optional<FileIdentity> documentIdentity;
    bool operator==(const ImageRecord&) const = default;
};

// The image of a document with its record.
std::string ImageBytes(const std::string& document, const ImageRecord& record);
// Splits an image into its document and its record; nullopt (bytes untouched) for an image
// without a whole record: a plan document alone, as older runs wrote it.
std::optional<ImageRecord> TakeImageRecord(std::string& bytes);
