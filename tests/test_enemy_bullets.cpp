// Enemy bullets: spawners, cancel and lock, the view bounds with bounces and wall bursts, the
// splitting and homing programs, and the pictures each bullet is drawn with.
#include "tests/enemy_engine_fixture.h"

#include <cmath>

#include "platform/screen.h"

namespace {

class EnemyBulletsTest : public EnemyEngineTest {};

TEST_F(EnemyBulletsTest, SpawnersReduceTheAngleAndFollowTheVelocity) {
    struct Case {
        int32_t angle, stored;
    };
    for (const Case c : {Case{-3, 253}, Case{300, 44}, Case{-260, 252}, Case{64, 64}}) {
        InitBullets();
        SpawnBullet(100, 50, 2.0, c.angle, 13, Straight);
        EXPECT_EQ(BulletPool[0].angle, c.stored);
        EXPECT_EQ(BulletPool[0].vx, 2.0 * BulletCos[c.stored]);
        EXPECT_EQ(BulletPool[0].vy, 2.0 * BulletSin[c.stored]);
    }
    SpawnBulletVelocity(10, 20, 4, Fall18, -3.0, 3.0);
    EXPECT_EQ(BulletPool[1].state, BulletLive);
    EXPECT_EQ(BulletPool[1].angle, 96);
    EXPECT_EQ(BulletPool[1].x, 10.0);
    EXPECT_EQ(BulletPool[1].modifier, Fall18);
}

TEST_F(EnemyBulletsTest, AFullPoolOrTheSpawnLockSpawnsNothing) {
    for (int32_t i = 0; i < BulletSlotCount; ++i) SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    EXPECT_EQ(CountBullets(BulletLive), BulletSlotCount);
    BulletPool[7].state = BulletFree;
    BulletSpawnLock = 1;
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    SpawnBulletVelocity(100, 100, 0, Straight, 1.0, 0.0);
    EXPECT_EQ(BulletPool[7].state, BulletFree);
    BulletSpawnLock = 0;
    SpawnBulletVelocity(100, 100, 0, Straight, 1.0, 0.0);
    EXPECT_EQ(BulletPool[7].state, BulletLive);
}

TEST_F(EnemyBulletsTest, CancelPaysThirtyOnlyForBulletsThatHaveFlownAndKeepsTheSlotForTheErase) {
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    UpdateBullets();
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);  // after the update: age 0 at the next one
    BulletCancel = 1;
    UpdateBullets();
    EXPECT_EQ(Score, 30);
    EXPECT_EQ(LiveBulletCount, 2);
    EXPECT_EQ(BulletPool[0].state, BulletErasing);
    EXPECT_EQ(BulletPool[1].state, BulletErasing);
    EXPECT_EQ(BulletPool[1].y, 100.0) << "a cancelled bullet does not move";
    BulletCancel = 0;
    // Erasing slots stay taken: a new bullet finds the next free one.
    for (int32_t frame = 0; frame < 11; ++frame) UpdateBullets();
    EXPECT_EQ(BulletPool[0].state, BulletErasing);
    SpawnBullet(50, 50, 1.0, 0, 0, Straight);
    EXPECT_EQ(BulletPool[2].state, BulletLive);
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].state, BulletFree) << "freed on the 13th update";
    EXPECT_EQ(BulletPool[1].state, BulletFree);
    EXPECT_EQ(Score, 30);
}

TEST_F(EnemyBulletsTest, SplitTwiceMakesTwentyFiveBulletsAndNoneUnderTheLock) {
    SpawnBullet(120, 60, 0.0, 64, 2, SplitTwice);
    for (int32_t frame = 0; frame < 20; ++frame) UpdateBullets();
    // The children are spawned while the parent still holds slot 0, and, lying after it, fly
    // their first frame in the same pass.
    EXPECT_EQ(BulletPool[0].state, BulletFree);
    for (int32_t slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(BulletPool[slot].modifier, SplitOnce);
        EXPECT_EQ(BulletPool[slot].age, 1);
    }
    EXPECT_EQ(CountBullets(BulletLive), 5);
    for (int32_t frame = 0; frame < 19; ++frame) UpdateBullets();
    EXPECT_EQ(CountBullets(BulletLive), 25);
    for (const BulletSlot& b : BulletPool) {
        if (b.state == BulletLive) {
            EXPECT_EQ(b.modifier, Straight);
        }
    }

    InitBullets();
    SpawnBullet(120, 60, 0.0, 64, 2, SplitTwice);
    BulletSpawnLock = 1;
    for (int32_t frame = 0; frame < 20; ++frame) UpdateBullets();
    EXPECT_EQ(CountBullets(BulletLive), 0) << "the parent is still freed at age 20";
    EXPECT_EQ(CountBullets(BulletErasing), 0);
}

TEST_F(EnemyBulletsTest, BulletsOnTheBoundsStayAndOneUnitBeyondAreFreed) {
    ViewX = 16;
    struct Case {
        double x, y;
        bool stays;
    };
    const Case cases[] = {
        {16 - 8, 100, true},  {16 + 216, 100, true}, {100, -8, true},  {100, 248, true},
        {16 - 9, 100, false}, {16 + 217, 100, false}, {100, -9, false}, {100, 249, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        InitBullets();
        SpawnBullet(0, 0, 0.0, 0, 0, Straight);
        BulletPool[0].x = c.x;
        BulletPool[0].y = c.y;
        UpdateBullets();
        EXPECT_EQ(BulletPool[0].state == BulletLive, c.stays);
    }
}

// Where a bullet re-emitted at an edge started: it lies after the leaving bullet's slot, so it
// has already flown one frame in the same pass.
struct Start {
    double x, y;
};
Start SpawnPoint(const BulletSlot& b) { return {b.x - b.vx, b.y - b.vy}; }

TEST_F(EnemyBulletsTest, WallBurstLeavesABounceAndTwoRunnersAlongTheWall) {
    ViewX = 16;
    struct Case {
        int32_t x, y;
        double vx, vy;
        Start bounce, runners;
        int32_t firstAngle;
    };
    // Right side, left side, bottom.
    const Case cases[] = {
        {231, 100, 2.0, 1.0, {231, 102}, {220, 100}, 64},
        {9, 100, -2.0, 1.0, {9, 102}, {20, 100}, 64},
        {100, 247, 1.0, 2.0, {102, 247}, {102, 236}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        InitBullets();
        SpawnBulletVelocity(c.x, c.y, 9, WallBurst, c.vx, c.vy);
        UpdateBullets();
        EXPECT_EQ(BulletPool[0].state, BulletFree);
        const BulletSlot& bounce = BulletPool[1];
        EXPECT_EQ(bounce.state, BulletLive);
        EXPECT_EQ(bounce.graphic, 6);
        EXPECT_EQ(bounce.modifier, Straight);
        EXPECT_DOUBLE_EQ(std::fabs(bounce.vx), 0.6 * std::fabs(c.vx));
        EXPECT_DOUBLE_EQ(std::fabs(bounce.vy), 0.6 * std::fabs(c.vy));
        EXPECT_NEAR(SpawnPoint(bounce).x, c.bounce.x, 1e-9);
        EXPECT_NEAR(SpawnPoint(bounce).y, c.bounce.y, 1e-9);
        for (int32_t slot : {2, 3}) {
            EXPECT_NEAR(SpawnPoint(BulletPool[slot]).x, c.runners.x, 1e-9);
            EXPECT_NEAR(SpawnPoint(BulletPool[slot]).y, c.runners.y, 1e-9);
            EXPECT_EQ(BulletPool[slot].graphic, 4);
        }
        EXPECT_EQ(BulletPool[2].angle, c.firstAngle);
        EXPECT_EQ(BulletPool[3].angle, c.firstAngle + 128);
    }
}

TEST_F(EnemyBulletsTest, ABounceThroughACornerIsReemittedTwiceAndTheSecondCopyKeepsItsOwnSlot) {
    ViewX = 16;
    SpawnBulletVelocity(230, 246, 5, BounceOnce, 3.0, 3.0);
    UpdateBullets();
    // The side bounce went to slot 1 (slot 0 was still the leaving bullet) and, still below
    // the field, left it in its own frame. The bottom bounce took slot 0, freed by then, and
    // outlives the rest of the old bullet's frame.
    EXPECT_EQ(BulletPool[1].state, BulletFree);
    ASSERT_EQ(BulletPool[0].state, BulletLive);
    EXPECT_EQ(BulletPool[0].vx, 3.0);
    EXPECT_EQ(BulletPool[0].vy, -3.0);
    EXPECT_EQ(BulletPool[0].age, 0);
    EXPECT_EQ(BulletPool[0].graphic, 5);
    EXPECT_EQ(BulletPool[0].modifier, Straight);
    EXPECT_EQ(BulletPool[0].x, 236.0);
    EXPECT_EQ(BulletPool[0].y, 246.0);
    UpdateBullets();
    EXPECT_EQ(CountBullets(BulletLive), 0) << "a re-emitted bullet bounces no more";
}

TEST_F(EnemyBulletsTest, HomingTurnsTheShortWayAcrossTheSeam) {
    // target = AngleFromVector(100, 5) = 2; target of (100, -5) = 254.
    struct Case {
        double playerDy;
        int32_t start, after;
    };
    const Case cases[] = {
        {5, 250, 252}, {5, 130, 132}, {5, 129, 127}, {5, 2, 2}, {5, 3, 3}, {5, 4, 2}, {5, 0, 2},
        {-5, 4, 2},    {-5, 252, 254}, {-5, 254, 254}, {-5, 255, 255}, {-5, 0, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " towards dy " << c.playerDy);
        InitBullets();
        SpawnBullet(100, 100, 0.0, c.start, 13, Homing);
        PlaceShip(200, 100 + c.playerDy);
        UpdateBullets();
        EXPECT_EQ(BulletPool[0].angle, c.after);
    }
}

TEST_F(EnemyBulletsTest, AStopSpinAimBulletHaltsSpinsAndLeavesTowardsThePlayer) {
    PlaceShip(120, 200);
    SpawnBullet(120, 100, 3.0, 0, 17, StopSpinAim);
    for (int32_t frame = 0; frame < 27; ++frame) UpdateBullets();
    EXPECT_EQ(BulletPool[0].vx, 0.0);
    PlaceShip(BulletPool[0].x, 200);
    for (int32_t frame = 27; frame < 45; ++frame) UpdateBullets();
    EXPECT_EQ(BulletPool[0].angle, 0) << "16 turns of 32: two whole turns";
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].angle, 64);
    EXPECT_NEAR(BulletPool[0].vy, 2.2, 1e-9);
}

TEST_F(EnemyBulletsTest, EachBulletIsDrawnWithItsTileRotationAndBlend) {
    ViewX = 16;
    struct Case {
        int32_t graphic, angle, state, age, eraseTimer;
        int32_t tile;
        double rotation;
        int32_t blend;
    };
    const Case cases[] = {
        {3, 0, BulletLive, 7, 0, 6, 0, 0},
        {3, 0, BulletLive, 8, 0, 7, 0, 0},
        {11, 0, BulletLive, 0, 0, 22, 0, 2},
        {13, 59, BulletLive, 0, 0, 39, 0, 0},
        {13, 100, BulletLive, 0, 0, 37, 1.570796327, 0},
        {18, 200, BulletLive, 0, 0, 73, 4.712388981, 0},
        {14, 253, BulletLive, 0, 0, 40, 0, 0},
        {0, 0, BulletErasing, 0, 6, 26, 0, 0},
        {1, 0, BulletErasing, 0, 7, 27, 0, 0},
        {9, 0, BulletErasing, 0, 1, 30, 0, 0},
        {14, 0, BulletErasing, 0, 12, 29, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "graphic " << c.graphic << " angle " << c.angle);
        InitBullets();
        UpdateBullets();
        BulletPool[0] = BulletSlot{c.state, c.graphic, c.eraseTimer, Straight, c.age, 60.7, 30.2, 0, 0, 0, c.angle};
        HeadlessClearRecords();
        DrawBullets();
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        const HeadlessDrawCall& call = HeadlessDrawCalls()[0];
        EXPECT_EQ(call.handle, BulletPictures[c.tile]);
        EXPECT_EQ(call.x, 88);
        EXPECT_EQ(call.y, 60);
        EXPECT_EQ(call.angle, c.rotation);
        EXPECT_EQ(call.blendMode, c.blend);
    }
}

TEST_F(EnemyBulletsTest, EveryGraphicFliesEveryProgram) {
    ViewX = 16;
    PlaceShip(120, 220);
    PlayerShip.laserSegments = 16;
    for (int32_t modifier = 0; modifier < BulletModifierCount; ++modifier) {
        SCOPED_TRACE(modifier);
        InitBullets();
        for (int32_t graphic = 0; graphic < BulletGraphicCount; ++graphic) {
            SpawnBullet(20 + graphic * 10, 30 + graphic * 4, 1.0, 40 + graphic * 8, graphic, modifier);
        }
        int32_t most = 0;
        for (int32_t frame = 0; frame < 140; ++frame) {
            UpdateBullets();
            most = LiveBulletCount > most ? LiveBulletCount : most;
            for (const BulletSlot& b : BulletPool) {
                if (b.state != BulletFree) {
                    ASSERT_GE(b.angle, 0);
                    ASSERT_LT(b.angle, 256);
                }
            }
        }
        EXPECT_GT(most, 0);
    }
    InitBullets();
    for (int32_t graphic = 0; graphic < BulletGraphicCount; ++graphic) {
        for (int32_t k = 0; k < 8; ++k) {
            SpawnBullet(28 + graphic * 10, 20 + k * 26, 0.0, k * 32 + graphic, graphic, Straight);
        }
    }
    UpdateBullets();
    ScreenClear();
    HeadlessClearRecords();
    DrawBullets();
    EXPECT_EQ(HeadlessDrawCalls().size(), static_cast<size_t>(BulletGraphicCount * 8));
    HarnessScreenshot("bullets");
}

}  // namespace
