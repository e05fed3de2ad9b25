#pragma once

#include "engine/CourseRules.h"
#include "kit/ModelValues.h"

#include <QColor>
#include <QString>

#include <cstdint>

class RegimenClass;
struct Color;

// The course helpers of the windows that edit courses (the plan window's course editor, the
// equivalent single course window), on the program-wide plan; defined here, in the kit.

// The plan's course slots that the editor can make active.
inline constexpr int kPlanCourseSlots = 8;

// The active course's slot, 0 when gCourseIndex holds no slot (a damaged document).
int ActiveCourseSlot();
// The course at ActiveCourseSlot() in gCourses.
RegimenClass& ActiveCourse();

// A radionuclide's half-life in hours as the course panel shows it, in days or years.
QString HalfLifeText(double hours);
