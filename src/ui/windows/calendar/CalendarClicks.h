#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

// The modifiers a click on a day of the course calendar takes, read by the calendar and by every
// text that tells the user which key to hold, so that the two cannot disagree.

// Held while clicking a day: that day starts the manual two-week outlook.
inline constexpr Qt::KeyboardModifier kOutlookStartModifier = Qt::MetaModifier;
// Held while clicking a day: that day becomes, or stops being, a skip day of the plan.
inline constexpr Qt::KeyboardModifier kSkipDayModifier = Qt::ShiftModifier;

// The key's name as Qt spells it everywhere ("Meta"), whatever the language of the desktop.
inline QString ModifierName(Qt::KeyboardModifier modifier) {
    QString name = QKeySequence(static_cast<int>(modifier)).toString(QKeySequence::PortableText);
    if (name.endsWith(QLatin1Char('+'))) {
        name.chop(1);
    }
    return name;
}

// The patient database window's hint for the manual outlook.
inline QString ManualOutlookHint() {
    return ModifierName(kOutlookStartModifier) +
           QStringLiteral("-click a date in the course calendar window to choose the start of "
                          "the manual 2 week outlook.");
}
