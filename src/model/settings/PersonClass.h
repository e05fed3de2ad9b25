#pragma once

#include <string>

// One member of the clinic's staff: a doctor, a resident or a planner.
class PersonClass {
public:
    std::string address;
    // The person takes e-mail: the daily scheduled mail and mail about single patients.
    bool email = false;
    std::string name;
    // Weekday digits 1 (Sunday) to 7 (Saturday) on which the scheduled e-mail goes out; empty
    // means never.
    std::string mailDays;
    // Time of the last scheduled e-mail, seconds since 1970; 0 for none. Not kept in the text
    // file.
    double mailSent = 0;

    void Init();
};
