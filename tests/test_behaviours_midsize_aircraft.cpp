// Mid-size aircraft: Raster, FreightEdda, Multiplane and its burning wreck.
#include <gtest/gtest.h>

#include "behaviours/fire_patterns.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using MidsizeAircraft = BehaviourTest;

TEST_F(MidsizeAircraft, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"Raster", Raster, 0, 120, 10, 120, 220, 200, LevelsOneToFour},
        {"FreightEdda", FreightEdda, 0, 120, 10, 120, 220, 200, EveryLevel},
        {"Multiplane", Multiplane, 0, 120, 30, 120, 220, 200, LevelsOneToFour},
    };
    // FreightEdda is the only one here that fires at every level, level 0 included.
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(MidsizeAircraft, FreightEddaFiresThreeVolleysACycleEvenAtLevelZero) {
    const int32_t slot = Spawn(FreightEdda, 0, 0, 120, 40);
    Step(18);
    const double x = Unit(slot).x;
    const double y = Unit(slot).y;
    // The aim is taken at age 18 from the nose gun, 26 below the body.
    const int32_t aim = AimAt(x, y + 26);
    Step(150);
    // Three volleys 12 frames apart open each cycle, and the next cycle begins 120 frames later.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{18, 30, 42, 138, 150, 162}));
    const std::vector<FiredShot> volley = ShotsAt(18);
    ASSERT_EQ(volley.size(), 3u);
    EXPECT_EQ(volley[0].angle, aim);
    // The side guns sit 17 to either side and 18 below the body. The left one fires at aim + 21
    // and the right at aim - 21.
    EXPECT_EQ(volley[1].angle, Reduced(aim + 21));
    EXPECT_EQ(volley[2].angle, Reduced(aim - 21));
    const int32_t wx = static_cast<int32_t>(x);
    const int32_t wy = static_cast<int32_t>(y);
    EXPECT_EQ(volley[0].x, wx);
    EXPECT_EQ(volley[0].y, wy + 26);
    EXPECT_EQ(volley[1].x, wx - 17);
    EXPECT_EQ(volley[2].x, wx + 17);
    EXPECT_EQ(volley[2].y, wy + 18);
    // The later volleys of a cycle keep the aim taken at its first.
    EXPECT_EQ(ShotsAt(30)[0].angle, aim);
    EXPECT_EQ(ShotsAt(42)[0].angle, aim);
}

TEST_F(MidsizeAircraft, FreightEddaBrakesToASlowDescent) {
    const int32_t slot = Spawn(FreightEdda, 0, 0, 120, 40);
    Step(40);
    EXPECT_DOUBLE_EQ(Unit(slot).vy, 0.5);
}

TEST_F(MidsizeAircraft, RasterFiresOnItsCounterWhileHighEnough) {
    struct Case {
        int32_t level;
        int32_t y;
        std::vector<int32_t> frames;
        int32_t firstCount;
    };
    const Case cases[] = {
        {1, 100, {18, 27, 36, 45}, 2},
        {2, 100, {18, 27, 36}, 2},
        {3, 100, {18, 27, 36, 45}, 4},
        {4, 100, {18, 27, 36, 45}, 6},
        {4, 205, {}, 0},  // too low: silent, though its counter runs
    };
    for (const Case& c : cases) {
        ClearField();
        // The stand lasts until age 52, which keeps x fixed while it fires.
        const int32_t slot = Spawn(Raster, c.level, 5, 120, c.y);  // pattern 5 stands until 52
        Step(50);
        // Shots come every 9 frames from age 18. Level 2 stops after three volleys, and the first
        // volley holds 2, 2, 4 or 6 shots by level.
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level << " at y " << c.y;
        EXPECT_EQ(CountAt(18), c.firstCount);
        // After 50 frames, work0 equals the last age, 49, even when the unit has been too low to
        // fire.
        EXPECT_EQ(Unit(slot).work0, 49);
    }
}

TEST_F(MidsizeAircraft, RasterLevelFourPairsAimedShotsWithTwoFixedOnes) {
    const int32_t slot = Spawn(Raster, 4, 5, 120, 100);
    Step(18);
    // The aimed shots leave from guns 22 to either side of the body and 14 below it.
    const int32_t left = AimAt(Unit(slot).x - 22, Unit(slot).y + 14);
    const int32_t right = AimAt(Unit(slot).x + 22, Unit(slot).y + 14);
    Step();
    // The fixed shots fly at 60 from both guns and then at 68 from both, with graphic 16. The
    // aimed pair uses graphic 6.
    EXPECT_EQ(Angles(ShotsAt(18)), (std::vector<int32_t>{left, right, 60, 60, 68, 68}));
    const std::vector<FiredShot> volley = ShotsAt(18);
    EXPECT_EQ(volley[0].x, 98);
    EXPECT_EQ(volley[1].x, 142);
    EXPECT_EQ(volley[2].x, 98);
    EXPECT_EQ(volley[3].x, 142);
    EXPECT_EQ(volley[0].graphic, 6);
    EXPECT_EQ(volley[2].graphic, 16);
}

TEST_F(MidsizeAircraft, RasterCrossingRisesThenSinksSlowly) {
    const int32_t slot = Spawn(Raster, 0, 1, 200, 100);
    Step();
    // On the first frame it crosses leftward at 2.5 while rising at 0.6.
    EXPECT_DOUBLE_EQ(Unit(slot).vx, -2.5);
    EXPECT_DOUBLE_EQ(Unit(slot).vy, -0.6);
    // Fifty-three frames in, it has stopped moving sideways and sinks at 0.6.
    Step(52);
    EXPECT_EQ(Unit(slot).vx, 0.0);
    EXPECT_EQ(Unit(slot).vy, 0.6);
}

// Gun x offsets of G1..G6.
constexpr int32_t WingGunDx[7] = {0, -32, 32, -37, 37, -32, 32};

TEST_F(MidsizeAircraft, MultiplaneLevelOneTakesItsGunsInTurn) {
    const int32_t slot = Spawn(Multiplane, 1, 0, 120, 40);
    Step(200);
    std::vector<int32_t> frames;
    // Each gun gets its own 30-frame window starting at frame 1, and fires three shots in it, at
    // beats 0, 6 and 12.
    for (int32_t window = 0; window < 6; ++window) {
        for (const int32_t beat : {0, 6, 12}) frames.push_back(1 + 30 * window + beat);
    }
    EXPECT_EQ(FiringFrames(), frames);
    for (int32_t window = 0; window < 6; ++window) {
        const std::vector<FiredShot> start = ShotsAt(1 + 30 * window);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].x, 120 + WingGunDx[window + 1]);
        // The later shots of a window keep the angle of the window's first shot.
        EXPECT_EQ(ShotsAt(7 + 30 * window)[0].angle, start[0].angle);
        EXPECT_EQ(ShotsAt(13 + 30 * window)[0].angle, start[0].angle);
    }
    // The plane has not moved sideways after 200 frames.
    EXPECT_EQ(Unit(slot).x, 120);
}

TEST_F(MidsizeAircraft, MultiplaneThatEntersLateLosesItsLastShots) {
    Spawn(Multiplane, 1, 0, 120, -30);  // 1.5 a frame: inside from age 20
    Step(200);
    int32_t fromSixth = 0;
    for (const FiredShot& shot : shots) fromSixth += shot.frame >= 170 ? 1 : 0;
    EXPECT_EQ(fromSixth, 2);  // G6's window opens at age 170; the shot at 182 is past 180
    // The last shot falls at frame 176, the second shot of G6's window.
    EXPECT_EQ(FiringFrames().back(), 176);
}

TEST_F(MidsizeAircraft, MultiplaneWindowsPairTheirGuns) {
    struct Case {
        int32_t level;
        // gunA 0 marks a window in which no wing shot is fired.
        int32_t window;  // fixture frame of the window's first shot
        int32_t gunA, gunB;
    };
    const Case cases[] = {
        {2, 1, 1, 2},   {2, 31, 3, 6},  {2, 181, 1, 2}, {2, 211, 0, 0},
        {3, 61, 4, 3},  {3, 151, 3, 4}, {3, 181, 1, 4},
        {4, 1, 1, 4},   {4, 73, 2, 4},  {4, 145, 1, 4}, {4, 169, 2, 3},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(Multiplane, c.level, 0, 120, 40);
        Step(c.window + 1);
        const std::vector<FiredShot> wing = ShotsOfGraphic(18);
        std::vector<int32_t> dx;
        for (const FiredShot& shot : wing) {
            // dx is measured from 120, the Multiplane's x, which stays there throughout.
            if (shot.frame == c.window) dx.push_back(shot.x - 120);
        }
        if (c.gunA == 0) {
            EXPECT_TRUE(dx.empty()) << "level " << c.level << " frame " << c.window;
        } else {
            EXPECT_EQ(dx, (std::vector<int32_t>{WingGunDx[c.gunA], WingGunDx[c.gunB]}))
                << "level " << c.level << " frame " << c.window;
        }
    }
}

TEST_F(MidsizeAircraft, MultiplaneRearGunsFanBackwards) {
    Spawn(Multiplane, 3, 0, 120, 40);
    Step(70);
    const std::vector<FiredShot> rear = ShotsOfGraphic(2);
    ASSERT_EQ(rear.size(), 36u);  // D = 18 and 60, 9 angles from each rear gun
    // The rear guns fire at frames 19 and 61, which are D = 18 and D = 60.
    EXPECT_EQ(rear[0].frame, 19);
    EXPECT_EQ(rear[18].frame, 61);
    for (int32_t i = 0; i < 9; ++i) {
        // Each rear gun fans 9 angles from 0 to 128 in steps of 16. The left gun sits at x 88 and
        // the right at 152.
        EXPECT_EQ(rear[i].angle, 16 * i);
        EXPECT_EQ(rear[i].x, 88);
        EXPECT_EQ(rear[9 + i].angle, 16 * i);
        EXPECT_EQ(rear[9 + i].x, 152);
    }

    ClearField();
    Spawn(Multiplane, 4, 0, 120, 40);
    Step(50);
    std::vector<int32_t> counts;
    for (int32_t d = 0; d < 48; d += 4) {
        int32_t n = 0;
        for (const FiredShot& shot : ShotsOfGraphic(4)) n += shot.frame == d + 1 ? 1 : 0;
        counts.push_back(n);
    }
    // At level 4, graphic-4 bursts come every 4 frames: 18 shots at D 0 to 12, none at 16 and 20,
    // 16 shots at 24 to 36, and none at 40 and 44.
    EXPECT_EQ(counts, (std::vector<int32_t>{18, 18, 18, 18, 0, 0, 16, 16, 16, 16, 0, 0}));
}

// The wreck comes from a real death: the Multiplane's hp is dropped to 0 before a frame.
class MultiplaneWreck : public BehaviourTest {
protected:
    int32_t Wreck(int32_t level) {
        const int32_t slot = Spawn(Multiplane, level, 0, 120, 60);
        Step(5);
        // Setting hp to 0 before a frame turns the plane into its wreck in the same slot, at age
        // 0.
        Unit(slot).hp = 0;
        Step();
        EXPECT_EQ(Unit(slot).type, MultiplaneSecondForm);
        EXPECT_EQ(Unit(slot).age, 0);
        // Recorded shots and the fixture frame are cleared, so frames afterwards equal the wreck's
        // age.
        shots.clear();
        frame = 0;
        return slot;
    }
};

TEST_F(MultiplaneWreck, FiresEveryFourthFrameWithGrowingSpeed) {
    struct Case {
        int32_t level;
        int32_t firstAge;
        int32_t volley;
    };
    // Level 1 first fires at age 32 and the other levels at 28. The volleys hold 1, 3, 5 and 15
    // shots.
    const Case cases[] = {{1, 32, 1}, {2, 28, 3}, {3, 28, 5}, {4, 28, 15}};
    for (const Case& c : cases) {
        ClearField();
        Wreck(c.level);
        Step(48);
        const std::vector<int32_t> frames = FiringFrames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front(), c.firstAge) << "level " << c.level;
        for (const int32_t f : frames) {
            EXPECT_EQ(f % 4, 0);
            EXPECT_EQ(CountAt(f), c.volley);
        }
        // Firing from 28 every 4 frames through 47 gives (47 - 28) / 4 + 1 = 5 volleys: 28, 32,
        // 36, 40 and 44.
        EXPECT_EQ(frames.size(), static_cast<size_t>((47 - c.firstAge) / 4 + 1));
    }
}

TEST_F(MultiplaneWreck, ShotSpeedHoldsThenGrows) {
    Wreck(2);
    Step(48);
    EXPECT_DOUBLE_EQ(ShotsAt(28)[0].speed, 1.1);
    EXPECT_DOUBLE_EQ(ShotsAt(32)[0].speed, 1.1 + 0.08);  // the hold resets it until 36
    // The speed grows 0.08 per frame after the hold: at 40 it is 1.18 + 4 × 0.08 = 1.5.
    EXPECT_DOUBLE_EQ(ShotsAt(40)[0].speed, 1.1 + 0.08 + 0.08 + 0.08 + 0.08 + 0.08);
}

TEST_F(MultiplaneWreck, LevelThreeAddsNudgedWingShots) {
    const int32_t slot = Wreck(3);
    Step(28);
    const double x = Unit(slot).x;
    const double y = Unit(slot).y;
    Step();
    // The nose shot aims from 24 below the body. The wing shots aim from 32 to either side and 22
    // below.
    const int32_t nose = AimAt(x, y + 24);
    const int32_t left = AimAt(x - 32, y + 22);
    const int32_t right = AimAt(x + 32, y + 22);
    // Two more wing shots follow: the left one nudged by +4 and the right one by -4.
    EXPECT_EQ(Angles(ShotsAt(28)), (std::vector<int32_t>{nose, left, right, Reduced(left + 4),
                                                           Reduced(right - 4)}));
}

TEST_F(MultiplaneWreck, HoldsItsHpThenBurnsFromHitsOnItsWings) {
    const int32_t slot = Wreck(0);
    Unit(slot).hp = 10;
    // One frame after hp is set to 10, the wreck shows 95.
    Step();
    EXPECT_EQ(Unit(slot).hp, 95);
    Step(40);
    const int32_t before = Unit(slot).hp;
    // A shot on the left wing, 28 to the left and 8 below, takes 2 hp and is spent.
    PutShot(0, WholeX(Unit(slot)) - 28, WholeY(Unit(slot)) + 8);
    Step();
    EXPECT_EQ(Unit(slot).hp, before - 2);
    EXPECT_EQ(ActiveShots(), 0);
}

}  // namespace
