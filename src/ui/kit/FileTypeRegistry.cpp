/*
 * Resolves filter texts through one process-wide map from type name to type. Patterns does the
 * resolving, and NameFilter and Matches both go through it, so the filter a dialog shows and a
 * later check of a file name agree while the map stays unchanged. A type must be registered before
 * its name is resolved, or the name is treated as an extension.
 */
#include "kit/FileTypeRegistry.h"

#include <QRegularExpression>

#include <map>

namespace {

std::map<QString, FileType>& Types() {
    static std::map<QString, FileType> types;
    return types;
}

void AddUnique(QStringList& list, const QString& pattern) {
    // With "jpeg" registered for "jpg; jpeg", the filter "jpeg;jpg" gives "*.jpg" and "*.jpeg";
    // the unregistered "jpg" then adds nothing.
    if (!list.contains(pattern, Qt::CaseInsensitive)) {
        list.append(pattern);
    }
}

} // namespace

bool FileTypeRegistry::Register(const FileType& type) {
    return Types().emplace(type.Name, type).second;
}

bool FileTypeRegistry::IsRegistered(const QString& name) {
    return Types().count(name) > 0;
}

int FileTypeRegistry::RegistrationCount() {
    return static_cast<int>(Types().size());
}

QStringList FileTypeRegistry::Patterns(const QString& filterText) {
    QStringList patterns;
    for (const QString& part : filterText.split(';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        // The lookup minds letter case: with only "jpeg" registered, "JPEG" is not found and
        // becomes the single pattern "*.JPEG".
        const auto found = Types().find(name);
        if (found == Types().end()) {
            // Only a plain extension becomes a pattern, never a path or a wildcard.
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
            if (plain.match(name).hasMatch()) {
                AddUnique(patterns, QStringLiteral("*.") + name);
            }
            continue;
        }
        const QStringList extensions = found->second.ExtensionList();
        if (extensions.isEmpty()) {
            AddUnique(patterns, name == QLatin1String("text") ? QStringLiteral("*.txt")
                                                              : QStringLiteral("*"));
            continue;
        }
        for (const QString& extension : extensions) {
            AddUnique(patterns, QStringLiteral("*.") + extension);
        }
    }
    // An empty filter, or one whose parts were all dropped, such as "*.txt", offers every file
    // instead of none.
    if (patterns.isEmpty()) {
        patterns.append(QStringLiteral("*"));
    }
    return patterns;
}

QString FileTypeRegistry::NameFilter(const QString& filterText) {
    return filterText.trimmed() + QStringLiteral(" (") + Patterns(filterText).join(' ') +
           QStringLiteral(")");
}

bool FileTypeRegistry::Matches(const QString& filterText, const QString& fileName) {
    for (const QString& pattern : Patterns(filterText)) {
        // The converted expression is anchored, so "*.ps" does not match "a.psd". Its "*" does not
        // cross a slash, so fileName must come without its directory.
        const QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(pattern),
            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(fileName).hasMatch()) {
            return true;
        }
    }
    return false;
}

void FileTypeRegistry::Clear() {
    Types().clear();
}
