/*
 * Keeps one fixed list of file type records, made on first use, which Build passes to the registry
 * and the accessors read by position.
 */
#include "app/FileTypes.h"

#include "kit/FileTypeRegistry.h"

namespace {

FileType Make(const char* name, const char* extensions, const char* macType,
              const char* macCreator) {
    FileType type;
    type.Name = QString::fromLatin1(name);
    type.Extensions = QString::fromLatin1(extensions);
    type.MacType = QString::fromLatin1(macType);
    type.MacCreator = QString::fromLatin1(macCreator);
    type.MimeType.clear();
    type.Imported = true;
    type.ConformsTo.clear();
    return type;
}

} // namespace

const std::vector<FileType>& FileTypes::Members() {
    // Text, Vqn and Pref use positions 0, 1 and 2, so a new record belongs at the end. The list is
    // static, so references into it stay valid.
    static const std::vector<FileType> members = {
        Make("text", "", "TEXT", "R*ch"),
        Make("vqn", "vqn", "VQNB", "VQNC"),
        Make("pref", "", "pref", "VQNC"),
    };
    return members;
}

void FileTypes::Build() {
    for (const FileType& type : Members()) {
        FileTypeRegistry::Register(type);
    }
}

const FileType& FileTypes::Text() {
    return Members()[0];
}

const FileType& FileTypes::Vqn() {
    return Members()[1];
}

const FileType& FileTypes::Pref() {
    return Members()[2];
}
