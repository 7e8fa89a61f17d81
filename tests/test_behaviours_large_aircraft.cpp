// Large aircraft: LongLongAngela, FermOrca with its pods, and the crippled FermOrca.
#include <gtest/gtest.h>

#include "behaviours/fire_patterns.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

class LargeAircraft : public BehaviourTest {
protected:
    // A FermOrca shot down after parking: the crippled plane in the same slot, its record fresh.
    int32_t ShootDown(int32_t level) {
        // Eighty frames is enough for the plane to park, since
        // FermOrcaSweepsInFromBeyondItsPointParksAndLeaves finds it still at 73.
        const int32_t slot = Spawn(FermOrca, level, 1, 120, 56);
        Step(80);
        // With hp at 1, a single shot at its centre kills it.
        Unit(slot).hp = 1;
        PutShot(0, static_cast<int32_t>(Unit(slot).x), static_cast<int32_t>(Unit(slot).y));
        Step();
        // Recorded shots and the fixture frame are cleared, so ShotsAt and frame numbers
        // afterwards count from the crippled form's age 0.
        shots.clear();
        frame = 0;
        return slot;
    }
};

TEST_F(LargeAircraft, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        // Far above the field: the LongLongAngela fires without being seen.
        {"LongLongAngela", LongLongAngela, 0, 120, -300, 120, 220, 2, LevelsOneToFour},
        {"FermOrca", FermOrca, 0, 120, 56, 120, 220, 100, LevelsOneToFour},
    };
    // Both aircraft fire only at levels one to four.
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(LargeAircraft, AngelaAddsStairsAtLevelTwoAndRingsAtLevelThree) {
    struct Case {
        int32_t level;
        int32_t wing, stairs, rings;  // bullets of each gun group at age 0 (graphics 3, 4/2/0, 14)
    };
    const Case cases[] = {
        {1, 8, 0, 0},
        {2, 8, 18, 0},
        {3, 8, 18, 24},
        {4, 8, 26, 24},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(LongLongAngela, c.level, 0, 120, -300);
        Step();
        EXPECT_EQ(ShotsOfGraphic(3).size(), size_t(c.wing)) << "level " << c.level;
        // The stair guns use three graphics, and this sum counts all of them.
        const size_t stairs = ShotsOfGraphic(4).size() + ShotsOfGraphic(2).size() + ShotsOfGraphic(0).size();
        EXPECT_EQ(stairs, size_t(c.stairs)) << "level " << c.level;
        EXPECT_EQ(ShotsOfGraphic(14).size(), size_t(c.rings)) << "level " << c.level;
    }
}

TEST_F(LargeAircraft, AngelaWingCrossesTurnTwoStepsAShotAndSlowDown) {
    Spawn(LongLongAngela, 1, 0, 120, -300);
    Step(60);
    std::vector<int32_t> frames;
    // The wing guns fire in four bursts, starting at ages 0, 15, 30 and 45, each with a shot every
    // 2 frames for four shots.
    for (const int32_t first : {0, 15, 30, 45}) {
        for (int32_t e = first; e <= first + 6; e += 2) frames.push_back(e);
    }
    EXPECT_EQ(FiringFrames(), frames);
    struct Case {
        int32_t age;
        std::vector<int32_t> angles;  // left gun i = 0..3, then right gun
        double speed;
    };
    // The speed falls by 0.03 for each frame since its burst began. Age 17 is 2 frames into the
    // burst that starts at 15, giving 1.6 - 0.06 = 1.54.
    const Case cases[] = {
        {0, {0, 64, 128, 192, 0, 64, 128, 192}, 1.6},
        {6, {6, 70, 134, 198, 250, 58, 122, 186}, 1.6 - 0.03 * 6},
        {17, {Reduced(17 - 31), Reduced(17 - 64 - 31), Reduced(17 - 128 - 31), Reduced(17 - 192 - 31),
              14, 78, 142, 206},
         1.6 - 0.03 * 2},
        {32, {34, 98, 162, 226, 30, 94, 158, 222}, 1.6 - 0.03 * 2},
        {51, {Reduced(51 - 93), Reduced(51 - 64 - 93), Reduced(51 - 128 - 93), Reduced(51 - 192 - 93),
              42, 106, 170, 234},
         1.6 - 0.03 * 6},
    };
    for (const Case& c : cases) {
        const std::vector<FiredShot> burst = ShotsAt(c.age);
        EXPECT_EQ(Angles(burst), c.angles) << "age " << c.age;
        ASSERT_EQ(burst.size(), 8u);
        EXPECT_DOUBLE_EQ(burst[0].speed, c.speed);
        // The guns sit 88 to either side of the body at x 120. Their shots start at y -308, 8 from
        // the body's y.
        EXPECT_EQ(burst[0].x, 120 - 88);
        EXPECT_EQ(burst[4].x, 120 + 88);
    }
    EXPECT_EQ(ShotsAt(0)[0].y, -300 - 8);
}

TEST_F(LargeAircraft, AngelaStairFansAndTheLevelFourFill) {
    Spawn(LongLongAngela, 4, 0, 120, -300);
    Step();
    std::vector<FiredShot> stairs;
    for (const FiredShot& shot : shots) {
        if (shot.graphic != 3 && shot.graphic != 14) stairs.push_back(shot);
    }
    // There are 26 stair shots: a left fan from 64 to 128 and a right fan from 64 to 0, 9 shots
    // each in steps of 8, followed by a fill of 4 shots from each side.
    ASSERT_EQ(stairs.size(), 26u);
    EXPECT_EQ(Angles(stairs), (std::vector<int32_t>{64, 72, 80, 88, 96, 104, 112, 120, 128,  // left
                                                    64, 56, 48, 40, 32, 24, 16, 8, 0,       // right
                                                    72, 80, 88, 96,                          // right fill
                                                    56, 48, 40, 32}));                       // left fill
    // The last shot of the left fan, at angle 128, is the fast one: speed 3.0 and graphic 0.
    EXPECT_DOUBLE_EQ(stairs[8].speed, 3.0);
    EXPECT_EQ(stairs[8].graphic, 0);
    // The stair guns sit 53 to either side. The fill that starts at stairs[18] comes from the
    // right gun, at 173.
    EXPECT_EQ(stairs[0].x, 120 - 53);
    EXPECT_EQ(stairs[9].x, 120 + 53);
    EXPECT_EQ(stairs[18].x, 120 + 53);
    // The fill shots are slower, at 1.8, and alternate graphics 4 and 2.
    EXPECT_DOUBLE_EQ(stairs[19].speed, 1.8);
    EXPECT_EQ(stairs[19].graphic, 4);
    EXPECT_EQ(stairs[20].graphic, 2);
}

TEST_F(LargeAircraft, AngelaRingsTurnFourteenStepsAndAreSetBeforeTheyFire) {
    const int32_t slot = Spawn(LongLongAngela, 3, 0, 120, -300);
    struct Case {
        int32_t age;
        int32_t turn;
    };
    // The turn grows by 14 for every 30 frames and is back to 0 at age 90.
    const Case cases[] = {{0, 0}, {30, 14}, {60, 28}, {90, 0}};
    Step(91);
    // After age 90, work0 is already 0, so the turn is reset before the ring fires.
    EXPECT_EQ(Unit(slot).work0, 0);
    for (const Case& c : cases) {
        std::vector<int32_t> rings;
        for (const FiredShot& shot : ShotsAt(c.age)) {
            if (shot.graphic == 14) rings.push_back(shot.angle);
        }
        ASSERT_EQ(rings.size(), 24u) << "age " << c.age;
        for (int32_t k = 0; k < 6; ++k) {
            // There are six groups of four, 43 apart. The first two shots of a group turn one way
            // and the third turns the other. At age 30, for k = 1, the angles are 21 - 14 + 43 =
            // 50 and 21 + 14 + 43 = 78.
            EXPECT_EQ(rings[4 * k], Reduced(21 - c.turn + 43 * k)) << "age " << c.age << " k " << k;
            EXPECT_EQ(rings[4 * k + 1], rings[4 * k]);
            EXPECT_EQ(rings[4 * k + 2], Reduced(21 + c.turn + 43 * k));
        }
    }
}

TEST_F(LargeAircraft, AngelaDipsThenClimbsAwaySilentFromAge660) {
    const int32_t slot = Spawn(LongLongAngela, 4, 0, 120, -300);
    // Ages 0 to 659 run here, and the shot count is taken before age 660.
    Step(660);
    const size_t before = shots.size();
    Step();
    // At age 660 vy is set to 2.0. After that it falls by 0.2 each frame, and no more shots are
    // added.
    EXPECT_EQ(Unit(slot).vy, 2.0);
    Step(5);
    EXPECT_NEAR(Unit(slot).vy, 2.0 - 5 * 0.2, 1e-9);
    EXPECT_EQ(shots.size(), before);
}

TEST_F(LargeAircraft, AngelaPatternsEnterAndBrake) {
    struct Case {
        int32_t pattern;
        double vx, vy;  // after the braking windows
    };
    // Pattern 0 brakes its vy by 0.05 for 17 frames, leaving 0.15. Patterns 1 and 2 cut a
    // horizontal 1.3 by 0.025 for 41 frames, leaving -0.275 and 0.275.
    const Case cases[] = {{0, 0.0, 1.0 - 17 * 0.05}, {1, -1.3 + 41 * 0.025, 0.0}, {2, 1.3 - 41 * 0.025, 0.0}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(LongLongAngela, 0, c.pattern, 120, 40);
        Step(130);
        // EXPECT_NEAR is used because repeated subtraction of these steps does not land exactly on
        // the decimal result.
        EXPECT_NEAR(Unit(slot).vx, c.vx, 1e-9) << "pattern " << c.pattern;
        EXPECT_NEAR(Unit(slot).vy, c.vy, 1e-9) << "pattern " << c.pattern;
    }
}

TEST_F(LargeAircraft, FermOrcaSweepsInFromBeyondItsPointParksAndLeaves) {
    struct Case {
        int32_t pattern;
        int32_t startX;
    };
    // Pattern 1 starts 180 to the right of its point; patterns 0 and 2 start 180 to the left.
    const Case cases[] = {{1, 120 + 180}, {0, 120 - 180}, {2, 120 - 180}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(FermOrca, 0, c.pattern, 120, 56);
        Step();
        EXPECT_DOUBLE_EQ(Unit(slot).x, c.startX + Unit(slot).vx) << "pattern " << c.pattern;
        EXPECT_DOUBLE_EQ(Unit(slot).y, 76 - 1.0 / 3.0);
        // By 73 frames it has parked, with both velocities zero.
        Step(72);
        const double parkedX = Unit(slot).x;
        EXPECT_EQ(Unit(slot).vx, 0.0);
        EXPECT_EQ(Unit(slot).vy, 0.0);
        // It holds the same x for 400 frames, and within 10 more it is climbing away at vy -2.
        Step(400);
        EXPECT_EQ(Unit(slot).x, parkedX);
        Step(10);
        EXPECT_EQ(Unit(slot).vy, -2.0) << "pattern " << c.pattern;
    }
}

TEST_F(LargeAircraft, FermOrcaStreamsPodPairsAtTheAimTakenAtEachCycleStart) {
    struct Case {
        int32_t level;
        int32_t cycle, lastBeat;
        int32_t pairs;  // pairs per beat
    };
    // Level 1 fires a beat every 4 frames up to 60 into a 108-frame cycle, one pair per beat.
    // Level 4 fires up to 54 into a 96-frame cycle, two pairs per beat. The next cycle's first
    // beat closes each expected list.
    const Case cases[] = {{1, 108, 60, 1}, {4, 96, 54, 2}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(FermOrca, c.level, 1, 120, 56);
        Step(72);
        const EnemyRecord parked = Unit(slot);
        // The aim is taken from 16 above the parked body.
        const int32_t aim = AimAt(parked.x, parked.y - 16);
        Step(c.cycle + 1);
        std::vector<FiredShot> stream;
        for (const FiredShot& shot : shots) {
            if (shot.graphic == 1 || shot.graphic == 3) stream.push_back(shot);
        }
        std::vector<int32_t> frames;
        for (const FiredShot& shot : stream) {
            if (frames.empty() || frames.back() != shot.frame) frames.push_back(shot.frame);
        }
        std::vector<int32_t> expected;
        for (int32_t beat = 0; beat <= c.lastBeat; beat += 4) expected.push_back(72 + beat);
        expected.push_back(72 + c.cycle);
        EXPECT_EQ(frames, expected) << "level " << c.level;
        const std::vector<FiredShot> first = ShotsAt(72);
        const FieldPoint above = {static_cast<int32_t>(parked.x), static_cast<int32_t>(parked.y) - 16};
        // The two pods sit 8 from that point at right angles to the aim (aim + 64 and aim + 192),
        // so each pair straddles its own line of fire.
        const FieldPoint left = Along(above, 8, aim + 64);
        const FieldPoint right = Along(above, 8, aim + 192);
        std::vector<FiredShot> pairs;
        for (const FiredShot& shot : first) {
            if (shot.graphic == 1 || shot.graphic == 3) pairs.push_back(shot);
        }
        ASSERT_EQ(pairs.size(), size_t(2 * c.pairs));
        EXPECT_EQ(pairs[0].angle, aim);
        EXPECT_EQ(pairs[0].x, left.x);
        EXPECT_EQ(pairs[0].y, left.y);
        EXPECT_EQ(pairs[1].x, right.x);
        EXPECT_EQ(pairs[1].y, right.y);
        // work0 keeps the aim that was taken when the cycle started.
        EXPECT_EQ(Unit(slot).work0, aim);
    }
}

TEST_F(LargeAircraft, FermOrcaWingSpiralsMirrorAboutTheNose) {
    struct Case {
        int32_t level;
        int32_t age;
        std::vector<int32_t> left;
        double speed;
    };
    const Case cases[] = {
        {2, 80, {80 + 32, 165 + 32, Reduced(250) + 32}, 1.4},
        {4, 75, {150 + 32, 214 + 32, 22 + 32, Reduced(150 + 196) + 32}, 1.6},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(FermOrca, c.level, 1, 120, 56);
        Step(c.age + 1);
        std::vector<FiredShot> spirals;
        for (const FiredShot& shot : ShotsAt(c.age)) {
            if (shot.graphic == 0 || shot.graphic == 2) spirals.push_back(shot);
        }
        const size_t arms = c.left.size();
        ASSERT_EQ(spirals.size(), 2 * arms) << "level " << c.level;
        for (size_t i = 0; i < arms; ++i) {
            EXPECT_EQ(spirals[i].angle, Reduced(c.left[i]));
            // The right side's angle is 352 minus the left side's, reduced, which mirrors each
            // arm.
            EXPECT_EQ(spirals[arms + i].angle, Reduced(352 - c.left[i]));
        }
        EXPECT_DOUBLE_EQ(spirals[0].speed, c.speed);
    }
}

TEST_F(LargeAircraft, PodsStopTheLaserAndCountOnlyWhenTheBodyIsNotHit) {
    struct Case {
        int32_t shipDx;  // from the parked plane
        int32_t hpLost;  // in one frame of laser
    };
    // At +40 only the right pod meets the beam; at +30 the body does too and takes it alone.
    const Case cases[] = {{40, 5}, {30, 5}, {-40, 5}, {80, 0}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(FermOrca, 0, 1, 120, 56);
        Step(80);
        PinPlayer(static_cast<int32_t>(Unit(slot).x) + c.shipDx, 200);
        // A 15-segment beam is switched on for exactly one frame. laserStop starts at -1 so that
        // any stop the pods or body set shows up.
        PlayerShip.laserSegments = 15;
        PlayerShip.laserStop = -1;
        const int32_t hp = Unit(slot).hp;
        Step();
        PlayerShip.laserSegments = 0;
        // Every hit case costs 5 hp in that frame. The ship at +80 misses everything and costs
        // nothing.
        EXPECT_EQ(hp - Unit(slot).hp, c.hpLost) << "ship at " << c.shipDx;
        if (c.hpLost > 0) {
            EXPECT_GE(PlayerShip.laserStop, 1);
        }
    }
}

TEST_F(LargeAircraft, ShotsOnAPodAreSpentAndTakenFromHp) {
    const int32_t slot = Spawn(FermOrca, 0, 1, 120, 56);
    Step(80);
    const int32_t hp = Unit(slot).hp;
    // The two shots are put at the pod points, 36 to either side of the body and 4 above it.
    PutShot(0, static_cast<int32_t>(Unit(slot).x) - 36, static_cast<int32_t>(Unit(slot).y) - 4);
    PutShot(1, static_cast<int32_t>(Unit(slot).x) + 36, static_cast<int32_t>(Unit(slot).y) - 4);
    Step();
    // Both shots are spent, and together they take 4 hp.
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(Unit(slot).hp, hp - 4);
}

TEST_F(LargeAircraft, ShotDownItBecomesTheCrippledPlaneInPlace) {
    // The same slot holds the crippled form, active, at age 0.
    const int32_t slot = ShootDown(1);
    EXPECT_EQ(Unit(slot).active, 1);
    EXPECT_EQ(Unit(slot).type, FermOrcaSecondForm);
    EXPECT_EQ(Unit(slot).age, 0);
}

TEST_F(LargeAircraft, CrippledPlaneHoldsThenPaysTheBombOfItsHoldAtOnce) {
    struct Case {
        int32_t bombFrames;
        int32_t hpAfterHold;
    };
    // hp after the hold is 600 less 3 per bomb frame: 10 frames give 570, and 40 give 480.
    const Case cases[] = {{0, 600}, {10, 570}, {40, 480}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = ShootDown(0);
        // A shot at the centre during the hold costs nothing; with no bombs, hp stays at 600.
        PutShot(0, static_cast<int32_t>(Unit(slot).x), static_cast<int32_t>(Unit(slot).y));
        PlayerShip.bombTimer = 0;
        for (int32_t age = 0; age <= 73; ++age) {
            // The bomb runs for the given number of frames from age 5 and is off at every other
            // age.
            PlayerShip.bombTimer = age >= 5 && age < 5 + c.bombFrames ? 100 : 0;
            Step();
            if (age <= 72) {
                EXPECT_EQ(Unit(slot).rasTimer, 359) << "age " << age;  // held at 360, then counted down
                EXPECT_EQ(Unit(slot).vx, 0.0);
            }
        }
        // work1 stores the bomb damage owed, 3 per frame, and it is taken from hp all at once when
        // the hold ends.
        EXPECT_EQ(Unit(slot).work1, 3 * c.bombFrames);
        EXPECT_EQ(Unit(slot).hp, c.hpAfterHold) << c.bombFrames << " bomb frames";
    }
}

TEST_F(LargeAircraft, CrippledPlaneFiresItsLevelsBlocks) {
    struct Case {
        int32_t level;
        int32_t aimedPairs;  // shots of graphics 0 and 2 at s = 0
        int32_t fans;        // shots of graphic 16 at s = 0
        int32_t fansAt32;    // at s = 32
    };
    const Case cases[] = {{1, 2, 0, 0}, {2, 0, 16, 0}, {3, 2, 16, 0}, {4, 4, 0, 16}};
    for (const Case& c : cases) {
        ClearField();
        ShootDown(c.level);
        // 106 frames cover s up to 33, counting s from age 72.
        Step(73 + 33);
        int32_t aimed = 0;
        int32_t fans = 0;
        for (const FiredShot& shot : ShotsAt(72)) (shot.graphic == 16 ? fans : aimed) += 1;
        EXPECT_EQ(aimed, c.aimedPairs) << "level " << c.level;
        EXPECT_EQ(fans, c.fans) << "level " << c.level;
        int32_t later = 0;
        for (const FiredShot& shot : ShotsAt(72 + 32)) later += shot.graphic == 16 ? 1 : 0;
        EXPECT_EQ(later, c.fansAt32) << "level " << c.level;
        // No shot comes before age 72, so the crippled plane is silent through its hold.
        for (const FiredShot& shot : shots) EXPECT_GE(shot.frame, 72);
    }
}

}  // namespace
