/*
 * Turns text into an escaped rich-text tooltip, escaping first so the inserted break tags survive.
 */
#include "kit/PlainToolTip.h"

QString PlainToolTip(const QString& text) {
    if (text.isEmpty()) {
        return QString();
    }
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<qt>") + escaped + QStringLiteral("</qt>");
}
