#pragma once

#include <QString>
#include <QStringList>

// One file type of the program's file dialogs. A dialog filter names types by Name.
struct FileType {
    QString Name;
    // Extensions without the dot, several joined by ";" (blanks around them are ignored).
    QString Extensions;
    // Classic four-character type and creator codes; kept as declared, unused on this system.
    QString MacType;
    QString MacCreator;
    QString MimeType;
    QString ConformsTo;
    bool Imported = false;

    // The extensions one by one, without blanks or dots, in declared order.
    QStringList ExtensionList() const;
    // The type as a filter text: registers it first when it is not registered yet.
    QString FilterText() const;
};
