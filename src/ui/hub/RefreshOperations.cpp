#include "hub/RefreshOperations.h"

#include "hub/CalendarView.h"
#include "hub/PlotView.h"
#include "hub/PreviewView.h"
#include "hub/WindowRegistry.h"
#include "state/Globals.h"
#include "state/WindowCodes.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

// A window that was never created is not visible; asking never creates it.
QWidget* VisibleWindow(AppWindow kind) {
    return WindowRegistry::IsVisible(kind) ? WindowRegistry::Existing(kind) : nullptr;
}

// The very instance of that kind, not merely a window like it; never matches when either
// side is missing, and never creates the instance to compare with.
bool IsInstanceOf(QWidget* source, AppWindow kind) {
    QWidget* instance = WindowRegistry::Existing(kind);
    return source && instance && source == instance;
}

} // namespace

void UpdatePreviewFrom(QWidget* source) {
    QWidget* preview = VisibleWindow(AppWindow::Preview);
    if (!preview) {
        return;
    }
    bool concerned = true;
    if (gPreviewSource == kDocumentPatientDatabase) {
        concerned = IsInstanceOf(source, AppWindow::PatientDatabase);
    } else if (gPreviewSource == kDocumentGraphs) {
        concerned = IsInstanceOf(source, AppWindow::Plot);
    }
    if (!concerned) {
        return;
    }
    if (auto* view = dynamic_cast<PreviewView*>(preview)) {
        view->Validate();
    }
    preview->update();
}

void UpdateBEDGraph() {
    QWidget* window = VisibleWindow(AppWindow::Plot);
    auto* plot = dynamic_cast<PlotView*>(window);
    if (!plot) {
        return;
    }
    plot->UpdateMenu();
    plot->UpdatePlots();
}

void UpdateCalendarWndw() {
    QWidget* window = VisibleWindow(AppWindow::Calendar);
    auto* calendar = dynamic_cast<CalendarView*>(window);
    if (!calendar) {
        return;
    }
    gCalendarCoursesChanged = true;
    calendar->BuildCalendarCourseList();
    calendar->UpdateControls();
    calendar->UpdateMenus();
    calendar->UpdateWindow();
}

void SetSelectedButtonBold(QAbstractButton* button, int32_t index) {
    if (!button) {
        return;
    }
    const bool bold = button->font().bold();
    const bool selected = index == gPlan.ActiveSlot();
    if (bold == selected) {
        return;
    }
    QFont font = button->font();
    font.setBold(selected);
    button->setFont(font);
}
