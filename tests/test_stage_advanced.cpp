// The ADVANCED missions 17 to 24: their timelines walked run by run through the dispatcher (the
// end of each, mission 18's ArkSoldier sent again, mission 19's wait and early-kill branch with
// its rush, mission 20's one score check, mission 21's decision and score, mission 22's fall, bomb
// and item, mission 23's Dogaku wait, mission 24's HeavensRoads dropped where the ship is, its
// interleaved waves, the KakkaGoddess's hold and the DEMO PLAY's noise).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "stages/script_engine.h"
#include "tests/screen_checks.h"
#include "tests/stage_walk.h"

namespace {

using namespace stage_walk;

// Walks the ADVANCED missions through Walk, which takes a WalkPlan and returns one RunRecord per
// script run. A plan names the stage and can add when enemies or bosses fall, score added after
// given ticks, lives, bomb and item timings. Each record keeps the run's tick, message, branch,
// placed enemies, boss spawn and outcome. Helpers such as FirstRunOf, TicksFrom, TicksPlacing,
// MessagesFrom and FadeTick pull ticks and messages out of those records, so each timeline is
// stated as expected tick and message lists. The closing tests build small ScriptStep arrays with
// MakeStageScript and run them with RunScript, first resetting the globals they touch: EnemyPool,
// StageClock, PlayerShip, MessageWindow and DictionarySessionFlags.
class AdvancedMissionTest : public StageWalkTest {};

// Each mission walked with its bosses falling at once, nothing left flying and no score: where it
// ends, and the branch it ends on.
TEST_F(AdvancedMissionTest, EachMissionEndsAtItsTick) {
    // One row per mission: the last run's tick, outcome and branch, and the tick FadeTick reports.
    struct End {
        int32_t stage, endTick, outcome, fadeTick, branch;
    };
    // In every row but mission 24 the fade comes six ticks before the end, e.g. 120 - 6 = 114 for
    // mission 17; mission 24 fades at 180 and ends at 252.
    const End ends[] = {
        {17, 120, StageCleared, 114, 0}, {18, 106, StageCleared, 100, 0},
        {19, 142, StageCleared, 136, 1},  // the tanks gone at once: the rush and the late clear
        {20, 210, StageFailed, 204, 0},   // no score
        {21, 110, StageFailed, 104, 2},   // a fast kill, no score
        {22, 220, StageFailed, 214, 0},   // destroyed cleanly, the item never taken
        {23, 191, StageCleared, 185, 0}, {24, 252, StageCleared, 180, 0},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.stage);
        // Only the stage is set, so every other plan field keeps its default.
        WalkPlan plan;
        plan.stage = e.stage;
        const std::vector<RunRecord> runs = Walk(plan);
        // ASSERT rather than EXPECT, since runs.back() on an empty vector would be undefined.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().tick, e.endTick);
        EXPECT_EQ(runs.back().outcome, e.outcome);
        EXPECT_EQ(FadeTick(runs), e.fadeTick);
        EXPECT_EQ(runs.back().branch, e.branch);
        // Every message any run shows must lie in 162 to 245 inclusive and must not be 170; the
        // streamed tick points at the run that broke the rule.
        for (const auto& [tick, message] : Messages(runs)) {
            EXPECT_GE(message, 162) << tick;
            EXPECT_LE(message, 245) << tick;
            EXPECT_NE(message, 170) << "no script starts message 170";
        }
    }
}

TEST_F(AdvancedMissionTest, MissionEighteenSendsItsArkSoldierAgainOnEvenTicksBeforeTheOtherSpawns) {
    struct Case {
        int32_t killedAfter;
        std::vector<int32_t> spawnTicks;
    };
    // With no kill, the placement at 74 is the only one. A kill after 74 lets every even tick from
    // 76 to 90 place another, and a kill after 77 skips 76 and resumes at 78. A kill after 88 or
    // 89 leaves only 90, and a kill after 90 leaves only 74.
    const Case cases[] = {
        {Never, {74}},
        {74, {74, 76, 78, 80, 82, 84, 86, 88, 90}},
        {77, {74, 78, 80, 82, 84, 86, 88, 90}},
        {88, {74, 90}},
        {89, {74, 90}},
        {90, {74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedAfter);
        WalkPlan plan;
        plan.stage = 18;
        plan.enemyFallsAfter[ArkSoldier] = c.killedAfter;
        // A kill after `killedAfter` takes every ArkSoldier from then on; the walk keeps those that
        // come later until the end.
        const std::vector<RunRecord> runs = Walk(plan);
        // The ticks between 0 and 200 whose runs placed an ArkSoldier must match the row exactly.
        EXPECT_EQ(TicksPlacing(runs, ArkSoldier, 0, 200), c.spawnTicks);
        for (const int32_t tick : c.spawnTicks) {
            const RunRecord* r = FirstRunOf(runs, tick);
            ASSERT_NE(r, nullptr);
            ASSERT_FALSE(r->placed.empty());
            // Each resend is the same spawn, heading its run's placements at level 4, pattern 0, x
            // 230, y -32.
            EXPECT_EQ(r->placed.front(), (Placed{ArkSoldier, 4, 0, 230, -32})) << tick;
        }
    }
    // The SideGiraffe pairs open their ticks too.
    WalkPlan plan;
    plan.stage = 18;
    const std::vector<RunRecord> runs = Walk(plan);
    // The pairs come every 11 ticks from 10; the loop below checks the placements only for the
    // four later ticks.
    EXPECT_EQ(TicksPlacing(runs, SideGiraffe, 0, 200), (std::vector<int32_t>{10, 21, 32, 43, 54}));
    for (const int32_t tick : {21, 32, 43, 54}) {
        const RunRecord* r = FirstRunOf(runs, tick);
        // At least three placements, so both indices below are in range and something follows the
        // pair.
        ASSERT_GE(r->placed.size(), 3u);
        // The pair mirrors across the screen: pattern 1 at x 216 and pattern 2 at x 24, both at y
        // -16.
        EXPECT_EQ(r->placed[0], (Placed{SideGiraffe, 2, 1, 216, -16}));
        EXPECT_EQ(r->placed[1], (Placed{SideGiraffe, 2, 2, 24, -16}));
    }
}

TEST_F(AdvancedMissionTest, MissionNineteensFermOrcaWaitEndsOnlyWhenBothFormsAreGone) {
    struct Case {
        int32_t firstFormAfter, secondFormAfter;
        std::vector<int32_t> ticksAfter56;  // the next runs
    };
    // Each row lists the runs after 56 up to the first jump. With both forms gone after 56, the
    // run of 58 jumps and lands on 86, so 87 comes next. With the second form gone after 65, the
    // run of 66 jumps instead. When the second form never falls, only 57 and 58 are compared.
    const Case cases[] = {
        {56, 56, {57, 58, 87}},             // the second form outlives the run of 57
        {60, 65, {57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 87}},
        {60, Never, {57, 58}},               // the second form stays: no jump
        {Never, Never, {57, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstFormAfter << " " << c.secondFormAfter);
        WalkPlan plan;
        plan.stage = 19;
        plan.enemyFallsAfter[FermOrca] = c.firstFormAfter;
        plan.enemyFallsAfter[FermOrcaSecondForm] = c.secondFormAfter;
        // The FermOrca's fall turns it into FermOrcaSecondForm, so the wait also has the second
        // form to outlast.
        plan.becomes[FermOrca] = FermOrcaSecondForm;
        const std::vector<RunRecord> runs = Walk(plan);
        // Putting 56 first makes TicksFrom compare exactly as many runs as the row lists, starting
        // at the run of 56.
        std::vector<int32_t> expected = {56};
        expected.insert(expected.end(), c.ticksAfter56.begin(), c.ticksAfter56.end());
        EXPECT_EQ(TicksFrom(runs, 56, expected.size()), expected);
        // Tick 86 runs only when the wait ran out; then 86 to 89 run in turn.
        EXPECT_EQ(Ran(runs, 86), c.secondFormAfter == Never);
    }
}

TEST_F(AdvancedMissionTest, MissionNineteensEarlyKillSetsTheBranchAndStartsTheRushInTheSameRun) {
    struct Case {
        int32_t killedAfter;
        int32_t branchTick;  // -1: never
        std::vector<std::pair<int32_t, int32_t>> rush;  // tick, HeavensRoads with SphereBeats (roads + 100 x spheres)
        std::vector<std::pair<int32_t, int32_t>> closing;
        int32_t clearTick;
    };
    // Each rush entry is the run's HeavensRoad count plus 100 times its SphereBeat count, so 7 +
    // 400 is seven roads and four spheres. Ticks with tick mod 5 = 0 carry the spheres, ticks with
    // mod 5 = 4 (104, 109, 114) place nothing, and the rows stop after 118. A kill after 114 is
    // too late: there is no message 175, only 174 at 122, and the clear moves from 142 to 132.
    const Case cases[] = {
        {98, 99, {{100, 7 + 400}, {101, 7}, {102, 7}, {103, 7}, {105, 7 + 400}, {106, 7}, {107, 7}, {108, 7},
                  {110, 7 + 400}, {111, 7}, {112, 7}, {113, 7}, {115, 7 + 400}, {116, 7}, {117, 7}, {118, 7}},
         {{122, 176}, {132, 177}}, 142},
        {99, 100, {{100, 7 + 400}, {101, 7}, {102, 7}, {103, 7}, {105, 7 + 400}, {106, 7}, {107, 7}, {108, 7},
                   {110, 7 + 400}, {111, 7}, {112, 7}, {113, 7}, {115, 7 + 400}, {116, 7}, {117, 7}, {118, 7}},
         {{122, 176}, {132, 177}}, 142},
        {113, 114, {{115, 7 + 400}, {116, 7}, {117, 7}, {118, 7}}, {{122, 176}, {132, 177}}, 142},
        {114, -1, {}, {{122, 174}}, 132},
        {Never, -1, {}, {{122, 174}}, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedAfter);
        WalkPlan plan;
        plan.stage = 19;
        plan.enemyFallsAfter[ArkSoldier] = c.killedAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        // The last run that shows message 175 is taken as the branch run.
        int32_t branchTick = -1;
        std::vector<std::pair<int32_t, int32_t>> rush, closing;
        for (const RunRecord& r : runs) {
            if (r.message == 175) branchTick = r.tick;
            // Only runs from 98 to 118 that place at least one HeavensRoad enter the list, so runs
            // that place nothing leave gaps.
            if (r.tick >= 98 && r.tick <= 118 && CountOf(r, HeavensRoad) > 0) {
                rush.emplace_back(r.tick, CountOf(r, HeavensRoad) + 100 * CountOf(r, SphereBeat));
            }
            // Every nonzero message from tick 120 on is collected with its tick.
            if (r.tick >= 120 && r.message != 0) closing.emplace_back(r.tick, r.message);
        }
        EXPECT_EQ(branchTick, c.branchTick);
        if (c.branchTick == 114) {
            // The branch run itself (114, tick mod 5 = 4) places nothing; the next four place their rows.
            EXPECT_TRUE(FirstRunOf(runs, 114)->placed.empty());
        }
        EXPECT_EQ(rush, c.rush);
        EXPECT_EQ(closing, c.closing);
        EXPECT_EQ(runs.back().tick, c.clearTick);
        EXPECT_EQ(runs.back().outcome, StageCleared);
    }
}

TEST_F(AdvancedMissionTest, MissionNineteensBranchRunPlacesThatTicksRushAtOnce) {
    // The tanks gone after 99: the run of 100 sets the branch and places 100's row with the spheres.
    WalkPlan plan;
    plan.stage = 19;
    plan.enemyFallsAfter[ArkSoldier] = 99;
    const std::vector<RunRecord> runs = Walk(plan);
    const RunRecord* r = FirstRunOf(runs, 100);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->message, 175);
    EXPECT_EQ(r->branch, 1);
    // Eleven placements: seven HeavensRoads at indices 0 to 6, then four SphereBeats at 7 to 10,
    // the 7 + 400 of the rush table.
    ASSERT_EQ(r->placed.size(), 11u);
    EXPECT_EQ(r->placed.front(), (Placed{HeavensRoad, 4, 0, 16, -16}));
    EXPECT_EQ(r->placed[7], (Placed{SphereBeat, 4, 0, 72, 60}));
    EXPECT_EQ(r->placed[10], (Placed{SphereBeat, 4, 2, 136, 90}));
}

// Mission 20 checks the score once: in the jump that ends the FermOrca wait, or at 164.
TEST_F(AdvancedMissionTest, MissionTwentyChecksTheScoreOnceAndExactlyTheGoalPasses) {
    struct Case {
        int32_t orcasFallAfter;
        std::map<int32_t, int32_t> scoreAfter;
        int32_t brokenTick;  // -1: never
        int32_t endTick, outcome;
    };
    // The goal lies between 104990 and 105000: 105000 passes and 104990 fails. With the orcas down
    // after 140, the check runs in the jump at 141, so points added after 141 arrive too late.
    // With the orcas never down, it runs at 164: points after 163 count and points after 164 do
    // not.
    const Case cases[] = {
        {140, {{100, 104990}}, 141, 210, StageFailed},
        {140, {{100, 105000}}, -1, 200, StageCleared},
        {140, {{100, 104990}, {150, 200000}}, 141, 210, StageFailed},  // later points change nothing
        {140, {{141, 105000}}, 141, 210, StageFailed},                 // too late for the check
        {Never, {{163, 105000}}, -1, 200, StageCleared},               // checked at 164 itself
        {Never, {{164, 105000}}, 164, 210, StageFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orcas " << c.orcasFallAfter << " broken " << c.brokenTick);
        WalkPlan plan;
        plan.stage = 20;
        plan.enemyFallsAfter[FermOrca] = c.orcasFallAfter;
        plan.scoreAfter = c.scoreAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        int32_t brokenTick = -1;
        for (const RunRecord& r : runs) {
            // Records the first run that sets broken; only the failing rows expect one.
            if (r.broken == 1 && brokenTick < 0) brokenTick = r.tick;
        }
        EXPECT_EQ(brokenTick, c.brokenTick);
        const bool failed = c.outcome == StageFailed;
        // A failure shows four messages ten ticks apart from 170 and fades at 204. A pass shows
        // three and fades at 194, in both cases six ticks before the end at 210 or 200.
        const std::vector<std::pair<int32_t, int32_t>> closing = MessagesFrom(runs, 170);
        EXPECT_EQ(closing, failed ? (std::vector<std::pair<int32_t, int32_t>>{{170, 190}, {180, 191}, {190, 192}, {200, 193}})
                                  : (std::vector<std::pair<int32_t, int32_t>>{{170, 187}, {180, 188}, {190, 189}}));
        EXPECT_EQ(FadeTick(runs), failed ? 204 : 194);
        EXPECT_EQ(runs.back().tick, c.endTick);
        EXPECT_EQ(runs.back().outcome, c.outcome);
        if (c.orcasFallAfter == 140) {
            // The jump lands on 164, so the next run is 165.
            EXPECT_EQ(TicksFrom(runs, 141, 2), (std::vector<int32_t>{141, 165}));
        }
    }
}

TEST_F(AdvancedMissionTest, MissionTwentysMalfunctionNeutralWaitJumpsToOneSixteen) {
    WalkPlan plan;
    plan.stage = 20;
    plan.enemyFallsAfter[MalfunctionNeutral] = 105;
    // The run of 106 jumps and lands on 116, so 117 is the next run.
    EXPECT_EQ(TicksFrom(Walk(plan), 106, 2), (std::vector<int32_t>{106, 117}));
}

// Mission 21: the first run from 23 that finds Octroopers fallen decides the branch; the waves of
// 49 to 74 come only while the boss is down; at 80 the score decides.
TEST_F(AdvancedMissionTest, MissionTwentyOneDecidesByWhenOctroopersFell) {
    struct Case {
        int32_t fallsAfter;
        int32_t decisionTick, message, branch;
        std::vector<int32_t> waveTicks;  // ticks 49 to 74 that placed anything
        bool warned;                     // message 203 at 69
    };
    const std::vector<int32_t> allWaves = {49, 51, 53, 55, 57, 59, 61, 64, 65, 66, 68, 72, 74};
    // The split falls between runs 58 and 59: a decision by 58 shows 197 with branch 2, and one at
    // 59 or later shows 202 with branch 1. Waves run only after the decision, so a fall after 57
    // loses 49 to 57 and a fall after 62 loses everything before 64. With the boss never down, the
    // decision waits until 77, no wave comes and 69 warns with 203.
    const Case cases[] = {
        {22, 23, 197, 2, allWaves, false},
        {29, 30, 197, 2, allWaves, false},  // replaces 196
        {40, 41, 197, 2, allWaves, false},
        {57, 58, 197, 2, {59, 61, 64, 65, 66, 68, 72, 74}, false},
        {58, 59, 202, 1, {59, 61, 64, 65, 66, 68, 72, 74}, false},
        {62, 63, 202, 1, {64, 65, 66, 68, 72, 74}, false},
        {Never, 77, 202, 1, {}, true},  // given up at 76
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan;
        plan.stage = 21;
        plan.bossFallsAfter[Octroopers] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        const RunRecord* spawn = FirstRunOf(runs, 22);
        ASSERT_NE(spawn, nullptr);
        // The boss appears in the run of 22 without the boss song flag set.
        EXPECT_EQ(spawn->boss, (BossSpawn{Octroopers, 1, 0, 0}));
        EXPECT_FALSE(spawn->bossSong);
        int32_t decisionTick = -1;
        for (const RunRecord& r : runs) {
            // Only the first run with a nonzero branch counts as the decision; its message and
            // branch are checked there.
            if (r.branch != 0 && decisionTick < 0) {
                decisionTick = r.tick;
                EXPECT_EQ(r.message, c.message);
                EXPECT_EQ(r.branch, c.branch);
            }
        }
        EXPECT_EQ(decisionTick, c.decisionTick);
        std::vector<int32_t> waves;
        for (const RunRecord& r : runs) {
            if (r.tick >= 49 && r.tick <= 74 && !r.placed.empty()) waves.push_back(r.tick);
        }
        EXPECT_EQ(waves, c.waveTicks);
        // FirstRunOf is dereferenced here and below without a check, so runs of 69 to 73 must
        // exist in every row.
        EXPECT_EQ(FirstRunOf(runs, 69)->message == 203, c.warned);
        // The ground changes of 70 to 73 come whatever became of the boss.
        EXPECT_EQ(FirstRunOf(runs, 70)->overlay, 1);
        EXPECT_EQ(FirstRunOf(runs, 71)->layout, 3);
        EXPECT_EQ(FirstRunOf(runs, 72)->layout, 2);
        EXPECT_EQ(FirstRunOf(runs, 73)->overlay, 0);
    }
}

TEST_F(AdvancedMissionTest, MissionTwentyOnesScoreCheckSpeaksByTheBranch) {
    struct Case {
        int32_t fallsAfter, score;
        std::vector<std::pair<int32_t, int32_t>> closing;  // from tick 80 on
        int32_t endTick, outcome;
    };
    // 60000 passes and 59999 fails. A pass shows 198 to 201 whichever branch was taken and fades
    // at 112. A failure speaks by the branch and fades at 104: 207 to 209 after branch 2 (fall
    // after 40), 204 to 206 after branch 1 (fall after 62 or never).
    const Case cases[] = {
        {40, 60000, {{80, 198}, {88, 199}, {98, 200}, {108, 201}}, 118, StageCleared},
        {62, 60000, {{80, 198}, {88, 199}, {98, 200}, {108, 201}}, 118, StageCleared},
        {40, 59000, {{80, 207}, {90, 208}, {100, 209}}, 110, StageFailed},
        {62, 59000, {{80, 204}, {90, 205}, {100, 206}}, 110, StageFailed},
        {Never, 59999, {{80, 204}, {90, 205}, {100, 206}}, 110, StageFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fallsAfter << " " << c.score);
        WalkPlan plan;
        plan.stage = 21;
        plan.bossFallsAfter[Octroopers] = c.fallsAfter;
        // The score is set after 79 so that the check in the run of 80 sees it.
        plan.scoreAfter[79] = c.score;
        const std::vector<RunRecord> runs = Walk(plan);
        const std::vector<std::pair<int32_t, int32_t>> closing = MessagesFrom(runs, 80);
        EXPECT_EQ(closing, c.closing);
        EXPECT_EQ(FadeTick(runs), c.outcome == StageCleared ? 112 : 104);
        EXPECT_EQ(runs.back().tick, c.endTick);
        EXPECT_EQ(runs.back().outcome, c.outcome);
    }
}

// Mission 22: FatalFemine's fall sends the clock to 100 (bombed) or 130 (clean); the item test
// runs in every run below 200, the run of a jump included.
TEST_F(AdvancedMissionTest, MissionTwentyTwoEndsByTheBossTheBombAndTheItem) {
    struct Case {
        int32_t fallsAfter, brokenAfter, itemAfter;
        std::vector<int32_t> ticksFrom61;  // the first runs from the run of tick 61 on
        std::vector<std::pair<int32_t, int32_t>> closing;  // from tick 84 on
        int32_t endTick, outcome;
    };
    // A clean fall after 60 makes the run of 61 land on 130, and a bombed one (broken after 40)
    // lands on 100, seen as the next runs 131 and 101. An item found in a run below 200 shows 216
    // in that same run, then 217 at 240 and a clear at 250. Found in the run of 61, the item lands
    // the clock on 230. An item found only at 200 is too late, and 213 and 214 lead to failure.
    const Case cases[] = {
        {60, Never, Never, {61, 131, 132}, {{200, 213}, {210, 214}}, 220, StageFailed},
        {60, Never, 60, {61, 231, 232}, {{61, 216}, {240, 217}}, 250, StageCleared},
        {60, Never, 150, {61, 131, 132}, {{151, 216}, {240, 217}}, 250, StageCleared},
        {60, Never, 199, {61, 131, 132}, {{200, 213}, {210, 214}}, 220, StageFailed},
        {60, 40, Never, {61, 101, 102}, {{105, 211}, {115, 212}}, 125, StageFailed},
        {Never, Never, Never, {61, 62, 63}, {{84, 218}}, 94, StageFailed},
        {Never, Never, 93, {61, 62, 63}, {{84, 218}, {94, 216}, {240, 217}}, 250, StageCleared},
        {Never, Never, 94, {61, 62, 63}, {{84, 218}}, 94, StageFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fallsAfter << " " << c.brokenAfter << " " << c.itemAfter);
        WalkPlan plan;
        plan.stage = 22;
        plan.lives = 1;
        plan.bossFallsAfter[FatalFemine] = c.fallsAfter;
        plan.brokenAfter = c.brokenAfter;
        plan.itemTakenAfter = c.itemAfter;
        // With the boss never down, the run of 84 shows 218 and the mission fails at 94. An item
        // taken after 93 is still found in the run of 94, but one taken after 94 is not.
        const std::vector<RunRecord> runs = Walk(plan);
        const RunRecord* spawn = FirstRunOf(runs, 18);
        ASSERT_NE(spawn, nullptr);
        EXPECT_EQ(spawn->boss, (BossSpawn{FatalFemine, 1, 0, 0}));
        EXPECT_EQ(TicksFrom(runs, 61, 3), c.ticksFrom61);
        // Messages are gathered from the run of 61 on, which takes in the 216 shown in that run
        // itself.
        const std::vector<std::pair<int32_t, int32_t>> closing = MessagesFrom(runs, 61);
        EXPECT_EQ(closing, c.closing);
        EXPECT_EQ(runs.back().tick, c.endTick);
        EXPECT_EQ(runs.back().outcome, c.outcome);
    }
}

TEST_F(AdvancedMissionTest, MissionTwentyThreesDogakuWaitJumpsToOneSixtySeven) {
    struct Case {
        int32_t fallsAfter;
        int32_t jumpRun;                  // the run that jumped (-1: none)
        std::vector<double> speedsFrom160;  // the ground at the runs from the first run of 160 on
    };
    // Without the fall, the ground's vertical speed turns from 0.0 to 0.5 at 163. Both rows still
    // clear at 191.
    const Case cases[] = {
        {150, 151, {}},
        {Never, -1, {0.0, 0.0, 0.0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan;
        plan.stage = 23;
        plan.enemyFallsAfter[Dogaku] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        // A row with a jump expects the landing tick 167 itself to be skipped, so 168 follows 151.
        if (c.jumpRun > 0) {
            EXPECT_EQ(TicksFrom(runs, c.jumpRun, 2), (std::vector<int32_t>{c.jumpRun, 168}));
            // The ground stands still until 171, not 163.
            for (int32_t tick = 168; tick <= 170; ++tick) EXPECT_EQ(FirstRunOf(runs, tick)->vertical, 0.0) << tick;
            EXPECT_EQ(FirstRunOf(runs, 171)->vertical, 0.5);
        } else {
            std::vector<double> speeds;
            for (int32_t tick = 160; tick <= 163; ++tick) speeds.push_back(FirstRunOf(runs, tick)->vertical);
            EXPECT_EQ(speeds, c.speedsFrom160);
        }
        EXPECT_EQ(runs.back().tick, 191);
        EXPECT_EQ(runs.back().outcome, StageCleared);
    }
}

TEST_F(AdvancedMissionTest, MissionTwentyFoursHeavensRoadsComeWhereTheShipIs) {
    WalkPlan plan;
    plan.stage = 24;
    plan.playerX = 30.9;
    const std::vector<RunRecord> runs = Walk(plan);
    struct Row {
        int32_t tick;
        std::vector<int32_t> xs;
    };
    // With the ship at 30.9, the x used is 30. The three-road rows at 10 and 13 sit at 30 - 40, 30
    // and 30 + 40, and the two-road rows at 38 to 40 sit at 30 - 20 and 30 + 20.
    for (const Row& row : {Row{10, {-10, 30, 70}}, Row{13, {-10, 30, 70}}, Row{38, {10, 50}}, Row{39, {10, 50}},
                           Row{40, {10, 50}}}) {
        SCOPED_TRACE(row.tick);
        const RunRecord* r = FirstRunOf(runs, row.tick);
        ASSERT_NE(r, nullptr);
        std::vector<int32_t> xs;
        for (const Placed& p : r->placed) {
            if (p.type == HeavensRoad) {
                EXPECT_EQ(p.y, -16);
                EXPECT_EQ(p.level, 4);
                xs.push_back(p.x);
            }
        }
        EXPECT_EQ(xs, row.xs);
    }
    // The FlowerSeed comes first at 10 and 13, the GatlingLaser first at 40.
    EXPECT_EQ(FirstRunOf(runs, 10)->placed.front().type, FlowerSeed);
    EXPECT_EQ(FirstRunOf(runs, 13)->placed.front().type, FlowerSeed);
    EXPECT_EQ(FirstRunOf(runs, 40)->placed.front().type, GatlingLaser);
    EXPECT_EQ(FirstRunOf(runs, 40)->placed.back(), (Placed{Satellite, 4, 0, 128, -100}));
}

TEST_F(AdvancedMissionTest, MissionTwentyFoursMixedWavesTakeThePoolInTheirListedOrder) {
    WalkPlan plan;
    plan.stage = 24;
    const std::vector<RunRecord> runs = Walk(plan);
    const RunRecord* fighters = FirstRunOf(runs, 26);
    ASSERT_NE(fighters, nullptr);
    ASSERT_EQ(fighters->placed.size(), 36u);
    // The two lists interleave one by one. Entry 2i is the left fighter at x -16 - 32i, y 70, and
    // entry 2i + 1 the right one at 256 + 32i, y 90; for i = 2 that is x -80 and x 320.
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(fighters->placed[static_cast<size_t>(2 * i)], (Placed{Fighter, 4, 2, -16 - 32 * i, 70})) << i;
        EXPECT_EQ(fighters->placed[static_cast<size_t>(2 * i + 1)], (Placed{Fighter, 4, 1, 256 + 32 * i, 90})) << i;
    }
    const RunRecord* tanks = FirstRunOf(runs, 62);
    ASSERT_NE(tanks, nullptr);
    ASSERT_EQ(tanks->placed.size(), 36u);
    const int32_t xs[] = {16, 48, -16, -48, -80, -112};
    // Each row of six keeps its listed order: the two at 16 and 48 come at level 4, the four to
    // their left at level 0. Row r sits at y -16 - 32r, so row 5 is at -176.
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(tanks->placed[static_cast<size_t>(6 * row + k)],
                      (Placed{Tank35, k < 2 ? 4 : 0, 2, xs[k], -16 - 32 * row}))
                << row << " " << k;
        }
    }
}

TEST_F(AdvancedMissionTest, MissionTwentyFoursHeavensRoadRowsComeEveryTickOnceFatalFemineIsDown) {
    struct Case {
        int32_t fallsAfter;
        int32_t firstRow;  // -1: none
    };
    // Rows never start before 82, so a fall after 66 still waits for 82, while a fall after 100
    // starts at 101. A fall after 131 is one tick too late, since 131 is the last row.
    for (const Case c : {Case{66, 82}, Case{100, 101}, Case{131, -1}, Case{Never, -1}}) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan;
        plan.stage = 24;
        plan.bossFallsAfter[FatalFemine] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        const std::vector<int32_t> rows = TicksPlacing(runs, HeavensRoad, 80, 135);
        if (c.firstRow < 0) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.firstRow);
        EXPECT_EQ(rows.back(), 131);
        // Every tick from the first row to 131 places a row: for a fall after 100 that is 131 -
        // 101 + 1 = 31 rows.
        EXPECT_EQ(static_cast<int32_t>(rows.size()), 131 - c.firstRow + 1);
        for (const int32_t tick : rows) {
            const RunRecord* r = FirstRunOf(runs, tick);
            ASSERT_EQ(r->placed.size(), 7u);
            // Odd ticks shift the seven-road row 15 to the right: 35 to 209 against 20 to 194, the
            // same 174 span.
            EXPECT_EQ(r->placed.front().x, tick % 2 == 1 ? 35 : 20) << tick;
            EXPECT_EQ(r->placed.back().x, tick % 2 == 1 ? 209 : 194) << tick;
        }
    }
}

// If the KakkaGoddess falls before 200, the run of 200 holds the clock and resumes it at once.
TEST_F(AdvancedMissionTest, MissionTwentyFourHoldsTheClockForTheKakkaGoddessFromTwoHundred) {
    struct Case {
        int32_t fallsAfter, bossRuns;
        std::vector<int32_t> ticksFrom199;
    };
    // A boss gone after 195 lets 200 run once. One still up at 200 makes the run of 200 repeat,
    // four runs of 200 before 201 in this walk.
    for (const Case& c : {Case{195, 1, {199, 200, 201, 202}}, Case{200, 13, {199, 200, 200, 200, 200, 201}}}) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan;
        plan.stage = 24;
        plan.bossFallsAfter[KakkaGoddess] = c.fallsAfter;
        plan.bossRuns = c.bossRuns;
        const std::vector<RunRecord> runs = Walk(plan);
        const RunRecord* warning = FirstRunOf(runs, 182);
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->warning);
        EXPECT_EQ(warning->message, 231);
        // Outside the DEMO PLAY the warning run shows 231 with noise 0; the demo test below
        // expects 244 and noise 1 in the same run.
        EXPECT_EQ(warning->noise, 0);
        const RunRecord* spawn = FirstRunOf(runs, 190);
        EXPECT_EQ(spawn->boss, (BossSpawn{KakkaGoddess, 1, 0, 0}));
        EXPECT_FALSE(spawn->bossSong) << "the KakkaGoddess starts its own song";
        EXPECT_EQ(TicksFrom(runs, 199, c.ticksFrom199.size()), c.ticksFrom199);
        int32_t resumes = 0;
        for (const RunRecord& r : runs) {
            if (r.message == 238) {
                ++resumes;
                EXPECT_TRUE(r.songStopped);
                EXPECT_EQ(r.tick, 200);
                EXPECT_EQ(r.resumed, c.fallsAfter == 200) << "a boss already gone resumes in the run that holds";
            }
        }
        // Exactly one run, at tick 200, shows message 238, and it has the song stopped.
        EXPECT_EQ(resumes, 1);
        const std::vector<std::pair<int32_t, int32_t>> farewell = MessagesFrom(runs, 201);
        // The farewell starts at 206 and then comes every ten ticks to 244; the clear follows
        // eight ticks after the last message.
        EXPECT_EQ(farewell, (std::vector<std::pair<int32_t, int32_t>>{{206, 239}, {214, 240}, {224, 241}, {234, 242},
                                                                      {244, 243}}));
        EXPECT_EQ(runs.back().tick, 252);
        EXPECT_EQ(runs.back().outcome, StageCleared);
    }
}

TEST_F(AdvancedMissionTest, MissionTwentyFoursDemoPlayEndsUnderNoiseAtTwoHundred) {
    WalkPlan plan;
    plan.stage = 24;
    plan.demo = 1;
    plan.bossFallsAfter[KakkaGoddess] = Never;
    const std::vector<RunRecord> runs = Walk(plan);
    const RunRecord* warning = FirstRunOf(runs, 182);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->warning);
    EXPECT_EQ(warning->message, 244);
    EXPECT_EQ(warning->noise, 1);
    EXPECT_EQ(FirstRunOf(runs, 190)->boss.number, KakkaGoddess);
    // Two ticks after the boss appears at 190, the run of 192 shows 245 and raises the noise to 2.
    const RunRecord* opaque = FirstRunOf(runs, 192);
    EXPECT_EQ(opaque->message, 245);
    EXPECT_EQ(opaque->noise, 2);
    EXPECT_EQ(runs.back().tick, 200);
    // A DEMO PLAY ends at 200, under the noise, instead of reaching 252.
    EXPECT_EQ(runs.back().outcome, StageFailed) << "a replay that reaches its clear ends as a failure";
}

// ---- The steps these timelines brought ----

TEST_F(AdvancedMissionTest, ASpawnAtTheShipCutsItsXTowardZeroAndAListKeepsItsOrder) {
    static constexpr ListedSpawn Mixed[] = {{Tank, 1, 0, 10, -16}, {Fighter, 2, 1, 20, -32}, {Tank, 3, 2, 30, -48}};
    constexpr ScriptStep Steps[] = {
        At(0), SpawnAtPlayerX(Satellite, 1, 0, -40, -16), SpawnAtPlayerX(Satellite, 1, 0, 5, -16), SpawnList(Mixed),
    };
    const StageScript script = MakeStageScript(Steps);
    // 30.9 and 31.0 show that the fraction is dropped rather than rounded. 3.2 gives 3, so the
    // first Satellite lands at 3 - 40 = -37.
    for (const double x : {30.9, 31.0, 3.2}) {
        SCOPED_TRACE(x);
        // Pool, clock and ship are reset for each x; the cleared clock makes At(0) the row that
        // runs.
        ResetEnemies();
        StageClock = {};
        PlayerShip.x = x;
        RunScript(script);
        // static_cast truncates toward zero, so 30.9 becomes 30.
        const int32_t whole = static_cast<int32_t>(x);
        const std::vector<Placed> expected = {{Satellite, 1, 0, whole - 40, -16}, {Satellite, 1, 0, whole + 5, -16},
                                              {Tank, 1, 0, 10, -16}, {Fighter, 2, 1, 20, -32}, {Tank, 3, 2, 30, -48}};
        std::vector<Placed> placed;
        // The pool is read in slot order and compared with the step order, so the steps must fill
        // the pool in the order they are listed.
        for (const EnemyRecord& e : EnemyPool) {
            if (e.active == 1) {
                placed.push_back({e.type, e.level, e.pattern, static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)});
            }
        }
        EXPECT_EQ(placed, expected);
    }
}

TEST_F(AdvancedMissionTest, ARowMarkedForJumpsIsTriedAtTheTickAJumpLandsOn) {
    constexpr ScriptStep Steps[] = {
        At(5),           Jump(9),
        At(9),           Message(100),
        AtAfterJump(9),  Dictionary(20),
        AtAfterJump(10), Dictionary(21),
    };
    const StageScript script = MakeStageScript(Steps);
    // Started at 5, the jump lands on 9 and only the row marked for jumps runs there: flag 20 is
    // set and message 100 stays unshown. Started at 9 with no jump, both rows for 9 run. Flag 21
    // stays 0 from either start.
    for (const int32_t start : {5, 9}) {
        SCOPED_TRACE(start);
        // Flags and window are cleared so each start is judged only on its own run.
        std::fill(std::begin(DictionarySessionFlags), std::end(DictionarySessionFlags), 0);
        MessageWindow = {};
        StageClock = {start, 0, 0};
        RunScript(script);
        EXPECT_EQ(DictionarySessionFlags[20], 1);
        EXPECT_EQ(DictionarySessionFlags[21], 0);
        EXPECT_EQ(MessageWindow.message, start == 9 ? 100 : 0) << "a plain row at the landing tick does not run";
    }
}

// Flown in the in-game update with SHOT held from the start and a ship that cannot be hit.
TEST_F(AdvancedMissionTest, WithShotHeldMissionsSeventeenAndEighteenReachTheirClear) {
    for (const auto& [stage, clearTick] : {std::pair{17, 120}, std::pair{18, 106}}) {
        SCOPED_TRACE(stage);
        // The flight must stop in PlayClearing at the same ticks the walk expects for these
        // missions, 120 and 106.
        const StageFlight flight = FlyStage(stage, 12000, 0);
        EXPECT_EQ(flight.endState, PlayClearing);
        EXPECT_EQ(flight.endTick, clearTick);
    }
}

}  // namespace
