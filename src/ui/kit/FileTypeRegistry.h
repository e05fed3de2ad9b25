#pragma once

#include "kit/FileType.h"

#include <QString>
#include <QStringList>

// The file types known to the program's file dialogs, by name. A dialog's filter text names one
// type or several joined by ";"; the registry turns it into the patterns and the name filter of
// a Qt file dialog.
class FileTypeRegistry {
public:
    // Registers the type under its Name once; later registrations of that name change nothing.
    // False when the name was already registered.
    static bool Register(const FileType& type);
    static bool IsRegistered(const QString& name);
    // Number of registrations made (each name counts once).
    static int RegistrationCount();

    // File name patterns that a filter offers, without duplicates. A type without extensions
    // offers "*.txt" for text and every file otherwise; a name that no registered type carries
    // is taken as an extension of its own (the holidays and tolerance dialogs pass "txt").
    static QStringList Patterns(const QString& filterText);
    // The filter as a Qt name filter, such as "vqn (*.vqn)".
    static QString NameFilter(const QString& filterText);
    // Whether a file name belongs to the filter (letter case aside).
    static bool Matches(const QString& filterText, const QString& fileName);

    // Forgets every registration; for tests.
    static void Clear();
};
