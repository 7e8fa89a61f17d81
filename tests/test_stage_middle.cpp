// The MIDDLE missions 9 to 16: their timelines walked run by run through the dispatcher (the end
// of each, the messages that the stage or the condition chooses, the twin Satellites of mission 9,
// the splashes of mission 13's CyberDivers, mission 14's jump on the score, TyrantZero holding the
// clock in missions 15 and 16, mission 12's re-checks of its condition).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "tests/screen_checks.h"
#include "tests/stage_walk.h"

namespace {

using namespace stage_walk;

class MiddleMissionTest : public StageWalkTest {};

// Each mission walked with its boss falling at once and nothing left flying: where it ends.
struct MissionEnd {
    int32_t stage;
    int32_t endTick;
    int32_t outcome;
    int32_t fadeTick;
    int32_t firstMessage;  // at tick 3 or 4, or the warning's
};

TEST_F(MiddleMissionTest, EachMissionEndsAtItsTick) {
    const MissionEnd ends[] = {
        {9, 121, StageCleared, 115, 88},    {10, 151, StageCleared, 146, 88}, {11, 104, StageCleared, 98, 106},
        {12, 116, StageCleared, 110, 117},  {13, 269, StageCleared, 263, 125}, {14, 142, StageCleared, 136, 145},
        {15, 29, StageCleared, 3, 153},     {16, 214, StageCleared, 186, 156},
    };
    for (const MissionEnd& m : ends) {
        SCOPED_TRACE(m.stage);
        WalkPlan plan;
        plan.stage = m.stage;
        const std::vector<RunRecord> runs = Walk(plan);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().tick, m.endTick);
        EXPECT_EQ(runs.back().outcome, m.outcome);
        EXPECT_EQ(FadeTick(runs), m.fadeTick);
        const std::vector<std::pair<int32_t, int32_t>> messages = Messages(runs);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().second, m.firstMessage);
        for (const auto& [tick, message] : messages) {
            EXPECT_GE(message, 88) << tick;
            EXPECT_LE(message, 161) << tick;
        }
    }
}

TEST_F(MiddleMissionTest, MissionsNineAndTenFlyOneTimelineWithTheirOwnAdvice) {
    struct Case {
        int32_t stage;
        std::vector<std::pair<int32_t, int32_t>> messages;
    };
    const Case cases[] = {
        {9, {{3, 88}, {18, 89}, {25, 90}, {42, 91}, {58, 92}, {72, 93}, {82, 94}, {111, 95}}},
        {10,
         {{3, 88}, {18, 96}, {25, 97}, {42, 98}, {58, 99}, {72, 100}, {82, 101}, {111, 102}, {121, 103}, {131, 104},
          {141, 105}}},
    };
    WalkPlan nine;
    nine.stage = 9;
    const std::vector<RunRecord> ninth = Walk(nine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        WalkPlan plan;
        plan.stage = c.stage;
        const std::vector<RunRecord> runs = Walk(plan);
        EXPECT_EQ(Messages(runs), c.messages);
        // The same waves, tick for tick, as far as mission 9 goes.
        for (size_t i = 0; i < ninth.size(); ++i) EXPECT_EQ(runs[i].placed, ninth[i].placed) << ninth[i].tick;
    }
}

TEST_F(MiddleMissionTest, MissionNinesTwinSatellitesAtTickNinetyTwoAreBothAlive) {
    WalkPlan plan;
    plan.stage = 9;
    plan.enemyFallsAfter[Satellite] = Never;
    Walk(plan, 93);
    int32_t twins = 0;
    for (const EnemyRecord& e : EnemyPool) {
        if (e.active == 1 && e.type == Satellite && static_cast<int32_t>(e.x) == 152 && static_cast<int32_t>(e.y) == -60) {
            ++twins;
        }
    }
    EXPECT_EQ(twins, 2);
}

TEST_F(MiddleMissionTest, MissionElevenCallsTheDashTwiceAndFallsSilentAfterItsWaves) {
    WalkPlan plan;
    plan.stage = 11;
    const std::vector<RunRecord> runs = Walk(plan);
    std::vector<int32_t> dashes;
    for (const auto& [tick, message] : Messages(runs)) {
        if (message == 108) dashes.push_back(tick);
    }
    EXPECT_EQ(dashes, (std::vector<int32_t>{30, 44}));
    for (const RunRecord& r : runs) {
        if (r.tick >= 55) {
            EXPECT_TRUE(r.placed.empty()) << r.tick;
        }
    }
    // The wedge of tick 22 and the side waves of tick 43, in their listed order.
    const RunRecord* wedge = FirstRunOf(runs, 22);
    ASSERT_NE(wedge, nullptr);
    ASSERT_EQ(wedge->placed.size(), 7u);
    EXPECT_EQ(wedge->placed.front(), (Placed{Satellite, 2, 0, 120, -80}));
    EXPECT_EQ(wedge->placed.back(), (Placed{Satellite, 2, 0, 216, -112}));
    const RunRecord* sides = FirstRunOf(runs, 43);
    ASSERT_NE(sides, nullptr);
    ASSERT_EQ(sides->placed.size(), 8u + 16u);
    EXPECT_EQ(sides->placed[2], (Placed{Satellite, 2, 1, 352, 48}));
    EXPECT_EQ(sides->placed[7], (Placed{Satellite, 2, 2, -112, 112}));
    EXPECT_EQ(sides->placed[8], (Placed{Tank, 2, 2, 104, -240}));
}

// Mission 12 reads its condition at 106, 110 and 116: an enemy that gets away after the praise
// still costs the mission.
TEST_F(MiddleMissionTest, MissionTwelveReadsItsConditionAtEachOfItsThreeTicks) {
    struct Case {
        int32_t brokenAfter;
        std::vector<std::pair<int32_t, int32_t>> closing;  // messages from tick 100 on
        int32_t fadeTick;
        int32_t endTick, outcome;
    };
    const Case cases[] = {
        {Never, {{106, 121}}, 110, 116, StageCleared},
        {50, {{106, 120}, {116, 123}, {126, 124}}, 130, 136, StageFailed},
        {105, {{106, 120}, {116, 123}, {126, 124}}, 130, 136, StageFailed},
        {106, {{106, 121}, {116, 123}, {126, 124}}, 130, 136, StageFailed},
        {110, {{106, 121}, {116, 123}, {126, 124}}, 110, 136, StageFailed},
        {115, {{106, 121}, {116, 123}, {126, 124}}, 110, 136, StageFailed},
        {116, {{106, 121}}, 110, 116, StageCleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brokenAfter);
        WalkPlan plan;
        plan.stage = 12;
        plan.brokenAfter = c.brokenAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        const std::vector<std::pair<int32_t, int32_t>> closing = MessagesFrom(runs, 100);
        EXPECT_EQ(closing, c.closing);
        EXPECT_EQ(FadeTick(runs), c.fadeTick);
        EXPECT_EQ(runs.back().tick, c.endTick);
        EXPECT_EQ(runs.back().outcome, c.outcome);
    }
}

TEST_F(MiddleMissionTest, MissionTwelveRunsTheGroundBackwardsAndBack) {
    WalkPlan plan;
    plan.stage = 12;
    const std::vector<RunRecord> runs = Walk(plan);
    std::vector<double> speeds;
    for (int32_t tick = 19; tick <= 36; ++tick) speeds.push_back(FirstRunOf(runs, tick)->vertical);
    EXPECT_EQ(speeds, (std::vector<double>{0.0, 0.0, 0.0, -0.5, -1.0, -1.5, -2.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.5,
                                           -2.5, -1.0, 0.0, 0.0, 0.5}));
}

TEST_F(MiddleMissionTest, MissionThirteenSplashesBeforeEachCyberDiverGroupAndOnlyThen) {
    WalkPlan plan;
    plan.stage = 13;
    const std::vector<RunRecord> runs = Walk(plan);
    std::vector<std::pair<int32_t, int32_t>> groups;  // tick, divers
    for (const RunRecord& r : runs) {
        if (CountOf(r, CyberDiver) > 0) {
            groups.emplace_back(r.tick, CountOf(r, CyberDiver));
            EXPECT_EQ(r.splashes, 1) << r.tick;
        } else {
            EXPECT_EQ(r.splashes, 0) << r.tick;
        }
    }
    EXPECT_EQ(groups, (std::vector<std::pair<int32_t, int32_t>>{{66, 3}, {76, 6}, {79, 8}, {82, 8}}));
    const RunRecord* grid = FirstRunOf(runs, 79);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->placed, (std::vector<Placed>{{CyberDiver, 2, 4, 50, 10}, {CyberDiver, 2, 4, 50, 60},
                                                 {CyberDiver, 2, 8, 100, 10}, {CyberDiver, 2, 8, 150, 10},
                                                 {CyberDiver, 2, 8, 100, 60}, {CyberDiver, 2, 8, 150, 60},
                                                 {CyberDiver, 2, 12, 200, 10}, {CyberDiver, 2, 12, 200, 60}}));
}

// Mission 14 watches the score from 25 to 41: past 5000 the clock jumps to 42 with the praise;
// otherwise tick 42 judges by 3000.
TEST_F(MiddleMissionTest, MissionFourteenJumpsOnTheScoreOrJudgesItAtFortyTwo) {
    struct Case {
        std::map<int32_t, int32_t> scoreAfter;
        int32_t praiseTick;  // the run that starts 148 or 149
        int32_t message;
        int32_t nextTick;    // the run after it
    };
    const Case cases[] = {
        {{}, 42, 149, 43},
        {{{30, 8400}}, 31, 148, 43},
        {{{20, 8400}}, 25, 148, 43},    // at 25 after its own message 147
        {{{40, 5001}}, 41, 148, 43},
        {{{40, 5000}}, 42, 148, 43},
        {{{41, 8400}}, 42, 148, 43},    // too late for the jump
        {{{30, 3001}}, 42, 148, 43},
        {{{30, 3000}}, 42, 149, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "praise at " << c.praiseTick << " message " << c.message);
        WalkPlan plan;
        plan.stage = 14;
        plan.scoreAfter = c.scoreAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        const RunRecord* praise = FirstRunOf(runs, c.praiseTick);
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(praise->message, c.message);
        EXPECT_EQ(TicksFrom(runs, c.praiseTick, 2), (std::vector<int32_t>{c.praiseTick, c.nextTick}));
        for (const auto& [tick, message] : Messages(runs)) {
            if (message == 148 || message == 149) {
                EXPECT_EQ(tick, c.praiseTick);
            }
        }
        EXPECT_EQ(runs.back().tick, 142);
    }
}

// TyrantZero holds the clock with the boss song; the song stops and the clock resumes at the
// first run after its fall, and the closing lines count from there.
TEST_F(MiddleMissionTest, TyrantZeroHoldsTheClockUntilTheFirstRunAfterItFalls) {
    struct Case {
        int32_t stage, warningTick, warningMessage, bossTick, closingMessage, clearTick;
    };
    for (const Case& c : {Case{15, 5, 153, 11, 155, 29}, Case{16, 188, 160, 196, 161, 214}}) {
        for (const int32_t heldRuns : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << " held runs " << heldRuns);
            WalkPlan plan;
            plan.stage = c.stage;
            plan.bossRuns = heldRuns;
            const std::vector<RunRecord> runs = Walk(plan);
            const RunRecord* warning = FirstRunOf(runs, c.warningTick);
            ASSERT_NE(warning, nullptr);
            EXPECT_TRUE(warning->warning);
            EXPECT_EQ(warning->message, c.warningMessage);
            const RunRecord* spawn = FirstRunOf(runs, c.bossTick);
            ASSERT_NE(spawn, nullptr);
            const size_t first = static_cast<size_t>(spawn - runs.data());
            ASSERT_LT(first + static_cast<size_t>(heldRuns) + 1, runs.size());
            EXPECT_EQ(runs[first].boss, (BossSpawn{TyrantZero, 1, 0, 1}));
            EXPECT_TRUE(runs[first].bossSong);
            // The tick runs once with the spawn, then once per held run, the last of them resuming.
            for (int32_t i = 1; i <= heldRuns; ++i) {
                const RunRecord& held = runs[first + static_cast<size_t>(i)];
                EXPECT_EQ(held.tick, c.bossTick);
                EXPECT_EQ(held.boss.number, 0) << "the held tick spawns once";
                EXPECT_EQ(held.resumed, i == heldRuns);
                EXPECT_EQ(held.songStopped, i == heldRuns);
            }
            EXPECT_EQ(runs[first + static_cast<size_t>(heldRuns) + 1].tick, c.bossTick + 1);
            EXPECT_EQ(FirstRunOf(runs, c.bossTick + 8)->message, c.closingMessage);
            EXPECT_EQ(runs.back().tick, c.clearTick);
            EXPECT_EQ(runs.back().outcome, StageCleared);
        }
    }
}

TEST_F(MiddleMissionTest, MissionSixteenRampsTheGroundUpToFourAndDownToAStop) {
    WalkPlan plan;
    plan.stage = 16;
    const std::vector<RunRecord> runs = Walk(plan);
    std::vector<double> up, down;
    for (int32_t tick = 137; tick <= 146; ++tick) up.push_back(FirstRunOf(runs, tick)->vertical);
    for (int32_t tick = 162; tick <= 171; ++tick) down.push_back(FirstRunOf(runs, tick)->vertical);
    EXPECT_EQ(up, (std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 3.5, 3.5, 4.0}));
    EXPECT_EQ(down, (std::vector<double>{4.0, 3.0, 2.0, 1.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.5}));
    // The tanks of ticks 31 and 36 come in six slanted lines of four.
    const RunRecord* right = FirstRunOf(runs, 31);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(CountOf(*right, Tank), 24);
    EXPECT_EQ(right->placed[4], (Placed{Tank, 2, 3, 243, -35}));
    EXPECT_EQ(right->placed[23], (Placed{Tank, 2, 3, 262, -168}));
    const RunRecord* left = FirstRunOf(runs, 36);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->placed[4], (Placed{Tank, 2, 1, 81, -35}));
    EXPECT_EQ(left->placed[23], (Placed{Tank, 2, 1, 62, -168}));
}

// Flown in the in-game update with SHOT held from the start and a ship that cannot be hit: the
// missions whose enemies all fly today reach their ends. A ship that only holds SHOT lets some of
// mission 12's enemies by, so that one fails at its failure tick.
TEST_F(MiddleMissionTest, WithShotHeldEachMissionReachesItsEnd) {
    struct Case {
        int32_t stage, endTick, endState;
    };
    for (const Case& c : {Case{9, 121, PlayClearing}, Case{10, 151, PlayClearing}, Case{11, 104, PlayClearing},
                          Case{12, 136, PlayFailing}, Case{13, 269, PlayClearing}}) {
        SCOPED_TRACE(c.stage);
        const StageFlight flight = FlyStage(c.stage, 12000, 0);
        EXPECT_EQ(flight.endState, c.endState);
        EXPECT_EQ(flight.endTick, c.endTick);
        EXPECT_EQ(ConditionBroken, c.stage == 12 ? 1 : 0);
    }
}

}  // namespace
