// Tanks and ground vehicles: Tank and its wreck, Tank35, ArkCommand, ArkSoldier and its turrets.
#include <gtest/gtest.h>

#include "behaviours/fire_patterns.h"
#include "engine/score.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using Tanks = BehaviourTest;

// Each row ends with LevelsOneToFour, the level set that ExpectFiringLevels checks; both tanks
// spawn with 8 as third argument, as in the tests below.
TEST_F(Tanks, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"Tank", Tank, 8, 120, 100, 120, 220, 200, LevelsOneToFour},
        {"Tank35", Tank35, 8, 120, 100, 120, 220, 200, LevelsOneToFour},
        {"ArkCommand", ArkCommand, 0, 120, 60, 120, 220, 200, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(Tanks, TankFiresShortLinesOnItsClock) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
        std::vector<double> speeds;
    };
    // Level 1 fires at 59 and then every 90, level 2 at 1 and every 90, levels 3 and 4 at 1 and
    // every 72; the line holds one shot per listed speed, so it lengthens with level.
    const Case cases[] = {
        {1, {59, 149}, {1.5}},  // 58 frames after entering, not at once
        {2, {1, 91}, {1.5, 1.7}},
        {3, {1, 73, 145}, {2.1, 2.2, 2.3}},
        {4, {1, 73, 145}, {2.3, 2.4, 2.5, 2.6}},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(Tank, c.level, 8, 120, 100);  // parked; player straight below
        Step(150);
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        const std::vector<FiredShot> line = ShotsAt(c.frames[0]);
        ASSERT_EQ(line.size(), c.speeds.size());
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_DOUBLE_EQ(line[i].speed, c.speeds[i]);
            // With the player straight below, every shot goes at angle 64.
            EXPECT_EQ(line[i].angle, 64);
            EXPECT_EQ(line[i].x, 120);
            EXPECT_EQ(line[i].y, 106);  // barrel tip 8 down, 2 up
            EXPECT_EQ(line[i].graphic, 9);
        }
        // work1 is the turret direction in steps of 32 angle units, so 2 means angle 64, straight
        // down.
        EXPECT_EQ(Unit(slot).work1, 2);
    }
}

TEST_F(Tanks, TankHoldsFireOnlyWhileThePlayerIsStrictlyWithin64) {
    struct Case {
        double playerX, playerY;
        bool fires;
    };
    // An offset of exactly 64 on an axis counts as outside and fires, 63 counts as inside and
    // holds; the last case is 64 off on both axes and still fires.
    const Case cases[] = {
        {184, 100, true}, {183, 100, false}, {120, 164, true}, {120, 163, false}, {56, 36, true},
    };
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(c.playerX, c.playerY);
        Spawn(Tank, 2, 8, 120, 100);
        // Level 2 fires at age 1, so three frames are enough to show whether it fires.
        Step(3);
        EXPECT_EQ(!shots.empty(), c.fires) << c.playerX << ", " << c.playerY;
    }
}

TEST_F(Tanks, TankTurretFollowsThePlayerEveryFrame) {
    // One tank serves every case: each case moves the player and steps a single frame, so the
    // turret must react within that frame.
    const int32_t slot = Spawn(Tank, 0, 8, 120, 100);
    struct Case {
        double playerX, playerY;
        int32_t direction;
    };
    // Directions are eighths of a turn: the player to the right gives 0, down-right 1, below 2,
    // left 4 and above 6.
    const Case cases[] = {{220, 98, 0}, {220, 198, 1}, {120, 220, 2}, {20, 98, 4}, {120, 0, 6}};
    for (const Case& c : cases) {
        PinPlayer(c.playerX, c.playerY);
        Step();
        EXPECT_EQ(Unit(slot).work1, c.direction);
        // The barrel tip lies 8 along angle 32 * direction, and work0 is the aim from that tip,
        // measured from the pivot at y 98, 2 above the centre.
        const int32_t tipX = static_cast<int32_t>(8 * EnemyCos[32 * c.direction]);
        const int32_t tipY = static_cast<int32_t>(8 * EnemySin[32 * c.direction]);
        EXPECT_EQ(Unit(slot).work0, AimAt(120 + tipX, 98 + tipY));
    }
}

TEST_F(Tanks, DeadTankDrivesOnAsASilentWreck) {
    const int32_t slot = Spawn(Tank, 4, 1, 100, 100);  // direction 1: down and right at speed 1
    Step(2);
    Unit(slot).hp = 0;
    // Clearing shots just before the fatal frame means any shot counted below comes from the
    // wreck.
    shots.clear();
    Step();
    ASSERT_EQ(Unit(slot).type, TankWreck);
    const double vx = Unit(slot).vx;
    const double vy = Unit(slot).vy;
    Step(100);
    EXPECT_TRUE(shots.empty());
    // The wreck keeps the velocity it had at death for 100 frames; with direction 1, vx is
    // EnemyCos[32], the cosine of an eighth of a turn.
    EXPECT_EQ(Unit(slot).vx, vx);
    EXPECT_EQ(Unit(slot).vy, vy);
    EXPECT_DOUBLE_EQ(vx, EnemyCos[32]);
}

TEST_F(Tanks, Tank35FiresLinesAlongItsAimAndRepeatsThem) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
        std::vector<int32_t> offsets;
    };
    const Case cases[] = {
        {1, {37, 127}, {4, -8}},
        {2, {1, 91}, {10, -2, -14}},
        {3, {1, 49, 73, 121, 145}, {4, -8}},
        {4, {1, 55, 73, 127, 145}, {10, -2, -14}},
    };
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(200, 220);
        const int32_t slot = Spawn(Tank35, c.level, 8, 120, 100);
        Step(150);
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        const int32_t direction = Unit(slot).work1;
        const int32_t t = Unit(slot).work0;
        const std::vector<FiredShot> line = ShotsAt(c.frames[0]);
        ASSERT_EQ(line.size(), c.offsets.size());
        for (size_t i = 0; i < line.size(); ++i) {
            const int32_t k = c.offsets[i];
            EXPECT_EQ(line[i].x, 120 + static_cast<int32_t>(8 * EnemyCos[32 * direction]) +
                                     static_cast<int32_t>(k * EnemyCos[t]));
            EXPECT_EQ(line[i].y, 100 + static_cast<int32_t>(8 * EnemySin[32 * direction]) +
                                     static_cast<int32_t>(k * EnemySin[t]) - 2);
            EXPECT_EQ(line[i].angle, t);
            EXPECT_EQ(line[i].graphic, 14);
        }
    }
}

TEST_F(Tanks, Tank35ReaimsEvenWhileThePlayerIsNear) {
    PinPlayer(170, 100);  // 50 to the right: near
    const int32_t slot = Spawn(Tank35, 2, 8, 120, 100);
    Step();
    PinPlayer(120, 150);  // now straight below, still near
    Step();
    // Although the player is near, the turret turns to direction 2 and work0 is re-aimed from the
    // tip 8 below the pivot in the same frame.
    EXPECT_EQ(Unit(slot).work1, 2);
    EXPECT_EQ(Unit(slot).work0, AimAt(120, 98 + 8));
    EXPECT_TRUE(shots.empty());
    PinPlayer(120, 220);
    Step(90);
    // Level 2's line at age 1 was withheld, and the next still comes at 91 on its 90-frame clock,
    // so the clock kept running while it held.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{91}));
}

TEST_F(Tanks, ArkCommandFromTheSideWaitsUntilItStops) {
    PinPlayer(60, 220);
    const int32_t slot = Spawn(ArkCommand, 1, 1, 300, 100);
    // After 95 frames vx is still nonzero, though below 2e-15 in size, and nothing has fired, so
    // any nonzero vx holds fire.
    Step(95);
    EXPECT_NE(Unit(slot).vx, 0.0);
    EXPECT_LT(std::abs(Unit(slot).vx), 2e-15);
    EXPECT_TRUE(shots.empty());
    Step();
    // vx reaches exactly 0 in the next frame and four shots fire at age 95; a volley of three
    // follows 18 frames later.
    EXPECT_EQ(Unit(slot).vx, 0.0);
    EXPECT_EQ(CountAt(95), 4);
    Step(18);
    EXPECT_EQ(CountAt(113), 3);  // one from the centre, two from the rear guns
}

TEST_F(Tanks, ArkCommandRepeatsAtLowLevelsAndFiresOneProgramAtHighLevels) {
    struct Case {
        int32_t level;
        int32_t lastFrame;  // of the first 400
        std::vector<int32_t> startFrames;
    };
    // Levels 1 and 2 keep firing until near frame 400 (379 and 389), while levels 3 and 4 finish
    // at 183 and 163.
    const Case cases[] = {
        {1, 379, {1, 19, 91, 109}},
        {2, 389, {1, 5, 9, 21, 25, 29}},
        {3, 183, {1, 5, 9, 21}},
        {4, 163, {1, 5, 9, 21}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(ArkCommand, c.level, 0, 120, 60);
        Step(400);
        const std::vector<int32_t> frames = FiringFrames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), c.lastFrame) << "level " << c.level;
        for (size_t i = 0; i < c.startFrames.size(); ++i) {
            EXPECT_EQ(frames[i], c.startFrames[i]) << "level " << c.level << " #" << i;
        }
    }
}

TEST_F(Tanks, ArkCommandSweepFansTheRearGunsApart) {
    Spawn(ArkCommand, 3, 0, 120, 60);
    Step(140);
    // The sweep runs h = 120..183 in bursts where h mod 16 is 0..7: the first at h = 128,
    // frame 129, the left rear gun at 20 and the right one at 108, at slow speeds.
    EXPECT_TRUE(ShotsAt(121).empty());
    const std::vector<FiredShot> sweep = ShotsAt(129);
    ASSERT_EQ(sweep.size(), 2u);
    EXPECT_EQ(sweep[0].angle, 20);
    EXPECT_EQ(sweep[1].angle, 108);
    EXPECT_EQ(sweep[0].x, 120 - 35);
    EXPECT_EQ(sweep[1].x, 120 + 35);
    // The rear guns take speed from the frame modulo 3, the right gun one frame ahead: 129 mod 3
    // is 0, giving 0.5, and 130 mod 3 is 1, giving 0.6.
    EXPECT_DOUBLE_EQ(sweep[0].speed, 0.5 + 0.1 * (129 % 3));
    EXPECT_DOUBLE_EQ(sweep[1].speed, 0.5 + 0.1 * (130 % 3));
    // Six frames on, the left gun has turned from 20 to 17 and the right from 108 to 111, each 3
    // further out.
    EXPECT_EQ(Angles(ShotsAt(135)), (std::vector<int32_t>{17, 111}));
    EXPECT_TRUE(ShotsAt(130).empty());
    EXPECT_TRUE(ShotsAt(137).empty());
}

// The carrier's own shots (its turrets fire graphic 16 only).
std::vector<FiredShot> CarrierShots(const std::vector<FiredShot>& all, int32_t at) {
    std::vector<FiredShot> found;
    for (const FiredShot& shot : all) {
        // Keeps the shots of the given frame that are not graphic 16, leaving the turrets' shots
        // out of the count.
        if (shot.frame == at && shot.graphic != 16) found.push_back(shot);
    }
    return found;
}

TEST_F(Tanks, ArkSoldierVolleysGrowWithLevel) {
    struct Case {
        int32_t level;
        int32_t at;
        size_t size;
    };
    // Level 1 fires no carrier volley; levels 2, 3 and 4 fire 12, 30 and 52 shots, level 4 two
    // frames later, at 72.
    const Case cases[] = {{1, 70, 0}, {2, 70, 12}, {3, 70, 30}, {4, 72, 52}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(ArkSoldier, c.level, 0, 120, 100);
        Step(c.at);
        const double x = Unit(slot).x;
        const double y = Unit(slot).y;
        Step();
        const std::vector<FiredShot> volley = CarrierShots(shots, c.at);
        EXPECT_EQ(volley.size(), c.size) << "level " << c.level;
        if (volley.empty()) continue;
        // The carrier aims from 16 above its centre, the point volley[0] leaves from.
        const int32_t aim = AimAt(x, y - 16);
        EXPECT_EQ(volley[0].angle, aim);
        EXPECT_EQ(volley[0].graphic, 1);
        EXPECT_EQ(volley[0].y, static_cast<int32_t>(y) - 16);
        EXPECT_DOUBLE_EQ(volley[11].speed, 1.8);
        // Index 11, the twelfth shot, goes 3 past the aim at 1.8 in every level that fires.
        EXPECT_EQ(volley[11].angle, Reduced(aim + 3));
        if (c.level == 3) {
            // The first side fan: +-36 at 1.2, 1.6 and 2.0.
            EXPECT_EQ(volley[12].angle, Reduced(aim + 36));
            EXPECT_DOUBLE_EQ(volley[12].speed, 1.2);
            EXPECT_EQ(volley[15].angle, Reduced(aim - 36));
        }
    }
}

TEST_F(Tanks, ArkSoldierStaysSilentWhenThePlayerIsNearOrItIsOutOfBand) {
    struct Case {
        int32_t y;
        double playerX, playerY;
    };
    // At y 100 the player is 56 to the right, near; y 14 and y 200 are the out-of-band spawns,
    // each with the player far away.
    const Case cases[] = {{100, 176, 100}, {14, 120, 220}, {200, 120, 40}};
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(c.playerX, c.playerY);
        const int32_t slot = Spawn(ArkSoldier, 4, 0, 120, c.y);
        Unit(slot).work0 = 300;  // parked: no drive phase moves it
        Step();
        // Only age 0 is checked, and only for carrier shots.
        EXPECT_TRUE(CarrierShots(shots, 0).empty()) << "y " << c.y;
    }
}

TEST_F(Tanks, ArkSoldierRollsInStopsBacksUpAndStopsWithItsTurrets) {
    struct Case {
        int32_t y;
        int32_t stop;  // the frame in which it is first below the stop line
    };
    for (const Case c : {Case{20, 24}, Case{100, 0}}) {
        ClearField();
        const int32_t carrier = Spawn(ArkSoldier, 0, 0, 120, c.y);
        // The loop stops once the carrier is no longer active, even before 240 frames.
        for (int32_t f = 0; f < 240 && Unit(carrier).active == 1; ++f) {
            Step();
            // One phase a frame: stopped 30 frames, backing 171, then at rest.
            const int32_t phase = f - c.stop;
            // Before its stop it moves down at 1.2; it then stands 30 frames, backs up at -0.5 for
            // phases 30 to 200 (171 frames) and rests; a carrier spawned at y 100 stops in frame
            // 0, so it backs from frame 30 to 200.
            const double expected =
                phase < 0 ? 1.2 : (phase < 30 ? 0.0 : (phase <= 200 ? -0.5 : 0.0));
            EXPECT_EQ(Unit(carrier).vy, expected) << "frame " << f;
            // Both turrets, in the next two slots, carry the carrier's vy in every frame.
            EXPECT_EQ(Unit(carrier + 1).vy, Unit(carrier).vy) << "frame " << f;
            EXPECT_EQ(Unit(carrier + 2).vy, Unit(carrier).vy) << "frame " << f;
        }
    }
    EXPECT_EQ(frame, 240);  // the one spawned low stays on the field throughout
}

TEST_F(Tanks, ArkSoldierTurretsFireStraightDownAtEveryLevel) {
    const int32_t carrier = Spawn(ArkSoldier, 0, 0, 120, 100);
    Step(70);
    // Four pairs 6 frames apart at 1, 7, 13 and 19, then again 60 frames later at 61 and 67.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{1, 7, 13, 19, 61, 67}));
    const std::vector<FiredShot> pair = ShotsAt(1);
    ASSERT_EQ(pair.size(), 2u);
    // The turrets sit 24 either side of the carrier, and their shots leave 8 below its centre.
    EXPECT_EQ(pair[0].x, 144);
    EXPECT_EQ(pair[1].x, 96);
    EXPECT_EQ(pair[0].y, 108);
    EXPECT_EQ(pair[0].angle, 64);
    EXPECT_DOUBLE_EQ(pair[0].speed, 1.8);
    // At frame 61 the carrier spawned at y 100 is backing at -0.5 (frames 30 to 200 above), and
    // that vy is added to the 1.8.
    EXPECT_DOUBLE_EQ(ShotsAt(61)[0].speed, -0.5 + 1.8);  // backing up
    EXPECT_EQ(Unit(carrier + 1).work1, 2);
}

TEST_F(Tanks, ArkSoldierTurretAtLevelFourAlsoAimsFromItsBarrel) {
    PinPlayer(220, 220);
    const int32_t carrier = Spawn(ArkSoldier, 4, 0, 120, 100);
    Step(61);
    std::vector<int32_t> frames;
    for (const FiredShot& shot : ShotsOfGraphic(16)) {
        if (frames.empty() || frames.back() != shot.frame) frames.push_back(shot.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 7, 13, 19, 25, 31, 37, 43}));
    // Frames 1 to 19 give two shots each, so index 8 is the first shot at frame 25 and index 10
    // the first at frame 31.
    const std::vector<FiredShot> turretShots = ShotsOfGraphic(16);
    EXPECT_EQ(turretShots[8].frame, 25);
    EXPECT_EQ(turretShots[8].angle, turretShots[10].angle);  // the aim kept for c = 30
    // The shot at 25 goes along auxB cut to an integer, and work1 has turned away from direction
    // 2.
    EXPECT_EQ(turretShots[8].angle, static_cast<int32_t>(Unit(carrier + 1).auxB));
    const int32_t turned = Unit(carrier + 1).work1;
    EXPECT_NE(turned, 2);
    Step();
    EXPECT_EQ(Unit(carrier + 1).work1, 2);  // pointing down again from c = 0
}

TEST_F(Tanks, ArkSoldierOpensOnlyWhenBothTurretsAreGone) {
    const int32_t carrier = Spawn(ArkSoldier, 0, 0, 120, 100);
    Step();
    Unit(carrier + 1).hp = 0;
    Step(2);
    // With one turret gone the carrier keeps halfWidth 14 and auxB 0; only when both are gone does
    // it widen to 32 by 24 and set auxB to 1.
    EXPECT_EQ(Unit(carrier).halfWidth, 14);
    EXPECT_EQ(Unit(carrier).auxB, 0.0);
    Unit(carrier + 2).hp = 0;
    Step(2);
    EXPECT_EQ(Unit(carrier).halfWidth, 32);
    EXPECT_EQ(Unit(carrier).halfHeight, 24);
    EXPECT_EQ(Unit(carrier).auxB, 1.0);
}

TEST_F(Tanks, TurretsEndWithoutScoreWhenTheirCarrierDies) {
    const int32_t carrier = Spawn(ArkSoldier, 0, 0, 120, 100);
    Step(2);
    Unit(carrier).hp = 0;
    Step();
    // The turrets run after their carrier in the same frame and end themselves at once; only
    // the carrier's 1800 points are paid.
    EXPECT_NE(Unit(carrier + 1).active, 1);
    EXPECT_NE(Unit(carrier + 2).active, 1);
    EXPECT_EQ(Score, 1800);
}

}  // namespace
