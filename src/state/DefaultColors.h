#pragma once

#include "base/Color.h"

#include <cstdint>

// The named palette, in the order the rest of the start-up relies on.
void InitPalette();
// The program's own colour of course slot 0 to 9: eight course colours, slot 8 white, slot 9
// black. Throws std::out_of_range for another slot.
Color DefaultCourseColor(int32_t slot);
// The eight course colours and slots 0 to 8 of gCourseColors (slot 8 white); slot 9 stays as
// it is (black from the start).
void InitCourseColors();

// The default graph colours: the four curve colours, both grid colours and BED curves 0 to 15.
// Reads the palette; touches neither the course colours nor the curve styles.
void InitDefaultColors();
// Slots 0 to 15 of the BED family back to solid (InitBEDHeavy: not heavy; InitBEDDashed: not
// dashed).
void InitBEDHeavy();
void InitBEDDashed();
