#pragma once

#include <QFont>

// The plan window's "System" font at a layout size: 12 and 0 (the platform's size) are the
// application font, 10 a step smaller, for lists and small value labels.
QFont PlanFont(int size);

// A font at a layout size in points, where 12 is the window's own font (PlanFont(0)), upright:
// the texts of the plan and equivalent single course windows keep their place in the fixed
// canvases on any screen.
QFont PlanLayoutFont(qreal points, bool bold = false);
