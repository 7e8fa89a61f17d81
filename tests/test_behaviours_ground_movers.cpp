// Ground movers and obstacles: HeavensFloat, CyberDiver, Bunker, RootBlocks.
#include <gtest/gtest.h>

#include "behaviours/fire_patterns.h"
#include "engine/background.h"
#include "engine/effects.h"
#include "engine/score.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using GroundMovers = BehaviourTest;

// Bunker and RootBlocks rows expect NoLevel, so no level makes them fire; the two HeavensFloat
// rows (patterns 0 and 4) and CyberDiver expect fire only at levels one to four.
TEST_F(GroundMovers, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"HeavensFloat creeper", HeavensFloat, 0, 120, 60, 120, 220, 150, LevelsOneToFour},
        {"HeavensFloat gunner", HeavensFloat, 4, 120, 60, 120, 220, 150, LevelsOneToFour},
        {"CyberDiver", CyberDiver, 8, 120, 100, 20, 20, 210, LevelsOneToFour},
        {"Bunker", Bunker, 0, 120, 100, 120, 220, 100, NoLevel},
        {"RootBlocks", RootBlocks, 0, 120, 100, 120, 220, 100, NoLevel},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(GroundMovers, RootBlocksSlamIntoPlaceFrom234UnitsAway) {
    struct Case {
        int32_t pattern;
        double startX, startY;
    };
    // Each pattern sets where the block starts, 234 units from its target (120, 100): pattern 0
    // starts above it at y -134, pattern 1 to the right at x 354, and pattern 2 to the left at x
    // -114.
    const Case cases[] = {{0, 120, 100 - 234}, {1, 120 + 234, 100}, {2, 120 - 234, 100}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(RootBlocks, 0, c.pattern, 120, 100);
        Step();
        // Subtracting one frame's velocity from the position after the first step recovers the
        // start point the pattern chose.
        EXPECT_EQ(Unit(slot).x - Unit(slot).vx, c.startX);
        EXPECT_EQ(Unit(slot).y - Unit(slot).vy, c.startY);
        // After this, 22 frames have run. The block must still have some velocity here, so it does
        // not settle early.
        Step(21);
        EXPECT_NE(Unit(slot).vx + Unit(slot).vy, 0.0);  // still braking at age 21
        // On the next frame the velocity is exactly zero and the block sits exactly on its target,
        // so the braking must cover the full 234 units with no remainder.
        Step();
        EXPECT_EQ(Unit(slot).vx, 0.0);
        EXPECT_EQ(Unit(slot).vy, 0.0);
        EXPECT_EQ(Unit(slot).x, 120.0) << "pattern " << c.pattern;
        EXPECT_EQ(Unit(slot).y, 100.0) << "pattern " << c.pattern;
        VerticalScrollSpeed = 1;  // from now on it rides the ground
        // At rest, the block moves only with the scroll: ten frames at speed 1 take y from 100 to
        // 110.
        Step(10);
        EXPECT_EQ(Unit(slot).y, 110.0);
        // The scroll is reset so that the next case brakes on a still field.
        VerticalScrollSpeed = 0;
    }
}

TEST_F(GroundMovers, CyberDiverSurfacesFiresAndDivesAwaySilently) {
    PinPlayer(20, 20);
    const int32_t slot = Spawn(CyberDiver, 1, 8, 120, 100);
    // Each entry is the work2 value read after the age listed below it. The diver wakes through
    // stages 1, 2 and 3 and is back at 0 by age 18.
    const int32_t wakeAt[] = {1, 1, 2, 2, 3, 3, 0};  // after ages 0, 5, 6, 11, 12, 17, 18
    const int32_t ages[] = {0, 5, 6, 11, 12, 17, 18};
    for (int32_t i = 0; i < 7; ++i) {
        // StepTo(age + 1) runs frames until the record has been updated at that age.
        StepTo(ages[i] + 1);
        EXPECT_EQ(Unit(slot).work2, wakeAt[i]) << "age " << ages[i];
        // halfWidth stays -15 through age 17 and becomes 13 from age 18, in step with the return
        // of work2 to 0.
        EXPECT_EQ(Unit(slot).halfWidth, ages[i] < 18 ? -15 : 13);
    }
    // At age 203 the diver is in its last stage and still active. The next frame removes it.
    StepTo(204);
    EXPECT_EQ(Unit(slot).work2, 3);
    EXPECT_EQ(Unit(slot).active, 1);
    Step();
    EXPECT_EQ(Unit(slot).active, 0);
    // It leaves without scoring and without starting any effect, so its departure is a plain
    // removal, not a kill.
    EXPECT_EQ(Score, 0);
    for (const EffectSlot& effect : EffectPool) EXPECT_NE(effect.active, 1);
    // At level 1 only frames 24 and 84 fire, two shots in all.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{24, 84}));
    const FiredShot shot = ShotsAt(24)[0];
    // The angle 64 is the pattern's heading (8 × 8). The shot starts 2 below the spawn y, at 102,
    // with speed 1.7 and graphic 15.
    EXPECT_EQ(shot.angle, 64);
    EXPECT_EQ(shot.y, 102);
    EXPECT_DOUBLE_EQ(shot.speed, 1.7);
    EXPECT_EQ(shot.graphic, 15);
}

TEST_F(GroundMovers, CyberDiverFiringByLevel) {
    struct Case {
        int32_t level;
        size_t shots;
        std::vector<int32_t> first;
    };
    const Case cases[] = {
        {1, 2, {24, 84}},
        {2, 8, {24, 31, 38, 45, 84, 91, 98, 105}},
        {3, 18, {24, 31, 38, 45}},
        {4, 18 + 60, {24, 26, 28, 30, 31, 32}},
    };
    // Level 4's 78 shots are level 3's 18 plus a second stream of 60, which shows in the extra
    // frames 26, 28 and 30. Every level has stopped firing by frame 143, long before the diver
    // leaves.
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(20, 20);
        Spawn(CyberDiver, c.level, 8, 120, 100);
        Step(205);
        EXPECT_EQ(shots.size(), c.shots) << "level " << c.level;
        const std::vector<int32_t> frames = FiringFrames();
        ASSERT_GE(frames.size(), c.first.size());
        EXPECT_EQ(std::vector<int32_t>(frames.begin(), frames.begin() + c.first.size()), c.first);
        EXPECT_LE(frames.back(), 143);
    }
}

TEST_F(GroundMovers, CyberDiverLevelFourSweepsItsSecondStream) {
    for (const int32_t pattern : {8, 0}) {  // heading 64 sweeps clockwise, heading 0 the other way
        ClearField();
        PinPlayer(20, 20);
        Spawn(CyberDiver, 4, pattern, 120, 100);
        Step(30);
        // The second stream turns by 4 for every two frames. With pattern 8 (heading 64) it fires
        // at 68 on frame 24 and at 76 on frame 26; with pattern 0 it turns the other way from 0.
        const int32_t turn = pattern == 8 ? 4 : -4;
        const int32_t heading = 8 * pattern;
        EXPECT_EQ(ShotsAt(24).back().angle, Reduced(heading + turn));
        EXPECT_EQ(ShotsAt(26).back().angle, Reduced(heading + 3 * turn));
        // The first shot of frame 24 belongs to the fixed stream and stays on the heading.
        EXPECT_EQ(ShotsAt(24).front().angle, heading);
    }
}

TEST_F(GroundMovers, CyberDiverAimedAtSpawnKeepsThatAim) {
    PinPlayer(200, 180);
    const int32_t slot = Spawn(CyberDiver, 3, 32, 120, 100);
    // The aim runs from the muzzle at (120, 102) to the player at (200, 180), and is taken before
    // the first frame.
    const int32_t aim = AimAt(120, 102);
    Step();
    // The player is moved after the first frame. Neither work0 nor any later shot follows the
    // move, so the aim is fixed at spawn.
    PinPlayer(20, 20);
    Step(150);
    EXPECT_EQ(Unit(slot).work0, aim);
    ASSERT_FALSE(shots.empty());
    for (const FiredShot& shot : shots) EXPECT_EQ(shot.angle, aim);
}

TEST_F(GroundMovers, CyberDiverHoldsFireWithThePlayerWithin56) {
    struct Case {
        double playerX, playerY;
        bool fires;
    };
    // The diver spawns at (120, 100). A player 56 away on both axes, either way, keeps it silent;
    // 57 on just one axis is enough to let it fire. The hold zone is therefore a square that
    // includes its 56 edge.
    const Case cases[] = {{176, 156, false}, {64, 44, false}, {177, 156, true}, {176, 157, true}};
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(c.playerX, c.playerY);
        Spawn(CyberDiver, 3, 8, 120, 100);
        Step(40);
        EXPECT_EQ(!shots.empty(), c.fires) << c.playerX << ", " << c.playerY;
    }
}

TEST_F(GroundMovers, HeavensFloatBobsOverItsGroundLineAndCreeps) {
    PinPlayer(220, 60);
    const int32_t slot = Spawn(HeavensFloat, 0, 0, 120, 60);
    Step();
    // The first aim is taken from 2 above the spawn, at (120, 58), toward the player at (220, 60).
    const int32_t firstAim = AimAt(120, 58);
    EXPECT_DOUBLE_EQ(Unit(slot).vx, 0.8 * EnemyCos[firstAim]);
    const double vx = Unit(slot).vx;
    const double vy = Unit(slot).vy;
    PinPlayer(20, 200);
    // The player is moved far away here, but the velocity stays the same through these two frames.
    Step(2);  // ages 1 and 2 keep the creeping velocity
    EXPECT_EQ(Unit(slot).vx, vx);
    EXPECT_EQ(Unit(slot).vy, vy);
    const double x = Unit(slot).x;
    const double y = Unit(slot).y;
    Step();
    // At age 3 it aims again from its current position, 2 above its y, toward the new player
    // position at (20, 200).
    const int32_t aim = AngleFromVector(20 - x, 200 - (y - 2));
    EXPECT_DOUBLE_EQ(Unit(slot).vx, 0.8 * EnemyCos[aim]);
    // The bob: y = ground line + 4 sin(4 phase), then the frame's own motion.
    const int32_t phase = Unit(slot).work0;
    // With this spawn the phase works out to 364 % 64 = 44.
    EXPECT_EQ(phase, (120 + 240 + 4) % 64);
    EXPECT_DOUBLE_EQ(Unit(slot).y, Unit(slot).auxB + 4 * EnemySin[4 * phase] + Unit(slot).vy);
    // work1 holds the turret direction for the same aim that set the velocity.
    EXPECT_EQ(Unit(slot).work1, TurretDirection(aim));
}

TEST_F(GroundMovers, HeavensFloatShotsByPatternAndLevel) {
    struct Case {
        int32_t pattern;
        int32_t level;
        std::vector<int32_t> counts;  // bullets fired at c = 0, 10, 15, 20, 24, 30
    };
    const Case cases[] = {
        {1, 1, {1, 0, 0, 0, 1, 0}},  {2, 3, {1, 0, 0, 0, 1, 0}}, {4, 1, {1, 1, 0, 1, 0, 0}},
        {4, 2, {2, 1, 1, 1, 0, 1}},  {4, 3, {4, 1, 1, 1, 0, 1}}, {3, 4, {4, 2, 0, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(HeavensFloat, c.level, c.pattern, 120, 60);
        // Thirty-two frames cover c up to 30. Each c is read at fixture frame c + 1, so, for
        // example, pattern 4 at level 3 fires 4 bullets at frame 1.
        Step(32);
        const int32_t at[6] = {0, 10, 15, 20, 24, 30};
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(CountAt(1 + at[i]), c.counts[i])
                << "pattern " << c.pattern << " level " << c.level << " c " << at[i];
        }
    }
}

TEST_F(GroundMovers, HeavensFloatGunnerAimsItsRotorAfterMoving) {
    const int32_t slot = Spawn(HeavensFloat, 3, 4, 120, 60);
    // Two frames are run so that the frame-1 volley is recorded. The rotor angle in work2 is read
    // after it.
    Step(2);
    const int32_t rotor = Unit(slot).work2;
    const std::vector<FiredShot> volley = ShotsAt(1);
    ASSERT_EQ(volley.size(), 4u);
    // The first three shots are a fan of graphic 7 around the middle shot, 4 to either side. The
    // fourth shot is the rotor's, with graphic 9, fired along 8 × rotor.
    EXPECT_EQ(volley[0].angle, Reduced(volley[2].angle + 4));
    EXPECT_EQ(volley[1].angle, Reduced(volley[2].angle - 4));
    EXPECT_EQ(volley[2].graphic, 7);
    EXPECT_EQ(volley[3].angle, Reduced(8 * rotor));
    EXPECT_EQ(volley[3].graphic, 9);
}

// Two gunners flown side by side, one silent at level 0: the rotor turns the same on both.
TEST_F(GroundMovers, HeavensFloatGunnerTurnsItsRotorEvenAtLevelZero) {
    // Both gunners spawn at the same point, so a difference between them could only come from
    // their levels.
    const int32_t silent = Spawn(HeavensFloat, 0, 4, 120, 60);
    const int32_t armed = Spawn(HeavensFloat, 1, 4, 120, 60);
    Step();
    const int32_t atSpawn = Unit(silent).work2;
    PinPlayer(20, 60);  // far to the left: a new bearing from c = 50
    bool turned = false;
    for (int32_t f = 1; f < 120; ++f) {
        Step();
        // The rotor in work2 matches on every frame, so the level changes only the firing and
        // never the turning.
        EXPECT_EQ(Unit(silent).work2, Unit(armed).work2) << "frame " << f;
        turned = turned || Unit(silent).work2 != atSpawn;
    }
    // The rotor must actually move away from its spawn value within 119 frames; otherwise matching
    // values would prove nothing.
    EXPECT_TRUE(turned);
    for (const FiredShot& shot : shots) EXPECT_NE(shot.graphic, 9);  // level 1 has no rotor shots
}

TEST_F(GroundMovers, BunkerOnlyRidesTheGround) {
    const int32_t slot = Spawn(Bunker, 4, 0, 120, 100);
    // The velocity written here has no effect on x.
    Unit(slot).vx = 3;
    Step();
    EXPECT_EQ(Unit(slot).x, 120.0);
    VerticalScrollSpeed = 2;
    // Five frames at scroll speed 2 move the Bunker 10 units down. It fires nothing, even at level
    // 4.
    Step(5);
    EXPECT_EQ(Unit(slot).y, 110.0);
    EXPECT_TRUE(shots.empty());
}

}  // namespace
