// Break Draft: the entry, the figure it flies on its flight counter, the cycle fired only at
// levels 1 and 2, the dodge at 3000 HP (open to damage, counter frozen), the last spray at every
// level, and the climb away and escape on the counter.
#include <gtest/gtest.h>

#include "engine/score.h"
#include "tests/harness/boss_fixture.h"

namespace {

class BreakDraftTest : public BossTest {
protected:
    // Into the cycle with its first frame run (at the end of the entry).
    void StartCycle(int32_t level) {
        StartBoss(BreakDraft, level, 1);
        RunUntil(1, 1);
    }
    // Drops the HP to the dodge's threshold and runs the break frame.
    void Break() {
        BossBody.hp = 2900;
        Frame();
        ASSERT_EQ(BossPhase(), 2);
    }
    static int32_t Flight() { return BossBody.work1; }
};

TEST_F(BreakDraftTest, ItSlidesInAndStartsItsFigureTheFrameAfter) {
    StartBoss(BreakDraft, 0, 0);
    Frames(36);
    EXPECT_EQ(BossBody.y, -52 + 36 * 3.5);
    EXPECT_EQ(BossBody.firstVisibleAge, -1);
    Frame();
    EXPECT_EQ(BossBody.y, 74);
    EXPECT_EQ(BossBody.firstVisibleAge, 0);
    EXPECT_EQ(BossPhase(), 1);
    EXPECT_EQ(Flight(), 16) << "no flight step in the entry's frame";
    Frame();
    EXPECT_EQ(Flight(), 17);
    EXPECT_EQ(BossBody.x, 120 + 3.5 * EnemySin[64]);
    EXPECT_EQ(BossBody.y, 74 + 3.5 * EnemyCos[128]);
    Frame();
    EXPECT_EQ(BossBody.x, 120 + 3.5 * EnemySin[64] + 3.5 * EnemySin[68]);
    EXPECT_EQ(messages, (std::vector<StartedMessage>{{0, 0, 280}}));
}

TEST_F(BreakDraftTest, UntouchedItClimbsAwayAtCounter1900AndEscapesAt1980) {
    StartBoss(BreakDraft, 1, 1);
    Score = 0;
    struct Row {
        int32_t updates;
        int32_t gate;
        double vy;
        int32_t active;
    };
    const Row rows[] = {
        {37, 0, 0, 1}, {1920, 0, 0, 1}, {1921, -1, -3, 1}, {2000, -1, -3, 1}, {2001, -1, -3, 0},
    };
    for (const Row& row : rows) {
        Frames(row.updates - frame);
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate) << row.updates;
        EXPECT_EQ(BossBody.vy, row.vy) << row.updates;
        EXPECT_EQ(BossActive, row.active) << row.updates;
    }
    EXPECT_EQ(Flight(), 1980);
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(Score, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].message, 283);
}

TEST_F(BreakDraftTest, TheCycleFiresOnlyAtLevelsOneAndTwo) {
    for (int32_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        StartCycle(level);
        RunUntil(1, 900);
        EXPECT_EQ(bossShots.empty(), level == 0 || level >= 3);
    }
}

TEST_F(BreakDraftTest, TheCycleFiresItsTable) {
    StartCycle(2);
    RunUntil(1, 900);
    // g, bullets, and the first one's graphic and speed.
    ExpectVolleys(1, {
        {0, 16, 14, 2.0},  {6, 14, 14, 2.2}, {30, 16, 14, 2.0}, {60, 22, 14, 2.0}, {63, 6, 16, 2.4},
        {75, 6, 16, 2.4},  {78, 0, 0, 0},    {180, 22, 14, 2.0}, {240, 0, 0, 0},   {300, 32, 0, 2.2},
        {320, 32, 0, 2.4}, {340, 32, 0, 2.4}, {440, 32, 0, 2.4}, {480, 7, 7, 3.0},  {482, 4, 7, 3.0},
        {485, 3, 6, 3.8},  {490, 7, 7, 3.0}, {839, 0, 0, 0},    {840, 0, 0, 0},
    });
    // The first fans turn with g: at g = 30 they start 30 steps further round.
    EXPECT_EQ(BossShotsAt(1, 0)[0].angle, Reduced(-32));
    EXPECT_EQ(BossShotsAt(1, 0)[1].angle, 96);
    EXPECT_EQ(BossShotsAt(1, 30)[0].angle, Reduced(30 - 32));
    // The rings between: offset by 8, a little slower.
    EXPECT_EQ(BossShotsAt(1, 300)[16].angle, 8);
    EXPECT_DOUBLE_EQ(BossShotsAt(1, 300)[16].speed, 2.0);
    EXPECT_EQ(BossShotsAt(1, 320)[16].speed, 2.2);
}

TEST_F(BreakDraftTest, TheDodgeJumpsAndComesBackOpenToDamageWithItsCounterFrozen) {
    PinPlayer(40, 220);  // left of the boss: side 0, it dodges towards the left first
    StartCycle(0);
    RunUntil(1, 100);
    Break();
    EXPECT_EQ(BossBody.hp, 2900) << "not clamped";
    EXPECT_EQ(BossBody.firstVisibleAge, 0);
    EXPECT_EQ(BossBody.vx, -2.0);
    EXPECT_EQ(BossBody.vy, -5.0);
    EXPECT_EQ(messages.back().message, 281);
    bool large = false;
    for (const EffectSlot& e : EffectPool) large = large || (e.active == 1 && e.kind == 3);
    EXPECT_TRUE(large);
    const int32_t k = Flight();
    const double x = BossBody.x - BossBody.vx;
    const double y = BossBody.y - BossBody.vy;
    RunUntil(2, 25);
    EXPECT_DOUBLE_EQ(BossBody.y, y - 82.5);
    EXPECT_DOUBLE_EQ(BossBody.x, x - 33);
    PutShot(0, BossBody.x, BossBody.y);
    Frame();
    EXPECT_EQ(BossBody.hp, 2898) << "hurt during the dodge";
    RunUntil(2, 60);
    Frame();
    EXPECT_EQ(BossPhase(), 3);
    EXPECT_EQ(BossBody.age, 1) << "the spray ran its first frame with the dodge's last";
    EXPECT_DOUBLE_EQ(BossBody.x, x);
    EXPECT_DOUBLE_EQ(BossBody.y, y);
    EXPECT_EQ(Flight(), k) << "60 frames without flight";
    EXPECT_EQ(BossShotsAt(3, 0).size(), 6u);
    Frame();
    EXPECT_EQ(Flight(), k + 1);
}

TEST_F(BreakDraftTest, TheDodgeDelaysTheEscapeBySixtyFrames) {
    StartCycle(3);
    RunUntil(1, 500);
    Break();
    int32_t updates = frame;
    while (BossActive == 1 && updates < 3000) {
        Frame();
        ++updates;
    }
    EXPECT_EQ(updates, 2001 + 60);
}

TEST_F(BreakDraftTest, TheSpiralTurnsByTheFirstAim) {
    struct Case {
        double playerX;
        int32_t atTwo;  // the spiral's angle at c = 2
    };
    // Right of the centre gun the aim is below 64 (clockwise), left of it above (anticlockwise).
    for (const Case c : {Case{230, 11}, Case{10, Reduced(-8 + 3)}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 230);
        StartCycle(0);
        Break();
        RunUntil(3, 5);
        EXPECT_EQ(BossBody.work2 < 64, c.playerX > 120);
        const std::vector<FiredShot> shots = BossShotsAt(3, 2);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].angle, c.atTwo);
        EXPECT_EQ(shots[0].graphic, 6);
        EXPECT_EQ(BossShotsAt(3, 4).size(), 1u + 5u);
    }
}

TEST_F(BreakDraftTest, TheCounterSpraysStartAtAnAimTakenWhenTheyBeginAtEveryLevel) {
    for (const int32_t level : {0, 4}) {
        SCOPED_TRACE(level);
        StartCycle(level);
        Break();
        RunUntil(3, 1);
        const int32_t m = BossBody.work2;
        RunUntil(3, 240);
        Frame();
        // The body flies before it fires and has no velocity of its own here.
        ASSERT_EQ(BossBody.vx, 0.0);
        const int32_t q = AimAt(BossBody.x, BossBody.y + 20);
        const std::vector<FiredShot> shots = BossShotsAt(3, 240);
        ASSERT_EQ(shots.size(), 5u);
        const int32_t expected[5] = {q, m + 64, q + 64, m, q};
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(shots[i].angle, Reduced(expected[i])) << i;
            EXPECT_EQ(shots[i].modifier, BrakeThenSink);
        }
        RunUntil(3, 244);
        const std::vector<FiredShot> next = BossShotsAt(3, 243);
        ASSERT_EQ(next.size(), 5u);
        EXPECT_EQ(next[0].angle, Reduced(q - 8));
        EXPECT_EQ(next[3].angle, Reduced(m + 8));
        EXPECT_TRUE(BossShotsAt(3, 241).empty());
    }
}

TEST_F(BreakDraftTest, DamageAfterCounter1900IsLost) {
    StartCycle(0);
    while (Flight() < 1899) Frame();
    PutShot(0, BossBody.x, BossBody.y);
    const int32_t hp = BossBody.hp;
    Frame();
    EXPECT_EQ(Flight(), 1900);
    EXPECT_EQ(BossBody.hp, hp);
    EXPECT_EQ(ActiveShots(), 0);
}

}  // namespace
