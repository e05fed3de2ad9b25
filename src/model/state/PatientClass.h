#pragma once

#include <string>

// Who the open plan is for and whether e-mail about the patient may be sent. A plain record:
// the plan documents and the windows read and write its fields directly.
class PatientClass {
public:
    std::string name;
    std::string ID;
    std::string site;
    std::string stage;
    std::string misc;
    std::string protocol;
    std::string gender; // "M" or "F"
    std::string emailcc;
    std::string revision;
    bool emailOK = false;

    // Every text empty, gender "M", e-mail allowed.
    void Init();
};
