/*
 * Drops control characters from text, judging each UTF-16 unit alone; lineBreaks spares tab, LF
 * and CR.
 */
#include "storage/PlainText.h"

bool IsControlCharacter(QChar c, bool lineBreaks) {
    const char16_t code = c.unicode();
    if (lineBreaks && (code == u'\t' || code == u'\n' || code == u'\r')) {
        return false;
    }
    // DEL (0x7F) and the C1 controls up to 0x9F count too; 0xA0, the no-break space, stays.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

QString WithoutControlCharacters(const QString& text, bool lineBreaks) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (!IsControlCharacter(c, lineBreaks)) {
            plain += c;
        }
    }
    return plain;
}
