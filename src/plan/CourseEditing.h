#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

class RegimenClass;
struct Color;

// Helpers shared by the plan window's course editor.

// The plan's course slots that the editor can make active.
inline constexpr int kPlanCourseSlots = 8;
// The most fractions a course field accepts: the arrows' bound, and well within what the
// fraction scheduler lays on dates, so the course's days (and its repopulation) stay right.
inline constexpr int32_t kMaxFractions = 999;

// The active course's slot, 0 when gCourseIndex holds no slot (a damaged document).
int ActiveCourseSlot();
// The course at ActiveCourseSlot() in gCourses.
RegimenClass& ActiveCourse();

QColor ToQColor(const Color& color);
// A radionuclide's half-life in hours as the course panel shows it, in days or years.
QString HalfLifeText(double hours);
// Total dose of a permanent implant, cGy: 1.44 x dose rate x half-life in hours.
double PermTotalDose(const RegimenClass& course);
