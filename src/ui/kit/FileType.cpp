/*
 * Turns a type's extension string into single extensions, and registers the type whenever its
 * filter text is asked for, so that the returned name can be resolved later.
 */
#include "kit/FileType.h"

#include "kit/FileTypeRegistry.h"

QStringList FileType::ExtensionList() const {
    QStringList list;
    for (const QString& part : Extensions.split(';', Qt::SkipEmptyParts)) {
        QString extension = part.trimmed();
        while (extension.startsWith('.')) {
            extension.remove(0, 1);
        }
        if (!extension.isEmpty()) {
            list.append(extension);
        }
    }
    return list;
}

QString FileType::FilterText() const {
    FileTypeRegistry::Register(*this);
    return Name;
}
