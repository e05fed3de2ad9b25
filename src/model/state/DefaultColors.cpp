/*
 * Sets the start-up colours and line styles of the graph and hands out the course slots' colours.
 * DefaultCourseColor reads only the constant table and returns a copy. The three Init functions
 * write to the shared gGraph, each to a different field of its curves, so they can run in any
 * order.
 */
#include "state/DefaultColors.h"

#include "base/Palette.h"
#include "state/Globals.h"

#include <array>
#include <cstddef>
#include <stdexcept>

Color DefaultCourseColor(int32_t slot) {
    // Checked before the cast below: -1 as a size_t would become a huge index. With ten table
    // entries, slot 9 passes and slot 10 throws.
    if (slot < 0 || slot >= static_cast<int32_t>(kCourseColors.size())) {
        throw std::out_of_range("course slot out of range");
    }
    return kCourseColors[static_cast<std::size_t>(slot)];
}

void InitDefaultColors() {
    gGraph.acute.colour = palette::kRed;
    gGraph.acute2.colour = palette::kLightRed;
    gGraph.late.colour = palette::kBlue;
    gGraph.late2.colour = palette::kTeal;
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
    // The eleven colours above and this loop together cover slots 0 to 15.
    for (std::size_t i = 11; i <= 15; ++i) {
        gGraph.bed[i].colour = palette::kBlack;
    }
}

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
