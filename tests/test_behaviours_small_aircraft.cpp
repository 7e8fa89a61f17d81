// Small aircraft: Fighter, HeavensRoad, Attacker, Vector, SphereBeat.
#include <gtest/gtest.h>

#include "behaviours/fire_patterns.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using SmallAircraft = BehaviourTest;

// Checks the small aircraft in the behaviour fixture: Fighter, HeavensRoad, Attacker, Vector and
// SphereBeat. It covers which levels fire, movement rules such as clamped headings, homing turns,
// hovers, dashes and leaving, and the frames, counts, angles and start points of their shots. Many
// timings count from a unit's first frame inside the field. Units spawned inside fire from frame
// 1, and a unit that never enters keeps its starting heading and never fires. TurnToward is also
// tested directly for short-way turns across the 0/255 wrap.
TEST_F(SmallAircraft, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"Fighter", Fighter, 0, 120, 20, 120, 220, 200, LevelsOneToFour},
        {"HeavensRoad", HeavensRoad, 0, 120, 20, 120, 220, 120, 0b11100},
        {"Attacker", Attacker, 0, 120, 20, 120, 220, 200, LevelsOneToFour},
        {"Vector", Vector, 0, 120, 20, 120, 220, 200, LevelsOneToFour},
        {"SphereBeat", SphereBeat, 0, 120, 100, 120, 220, 200, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

// The disc never charges upward or flat: its heading is kept within 34..94.
TEST_F(SmallAircraft, HeavensRoadClampsItsHeading) {
    struct Case {
        int32_t dx, dy;  // player from the unit
        int32_t aim;
        int32_t heading;
    };
    // Aims 20, 0 and 200 clamp to 34, aims 100 and 150 clamp to 94, and aim 60 stays as it is.
    const Case cases[] = {
        {100, 53, 20, 34}, {-100, -60, 150, 94}, {10, -50, 200, 34},
        {5, 50, 60, 60},   {-100, 82, 100, 94},  {100, 0, 0, 34},
    };
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(120 + c.dx, 100 + c.dy);
        ASSERT_EQ(AimAt(120, 100), c.aim);
        const int32_t slot = Spawn(HeavensRoad, 2, 0, 120, 100);
        Step();
        PinPlayer(0, 0);  // it never looks again
        Step(5);
        EXPECT_EQ(Unit(slot).work0, c.heading) << "aim " << c.aim;
        // It moves at 2.4 along the clamped heading.
        EXPECT_DOUBLE_EQ(Unit(slot).vx, 2.4 * EnemyCos[c.heading]);
        EXPECT_DOUBLE_EQ(Unit(slot).vy, 2.4 * EnemySin[c.heading]);
    }
}

TEST_F(SmallAircraft, HeavensRoadFiresTwoSlantedShotsFromItsSideMuzzles) {
    PinPlayer(120, 220);  // straight below: heading 64
    Spawn(HeavensRoad, 3, 0, 120, 60);
    Step(40);
    // Inside the field at once, so the clock starts at frame 1: every 18 frames.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{1, 19, 37}));
    const std::vector<FiredShot> volley = ShotsAt(19);
    ASSERT_EQ(volley.size(), 2u);
    // From heading 64, the two shots slant 16 to either side: 80 from one muzzle and 48 from the
    // other.
    EXPECT_EQ(volley[0].angle, 80);
    EXPECT_EQ(volley[1].angle, 48);
    EXPECT_EQ(volley[1].x - volley[0].x, 18);  // (-9, +2) and (+9, +2)
    EXPECT_EQ(volley[0].y, volley[1].y);
    EXPECT_DOUBLE_EQ(volley[0].speed, 1.6);
    EXPECT_EQ(volley[0].graphic, 9);
}

TEST(FighterHoming, TurnsTheShortWayAndHoldsWithinOneStep) {
    struct Case {
        int32_t heading, target, turned;
    };
    const Case cases[] = {
        {10, 10, 10},  {11, 10, 11},  {12, 10, 10},   {9, 10, 11},    {0, 128, 254},
        {128, 0, 130}, {250, 2, 252}, {2, 250, 0},    {255, 1, 1},    {1, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurnToward(c.heading, c.target, 2), c.turned)
            << c.heading << " toward " << c.target;
    }
}

TEST_F(SmallAircraft, FighterHomesOnThePlayerTwoStepsAFrame) {
    PinPlayer(120, 220);
    const int32_t slot = Spawn(Fighter, 0, 0, 20, 20);
    Step();
    const int32_t first = static_cast<int32_t>(Unit(slot).auxB);
    // On its first frame auxB points straight at the player, who is 100 right of it and 200 below.
    EXPECT_EQ(first, AngleFromVector(100, 200));
    PinPlayer(Unit(slot).x - 100, Unit(slot).y);  // straight behind: it turns the short way
    const int32_t aimBehind = AimAt(Unit(slot).x, Unit(slot).y);
    Step();
    const int32_t expected = TurnToward(first, aimBehind, 2);
    EXPECT_EQ(static_cast<int32_t>(Unit(slot).auxB), expected);
    // work0 holds the eighth of the heading in auxB.
    EXPECT_EQ(Unit(slot).work0, EighthOfAngle(expected));
    EXPECT_DOUBLE_EQ(Unit(slot).vx, 3.0 * EnemyCos[expected]);
}

TEST_F(SmallAircraft, FighterArcWaitsFifteenFramesInTheField) {
    const int32_t slot = Spawn(Fighter, 0, 3, 200, 100);  // inside at once: entered at age 1
    Step(16);
    // Age 16 is 15 frames after entry at age 1; from the next frame the arc turns 4 a step.
    EXPECT_EQ(Unit(slot).auxB, 128);
    Step();
    EXPECT_EQ(Unit(slot).auxB, 132);
    Step(31);
    EXPECT_EQ(Unit(slot).auxB, 0);  // 128 + 32 x 4 wraps to 0 and the arc ends there
    Step(5);
    EXPECT_EQ(Unit(slot).auxB, 0);
    EXPECT_EQ(Unit(slot).work0, 0);
}

TEST_F(SmallAircraft, FighterThatNeverEntersNeverTurns) {
    const int32_t slot = Spawn(Fighter, 1, 3, 300, -100);
    Step(40);
    // Spawned far outside, it never records a visible age. It keeps heading 128 and direction 4
    // and flies left at 4.
    EXPECT_EQ(Unit(slot).firstVisibleAge, -1);
    EXPECT_EQ(Unit(slot).auxB, 128);
    EXPECT_EQ(Unit(slot).work0, 4);
    EXPECT_DOUBLE_EQ(Unit(slot).vx, -4.0);
    EXPECT_TRUE(shots.empty());
}

TEST_F(SmallAircraft, FighterGunsAimAloneOrShareTheCentreAim) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
        double speed;
    };
    const Case cases[] = {
        {1, {1, 43}, 2.0}, {2, {1, 25, 49}, 2.0}, {3, {1, 19, 37}, 2.3}, {4, {1, 13, 25, 37, 49}, 2.6},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(Fighter, c.level, 2, 20, 100);  // flies right at 4
        Step(50);
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        // Heading 0 is direction 0: guns (+7, -8) and (+7, +9).
        const std::vector<FiredShot> volley = ShotsAt(1);
        ASSERT_EQ(volley.size(), 2u);
        // Guns are offset from the position after the first 4-unit move.
        EXPECT_EQ(volley[0].x, 20 + 4 + 7);
        EXPECT_EQ(volley[0].y, 100 - 8);
        EXPECT_EQ(volley[1].y, 100 + 9);
        EXPECT_DOUBLE_EQ(volley[0].speed, c.speed);
        // From level 3, both guns share the aim taken from the centre (24, 100); below that, each
        // gun aims from its own muzzle.
        if (c.level >= 3) {
            EXPECT_EQ(volley[0].angle, AimAt(24, 100));
            EXPECT_EQ(volley[1].angle, AimAt(24, 100));
        } else {
            EXPECT_EQ(volley[0].angle, AimAt(31, 92));
            EXPECT_EQ(volley[1].angle, AimAt(31, 109));
        }
    }
}

TEST_F(SmallAircraft, AttackerHoversThenTurnsAwayClimbing) {
    const int32_t slot = Spawn(Attacker, 0, 0, 120, 60);
    Step(36);  // frames 0..35 are c = -1..34: braking at c = 31..34 leaves 1.0
    EXPECT_DOUBLE_EQ(Unit(slot).auxB, 1.0);
    Step(2);
    EXPECT_DOUBLE_EQ(Unit(slot).auxB, 0.0);
    Step(63);  // through c = 99
    EXPECT_DOUBLE_EQ(Unit(slot).auxB, 0.0);
    // Still hovering at c = 99, work0 tracks the aim at the player.
    EXPECT_EQ(Unit(slot).work0, AimAt(Unit(slot).x, Unit(slot).y));
    Step();
    // At c = 100 it sets off at 3.
    EXPECT_DOUBLE_EQ(Unit(slot).auxB, 3.0);
    Step(40);
    // Forty frames later it has turned away to heading 192 or 196.
    EXPECT_TRUE(Unit(slot).work0 == 192 || Unit(slot).work0 == 196);
    EXPECT_EQ(Unit(slot).work1, 6);
}

TEST_F(SmallAircraft, AttackerKeepsItsFirstHeadingUntilSeen) {
    PinPlayer(200, 220);
    const int32_t slot = Spawn(Attacker, 4, 0, 60, -40);
    Step();
    const int32_t first = Unit(slot).work0;
    PinPlayer(20, 220);
    Step(5);
    EXPECT_EQ(Unit(slot).firstVisibleAge, -1);
    // Outside the field, the heading taken on the first frame is kept even though the player
    // moved.
    EXPECT_EQ(Unit(slot).work0, first);
    EXPECT_TRUE(shots.empty());
}

TEST_F(SmallAircraft, AttackerRepeatsItsStoredAimAndFiresWhileLeaving) {
    struct Case {
        int32_t level;
        std::vector<int32_t> sinceEntry;  // c of every shot up to c = 125
    };
    const Case cases[] = {
        {1, {0, 42, 84}},
        {2, {0, 5, 30, 35, 60, 65, 90, 95, 108, 120}},
        {3, {0, 4, 8, 20, 24, 28, 40, 44, 48, 60, 64, 68, 80, 84, 88, 102, 108, 114, 120}},
        // Repeats at 4 and 8 after each fresh shot; the one due at c = 100 is past the hover.
        {4, {0, 4, 8, 16, 20, 24, 32, 36, 40, 48, 52, 56, 64, 68, 72, 80, 84, 88, 96, 102, 105,
             108, 111, 114, 117, 120, 123}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(Attacker, c.level, 0, 120, 60);
        Step(127);
        std::vector<int32_t> expected;
        // FiringFrames counts from spawn and c = 0 is frame 1, so each c shifts by one.
        for (const int32_t since : c.sinceEntry) expected.push_back(since + 1);
        EXPECT_EQ(FiringFrames(), expected) << "level " << c.level;
        for (const FiredShot& shot : shots) {
            EXPECT_EQ(shot.graphic, 18);
            // Every shot is a single graphic-18 bullet in its frame.
            EXPECT_EQ(CountAt(shot.frame), 1);
        }
    }
}

TEST_F(SmallAircraft, AttackerRepeatGoesAlongTheStoredAim) {
    const int32_t slot = Spawn(Attacker, 3, 0, 120, 60);
    Step(2);
    // auxA keeps the angle of the first aimed shot.
    const int32_t stored = static_cast<int32_t>(Unit(slot).auxA);
    EXPECT_EQ(ShotsAt(1)[0].angle, stored);
    PinPlayer(10, 10);
    Step(8);
    // The repeats at frames 5 and 9 keep the stored angle after the player moved.
    EXPECT_EQ(ShotsAt(5)[0].angle, stored);
    EXPECT_EQ(ShotsAt(9)[0].angle, stored);
}

TEST_F(SmallAircraft, VectorDashesAwayFromThePlayerAndStops) {
    struct Case {
        double x, y, playerX, playerY;
        int32_t kind;
        double vx, vy;
    };
    const Case cases[] = {
        {40, 200, 120, 40, 3, 4, 1},      // bottom left, player far above: right and down
        {40, 120, 120, 100, 1, 4, -1},    // left third: right
        {120, 120, 100, 100, 1, 4, -1},   // middle, right of the player: right
        {120, 120, 140, 100, 2, -4, -1},  // middle, left of the player: left
        {200, 20, 100, 100, 4, -4, 1},    // high up on the right: left and down
    };
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(c.playerX, c.playerY);
        const int32_t slot = Spawn(Vector, 0, 0, 120, 120);
        Step();
        Unit(slot).x = c.x;
        Unit(slot).y = c.y;
        // Forcing age 60 makes the next frame choose a dash from the new position and the player's
        // side.
        Unit(slot).age = 60;
        Step();
        EXPECT_EQ(Unit(slot).work1, c.kind);
        EXPECT_DOUBLE_EQ(Unit(slot).vx, c.vx);
        EXPECT_DOUBLE_EQ(Unit(slot).vy, c.vy);
        // At age 90 the dash stops and work0 is cleared.
        Unit(slot).age = 90;
        Step();
        EXPECT_EQ(Unit(slot).vx, 0.0);
        EXPECT_EQ(Unit(slot).vy, 0.0);
        EXPECT_EQ(Unit(slot).work0, 0);
    }
}

TEST_F(SmallAircraft, VectorFiresPairsWhileDashingAndFansWhileResting) {
    struct Case {
        int32_t level;
        std::vector<int32_t> counts;  // bullets at frames 0, 5, ..., 55
    };
    // Level 1 fires pairs only while dashing, and level 2 fires three-shot fans only at rest.
    // Level 3 does both, and level 4 raises the first two rests to 7 shots.
    const Case cases[] = {
        {1, {2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3}},
        {3, {2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}},
        {4, {2, 2, 2, 2, 2, 2, 7, 7, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(Vector, c.level, 0, 120, 20);
        Step(60);
        for (int32_t i = 0; i < 12; ++i) {
            EXPECT_EQ(CountAt(5 * i), c.counts[i]) << "level " << c.level << " frame " << 5 * i;
        }
        int32_t total = 0;
        for (const int32_t count : c.counts) total += count;
        // No shots are fired off the 5-frame beat, so the total equals the counted sum.
        EXPECT_EQ(static_cast<int32_t>(shots.size()), total);
    }
}

TEST_F(SmallAircraft, VectorRestingFanSpreadsAboutTheAimTakenAtRest) {
    const int32_t slot = Spawn(Vector, 4, 0, 120, 20);
    Step(31);
    const int32_t aim = Unit(slot).work2;
    // Fan about the aim in work2: centre, +14 and -14.
    EXPECT_EQ(Angles(ShotsOfGraphic(14)), (std::vector<int32_t>{aim, aim + 14, aim - 14}));
    const std::vector<FiredShot> drops = ShotsOfGraphic(2);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].angle, 64);
    // The two graphic-2 drops fall straight down, 40 apart.
    EXPECT_EQ(drops[1].x - drops[0].x, -40);
}

TEST_F(SmallAircraft, VectorLeavesAtAge300AndFiresNoMore) {
    const int32_t slot = Spawn(Vector, 1, 0, 120, 20);
    Step(299);
    const size_t before = shots.size();
    // Moved right of centre at age 299, it then leaves right and upward at (4, -1) without firing.
    Unit(slot).x = 150;
    Step(20);
    EXPECT_EQ(shots.size(), before);
    EXPECT_DOUBLE_EQ(Unit(slot).vx, 4.0);
    EXPECT_DOUBLE_EQ(Unit(slot).vy, -1.0);
}

TEST_F(SmallAircraft, SphereBeatWarpsInHeldAndFiresFromAge40) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
        int32_t firstCount;
    };
    const Case cases[] = {
        {1, {40, 94}, 5},
        {2, {40, 82, 124}, 9},
        {4, {40, 42, 45, 48, 51, 54, 57, 60, 63, 82, 124}, 9},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(SphereBeat, c.level, 0, 120, 200);
        Step();
        // After the first frame, y is 200 - 183 + 6 = 23.
        EXPECT_DOUBLE_EQ(Unit(slot).y, 200 - 183 + 6);
        Unit(slot).hp = 2;
        Step();
        EXPECT_EQ(Unit(slot).hp, 6);  // held while it materialises
        Step(126);
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        // Level 1 opens with 5 shots; levels 2 and 4 open with 9.
        EXPECT_EQ(CountAt(40), c.firstCount);
        if (c.level == 4) {
            // Six side shots every third frame while it curves: 88, 128, 168 and -40, 0, 40.
            EXPECT_EQ(Angles(ShotsAt(42)), (std::vector<int32_t>{88, 128, 168, 216, 0, 40}));
        }
    }
}

TEST_F(SmallAircraft, SphereBeatRingsAreAimedFromItsNose) {
    const int32_t slot = Spawn(SphereBeat, 2, 0, 120, 100);
    Step(40);
    // Aim taken from 13 below the unit before the firing frame runs.
    const int32_t aim = AimAt(Unit(slot).x, Unit(slot).y + 13);
    Step();
    const std::vector<FiredShot> ring = ShotsAt(40);
    ASSERT_EQ(ring.size(), 9u);
    // Nine shots 2 apart, centred on that aim.
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(ring[i].angle, Reduced(aim - 8 + 2 * i));
    EXPECT_EQ(ring[0].graphic, 10);
    EXPECT_DOUBLE_EQ(ring[0].speed, 1.6);
}

}  // namespace
