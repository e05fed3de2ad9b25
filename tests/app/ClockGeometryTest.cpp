/*
 * Pins the pixel coordinates that ClockGeometry::Compute returns for a 128 by 128 face at chosen
 * times. Midnight gives the unrotated layout; the other tests check turned hands against it or
 * against fixed points.
 */
#include "app/ClockGeometry.h"

#include <gtest/gtest.h>

namespace {

using Point = ClockGeometry::Point;
using Hand = ClockGeometry::Hand;

class ClockGeometryTest : public ::testing::Test {};

// 3.14159 / 180 = 0.0174532777...
TEST_F(ClockGeometryTest, TurnsByTheProgramsDegree) {
    // A fuller pi would give 0.01745329 and fail here.
    EXPECT_DOUBLE_EQ(ClockGeometry::kDegToRad, 0.017453277777777776);
}

TEST_F(ClockGeometryTest, AtMidnightEveryHandPointsStraightUp) {
    const ClockGeometry g = ClockGeometry::Compute(128, 128, 0, 0, 0);
    EXPECT_EQ(g.centreX, 64);
    EXPECT_EQ(g.centreY, 63);
    // Corners run tip right, tail right, tail left, tip left: 18 pixels above the centre, 5 below,
    // 1 to each side.
    EXPECT_EQ(g.hourHand, (Hand{{{65, 45}, {65, 68}, {63, 68}, {63, 45}}}));
    EXPECT_EQ(g.minuteHand, (Hand{{{65, 29}, {65, 73}, {63, 73}, {63, 29}}}));
    EXPECT_EQ(g.betaCorner, (Point{54, 25}));
    EXPECT_EQ(g.alphaCorner, (Point{54, 2}));
    EXPECT_EQ(g.secondFrom, (Point{64, 75}));
    EXPECT_EQ(g.secondTo, (Point{64, 15}));
}

TEST_F(ClockGeometryTest, AtNoonTheShortFullTurnMovesOnlyTheBeta) {
    const ClockGeometry midnight = ClockGeometry::Compute(128, 128, 0, 0, 0);
    const ClockGeometry noon = ClockGeometry::Compute(128, 128, 12, 0, 0);
    EXPECT_EQ(noon.hourHand, midnight.hourHand);
    EXPECT_EQ(noon.minuteHand, midnight.minuteHand);
    EXPECT_EQ(noon.betaCorner, (Point{54, 26}));
}

TEST_F(ClockGeometryTest, AfternoonHoursCountFromOne) {
    const ClockGeometry g = ClockGeometry::Compute(128, 128, 13, 45, 30);
    // Hour 13 counts as 1, so 13:45 is 1.75 * 30 = 52.5 degrees.
    EXPECT_EQ(g.hourHand, (Hand{{{79, 53}, {60, 67}, {59, 66}, {78, 51}}}));
    // Half a turn leaves the ends 11 above and 47 below the centre, against 12 and 48 at midnight.
    EXPECT_EQ(g.secondFrom, (Point{64, 52}));
    EXPECT_EQ(g.secondTo, (Point{64, 110}));
    // The minute hand at 270 degrees points left.
    EXPECT_LT(g.minuteHand[0].x, g.centreX - 30);
}

TEST_F(ClockGeometryTest, HalfPastTwelvePointsLikeHalfPastZero) {
    const ClockGeometry late = ClockGeometry::Compute(128, 128, 12, 30, 0);
    const ClockGeometry early = ClockGeometry::Compute(128, 128, 0, 30, 0);
    for (int i = 0; i < 4; ++i) {
        // 375 and 15 degrees may differ by a pixel, since 360 short degrees are not quite a full
        // turn.
        EXPECT_NEAR(late.hourHand[i].x, early.hourHand[i].x, 1);
        EXPECT_NEAR(late.hourHand[i].y, early.hourHand[i].y, 1);
    }
}

} // namespace
