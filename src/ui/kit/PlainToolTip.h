#pragma once

#include <QString>

// A tooltip for text from outside the program (a server's reply, a patient's name, a course
// title from the database): Qt takes a tooltip for rich text when it looks like markup, and
// would then load the pictures it names, so the text is escaped and given as rich text whose
// content is that text exactly. Line breaks stay line breaks; an empty text gives no tooltip.
QString PlainToolTip(const QString& text);
