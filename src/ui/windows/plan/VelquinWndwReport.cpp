// The plan window's printed document and export: the plan report lays itself out, the window
// only hands it the page the print driver or the preview asks for.
#include "plan/VelquinWndw.h"

#include "plan/BEDTableExport.h"
#include "plan/CompareCoursesReport.h"
#include "plan/PlanReport.h"

int32_t VelquinWndw::CountPages() {
    return PlanReport::CountPages();
}

void VelquinWndw::DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                           int64_t page, int64_t pageCount) {
    PlanReport::DrawPage(g, left, top, width, height, page, pageCount);
}

int32_t VelquinWndw::CountCCPages() {
    return CompareCoursesReport::CountPages();
}

void VelquinWndw::DrawCCPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                             int64_t page, int64_t pageCount) {
    CompareCoursesReport::DrawPage(g, left, top, width, height, page, pageCount);
}

void VelquinWndw::DoExport() {
    DoExportBEDTable();
}
