#pragma once

#include <QFont>

// The plan window's "System" font at a layout size: 12 and 0 (the platform's size) are the
// application font, 10 a step smaller, for lists and small value labels.
QFont PlanFont(int size);
