#pragma once

#include "kit/FileType.h"

#include <vector>

// The document file types: plain text, the plan document, the preferences. Build makes them
// once at start-up; each accessor returns the same record for the whole run.
class FileTypes {
public:
    // Makes and registers the members, in order; a second call changes nothing.
    static void Build();
    static const FileType& Text();
    static const FileType& Vqn();
    static const FileType& Pref();
    // The members in declared order.
    static const std::vector<FileType>& Members();
};
