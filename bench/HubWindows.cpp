/*
 * Sets up the windows for benchmarks: a plan window over freshly initialised globals, then the
 * others laid out around it without overlap. FreshPlanWindow() comes first, with withDatabase
 * true, because ShowEveryWindowBeside() installs no factory for the plan or database window.
 */
#include "HubWindows.h"

#include "BenchApp.h"

#include "calendar/CalendarWndw.h"
#include "database/PatientDatabaseWndw.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace bench {

void Place(QWidget* window, int left, int top) {
    window->move(left, top);
    window->show();
}

VelquinWndw* FreshPlanWindow(int includedCourses, bool withDatabase, int firstCourseFractions) {
    App();
    InitGlobals();
    WindowRegistry::Reset();
    VelquinWndw::InstallFactory();
    VelquinWndw* window = VelquinWndw::Instance();
    if (withDatabase) {
        PatientDatabaseWndw::InstallFactory();
        Place(PatientDatabaseWndw::Instance(), 0, 900);
    }
    const double firstStart = MakeDate(2025, 1, 6).SecondsFrom1970();
    for (int slot = 0; slot < includedCourses; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        // The first six modalities repeat, so slot 7 takes entry 1; starts are two weeks apart, so
        // slot 2 starts on 3 February 2025.
        course.type = kCourseModalities[static_cast<std::size_t>(slot % 6)].type;
        course.startDate = GetNoonOf(firstStart + slot * 14 * kSecondsPerDay);
    }
    // Applies to the first course alone, even when includedCourses is 0, and is set before the
    // window's update calls below.
    gPlan.courses[0].numFractions = firstCourseFractions;
    window->InitCourseList();
    window->UpdateAllTreatment();
    window->HandleTRChanged();
    Place(window, 0, 0);
    return window;
}

bool ShowEveryWindowBeside(benchmark::State& state) {
    PlotWndw::InstallFactory();
    ESCWndw::InstallFactory();
    CalendarWndw::InstallFactory();
    gGraph.plotType = 0;
    QWidget* plan = VelquinWndw::Instance();
    QWidget* database = PatientDatabaseWndw::Instance();
    QWidget* plot = PlotWndw::Instance();
    QWidget* esc = ESCWndw::Instance();
    QWidget* calendar = CalendarWndw::Instance();
    // The frames' sizes are known once shown.
    for (QWidget* window : {plot, esc, calendar}) {
        window->show();
    }
    PaintPending();
    constexpr int kGap = 8;
    // bottom() is the last row inside the frame: a plan frame 600 high at 0 ends at 599, which
    // puts the database at 607.
    Place(database, 0, plan->frameGeometry().bottom() + kGap);
    PaintPending();
    // Measured after the database has moved; the wider of the two sets the column where the plot
    // and the calendar start.
    const int right = std::max(plan->frameGeometry().right(), database->frameGeometry().right());
    Place(plot, right + kGap, 0);
    Place(esc, plot->frameGeometry().right() + kGap, 0);
    Place(calendar, right + kGap,
          std::max(plot->frameGeometry().bottom(), esc->frameGeometry().bottom()) + kGap);
    PaintPending();
    const std::vector<QWidget*> windows = {plan, database, plot, esc, calendar};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        for (std::size_t j = i + 1; j < windows.size(); ++j) {
            // Checks the frames as they ended up, each pair once, since a window manager need not
            // honour the positions asked for.
            if (windows[i]->frameGeometry().intersects(windows[j]->frameGeometry())) {
                state.SkipWithError("two windows overlap: not every paint would be seen");
                // SkipWithError does not leave the benchmark function, so the caller must return
                // on false.
                return false;
            }
        }
    }
    return true;
}

} // namespace bench
