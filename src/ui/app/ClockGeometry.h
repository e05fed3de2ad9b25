#pragma once

#include <array>

// Where the About window's clock draws its hands and symbols on a canvas of width x height for a
// local time (hour 0 to 23). The hour hand turns in whole degrees; hours above 12 count from 1.
struct ClockGeometry {
    // 3.14159 / 180, as the clock has always turned its hands.
    static constexpr double kDegToRad = 3.14159 / 180;

    struct Point {
        int x = 0;
        int y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    using Hand = std::array<Point, 4>;

    int centreX = 0;
    int centreY = 0;
    Hand hourHand;
    Hand minuteHand;
    // Top-left corners of the 20 x 20 symbols riding beyond the hands' tips.
    Point betaCorner;
    Point alphaCorner;
    Point secondFrom;
    Point secondTo;

    static ClockGeometry Compute(int width, int height, int hour, int minute, int second);
};
