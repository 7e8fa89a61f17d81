// Octroopers: the tow in, the kite's flight and swoops, the damage gate from 111 to 1415, the
// messages by variant, the escape at 1710, and the tank's and the kite's fire by level.
#include <random>

#include "platform/random.h"
#include "tests/harness/boss_timeline_fixture.h"

namespace {

class OctroopersTest : public BossTimelineTest {
protected:
    static const EnemyRecord& Kite() { return BossParts[0]; }
    // The tank's gun once it is parked at (192, 88).
    static constexpr int32_t TankGunX = 205;
    static constexpr int32_t TankGunY = 74;

    std::vector<FiredShot> TankShots() const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : shots) {
            if (shot.x == TankGunX && shot.y == TankGunY) found.push_back(shot);
        }
        return found;
    }
    std::vector<FiredShot> KiteShots() const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : shots) {
            if (shot.frame >= 120 && !(shot.x == TankGunX && shot.y == TankGunY)) found.push_back(shot);
        }
        return found;
    }
    std::vector<FiredShot> KiteShotsAt(int32_t at) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : KiteShots()) {
            if (shot.frame == at) found.push_back(shot);
        }
        return found;
    }
};

TEST_F(OctroopersTest, TheTowParksTheTankAndTheKiteArrivesExactlyWhenTheGateOpens) {
    StartBoss(Octroopers, 1, 0);
    struct Row {
        int32_t age;  // before this update
        double tankX, kiteX, kiteY;
        int32_t gate;
    };
    const Row rows[] = {
        {50, -48 + 200, -96 + 200, 70, -1},
        {69, 192, 144, 70, -1},
        {81, 192, 144, 70, -1},
        {111, 192, 120, 32, -1},
        {112, 192, 120, 32, 0},
    };
    for (const Row& row : rows) {
        StepBossTo(row.age);
        SCOPED_TRACE(row.age);
        EXPECT_DOUBLE_EQ(BossBody.x, row.tankX);
        EXPECT_EQ(BossBody.y, 88.0);
        // Exact but for the rounding of the doubles (38 / 24 has no exact binary value).
        EXPECT_NEAR(Kite().x, row.kiteX, 1e-9);
        EXPECT_NEAR(Kite().y, row.kiteY, 1e-9);
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate);
    }
    EXPECT_EQ(BossBody.vx, 0.0);
    EXPECT_EQ(Kite().vx, 0.0);
    EXPECT_EQ(Kite().work0, 0) << "level pose";
}

TEST_F(OctroopersTest, SwoopsChaseThePlayersColumnOrSwerveAndAlternateHeights) {
    struct Case {
        double playerX;
        double kiteX;  // after the first swoop (its velocity stopped at age 226)
        int32_t pose;  // during the dive
    };
    const Case cases[] = {
        {60, 60, 4},    // left of the kite: it leans left after the player
        {200, 200, 3},  // right
        {120, 30, 4},   // right under it at x 120: it swerves 90 left (x 120 is not left of the middle)
        {145, 145, 3},  // 25 away: it chases
        {144, 30, 4},   // 24 away is not more than 24: it swerves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 200);
        StartBoss(Octroopers, 0, 0);
        StepBossTo(193);
        EXPECT_EQ(Kite().work0, c.pose);
        StepBossTo(227);
        EXPECT_NEAR(Kite().x, c.kiteX, 1e-9);
        EXPECT_NEAR(Kite().y, 64, 1e-9);
        EXPECT_EQ(Kite().vx, 0.0);
        StepBossTo(347);
        EXPECT_NEAR(Kite().y, 32, 1e-9) << "the next swoop goes to the other height";
        StepBossTo(467);
        EXPECT_NEAR(Kite().y, 64, 1e-9);
    }
    StartBoss(Octroopers, 0, 0);
    StepBossTo(192);
    BossParts[0].x = 100;
    PinPlayer(100, 200);
    StepBoss();
    EXPECT_EQ(Kite().work0, 3) << "left of the middle, it swerves right";
    EXPECT_EQ(Kite().vx, 3.75);
}

TEST_F(OctroopersTest, MessagesByVariantAndTheEscapeAt1710WithoutScore) {
    struct Case {
        int32_t variant;
        std::vector<std::pair<int32_t, int32_t>> messages;  // (age, message)
    };
    const Case cases[] = {
        {0, {{1416, 298}}},
        {1, {{0, 277}, {586, 278}, {1416, 298}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        StartBoss(Octroopers, 1, c.variant);
        StepBossTo(1416);
        EXPECT_EQ(BossBody.firstVisibleAge, 0);
        StepBoss();
        EXPECT_EQ(BossBody.firstVisibleAge, -1);
        EXPECT_EQ(BossBody.halfWidth, -16);
        EXPECT_EQ(Kite().halfHeight, -16);
        EXPECT_EQ(RunBossOut(4000), 1711) << "gone in the update of age 1710";
        EXPECT_EQ(ScriptBossAlive, 0);
        EXPECT_EQ(Score, 0);
        EXPECT_EQ(MessagesStarted(), c.messages);
    }
}

TEST_F(OctroopersTest, HitsCountOnlyBetween111And1415) {
    struct Case {
        int32_t age;
        bool counts;
    };
    for (const Case c : {Case{110, false}, Case{111, true}, Case{1415, true}, Case{1416, false}}) {
        SCOPED_TRACE(c.age);
        StartBoss(Octroopers, 0, 0);
        StepBossTo(c.age);
        const int32_t hp = BossBody.hp;
        const double kx = Kite().x + Kite().vx;
        const double ky = Kite().y + Kite().vy;
        PutShot(0, kx, ky);
        StepBoss();
        EXPECT_EQ(BossBody.hp < hp, c.counts);
        EXPECT_EQ(ActiveShots(), c.age >= 1416 ? 1 : 0) << "a box takes the shot; none after 1416";
    }
}

TEST_F(OctroopersTest, LevelZeroFiresNothingAndTheKiteFiresTheSameAtEveryLevel) {
    StartBoss(Octroopers, 0, 0);
    EXPECT_EQ(RunBossOut(4000), 1711);
    EXPECT_TRUE(shots.empty());

    std::vector<FiredShot> first;
    for (int32_t level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        StartBoss(Octroopers, level, 0);
        StepBossTo(1416);
        const std::vector<FiredShot> kite = KiteShots();
        ASSERT_FALSE(kite.empty());
        if (level == 1) {
            first = kite;
            continue;
        }
        ASSERT_EQ(kite.size(), first.size());
        for (size_t i = 0; i < kite.size(); ++i) {
            EXPECT_EQ(kite[i].frame, first[i].frame);
            EXPECT_EQ(kite[i].angle, first[i].angle);
            EXPECT_EQ(kite[i].graphic, first[i].graphic);
        }
    }
}

TEST_F(OctroopersTest, KiteVolleysByFrame) {
    StartBoss(Octroopers, 2, 0);
    StepBossTo(1416);
    // The kite rests at (120, 32) for the first swoop's pull-up (in whole units y 31: the
    // approach's doubles end a hair short of 32).
    const std::vector<FiredShot> pairs = KiteShotsAt(144);
    ASSERT_EQ(pairs.size(), 12u);
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].angle, 64);
        EXPECT_EQ(pairs[i].graphic, 15);
        EXPECT_DOUBLE_EQ(pairs[i].speed, (i / 2) * 0.5 + 0.8);
        EXPECT_EQ(pairs[i].x, i % 2 == 0 ? 100 : 140);
        EXPECT_EQ(pairs[i].y, 31 + 16);
    }
    EXPECT_EQ(Angles(KiteShotsAt(168)), (std::vector<int32_t>{74, 54, 74, 54}));
    EXPECT_EQ(Angles(KiteShotsAt(180)), (std::vector<int32_t>{84, 44, 84, 44}));
    struct Row {
        int32_t frame;
        size_t kiteBullets;
    };
    const Row rows[] = {
        {192, 2}, {196, 2}, {212, 2}, {216, 0},  // the aimed pairs of the dive, c 72 to 95
        {600, 0},                                 // the last cycle ends before its swoop
        {630, 32}, {662, 32}, {854, 32}, {886, 0}, // the spray, every 32 frames from 630
        {926, 0}, {936, 20}, {1026, 20}, {1044, 0},
        {1116, 4}, {1128, 4}, {1404, 4},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(KiteShotsAt(row.frame).size(), row.kiteBullets) << "frame " << row.frame;
    }
    const std::vector<FiredShot> dive = KiteShotsAt(196);
    EXPECT_DOUBLE_EQ(dive[0].speed, (196 - 192) * 0.4 / 6 + 1.4);
    EXPECT_EQ(dive[0].graphic, 16);
    // The wave streams: at m = 24 (1176 mod 96) the outer pair crosses the inner one.
    EXPECT_EQ(Angles(KiteShotsAt(1176)), (std::vector<int32_t>{96, 32, 32, 96}));
    // The spray: K1 at n - 64 and K2 at m + 64 first, each at 2.1 (graphic 2) and 1.9 (graphic 4).
    const std::vector<FiredShot> spray = KiteShotsAt(630);
    EXPECT_EQ(spray[0].angle, 0);
    EXPECT_EQ(spray[0].graphic, 2);
    EXPECT_EQ(spray[1].graphic, 4);
    EXPECT_EQ(spray[2].angle, 128);
}

TEST_F(OctroopersTest, TankFireByLevel) {
    // Levels 1 and 2: the sweeps and an aimed shot every 20 frames from 1120.
    StartBoss(Octroopers, 1, 0);
    StepBossTo(1416);
    std::vector<int32_t> frames;
    for (const FiredShot& shot : TankShots()) frames.push_back(shot.frame);
    std::vector<int32_t> expected;
    for (int32_t a = 120; a <= 209; a += 6) expected.push_back(a);
    for (int32_t a = 360; a <= 449; a += 6) expected.push_back(a);
    for (int32_t a = 1120; a <= 1405; a += 20) expected.push_back(a);
    EXPECT_EQ(frames, expected);
    const std::vector<FiredShot> sweep = ShotsFrom(126, TankGunX, TankGunY);
    ASSERT_EQ(sweep.size(), 1u);
    EXPECT_EQ(sweep[0].angle, 9);
    EXPECT_DOUBLE_EQ(sweep[0].speed, 6 / 30.0 + 0.5);
    EXPECT_EQ(ShotsFrom(1120, TankGunX, TankGunY)[0].angle, AimAt(205, 74));

    // Levels 3 and 4: the plume while driving in, the spiral, aimed shots every 6 frames.
    RandomSeed(4321);
    std::mt19937 generator(4321);
    StartBoss(Octroopers, 4, 0);
    StepBossTo(1416);
    for (int32_t a = 0; a < 120; ++a) {
        const std::vector<FiredShot> plume = ShotsAt(a);
        ASSERT_EQ(plume.size(), 1u) << a;
        const int32_t draw = static_cast<int32_t>((static_cast<uint64_t>(generator()) * 61) >> 32);
        EXPECT_EQ(plume[0].vx, -1.0);
        EXPECT_DOUBLE_EQ(plume[0].vy, draw / 10.0 - 3) << "the generator is not reseeded";
        EXPECT_EQ(plume[0].modifier, DriftRight);
    }
    const std::vector<FiredShot> spiral = ShotsFrom(120, TankGunX, TankGunY);
    ASSERT_EQ(spiral.size(), 6u);
    EXPECT_EQ(Angles(spiral), (std::vector<int32_t>{240, 240, 240, 112, 112, 112}));
    EXPECT_DOUBLE_EQ(spiral[2].speed, 1.6);
    EXPECT_EQ(ShotsFrom(894, TankGunX, TankGunY).size(), 6u);
    EXPECT_EQ(ShotsFrom(900, TankGunX, TankGunY).size(), 0u);
    EXPECT_EQ(ShotsFrom(1110, TankGunX, TankGunY).size(), 1u);
    EXPECT_EQ(ShotsFrom(1404, TankGunX, TankGunY).size(), 1u);
}

}  // namespace
