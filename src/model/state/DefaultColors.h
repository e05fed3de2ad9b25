#pragma once

#include "base/Color.h"

#include <array>
#include <cstdint>

// The colours of the course slots 0 to 9: eight course colours, slot 8 white, slot 9 black.
inline constexpr std::array<Color, 10> kCourseColors = {
    Color{255, 255, 224}, Color{216, 255, 216}, Color{192, 224, 255}, Color{255, 224, 224},
    Color{229, 191, 146}, Color{200, 224, 192}, Color{212, 255, 255}, Color{240, 200, 240},
    Color{255, 255, 255}, Color{0, 0, 0}};

// The colour of course slot 0 to 9 (kCourseColors). Throws std::out_of_range for another slot.
Color DefaultCourseColor(int32_t slot);

// The default graph colours: the four curve colours, both grid colours and BED curves 0 to 15.
// Reads the palette; touches neither the course colours nor the curve styles.
void InitDefaultColors();
// Slots 0 to 15 of the BED family back to solid (InitBEDHeavy: not heavy; InitBEDDashed: not
// dashed).
void InitBEDHeavy();
void InitBEDDashed();
