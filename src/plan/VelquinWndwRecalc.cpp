// The change hub: every change to the plan ends here, and everything that depends on the plan
// is derived again from scratch, course dates and lengths first, then the BEDs and the totals,
// then every view of the plan.
#include "plan/VelquinWndw.h"

#include "app/CalendarView.h"
#include "app/RefreshOperations.h"
#include "app/WindowRegistry.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "engine/RegimenClass.h"
#include "engine/Repopulation.h"
#include "plan/PlanNeighbours.h"
#include "schedule/NoonDates.h"
#include "state/Globals.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlanSlots = 8;

RegimenClass& Slot(int slot) {
    return gCourses[static_cast<std::size_t>(slot)];
}

// Whole days between two instants, rounded, so a daylight-saving hour between two noons does
// not count.
int RoundedDays(double seconds) {
    const double days = std::round(seconds / gSecondsPerDay);
    if (!std::isfinite(days)) {
        return 0;
    }
    return static_cast<int>(std::clamp(days, -1.0e9, 1.0e9));
}

double LastDayOf(const RegimenClass& course) {
    return GetNoonOf(course.startDate.SecondsFrom1970() +
                     (static_cast<double>(course.numDays) - 1) * gSecondsPerDay)
        .SecondsFrom1970();
}

} // namespace

void VelquinWndw::HandleTRChanged() {
    gCalendarChanged = true;
    UpdateDpF2();
    // The gaps, sequence codes and plan end below rest on the course lengths, which the edit
    // that brought us here may just have changed: lay them first from noon of each start.
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        UpdateNumDays(course);
    }
    UpdateCalendar();
    UpdateBtns();
    UpdateGARatio();
    CalcTreatmentBED();
    UpdateBED();
    // The equivalent single and makeup courses follow the new totals in the model, with or
    // without their windows; an existing equivalent single course window then shows it. No
    // step of the hub creates or opens a window.
    MatchEquivalentCourse();
    UpdateCalendarWndw();
    UpdatePreviewFrom(this);
    UpdateBEDGraph();
}

void VelquinWndw::CalcTreatmentBED() {
    RecalculatePlanCourses();
    // Taken after the course lengths are laid, so the plan end follows this very edit.
    gTreatmentEnd = GetNoonOf(CalcMaxEndDay(-1));
    gTargetAcuteBED = gTotalAcuteBED;
}

void VelquinWndw::UpdateBtns() {
    UpdateAcuteBtns();
    UpdateABMenu();
    UpdateRepopBtns();
    UpdateCourseBtns();
    UpdateUse2ABBtn();
    UpdateUseTangentBtn();
}

void VelquinWndw::UpdateAllTreatment() {
    RegimenClass& course = Slot(std::clamp(gCourseIndex, 0, kPlanSlots - 1));
    UpdateBioModel();
    UpdateLQMode();
    UpdateDoseRxPct();
    UpdateDoseTxPct();
    UpdateRBE();
    UpdateABState();
    UpdateAB();
    UpdateDT();
    UpdateGARatio();
    UpdateName();
    UpdateID();
    UpdateRevision();
    UpdateMisc();
    UpdateSite();
    UpdateGender();
    UpdateDoctorName();
    UpdateResidentName();
    UpdatePlannerName();
    switch (course.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT:
        UpdateCourseEBRTTotalDose();
        UpdateNF();
        UpdateDpF();
        break;
    case CourseType::LDR:
        UpdateCourseLDRTotalDose();
        UpdateNF();
        UpdateDpF();
        UpdateDoseRate();
        UpdateTime();
        break;
    case CourseType::Perm:
        UpdateCoursePermTotalDose();
        UpdateDoseRate();
        break;
    default:
        break;
    }
}

void VelquinWndw::UpdateCalendar() {
    if (!gCalendarChanged) {
        return;
    }
    gCalendarChanged = false;

    // Gaps: days without treatment after the course that precedes each one in time, by the
    // plan's time rules that the evaluation uses too.
    UpdatePlanGaps();

    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        course.endDate = course.numDays > 0 ? DateTime(LastDayOf(course)) : course.startDate;
    }

    // Sequence codes: a course inside another included course's span is concomitant, one that
    // only shares days with others overlapping; spans are closed.
    for (int i = 0; i < kPlanSlots; ++i) {
        RegimenClass& course = Slot(i);
        course.sequence = 0;
        if (!course.include) {
            continue;
        }
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        int count = 0;
        for (int j = 0; j < kPlanSlots; ++j) {
            const RegimenClass& other = Slot(j);
            if (j == i || !other.include) {
                continue;
            }
            const double otherStart = other.startDate.SecondsFrom1970();
            const double otherEnd = other.endDate.SecondsFrom1970();
            if (start < otherStart) {
                if (end >= otherStart) {
                    count += 1;
                }
            } else if (start <= otherEnd) {
                count += end <= otherEnd ? 1000 : 1;
            }
        }
        if (count > 0) {
            course.sequence = count < 1000 ? 1 : 2;
        }
    }
}

double VelquinWndw::CalcMaxEndDay(int course) {
    bool found = false;
    double latest = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        const RegimenClass& c = Slot(slot);
        if (slot == course || !c.include || c.simulation) {
            continue;
        }
        const double last = LastDayOf(c);
        if (!found || last > latest) {
            latest = last;
            found = true;
        }
    }
    if (!found) {
        // A plan with no counted course has no span: it ends where it starts, never in 1970.
        latest = gTreatmentStart.SecondsFrom1970();
    }
    return latest;
}

void VelquinWndw::CalcTotalDays() {
    gPlanDays = 0;
    bool found = false;
    double first = 0;
    double last = 0;
    for (int slot = 0; slot < kPlanSlots; ++slot) {
        RegimenClass& course = Slot(slot);
        course.endDate = DateTime(LastDayOf(course));
        if (!course.include || course.simulation) {
            continue;
        }
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        if (!found) {
            first = start;
            last = end;
            found = true;
        } else {
            first = std::min(first, start);
            last = std::max(last, end);
        }
    }
    if (found) {
        gPlanDays = RoundedDays(last - first + gSecondsPerDay);
    }
}

void VelquinWndw::UpdateCalendarCourse() {
    QWidget* window = WindowRegistry::Existing(AppWindow::Calendar);
    auto* calendar = dynamic_cast<CalendarView*>(window);
    if (!calendar || !window->isVisible()) {
        return;
    }
    gCalendarCoursesChanged = true;
    calendar->BuildCalendarCourseList();
    calendar->UpdateControls();
    calendar->UpdateWindow();
}
