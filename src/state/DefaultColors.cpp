/*
 * Fills the program-wide palette, the course colours and the graph's curve colours and styles with
 * their defaults. InitPalette has to run before InitCourseColors and InitDefaultColors, since both
 * take colours from it. DefaultCourseColor reads a constant table instead and may be called at any
 * time.
 */
#include "state/DefaultColors.h"

#include "state/Globals.h"

#include <array>
#include <cstddef>
#include <stdexcept>

void InitPalette() {
    gBlack = Color{0, 0, 0};
    gNearBlack = Color{4, 4, 4};
    gDarkGray = Color{64, 64, 64};
    gDarkRed = Color{128, 0, 0};
    gDarkGreen = Color{0, 128, 0};
    gNavy = Color{0, 0, 128};
    gGray = Color{128, 128, 128};
    gSilver = Color{192, 192, 192};
    gGray224 = Color{224, 224, 224};
    gGray244 = Color{244, 244, 244};
    gWhite = Color{255, 255, 255};
    // gRed and gBlue carry 64 in their other two channels; full red is gPureRed.
    gRed = Color{255, 64, 64};
    gLightRed = Color{255, 128, 128};
    gTeal = Color{156, 226, 209};
    gBlue = Color{64, 64, 255};
    gOrange = Color{255, 175, 32};
    gSteelBlue = Color{79, 129, 203};
    gLightSteelBlue = Color{157, 178, 226};
    gPureRed = Color{255, 0, 0};
    gPureOrange = Color{255, 127, 0};
    gYellow = Color{255, 255, 0};
    gLightGreen = Color{128, 255, 128};
    gCyan = Color{0, 255, 255};
    gSkyBlue = Color{96, 150, 255};
    gTan = Color{229, 191, 146};
}

namespace {

// The position is the slot number, so moving an entry recolours courses. Slot 4 has the same
// numbers as gTan but is not tied to it.
constexpr std::array<Color, 10> kCourseColors = {
    Color{255, 255, 224}, Color{216, 255, 216}, Color{192, 224, 255}, Color{255, 224, 224},
    Color{229, 191, 146}, Color{200, 224, 192}, Color{212, 255, 255}, Color{240, 200, 240},
    Color{255, 255, 255}, Color{0, 0, 0}};

} // namespace

Color DefaultCourseColor(int32_t slot) {
    // The sign is tested before the cast to std::size_t, which would turn -1 into a huge index.
    if (slot < 0 || slot >= static_cast<int32_t>(kCourseColors.size())) {
        throw std::out_of_range("course slot out of range");
    }
    return kCourseColors[static_cast<std::size_t>(slot)];
}

void InitCourseColors() {
    for (std::size_t slot = 0; slot < 8; ++slot) {
        gCourseColors[slot] = kCourseColors[slot];
    }
    // Taken from the palette, not from the table, although both hold white.
    gCourseColors[8] = gWhite;
}

void InitDefaultColors() {
    // The four curve colours follow the palette, while the grids and BED curves 0 to 10 have
    // numbers of their own: changing gRed alters acute but not bed[0], which also starts at 255,
    // 64, 64.
    gGraph.acute.colour = gRed;
    gGraph.acute2.colour = gLightRed;
    gGraph.late.colour = gBlue;
    gGraph.late2.colour = gTeal;
    gGraph.gridColour = Color{224, 224, 224};
    gGraph.minorGridColour = Color{244, 244, 244};

    gGraph.bed[0].colour = Color{255, 64, 64};
    gGraph.bed[1].colour = Color{128, 16, 16};
    gGraph.bed[2].colour = Color{255, 127, 0};
    gGraph.bed[3].colour = Color{128, 64, 0};
    gGraph.bed[4].colour = Color{64, 255, 64};
    gGraph.bed[5].colour = Color{32, 128, 32};
    gGraph.bed[6].colour = Color{0, 255, 255};
    gGraph.bed[7].colour = Color{96, 150, 255};
    gGraph.bed[8].colour = Color{255, 128, 255};
    gGraph.bed[9].colour = Color{64, 16, 128};
    gGraph.bed[10].colour = Color{255, 175, 32};
    for (std::size_t i = 11; i <= 15; ++i) {
        gGraph.bed[i].colour = gBlack;
    }
}

// Writes the heavy flag alone, so colours and dashes survive.
void InitBEDHeavy() {
    for (std::size_t i = 0; i <= 15; ++i) {
        gGraph.bed[i].heavy = false;
    }
}

void InitBEDDashed() {
    for (std::size_t i = 0; i <= 15; ++i) {
        gGraph.bed[i].dashed = false;
    }
}
