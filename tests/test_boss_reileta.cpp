// Reileta and Reileta Shell: the entry, the cycle of 1560 frames with its shells, triangle run
// and scatter bombs, the break into the last phase, the streams, the timed death, and the
// shells' bursts at the edges of the visible field.
#include "tests/harness/boss_timeline_fixture.h"

#include <algorithm>

namespace {

// Updates before the attack cycle: the cycle's age e is the update number less 300.
constexpr int32_t Entry = 300;

// Adds launch watching. After each update, any active record of the watched type at age 0 counts
// as launched by the boss in that update, and its x and level are kept.
class ReiletaTest : public BossTimelineTest {
protected:
    // The units of one type the boss launched in the last update (not yet updated themselves).
    void WatchLaunches(int32_t type) {
        for (const EnemyRecord& unit : EnemyPool) {
            if (unit.active == 1 && unit.type == type && unit.age == 0) {
                // By the time this runs, frame has already moved past the update just run, so
                // frame - 1 is the launch's update. A shell launched in update 840 is read when
                // frame is 841 and logged as 840.
                launches.push_back({frame - 1, static_cast<int32_t>(unit.x), unit.level});
            }
        }
    }
    void StepWatching(int32_t until, int32_t type) {
        // The watch stops early once BossActive drops, so a death before until ends it.
        while (frame < until && BossActive == 1) {
            StepBoss();
            WatchLaunches(type);
        }
    }
    struct LaunchSeen {
        int32_t frame, x, level;
        // The defaulted == lets whole launch lists be compared with one EXPECT_EQ.
        bool operator==(const LaunchSeen&) const = default;
    };
    std::vector<LaunchSeen> launches;
};

// The entry slides down to y 132 by update 240, then backs up one a frame: 131 at 241, 72 at 300.
// Phase 2, the half width of 72 and the open gate show only from 301.
TEST_F(ReiletaTest, EntrySlidesInBacksUpAndOpensAt300WithTheCycleRunningInThatFrame) {
    StartBoss(Reileta, 1, 0);
    struct Row {
        int32_t update;
        double y;
        int32_t phase, halfWidth, gate;
    };
    const Row rows[] = {
        {1, -107, 0, -32, -1},
        {240, 132, 0, -32, -1},
        {241, 131, 1, -32, -1},
        {300, 72, 1, -32, -1},
        {301, 72, 2, 72, 0},
    };
    for (const Row& row : rows) {
        StepBossTo(row.update);
        SCOPED_TRACE(row.update);
        EXPECT_DOUBLE_EQ(BossBody.y, row.y);
        EXPECT_EQ(BossBody.work0, row.phase);
        EXPECT_EQ(BossBody.halfWidth, row.halfWidth);
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate);
    }
    // By then halfHeight has been set to 90.
    EXPECT_EQ(BossBody.halfHeight, 90);
    EXPECT_EQ(BossBody.age, 1) << "the cycle's age 0 ran in the frame of the entry's end";
    EXPECT_EQ(ShotsAt(Entry).size(), 1u + 9u) << "c = 0: the left lower gun and the bow's ring";
    // Message 268 comes at the spawn, and 269 at 240, when the backing up starts.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 268}, {240, 269}};
    EXPECT_EQ(MessagesStarted(), expected);
}

// The player right of 120 makes the triangle take side 1. Levels 0 and 2 must launch the same
// shells and bombs.
TEST_F(ReiletaTest, TheCycleLaunchesShellsRunsItsTriangleAndBringsBombsFromTheSecondCycle) {
    for (const int32_t level : {0, 2}) {
        SCOPED_TRACE(level);
        PinPlayer(200, 220);  // right of 120: side 1
        StartBoss(Reileta, level, 0);
        launches.clear();
        StepWatching(Entry + 900, ReiletaShell);
        // The position at e 900 is kept so the test can show the triangle returns there.
        const double x = BossBody.x;
        const double y = BossBody.y;
        StepBossTo(Entry + 901);
        // At e 900 the triangle starts on side 1: work2 is 1 and the first leg moves by (-0.5, 1).
        EXPECT_EQ(BossBody.work2, 1);
        EXPECT_EQ(BossBody.vx, -0.5);
        EXPECT_EQ(BossBody.vy, 1.0);
        StepBossTo(Entry + 1261);
        // At update Entry + 1261, 361 updates after the position was kept, the body is back on it
        // with vx 0.
        EXPECT_NEAR(BossBody.x, x, 1e-9) << "back in place after the triangle";
        EXPECT_NEAR(BossBody.y, y, 1e-9);
        EXPECT_EQ(BossBody.vx, 0.0);
        // Four shells come at e 540, 660, 720 and 780, all from the body's x of 120 and carrying
        // the boss's level. Message 270 comes with the first.
        const std::vector<LaunchSeen> shells = {{Entry + 540, 120, level},
                                                {Entry + 660, 120, level},
                                                {Entry + 720, 120, level},
                                                {Entry + 780, 120, level}};
        EXPECT_EQ(launches, shells);
        const std::vector<std::pair<int32_t, int32_t>> talk = {{0, 268}, {240, 269}, {Entry + 540, 270}};
        EXPECT_EQ(MessagesStarted(), talk);

        // Scatter bombs and launch shots follow the phase age from e > 1560 (k = e mod 240).
        launches.clear();
        // Both records are cleared so that only the second cycle, from e 1560, is read.
        shots.clear();
        StepWatching(Entry + 2040, ScatterBomb);
        // Bombs come every 120 updates and alternate sides: right (+54) at e 1620, left at 1740,
        // and so on.
        const std::vector<LaunchSeen> bombs = {{Entry + 1620, 120 + 54, level},
                                               {Entry + 1740, 120 - 54, level},
                                               {Entry + 1860, 120 + 54, level},
                                               {Entry + 1980, 120 - 54, level}};
        EXPECT_EQ(launches, bombs);
        std::vector<FiredShot> upward;
        for (const FiredShot& shot : shots) {
            // Angle 192 is opposite the 64 that the shell test shows aiming straight down. With
            // graphic 0 this picks out the upward launch shots.
            if (shot.angle == 192 && shot.graphic == 0) upward.push_back(shot);
        }
        if (level == 0) {
            EXPECT_TRUE(shots.empty()) << "at level 0 the ship itself fires nothing";
            continue;
        }
        // Upward shots come at e 1680, 1800 and 1920, each 60 updates before the next bomb and
        // from that bomb's side. The watch ends before e 2040, so there are only three.
        ASSERT_EQ(upward.size(), 3u);
        EXPECT_EQ(upward[0].frame, Entry + 1680);
        EXPECT_EQ(upward[0].x, 120 - 54);
        EXPECT_EQ(upward[1].frame, Entry + 1800);
        EXPECT_EQ(upward[1].x, 120 + 54);
        EXPECT_EQ(upward[2].frame, Entry + 1920);
        EXPECT_DOUBLE_EQ(upward[0].speed, 3.0);
        // Messages 271 and 272 sit among others, so only their presence is checked.
        const std::vector<std::pair<int32_t, int32_t>> later = {{Entry + 1380, 271}, {Entry + 1560, 272}};
        for (const auto& m : later) {
            EXPECT_NE(std::find(MessagesStarted().begin(), MessagesStarted().end(), m), MessagesStarted().end());
        }
    }
}

// The player left of 120 gives side 0. The whole first cycle runs before any shot is read.
TEST_F(ReiletaTest, CycleFireByFrame) {
    PinPlayer(60, 220);  // side 0
    StartBoss(Reileta, 1, 0);
    StepBossTo(Entry + 1561);
    struct Row {
        int32_t c;
        int32_t graphic;
        size_t count;
    };
    // Each row is a cycle age c, a graphic and the number of shots of that graphic in that update.
    // Zero rows mark a window's edge or gap: graphic 6 fires rings of 9 from 0 to 80, none at 120,
    // then again from 280 to 440.
    const Row rows[] = {
        {0, 13, 1},   {10, 13, 1},  {20, 13, 1},   {90, 13, 1},  {110, 13, 1}, {30, 13, 0},
        {180, 16, 2}, {200, 16, 2}, {210, 16, 0},
        {0, 6, 9},    {80, 6, 9},   {120, 6, 0},   {280, 6, 9},  {440, 6, 9},  {480, 6, 0},
        {120, 14, 8}, {174, 14, 8}, {180, 14, 0},  {240, 14, 8}, {414, 14, 8}, {420, 14, 0},
        {900, 3, 0},  {904, 3, 10}, {1256, 3, 10}, {1264, 3, 0},
        {900, 14, 6}, {954, 14, 6}, {960, 14, 0},  {1050, 14, 6}, {1140, 14, 6}, {1194, 14, 6},
        {1320, 0, 2},
        {990, 16, 0}, {1260, 16, 0}, {1530, 16, 2},  // the flanks hold fire during the triangle
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShotsOfGraphicAt(Entry + row.c, row.graphic).size(), row.count)
            << "c " << row.c << " graphic " << row.graphic;
    }
    // The trios speed up by 0.3 a volley from 1.5.
    EXPECT_DOUBLE_EQ(ShotsOfGraphicAt(Entry + 900, 14)[0].speed, 1.5);
    // 954 is the tenth trio volley after 900, at six-update steps, so its speed is 1.5 + 9 × 0.3 =
    // 4.2.
    EXPECT_DOUBLE_EQ(ShotsOfGraphicAt(Entry + 954, 14)[0].speed, 1.5 + 9 * 0.3);
    // The turning fans: side 0 turns 8 clockwise a volley from the stored aim.
    const std::vector<FiredShot> before = ShotsOfGraphicAt(Entry + 904, 3);
    // The stored aim is taken at the gun 44 above the body. The 904 volley already carries one
    // 8-step turn, and the 912 volley one more.
    const std::vector<FiredShot> fan = ShotsOfGraphicAt(Entry + 912, 3);
    ASSERT_EQ(fan.size(), 10u);
    EXPECT_EQ(before[2].angle, ReduceAngle(AimAt(120, 72 - 44) + 8)) << "the first volley turns once";
    EXPECT_EQ((fan[2].angle - before[2].angle + 256) % 256, 8);
    // Shots 2 and 7 of a fan of 10 sit 128 apart, so the fan's two halves point opposite ways.
    EXPECT_EQ((fan[7].angle - fan[2].angle + 256) % 256, 128);
    // The drop emitters turn away from the player on the left.
    EXPECT_EQ(Angles(ShotsOfGraphicAt(Entry + 1320, 0)), (std::vector<int32_t>{8, 136}));
    // The two drop emitters fire at 8 and 136, 128 apart, and bounce.
    EXPECT_EQ(ShotsOfGraphicAt(Entry + 1320, 0)[0].modifier, DropEmitterBounce);
}

// Each case drives hp to c.hp just before the update at e = breakAt. At e 700 the body is still
// when it breaks. At e 1000 it is mid-triangle and moving, whether hp falls to 1 or only to 2500.
TEST_F(ReiletaTest, TheBreakSetsHp4000AndRunsTheLastPhaseInItsFrame) {
    struct Case {
        int32_t breakAt;  // the cycle's age e of the break
        bool moving;
        int32_t hp;  // driven down to this before the break frame: the break resets it to 4000
    };
    for (const Case c : {Case{700, false, 4000}, Case{1000, true, 1}, Case{1000, true, 2500}}) {
        SCOPED_TRACE(c.breakAt);
        StartBoss(Reileta, 1, 0);
        // The effect pool is cleared so that the big explosion (kind 3) found below can only come
        // from the break.
        InitEffects();
        StepBossTo(Entry + c.breakAt);
        const double x = BossBody.x;
        const double y = BossBody.y;
        BossBody.hp = c.hp;
        StepBoss();
        EXPECT_EQ(BossBody.work0, 3);
        EXPECT_EQ(BossBody.hp, 4000);
        EXPECT_EQ(BossBody.firstVisibleAge, -1);
        EXPECT_EQ(BossBody.age, 1);
        EXPECT_EQ(MessagesStarted().back().second, 273);
        bool big = false;
        for (const EffectSlot& e : EffectPool) big = big || (e.active == 1 && e.kind == 3);
        EXPECT_TRUE(big);
        if (c.moving) {
            // The body is sent to (120, 80) over 90 updates, so each speed is distance / 90. From
            // x 150 that gives (120 - 150) / 90 = -1/3.
            EXPECT_DOUBLE_EQ(BossBody.vx, (120 - x) / 90);
            EXPECT_DOUBLE_EQ(BossBody.vy, (80 - y) / 90);
        } else {
            EXPECT_EQ(BossBody.vx, 0.0);
            EXPECT_EQ(BossBody.vy, 0.0);
        }
        // No damage until d = 180.
        StepBossTo(frame + 178);
        // With d = 0 as the break update, this shot lands in d = 179, where the shut gate leaves
        // hp at 4000. The next update opens the gate.
        PutShot(0, BossBody.x, BossBody.y);
        StepBoss();
        EXPECT_EQ(BossBody.hp, 4000);
        StepBoss();
        EXPECT_EQ(BossBody.firstVisibleAge, 0) << "opened at 180";
        // After 180 updates the 90-update return is long done, so the body sits at (120, 80).
        if (c.moving) {
            EXPECT_NEAR(BossBody.x, 120, 1e-9);
            EXPECT_NEAR(BossBody.y, 80, 1e-9);
        } else {
            EXPECT_EQ(BossBody.x, x);
        }
    }
}

// Level 0 fires nothing. Level 2 fires every 30 updates from d 180 and level 3 every 15. Each
// stream's angle steps by 2 a shot (128, 126 and 2, 4), and level 3 adds the streams at 103, 101
// and 26, 28.
TEST_F(ReiletaTest, LastPhaseStreamsByLevel) {
    struct Case {
        int32_t level;
        std::vector<std::pair<int32_t, int32_t>> firstMinute;  // (d, angle) from d = 180
    };
    const Case cases[] = {
        {0, {}},
        {2, {{180, 128}, {210, 2}, {240, 126}, {270, 4}}},
        {3, {{180, 128}, {195, 103}, {210, 2}, {225, 26}, {240, 126}, {255, 101}, {270, 4}, {285, 28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartBoss(Reileta, c.level, 0);
        StepBossTo(Entry + 10);
        // hp 1 forces the break in the next update, which d0 then marks.
        BossBody.hp = 1;
        StepBoss();
        const int32_t d0 = frame - 1;
        shots.clear();
        StepBossTo(d0 + 300);
        std::vector<std::pair<int32_t, int32_t>> fired;
        for (const FiredShot& shot : shots) fired.emplace_back(shot.frame - d0, shot.angle);
        EXPECT_EQ(fired, c.firstMinute);
        for (const FiredShot& shot : shots) {
            // Streams heading above 64 sweep anticlockwise and the rest clockwise, all at speed 3.
            EXPECT_EQ(shot.modifier, shot.angle > 64 ? SweepStreamAnticlockwise : SweepStreamClockwise);
            EXPECT_DOUBLE_EQ(shot.speed, 3.0);
        }
    }
}

TEST_F(ReiletaTest, UntouchedItBreaksAfter5400AndDiesAfter5000More) {
    StartBoss(Reileta, 0, 0);
    StepBossTo(Entry + 5401);
    // work0 is still 2 after update Entry + 5400 and turns 3 in the update at Entry + 5401.
    EXPECT_EQ(BossBody.work0, 2);
    StepBoss();
    EXPECT_EQ(BossBody.work0, 3);
    EXPECT_EQ(RunBossOut(20000), Entry + 5402 + 5001) << "hp 0 in its update of d = 5001";
    EXPECT_EQ(ScriptBossAlive, 0);
    bool sunk = false;
    // An active effect of kind 15 shows the sinking.
    for (const EffectSlot& e : EffectPool) sunk = sunk || (e.active == 1 && e.kind == 15);
    EXPECT_TRUE(sunk);
    EXPECT_EQ(MessagesStarted().back().second, 276);
}

// Runs ReiletaShell alone on a cleared field, with no boss.
class ReiletaShellTest : public BehaviourTest {};

// With ViewX 0 the shell bursts at y 7.5 or 232.5 and at x 7.5 or 200.5, but not at 200. With
// ViewX 16 the x limits move by 16: 23 bursts, 24 stays, 216 stays and 216.5 bursts.
TEST_F(ReiletaShellTest, ItBurstsAtTheEdgesOfTheVisibleField) {
    struct Case {
        int32_t viewX;
        double x, y;
        bool bursts;
    };
    const Case cases[] = {
        {0, 120, 120, false}, {0, 120, 232.5, true}, {0, 120, 7.5, true},  {0, 7.5, 120, true},
        {0, 200, 120, false}, {0, 200.5, 120, true}, {16, 23, 120, true},  {16, 24, 120, false},
        {16, 216, 120, false}, {16, 216.5, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ClearField();
        ViewX = c.viewX;
        const int32_t slot = Spawn(ReiletaShell, 1, 0, 120, 120);
        // A first update lets the shell start before its position is overwritten.
        Step();
        Unit(slot).x = c.x;
        Unit(slot).y = c.y;
        // Velocity is zeroed so the next update tests exactly the placed point.
        Unit(slot).vx = 0;
        Unit(slot).vy = 0;
        Step();
        EXPECT_EQ(Unit(slot).active, c.bursts ? 0 : 1);
        EXPECT_EQ(CountAt(1), c.bursts ? 16 : 0) << "its ring of 16 at level 1";
    }
    // ViewX is restored for the tests that follow.
    ViewX = 0;
}

// The shell starts at (120, 40) with the player straight below, so its aim is 64.
TEST_F(ReiletaShellTest, AboveLevelTwoItFiresARingEverySixtyFramesWithAFreshAim) {
    for (const int32_t level : {2, 3}) {
        SCOPED_TRACE(level);
        ClearField();
        PinPlayer(120, 200);
        const int32_t slot = Spawn(ReiletaShell, level, 0, 120, 40);
        Step();
        EXPECT_EQ(Unit(slot).work0, 64) << "aimed at the player";
        EXPECT_DOUBLE_EQ(Unit(slot).vy, 4.0);
        StepTo(19);
        // By update 19, vy has been multiplied by 0.8 three times: 4 becomes 2.048.
        EXPECT_DOUBLE_EQ(Unit(slot).vy, 4.0 * 0.8 * 0.8 * 0.8);
        Unit(slot).vx = 0;
        Unit(slot).vy = 0;
        StepTo(30);
        // The player now stands level with the shell on its left. The next ring aims at 128, which
        // shows the aim is taken fresh for each ring.
        PinPlayer(20, Unit(slot).y);  // straight left of it
        Step();
        if (level == 2) {
            EXPECT_EQ(CountAt(30), 0);
            continue;
        }
        const std::vector<FiredShot> ring = ShotsAt(30);
        ASSERT_EQ(ring.size(), 8u);
        // Eight shots 32 apart: 128, 160, and so on round the circle.
        EXPECT_EQ(ring[0].angle, 128);
        EXPECT_EQ(ring[1].angle, 160);
        EXPECT_EQ(ring[0].graphic, 13);
        EXPECT_DOUBLE_EQ(ring[0].speed, 1.2);
        StepTo(91);
        // Rings come at 30 and 90 but not at 60, so they are sixty apart.
        EXPECT_EQ(CountAt(90), 8);
        EXPECT_EQ(CountAt(60), 0);
    }
}

}  // namespace
