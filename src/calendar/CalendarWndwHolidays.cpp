// The calendar's holiday sets (the popup, re-reading and saving a set) and the plan's skip days.
#include "calendar/CalendarWndw.h"

void CalendarWndw::BuildHolidaysMenu() {}

void CalendarWndw::UpdateHolidaysMenu() {}

void CalendarWndw::HolidaysMenu_Change() {}

void CalendarWndw::ClearHolidaysBtn_Action() {}

void CalendarWndw::HandleHolidayChange() {}

bool CalendarWndw::_FileSaveHolidays_Action() {
    return true;
}

bool CalendarWndw::_FileOpenHolidays_Action() {
    return true;
}

void CalendarWndw::DoSaveHolidaysFile(const QString&) {}
