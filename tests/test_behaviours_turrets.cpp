// Fixed turrets and batteries: SinglePointer, DoublePointer, QuadPointer, SideGiraffe, Station,
// LaserArtillery, GatlingLaser.
#include <gtest/gtest.h>

#include <utility>

#include "behaviours/fire_patterns.h"
#include "engine/background.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using Turrets = BehaviourTest;

// Each row ends with the level set that ExpectFiringLevels checks: EveryLevel for Station and
// LaserArtillery, LevelsOneToFour for the rest; SideGiraffe spawns at x 20, not 120.
TEST_F(Turrets, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"SinglePointer", SinglePointer, 0, 120, 60, 120, 220, 200, LevelsOneToFour},
        {"DoublePointer", DoublePointer, 0, 120, 60, 120, 220, 200, LevelsOneToFour},
        {"QuadPointer", QuadPointer, 0, 120, 60, 120, 220, 200, LevelsOneToFour},
        {"SideGiraffe", SideGiraffe, 0, 20, 120, 120, 220, 320, LevelsOneToFour},
        {"Station", Station, 0, 120, 100, 120, 220, 30, EveryLevel},
        {"LaserArtillery", LaserArtillery, 0, 120, 60, 120, 220, 10, EveryLevel},
        {"GatlingLaser", GatlingLaser, 0, 120, 100, 120, 220, 10, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(Turrets, SinglePointerNeitherFiresNorTurnsWithThePlayerWithin64) {
    struct Case {
        double playerX, playerY;
        bool acts;
    };
    const Case cases[] = {{184, 164, false}, {56, 36, false}, {185, 164, true}, {184, 165, true}};
    for (const Case& c : cases) {
        ClearField();
        // The player starts far off at (20, 20), so the first frame sets an aim; each case then
        // moves the player and runs ten frames at level 4.
        PinPlayer(20, 20);
        const int32_t slot = Spawn(SinglePointer, 4, 0, 120, 100);
        Step();
        const int32_t firstAim = Unit(slot).work0;
        PinPlayer(c.playerX, c.playerY);
        Step(10);
        // Being 64 off on both axes still holds, at (184, 164) and (56, 36), while one more on
        // either axis acts; the cases fit a square test inclusive of 64 on each axis, unlike the
        // Tank, which fires at exactly 64.
        EXPECT_EQ(!shots.empty(), c.acts) << c.playerX << ", " << c.playerY;
        EXPECT_EQ(Unit(slot).work0 != firstAim, c.acts);
    }
}

TEST_F(Turrets, SinglePointerFiresFromItsBarrelOnItsClocks) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;  // up to frame 100
        double speed;
    };
    const Case cases[] = {
        {1, {1, 49, 97}, 1.7},
        {2, {1, 25, 49, 73, 97}, 2.0},
        {3, {1, 13, 25, 37, 49, 61, 73, 85, 97}, 2.4},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(SinglePointer, c.level, 0, 120, 100);
        Step(101);
        // Levels 1, 2 and 3 fire every 48, 24 and 12 frames from age 1, at speeds 1.7, 2.0 and
        // 2.4.
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        // Player straight below: aim 64 from (x, y - 3), direction 2, muzzle (0, +3).
        EXPECT_EQ(Unit(slot).auxB, 2.0);
        const FiredShot shot = ShotsAt(1)[0];
        EXPECT_EQ(shot.x, 120);
        EXPECT_EQ(shot.y, 103);
        // The aim is measured from the muzzle at (120, 103), not from the centre.
        EXPECT_EQ(shot.angle, AimAt(120, 103));
        EXPECT_DOUBLE_EQ(shot.speed, c.speed);
        EXPECT_EQ(shot.graphic, 8);
    }
}

TEST_F(Turrets, SinglePointerWreckKeepsItsBarrelAndFiresNothing) {
    PinPlayer(220, 100);
    const int32_t slot = Spawn(SinglePointer, 4, 0, 120, 100);
    Step(3);
    Unit(slot).hp = 0;
    // The fatal frame turns it into SinglePointerWreck; shots are cleared afterwards, so only the
    // wreck's shots would count.
    Step();
    ASSERT_EQ(Unit(slot).type, SinglePointerWreck);
    shots.clear();
    PinPlayer(20, 220);
    Step(50);
    EXPECT_TRUE(shots.empty());
    // auxB stays 0, the direction toward the player on the right at death, though the player is
    // now below, where a live turret reads 2.
    EXPECT_EQ(Unit(slot).auxB, 0.0);
}

TEST_F(Turrets, DoublePointerFiresSixBurstsThenFollowsThePlayer) {
    struct Case {
        int32_t level;
        int32_t period;
        size_t burst;
    };
    const Case cases[] = {{1, 120, 2}, {2, 105, 6}, {3, 90, 6}, {4, 75, 6}};
    for (const Case& c : cases) {
        ClearField();
        Spawn(DoublePointer, c.level, 0, 120, 60);
        // Running 2 * period + 2 frames includes age 1 + 2 * period, the first burst of the third
        // cycle.
        Step(2 * c.period + 2);
        std::vector<int32_t> expected;
        for (int32_t cycle = 0; cycle < 2; ++cycle) {
            for (int32_t phase = 0; phase <= 30; phase += 6) {
                // Six bursts per cycle at phases 0 to 30 in steps of 6, shifted by 1: at level 4,
                // period 75, they fall at 1 to 31, 76 to 106, then 151.
                expected.push_back(1 + cycle * c.period + phase);
            }
        }
        expected.push_back(1 + 2 * c.period);
        EXPECT_EQ(FiringFrames(), expected) << "level " << c.level;
        // Level 1 bursts two shots, higher levels six.
        EXPECT_EQ(ShotsAt(1).size(), c.burst);
    }
}

TEST_F(Turrets, DoublePointerBurstsLeaveFromBothBarrelTips) {
    const int32_t slot = Spawn(DoublePointer, 3, 0, 120, 60);
    Step(2);
    const int32_t aim = Unit(slot).work0;
    // work1 holds barrel a, 32 before the aim; barrel b is 32 after it.
    const int32_t a = Unit(slot).work1;
    const int32_t b = ReduceAngle(aim + 32);
    EXPECT_EQ(a, ReduceAngle(aim - 32));
    const int32_t ax = 120 + static_cast<int32_t>(30 * EnemyCos[a]);
    // Each tip sits 30 along its barrel and 2 above the centre.
    const int32_t ay = 60 + static_cast<int32_t>(30 * EnemySin[a]) - 2;
    const int32_t bx = 120 + static_cast<int32_t>(30 * EnemyCos[b]);
    const int32_t by = 60 + static_cast<int32_t>(30 * EnemySin[b]) - 2;
    const std::vector<FiredShot> burst = ShotsAt(1);
    ASSERT_EQ(burst.size(), 6u);
    // Shots 0 to 2 start at tip a and 3 to 5 at tip b, the second and third of each group offset 5
    // along one of the barrel angles; shot 2 flies 6 past the aim and shot 5 6 short of it.
    EXPECT_EQ(burst[0].x, ax);
    EXPECT_EQ(burst[0].y, ay);
    EXPECT_EQ(burst[1].x, ax + static_cast<int32_t>(5 * EnemyCos[a]));
    EXPECT_EQ(burst[2].x, ax + static_cast<int32_t>(5 * EnemyCos[b]));
    EXPECT_EQ(burst[2].angle, Reduced(aim + 6));
    EXPECT_EQ(burst[3].x, bx);
    EXPECT_EQ(burst[3].y, by);
    EXPECT_EQ(burst[5].y, by + static_cast<int32_t>(5 * EnemySin[a]));
    EXPECT_EQ(burst[5].angle, Reduced(aim - 6));
    EXPECT_EQ(burst[0].graphic, 16);
    EXPECT_DOUBLE_EQ(burst[0].speed, 2.7);
}

TEST_F(Turrets, DoublePointerKeepsAimingButHoldsFireWhileThePlayerIsNear) {
    // Every player position in this test is within 64 of the turret on both axes, so nothing fires
    // throughout.
    PinPlayer(150, 100);
    const int32_t slot = Spawn(DoublePointer, 4, 0, 120, 60);
    // After StepTo(76) the next frame is age 76; bursts fall at age 1 + c, so that frame is c =
    // 75, where level 4's second cycle begins.
    StepTo(76);
    PinPlayer(90, 110);
    Step();  // c = 75: a new cycle re-aims
    const int32_t held = AimAt(120, 58);
    EXPECT_EQ(Unit(slot).work0, held);
    PinPlayer(100, 100);
    Step(30);  // through the burst phases 1..30 the barrels hold still
    EXPECT_EQ(Unit(slot).work0, held);
    Step();  // phase 31: they follow the player again
    // At phase 31 work0 follows the player at (100, 100) and differs from the aim held since the
    // cycle began.
    EXPECT_EQ(Unit(slot).work0, AimAt(120, 58));
    EXPECT_NE(Unit(slot).work0, held);
    EXPECT_TRUE(shots.empty());
}

TEST_F(Turrets, QuadPointerFiresFromBothArmsAtTwoHeights) {
    // Level 1 fires every 50 frames from age 1.
    const int32_t slot = Spawn(QuadPointer, 1, 0, 120, 60);
    Step(52);
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{1, 51}));
    const int32_t d = Unit(slot).work0;
    const int32_t a = ReduceAngle(d - 48);
    const int32_t b = ReduceAngle(d + 48);
    // The arms stand 48 either side of the direction d, and work1 holds arm a, 48 before it.
    EXPECT_EQ(Unit(slot).work1, a);
    const std::vector<FiredShot> volley = ShotsAt(1);
    ASSERT_EQ(volley.size(), 4u);
    EXPECT_EQ(volley[0].x, 120 + static_cast<int32_t>(30 * EnemyCos[a]));
    // Each arm fires twice, from its tip and from 16 above it, and all four shots fly along d.
    EXPECT_EQ(volley[1].y, volley[0].y - 16);
    EXPECT_EQ(volley[2].x, 120 + static_cast<int32_t>(30 * EnemyCos[b]));
    for (const FiredShot& shot : volley) EXPECT_EQ(shot.angle, d);
}

TEST_F(Turrets, QuadPointerUpperLevelsKeepTimeByAgeNotByEntry) {
    VerticalScrollSpeed = 1;  // the ground brings it in from above
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
    };
    const Case cases[] = {{3, {40, 60, 80, 100}}, {4, {30, 45, 60, 75, 90, 105}}};
    for (const Case& c : cases) {
        ClearField();
        // Spawned 25 above the top with the ground scrolling one a frame, it is first seen at age
        // 25.
        const int32_t slot = Spawn(QuadPointer, c.level, 0, 120, -25);
        Step(110);
        EXPECT_EQ(Unit(slot).firstVisibleAge, 25);
        // Shots fall on ages that are multiples of 20 (level 3) or 15 (level 4), skipping those
        // before 25: level 3 starts at 40, level 4 at 30.
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        for (const int32_t f : c.frames) EXPECT_EQ(CountAt(f), 4);
    }
}

TEST_F(Turrets, QuadPointerAimsFromEachArmInTurn) {
    PinPlayer(200, 220);
    const int32_t slot = Spawn(QuadPointer, 3, 0, 120, 60);
    Step(61);
    const int32_t d = Unit(slot).work0;
    const int32_t a = ReduceAngle(d - 48);
    const int32_t b = ReduceAngle(d + 48);
    const int32_t ax = 120 + static_cast<int32_t>(30 * EnemyCos[a]);
    const int32_t ay = 60 + static_cast<int32_t>(30 * EnemySin[a]);
    const int32_t bx = 120 + static_cast<int32_t>(30 * EnemyCos[b]);
    const int32_t by = 60 + static_cast<int32_t>(30 * EnemySin[b]);
    EXPECT_TRUE(ShotsAt(0).empty());  // age 0 is before it was seen
    // Ages 20, 40 and 60 use three aims in turn: from arm a's tip at the player, along d itself,
    // and from arm b's tip at the player.
    EXPECT_EQ(ShotsAt(20)[0].angle, AngleFromVector(200 - ax, 220 - ay));
    EXPECT_EQ(ShotsAt(40)[0].angle, d);
    EXPECT_EQ(ShotsAt(60)[0].angle, AngleFromVector(200 - bx, 220 - by));
}

TEST_F(Turrets, SideGiraffeRisesAndSweepsItsGuns) {
    struct Case {
        int32_t level;
        int32_t pattern;
        int32_t age;
        std::vector<int32_t> angles;  // the bullets fired at that age, in order
    };
    // Empty lists mark quiet ages; with angle 64 straight down, pattern 1's 112 at age 24 is 128 -
    // 16, the mirror of pattern 0's 16 about the vertical.
    const Case cases[] = {
        {1, 0, 24, {16, 16}},     {1, 0, 33, {24, 8}},      {1, 1, 24, {112, 112}},
        {1, 1, 87, {168, 56}},    {1, 0, 25, {}},           {1, 0, 270, {0, 0}},
        {1, 1, 300, {152, 104}},  {1, 0, 154, {}},          {2, 0, 154, {90, 166}},
        {2, 1, 154, {38, 218}},   {2, 0, 214, {226, 30}},   {3, 0, 42, {32, 0, 16, 16}},
        {3, 1, 105, {168, 56}},   {4, 0, 172, {54, 202, 90, 166}},   {4, 1, 232, {158, 98}},
        {4, 0, 155, {}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(SideGiraffe, c.level, c.pattern, 20, 120);
        // StepTo(c.age + 1) runs up to and including age c.age.
        StepTo(c.age + 1);
        EXPECT_EQ(Angles(ShotsAt(c.age)), c.angles)
            << "level " << c.level << " pattern " << c.pattern << " age " << c.age;
    }
}

TEST_F(Turrets, SideGiraffeCannotBeWornDownWhileRising) {
    const int32_t slot = Spawn(SideGiraffe, 0, 0, 20, 120);
    Step(10);
    // hp cut to 5 at age 10 is back to 300 one frame later; halfWidth reaches 72 by age 24 and
    // holds there.
    Unit(slot).hp = 5;
    Step();
    EXPECT_EQ(Unit(slot).hp, 300);
    StepTo(24);
    EXPECT_EQ(Unit(slot).halfWidth, 24 + 48);
    Step();
    EXPECT_EQ(Unit(slot).halfWidth, 24 + 48);
}

TEST_F(Turrets, StationFiresAtEveryLevelFromItsTurningArms) {
    struct Case {
        int32_t level;
        int32_t sixth;    // bullets at ages divisible by 6 only
        int32_t twelfth;  // bullets at ages divisible by 12
    };
    // Levels 0 and 2 fire 3 bullets at ages divisible by 6 but not 12 and 9 at multiples of 12;
    // levels 3 and 4 fire 9 and 18.
    const Case cases[] = {{0, 3, 9}, {2, 3, 9}, {3, 9, 18}, {4, 9, 18}};
    for (const Case& c : cases) {
        ClearField();
        Spawn(Station, c.level, 0, 120, 100);
        Step(37);
        // Every level fires at each age divisible by 6, starting from 0.
        EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{0, 6, 12, 18, 24, 30, 36}));
        EXPECT_EQ(CountAt(6), c.sixth) << "level " << c.level;
        EXPECT_EQ(CountAt(12), c.twelfth) << "level " << c.level;
    }
}

TEST_F(Turrets, StationTipsAndPairPointsFollowItsArms) {
    for (const int32_t pattern : {0, 1}) {
        ClearField();
        Spawn(Station, 3, pattern, 120, 100);
        Step(13);
        // After 13 frames the arms have turned 13 steps and the volley at age 12 already uses that
        // angle, so the turn comes before the shots in each frame; pattern 1 turns the other way,
        // to 243.
        const int32_t w = pattern == 0 ? 13 : 256 - 13;  // turned once in each of 13 frames
        // The three arms stand 85 apart.
        const int32_t arms[3] = {w, w + 85, w + 170};
        // point(j, k) lies 30 along arm j, then 13 along arm k, 16 above the centre; point(k, k)
        // is the tip of arm k.
        auto point = [](int32_t j, int32_t k) {
            const int32_t rj = ReduceAngle(j);
            const int32_t rk = ReduceAngle(k);
            return std::pair<int32_t, int32_t>{
                120 + static_cast<int32_t>(30 * EnemyCos[rj]) + static_cast<int32_t>(13 * EnemyCos[rk]),
                100 + static_cast<int32_t>(30 * EnemySin[rj]) + static_cast<int32_t>(13 * EnemySin[rk]) - 16};
        };
        const std::vector<FiredShot> volley = ShotsAt(12);
        ASSERT_EQ(volley.size(), 18u);
        int32_t i = 0;
        for (const int32_t k : arms) {
            // Indices 0 to 2 leave each arm's tip along that arm, and indices 9 to 11 fly the
            // opposite way, k + 128, as graphic 14.
            EXPECT_EQ(std::make_pair(volley[i].x, volley[i].y), point(k, k));
            EXPECT_EQ(volley[i].angle, Reduced(k));
            EXPECT_EQ(volley[9 + i].angle, Reduced(k + 128));
            EXPECT_EQ(volley[9 + i].graphic, 14);
            ++i;
        }
        // The six ordered pairs of different arms fill indices 3 to 8, each shot leaving 13 along
        // arm k from arm j's point and flying along k at 2.2.
        for (const int32_t j : arms) {
            for (const int32_t k : arms) {
                if (j == k) continue;
                EXPECT_EQ(std::make_pair(volley[i].x, volley[i].y), point(j, k));
                EXPECT_EQ(volley[i].angle, Reduced(k));
                EXPECT_DOUBLE_EQ(volley[i].speed, 2.2);
                ++i;
            }
        }
    }
}

TEST_F(Turrets, LaserArtilleryBeamsDownEveryFrame) {
    struct Case {
        int32_t level;
        std::vector<int32_t> angles;
        int32_t splitEvery;  // 0: never split
    };
    // Levels 0 and 2 fire one beam straight down at 64, levels 3 and 4 add beams 16 either side,
    // and level 4 marks every 18th frame as splitting.
    const Case cases[] = {{0, {64}, 0}, {2, {64}, 0}, {3, {64, 80, 48}, 0}, {4, {64, 80, 48}, 18}};
    for (const Case& c : cases) {
        ClearField();
        Spawn(LaserArtillery, c.level, 0, 120, 60);
        Step(37);
        for (int32_t f = 0; f < 37; ++f) {
            const std::vector<FiredShot> beam = ShotsAt(f);
            ASSERT_EQ(Angles(beam), c.angles) << "level " << c.level << " frame " << f;
            // With splitEvery 18, the split frames within the first 37 are 0, 18 and 36.
            const bool split = c.splitEvery != 0 && f % c.splitEvery == 0;
            EXPECT_EQ(beam[0].modifier, split ? GroundLaserSplit : GroundLaser);
            // Beams start 24 below the centre at y 60 and move at speed 5.
            EXPECT_EQ(beam[0].y, 84);
            EXPECT_DOUBLE_EQ(beam[0].speed, 5.0);
            EXPECT_EQ(beam[0].graphic, 11);
        }
    }
}

TEST_F(Turrets, GatlingLaserTwistsTwoWaveStreams) {
    struct Case {
        int32_t level;
        int32_t pattern;
        int32_t muzzleX;
        double vx;
        bool splits;
    };
    // The pattern picks the muzzle: pattern 0 at 144 firing right at 5, patterns 1 and 2 at 96 and
    // 48 firing left; only levels 3 and 4 split.
    const Case cases[] = {
        {1, 0, 144, 5.0, false}, {2, 1, 96, -5.0, false}, {3, 2, 48, -5.0, true}, {4, 0, 144, 5.0, true},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(GatlingLaser, c.level, c.pattern, 120, 100);
        Step(13);
        for (int32_t age = 0; age < 13; ++age) {
            const std::vector<FiredShot> pair = ShotsAt(age);
            ASSERT_EQ(pair.size(), 2u);
            EXPECT_EQ(pair[0].x, c.muzzleX);
            EXPECT_DOUBLE_EQ(pair[0].vx, c.vx);
            // Each stream swings 16 about y 100 by the cosine of 4 * age; the second runs 32 ages
            // ahead, 128 angle units or half a turn, so the two offsets are opposite.
            EXPECT_EQ(pair[0].y, 100 + static_cast<int32_t>(16 * EnemyCos[(4 * age) % 256]));
            EXPECT_EQ(pair[1].y, 100 + static_cast<int32_t>(16 * EnemyCos[(4 * (age + 32)) % 256]));
            // vy carries a count that rises by one per age and wraps at 64, the first stream 32
            // ahead of the second.
            EXPECT_DOUBLE_EQ(pair[0].vy, (age + 32) % 64);
            EXPECT_DOUBLE_EQ(pair[1].vy, age % 64);
            // On levels 3 and 4 the split shots come at ages 0, 6 and 12.
            const bool split = c.splits && age % 6 == 0;
            EXPECT_EQ(pair[0].modifier, split ? WaveLaserSplit : WaveLaser);
            EXPECT_EQ(pair[1].modifier, split ? WaveLaserSplit : WaveLaser);
        }
    }
}

}  // namespace
