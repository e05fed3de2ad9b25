#pragma once

#include "menus/MenuBar.h"

#include <string>

// The course calendar window's bar, with the holiday-file commands and the Font and Size menus.
class CalendarMenuBar : public MenuBar {
    Q_OBJECT
public:
    CalendarMenuBar();

    // The bar of this run, built on first use.
    static CalendarMenuBar& Instance();

    // The Open Holidays item names the file of the holiday set in use.
    void UpdateOpenHolidaysCaption(const std::string& holidaySet);

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
    void Untitled4() override;
    void Untitled5() override;
};
