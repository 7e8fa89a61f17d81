// Directions: AngleFromVector and the two pairs of angle tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/angles.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"

namespace {

// Angles count 256 steps to a turn, clockwise with y pointing down: (0, 5) gives 64, a quarter
// turn, and (10, 10) gives 32; a zero vector gives 192, the same as straight up.
TEST(AngleFromVector, MeetsEveryListedCase) {
    struct Case {
        double dx, dy;
        int32_t angle;
    };
    const Case cases[] = {
        {3, 0, 0},         {-3, 0, 128},     {0, 5, 64},       {0, -5, 192},    {0, 0, 192},
        {0.9, 0.1, 64},    {-0.5, -0.1, 192}, {10, 10, 32},    {-10, 10, 96},   {-10, -10, 160},
        {10, -10, 224},    {1, -100, 192},   {1, 100, 64},     {5, -0.01, 0},   {-1.5, 0.2, 123},
        {1, 3.5, 53},      {1, 4.0, 54},     {1, 3.4484, 53},  {-2, -1, 147},   {1, -81.483, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(AngleFromVector(c.dx, c.dy), c.angle);
    }
}

TEST(AngleFromVector, FindsEveryStepOfTheTurnFromItsOwnDirection) {
    double cosTable[AngleSteps];
    double sinTable[AngleSteps];
    FillAngleTables(cosTable, sinTable);
    for (int32_t k = 0; k < AngleSteps; ++k) {
        SCOPED_TRACE(k);
        // Each step's own cosine and sine, scaled alike, must lead back to that step, so the
        // tables and the lookup agree across the whole turn.
        EXPECT_EQ(AngleFromVector(1000 * cosTable[k], 1000 * sinTable[k]), k);
    }
}

TEST(AngleFromVector, ThresholdsRiseStrictlyAndARatioOnAThresholdTakesTheHigherStep) {
    for (int32_t k = 1; k < TangentThresholdCount; ++k) EXPECT_LT(TangentThresholds[k - 1], TangentThresholds[k]);
    // A ratio exactly equal to threshold 20 lands on step 21, so each threshold is the lower edge
    // of the step above it.
    EXPECT_EQ(AngleFromVector(10000, 10000 * TangentThresholds[20]), 21);
}

TEST(AngleTables, BothPairsHoldTheSameBitsWithThePiOfTheGame) {
    InitBullets();
    InitEnemies();
    // memcmp demands identical bits rather than near values, so both pairs must come out of the
    // same arithmetic.
    EXPECT_EQ(std::memcmp(BulletCos, EnemyCos, sizeof BulletCos), 0);
    EXPECT_EQ(std::memcmp(BulletSin, EnemySin, sizeof BulletSin), 0);
    // pi as 3.141592654 leaves the quarter turns a hair off zero.
    EXPECT_NE(BulletCos[64], 0.0);
    EXPECT_NEAR(BulletCos[64], -2.05e-10, 0.01e-10);
    EXPECT_NEAR(BulletCos[192], 6.15e-10, 0.01e-10);
    EXPECT_NEAR(BulletSin[128], -4.1e-10, 0.01e-10);
    EXPECT_EQ(BulletCos[0], 1.0);
}

TEST(ReduceAngle, WrapsEitherWayIntoOneTurn) {
    // -3 becomes 253 by adding one turn of 256; -260 needs two turns to reach 252, and 300 drops
    // one to reach 44.
    EXPECT_EQ(ReduceAngle(-3), 253);
    EXPECT_EQ(ReduceAngle(300), 44);
    EXPECT_EQ(ReduceAngle(-260), 252);
    EXPECT_EQ(ReduceAngle(256), 0);
    EXPECT_EQ(ReduceAngle(255), 255);
}

}  // namespace
