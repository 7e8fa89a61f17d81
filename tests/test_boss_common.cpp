// The boss toolkit: windows, firing tables, timelines of events, phase breaks, the damage gate
// for passed-on damage, companions ended without score, escapes, timed deaths and the sway.
#include "tests/enemy_engine_fixture.h"

#include <vector>

#include "behaviours/boss_common.h"
#include "behaviours/fire_patterns.h"
#include "stages/talk_window.h"

namespace {

// Each toolkit test starts from a freshly spawned boss, with the message window cleared and the
// script's boss flag raised, so a check of MessageWindow.message, ScriptBossAlive or Score sees
// only what the call under test changed.
class BossToolkitTest : public EnemyEngineTest {
protected:
    void SetUp() override {
        EnemyEngineTest::SetUp();
        SpawnBoss(Surprise, 1, 0);
        MessageWindow.message = 0;
        ScriptBossAlive = 1;
    }
};

// Lists every c from 0 to until that InWindow accepts, so a whole window can be compared as one
// vector; 2000 lies past the last window in the table below, which ends at 1033.
std::vector<int32_t> FramesOf(EveryFrames window, int32_t until) {
    std::vector<int32_t> frames;
    for (int32_t c = 0; c <= until; ++c) {
        if (InWindow(c, window)) frames.push_back(c);
    }
    return frames;
}

TEST(BossWindows, EveryKFramesMeansTheMultiplesOfKInsideTheWindow) {
    struct Case {
        EveryFrames window;
        std::vector<int32_t> frames;
    };
    // A window {first, last, k} takes the multiples of k inside first..last, both ends included:
    // for {100, 140, 6} the first multiple is 102, and for {170, 210, 6} the last frame, 210, is
    // kept. The four-field form takes c mod k equal to the fourth value: 490 mod 30 is 10, so
    // {480, 560, 30, 10} gives 490, 520 and 550.
    const Case cases[] = {
        {{30, 70, 6}, {30, 36, 42, 48, 54, 60, 66}},
        {{100, 140, 6}, {102, 108, 114, 120, 126, 132, 138}},
        {{170, 210, 6}, {174, 180, 186, 192, 198, 204, 210}},
        {{260, 320, 6}, {264, 270, 276, 282, 288, 294, 300, 306, 312, 318}},
        {{926, 1033, 18}, {936, 954, 972, 990, 1008, 1026}},
        {{500, 512, 3}, {501, 504, 507, 510}},
        {AtFrame(420), {420}},
        {{0, 100, 30, 6}, {6, 36, 66, 96}},
        {{480, 560, 30, 10}, {490, 520, 550}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramesOf(c.window, 2000), c.frames) << c.window.first << ".." << c.window.last;
    }
    EXPECT_FALSE(InWindow(620, {500, 620, 3})) << "620 is no multiple of 3";
    EXPECT_TRUE(InWindow(618, {500, 620, 3}));
}

TEST(BossWindows, LevelBlocksTakeBothEnds) {
    // LevelIn(level, low, high) holds for low and high themselves and for every level between
    // them.
    EXPECT_FALSE(LevelIn(0, 1, 2));
    EXPECT_TRUE(LevelIn(1, 1, 2));
    EXPECT_TRUE(LevelIn(2, 1, 2));
    EXPECT_FALSE(LevelIn(3, 1, 2));
    EXPECT_TRUE(LevelIn(4, 3, 4));
}

// Each row of RecordingTable pushes c plus 100, 200 or 300, so a recorded value names both the row
// that fired and the frame it fired at.
std::vector<int32_t> FiredRows;
constexpr FiringRow RecordingTable[] = {
    {{10, 30, 10}, [](int32_t c) { FiredRows.push_back(100 + c); }},
    {AtFrame(20), [](int32_t c) { FiredRows.push_back(200 + c); }},
    {{0, 40, 4}, [](int32_t c) { FiredRows.push_back(300 + c); }},
};

TEST(BossWindows, AFiringTableFiresItsRowsInOrderInTheirWindows) {
    struct Case {
        int32_t c;
        std::vector<int32_t> fired;
    };
    // At c = 20 all three windows hold, and the rows fire in table order (120, 220, 320). At 0 the
    // first row's window has not begun, at 40 it has ended, and at 41 no row fires.
    const Case cases[] = {
        {0, {300}},
        {10, {110}},
        {20, {120, 220, 320}},
        {30, {130}},
        {40, {340}},
        {41, {}},
    };
    for (const Case& c : cases) {
        FiredRows.clear();
        RunFiringTable(c.c, RecordingTable);
        EXPECT_EQ(FiredRows, c.fired) << "c " << c.c;
    }
}

// Several rows share an age (0, 5 and 10) to show that events at one age run in row order, and
// that an escape stops every row after it at the same age.
constexpr BossEvent Timeline[] = {
    MessageAt(0, 249),
    VelocityAt(0, 1, 4),
    VyAt(3, 2),
    ScaleVelocityAt(4, 0.5),
    OpenGateAt(5),
    StopAt(5),
    VariantMessageAt(6, 1, 257),
    VariantMessageAt(7, 0, 154),
    GlideToAt(8, 120, 80, 240),
    ShutGateAt(9),
    SideVelocityAt(11, 3, -3, -3),
    EscapeAt(10),
    MessageAt(10, 300),
};

TEST_F(BossToolkitTest, ATimelineAppliesItsEventsAtTheirAgesInRowOrder) {
    struct Row {
        int32_t age;
        double vx, vy;
        int32_t gate;
        int32_t message;
        int32_t active;
    };
    // The start position gives the glide at age 8 its numbers: (120 - 60) / 240 = 0.25 and (80 -
    // 20) / 240 = 0.25. The vx of 9 is overwritten by the age-0 velocity event.
    BossBody.x = 60;
    BossBody.y = 20;
    BossBody.vx = 9;
    const Row rows[] = {
        {0, 1, 4, -1, 249, 1},
        {1, 1, 4, -1, 0, 1},
        {3, 1, 2, -1, 0, 1},
        {4, 0.5, 1, -1, 0, 1},
        {5, 0, 0, 0, 0, 1},
        {6, 0, 0, 0, 0, 1},     // variant 0: message 257 is not for it
        {7, 0, 0, 0, 154, 1},
        {8, 0.25, 0.25, 0, 0, 1},
        {9, 0.25, 0.25, -1, 0, 1},
        {10, 0.25, 0.25, -1, 0, 0},  // gone before the message after it
    };
    for (const Row& row : rows) {
        // Cleared before each row, so a message seen in a row was started at that row's own age;
        // age 1 shows that the age-0 message is not started again.
        MessageWindow.message = 0;
        // The value returned is 1 while the boss still runs and 0 from the escape on, matching
        // BossActive in every row.
        const int32_t running = RunBossEvents(row.age, Timeline);
        EXPECT_EQ(BossBody.vx, row.vx) << "age " << row.age;
        EXPECT_EQ(BossBody.vy, row.vy) << "age " << row.age;
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate) << "age " << row.age;
        EXPECT_EQ(MessageWindow.message, row.message) << "age " << row.age;
        EXPECT_EQ(BossActive, row.active) << "age " << row.age;
        EXPECT_EQ(running, row.active) << "age " << row.age;
    }
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(Score, 0);
}

TEST_F(BossToolkitTest, ASideVelocityTakesTheSideOfThePlayer) {
    struct Case {
        double bossX;
        double vx;
    };
    EnemyPlayerX = 120;
    // Only a boss strictly right of the player takes the first velocity, 3; at equal x (120) it
    // takes -3, as it does on the left. vy is -3 on either side.
    for (const Case c : {Case{121, 3}, Case{120, -3}, Case{30, -3}}) {
        BossBody.x = c.bossX;
        RunBossEvents(11, Timeline);
        EXPECT_EQ(BossBody.vx, c.vx) << c.bossX;
        EXPECT_EQ(BossBody.vy, -3.0);
    }
}

TEST_F(BossToolkitTest, AVariantMessageComesOnlyInItsVariant) {
    // In variant 1 the age-6 message is started and the age-7 one, which belongs to variant 0, is
    // not.
    BossBody.pattern = 1;
    RunBossEvents(6, Timeline);
    EXPECT_EQ(MessageWindow.message, 257);
    MessageWindow.message = 0;
    RunBossEvents(7, Timeline);
    EXPECT_EQ(MessageWindow.message, 0);
}

TEST_F(BossToolkitTest, APhaseBreakDoesWhatItsRuleSays) {
    struct Case {
        PhaseBreak rule;
        int32_t variant;
        int32_t phase, gate, hp, explosion, message;
    };
    // The first two cases differ only in variant, which picks the message out of the pair. KeepHp
    // leaves the 900 set below, a second field of 0 leaves the gate open as OpenBossGate set it,
    // KeepPhase leaves the phase at 1, and NoExplosion and NoMessage add no effect and no message.
    const Case cases[] = {
        {{2, 1, 1200, 3, {154, 256}}, 0, 2, -1, 1200, 3, 154},
        {{2, 1, 1200, 3, {154, 256}}, 1, 2, -1, 1200, 3, 256},
        {{2, 0, KeepHp, 3, {281, 281}}, 0, 2, 0, 900, 3, 281},
        {{KeepPhase, 1, 2999, NoExplosion, {NoMessage, NoMessage}}, 1, 1, -1, 2999, -1, 0},
    };
    for (const Case& c : cases) {
        // Effects are reset for every case so that the count below sees only this break's
        // explosion, which lands at the truncated position (100, 50) of (100.7, 50.2).
        InitEffects();
        MessageWindow.message = 0;
        BossBody.pattern = c.variant;
        BossBody.work0 = 1;
        BossBody.age = 77;
        BossBody.hp = 900;
        BossBody.x = 100.7;
        BossBody.y = 50.2;
        OpenBossGate();
        BreakBossPhase(c.rule);
        EXPECT_EQ(BossBody.age, 0);
        EXPECT_EQ(BossPhase(), c.phase);
        EXPECT_EQ(BossBody.firstVisibleAge, c.gate);
        EXPECT_EQ(BossBody.hp, c.hp);
        EXPECT_EQ(MessageWindow.message, c.message);
        int32_t explosions = 0;
        for (const EffectSlot& e : EffectPool) {
            if (e.active != 1) continue;
            ++explosions;
            EXPECT_EQ(e.kind, c.explosion);
            EXPECT_EQ(e.x, 100);
            EXPECT_EQ(e.y, 50);
        }
        EXPECT_EQ(explosions, c.explosion == NoExplosion ? 0 : 1);
    }
}

TEST_F(BossToolkitTest, PassedOnDamageCountsOnlyWhileTheBossIsOpenAndOnTheField) {
    struct Case {
        int32_t active, gate;
        int32_t hp;
    };
    // Only an active boss with an open gate (0) loses the 5 points, 4800 to 4795. A shut gate (-1)
    // or an inactive boss leaves 4800.
    for (const Case c : {Case{1, 0, 4795}, Case{1, -1, 4800}, Case{0, 0, 4800}}) {
        BossBody.hp = 4800;
        BossActive = c.active;
        BossBody.firstVisibleAge = c.gate;
        PassDamageToBoss(5);
        EXPECT_EQ(BossBody.hp, c.hp) << c.active << " " << c.gate;
    }
}

TEST_F(BossToolkitTest, CompanionsEndedAtABreakDieWithoutScore) {
    SpawnEnemy(TyrantZeroArm, 1, 0, 60, 60);
    SpawnEnemy(TyrantZeroBlock, 1, 0, 80, 60);
    SpawnEnemy(Fighter, 0, 0, 100, 60);
    // Only the two named types lose their HP and rasTimer; the Fighter keeps its HP, and after the
    // update only it stays active, with no score added for the other two.
    EndEnemiesOfType(TyrantZeroArm);
    EndEnemiesOfType(TyrantZeroBlock);
    EXPECT_EQ(EnemyPool[0].hp, 0);
    EXPECT_EQ(EnemyPool[0].rasTimer, 0);
    EXPECT_EQ(EnemyPool[1].hp, 0);
    EXPECT_GT(EnemyPool[2].hp, 0);
    BossActive = 0;
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].active, 0);
    EXPECT_EQ(EnemyPool[1].active, 0);
    EXPECT_EQ(EnemyPool[2].active, 1);
    EXPECT_EQ(Score, 0);
}

TEST_F(BossToolkitTest, ATimedDeathComesOnlyPastTheLimitAndScores) {
    // At an age equal to the limit nothing happens. One frame past it the HP drops to 0, and the
    // next boss update ends the boss as a death worth 10000, where an escape leaves Score at 0.
    EndBossAfter(3600, 3600);
    EXPECT_EQ(BossBody.hp, 4800);
    EndBossAfter(3601, 3600);
    EXPECT_EQ(BossBody.hp, 0);
    UpdateBoss();
    EXPECT_EQ(BossActive, 0);
    EXPECT_EQ(Score, 10000) << "a death, not an escape";
}

TEST_F(BossToolkitTest, EnteringAPhaseStartsItsClock) {
    BossBody.age = 300;
    // The phase is set and the age restarts from 0, so the new phase's timeline counts from its
    // own start.
    EnterBossPhase(3);
    EXPECT_EQ(BossPhase(), 3);
    EXPECT_EQ(BossBody.age, 0);
}

TEST_F(BossToolkitTest, TheSwayBobsByTheClockAndSwaysByHalfOfIt) {
    struct Case {
        int32_t clock;
        double dy, dx;
    };
    // The bob uses the clock reduced into the table and the sway uses half of it: for 301 the bob
    // reads EnemyCos[45] (301 - 256) and the sway reads EnemyCos[150] (301 / 2).
    for (const Case c : {Case{0, 0.15, 0.3}, Case{64, EnemyCos[64] * 0.15, EnemyCos[32] * 0.3},
                         Case{301, EnemyCos[45] * 0.15, EnemyCos[150] * 0.3}}) {
        BossBody.x = 100;
        BossBody.y = 40;
        SwayBoss(c.clock, 0.15, 0.3);
        EXPECT_EQ(BossBody.y, 40 + c.dy) << c.clock;
        EXPECT_EQ(BossBody.x, 100 + c.dx) << c.clock;
    }
}

TEST_F(BossToolkitTest, TheSideIsTakenAgainstThePlayersWholeX) {
    // Equal x, 120 against 120, is not right of the player; 120.5 is.
    EnemyPlayerX = 120;
    BossBody.x = 120;
    EXPECT_FALSE(BossRightOfPlayer());
    BossBody.x = 120.5;
    EXPECT_TRUE(BossRightOfPlayer());
}


// A gun left of or above the field's edge: a boss counts it from its exact position (the sum
// truncated), an enemy from its truncated position; the two differ by one unit there and agree
// everywhere the gun and the unit lie on the same side of the edge.
TEST_F(BossToolkitTest, ABossMuzzleIsTheTruncatedSumAndAnEnemysTheSumOfTheTruncations) {
    struct Case {
        double x, y;
        int32_t dx, dy;
        int32_t bossX, bossY, enemyX, enemyY;
    };
    // Worked numbers for the first case: the boss takes trunc(5.5 - 10) = trunc(-4.5) = -4, and
    // the enemy takes trunc(5.5) - 10 = -5. In the third case the x sum -5.5 + 13 = 7.5 gives 7
    // against -5 + 13 = 8, while the y sums agree at 46.
    const Case cases[] = {
        {5.5, 3.75, -10, -8, -4, -4, -5, -5},
        {5.5, 3.75, 10, 8, 15, 11, 15, 11},
        {-5.5, 60.5, 13, -14, 7, 46, 8, 46},
    };
    // A Satellite fills EnemyPool[0], which serves as the plain enemy beside the two boss records.
    SpawnEnemy(Satellite, 1, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.dx);
        // Both the body and a part count as the boss; only the pool slot is truncated the enemy's
        // way.
        for (EnemyRecord* unit : {&BossBody, &BossParts[1], &EnemyPool[0]}) {
            const bool boss = unit != &EnemyPool[0];
            unit->x = c.x;
            unit->y = c.y;
            // The pool is emptied before each shot so that the bullet just fired is the one
            // checked in BulletPool[0].
            FreeAllBullets();
            FireFromMuzzle(*unit, {c.dx, c.dy}, 1.0, 64, 0);
            const FieldPoint start = MuzzlePoint(*unit, {c.dx, c.dy});
            EXPECT_EQ(start.x, boss ? c.bossX : c.enemyX) << boss;
            EXPECT_EQ(start.y, boss ? c.bossY : c.enemyY) << boss;
            EXPECT_EQ(BulletPool[0].x, start.x);
            EXPECT_EQ(BulletPool[0].y, start.y);
        }
    }
}

}  // namespace
