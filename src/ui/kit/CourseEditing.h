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

// A radionuclide's half-life in hours as the course panel shows it, in days or years.
QString HalfLifeText(double hours);
