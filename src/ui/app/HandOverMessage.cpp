/*
 * Packs document paths into one byte string and unpacks them again on the receiving side.
 */
#include "app/HandOverMessage.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

std::string HandOverMessage(const QStringList& documents) {
    std::string message = kHandOverGreeting;
    for (const QString& document : documents) {
        message += QFile::encodeName(document).toStdString();
        message.push_back('\0');
    }
    return message;
}

bool IsHandOverMessage(const std::string& message) {
    // Searching backwards from position 0 can match only at the start.
    return message.rfind(kHandOverGreeting, 0) == 0;
}

QStringList DocumentsIn(const std::string& message) {
    QStringList documents;
    // Takes the greeting as given, so IsHandOverMessage should be asked first; a message shorter
    // than it gives an empty list.
    std::size_t at = std::strlen(kHandOverGreeting);
    while (at < message.size()) {
        const std::size_t end = message.find('\0', at);
        if (end == std::string::npos) {
            break;
        }
        if (end > at) {
            documents << QFile::decodeName(
                QByteArray(message.data() + at, static_cast<qsizetype>(end - at)));
        }
        at = end + 1;
    }
    return documents;
}
