/*
 * Works out the pixel positions of a clock face's hands, symbols and second line from a canvas
 * size and a time, without drawing. Compute turns the time into angles clockwise from twelve, then
 * projects lengths taken from the canvas width around one centre.
 */
#include "app/ClockGeometry.h"

#include <cmath>

namespace {

int Nearest(double x) {
    return static_cast<int>(std::lround(x));
}

int Trunc(double x) {
    return static_cast<int>(std::trunc(x));
}

// The corners lie one pixel to either side of the hand's axis, from the tip to 0.3 of the length
// behind the centre. Length 100 at angle 0 gives (cx+1, cy-100), (cx+1, cy+30), (cx-1, cy+30) and
// (cx-1, cy-100).
ClockGeometry::Hand MakeHand(int cx, int cy, double length, double angle) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    return {{{cx + Nearest(length * s + c), cy - Nearest(length * c - s)},
             {cx + Nearest(-0.3 * length * s + c), cy - Nearest(-0.3 * length * c - s)},
             {cx + Nearest(-0.3 * length * s - c), cy - Nearest(-0.3 * length * c + s)},
             {cx + Nearest(length * s - c), cy - Nearest(length * c + s)}}};
}

} // namespace

ClockGeometry ClockGeometry::Compute(int width, int height, int hour, int minute, int second) {
    if (hour > 12) {
        hour -= 12;
    }
    const double w = width;
    ClockGeometry g;
    g.centreX = Trunc(w * 0.5);
    g.centreY = Trunc(height * 0.5 - 1);
    const double hourLength = w * 0.5 - 46;
    const double minuteLength = w * 0.5 - 30;
    const double secondLength = w * 0.5 - 16;
    const double betaRadius = w * 0.5 - 36;
    const double alphaRadius = w * 0.5 - 13;

    // At 3:59 this is 119.5 degrees, cut to 119.
    const double hourAngle = Trunc((hour + minute / 60.0) * 30) * kDegToRad;
    const double minuteAngle = 6 * minute * kDegToRad;
    const double secondAngle = 6 * second * kDegToRad;

    g.hourHand = MakeHand(g.centreX, g.centreY, hourLength, hourAngle);
    g.minuteHand = MakeHand(g.centreX, g.centreY, minuteLength, minuteAngle);
    // Taking 10, half a symbol's side, off both coordinates centres the symbol on its radius.
    g.betaCorner = {g.centreX + Trunc(betaRadius * std::sin(hourAngle)) - 10,
                    g.centreY - Trunc(betaRadius * std::cos(hourAngle)) - 10};
    g.alphaCorner = {g.centreX + Trunc(alphaRadius * std::sin(minuteAngle)) - 10,
                     g.centreY - Trunc(alphaRadius * std::cos(minuteAngle)) - 10};
    g.secondFrom = {g.centreX + Trunc(-0.25 * secondLength * std::sin(secondAngle)),
                    g.centreY - Trunc(-0.25 * secondLength * std::cos(secondAngle))};
    g.secondTo = {g.centreX + Trunc(secondLength * std::sin(secondAngle)),
                  g.centreY - Trunc(secondLength * std::cos(secondAngle))};
    return g;
}
