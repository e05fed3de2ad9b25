// The plan window's own operations. The recalculation, the course editor, the plan document
// commands and the reports give them their work; until then each leaves the window as it is.
#include "plan/VelquinWndw.h"

#include "kit/PlanCanvas.h"
#include "menus/VelquinMenuBar.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "state/VelquinClass.h"

#include <QComboBox>
#include <QPainter>

bool VelquinWndw::_FileExport_Action() {
    DoExport();
    return true;
}

// The course clipboard entries of the Edit menu name the active course; Paste Course needs a
// course in the clipboard. Written anew at every preparation of the menus.
void VelquinWndw::EnableMenuItems() {
    VelquinMenuBar::Instance().UpdateCourseItems(gPlan.ActiveSlot(), gCourseClipboardFull);
}
