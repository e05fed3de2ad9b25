/*
 * Keeps a fixed table of picture types, built on first use, and enters it in the registry. The
 * single accessors depend on the table's order and the combined filter text on its names, so a
 * change to the table has to be carried through to both.
 */
#include "kit/ImageFileTypes.h"

#include "kit/FileTypeRegistry.h"

namespace {

FileType Make(const char* name, const char* extensions, const char* macType) {
    FileType type;
    type.Name = QString::fromLatin1(name);
    type.Extensions = QString::fromLatin1(extensions);
    type.MacType = QString::fromLatin1(macType);
    type.MacCreator = QStringLiteral("8BIM");
    type.Imported = true;
    return type;
}

} // namespace

const std::vector<FileType>& ImageFileTypes::Members() {
    // The accessors below index this list by position, so a new entry belongs at the end.
    static const std::vector<FileType> members = {
        Make("jpeg", "jpg; jpeg", "JPG "), Make("tiff", "tif;tiff", "TIFF"),
        Make("pict", "pct;pict", "PICT"),  Make("png", "png", "PNG "),
        Make("bmp", "bmp", "BMP "),        Make("ps", "psd;ps", "8BPS"),
        Make("gif", "gif", "GIFf"),
    };
    return members;
}

void ImageFileTypes::Build() {
    for (const FileType& type : Members()) {
        FileTypeRegistry::Register(type);
    }
}

const FileType& ImageFileTypes::Jpeg() {
    return Members()[0];
}
const FileType& ImageFileTypes::Tiff() {
    return Members()[1];
}
const FileType& ImageFileTypes::Pict() {
    return Members()[2];
}
const FileType& ImageFileTypes::Png() {
    return Members()[3];
}
const FileType& ImageFileTypes::Bmp() {
    return Members()[4];
}
const FileType& ImageFileTypes::Ps() {
    return Members()[5];
}
const FileType& ImageFileTypes::Gif() {
    return Members()[6];
}

QString ImageFileTypes::All() {
    // These names resolve fully only once Build has run: before that, an unregistered "tiff" would
    // offer "*.tiff" but not "*.tif".
    return QStringLiteral("jpeg;tiff;pict;png;bmp;ps;gif");
}
