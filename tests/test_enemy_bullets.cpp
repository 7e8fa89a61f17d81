// Enemy bullets: spawners, cancel and lock, the view bounds with bounces and wall bursts, the
// splitting and homing programs, and the pictures each bullet is drawn with.
#include "tests/enemy_engine_fixture.h"

#include <cmath>
#include <vector>

#include "platform/screen.h"

namespace {

// Adds nothing to the engine fixture, so each test starts from the fixture's state; tests that
// loop over cases call InitBullets at the top of each pass to get an empty pool.
class EnemyBulletsTest : public EnemyEngineTest {};

TEST_F(EnemyBulletsTest, SpawnersReduceTheAngleAndFollowTheVelocity) {
    struct Case {
        int32_t angle, stored;
    };
    // Angles reduce into 0..255: −3 + 256 = 253, 300 − 256 = 44, −260 + 512 = 252, and 64 stays.
    // The velocity must come from the table entry at the reduced angle, so a missed reduction
    // would read the wrong entry.
    for (const Case c : {Case{-3, 253}, Case{300, 44}, Case{-260, 252}, Case{64, 64}}) {
        InitBullets();
        SpawnBullet(100, 50, 2.0, c.angle, 13, Straight);
        EXPECT_EQ(BulletPool[0].angle, c.stored);
        EXPECT_EQ(BulletPool[0].vx, 2.0 * BulletCos[c.stored]);
        EXPECT_EQ(BulletPool[0].vy, 2.0 * BulletSin[c.stored]);
    }
    // The velocity spawner derives the angle from (vx, vy). Here (−3, 3) points down and left,
    // three eighths of a 256-step turn, which is 96. It lands in slot 1 because slot 0 still holds
    // the last loop case's bullet.
    SpawnBulletVelocity(10, 20, 4, Fall18, -3.0, 3.0);
    EXPECT_EQ(BulletPool[1].state, BulletLive);
    EXPECT_EQ(BulletPool[1].angle, 96);
    EXPECT_EQ(BulletPool[1].x, 10.0);
    EXPECT_EQ(BulletPool[1].modifier, Fall18);
}

// Fills the pool, then frees only slot 7. While BulletSpawnLock is set, both spawners leave slot 7
// empty; once the lock is cleared, the velocity spawner takes it.
TEST_F(EnemyBulletsTest, AFullPoolOrTheSpawnLockSpawnsNothing) {
    for (int32_t i = 0; i < BulletSlotCount; ++i) SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    EXPECT_EQ(CountBullets(BulletLive), BulletSlotCount);
    SetBulletState(7, BulletFree);
    BulletSpawnLock = 1;
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    SpawnBulletVelocity(100, 100, 0, Straight, 1.0, 0.0);
    EXPECT_EQ(BulletPool[7].state, BulletFree);
    BulletSpawnLock = 0;
    SpawnBulletVelocity(100, 100, 0, Straight, 1.0, 0.0);
    EXPECT_EQ(BulletPool[7].state, BulletLive);
}

TEST_F(EnemyBulletsTest, ASpawnTakesTheLowestFreeSlotAcrossTheWholePool) {
    for (int32_t i = 0; i < BulletSlotCount; ++i) SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    // Slots are freed out of order, yet the spawns below must fill them in ascending order, 63
    // first and 255 last.
    for (int32_t slot : {255, 200, 64, 63, 130}) SetBulletState(slot, BulletFree);
    int32_t live = BulletSlotCount - 5;
    for (int32_t expected : {63, 64, 130, 200, 255}) {
        SpawnBullet(100, 100, 1.0, 64, 0, Straight);
        EXPECT_EQ(BulletPool[expected].state, BulletLive) << "slot " << expected;
        EXPECT_EQ(CountBullets(BulletLive), ++live);
    }
    // With every slot taken again, one more spawn must change nothing.
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    EXPECT_EQ(CountBullets(BulletLive), BulletSlotCount);
}

TEST_F(EnemyBulletsTest, CancelPaysThirtyOnlyForBulletsThatHaveFlownAndKeepsTheSlotForTheErase) {
    // The first bullet is updated once before the second exists, so only it has flown when the
    // cancel runs. That makes the expected score 30, not 60.
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);
    UpdateBullets();
    SpawnBullet(100, 100, 1.0, 64, 0, Straight);  // after the update: age 0 at the next one
    BulletCancel = 1;
    UpdateBullets();
    EXPECT_EQ(Score, 30);
    // Erasing slots still count in LiveBulletCount.
    EXPECT_EQ(LiveBulletCount, 2);
    EXPECT_EQ(BulletPool[0].state, BulletErasing);
    EXPECT_EQ(BulletPool[1].state, BulletErasing);
    EXPECT_EQ(BulletPool[1].y, 100.0) << "a cancelled bullet does not move";
    BulletCancel = 0;
    // Erasing slots stay taken: a new bullet finds the next free one.
    for (int32_t frame = 0; frame < 11; ++frame) UpdateBullets();
    // Eleven more updates plus the cancelling one make twelve, and slot 0 is still erasing, so the
    // next spawn must skip to slot 2.
    EXPECT_EQ(BulletPool[0].state, BulletErasing);
    SpawnBullet(50, 50, 1.0, 0, 0, Straight);
    EXPECT_EQ(BulletPool[2].state, BulletLive);
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].state, BulletFree) << "freed on the 13th update";
    EXPECT_EQ(BulletPool[1].state, BulletFree);
    // Erasing and freeing pay nothing further.
    EXPECT_EQ(Score, 30);
}

TEST_F(EnemyBulletsTest, SplitTwiceMakesTwentyFiveBulletsAndNoneUnderTheLock) {
    // Speed 0 keeps the parent in place. At age 20 it frees itself and spawns five SplitOnce
    // children.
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
    // The children are already age 1, so 19 more frames bring them to age 20. Each then splits
    // into five Straight bullets and frees itself: 5 × 5 = 25.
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
    // Under the lock the split still frees the parent, but it spawns no children and leaves no
    // erasing slot.
    for (int32_t frame = 0; frame < 20; ++frame) UpdateBullets();
    EXPECT_EQ(CountBullets(BulletLive), 0) << "the parent is still freed at age 20";
    EXPECT_EQ(CountBullets(BulletErasing), 0);
}

TEST_F(EnemyBulletsTest, BulletsOnTheBoundsStayAndOneUnitBeyondAreFreed) {
    // With ViewX 16 the kept box is x from 8 to 232 and y from −8 to 248, both ends included. One
    // unit past any edge frees the bullet.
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
        // Speed 0 means the update does not move the bullet, so the position written next is the
        // one tested against the bounds.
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
// Steps back one velocity to undo the frame a re-emitted bullet has already flown in the same
// pass.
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
        // Magnitudes are compared because the component that crossed the wall changes sign. The
        // bounce keeps 0.6 of each component.
        EXPECT_DOUBLE_EQ(std::fabs(bounce.vx), 0.6 * std::fabs(c.vx));
        EXPECT_DOUBLE_EQ(std::fabs(bounce.vy), 0.6 * std::fabs(c.vy));
        EXPECT_NEAR(SpawnPoint(bounce).x, c.bounce.x, 1e-9);
        EXPECT_NEAR(SpawnPoint(bounce).y, c.bounce.y, 1e-9);
        for (int32_t slot : {2, 3}) {
            EXPECT_NEAR(SpawnPoint(BulletPool[slot]).x, c.runners.x, 1e-9);
            EXPECT_NEAR(SpawnPoint(BulletPool[slot]).y, c.runners.y, 1e-9);
            EXPECT_EQ(BulletPool[slot].graphic, 4);
        }
        // Runners leave in opposite directions along the wall, 128 steps apart. Angle 64 runs down
        // the side walls and angle 0 runs along the bottom.
        EXPECT_EQ(BulletPool[2].angle, c.firstAngle);
        EXPECT_EQ(BulletPool[3].angle, c.firstAngle + 128);
    }
}

TEST_F(EnemyBulletsTest, ABounceThroughACornerIsReemittedTwiceAndTheSecondCopyKeepsItsOwnSlot) {
    ViewX = 16;
    // From (230, 246) the move of (3, 3) reaches (233, 249), which is past both x 232 and y 248.
    // One bullet therefore crosses two edges in a single frame.
    SpawnBulletVelocity(230, 246, 5, BounceOnce, 3.0, 3.0);
    UpdateBullets();
    // The side bounce went to slot 1 (slot 0 was still the leaving bullet) and, still below
    // the field, left it in its own frame. The bottom bounce took slot 0, freed by then, and
    // outlives the rest of the old bullet's frame.
    EXPECT_EQ(BulletPool[1].state, BulletFree);
    ASSERT_EQ(BulletPool[0].state, BulletLive);
    // The bottom bounce flips only vy. Its x of 236 lies beyond the right bound, which is why the
    // next update frees it.
    EXPECT_EQ(BulletPool[0].vx, 3.0);
    EXPECT_EQ(BulletPool[0].vy, -3.0);
    EXPECT_EQ(BulletPool[0].age, 0);
    EXPECT_EQ(BulletPool[0].graphic, 5);
    EXPECT_EQ(BulletPool[0].modifier, Straight);
    EXPECT_EQ(BulletPool[0].x, 236.0);
    EXPECT_EQ(BulletPool[0].y, 246.0);
    UpdateBullets();
    // The next move takes x to 239. Being Straight, the bullet is freed rather than bounced again.
    EXPECT_EQ(CountBullets(BulletLive), 0) << "a re-emitted bullet bounces no more";
}

TEST_F(EnemyBulletsTest, HomingTurnsTheShortWayAcrossTheSeam) {
    // target = AngleFromVector(100, 5) = 2; target of (100, -5) = 254.
    struct Case {
        double playerDy;
        int32_t start, after;
    };
    // Each case turns 2 steps toward the target by the shorter way: 250 → 252 crosses the seam at
    // 0. A bullet 1 step off stays put (3 stays 3, 255 stays 255). At 130 the two ways are equal
    // (128 each) and it turns up; at 129 it turns down.
    const Case cases[] = {
        {5, 250, 252}, {5, 130, 132}, {5, 129, 127}, {5, 2, 2}, {5, 3, 3}, {5, 4, 2}, {5, 0, 2},
        {-5, 4, 2},    {-5, 252, 254}, {-5, 254, 254}, {-5, 255, 255}, {-5, 0, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " towards dy " << c.playerDy);
        InitBullets();
        // Speed 0 keeps the bullet at (100, 100), so the target depends only on the ship's offset
        // of (100, dy).
        SpawnBullet(100, 100, 0.0, c.start, 13, Homing);
        PlaceShip(200, 100 + c.playerDy);
        UpdateBullets();
        EXPECT_EQ(BulletPool[0].angle, c.after);
    }
}

TEST_F(EnemyBulletsTest, AStopSpinAimBulletHaltsSpinsAndLeavesTowardsThePlayer) {
    PlaceShip(120, 200);
    // The bullet starts at speed 3 heading right, with the ship straight below it.
    SpawnBullet(120, 100, 3.0, 0, 17, StopSpinAim);
    // After 27 updates the scaling has stopped the bullet, as the scaling test below also shows at
    // age 27.
    for (int32_t frame = 0; frame < 27; ++frame) UpdateBullets();
    EXPECT_EQ(BulletPool[0].vx, 0.0);
    // Moves the ship under the bullet's current x so the final aim is straight down, angle 64.
    PlaceShip(BulletPool[0].x, 200);
    for (int32_t frame = 27; frame < 45; ++frame) UpdateBullets();
    EXPECT_EQ(BulletPool[0].angle, 0) << "16 turns of 32: two whole turns";
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].angle, 64);
    // Leaving toward the player, the bullet must move at 2.2, all of it in vy.
    EXPECT_NEAR(BulletPool[0].vy, 2.2, 1e-9);
}

// The velocity of a bullet flying right at speed 1, after each listed age, as a multiple of
// its start; the ages just before a step are listed too, so a step a frame early or late shows.
TEST_F(EnemyBulletsTest, ScalingProgramsChangeTheVelocityOnlyAtTheirAges) {
    struct Check {
        int32_t age;
        double factor;
    };
    struct Case {
        int32_t modifier;
        std::vector<Check> checks;
    };
    // The factors each program multiplies by: a shrinks to two thirds, q to three quarters, and r
    // grows by a third.
    const double a = 2.0 / 3.0;
    const double q = 0.75;
    const double r = 4.0 / 3.0;
    const Case cases[] = {
        {StopSpinAim, {{17, 1}, {18, a * a}, {20, a * a}, {21, a * a * a}, {24, a * a * a * a}, {26, a * a * a * a},
                       {27, 0}}},
        {SlowThenFast, {{17, 1}, {18, q}, {24, q * q}, {30, q * q * q}, {36, q * q * q * q}, {53, q * q * q * q},
                        {54, q * q * q * q * r}, {72, q * q * q * q * r * r * r * r}, {90, q * q * q * q * r * r * r * r}}},
        {Brake, {{23, 1}, {24, 0.5}, {30, 0.25}, {36, 0.125}, {60, 0.125}}},
        {AccelerateSteps, {{5, 1}, {6, 4}, {12, 8}, {18, 12}, {24, 16}, {30, 20}, {36, 24}, {50, 24}}},
        {DipAndRecover, {{5, 1}, {6, q}, {24, q * q * q * q}, {29, q * q * q * q}, {30, q * q * q * q * r},
                         {48, q * q * q * q * r * r * r * r}, {60, q * q * q * q * r * r * r * r}}},
        {StopAimRelaunch, {{11, 1}, {12, q}, {16, q * q}, {18, q * q}, {23, q * q}, {24, q * q * q}, {29, q * q * q}}},
        {BrakeThenSink, {{17, 1}, {18, a}, {24, a * a}, {30, a * a * a}, {35, a * a * a}}},
        {PulseSpeed, {{4, 1}, {5, 0.6}, {20, 0.6 * 0.6 * 0.6 * 0.6}, {25, 0.6 * 0.6 * 0.6 * 0.6},
                      {26, 0.6 * 0.6 * 0.6 * 0.6 * 1.4}, {44, 0.6 * 0.6 * 0.6 * 0.6 * 1.4 * 1.4 * 1.4 * 1.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.modifier);
        InitBullets();
        // Speed 0.02 at angle 0 gives vy = 0.02 × BulletSin[0] times the same factor as vx. The
        // small speed keeps the bullet well inside the bounds for every listed age.
        SpawnBullet(20, 120, 0.02, 0, 0, c.modifier);
        int32_t age = 0;
        for (const Check& check : c.checks) {
            // Checks are listed in ascending age, so one counter carries the updates from check to
            // check.
            while (age < check.age) {
                UpdateBullets();
                ++age;
            }
            // Stops the case if the bullet was freed, since its velocity would no longer say
            // anything.
            ASSERT_EQ(BulletPool[0].state, BulletLive);
            EXPECT_NEAR(BulletPool[0].vx, 0.02 * check.factor, 1e-15) << "age " << age;
            EXPECT_NEAR(BulletPool[0].vy, 0.02 * check.factor * BulletSin[0], 1e-15) << "age " << age;
        }
    }
}

// Turning and accelerating programs steer every frame of their window and leave the bullet
// alone outside it.
TEST_F(EnemyBulletsTest, SteeringProgramsTurnAndAccelerateOverTheirWindow) {
    struct Case {
        int32_t modifier;
        int32_t first, last;
        int32_t turn;
        double accelerate;
    };
    const Case cases[] = {
        {TurnClockwiseFast, 1, 31, 2, 0},      {TurnAnticlockwiseFast, 1, 31, -2, 0},
        {TurnClockwiseSlow, 1, 127, 1, 0},     {TurnAnticlockwiseSlow, 1, 127, -1, 0},
        {AccelerateEarly, 1, 29, 0, 0.1},      {AccelerateLate, 24, 59, 0, 0.05},
        {AccelerateVeryLate, 60, 109, 0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.modifier);
        InitBullets();
        // Starting at 250 makes the turning programs cross the seam: 250 + 2 × 31 = 312, which
        // reduces to 56.
        SpawnBullet(60, 120, 0.25, 250, 0, c.modifier);
        for (int32_t age = 1; age <= c.last + 3; ++age) {
            UpdateBullets();
            // Counts the window frames already applied, capped at the window end. For example,
            // AccelerateLate at age 30 has 30 − 24 + 1 = 7 steps, so speed 0.25 + 0.35.
            const int32_t steps = age < c.first ? 0 : (age > c.last ? c.last : age) - c.first + 1;
            const BulletSlot& b = BulletPool[0];
            ASSERT_EQ(b.state, BulletLive) << "age " << age;
            ASSERT_EQ(b.angle, ReduceAngle(250 + c.turn * steps)) << "age " << age;
            ASSERT_NEAR(b.speed, 0.25 + c.accelerate * steps, 1e-9) << "age " << age;
            // Before the window the velocity is the spawn velocity and is not compared; once
            // steering runs, vx and vy must be rebuilt from speed and angle exactly.
            if (steps > 0) {
                ASSERT_EQ(b.vx, b.speed * BulletCos[b.angle]) << "age " << age;
                ASSERT_EQ(b.vy, b.speed * BulletSin[b.angle]) << "age " << age;
            }
        }
    }
}

TEST_F(EnemyBulletsTest, StopAimRelaunchHaltsAimsAndRelaunchesInFourSteps) {
    // The ship sits at fractional coordinates. The aim below expects its whole part, 20 and 200,
    // with the bullet's own position unchanged.
    PlaceShip(20.9, 200.7);
    SpawnBullet(120, 100, 1.0, 0, 13, StopAimRelaunch);
    for (int32_t age = 1; age <= 30; ++age) UpdateBullets();
    const BulletSlot& b = BulletPool[0];
    EXPECT_EQ(b.vx, 0.0);
    EXPECT_EQ(b.vy, 0.0);
    EXPECT_EQ(b.speed, 0.0);
    const int32_t aim = AngleFromVector(20 - b.x, 200 - b.y);
    EXPECT_EQ(b.angle, aim);
    struct Step {
        int32_t age;
        double speed;
    };
    int32_t age = 30;
    // Relaunch goes up in four steps of 0.7, at ages 42, 48, 54 and 60, then holds at 2.8. The
    // listed ages 41, 47 and 70 catch a step taken a frame early or a late extra one.
    for (const Step step : {Step{41, 0.0}, Step{42, 0.7}, Step{47, 0.7}, Step{48, 1.4}, Step{54, 2.1}, Step{60, 2.8},
                            Step{70, 2.8}}) {
        while (age < step.age) {
            UpdateBullets();
            ++age;
        }
        EXPECT_NEAR(b.speed, step.speed, 1e-12) << "age " << age;
        // The relaunch keeps the aimed angle, so vx follows the speed along that heading.
        EXPECT_EQ(b.vx, b.speed * BulletCos[aim]) << "age " << age;
    }
}

TEST_F(EnemyBulletsTest, SinkingFallingAndDriftingBullets) {
    // By age 36 the program has turned the bullet straight down: vx is 0 and vy is 0.9.
    SpawnBullet(100, 20, 0.3, 20, 5, BrakeThenSink);
    for (int32_t age = 1; age <= 36; ++age) UpdateBullets();
    EXPECT_EQ(BulletPool[0].angle, 64);
    EXPECT_EQ(BulletPool[0].vx, 0.0);
    EXPECT_EQ(BulletPool[0].vy, 0.9);

    struct Case {
        int32_t modifier;
        double limit;
    };
    for (const Case c : {Case{Fall18, 1.8}, Case{Fall28, 2.8}, Case{Fall38, 3.8}}) {
        SCOPED_TRACE(c.limit);
        InitBullets();
        // Falling bullets start rising at vy −2 and must gain 0.1 per frame until the limit.
        // Fall18 therefore needs 38 frames.
        SpawnBulletVelocity(100, 120, 3, c.modifier, 0.5, -2.0);
        double last = -2.0;
        // Stops early if the bullet leaves the bounds, so only frames with a live bullet are
        // checked.
        for (int32_t age = 1; age <= 70 && BulletPool[0].state == BulletLive; ++age) {
            UpdateBullets();
            const double vy = BulletPool[0].vy;
            // It gains 0.1 in every frame that found it below the limit, and nothing after.
            EXPECT_NEAR(vy, last < c.limit ? last + 0.1 : last, 1e-12) << "age " << age;
            last = vy;
        }
        EXPECT_GE(last, c.limit);
        EXPECT_LT(last, c.limit + 0.1 + 1e-9);
        // Falling touches only vy; vx keeps its 0.5.
        EXPECT_EQ(BulletPool[0].vx, 0.5);
    }

    InitBullets();
    SpawnBulletVelocity(20, 0, 3, DriftRight, 0.0, 0.5);
    for (int32_t age = 1; age <= 79; ++age) UpdateBullets();
    // DriftRight adds 0.04 to vx in each of its first 79 frames, giving 3.16, and adds nothing
    // after.
    EXPECT_NEAR(BulletPool[0].vx, 79 * 0.04, 1e-9);
    const double drift = BulletPool[0].vx;
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].vx, drift);
}

// Emitters sit still (speed 0) and drop their children at fixed ages; the children lie after the
// emitter's slot, so each has flown its first frame in the same pass.
TEST_F(EnemyBulletsTest, EmittersReleaseTheirChildrenAtTheirAges) {
    PlaceShip(30, 200);
    struct Child {
        int32_t angle, graphic, modifier;
        double speed;
    };
    struct Case {
        int32_t modifier;
        int32_t emitAge;  // the first age that emits; nothing before it
        std::vector<Child> children;
    };
    // The sweeps aim from the emitter at (100, 80) to the ship at (30, 200).
    const int32_t aim = AngleFromVector(30 - 100, 200 - 80);
    const Case cases[] = {
        {TrailEmitter, 9, {{40 + 64, 18, AccelerateLate, 0.0}, {40 + 192, 18, AccelerateLate, 0.0}}},
        {SpinEmitter, 4, {{75, 6, AccelerateVeryLate, 0.0}}},
        {SpinEmitterBounce, 4, {{75, 6, AccelerateVeryLate, 0.0}}},
        {DropEmitterBounce, 4, {{64, 16, AccelerateLate, 0.0}}},
        {SweepStreamAnticlockwise, 3, {{aim, 17, Straight, 2.0}}},
        {SweepStreamClockwise, 3, {{aim, 17, Straight, 2.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.modifier);
        InitBullets();
        SpawnBullet(100, 80, 0.0, 40, 9, c.modifier);
        for (int32_t age = 1; age < c.emitAge; ++age) UpdateBullets();
        EXPECT_EQ(CountBullets(BulletLive), 1);
        UpdateBullets();
        // Exactly the listed children appear, and the emitter stays live.
        ASSERT_EQ(CountBullets(BulletLive), 1 + static_cast<int32_t>(c.children.size()));
        for (size_t i = 0; i < c.children.size(); ++i) {
            const BulletSlot& child = BulletPool[1 + i];
            const Child& want = c.children[i];
            EXPECT_EQ(child.angle, want.angle);
            EXPECT_EQ(child.graphic, want.graphic);
            EXPECT_EQ(child.modifier, want.modifier);
            EXPECT_EQ(child.speed, want.speed);
            EXPECT_EQ(child.age, 1);
        }
        if (c.modifier == TrailEmitter) {
            // Five units to either side of the emitter, square to its heading.
            EXPECT_EQ(BulletPool[1].x, static_cast<int32_t>(100 + 5 * BulletCos[104]));
            EXPECT_EQ(BulletPool[1].y, static_cast<int32_t>(80 + 5 * BulletSin[104]));
            EXPECT_EQ(BulletPool[2].x, static_cast<int32_t>(100 + 5 * BulletCos[232]));
            EXPECT_EQ(BulletPool[2].y, static_cast<int32_t>(80 + 5 * BulletSin[232]));
        } else if (c.children[0].speed == 0.0) {
            EXPECT_EQ(BulletPool[1].x, 100.0);
            EXPECT_EQ(BulletPool[1].y, 80.0);
        }
        // The next emission: the spinner turns 75 steps, the sweeps 3 steps either way.
        for (int32_t age = c.emitAge + 1; age <= 2 * c.emitAge; ++age) UpdateBullets();
        const BulletSlot& next = BulletPool[1 + c.children.size()];
        ASSERT_EQ(next.state, BulletLive);
        // The spinners add 75 again (75 + 75 = 150), the sweeps move 3 from the aim, and the other
        // emitters repeat their first angle.
        const int32_t expected = c.modifier == SpinEmitter || c.modifier == SpinEmitterBounce ? 150
                                 : c.modifier == SweepStreamAnticlockwise                   ? ReduceAngle(aim - 3)
                                 : c.modifier == SweepStreamClockwise                       ? ReduceAngle(aim + 3)
                                                                                            : c.children[0].angle;
        EXPECT_EQ(next.angle, expected);
    }
}

TEST_F(EnemyBulletsTest, LasersRideTheGroundAndWaveAroundTheirPhase) {
    HorizontalScrollSpeed = 0.25;
    VerticalScrollSpeed = 1.0;
    SpawnBulletVelocity(100, 50, 1, GroundLaser, 1.0, 0.5);
    SpawnBulletVelocity(60, 50, 1, WaveLaser, -0.5, 10.0);
    UpdateBullets();
    // The ground laser picks up both scroll steps: x = 100 + 1 + 0.25 and y = 50 + 0.5 + 1.
    EXPECT_EQ(BulletPool[0].x, 101.25);
    EXPECT_EQ(BulletPool[0].y, 51.5);
    // The first frame undoes the phase it moved by and starts the wave at that phase.
    EXPECT_EQ(BulletPool[1].x, 59.5);
    EXPECT_EQ(BulletPool[1].y, 50.0);
    // The first frame sets the age to 74 and the phase to 40. Each later frame adds 1 to the age
    // and 4 to the phase: 40 → 44.
    EXPECT_EQ(BulletPool[1].age, 74);
    EXPECT_EQ(BulletPool[1].vy, 1.51 * BulletSin[40]);
    // The ground scroll step is the one copied when the update began.
    VerticalScrollSpeed = 5.0;
    UpdateBullets();
    EXPECT_EQ(BulletPool[0].y, 51.5 + 0.5 + 5.0);
    EXPECT_EQ(BulletPool[1].y, 50.0 + 1.51 * BulletSin[40] + 5.0);
    EXPECT_EQ(BulletPool[1].age, 75);
    EXPECT_EQ(BulletPool[1].vy, 1.51 * BulletSin[44]);
}

// The player's laser erases the laser-like bullets, and two kinds leave a slow bullet behind.
TEST_F(EnemyBulletsTest, TheLaserErasesLaserBulletsAndSomeLeaveASplinter) {
    PlaceShip(120, 200);
    // With 16 segments the beam reaches the bullet straight above the ship, at (120, 100).
    PlayerShip.laserSegments = 16;
    struct Case {
        int32_t modifier;
        int32_t state;
        bool splinter;
        double splinterVx, splinterVy;
    };
    const Case cases[] = {
        {Straight, BulletLive, false, 0, 0},
        {WaveLaser, BulletErasing, false, 0, 0},
        {WaveLaserSplit, BulletErasing, true, 0.6 / 6, 0},
        {GroundLaser, BulletErasing, false, 0, 0},
        {GroundLaserSplit, BulletErasing, true, 0.6 / 4, 0.0 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.modifier);
        InitBullets();
        SpawnBulletVelocity(120, 100, 7, c.modifier, 0.6, 0.0);
        UpdateBullets();
        EXPECT_EQ(BulletPool[0].state, c.state);
        // The erase timer is already 1 after the hitting update, and 0 for the Straight bullet,
        // which the beam leaves alone.
        EXPECT_EQ(BulletPool[0].eraseTimer, c.state == BulletErasing ? 1 : 0) << "counts the frame it was hit";
        EXPECT_EQ(BulletPool[1].state == BulletLive, c.splinter);
        if (c.splinter) {
            EXPECT_EQ(BulletPool[1].graphic, 2);
            EXPECT_EQ(BulletPool[1].modifier, Straight);
            // The wave splinter keeps a sixth of the velocity and the ground splinter a quarter,
            // always drawn with graphic 2.
            EXPECT_EQ(BulletPool[1].vx, c.splinterVx);
            EXPECT_EQ(BulletPool[1].vy, c.splinterVy);
        }
    }
    EXPECT_EQ(Score, 0) << "the beam alone pays nothing; only the aura does";
}

TEST_F(EnemyBulletsTest, EachBulletIsDrawnWithItsTileRotationAndBlend) {
    ViewX = 16;
    struct Case {
        int32_t graphic, angle, state, age, eraseTimer;
        int32_t tile;
        double rotation;
        int32_t blend;
    };
    // Cases differ in one input at a time. Graphic 3 at ages 7 and 8 shows the tile advancing with
    // age. Graphic 13 at angles 59 and 100 shows a tile change with a quarter-turn rotation.
    // Erasing cases choose the tile from the erase timer.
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
        // Writing the slot directly sets state, age and timer without flying the bullet there.
        BulletPool[0] = BulletSlot{c.state, c.graphic, c.eraseTimer, Straight, c.age, 60.7, 30.2, 0, 0, 0, c.angle};
        HeadlessClearRecords();
        DrawBullets();
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        const HeadlessDrawCall& call = HeadlessDrawCalls()[0];
        EXPECT_EQ(call.handle, BulletPictures[c.tile]);
        // The expected 88 and 60 equal twice (60 − 16) and twice 30.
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
    // Flies every program with every graphic for 140 frames. Each taken slot must keep an angle in
    // 0..255, and each program must have had a live bullet at some frame.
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
            // Eight still bullets per graphic, at different angles, each needing exactly one draw
            // call.
            SpawnBullet(28 + graphic * 10, 20 + k * 26, 0.0, k * 32 + graphic, graphic, Straight);
        }
    }
    UpdateBullets();
    ScreenClear();
    HeadlessClearRecords();
    DrawBullets();
    EXPECT_EQ(HeadlessDrawCalls().size(), static_cast<size_t>(BulletGraphicCount * 8));
    // Saves the drawn grid as a screenshot named "bullets".
    HarnessScreenshot("bullets");
}

}  // namespace
