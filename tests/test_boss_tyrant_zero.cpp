// Tyrant Zero: the entry, the attack cycle and its firing table, lost arms, the break, the dash
// (shut to all damage, the arms' included), the last stand and its timer, and the blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/score.h"
#include "platform/random.h"
#include "tests/harness/boss_fixture.h"

namespace {

// Helpers over the boss fixture that read EnemyPool and BossBody directly, so a test can check
// blocks and arms by position and pattern rather than by slot.
class TyrantZeroTest : public BossTest {
protected:
    // Into the attack cycle, its first frame (c = 0) run with the entry's last.
    void StartCycle(int32_t level, int32_t variant = 0) {
        StartBoss(TyrantZero, level, variant);
        // RunUntil(1, 1) stops once phase 1 has run its age 0; in this file RunUntil(phase, n)
        // leaves n - 1 as the last age run, which is why later rows pass c + 1 or age + 1.
        RunUntil(1, 1);
    }
    // The block dropped in the frame just run, by the side it fell from (-1 left, 1 right).
    static int32_t NewBlocksAt(int32_t side) {
        int32_t n = 0;
        for (const EnemyRecord& unit : EnemyPool) {
            if (unit.active != 1 || unit.type != TyrantZeroBlock || unit.age != 0) continue;
            // Only age-0 blocks count, so only one made in the frame just run; it matches when its
            // x is under 2 away from the body x plus side * 72, e.g. side -1 with the body at 120
            // accepts x between 46 and 50.
            n += std::abs(unit.x - (BossBody.x + side * 72)) < 2 ? 1 : 0;
        }
        return n;
    }
    // First active arm with that pattern, or nullptr when none is left; the entry test shows
    // pattern 0 sits at x - 72 and pattern 1 at x + 72.
    static EnemyRecord* Arm(int32_t pattern) {
        for (EnemyRecord& unit : EnemyPool) {
            if (unit.active == 1 && unit.type == TyrantZeroArm && unit.pattern == pattern) return &unit;
        }
        return nullptr;
    }
};

TEST_F(TyrantZeroTest, RisesFromBelowToTwentyFourAndSinksToSixtyWhereItOpens) {
    StartBoss(TyrantZero, 1, 0);
    struct Row {
        int32_t frames;  // updates so far
        double y;
        int32_t phase, gate, halfWidth;
    };
    // Each row is a running update count and what must hold after it: the body starts at y 299,
    // holds at 24 from update 64 to 96 and is back down at 60 by 128, while the box (halfWidth
    // -16) and the gate (firstVisibleAge -1) stay shut until phase 1 opens them.
    const Row rows[] = {
        {1, 299, 0, -1, -16},
        {48, 64, 0, -1, -16},
        {64, 24, 0, -1, -16},
        {96, 24, 0, -1, -16},
        {128, 60, 0, -1, -16},
        {129, 60.15, 1, 0, 38},  // phase 1 ran its first frame at once: the bob has begun
    };
    for (const Row& row : rows) {
        // frame is the fixture's running count, so each row only adds the difference and the rows
        // must ascend.
        Frames(row.frames - frame);
        EXPECT_NEAR(BossBody.y, row.y, 1e-9) << row.frames;
        EXPECT_EQ(BossPhase(), row.phase) << row.frames;
        EXPECT_EQ(BossBody.firstVisibleAge, row.gate) << row.frames;
        EXPECT_EQ(BossBody.halfWidth, row.halfWidth) << row.frames;
    }
    // After the opening frame the box has half sizes 38 by 32, and phase 1 has already run its age
    // 0.
    EXPECT_EQ(BossBody.halfHeight, 32);
    EXPECT_EQ(BossBody.age, 1);
    // Both arms exist from the opening frame but run only from the next one, so their placement is
    // checked after one more Frame against the body x read before it.
    EXPECT_EQ(CountEnemies(TyrantZeroArm), 2);
    const double bodyX = BossBody.x;
    Frame();
    ASSERT_NE(Arm(0), nullptr);
    ASSERT_NE(Arm(1), nullptr);
    EXPECT_EQ(Arm(0)->x, bodyX - 72) << "each arm places itself by the body";
    EXPECT_EQ(Arm(1)->x, bodyX + 72);
    // The arm carries the boss's level.
    EXPECT_EQ(Arm(0)->level, 1);
}

TEST_F(TyrantZeroTest, TheCycleFiresItsTableAtLevelsOneToFour) {
    // Levels 1 and 4 must give the same table; StartCycle restarts the boss for each.
    for (const int32_t level : {1, 4}) {
        SCOPED_TRACE(level);
        StartCycle(level);
        // c = 960 has just run, so NewBlocksAt sees the left block made in that frame; the right
        // one follows at c = 1050.
        RunUntil(1, 961);
        EXPECT_EQ(NewBlocksAt(-1), 1);
        RunUntil(1, 1051);
        EXPECT_EQ(NewBlocksAt(1), 1);
        // Running to c = 1209 puts every row of the table below on record; rows with 0 bullets
        // check that nothing fired at that c.
        RunUntil(1, 1210);
        // c, bullets, and the first one's graphic and speed.
        ExpectVolleys(1, {
            {30, 1, 7, 1.5},   {36, 1, 7, 1.8},   {102, 1, 7, 1.6},  {174, 1, 7, 1.7},
            {264, 5, 7, 1.7},  {360, 1, 0, 2.2},  {384, 1, 0, 2.2},  {390, 0, 0, 0},
            {420, 6, 0, 2.2},  {480, 10, 0, 2.2}, {540, 6, 0, 2.2},  {600, 10, 0, 2.2},
            {750, 9, 1, 1.5},  {756, 0, 0, 0},    {810, 2, 16, 5.0}, {811, 0, 0, 0},
            {900, 3, 16, 5.0}, {1200, 3, 16, 5.0}, {1202, 0, 0, 0},
        });
        // Every c in 0..359 that fired: four bursts with one shot every 6 frames, 30..66,
        // 102..138, 174..210 and 264..318.
        EXPECT_EQ(FiringAges(1, 0, 359),
                  (std::vector<int32_t>{30, 36, 42, 48, 54, 60, 66, 102, 108, 114, 120, 126, 132, 138,
                                        174, 180, 186, 192, 198, 204, 210, 264, 270, 276, 282, 288,
                                        294, 300, 306, 312, 318}));
    }
}

TEST_F(TyrantZeroTest, TheShotsOfAVolleyComeFromTheirMuzzles) {
    StartCycle(1);
    RunUntil(1, 264);
    // This Frame runs c = 264 itself; the body position read after it is where the volley left
    // only because the body has no velocity then.
    Frame();
    // The body sways before it fires and has no velocity of its own here.
    ASSERT_EQ(BossBody.vx, 0.0);
    ASSERT_EQ(BossBody.vy, 0.0);
    // Shot positions are whole pixels, so the body position is truncated the same way before the
    // muzzle offsets are added.
    const int32_t x = static_cast<int32_t>(BossBody.x);
    const int32_t y = static_cast<int32_t>(BossBody.y);
    const std::vector<FiredShot> shots = BossShotsAt(1, 264);
    ASSERT_EQ(shots.size(), 5u);
    // Centre gun at y + 9, the inner pair at x ± 32 and y + 26, the arms at x ± 72 and y + 23.
    const int32_t expected[5][2] = {
        {x, y + 9}, {x - 32, y + 26}, {x + 32, y + 26}, {x - 72, y + 23}, {x + 72, y + 23}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shots[i].x, expected[i][0]) << i;
        EXPECT_EQ(shots[i].y, expected[i][1]) << i;
    }
}

TEST_F(TyrantZeroTest, TheSweepingStreamsSwingOutToEightyAndFortyEight) {
    StartCycle(2);
    RunUntil(1, 901);
    // c = 900 is a firing-table row (3 bullets of graphic 16); the angles are checked within 1 so
    // rounding in the sweep does not matter.
    const std::vector<FiredShot> shots = BossShotsAt(1, 900);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NEAR(shots[0].angle, 80, 1);
    EXPECT_NEAR(shots[1].angle, 48, 1);
    EXPECT_EQ(shots[0].graphic, 16);
}

TEST_F(TyrantZeroTest, LevelZeroOnlyMovesThroughAWholeCycle) {
    // At level 0 the cycle runs up to c = 1318 with no bullet and no block, and both arms still
    // alive.
    StartCycle(0);
    RunUntil(1, 1319);
    EXPECT_TRUE(bossShots.empty());
    EXPECT_EQ(CountEnemies(TyrantZeroBlock), 0);
    EXPECT_EQ(CountEnemies(TyrantZeroArm), 2);
}

TEST_F(TyrantZeroTest, TheCycleDivesFortyEightAndClimbsBackInTwoSteps) {
    StartCycle(0);
    struct Row {
        int32_t c;
        double vy;
    };
    // The body's vy after each c: the dive starts at c = 840 and is back to 0 by 906, then climbs
    // of -2 start at 960 and 1050; vy is compared exactly.
    const Row rows[] = {{839, 0},  {840, 0.25}, {858, 1},   {906, 0},   {960, -2},
                        {973, -0.5}, {976, 0},  {1050, -2}, {1066, 0}, {1319, 0}};
    for (const Row& row : rows) {
        RunUntil(1, row.c + 1);
        EXPECT_EQ(BossBody.vy, row.vy) << "c " << row.c;
    }
}

TEST_F(TyrantZeroTest, ALostArmKnocksTheBodyAndSilencesThatSide) {
    // Two flights side by side: the same cycle, one with the left arm shot off at c = 20.
    double lostX = 0;
    double lostY = 0;
    // The losing run goes first: it records the body position at c = 39, which the intact run then
    // compares with; losing the left arm leaves the body 12 further right and 24 higher.
    for (const bool lose : {true, false}) {
        StartCycle(1);
        RunUntil(1, 20);
        if (lose) Arm(0)->hp = 0;
        RunUntil(1, 40);
        if (lose) {
            EXPECT_EQ(BossParts[0].work0, 18) << "the counter rests at 18";
            lostX = BossBody.x;
            lostY = BossBody.y;
        } else {
            EXPECT_NEAR(lostX - BossBody.x, 12, 1e-9);
            EXPECT_NEAR(lostY - BossBody.y, -24, 1e-9);
        }
        RunUntil(1, 961);
        // With the left arm gone no left block drops, while the right side still drops its block.
        EXPECT_EQ(NewBlocksAt(-1), lose ? 0 : 1);
        RunUntil(1, 1051);
        EXPECT_EQ(NewBlocksAt(1), 1);
        // c = 102 is a lone shot from the left arm and c = 174 one that is not, so only the first
        // goes silent; c = 264 loses one of its five.
        EXPECT_EQ(BossShotsAt(1, 102).size(), lose ? 0u : 1u);
        EXPECT_EQ(BossShotsAt(1, 174).size(), 1u);
        EXPECT_EQ(BossShotsAt(1, 264).size(), lose ? 4u : 5u);
        EXPECT_EQ(BossShotsAt(1, 480).size(), lose ? 1u : 10u) << "the burst alone";
    }
}

TEST_F(TyrantZeroTest, BothArmsLostGiveABombItem) {
    // Variant 1, both arms set to zero HP together: a single update drops the bomb item and posts
    // message 255.
    StartCycle(1, 1);
    Arm(0)->hp = 0;
    Arm(1)->hp = 0;
    Frame();
    EXPECT_EQ(PowerUpItem.kind, ItemBomb);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().message, 255);
}

TEST_F(TyrantZeroTest, ArmsCostTheBodyFiveForTheLaserAndTheirDamageForShots) {
    StartCycle(1);
    Frame();
    EnemyRecord& arm = *Arm(0);
    // Known HP values so each loss reads straight off the difference.
    arm.hp = 2400;
    BossBody.hp = 8400;
    // A shot on the arm's own box: 2 off the arm and 2 off the body.
    PutShot(0, arm.x, arm.y);
    Frame();
    EXPECT_EQ(arm.hp, 2398);
    EXPECT_EQ(BossBody.hp, 8398);
    // The laser from well below (no aura): it meets the arm's own box, so the body pays 5 and
    // the arm its own hit.
    PinPlayer(arm.x, arm.y + 60);
    // In this frame both lose 5, as with the shot both lost 2.
    PlayerShip.laserSegments = 5;
    Frame();
    EXPECT_EQ(arm.hp, 2393);
    EXPECT_EQ(BossBody.hp, 8393);
}

TEST_F(TyrantZeroTest, TheBreakClampsExplodesSpeaksAndEndsArmsAndBlocksWithoutScore) {
    for (const int32_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        StartCycle(1, variant);
        // Up to c = 969 so the left block from c = 960 is on the field when the break comes.
        RunUntil(1, 970);
        ASSERT_EQ(CountEnemies(TyrantZeroBlock), 1);
        // Score is zeroed to see that ending the arms and block pays nothing; HP 900 makes the
        // next frame the break, which resets HP to 1200.
        Score = 0;
        BossBody.hp = 900;
        Frame();
        EXPECT_EQ(BossPhase(), 2);
        EXPECT_EQ(BossBody.hp, 1200);
        EXPECT_EQ(BossBody.firstVisibleAge, -1);
        EXPECT_EQ(BossBody.age, 1) << "the dash ran its age 0 in the break frame";
        EXPECT_EQ(std::abs(BossBody.vx), 3.0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, variant == 0 ? 154 : 256);
        bool large = false;
        // An active effect of kind 3 is the large explosion that the break starts.
        for (const EffectSlot& e : EffectPool) large = large || (e.active == 1 && e.kind == 3);
        EXPECT_TRUE(large);
        // The arms and the block are gone one frame after the break.
        Frame();
        EXPECT_EQ(CountEnemies(TyrantZeroArm), 0);
        EXPECT_EQ(CountEnemies(TyrantZeroBlock), 0);
        EXPECT_EQ(Score, 0);
        EXPECT_EQ(PowerUpItem.kind, ItemNone) << "arms lost at the break are no lost arms";
    }
}

TEST_F(TyrantZeroTest, UntouchedTheCycleBreaksAfter5400Frames) {
    StartCycle(0);
    // c = 5400 has run and phase 1 still holds; the next frame breaks it and resets HP to 1200.
    RunUntil(1, 5401);
    EXPECT_EQ(BossPhase(), 1);
    Frame();
    EXPECT_EQ(BossPhase(), 2);
    EXPECT_EQ(BossBody.hp, 1200);
}

TEST_F(TyrantZeroTest, NothingHurtsTheBodyDuringTheDashNotEvenItsDyingArms) {
    // Shots and the laser on the arms (and on the body) from the break frame on: the arms,
    // ended at the break, still run once in the next frame, and what hits them then is lost.
    StartCycle(1);
    RunUntil(1, 300);
    // HP 1201 does not break; one shot of 2 takes it to 1199, and the frame after that is the
    // break, with HP reset to 1200.
    BossBody.hp = 1201;
    PutShot(0, BossBody.x, BossBody.y);
    Frame();
    ASSERT_EQ(BossBody.hp, 1199);
    Frame();  // the break, from that shot
    ASSERT_EQ(BossPhase(), 2);
    ASSERT_EQ(BossBody.hp, 1200);
    PlayerShip.laserSegments = 5;
    // For dash ages 1 to 109 every frame puts shots on both arm positions and the body and pins
    // the laser under the left arm; HP must stay 1200 and no arm may come back.
    for (int32_t age = 1; age < 110; ++age) {
        PutShot(1, BossBody.x - 72, BossBody.y);
        PutShot(2, BossBody.x + 72, BossBody.y + 21);
        PutShot(3, BossBody.x, BossBody.y);
        PinPlayer(BossBody.x - 72, BossBody.y + 60);
        Frame();
        EXPECT_EQ(BossBody.hp, 1200) << "dash age " << age;
        EXPECT_EQ(CountEnemies(TyrantZeroArm), 0);
    }
    // Shots and laser off, so nothing touches the frame that opens the last stand, where the gate
    // returns at 0.
    for (ShotSlot& shot : ShotPool) shot.active = 0;
    PlayerShip.laserSegments = 0;
    Frame();
    EXPECT_EQ(BossPhase(), 3);
    EXPECT_EQ(BossBody.firstVisibleAge, 0);
}

TEST_F(TyrantZeroTest, TheDashGlidesBackAndSeedsTheGeneratorFromThePlayer) {
    struct Row {
        int32_t age;  // of the dash, last run
        double vx, vy;
    };
    // vx and vy halve every 6 ages from -3: -1.5 at 6, -0.375 at 18 after two more halvings, then
    // 0 at 24.
    const Row rows[] = {{0, -3, -3}, {6, -1.5, -1.5}, {18, -0.375, -0.375}, {24, 0, 0}};
    for (const int32_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        PinPlayer(200, 220);  // right of the boss: it dashes left
        StartCycle(1, variant);
        // HP 1000 is below the break, so the first frame after StartCycle starts the dash.
        BossBody.hp = 1000;
        for (const Row& row : rows) {
            RunUntil(2, row.age + 1);
            EXPECT_EQ(BossBody.vx, row.vx) << row.age;
            EXPECT_EQ(BossBody.vy, row.vy) << row.age;
        }
        RunUntil(2, 55);
        // At age 54 the glide sets vx to the distance still to go to x = 120 divided by 240,
        // measured from x - vx, the position before this frame's move.
        EXPECT_DOUBLE_EQ(BossBody.vx * 240, 120 - (BossBody.x - BossBody.vx));
        RunUntil(2, 110);
        messages.clear();
        // This frame runs dash age 110, ends the dash and runs the last stand's age 0, leaving age
        // 1 near (120, 80) with vx 0.
        Frame();
        EXPECT_EQ(BossPhase(), 3);
        EXPECT_EQ(BossBody.age, 1);
        EXPECT_EQ(BossBody.vx, 0.0);
        EXPECT_NEAR(BossBody.x, 120, 1.5);
        EXPECT_NEAR(BossBody.y, 80, 1.5);
        const std::vector<StartedMessage> expected =
            variant == 1 ? std::vector<StartedMessage>{{3, 0, 257}} : std::vector<StartedMessage>{};
        // Only variant 1 speaks as the last stand opens.
        EXPECT_EQ(messages, expected);
        // The generator after that frame must equal a fresh seed of 220 * 100 + 200 = 22200, the
        // pinned player's y * 100 + x.
        const uint64_t seeded = RandomStateHash();
        RandomSeed(220 * 100 + 200);
        EXPECT_EQ(RandomStateHash(), seeded);
        EXPECT_TRUE(BossShotsAt(3, 0).empty()) << "the last stand first runs at age 1";
    }
}

TEST_F(TyrantZeroTest, TheLastStandSpraysDrawingTheAngleBeforeTheSpeed) {
    StartCycle(1);
    BossBody.hp = 1000;
    RunUntil(3, 1);
    // Drawing the two values from the same seed predicts the boss's first spray, angle first and
    // steps second; reseeding puts the generator back before the boss draws.
    RandomSeed(220 * 100 + 120);
    const int32_t angle = RandomUpTo(256);
    const int32_t steps = RandomUpTo(30);
    RandomSeed(220 * 100 + 120);
    // Ages 1 and 2 run and only age 2 fires; its speed is steps / 10 + 0.5, so 0 steps gives 0.5
    // and 29 steps gives 3.4.
    RunUntil(3, 3);
    ASSERT_TRUE(BossShotsAt(3, 1).empty());
    const std::vector<FiredShot> shots = BossShotsAt(3, 2);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].angle, angle % 256);
    EXPECT_DOUBLE_EQ(shots[0].speed, steps / 10.0 + 0.5);
    EXPECT_EQ(shots[0].graphic, 17);
    EXPECT_EQ(shots[0].modifier, StopSpinAim);
    RunUntil(3, 181);
    // At ages 60 and 180 the spray shot comes with 7 and with 8 others, and at 180 the first of
    // those is at angle 8.
    EXPECT_EQ(BossShotsAt(3, 60).size(), 1u + 7u);
    EXPECT_EQ(BossShotsAt(3, 180).size(), 1u + 8u);
    EXPECT_EQ(BossShotsAt(3, 180)[1].angle, 8);
}

TEST_F(TyrantZeroTest, AtLevelsThreeAndFourTheHalfRingsLeaveShiftedGaps) {
    StartCycle(3);
    BossBody.hp = 1000;
    // Age 30, the first half ring, has not run yet, so the player can still be pinned before it.
    RunUntil(3, 30);
    // The player straight below the centre gun: the half ring starts at 0.
    PinPlayer(static_cast<int32_t>(BossBody.x), 220);
    // With the aim at 64, straight down, the half ring runs from 0 to 126 in steps of 2.
    ASSERT_EQ(AimAt(BossBody.x, BossBody.y + 9), 64);
    RunUntil(3, 61);
    std::vector<int32_t> first;
    // Only shots of graphic 7 belong to the ring.
    for (const FiredShot& s : BossShotsAt(3, 30)) if (s.graphic == 7) first.push_back(s.angle);
    std::vector<int32_t> second;
    for (const FiredShot& s : BossShotsAt(3, 60)) if (s.graphic == 7) second.push_back(s.angle);
    // At 30: 0 and 2, then runs of ten from 14, 44, 74 and 104, leaving gaps at 4..12, 34..42,
    // 64..72 and 94..102.
    std::vector<int32_t> expectFirst = {0, 2};
    for (const int32_t from : {14, 44, 74, 104}) {
        for (int32_t k = from; k <= from + 18; k += 2) expectFirst.push_back(k);
    }
    // At 60: 0..12, 26..42, 56..72, 86..102 and 116..126, so the gaps move to 14..24, 44..54,
    // 74..84 and 104..114.
    std::vector<int32_t> expectSecond;
    for (const int32_t k : {0, 2, 4, 6, 8, 10, 12}) expectSecond.push_back(k);
    for (const int32_t from : {26, 56, 86}) {
        for (int32_t k = from; k <= from + 16; k += 2) expectSecond.push_back(k);
    }
    for (int32_t k = 116; k <= 126; k += 2) expectSecond.push_back(k);
    EXPECT_EQ(first, expectFirst);
    EXPECT_EQ(second, expectSecond);
}

TEST_F(TyrantZeroTest, UntouchedItDiesByItsTimerWithNothingLeftOfItsScore) {
    StartBoss(TyrantZero, 0, 0);
    Score = 0;
    int32_t updates = 0;
    // The 12000 cap ends the loop if the boss never dies.
    while (BossActive == 1 && updates < 12000) {
        Frame();
        ++updates;
    }
    // 9241 updates in all, written as the lengths of the entry, the cycle up to its break, the
    // dash and the last stand.
    EXPECT_EQ(updates, 129 + 5401 + 111 + 3600);
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(Score, 0) << "the RAS timer ran out long before";
    bool death = false;
    // An active effect of kind 7 marks the death.
    for (const EffectSlot& e : EffectPool) death = death || (e.active == 1 && e.kind == 7);
    EXPECT_TRUE(death);
}

TEST_F(TyrantZeroTest, TheLastStandEndsAfter3600FramesWithScore) {
    StartCycle(0);
    BossBody.hp = 1000;
    // Age 3599 has run; the RAS timer and Score are set so the payout can be computed.
    RunUntil(3, 3600);
    BossBody.rasTimer = 1200;
    Score = 0;
    Frame();
    EXPECT_EQ(BossActive, 1);
    Frame();
    EXPECT_EQ(BossActive, 0);
    // Two frames take the timer to 1198, so the pay is 23000 * 1198 / 1200 = 22961 in integer
    // arithmetic.
    EXPECT_EQ(Score, 23000 * 1198 / 1200);
}

TEST_F(TyrantZeroTest, BlocksSinkAndFireByLevel) {
    struct Case {
        int32_t level;
        std::vector<int32_t> firingAges;
        size_t perVolley;
    };
    // Per level: the ages at which the block fires and the shots in each volley; level 0 never
    // fires.
    const Case cases[] = {
        {0, {}, 0},
        {1, {0, 18, 36}, 2},
        {4, {0, 6, 12, 30, 36}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case gets a fresh field with one block at (60, 100); after 41 steps it sinks at 1.5
        // a frame.
        ClearField();
        const int32_t slot = Spawn(TyrantZeroBlock, c.level, 0, 60, 100);
        Step(41);
        EXPECT_EQ(Unit(slot).vy, 1.5);
        EXPECT_EQ(FiringFrames(), c.firingAges);
        if (!c.firingAges.empty()) {
            EXPECT_EQ(CountAt(0), static_cast<int32_t>(c.perVolley));
            // The second shot of the first volley goes at 128.
            EXPECT_EQ(ShotsAt(0)[1].angle, 128);
        }
    }
    // After the loop the field holds the level 4 block: its first volley pairs 0 with 128, 240
    // with 144 and 16 with 112, each pair summing to 128 modulo 256.
    EXPECT_EQ(Angles(ShotsAt(0)), (std::vector<int32_t>{0, 128, 240, 144, 16, 112}));
}

}  // namespace
