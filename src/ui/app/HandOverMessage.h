#pragma once

#include <QStringList>

#include <string>

// What a later start sends the running copy over its socket: the greeting line, then each
// document's path (in the file system's encoding) followed by a NUL byte.
inline constexpr char kHandOverGreeting[] = "Velquin open 1\n";

// The message that hands documents over.
std::string HandOverMessage(const QStringList& documents);
// Whether a message received is a start of this program's (it begins with the greeting).
bool IsHandOverMessage(const std::string& message);
// The documents of a message, in order: empty paths and an unfinished last one are left out.
QStringList DocumentsIn(const std::string& message);
