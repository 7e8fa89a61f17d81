// Surprise: its timeline of messages, gate and escape, the same fire at every level and in every
// variant, the side of the sweeps, the a mod 3 sweep windows, bundles and twin streams.
#include <gtest/gtest.h>

#include "engine/score.h"
#include "tests/harness/boss_fixture.h"

namespace {

class SurpriseTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        phased = false;
    }
};

// After the first update y is -36, at 15 it is 20 and at 24 it is 41. The gate opens at 25 and
// shuts at 1321, and the boss leaves at 1381.
TEST_F(SurpriseTest, TheTimelineSpeaksOpensShutsAndEscapes) {
    struct Row {
        int32_t updates;  // so far
        double y;
        int32_t gate;
        int32_t active;
    };
    const Row rows[] = {
        {1, -36, -1, 1},   {15, 20, -1, 1}, {24, 41, -1, 1}, {25, 41, 0, 1},
        {1320, 0, 0, 1},   {1321, 0, -1, 1}, {1380, 0, -1, 1}, {1381, 0, -1, 0},
    };
    StartBoss(Surprise, 4, 0);
    Score = 0;
    for (const Row& row : rows) {
        // Frames runs only the difference, so the rows must go up in order.
        Frames(row.updates - frame);
        // Rows whose y is 0 skip the position check.
        if (row.y != 0) {
            EXPECT_EQ(BossBody.y, row.y) << row.updates;
        }
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate) << row.updates;
        EXPECT_EQ(BossActive, row.active) << row.updates;
    }
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(Score, 0) << "an escape scores nothing";
    // Messages 249 at 0, 250 at 380 and 259 at 1320, the escape line.
    EXPECT_EQ(messages, (std::vector<StartedMessage>{{0, 0, 249}, {0, 380, 250}, {0, 1320, 259}}));
    bool exploded = false;
    for (const EffectSlot& e : EffectPool) exploded = exploded || e.active == 1;
    // No effect slot is active, so the escape leaves without any explosion.
    EXPECT_FALSE(exploded);
}

// From age 29 each update adds EnemyCos[age] × 0.1 to y. By age 360, y has also ended 30 lower
// than the drift alone gives.
TEST_F(SurpriseTest, ItDriftsFromAge29AndClimbsAndSinksThirty) {
    StartBoss(Surprise, 0, 0);
    RunUntil(0, 29);
    EXPECT_EQ(BossBody.y, 41);
    Frame();
    EXPECT_EQ(BossBody.y, 41 + EnemyCos[29] * 0.1);
    const double before = BossBody.y;
    RunUntil(0, 360);
    double drift = 0;
    // The sum starts at 30 because age 29's step is already in before. a % 256 wraps the table
    // index past 255.
    for (int32_t a = 29 + 1; a < 360; ++a) drift += EnemyCos[a % 256] * 0.1;
    EXPECT_NEAR(BossBody.y, before + drift - 30, 1e-9);
}

// Levels 4, 0 and 2 run with both variants. The first run is the reference, and every other must
// match it shot for shot in age, angle and speed.
TEST_F(SurpriseTest, EveryLevelAndVariantFiresTheSame) {
    std::vector<BossShot> first;
    for (const int32_t level : {4, 0, 2}) {
        for (const int32_t variant : {0, 1}) {
            SCOPED_TRACE(level * 10 + variant);
            StartBoss(Surprise, level, variant);
            Frames(1400);
            ASSERT_GT(bossShots.size(), 200u);
            if (first.empty()) {
                first = bossShots;
                continue;
            }
            ASSERT_EQ(bossShots.size(), first.size());
            for (size_t i = 0; i < first.size(); ++i) {
                EXPECT_EQ(bossShots[i].age, first[i].age);
                EXPECT_EQ(bossShots[i].shot.angle, first[i].shot.angle);
                EXPECT_EQ(bossShots[i].shot.speed, first[i].shot.speed);
            }
        }
    }
}

// The age-60 bundle is aimed from the gun 32 below the body. It holds a centre shot of graphic 1
// and eight graphic-2 shots: two more on the aim and one at each of ±3, ±4 and ±6. Bundles repeat
// every 50 ages up to 260.
TEST_F(SurpriseTest, ABundleIsNineBulletsAboutOneAim) {
    StartBoss(Surprise, 1, 0);
    RunUntil(0, 60);
    const int32_t aim = AimAt(BossBody.x, BossBody.y + 32);
    Frame();
    const std::vector<FiredShot> shots = BossShotsAt(0, 60);
    ASSERT_EQ(shots.size(), 9u);
    struct Expect {
        int32_t offset;
        double speed;
        int32_t graphic;
    };
    const Expect expected[9] = {{0, 2.08, 1}, {0, 1.74, 2}, {0, 2.41, 2}, {4, 1.93, 2}, {-4, 1.93, 2},
                                {3, 2.26, 2}, {-3, 2.26, 2}, {6, 2.1, 2},  {-6, 2.1, 2}};
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(shots[i].angle, Reduced(aim + expected[i].offset)) << i;
        EXPECT_EQ(shots[i].speed, expected[i].speed) << i;
        EXPECT_EQ(shots[i].graphic, expected[i].graphic) << i;
    }
    RunUntil(0, 261);
    EXPECT_EQ(FiringAges(0, 0, 379), (std::vector<int32_t>{60, 110, 160, 210, 260}));
}

TEST_F(SurpriseTest, TheSweepSideIsTakenOnceAt380AndTheMiddleCountsAsLeft) {
    struct Case {
        double playerX;
        int32_t side;
        int32_t firstAngle;  // at 381
    };
    // A player at 120, the body's x, counts as side 0, with a first angle of 158. At 121 the side
    // is 1: 2 × 381 − 792 = −30, reduced to 226.
    for (const Case c : {Case{120, 0, 158}, Case{121, 1, Reduced(2 * 381 - 792)}, Case{40, 0, 158}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 220);
        StartBoss(Surprise, 1, 0);
        RunUntil(0, 382);
        EXPECT_EQ(BossBody.work0, c.side);
        ASSERT_EQ(BossShotsAt(0, 381).size(), 1u);
        EXPECT_EQ(BossShotsAt(0, 381)[0].angle, c.firstAngle);
        // Mirroring the player after age 380 must not change the side.
        PinPlayer(240 - c.playerX, 220);
        RunUntil(0, 400);
        EXPECT_EQ(BossBody.work0, c.side) << "taken once";
    }
}

TEST_F(SurpriseTest, TheSweepsFireOnMultiplesOfThreeOnly) {
    StartBoss(Surprise, 1, 0);
    RunUntil(0, 741);
    struct Row {
        int32_t age;
        size_t count;
    };
    // One sweep shot comes every 3 ages in 381–498 and 501–618, and two in 621–738. Ages 500, 620
    // and 740 fire none.
    const Row rows[] = {{380, 0}, {381, 1}, {498, 1}, {500, 0}, {501, 1},
                        {618, 1}, {620, 0}, {621, 2}, {738, 2}, {740, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(BossShotsAt(0, row.age).size(), row.count) << row.age;
    }
    for (const BossShot& s : bossShots) {
        if (s.age >= 380 && s.age <= 740) {
            EXPECT_EQ(s.age % 3, 0) << s.age;
            EXPECT_EQ(s.shot.graphic, 10);
        }
    }
    // The sweep back, side 0: 2a - 1032.
    EXPECT_EQ(BossShotsAt(0, 501)[0].angle, Reduced(2 * 501 - 1032));
    // At 621 the two sweeps run opposite ways: 1400 − 1242 = 158 and 1242 − 1272 = −30, reduced to
    // 226.
    EXPECT_EQ(BossShotsAt(0, 621)[0].angle, Reduced(1400 - 2 * 621));
    EXPECT_EQ(BossShotsAt(0, 621)[1].angle, Reduced(2 * 621 - 1272));
}

TEST_F(SurpriseTest, TwinStreamsAndTheirSideTwinsSitAcrossTheirHeadings) {
    // The player far right of the gun: g is a few steps, and g - 24 passes below 0.
    PinPlayer(236, 90);
    StartBoss(Surprise, 1, 0);
    RunUntil(0, 1040);
    // Twin stream pairs come every 3 ages from 870 to 897.
    EXPECT_EQ(FiringAges(0, 860, 899),
              (std::vector<int32_t>{870, 873, 876, 879, 882, 885, 888, 891, 894, 897}));
    EXPECT_EQ(BossShotsAt(0, 891).size(), 2u);
    RunUntil(0, 1041);
    // After age 1040, work1 holds the heading g that the 1050 volley uses.
    const int32_t g = BossBody.work1;
    ASSERT_LT(g, 24);
    RunUntil(0, 1051);
    const std::vector<FiredShot> shots = BossShotsAt(0, 1050);
    ASSERT_EQ(shots.size(), 6u);
    const double gunX = BossBody.x;
    const double gunY = BossBody.y + 32;
    // Six shots: a pair on each heading, 3 steps either side of the gun across that heading. One
    // shot is at (−sin, +cos) and the other at (+sin, −cos).
    const int32_t headings[3] = {g, g + 24, g - 24};
    for (int32_t t = 0; t < 3; ++t) {
        const int32_t h = Reduced(headings[t]);
        const double across = 3 * EnemySin[h];
        const double along = 3 * EnemyCos[h];
        const FiredShot& one = shots[2 * t];
        const FiredShot& two = shots[2 * t + 1];
        EXPECT_EQ(one.angle, h) << t;
        EXPECT_EQ(two.angle, h) << t;
        EXPECT_EQ(one.x, static_cast<int32_t>(gunX - across)) << t;
        EXPECT_EQ(one.y, static_cast<int32_t>(gunY + along)) << t;
        EXPECT_EQ(two.x, static_cast<int32_t>(gunX + across)) << t;
        EXPECT_EQ(two.y, static_cast<int32_t>(gunY - along)) << t;
        EXPECT_EQ(one.speed, 2.5);
        EXPECT_EQ(one.graphic, 7);
    }
    EXPECT_EQ(shots[4].angle, 256 + g - 24) << "the heading below 0 comes round from 255";
}

// At level 0, shots landing at ages 24 to 1319 take 2 hp. Outside that range they take none, yet
// the shot is used up either way.
TEST_F(SurpriseTest, DamageCountsOnlyBetween24And1320) {
    struct Row {
        int32_t age;  // the frame the shot lands in
        int32_t loss;
    };
    const Row rows[] = {{10, 0}, {23, 0}, {24, 2}, {700, 2}, {1319, 2}, {1320, 0}, {1350, 0}};
    StartBoss(Surprise, 0, 0);
    for (const Row& row : rows) {
        RunUntil(0, row.age);
        const int32_t hp = BossBody.hp;
        // The shot is placed one vy below the body's y.
        PutShot(0, BossBody.x, BossBody.y + BossBody.vy);
        Frame();
        EXPECT_EQ(hp - BossBody.hp, row.loss) << row.age;
        EXPECT_EQ(ActiveShots(), 0) << "spent either way";
    }
}

}  // namespace
