#pragma once

#include "menus/StandardMenuBar.h"

#include <string>

// The course calendar window's bar, with the holiday-file commands and the Font and Size menus.
class CalendarMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    CalendarMenuBar();

    // The bar of this run, built on first use.
    static CalendarMenuBar& Instance();

    // The Open Holidays item names the file of the holiday set in use.
    void UpdateOpenHolidaysCaption(const std::string& holidaySet);
};
