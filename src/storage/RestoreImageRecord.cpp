/*
 * Appends a binary record to the end of a plan document and takes it off again. ImageBytes writes
 * the fields front to back; TakeImageRecord starts from the end of the image, checks the tag and
 * the lengths, and cuts the record off the caller's bytes only when everything fits. The reader's
 * offsets repeat the writer's field order, so the two must change together.
 */
#include "storage/RestoreImageRecord.h"

#include <QByteArray>

#include <cstdint>

namespace {

constexpr char kImageRecordTag[8] = {'V', 'q', 'n', 'I', 'm', 'a', 'g', 'e'};
// Changed mark, time and path length, 13 bytes: the shortest record, with an empty path and no
// identity.
constexpr std::size_t kImageRecordFixed = 1 + 8 + 4;
// The closing length and tag, 12 bytes; the stored record length does not count them.
constexpr std::size_t kImageRecordEnd = 4 + sizeof kImageRecordTag;
// The document file's identity: five numbers of 8 bytes.
constexpr std::size_t kIdentityBytes = 5 * 8;

void AppendBigEndian(std::string& bytes, std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint64_t ReadBigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and overwrite
        // the higher bits already read.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

std::string ImageBytes(const std::string& document, const ImageRecord& record) {
    const QByteArray path = record.documentFile.toUtf8();
    std::string bytes = document;
    const std::size_t start = bytes.size();
    bytes.push_back(record.changed ? 1 : 0);
    AppendBigEndian(bytes, static_cast<std::uint64_t>(record.writtenMs), 8);
    AppendBigEndian(bytes, static_cast<std::uint64_t>(path.size()), 4);
    bytes.append(path.constData(), static_cast<std::size_t>(path.size()));
    if (const std::optional<FileIdentity>& identity = record.documentIdentity) {
        AppendBigEndian(bytes, identity->device, 8);
        AppendBigEndian(bytes, identity->inode, 8);
        AppendBigEndian(bytes, static_cast<std::uint64_t>(identity->size), 8);
        AppendBigEndian(bytes, static_cast<std::uint64_t>(identity->modifiedSeconds), 8);
        AppendBigEndian(bytes, static_cast<std::uint64_t>(identity->modifiedNanoseconds), 8);
    }
    // The size is taken before these four bytes are added: a path of 10 bytes gives 23, or 63 with
    // an identity.
    AppendBigEndian(bytes, bytes.size() - start, 4);
    bytes.append(kImageRecordTag, sizeof kImageRecordTag);
    return bytes;
}

std::optional<ImageRecord> TakeImageRecord(std::string& bytes) {
    // The size test comes first, so that the subtractions here and below cannot wrap below zero.
    if (bytes.size() < kImageRecordEnd + kImageRecordFixed ||
        bytes.compare(bytes.size() - sizeof kImageRecordTag, sizeof kImageRecordTag,
                      kImageRecordTag, sizeof kImageRecordTag) != 0) {
        return std::nullopt;
    }
    const std::size_t length =
        static_cast<std::size_t>(ReadBigEndian(bytes, bytes.size() - kImageRecordEnd, 4));
    // A length longer than what precedes the ending would put the record's start before the first
    // byte.
    if (length < kImageRecordFixed || length > bytes.size() - kImageRecordEnd) {
        return std::nullopt;
    }
    const std::size_t start = bytes.size() - kImageRecordEnd - length;
    const std::size_t pathBytes = static_cast<std::size_t>(ReadBigEndian(bytes, start + 9, 4));
    const auto changed = static_cast<unsigned char>(bytes[start]);
    const std::size_t beyondPath = length - kImageRecordFixed;
    // With length 63 and a path of 10, 50 bytes lie beyond the fixed part, and 50 - 40 = 10 shows
    // that an identity follows. The first test keeps that subtraction from wrapping.
    const bool identified =
        beyondPath >= kIdentityBytes && pathBytes == beyondPath - kIdentityBytes;
    if ((pathBytes != beyondPath && !identified) || changed > 1 ||
        pathBytes > kMaxDocumentFileBytes) {
        return std::nullopt;
    }
    ImageRecord record;
    record.changed = changed == 1;
    record.writtenMs = static_cast<qint64>(ReadBigEndian(bytes, start + 1, 8));
    record.documentFile = QString::fromUtf8(bytes.data() + start + kImageRecordFixed,
                                            static_cast<qsizetype>(pathBytes));
    if (identified) {
        const std::size_t at = start + kImageRecordFixed + pathBytes;
        FileIdentity identity;
        identity.device = ReadBigEndian(bytes, at, 8);
        identity.inode = ReadBigEndian(bytes, at + 8, 8);
        identity.size = static_cast<std::int64_t>(ReadBigEndian(bytes, at + 16, 8));
        identity.modifiedSeconds = static_cast<std::int64_t>(ReadBigEndian(bytes, at + 24, 8));
        identity.modifiedNanoseconds = static_cast<std::int64_t>(ReadBigEndian(bytes, at + 32, 8));
        record.documentIdentity = identity;
    }
    bytes.resize(start);
    return record;
}
