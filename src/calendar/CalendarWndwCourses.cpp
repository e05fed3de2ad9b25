// The calendar's course panel, course list, treatment week, scheduling, opening and menus.
#include "calendar/CalendarWndw.h"

#include "state/Globals.h"

#include <algorithm>

void CalendarWndw::Open() {
    Init();
    const DateTime now = DateTime::Now();
    today = now;
    month1 = now.Month();
    year1 = PinYear(now.Year());
    ValidateMonths();
    BuildHolidaysMenu();
    UpdateControls();
    UpdateYear();
    UpdateCalendars();
}

bool CalendarWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("FileSaveHolidays")) {
        return _FileSaveHolidays_Action();
    }
    if (itemName == QLatin1String("FileOpenHolidays")) {
        return _FileOpenHolidays_Action();
    }
    return false;
}

void CalendarWndw::EnableMenuItems() {}

void CalendarWndw::BuildCalendarCourseList() {
    gCalendarCoursesChanged = false;
}

void CalendarWndw::UpdateControls() {
    UpdateButtons();
    UpdateFields();
}

void CalendarWndw::UpdateMenus() {
    UpdateHolidaysMenu();
}

void CalendarWndw::UpdatePatientInfo() {}

void CalendarWndw::ValidateCourse() {
    pCourse = TRCalendar ? &gCourses[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))]
                         : &gESCCourse;
}

void CalendarWndw::UpdateButtons() {
    ValidateCourse();
}

void CalendarWndw::UpdateFields() {
    UpdateYear();
}

void CalendarWndw::UpdateNF() {}

void CalendarWndw::UpdateCourseName() {}

void CalendarWndw::UpdateDayBoxes() {}

void CalendarWndw::InitCourseList() {}

void CalendarWndw::UpdateCourseDays() {}

void CalendarWndw::ValidateStartDate() {}

void CalendarWndw::DoAutoSequence() {}

void CalendarWndw::HandleTxDaysChange() {}

void CalendarWndw::Handle2WeekOutlookChange() {}

void CalendarWndw::InitFontAndSizeMenus() {}

bool CalendarWndw::_FontFontName_Action(int) {
    return true;
}

bool CalendarWndw::_SizeFontSize_Action(int) {
    return true;
}
