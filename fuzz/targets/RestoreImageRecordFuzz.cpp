// The restore image's record: any bytes are either left whole as a document without a record, or
// split into a document and a record that, written again, give back the same bytes (when the
// record's path is UTF-8). A record the writer makes from the input is taken back to the same
// mark, time, path, file identity and document.

#include "FuzzSupport.h"

#include "storage/RestoreImageRecord.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

// The first 9 bytes give the mark (its second bit: whether the record holds a file identity, made
// from the time's bytes) and the time, the next two the path's length: a record of the writer's,
// in front of the document that the rest of the input is.
void RoundTrip(std::string_view input) {
    if (input.size() < 11) {
        return;
    }
    ImageRecord record;
    record.changed = (static_cast<unsigned char>(input[0]) & 1) != 0;
    std::uint64_t time = 0;
    std::memcpy(&time, input.data() + 1, sizeof time);
    record.writtenMs = static_cast<qint64>(time);
    if ((static_cast<unsigned char>(input[0]) & 2) != 0) {
        record.documentIdentity = FileIdentity{time, ~time, static_cast<std::int64_t>(time >> 3),
                                               static_cast<std::int64_t>(~time >> 1),
                                               static_cast<std::int64_t>(time % 1000000000)};
    }
    const std::size_t wanted =
        (static_cast<unsigned char>(input[9]) << 8 | static_cast<unsigned char>(input[10])) %
        (kMaxDocumentFileBytes + 1);
    const std::string_view rest = input.substr(11);
    const std::size_t pathBytes = std::min(wanted, rest.size());
    record.documentFile = QString::fromUtf8(rest.data(), static_cast<qsizetype>(pathBytes));
    if (static_cast<std::size_t>(record.documentFile.toUtf8().size()) > kMaxDocumentFileBytes) {
        // Replacement characters may make a path longer than any the program writes.
        return;
    }
    const std::string document(rest.substr(pathBytes));
    std::string image = ImageBytes(document, record);
    const std::optional<ImageRecord> back = TakeImageRecord(image);
    if (!back) {
        fuzz::Broken("a written record is not taken back");
    }
    if (!(*back == record)) {
        fuzz::Broken("a written record is taken back to another record");
    }
    if (image != document) {
        fuzz::Broken("a written record does not leave its document");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Bytes(data, size));
    std::string bytes = input;
    const std::optional<ImageRecord> record = TakeImageRecord(bytes);
    if (!record) {
        if (bytes != input) {
            fuzz::Broken("bytes without a record were changed");
        }
    } else {
        if (bytes.size() >= input.size() || input.compare(0, bytes.size(), bytes) != 0) {
            fuzz::Broken("the document is not the image's beginning");
        }
        if (static_cast<std::size_t>(record->documentFile.toUtf8().size()) >
            kMaxDocumentFileBytes * 3) {
            fuzz::Broken("a record's path is longer than the reader takes");
        }
        const QByteArray path = record->documentFile.toUtf8();
        const std::size_t pathAt = bytes.size() + 13;
        const std::size_t identity = record->documentIdentity ? 40 : 0;
        const bool utf8 =
            pathAt + static_cast<std::size_t>(path.size()) + identity + 12 == input.size() &&
            input.compare(pathAt, static_cast<std::size_t>(path.size()), path.constData(),
                          static_cast<std::size_t>(path.size())) == 0;
        if (utf8 && ImageBytes(bytes, *record) != input) {
            fuzz::Broken("a record read does not write back to the same bytes");
        }
    }
    RoundTrip(input);
    return 0;
}
