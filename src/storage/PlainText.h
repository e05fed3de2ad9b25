#pragma once

#include <QString>

// Texts of the patient record and the staff lists are plain text: no NUL and no other control
// character, which one database would refuse (PostgreSQL cannot hold a NUL in a text) and the
// other keep, and which nobody can see on the screen. Line breaks and tabs stay where a text
// may have several lines.

// True for the characters plain text never holds: C0 controls (tab, line feed and carriage
// return aside when lineBreaks is set), DEL and the C1 controls.
bool IsControlCharacter(QChar c, bool lineBreaks);

// text without the characters IsControlCharacter refuses.
QString WithoutControlCharacters(const QString& text, bool lineBreaks);
