// A stage's timeline walked run by run through the dispatcher, without the enemy update: what each
// script run placed, said and changed, while a plan says when the bosses and the watched enemies
// fall, when the score changes, when the condition breaks and when the extend item is taken.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "screens/in_game.h"
#include "engine/pause_menu.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "stages/boss_warning.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"
#include "tests/screen_checks.h"

namespace stage_walk {

constexpr int32_t Never = -1;

struct Placed {
    int32_t type, level, pattern, x, y;
    bool operator==(const Placed&) const = default;
};
inline void PrintTo(const Placed& p, std::ostream* out) {
    *out << "{type " << p.type << " L" << p.level << " p" << p.pattern << " (" << p.x << ", " << p.y << ")}";
}

struct BossSpawn {
    int32_t number, level, variant, held;
    bool operator==(const BossSpawn&) const = default;
};

// What one script run did.
struct RunRecord {
    int32_t tick = 0;
    std::vector<Placed> placed;
    int32_t message = 0;  // the message left starting at the end of the run (a later one replaces an earlier)
    std::vector<int32_t> dictionary;
    BossSpawn boss = {0, 0, 0, 0};
    int32_t splashes = 0;
    bool resumed = false;
    bool songStopped = false;  // GGS4Stop(0)
    bool bossSong = false;
    bool fadeOut = false;
    bool warning = false;
    int32_t layout = 0;
    double vertical = 0.0, horizontal = 0.0;
    int32_t overlay = 0, noise = 0;
    int32_t branch = 0, broken = 0;
    int32_t outcome = StageRunning;
};

// How a walk goes. Bosses fall after the run of the tick given by their number (one run after
// they came when none is given; Never: they stay), the enemies of the watched types after the run
// of their tick (Never: they stay; every other unit is taken out at once, so no wave is lost to a
// full pool); a watched type in `becomes` turns into its second form instead of falling.
struct WalkPlan {
    int32_t stage = 1;
    int32_t ship = 0;
    int32_t lives = 0;
    int32_t demo = 0;
    double playerX = 120.0;
    std::map<int32_t, int32_t> bossFallsAfter;
    int32_t bossRuns = 1;  // the runs a boss lives through at the least
    std::map<int32_t, int32_t> enemyFallsAfter;
    std::map<int32_t, int32_t> becomes;
    std::map<int32_t, int32_t> scoreAfter;  // tick -> the score from the next run on
    int32_t brokenAfter = Never;            // the condition breaks after the run of this tick
    int32_t itemTakenAfter = Never;
};

inline bool Watched(const WalkPlan& plan, int32_t type) { return plan.enemyFallsAfter.count(type) != 0; }

// Plays the timeline of plan.stage from tick 0 as the dispatcher does, one run per tick (and one
// per 30 frames while the clock stands), until the stage ends or `runLimit` runs.
inline std::vector<RunRecord> Walk(const WalkPlan& plan, int32_t runLimit = 600) {
    CurrentStage = plan.stage;
    ChosenShip = plan.ship;
    DemoPlayback = plan.demo;
    ResetPlayState();
    PlayerShip.lives = plan.lives;
    PlayerShip.x = plan.playerX;
    std::fill(std::begin(DictionarySessionFlags), std::end(DictionarySessionFlags), 0);
    bool seen[EnemySlotCount] = {};
    int32_t bossSpawnTick = -1;
    int32_t bossNumber = 0;
    int32_t bossRuns = 0;
    std::vector<RunRecord> runs;
    for (int32_t run = 0; run < runLimit; ++run) {
        RunRecord record;
        record.tick = StageClock.tick;
        MessageWindow = {};
        BossWarning.timer = 0;
        HeadlessClearRecords();
        int32_t flagsBefore[DictionaryEntryCount];
        std::copy(std::begin(DictionarySessionFlags), std::end(DictionarySessionFlags), flagsBefore);
        const int32_t stoppedBefore = StageClock.stopped;
        const int32_t aliveBefore = ScriptBossAlive;

        StageClock.frameInTick = 0;
        RunStageScript();

        for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
            EnemyRecord& e = EnemyPool[slot];
            if (e.active != 1 || seen[slot]) continue;
            record.placed.push_back({e.type, e.level, e.pattern, static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)});
            if (Watched(plan, e.type)) {
                seen[slot] = true;
            } else {
                e.active = 0;
            }
        }
        if (MessageWindow.active == 1 && MessageWindow.timer == -1) record.message = MessageWindow.message;
        for (int32_t entry = 0; entry < DictionaryEntryCount; ++entry) {
            if (DictionarySessionFlags[entry] != flagsBefore[entry]) record.dictionary.push_back(entry);
        }
        if (aliveBefore == 0 && ScriptBossAlive == 1) {
            record.boss = {BossBody.type, BossBody.level, BossBody.pattern, StageClock.stopped};
            bossSpawnTick = record.tick;
            bossNumber = BossBody.type;
            bossRuns = 0;
        }
        record.resumed = stoppedBefore == 1 && StageClock.stopped == 0;
        for (const HeadlessSoundCall& sound : HeadlessSoundCalls()) {
            if (sound.file == "sound/mizu06.wav") ++record.splashes;
        }
        for (const HeadlessMusicCall& music : HeadlessMusicCalls()) {
            if (music.op == "stop" && music.a == 3000) record.fadeOut = true;
            if (music.op == "stop" && music.a == 0) record.songStopped = true;
            if (music.op == "play" && music.a == 5) record.bossSong = true;
        }
        record.warning = BossWarning.timer > 0;
        record.layout = BackgroundLayout;
        record.vertical = VerticalScrollSpeed;
        record.horizontal = HorizontalScrollSpeed;
        record.overlay = BackgroundOverlay;
        record.noise = NoiseOverlay;
        record.branch = ScriptBranch;
        record.broken = ConditionBroken;
        record.outcome = StageOutcome;
        runs.push_back(record);
        if (StageOutcome != StageRunning) break;

        // What fell, scored and was taken after this run.
        if (ScriptBossAlive == 1) ++bossRuns;
        if (ScriptBossAlive == 1 && bossRuns >= plan.bossRuns) {
            const auto fall = plan.bossFallsAfter.find(bossNumber);
            const bool falls = fall == plan.bossFallsAfter.end() ? record.tick >= bossSpawnTick
                                                                 : fall->second != Never && record.tick >= fall->second;
            if (falls) {
                ScriptBossAlive = 0;
                BossActive = 0;
            }
        }
        for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
            EnemyRecord& e = EnemyPool[slot];
            if (e.active != 1 || !Watched(plan, e.type)) continue;
            const int32_t after = plan.enemyFallsAfter.at(e.type);
            if (after == Never || record.tick < after) continue;
            const auto next = plan.becomes.find(e.type);
            if (next != plan.becomes.end()) {
                e.type = next->second;
            } else {
                e.active = 0;
                seen[slot] = false;
            }
        }
        const auto score = plan.scoreAfter.find(record.tick);
        if (score != plan.scoreAfter.end()) Score = score->second;
        if (plan.brokenAfter != Never && record.tick >= plan.brokenAfter) ConditionBroken = 1;
        if (plan.itemTakenAfter != Never && record.tick >= plan.itemTakenAfter) ExtendItemTaken = 1;
    }
    return runs;
}

// The first run of `tick` (a held tick runs again while its boss lives).
inline const RunRecord* FirstRunOf(const std::vector<RunRecord>& runs, int32_t tick) {
    for (const RunRecord& r : runs) {
        if (r.tick == tick) return &r;
    }
    return nullptr;
}
inline int32_t CountOf(const RunRecord& run, int32_t type) {
    return static_cast<int32_t>(
        std::count_if(run.placed.begin(), run.placed.end(), [type](const Placed& p) { return p.type == type; }));
}
// Every tick in [from, to] at which a unit of `type` was placed.
inline std::vector<int32_t> TicksPlacing(const std::vector<RunRecord>& runs, int32_t type, int32_t from, int32_t to) {
    std::vector<int32_t> ticks;
    for (const RunRecord& r : runs) {
        if (r.tick >= from && r.tick <= to && CountOf(r, type) > 0) ticks.push_back(r.tick);
    }
    return ticks;
}
// The messages the script started, with their ticks (-1 for a message started by the resume
// after a held boss).
inline std::vector<std::pair<int32_t, int32_t>> Messages(const std::vector<RunRecord>& runs) {
    std::vector<std::pair<int32_t, int32_t>> messages;
    for (const RunRecord& r : runs) {
        if (r.message != 0) messages.emplace_back(r.resumed ? -1 : r.tick, r.message);
    }
    return messages;
}
// Those of them from `tick` on (the resume's own line left out).
inline std::vector<std::pair<int32_t, int32_t>> MessagesFrom(const std::vector<RunRecord>& runs, int32_t tick) {
    std::vector<std::pair<int32_t, int32_t>> messages;
    for (const std::pair<int32_t, int32_t>& m : Messages(runs)) {
        if (m.first >= tick) messages.push_back(m);
    }
    return messages;
}
// The ticks of up to `count` runs from the first run of `tick` on (none if it never ran).
inline std::vector<int32_t> TicksFrom(const std::vector<RunRecord>& runs, int32_t tick, size_t count) {
    std::vector<int32_t> ticks;
    const RunRecord* first = FirstRunOf(runs, tick);
    if (first == nullptr) return ticks;
    for (size_t i = static_cast<size_t>(first - runs.data()); i < runs.size() && ticks.size() < count; ++i) {
        ticks.push_back(runs[i].tick);
    }
    return ticks;
}
inline bool Ran(const std::vector<RunRecord>& runs, int32_t tick) { return FirstRunOf(runs, tick) != nullptr; }
inline int32_t FadeTick(const std::vector<RunRecord>& runs) {
    for (const RunRecord& r : runs) {
        if (r.fadeOut) return r.tick;
    }
    return -1;
}

// A stage flown through the in-game update with SHOT held and a ship that cannot be hit: the last
// tick its script ran (-1 if it did not leave play within the limit), the state it left play for,
// and whether any message opened the pause (MESSAGE WAIT as `messageWait` says).
struct StageFlight {
    int32_t endTick = -1;
    int32_t endState = -1;
    bool paused = false;
};
inline StageFlight FlyStage(int32_t stage, int32_t frameLimit, uint8_t messageWait) {
    CurrentStage = stage;
    SaveData.messageWait = messageWait;
    InGameSetup();
    StageFlight flight;
    for (int32_t frame = 0; frame < frameLimit; ++frame) {
        PlayerShip.invincible = 1000;
        HeldFrames[ButtonShot] += 1;
        if (PlayState == PlayWipeIn || PlayState == PlayPlaying) RunGameUpdate();
        flight.paused = flight.paused || PlayState == PlayPaused || PauseMenu.state != 0;
        if (PlayState != PlayWipeIn && PlayState != PlayPlaying) {
            flight.endTick = StageClock.tick - 1;
            flight.endState = PlayState;
            break;
        }
    }
    InGameTeardown();
    return flight;
}

// The headless platform for a walk: the sounds loaded (so that the splashes are heard), no score
// carried in, MESSAGE WAIT off; the pool emptied and the replay flag cleared afterwards.
class StageWalkTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        DemoPlayback = 0;
        CarriedScore = 0;
        SaveData.messageWait = 0;
    }
    void TearDown() override {
        ResetEnemies();
        DemoPlayback = 0;
        ScreenTest::TearDown();
    }
};

}  // namespace stage_walk
