// The Dogaku battery, its pods and its orbs.
#include <gtest/gtest.h>

#include <initializer_list>

#include "behaviours/fire_patterns.h"
#include "platform/random.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

class DogakuBattery : public BehaviourTest {
protected:
    // Shots keep their ShotsAt order. A modifier listed twice would add each matching shot twice.
    std::vector<FiredShot> ShotsWithModifier(int32_t at, std::initializer_list<int32_t> modifiers) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : ShotsAt(at)) {
            for (const int32_t modifier : modifiers) {
                if (shot.modifier == modifier) found.push_back(shot);
            }
        }
        return found;
    }
};

// The pod is placed at y 260, the lowest height at which a pod without a battery survives.
TEST_F(DogakuBattery, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"Dogaku", Dogaku, 0, 120, 60, 120, 220, 160, LevelsOneToFour},
        // Low on the field, where a pod outlives its battery.
        {"DogakuPod", DogakuPod, 1, 120, 260, 120, 220, 40, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

// The battery brings its two pods at once. Its orb appears on update 151, taking as its pattern
// the aim from 44 below the battery and the battery's level.
TEST_F(DogakuBattery, ComesWithTwoPodsAndAnOrbLaterAndAFountainAfterThat) {
    const int32_t battery = Spawn(Dogaku, 1, 0, 120, 60);
    EXPECT_EQ(SlotsOf(DogakuPod).size(), 2u);
    EXPECT_EQ(SlotsOf(DogakuOrb).size(), 0u);
    Step(150);
    EXPECT_TRUE(SlotsOf(DogakuOrb).empty());
    const int32_t aim = AimAt(Unit(battery).x, Unit(battery).y + 44);
    Step();
    const std::vector<int32_t> orbs = SlotsOf(DogakuOrb);
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_EQ(Unit(orbs[0]).pattern, aim);
    EXPECT_EQ(Unit(orbs[0]).level, 1);
    Step(30);
    // The orb bursts at frame 180, 30 frames after its spawn, with the same 40-bullet fountain and
    // 9-bullet ring as the orb burst test below.
    EXPECT_EQ(ShotsWithModifier(180, {Fall18, Fall28, Fall38}).size(), 40u);
    EXPECT_EQ(ShotsWithModifier(180, {AccelerateEarly}).size(), 9u);
    // The burst also ends the orb.
    EXPECT_EQ(Unit(orbs[0]).active, 0);
}

// Losing one pod costs 850 hp and counts in work1, and a second loss later costs 850 more. Both
// pods lost in the same frame cost nothing. The last case stops at 1 hp instead of going to zero
// or below.
TEST_F(DogakuBattery, LosingPodsCostsHpButNeverKills) {
    struct Case {
        const char* name;
        int32_t hp;
        std::vector<std::vector<int32_t>> lost;  // per frame, pods taken off (0 left, 1 right)
        int32_t hpLost;
        int32_t work1;
    };
    const Case cases[] = {
        {"one pod", 3000, {{0}}, 850, 1},
        {"one then the other", 3000, {{0}, {}, {1}}, 1700, 2},
        {"both in one frame", 3000, {{0, 1}}, 0, 0},
        {"down to its last hp", 100, {{1}}, 99, 1},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t battery = Spawn(Dogaku, 0, 0, 120, 60);
        const std::vector<int32_t> pods = SlotsOf(DogakuPod);
        // The two updates run before hp is overwritten, so the battery's own setup cannot reset
        // the test value.
        Step(2);
        Unit(battery).hp = c.hp;
        for (const std::vector<int32_t>& frameLosses : c.lost) {
            for (const int32_t pod : frameLosses) Unit(pods[pod]).active = 0;
            Step();
        }
        EXPECT_EQ(c.hp - Unit(battery).hp, c.hpLost) << c.name;
        EXPECT_EQ(Unit(battery).work1, c.work1) << c.name;
        EXPECT_EQ(Unit(battery).active, 1) << c.name;
    }
}

TEST_F(DogakuBattery, TwoBatteriesCountEachOthersPods) {
    const int32_t first = Spawn(Dogaku, 0, 0, 60, 60);
    const int32_t second = Spawn(Dogaku, 0, 0, 180, 160);
    // Pods are listed in spawn order, so indices 0 and 1 are the first battery's.
    const std::vector<int32_t> pods = SlotsOf(DogakuPod);
    ASSERT_EQ(pods.size(), 4u);
    Step();
    const int32_t hp = Unit(first).hp;
    // Both of the first battery's pods go: three pods and then two remain, so nobody pays.
    Unit(pods[0]).active = 0;
    Step();
    Unit(pods[1]).active = 0;
    Step();
    EXPECT_EQ(Unit(first).hp, hp);
    EXPECT_EQ(Unit(second).hp, hp);
    // One of the second's goes: one pod in the pool, and both batteries pay.
    Unit(pods[2]).active = 0;
    Step();
    EXPECT_EQ(Unit(first).hp, hp - 850);
    EXPECT_EQ(Unit(second).hp, hp - 850);
}

// At ages 30 and 330 the level-2 battery fires 15 relaunching and 21 straight bullets around the
// aim f. The relaunching shots come in threes per angle, 16 apart from f - 32, rising in speed
// from 1.4 to 2.8. The straight fan ends at f + 48.
TEST_F(DogakuBattery, FansOf36AtTheStartOfEachCycle) {
    const int32_t battery = Spawn(Dogaku, 2, 0, 120, 60);
    Step(30);
    const int32_t f = AimAt(Unit(battery).x, Unit(battery).y + 44);
    Step(301);
    for (const int32_t at : {30, 330}) {
        const std::vector<FiredShot> relaunch = ShotsWithModifier(at, {StopAimRelaunch});
        const std::vector<FiredShot> straight = ShotsWithModifier(at, {Straight});
        ASSERT_EQ(relaunch.size(), 15u) << "age " << at;
        ASSERT_EQ(straight.size(), 21u) << "age " << at;
        EXPECT_EQ(relaunch[0].angle, Reduced(f - 32));
        EXPECT_DOUBLE_EQ(relaunch[0].speed, 1.4);
        EXPECT_DOUBLE_EQ(relaunch[2].speed, 2.8);
        EXPECT_EQ(relaunch[3].angle, Reduced(f - 16));
        EXPECT_EQ(straight[20].angle, Reduced(f + 48));
        // Both volleys leave from (120, 104), 44 below the spawn point, so the battery has not
        // moved between them.
        EXPECT_EQ(straight[0].x, 120);
        EXPECT_EQ(straight[0].y, 104);
        EXPECT_EQ(straight[0].graphic, 0);
        EXPECT_EQ(relaunch[0].graphic, 1);
    }
    // work0 keeps the aim of the last volley.
    EXPECT_EQ(Unit(battery).work0, f);
}

// Pattern 1 fires its six-shot aimed string from frame 0 and pattern 2 from frame 45, one shot
// every 5 frames. Both fire a 14-bullet curling column at age 30, starting at angle 0 or 128.
TEST_F(DogakuBattery, PodsFireCurlingColumnsAndAimedStrings) {
    struct Case {
        int32_t pattern;
        int32_t columnAngle;
        int32_t columnModifier;
        std::vector<int32_t> stringFrames;
    };
    const Case cases[] = {
        {1, 0, TurnClockwiseSlow, {0, 5, 10, 15, 20, 25}},
        {2, 128, TurnAnticlockwiseSlow, {45, 50, 55, 60, 65, 70}},
    };
    for (const Case& c : cases) {
        ClearField();
        // Low on the field, where a pod lives on without a battery.
        Spawn(DogakuPod, 1, c.pattern, 120, 260);
        Step(90);
        std::vector<int32_t> frames;
        for (const FiredShot& shot : shots) {
            if (shot.modifier == DipAndRecover) frames.push_back(shot.frame);
        }
        EXPECT_EQ(frames, c.stringFrames) << "pattern " << c.pattern;
        const std::vector<FiredShot> columns = ShotsWithModifier(30, {c.columnModifier});
        ASSERT_EQ(columns.size(), 14u);
        EXPECT_EQ(columns[0].angle, c.columnAngle);
        EXPECT_EQ(columns[0].x, 112);
        EXPECT_EQ(columns[1].x, 128);
        // The last column bullet starts 30 above the pod at y 230 and moves at 2.1 + 1.08 = 3.18.
        EXPECT_EQ(columns[13].y, 260 - 6 - 24);
        EXPECT_DOUBLE_EQ(columns[13].speed, 2.1 + 0.18 * 6);
        // A string keeps the aim taken at its first shot.
        const int32_t first = c.stringFrames.front();
        EXPECT_EQ(ShotsWithModifier(first + 25, {DipAndRecover})[0].angle,
                  ShotsWithModifier(first, {DipAndRecover})[0].angle);
    }
}

// A pod with no battery dies at y 100 and at y 259 but lives at 260. The score stays 0 in each
// case, so this removal earns no points.
TEST_F(DogakuBattery, PodsWithoutABatteryDieUnlessTheyStandLow) {
    struct Case {
        int32_t y;
        bool lives;
    };
    const Case cases[] = {{100, false}, {259, false}, {260, true}};
    for (const Case& c : cases) {
        ClearField();
        // Score is reset for each case so that a point scored in one case is not charged to the
        // next.
        Score = 0;
        const int32_t pod = Spawn(DogakuPod, 1, 1, 120, c.y);
        Step();
        EXPECT_EQ(Unit(pod).active == 1, c.lives) << "y " << c.y;
        EXPECT_EQ(Score, 0);
    }
}

// StepTo(age + 1) shows the state after the update at that age. vy is 4 until age 11, halves to 2
// at 12 and to 1 at 18, and stops at 24. That makes y = 60 + 48 + 12 + 6 = 126 at the burst.
TEST_F(DogakuBattery, OrbFliesSlowsAndBurstsAtAge30) {
    const int32_t orb = Spawn(DogakuOrb, 1, 64, 120, 60);
    struct Case {
        int32_t age;
        double vy;
    };
    const Case cases[] = {{0, 4.0}, {11, 4.0}, {12, 2.0}, {18, 1.0}, {24, 0.0}, {29, 0.0}};
    for (const Case& c : cases) {
        StepTo(c.age + 1);
        EXPECT_NEAR(Unit(orb).vy, c.vy, 1e-12) << "age " << c.age;
    }
    EXPECT_NEAR(Unit(orb).y, 60 + 4 * 12 + 2 * 6 + 1 * 6, 1e-9);
    EXPECT_TRUE(shots.empty());
    const double x = Unit(orb).x;
    const double y = Unit(orb).y;
    Step();
    EXPECT_EQ(Unit(orb).active, 0);
    const std::vector<FiredShot> burst = ShotsAt(30);
    ASSERT_EQ(burst.size(), 49u);
    // The ring's nine bullets sit 10 from the orb at pattern + 16i + 192 on the circle, reduced.
    // They head from 48 to 80 in steps of 4 and start at speed 0.
    for (int32_t i = 0; i < 9; ++i) {
        const int32_t a = Reduced(64 + 16 * i + 192);
        EXPECT_EQ(burst[i].x, static_cast<int32_t>(x + 10 * EnemyCos[a]));
        EXPECT_EQ(burst[i].y, static_cast<int32_t>(y + 10 * EnemySin[a]));
        EXPECT_EQ(burst[i].angle, 64 + 4 * i - 16);
        EXPECT_EQ(burst[i].speed, 0.0);
    }
    // The fountain draws g, a, r, l, m for each bullet, from the seed the player's position gives.
    RandomSeed(220 * 100 + 120);
    for (int32_t n = 0; n < 40; ++n) {
        const int32_t g = RandomUpTo(480);
        const int32_t a = RandomUpTo(255);
        const int32_t r = RandomUpTo(10);
        const int32_t l = RandomUpTo(100);
        const int32_t m = RandomUpTo(2);
        const FiredShot& shot = burst[9 + n];
        EXPECT_EQ(shot.x, static_cast<int32_t>(x + r * EnemyCos[a])) << "bullet " << n;
        EXPECT_EQ(shot.y, static_cast<int32_t>(y + r * EnemySin[a])) << "bullet " << n;
        EXPECT_EQ(shot.modifier, Fall18 + m);
        // g in 0 to 480 spreads vx from -1.4 to 1.4; l in 0 to 100 gives vy from -3.1 to -5.6,
        // always upward.
        EXPECT_DOUBLE_EQ(shot.vx, 2.8 * g / 480 - 1.4);
        EXPECT_DOUBLE_EQ(shot.vy, -3.1 - 2.5 * l / 100);
        EXPECT_EQ(shot.graphic, 6);
    }
}

// The runs seed the generator differently (3 and then 10) yet throw identical fountains, because
// the orb reseeds at its burst and discards the earlier state.
TEST_F(DogakuBattery, TheSamePlayerPositionThrowsTheSameFountain) {
    std::vector<std::vector<FiredShot>> fountains;
    for (int32_t run = 0; run < 2; ++run) {
        ClearField();
        RandomSeed(run * 7 + 3);
        Spawn(DogakuOrb, 1, 100, 120, 60);
        Step(31);
        fountains.push_back(ShotsAt(30));
    }
    ASSERT_EQ(fountains[0].size(), fountains[1].size());
    for (size_t i = 0; i < fountains[0].size(); ++i) {
        EXPECT_EQ(fountains[0][i].x, fountains[1][i].x);
        EXPECT_EQ(fountains[0][i].vx, fountains[1][i].vx);
        EXPECT_EQ(fountains[0][i].vy, fountains[1][i].vy);
    }
}

// With the lock held no bullet appears, but the orb still deactivates at age 30. The lock is a
// global, so it is cleared before the checks.
TEST_F(DogakuBattery, AnOrbUnderTheSpawnLockStillEndsItself) {
    const int32_t orb = Spawn(DogakuOrb, 1, 64, 120, 60);
    BulletSpawnLock = 1;
    Step(31);
    BulletSpawnLock = 0;
    EXPECT_EQ(Unit(orb).active, 0);
    EXPECT_TRUE(shots.empty());
}

}  // namespace
