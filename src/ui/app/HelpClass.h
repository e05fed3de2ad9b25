#pragma once

#include <string>

// The read-me text, loaded once at start-up from a file of the data folder. gHelp holds the
// program's one instance.
class HelpClass {
public:
    // The whole text; empty until a load succeeds.
    std::string text;
    // True once a load has read the file; a failed load leaves it as it was.
    bool valid = false;
    // The name given to the last Load, kept when the load fails so the read-me window can name it.
    std::string fileName;

    // Reads the named file of the data folder into text, reporting a missing or unreadable file.
    // A data folder that does not exist is no error: nothing is reported and valid stays false.
    void Load(const std::string& name);
    void Init();
};
