// Simulation-program enemies: FluffSeed, GrownSeed, FlowerSeed, ScatterBomb.
#include <gtest/gtest.h>

#include <random>

#include "behaviours/fire_patterns.h"
#include "platform/random.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using Simulation = BehaviourTest;

// Runs the Simulation program's enemies through the behaviour fixture: FluffSeed, GrownSeed,
// FlowerSeed and ScatterBomb. It checks which levels fire, the exact frames, counts, angles,
// speeds and graphics of their volleys, and how hit boxes, hp and velocities change with age. Most
// tests spawn a unit, step a fixed number of frames, then read recorded shots back by frame or by
// graphic. GrownSeed's spray is compared against a local std::mt19937 seeded from the pinned
// player and drawn through UpTo, so the seed formula and the order of draws must match the
// behaviour exactly.
TEST_F(Simulation, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"FluffSeed", FluffSeed, 0, 120, 20, 120, 220, 230, LevelsOneToFour},
        {"GrownSeed", GrownSeed, 0, 120, 20, 120, 220, 430, LevelsOneToFour},
        {"FlowerSeed", FlowerSeed, 0, 120, 100, 120, 220, 180, LevelsOneToFour},
        {"ScatterBomb", ScatterBomb, 0, 120, 20, 120, 220, 100, NoLevel},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(Simulation, FluffSeedOpensThreeTimesWithSwirlsAndFans) {
    struct Case {
        int32_t level;
        size_t sizes[3];      // volleys at ages 40, 106 and 172
        int32_t firstFan[3];  // first fan angle of each, the player straight below
        double fanSpeed;
    };
    // Levels 1 and 2 fire 9-shot fans at 1.8, and level 3 adds the 32 swirl shots for 41. Level 4
    // fires 77 then 81, with fans starting 8 lower.
    const Case cases[] = {
        {1, {9, 9, 9}, {48, 88, 0}, 1.8},
        {2, {9, 9, 9}, {48, 88, 0}, 1.8},
        {3, {41, 41, 41}, {48, 88, 0}, 2.0},
        {4, {77, 81, 81}, {40, 80, 0}, 2.0},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(FluffSeed, c.level, 0, 120, -20);
        Step(173);
        const int32_t ages[3] = {40, 106, 172};
        for (int32_t v = 0; v < 3; ++v) {
            const std::vector<FiredShot> volley = ShotsAt(ages[v]);
            ASSERT_EQ(volley.size(), c.sizes[v]) << "level " << c.level << " age " << ages[v];
            std::vector<FiredShot> fan;
            for (const FiredShot& shot : volley) {
                // Fan shots are the graphic-0 ones; swirl shots use graphic 10.
                if (shot.graphic == 0) fan.push_back(shot);
            }
            ASSERT_FALSE(fan.empty());
            EXPECT_EQ(fan[0].angle, c.firstFan[v]);
            EXPECT_EQ(fan[1].angle, c.firstFan[v] + 4);
            EXPECT_DOUBLE_EQ(fan[0].speed, c.fanSpeed);
            // Fans start from the unit's whole-number x.
            EXPECT_EQ(fan[0].x, WholeX(Unit(slot)));
        }
        EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{40, 106, 172}));
        // work1 reads 1 once the third opening is done.
        EXPECT_EQ(Unit(slot).work1, 1);
    }
}

TEST_F(Simulation, FluffSeedTurnsItsFansAwayFromThePlayersSide) {
    PinPlayer(230, 40);  // to the right: aim below 64
    Spawn(FluffSeed, 1, 0, 120, -20);
    Step(173);
    // With the player to the right, the second fan starts at 0 and the third at 88, the reverse of
    // the 88 and 0 seen with the player below.
    EXPECT_EQ(ShotsAt(106)[0].angle, 0);
    EXPECT_EQ(ShotsAt(172)[0].angle, 88);
}

TEST_F(Simulation, FluffSeedSwirlStartsOnACircle) {
    const int32_t slot = Spawn(FluffSeed, 3, 0, 120, -20);
    Step(41);
    const int32_t x = WholeX(Unit(slot));
    const int32_t y = WholeY(Unit(slot));
    const std::vector<FiredShot> volley = ShotsAt(40);
    // Sixteen swirl shots start 16 angle steps apart on a radius-16 circle. The first ring turns
    // +24 off its radial, and the second ring, begun 8 steps further round, turns -24.
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t p = 16 * i;
        EXPECT_EQ(volley[i].x, x + static_cast<int32_t>(16 * EnemyCos[p]));
        EXPECT_EQ(volley[i].y, y + static_cast<int32_t>(16 * EnemySin[p]));
        EXPECT_EQ(volley[i].angle, Reduced(p + 24));
        EXPECT_EQ(volley[16 + i].angle, Reduced(p + 8 - 24));
        EXPECT_EQ(volley[i].graphic, 10);
    }
}

TEST_F(Simulation, FluffSeedHoldsThenOpensItsBox) {
    const int32_t slot = Spawn(FluffSeed, 0, 0, 120, -20);
    Step(30);
    // hp forced to 1 during the hold is back at 120 after the next frame.
    Unit(slot).hp = 1;
    Step();
    EXPECT_EQ(Unit(slot).hp, 120);
    Step(27);  // through age 57
    // By age 57, work0 has reached 18 and widens the box by the same amount.
    EXPECT_EQ(Unit(slot).work0, 18);
    EXPECT_EQ(Unit(slot).halfWidth, 10 + 18);
    // From age 228 the box is back to 10, and one frame later the unit leaves upward at 3.
    StepTo(228);
    EXPECT_EQ(Unit(slot).halfWidth, 10);
    Step();
    EXPECT_DOUBLE_EQ(Unit(slot).vy, -3.0);
}

// RandomUpTo(m): the high bits of the next MT19937 output scaled to 0..m.
int32_t UpTo(std::mt19937& generator, int32_t m) {
    // Multiplying a 32-bit draw by m + 1 and keeping the top 32 bits gives 0..m inclusive; for
    // example, a draw of 2^31 with m = 128 gives 64.
    return static_cast<int32_t>((static_cast<uint64_t>(generator()) * (m + 1)) >> 32);
}

TEST_F(Simulation, GrownSeedSpraysTheSeededPatternOfMT19937) {
    for (const int32_t level : {2, 3}) {
        ClearField();
        PinPlayer(77, 201);
        const int32_t slot = Spawn(GrownSeed, level, 0, 120, -40);
        Step(51);
        const int32_t firstAim = Unit(slot).work1;
        EXPECT_EQ(firstAim, AimAt(120, -40 + 90));
        StepTo(179);
        const int32_t secondAim = Unit(slot).work1;
        Step(30);
        // Seed is player y x 100 + player x: 201 x 100 + 77.
        std::mt19937 generator(201 * 100 + 77);
        const std::vector<FiredShot> spray = ShotsOfGraphic(13);
        const int32_t perFrame = level == 2 ? 1 : 2;
        // 64 + 31 spray frames, with one shot a frame at level 2 and two at level 3.
        ASSERT_EQ(spray.size(), static_cast<size_t>((64 + 31) * perFrame));
        for (size_t i = 0; i < spray.size(); ++i) {
            // Two draws per shot, in this order. r from 0 to 128 spreads the angle from aim - 64
            // to aim + 64, and c adds 0.0 to 1.0 to the base speed.
            const int32_t r = UpTo(generator, 128);
            const int32_t c = UpTo(generator, 10);
            // Shots from frame 178 on use the aim stored at the second opening.
            const int32_t aim = spray[i].frame >= 178 ? secondAim : firstAim;
            ASSERT_EQ(spray[i].angle, Reduced(aim + r - 64)) << "level " << level << " #" << i;
            ASSERT_DOUBLE_EQ(spray[i].speed, (level == 2 ? 1.0 : 4.0) + c / 10.0);
            EXPECT_EQ(spray[i].modifier, level == 2 ? Straight : Brake);
        }
    }
}

TEST_F(Simulation, GrownSeedReplaysItsSprayFromThePlayersPosition) {
    std::vector<int32_t> first;
    for (int32_t run = 0; run < 3; ++run) {
        ClearField();
        // Runs 0 and 1 share the player position, while run 2 moves x by one.
        PinPlayer(run == 2 ? 78 : 77, 201);
        Spawn(GrownSeed, 2, 0, 120, -40);
        Step(20);
        // Whatever drew from the generator before the seed at age 50 does not matter.
        for (int32_t i = 0; i < run * 7; ++i) RandomUpTo(50);
        // Run 2 differs only because the seed is built from the player's x.
        Step(80);
        if (run == 0) {
            first = Angles(shots);
            EXPECT_EQ(first.size(), 50u);
        } else if (run == 1) {
            EXPECT_EQ(Angles(shots), first);
        } else {
            EXPECT_NE(Angles(shots), first);
        }
    }
}

TEST_F(Simulation, GrownSeedLevelFourRingsIgnoreThePlayer) {
    for (const double playerX : {20.0, 220.0}) {
        ClearField();
        PinPlayer(playerX, 220);
        Spawn(GrownSeed, 4, 0, 120, -40);
        Step(341);
        // Level 4 fires at 50, 178 and 340.
        EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{50, 178, 340}));
        const std::vector<FiredShot> volley = ShotsAt(178);
        ASSERT_EQ(volley.size(), 64u);
        // Two rings of 32, 8 apart, with the second shifted by 4, the same for either player x.
        for (int32_t i = 0; i < 32; ++i) {
            EXPECT_EQ(volley[i].angle, 8 * i);
            EXPECT_EQ(volley[32 + i].angle, 8 * i + 4);
        }
        EXPECT_EQ(volley[32].modifier, AccelerateSteps);
        EXPECT_DOUBLE_EQ(volley[32].speed, 0.1);
        EXPECT_EQ(volley[32].graphic, 3);
    }
}

TEST_F(Simulation, GrownSeedLevelOneRingsByPattern) {
    Spawn(GrownSeed, 1, 0, 120, -40);
    Step(51);
    ASSERT_EQ(ShotsAt(50).size(), 32u);
    // The opening ring of pattern 0 starts at 0 and steps by 8, with graphic 10.
    EXPECT_EQ(ShotsAt(50)[1].angle, 8);
    EXPECT_EQ(ShotsAt(50)[0].graphic, 10);

    ClearField();
    PinPlayer(40, 220);
    const int32_t slot = Spawn(GrownSeed, 1, 1, 120, -40);
    Step(179);
    const int32_t aim = Unit(slot).work1;
    const std::vector<FiredShot> middle = ShotsAt(178);
    ASSERT_EQ(middle.size(), 32u);
    // For pattern 1, the middle ring is offset 4 from the stored aim with graphic 3, and its
    // opening ring uses graphic 2.
    EXPECT_EQ(middle[0].angle, Reduced(aim + 4));
    EXPECT_EQ(middle[0].graphic, 3);
    EXPECT_EQ(ShotsAt(50)[0].graphic, 2);
}

TEST_F(Simulation, GrownSeedOpensSpinsClosesAndDashesAway) {
    PinPlayer(60, 220);
    const int32_t slot = Spawn(GrownSeed, 0, 0, 120, -40);
    struct Case {
        int32_t age;  // checked after this frame
        int32_t petals;
        int32_t halfWidth, halfHeight;
    };
    // work0 and box size at key ages. Closed it is 28 with a 44 x 16 box, and open at 50 the
    // height is 30. Closing from 114, the width shrinks toward 24 and then grows back to 44 by
    // 177.
    const Case cases[] = {
        {49, 28, 44, 16}, {50, 0, 44, 30}, {51, 4, 44, 30}, {113, 2, 44, 30},
        {114, 27, 43, 16}, {133, 8, 24, 16}, {158, 9, 25, 16}, {177, 28, 44, 16},
    };
    for (const Case& c : cases) {
        StepTo(c.age + 1);
        EXPECT_EQ(Unit(slot).work0, c.petals) << "age " << c.age;
        EXPECT_EQ(Unit(slot).halfWidth, c.halfWidth) << "age " << c.age;
        EXPECT_EQ(Unit(slot).halfHeight, c.halfHeight) << "age " << c.age;
        if (c.age == 133) {
            Step();
            EXPECT_DOUBLE_EQ(Unit(slot).vx, -3.0);  // the player is on the left half
        }
    }
    EXPECT_EQ(Unit(slot).vx, 0.0);  // stopped while opening
    const double x = Unit(slot).x;
    StepTo(273);
    EXPECT_DOUBLE_EQ(Unit(slot).vx, x < 120 ? 3.0 : -3.0);  // back toward the middle
    StepTo(425);
    EXPECT_DOUBLE_EQ(Unit(slot).vy, -3.0);
}

TEST_F(Simulation, FlowerSeedRingsAlternate) {
    const int32_t slot = Spawn(FlowerSeed, 2, 0, 120, 100);
    Step(60);
    // After age 59 halfWidth is -15; one frame later it is 17 with height 16.
    EXPECT_EQ(Unit(slot).halfWidth, -15);
    Step();
    EXPECT_EQ(Unit(slot).halfWidth, 17);
    EXPECT_EQ(Unit(slot).halfHeight, 16);
    Step(140);
    // Rings at 90 and 150 are 64 shots 4 apart at 1.5 with graphic 9; those at 114 and 174 are
    // shifted by 2, at 1.9 with graphic 8.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{90, 114, 150, 174}));
    for (const int32_t age : {90, 114, 150, 174}) {
        const std::vector<FiredShot> ring = ShotsAt(age);
        ASSERT_EQ(ring.size(), 64u);
        const bool ringA = age == 90 || age == 150;
        for (int32_t i = 0; i < 64; ++i) {
            EXPECT_EQ(ring[i].angle, 4 * i + (ringA ? 0 : 2));
            // Every ring shot starts from the seed's own position, 120, 100.
            EXPECT_EQ(ring[i].x, 120);
            EXPECT_EQ(ring[i].y, 100);
        }
        EXPECT_DOUBLE_EQ(ring[0].speed, ringA ? 1.5 : 1.9);
        EXPECT_EQ(ring[0].graphic, ringA ? 9 : 8);
    }
}

TEST_F(Simulation, FlowerSeedHoldsFireWhileThePlayerIsClose) {
    struct Case {
        int32_t level;
        double playerX, playerY;
        size_t rings;
    };
    // Level 1 holds with the player 64 to the right but fires at 65. At 50 to the right, level 2
    // holds while level 3 fires. Level 3 holds at 40 right and 40 below, but fires at 41 below.
    const Case cases[] = {
        {1, 184, 100, 0}, {1, 185, 100, 1}, {2, 170, 100, 0}, {3, 170, 100, 4},
        {3, 160, 140, 0}, {3, 160, 141, 4},
    };
    for (const Case& c : cases) {
        ClearField();
        PinPlayer(c.playerX, c.playerY);
        Spawn(FlowerSeed, c.level, 0, 120, 100);
        Step(180);
        size_t rings = 0;
        // Only 64-shot rings are counted, so level 4's aimed volleys would not add to the total.
        for (const int32_t f : FiringFrames()) rings += CountAt(f) == 64 ? 1 : 0;
        EXPECT_EQ(rings, c.rings) << "level " << c.level << " player " << c.playerX << ", "
                                  << c.playerY;
    }
}

TEST_F(Simulation, FlowerSeedLevelFourAddsAimedVolleys) {
    const int32_t slot = Spawn(FlowerSeed, 4, 0, 120, 100);
    Step(181);
    // At 90 the ring and a 7-shot aimed volley fire together; at 120 and 180 only the volley
    // fires.
    EXPECT_EQ(CountAt(90), 64 + 7);
    EXPECT_EQ(CountAt(120), 7);
    EXPECT_EQ(CountAt(180), 7);
    const int32_t aim = Unit(slot).work0;
    EXPECT_EQ(aim, AimAt(120, 100));
    const std::vector<FiredShot> volley = ShotsAt(120);
    // Centre, then ±10, ±4 and ±6 about the aim stored in work0.
    EXPECT_EQ(Angles(volley),
              (std::vector<int32_t>{aim, Reduced(aim + 10), Reduced(aim - 10), Reduced(aim + 4),
                                    Reduced(aim - 4), Reduced(aim + 6), Reduced(aim - 6)}));
    // Speeds vary within the volley: the second shot flies at 2.25 and the seventh at 1.76.
    EXPECT_DOUBLE_EQ(volley[1].speed, 2.25);
    EXPECT_DOUBLE_EQ(volley[6].speed, 1.76);
}

TEST_F(Simulation, ScatterBombDriftsSwayingAndFiresNothingAlive) {
    for (const int32_t pattern : {0, 1, 2}) {
        ClearField();
        const int32_t slot = Spawn(ScatterBomb, 4, pattern, 120, -20);
        Step(41);
        EXPECT_EQ(Unit(slot).halfWidth, 12);
        EXPECT_DOUBLE_EQ(Unit(slot).vy, 0.5);
        Step(20);
        const int32_t age = 60;
        const double drift = pattern == 1 ? -0.3 : (pattern == 2 ? 0.3 : 0.0);
        // vx sways along EnemySin at (2 x 60 - 30) % 256 = 90, plus a fixed drift of -0.3 for
        // pattern 1 and 0.3 for pattern 2.
        EXPECT_DOUBLE_EQ(Unit(slot).vx, 0.5 * EnemySin[(2 * age - 30) % 256] + drift);
        // Even at level 4, nothing is fired while it is alive.
        EXPECT_TRUE(shots.empty());
    }
}

}  // namespace
