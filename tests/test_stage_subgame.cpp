// The SUB GAME stages 25 to 30: their timelines walked run by run through the dispatcher with the
// bosses and the key enemies falling when a case says (the operators' lines by ship, the
// dictionary marks, the mid-stage bosses and the waves that come only while they are down, the
// held last bosses, the LongLongAngela's shield, the rivals, the clear ticks), the second loop
// against the first, and the stages flown in the in-game update with SHOT held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "screens/in_game.h"
#include "stages/script_engine.h"
#include "stages/stage_dispatcher.h"
#include "tests/screen_checks.h"
#include "tests/stage_walk.h"

namespace {

using namespace stage_walk;

// Ship values passed as WalkPlan::ship; the operator-line and dictionary tables pick their A or B
// column by them.
constexpr int32_t ShipA = 0;
constexpr int32_t ShipB = 1;

// A SUB GAME walk starts at stage 25 with an A-TYPE and two lives in stock; the ArkSoldier and the
// LongLongAngela, whose fall the scripts watch, stay unless a case says otherwise.
WalkPlan SubGamePlan() {
    WalkPlan plan;
    plan.stage = 25;
    plan.ship = ShipA;
    plan.lives = 2;
    // Never keeps both alive, so every script check on them takes the alive branch unless a case
    // overrides it.
    plan.enemyFallsAfter = {{ArkSoldier, Never}, {LongLongAngela, Never}};
    return plan;
}

// Uses the stage_walk fixture unchanged; every test builds its own WalkPlan.
class SubGameTest : public StageWalkTest {};

// ---- Every stage ----

struct StageFacts {
    // Each tick below is compared with RunRecord ticks from a Walk.
    int32_t stage;
    int32_t clearTick;
    // The tick of the last run flagged fadeOut.
    int32_t fadeTick;
    // The tick of the first run flagged warning.
    int32_t warningTick;
    int32_t midBossTick;
    // Compared with RunRecord::boss; only its `number` is read by name in this file.
    BossSpawn midBoss;
    int32_t lastBossTick;
    BossSpawn lastBoss;
};

const StageFacts Stages[] = {
    {25, 161, 137, 139, 80, {Surprise, 1, 0, 0}, 145, {TyrantZero, 1, 1, 1}},
    {26, 256, 232, 234, 99, {Octroopers, 1, 1, 0}, 240, {Reileta, 2, 1, 1}},
    {27, 434, 402, 404, 248, {BreakDraft, 1, 1, 0}, 410, {ProtoBeat, 2, 1, 1}},
    {28, 187, 163, 165, 80, {FatalFemine, 1, 1, 0}, 171, {TyrantZero, 4, 1, 1}},
    {29, 256, 232, 234, 99, {Octroopers, 4, 1, 0}, 240, {Reileta, 4, 1, 1}},
    {30, 434, 402, 404, 248, {BreakDraft, 1, 1, 0}, 410, {ProtoBeat, 2, 1, 1}},
};

TEST_F(SubGameTest, EachStageBringsItsBossesAndClearsAtItsTickWithoutEverFailing) {
    for (const StageFacts& s : Stages) {
        SCOPED_TRACE(s.stage);
        WalkPlan plan = SubGamePlan();
        plan.stage = s.stage;
        // The last boss falls after the run that brought it: its tick runs once more, to resume.
        plan.bossFallsAfter[s.lastBoss.number] = s.lastBossTick;
        const std::vector<RunRecord> runs = Walk(plan);
        std::vector<std::pair<int32_t, BossSpawn>> bosses;
        // -1 means the event never came.
        int32_t fade = -1, warning = -1, clearedAt = -1, heldRuns = 0;
        for (const RunRecord& r : runs) {
            EXPECT_NE(r.outcome, StageFailed) << r.tick;
            if (r.boss.number != 0) bosses.emplace_back(r.tick, r.boss);
            if (r.fadeOut) fade = r.tick;
            // Keeps the first warning run, while fade and clear keep the last matching run.
            if (r.warning && warning < 0) warning = r.tick;
            if (r.outcome == StageCleared) clearedAt = r.tick;
            // Counts every run of the held tick: the one that spawns the boss and the one that
            // resumes after its fall.
            if (r.tick == s.lastBossTick) ++heldRuns;
        }
        // Exactly two bosses in order. If the resume run spawned again, a third entry would
        // appear.
        EXPECT_EQ(bosses, (std::vector<std::pair<int32_t, BossSpawn>>{{s.midBossTick, s.midBoss},
                                                                       {s.lastBossTick, s.lastBoss}}));
        EXPECT_EQ(heldRuns, 2) << "the boss tick runs again until the boss has fallen";
        EXPECT_EQ(fade, s.fadeTick);
        EXPECT_EQ(warning, s.warningTick);
        EXPECT_EQ(clearedAt, s.clearTick);
        // The walk must end on a cleared run, not merely pass through one.
        EXPECT_EQ(runs.back().outcome, StageCleared);
    }
}

TEST_F(SubGameTest, EveryOperatorLineIsTheChosenShipsOperators) {
    struct Line {
        int32_t tick, forA, forB;
    };
    struct Case {
        std::vector<int32_t> stages;
        std::vector<Line> lines;  // tick -1: with the resume after the last boss
    };
    const Case cases[] = {
        {{25},
         {{4, 246, 262}, {12, 247, 263}, {74, 248, 264}, {139, 252, 265}, {145, 253, 253}, {-1, 258, 258},
          {153, 261, 266}}},
        {{28},
         {{4, 246, 262}, {12, 247, 263}, {74, 324, 325}, {165, 252, 265}, {171, 253, 253}, {-1, 258, 258},
          {179, 261, 266}}},
        {{26, 29}, {{2, 292, 286}, {93, 293, 287}, {170, 297, 291}, {234, 294, 288}, {248, 295, 289}}},
        {{27, 30},
         {{2, 309, 299}, {104, 310, 300}, {219, 311, 301}, {242, 312, 302}, {319, 313, 303}, {404, 314, 304},
          {418, 317, 307}, {426, 318, 308}}},
    };
    for (const Case& c : cases) {
        for (const int32_t stage : c.stages) {
            for (const int32_t ship : {ShipA, ShipB}) {
                SCOPED_TRACE(testing::Message() << "stage " << stage << " ship " << ship);
                WalkPlan plan = SubGamePlan();
                plan.stage = stage;
                plan.ship = ship;
                std::vector<std::pair<int32_t, int32_t>> expected;
                // The -1 tick passes through unchanged, matching how Messages reports the line
                // said on the resume.
                for (const Line& l : c.lines) expected.emplace_back(l.tick, ship == ShipA ? l.forA : l.forB);
                // Compared in order, so a line at the wrong tick or out of sequence fails.
                EXPECT_EQ(Messages(Walk(plan)), expected);
            }
        }
    }
}

// ---- Stage 25 (and 28) ----

TEST_F(SubGameTest, StageOneMarksTheShipsOwnEntryThenTheSurpriseAndTyrantZero) {
    struct Case {
        int32_t stage, ship;
        std::vector<std::pair<int32_t, int32_t>> marks;  // tick, entry
    };
    for (const Case& c : {Case{25, ShipA, {{12, 4}, {80, 7}, {145, 8}}}, Case{25, ShipB, {{12, 5}, {80, 7}, {145, 8}}},
                          Case{28, ShipA, {{12, 4}, {80, 14}, {171, 8}}}, Case{28, ShipB, {{12, 5}, {80, 14}, {171, 8}}}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " ship " << c.ship);
        WalkPlan plan = SubGamePlan();
        plan.stage = c.stage;
        plan.ship = c.ship;
        std::vector<std::pair<int32_t, int32_t>> marks;
        for (const RunRecord& r : Walk(plan)) {
            for (const int32_t entry : r.dictionary) marks.emplace_back(r.tick, entry);
        }
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(SubGameTest, TheArkSoldierFallingEarlyCallsReinforcementsFromTheNextRun) {
    struct Case {
        int32_t killedAfter;
        int32_t messageTick;                  // -1: no call for help
        std::vector<int32_t> roadTicks;       // HeavensRoad reinforcements
        std::vector<int32_t> fighterTicks;    // Fighter reinforcements within 60 to 66
    };
    const Case cases[] = {
        {40, 41, {46, 48, 52, 56}, {60, 62, 64, 66}},
        {47, 48, {48, 52, 56}, {60, 62, 64, 66}},
        {61, 62, {}, {62, 64, 66}},
        {65, 66, {}, {66}},
        {66, -1, {}, {}},
        {Never, -1, {}, {}},
    };
    for (const Case& c : cases) {
        for (const int32_t ship : {ShipA, ShipB}) {
            SCOPED_TRACE(testing::Message() << "killed after " << c.killedAfter << " ship " << ship);
            WalkPlan plan = SubGamePlan();
            plan.ship = ship;
            plan.enemyFallsAfter[ArkSoldier] = c.killedAfter;
            const std::vector<RunRecord> runs = Walk(plan);
            int32_t messageTick = -1;
            for (const RunRecord& r : runs) {
                if (r.message == (ship == ShipA ? 260 : 267)) messageTick = r.tick;
            }
            EXPECT_EQ(messageTick, c.messageTick);
            EXPECT_EQ(TicksPlacing(runs, HeavensRoad, 40, 66), c.roadTicks);
            EXPECT_EQ(TicksPlacing(runs, Fighter, 60, 66), c.fighterTicks);
            // The call comes before that tick's own waves.
            if (c.killedAfter == 47) {
                const RunRecord* r48 = FirstRunOf(runs, 48);
                ASSERT_NE(r48, nullptr);
                // A fall after 47 makes tick 48 place exactly three units.
                EXPECT_EQ(r48->placed.size(), 3u);
            }
            if (c.killedAfter == 61) {
                const RunRecord* r62 = FirstRunOf(runs, 62);
                ASSERT_NE(r62, nullptr);
                ASSERT_EQ(r62->placed.size(), 4u);
                EXPECT_EQ(r62->placed.front().type, Fighter);
                // At tick 62 the reinforcing Fighter is placed first and the tick's own Raster
                // last.
                EXPECT_EQ(r62->placed.back(), (Placed{Raster, 1, 1, 272, 40}));
            }
        }
    }
}

TEST_F(SubGameTest, TheSecondHalfOfStageOneComesOnlyWhileTheMidStageBossIsDown) {
    struct Case {
        int32_t stage, boss, fallsAfter;
        std::vector<int32_t> columnTicks;  // Satellite columns
        std::vector<std::pair<int32_t, int32_t>> divers;  // tick, CyberDivers (one splash each tick)
        int32_t multiplaneTick;
    };
    const Case cases[] = {
        {25, Surprise, 80, {100, 102, 104, 106, 108}, {{116, 3}, {118, 9}, {120, 9}, {126, 21}}, 132},
        {25, Surprise, 110, {}, {{116, 3}, {118, 9}, {120, 9}, {126, 21}}, 132},
        {25, Surprise, 119, {}, {{120, 9}, {126, 21}}, 132},
        {25, Surprise, Never, {}, {}, 132},
        {28, FatalFemine, 100, {126, 128, 130, 132, 134}, {{142, 3}, {144, 9}, {146, 9}, {152, 21}}, 148},
        {28, FatalFemine, 145, {}, {{146, 9}, {152, 21}}, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " boss falls after " << c.fallsAfter);
        WalkPlan plan = SubGamePlan();
        plan.stage = c.stage;
        plan.bossFallsAfter[c.boss] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan, 200);
        EXPECT_EQ(TicksPlacing(runs, Satellite, 81, 200), c.columnTicks);
        std::vector<std::pair<int32_t, int32_t>> divers;
        for (const RunRecord& r : runs) {
            // Each run that places CyberDivers makes exactly one splash, and no other run makes
            // any.
            if (CountOf(r, CyberDiver) > 0) {
                divers.emplace_back(r.tick, CountOf(r, CyberDiver));
                EXPECT_EQ(r.splashes, 1) << r.tick;
            } else {
                EXPECT_EQ(r.splashes, 0) << r.tick;
            }
        }
        EXPECT_EQ(divers, c.divers);
        EXPECT_EQ(TicksPlacing(runs, Multiplane, 81, 200), std::vector<int32_t>{c.multiplaneTick});
    }
}

TEST_F(SubGameTest, TyrantZerosTickRepeatsWhileItLivesAndItsFallEndsTheSongWithItsPilotsCry) {
    for (const int32_t stage : {25, 28}) {
        SCOPED_TRACE(stage);
        const int32_t bossTick = stage == 25 ? 145 : 171;
        WalkPlan plan = SubGamePlan();
        plan.stage = stage;
        plan.bossRuns = 2;  // the held tick runs twice with the boss alive, then resumes
        const std::vector<RunRecord> runs = Walk(plan);
        std::vector<int32_t> ticks;
        for (const RunRecord& r : runs) ticks.push_back(r.tick);
        const auto first = std::find(ticks.begin(), ticks.end(), bossTick);
        ASSERT_NE(first, ticks.end());
        // For stage 25 the ticks read 145, 145, 145, 146. The boss tick runs twice with the boss
        // alive, then once to resume, and only then comes the next tick.
        EXPECT_EQ(std::vector<int32_t>(first, first + 4),
                  (std::vector<int32_t>{bossTick, bossTick, bossTick, bossTick + 1}));
        // The second run is still held, not a resume.
        EXPECT_FALSE(runs[static_cast<size_t>(first - ticks.begin()) + 1].resumed);
        const RunRecord& resume = runs[static_cast<size_t>(first - ticks.begin()) + 2];
        EXPECT_TRUE(resume.resumed);
        EXPECT_EQ(resume.message, 258);
        EXPECT_EQ(resume.boss.number, 0) << "the held tick spawns once";
    }
}

// ---- Stage 26 (and 29) ----

TEST_F(SubGameTest, OctroopersFallingEarlySendsTanksEveryTickAndHelicoptersEveryOtherUntilItIsGivenUp) {
    struct Case {
        int32_t fallsAfter;
        int32_t firstColumn, lastColumn;  // Tank35 columns of four at x 256
        int32_t attackers;                // helicopters of the window
        std::vector<int32_t> vectorTicks;
    };
    const Case cases[] = {
        {99, 100, 146, 12 * 3 + 11 * 2, {150, 152}},
        {120, 121, 146, 7 * 3 + 6 * 2, {150, 152}},
        {150, -1, -1, 0, {152}},
        {Never, -1, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan = SubGamePlan();
        plan.stage = 26;
        plan.bossFallsAfter[Octroopers] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        std::vector<int32_t> columns;
        int32_t attackers = 0;
        for (const RunRecord& r : runs) {
            // Only the window from 100 to 146 is counted.
            if (r.tick < 100 || r.tick > 146) continue;
            for (const Placed& p : r.placed) attackers += p.type == Attacker ? 1 : 0;
            if (CountOf(r, Tank35) > 0) {
                // Each column is exactly four Tank35.
                EXPECT_EQ(CountOf(r, Tank35), 4);
                columns.push_back(r.tick);
            }
        }
        if (c.firstColumn < 0) {
            EXPECT_TRUE(columns.empty());
        } else {
            ASSERT_FALSE(columns.empty());
            EXPECT_EQ(columns.front(), c.firstColumn);
            EXPECT_EQ(columns.back(), c.lastColumn);
            // One column every tick with no gaps: first to last inclusive.
            EXPECT_EQ(static_cast<int32_t>(columns.size()), c.lastColumn - c.firstColumn + 1);
        }
        EXPECT_EQ(attackers, c.attackers);
        std::vector<int32_t> vectors;
        for (const int32_t tick : TicksPlacing(runs, Vector, 147, 153)) vectors.push_back(tick);
        EXPECT_EQ(vectors, c.vectorTicks);
        // Given up at 153 whatever became of it, so Reileta comes at 240.
        const RunRecord* reileta = FirstRunOf(runs, 240);
        ASSERT_NE(reileta, nullptr);
        EXPECT_EQ(reileta->boss.number, Reileta);
    }
}

TEST_F(SubGameTest, AtTickOneSeventyTheOperatorJudgesTheLivesLeft) {
    struct Case {
        int32_t ship, lives, message;
    };
    for (const Case c : {Case{ShipA, 0, 296}, Case{ShipA, 1, 296}, Case{ShipA, 2, 297}, Case{ShipA, 5, 297},
                         Case{ShipB, 0, 290}, Case{ShipB, 1, 290}, Case{ShipB, 2, 291}, Case{ShipB, 3, 291}}) {
        for (const int32_t stage : {26, 29}) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " ship " << c.ship << " lives " << c.lives);
            WalkPlan plan = SubGamePlan();
            plan.stage = stage;
            plan.ship = c.ship;
            plan.lives = c.lives;
            const std::vector<RunRecord> runs = Walk(plan, 180);
            const RunRecord* r = FirstRunOf(runs, 170);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->message, c.message);
            EXPECT_EQ(CountOf(*r, HeavensFloat), 16);
        }
    }
}

TEST_F(SubGameTest, TheGroundRunsUnderReiletaAndStopsWhenItFalls) {
    WalkPlan plan = SubGamePlan();
    plan.stage = 26;
    const std::vector<RunRecord> runs = Walk(plan);
    const RunRecord* spawn = FirstRunOf(runs, 240);
    ASSERT_NE(spawn, nullptr);
    // Reileta's spawn marks dictionary entries 10 and 11 together.
    EXPECT_EQ(spawn->dictionary, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(spawn->layout, 19);
    EXPECT_EQ(spawn->vertical, 1.0);
    // The records are contiguous, and the run after the spawn is the resume of the held tick 240.
    const RunRecord& resume = *(spawn + 1);
    EXPECT_TRUE(resume.resumed);
    EXPECT_EQ(resume.layout, 19);
    // After the resume, layout 19 stays but both scroll speeds are 0.
    EXPECT_EQ(resume.vertical, 0.0);
    EXPECT_EQ(resume.horizontal, 0.0);
}

// ---- Stage 27 (and 30) ----

TEST_F(SubGameTest, TheRivalsComeByTheShipOwnTypeFirstFromTheRight) {
    struct Case {
        int32_t stage, ship, tick;
        std::vector<Placed> rivals;
    };
    const Case cases[] = {
        {27, ShipA, 326, {{PeaceMaker, 1, 0, 272, 60}}},
        {27, ShipA, 348, {{PeaceBringer, 1, 1, -32, 60}}},
        {27, ShipA, 388, {{PeaceMaker, 1, 0, 272, 60}, {PeaceBringer, 1, 1, -32, 60}}},
        {27, ShipB, 326, {{PeaceBringer, 1, 0, 272, 60}}},
        {27, ShipB, 348, {{PeaceMaker, 1, 1, -32, 60}}},
        {27, ShipB, 388, {{PeaceMaker, 1, 1, -32, 60}, {PeaceBringer, 1, 0, 272, 60}}},
        {30, ShipA, 326, {{PeaceMaker, 4, 0, 272, 60}}},
        {30, ShipB, 348, {{PeaceMaker, 4, 1, -32, 60}}},
        {30, ShipB, 388, {{PeaceMaker, 4, 1, -32, 60}, {PeaceBringer, 4, 0, 272, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " ship " << c.ship << " tick " << c.tick);
        WalkPlan plan = SubGamePlan();
        plan.stage = c.stage;
        plan.ship = c.ship;
        const std::vector<RunRecord> runs = Walk(plan);
        std::vector<Placed> rivals;
        for (const RunRecord& r : runs) {
            for (const Placed& p : r.placed) {
                // Only rivals placed at the case's tick are collected, so the tick and the order
                // are both checked.
                if ((p.type == PeaceMaker || p.type == PeaceBringer) && r.tick == c.tick) rivals.push_back(p);
            }
        }
        EXPECT_EQ(rivals, c.rivals);
        // They come at these three ticks only.
        EXPECT_EQ(TicksPlacing(runs, PeaceMaker, 0, 434), (std::vector<int32_t>{c.ship == ShipA ? 326 : 348, 388}));
    }
}

TEST_F(SubGameTest, EachShieldedWaveAsksAtItsOwnTickWhetherTheLongLongAngelaLives) {
    struct Wave {
        int32_t tick, type, count, level;  // count 0: the wave does not come
    };
    struct Case {
        int32_t stage, killedAfter;
        std::vector<Wave> waves;
    };
    const Case cases[] = {
        {27, 360, {{368, Tank, 24, 2}, {370, Raster, 3, 3}, {374, Tank35, 24, 2}, {376, Raster, 3, 3},
                   {380, Tank35, 24, 2}, {382, FunctionMale, 1, 2}, {383, FunctionMale, 1, 2}, {384, FunctionFemale, 1, 2}}},
        {27, 372, {{368, Tank, 24, 0}, {370, Raster, 0, 0}, {374, Tank35, 24, 2}, {376, Raster, 3, 3},
                   {380, Tank35, 24, 2}, {382, FunctionMale, 1, 2}}},
        {27, Never, {{368, Tank, 24, 0}, {370, Raster, 0, 0}, {374, Tank35, 24, 0}, {376, Raster, 0, 0},
                     {380, Tank35, 24, 0}, {382, FunctionMale, 0, 0}, {383, FunctionMale, 0, 0}, {384, FunctionFemale, 0, 0}}},
        {30, 360, {{368, Tank, 24, 4}, {370, Raster, 3, 4}, {380, Tank35, 24, 4}, {384, FunctionFemale, 1, 4}}},
        {30, Never, {{368, Tank, 24, 0}, {374, Tank35, 24, 0}, {376, Raster, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " killed after " << c.killedAfter);
        WalkPlan plan = SubGamePlan();
        plan.stage = c.stage;
        plan.enemyFallsAfter[LongLongAngela] = c.killedAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        for (const Wave& w : c.waves) {
            SCOPED_TRACE(w.tick);
            const RunRecord* r = FirstRunOf(runs, w.tick);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(CountOf(*r, w.type), w.count);
            // Levels are checked only for units of the wave's type. A count-0 wave therefore
            // checks nothing here.
            for (const Placed& p : r->placed) {
                if (p.type == w.type) {
                    EXPECT_EQ(p.level, w.level);
                }
            }
        }
    }
}

TEST_F(SubGameTest, BreakDraftsWavesComeOnlyWhileItIsDownAndItIsGivenUpAtThreeFourteen) {
    struct Case {
        int32_t fallsAfter;
        std::vector<std::pair<int32_t, size_t>> spawns;  // tick, units, for the ticks listed
        size_t total;                                    // units placed in 249 to 314
    };
    const Case cases[] = {
        {280, {{280, 0}, {281, 0}, {282, 2}, {283, 2}, {284, 2}, {285, 1}, {286, 4}, {306, 3}, {310, 5}, {314, 2}}, 63},
        {Never, {{282, 0}, {306, 0}, {314, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallsAfter);
        WalkPlan plan = SubGamePlan();
        plan.stage = 27;
        plan.bossFallsAfter[BreakDraft] = c.fallsAfter;
        const std::vector<RunRecord> runs = Walk(plan);
        for (const auto& [tick, units] : c.spawns) {
            const RunRecord* r = FirstRunOf(runs, tick);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->placed.size(), units) << tick;
        }
        size_t total = 0;
        for (const RunRecord& r : runs) {
            if (r.tick >= 249 && r.tick <= 314) total += r.placed.size();
        }
        EXPECT_EQ(total, c.total);
        const RunRecord* proto = FirstRunOf(runs, 410);
        ASSERT_NE(proto, nullptr);
        // ProtoBeat's arrival at 410 shows BreakDraft was given up either way.
        EXPECT_EQ(proto->boss.number, ProtoBeat) << "BreakDraft given up, ProtoBeat comes";
    }
}

TEST_F(SubGameTest, AfterProtoBeatTheGroundComesBackFromRunningBackwardsAndTheStageClearsInSilence) {
    WalkPlan plan = SubGamePlan();
    plan.stage = 27;
    const std::vector<RunRecord> runs = Walk(plan);
    const RunRecord* spawn = FirstRunOf(runs, 410);
    ASSERT_NE(spawn, nullptr);
    // ProtoBeat's spawn marks dictionary entry 13 and runs the ground at 2.0.
    EXPECT_EQ(spawn->dictionary, std::vector<int32_t>{13});
    EXPECT_EQ(spawn->vertical, 2.0);
    std::vector<double> ramp;
    // Walks the records from the run after the spawn through tick 414. The layout stays 23 while
    // the vertical speed climbs from -3 by 1 per run to 0, then to 0.5.
    for (const RunRecord* r = spawn + 1; r->tick <= 414; ++r) {
        EXPECT_EQ(r->layout, 23);
        ramp.push_back(r->vertical);
    }
    EXPECT_EQ(ramp, (std::vector<double>{-3.0, -2.0, -1.0, 0.0, 0.5}));
    // The walk ends at 434, the clear tick from the Stages table.
    EXPECT_EQ(runs.back().tick, 434);
}

// ---- The second loop ----

// The second loop flies the first loop's timelines again: every unit at the same tick (stage 28's
// second half 26 ticks later), pattern and position, at the level these tables give. The pieces a
// unit brings with it (turrets, parts, options) take its level and are left out.
bool BroughtAlong(int32_t type) {
    // Both sides of the second-loop comparison drop these four piece types.
    return type == ArkSoldierTurret || type == MalfunctionNeutralPart || type == PeaceMakerOption ||
           type == PeaceBringerOption;
}
struct LevelRule {
    int32_t type;  // 0: every type
    // `first` is the first-loop level and `second` the level it becomes.
    int32_t first, second;
};
int32_t SecondLoopLevel(const std::vector<LevelRule>& rules, int32_t type, int32_t level) {
    // The first fitting rule wins, and a level is mapped only once. For 25 to 28, any unit at
    // level 1 becomes 3, an ArkSoldier at 2 becomes 3, and other types at 2 stay 2.
    for (const LevelRule& r : rules) {
        if ((r.type == 0 || r.type == type) && r.first == level) return r.second;
    }
    return level;
}

TEST_F(SubGameTest, TheSecondLoopFliesTheFirstLoopsUnitsAtItsOwnLevels) {
    struct Case {
        int32_t first, second;
        std::vector<LevelRule> rules;  // a type none fits keeps its level: FreightEdda, ImperialOrder, Streamer
    };
    const Case cases[] = {
        {25, 28, {{0, 1, 3}, {ArkSoldier, 2, 3}}},
        {26, 29,
         {{Attacker, 1, 3}, {Tank35, 1, 3}, {HeavensFloat, 1, 4}, {Tank, 2, 4}, {Fighter, 2, 4}, {SinglePointer, 2, 4},
          {ArkCommand, 2, 4}, {FunctionMale, 2, 4}, {FunctionFemale, 2, 4}, {ArkSoldier, 2, 4}, {Vector, 2, 4},
          {DoublePointer, 2, 3}, {DoublePointer, 1, 4}, {LongLongAngela, 2, 3}}},
        {27, 30,
         {{0, 2, 4}, {Raster, 3, 4}, {FunctionMale, 3, 4}, {FunctionFemale, 3, 4}, {Vector, 1, 4}, {PeaceMaker, 1, 4},
          {PeaceBringer, 1, 4}}},
    };
    for (const Case& c : cases) {
        for (const int32_t ship : {ShipA, ShipB}) {
            SCOPED_TRACE(testing::Message() << "stage " << c.second << " ship " << ship);
            WalkPlan first = SubGamePlan();
            first.stage = c.first;
            first.ship = ship;
            // A copy, so ship, lives and the enemy falls match; only the stage differs.
            WalkPlan second = first;
            second.stage = c.second;
            std::map<int32_t, std::vector<Placed>> expected;
            for (const RunRecord& r : Walk(first)) {
                // Runs that resume a held tick are left out on both sides alike.
                if (r.resumed) continue;
                // The Multiplane pair of tick 132 alone comes 16 ticks later, not 26.
                const int32_t late = r.tick == 132 ? 16 : 26;
                // For stage 28, ticks from 100 on move 26 later, so the Satellite column at 100 is
                // expected at 126. The Multiplane at 132 moves only to 148, matching the mid-boss
                // table.
                const int32_t tick = c.second == 28 && r.tick >= 100 ? r.tick + late : r.tick;
                for (Placed p : r.placed) {
                    // Stage 30's MalfunctionNeutrals are left out because it places two at other
                    // positions, as the next test shows.
                    if (BroughtAlong(p.type) || (c.second == 30 && p.type == MalfunctionNeutral)) continue;
                    p.level = SecondLoopLevel(c.rules, p.type, p.level);
                    expected[tick].push_back(p);
                }
            }
            std::map<int32_t, std::vector<Placed>> flown;
            for (const RunRecord& r : Walk(second)) {
                if (r.resumed) continue;
                for (const Placed& p : r.placed) {
                    if (BroughtAlong(p.type) || (c.second == 30 && p.type == MalfunctionNeutral)) continue;
                    flown[r.tick].push_back(p);
                }
            }
            // Equal tick counts come first, so the indexing below cannot hide an extra tick. Each
            // vector keeps placement order, so order is compared too.
            EXPECT_EQ(flown.size(), expected.size());
            for (const auto& [tick, units] : expected) EXPECT_EQ(flown[tick], units) << tick;
        }
    }
}

TEST_F(SubGameTest, StageThirtyBringsTwoMalfunctionNeutralsAtLevelFour) {
    for (const int32_t stage : {27, 30}) {
        WalkPlan plan = SubGamePlan();
        plan.stage = stage;
        const std::vector<RunRecord> runs = Walk(plan, 260);
        const RunRecord* r = FirstRunOf(runs, 233);
        ASSERT_NE(r, nullptr);
        // Stage 27 places one at x 120, level 2. Stage 30 places two at x 60 and x 180, level 4.
        const std::vector<Placed> expected =
            stage == 27 ? std::vector<Placed>{{MalfunctionNeutral, 2, 0, 120, 60}}
                        : std::vector<Placed>{{MalfunctionNeutral, 4, 0, 60, 60}, {MalfunctionNeutral, 4, 0, 180, 60}};
        std::vector<Placed> placed;
        for (const Placed& p : r->placed) {
            if (!BroughtAlong(p.type)) placed.push_back(p);
        }
        EXPECT_EQ(placed, expected) << stage;
    }
}

// ---- The new script steps on their own ----

TEST_F(SubGameTest, LevelChangesApplyTheFirstRuleThatFitsAndLeaveTheRestAlone) {
    // One step: at tick 0, a level-1 Tank.
    constexpr ScriptStep Steps[] = {At(0), Spawn(Tank, 1, 0, 0, 0)};
    // Rule order decides. The Tank rule comes before the AnyEnemy one for level 1, and level 2
    // maps to 0 for any type.
    constexpr LevelChange Changes[] = {{Tank, 1, 3}, {AnyEnemy, 1, 4}, {AnyEnemy, 2, 0}};
    const StageScript script = MakeLaterLoopScript(Steps, Changes);
    // A Tank at 1 meets its own rule first and gives 3. A Fighter at 1 falls to the AnyEnemy rule
    // and gives 4, and a Fighter at 2 gives 0. A Fighter at 3 fits no rule and keeps 3.
    EXPECT_EQ(ChangedLevel(script, Tank, 1), 3);
    EXPECT_EQ(ChangedLevel(script, Fighter, 1), 4);
    EXPECT_EQ(ChangedLevel(script, Fighter, 2), 0);
    EXPECT_EQ(ChangedLevel(script, Fighter, 3), 3);
    // A script from MakeStageScript carries no changes, so the level is returned as given.
    EXPECT_EQ(ChangedLevel(MakeStageScript(Steps), Tank, 1), 1);
}

// ---- Flown in the in-game update ----

TEST_F(SubGameTest, WithShotHeldEachStageReachesItsClearTickWithoutAMessagePause) {
    for (const auto& [stage, clearTick] : {std::pair{25, 161}, std::pair{26, 256}, std::pair{27, 434},
                                           std::pair{28, 187}, std::pair{29, 256}, std::pair{30, 434}}) {
        SCOPED_TRACE(stage);
        const StageFlight flight = FlyStage(stage, 40000, 1);
        EXPECT_EQ(flight.endState, PlayClearing);
        // The same clear ticks as the Stages table.
        EXPECT_EQ(flight.endTick, clearTick);
        EXPECT_FALSE(flight.paused) << "MESSAGE WAIT never pauses a SUB GAME stage";
    }
}

}  // namespace
