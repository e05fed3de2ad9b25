#pragma once

#include "engine/CourseRules.h"
#include "kit/ModelValues.h"

#include <QColor>
#include <QString>

#include <cstdint>

class RegimenClass;
struct Color;

// Helpers shared by the plan window's course editor.

// A radionuclide's half-life in hours as the course panel shows it, in days or years.
QString HalfLifeText(double hours);
