/*
 * Interprets stage timelines one tick at a time. Each RunScript call walks the steps in order. A
 * header closes the previous row, clears its shield, and opens a new row when its kind, the jump
 * state, the tick and both guards allow it; the actions after it run through RunAction only while
 * the row is open. Every spawn passes through SpawnOf, which picks the shield level or the
 * script's level change. RunScript sets JumpedThisRun, Playing and RowLevel for the helpers to
 * read, so the helpers only work inside a run.
 */
#include "stages/script_engine.h"

#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "stages/boss_warning.h"
#include "stages/operator_messages.h"
#include "stages/talk_window.h"

namespace {

// Set by a clock jump, for the rest of the run.
bool JumpedThisRun = false;
// The timeline being played, for its level changes and late shift.
const StageScript* Playing = nullptr;
// The level a shield gives the rest of its row, or -1 for none.
int32_t RowLevel = -1;

// An unknown guard kind holds false, so its row never opens.
bool GuardHolds(const ScriptGuard& guard) {
    switch (guard.kind) {
        case GuardNone: return true;
        case GuardStage: return CurrentStage == guard.value;
        case GuardShipA: return ChosenShip == 0;
        case GuardShipB: return ChosenShip != 0;
        case GuardBossDown: return ScriptBossAlive == 0;
        case GuardBossUp: return ScriptBossAlive == 1;
        case GuardClockFree: return ScriptBossAlive == 0 && StageClock.stopped == 0;
        case GuardTypeGone: return IsEnemyTypeAlive(guard.value) == 0;
        case GuardTypeAlive: return IsEnemyTypeAlive(guard.value) != 0;
        case GuardScoreAbove: return Score > guard.value;
        case GuardScoreBelow: return Score < guard.value;
        case GuardItemTaken: return ExtendItemTaken == 1;
        case GuardDemo: return DemoPlayback == 1;
        case GuardNotDemo: return DemoPlayback != 1;
        case GuardBroken: return ConditionBroken == 1;
        case GuardNotBroken: return ConditionBroken != 1;
        case GuardBranch: return ScriptBranch == guard.value;
        case GuardNotBranch: return ScriptBranch != guard.value;
        case GuardLivesBelow: return PlayerShip.lives < guard.value;
        case GuardLivesAtLeast: return PlayerShip.lives >= guard.value;
        default: return false;
    }
}

// StepAt ignores to. A window over 100..200 with every 4 and phase 1 opens at 101, 105 and so on.
// Late(50) in a script with lateShift 30 opens at tick 80.
bool TickMatches(const ScriptStep& row, int32_t tick) {
    if (row.kind == StepAt) return tick == row.from;
    if (row.kind == StepLate) return tick == row.from + Playing->lateShift;
    if (tick < row.from || tick > row.to) return false;
    return row.every <= 1 || tick % row.every == row.phase;
}

bool IsHeader(int32_t kind) {
    return kind == StepAt || kind == StepWindow || kind == StepWindowAfterJump || kind == StepResume ||
           kind == StepLate;
}

// How many values a loop from `from` to `to` in steps of `step` takes (the end included); a loop
// without a step, or one whose step leads away from its end, places its first value only.
int32_t LoopCount(int32_t from, int32_t to, int32_t step) {
    // Integer division cuts toward zero. From 120 to 344 in steps of 32 gives 224 / 32 = 7, so 8
    // values. From 0 to 10 in steps of 4 gives 3 values, 0, 4 and 8, and never reaches 10.
    if (step == 0) return 1;
    const int32_t steps = (to - from) / step;
    return steps >= 0 ? steps + 1 : 1;
}

// Every spawn of a timeline goes through here: the shield of the row, else the stage's level changes.
void SpawnOf(const ScriptStep& s, int32_t x, int32_t y) {
    // A shield level wins over the level changes. Without levelChanges, ChangedLevel returns
    // s.level unchanged.
    const int32_t level = RowLevel >= 0 ? RowLevel : ChangedLevel(*Playing, s.type, s.level);
    SpawnEnemy(s.type, level, s.pattern, x, y);
}

void SpawnGridOf(const ScriptStep& s) {
    const int32_t rows = LoopCount(s.y, s.yTo, s.yStep);
    const int32_t columns = LoopCount(s.x, s.xTo, s.xStep);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            SpawnOf(s, s.x + c * s.xStep, s.y + r * s.yStep);
        }
    }
}

void SpawnLineOf(const ScriptStep& s) {
    for (int32_t i = 0; i < s.count; ++i) {
        SpawnOf(s, s.x + i * s.xStep, s.y + i * s.yStep);
    }
}

// The cast cuts the ship's x toward zero: a ship x of 100.7 with an offset of -8 spawns at 92.
void SpawnAtPlayerXOf(const ScriptStep& s) { SpawnOf(s, static_cast<int32_t>(PlayerShip.x) + s.x, s.y); }

void SpawnListOf(const ScriptStep& s) {
    for (int32_t i = 0; i < s.count; ++i) {
        const ListedSpawn& unit = s.list[i];
        // A temporary step carries the unit's type, level and pattern, so the shield and the level
        // changes apply to each unit as they do to any spawn.
        SpawnOf(Spawn(unit.type, unit.level, unit.pattern, unit.x, unit.y), unit.x, unit.y);
    }
}

void RunAction(const ScriptStep& s) {
    switch (s.kind) {
        case StepSpawn: SpawnOf(s, s.x, s.y); break;
        case StepSpawnGrid: SpawnGridOf(s); break;
        case StepSpawnLine: SpawnLineOf(s); break;
        case StepMessage: StartOperatorMessage(s.value); break;
        case StepMessageByShip: StartOperatorMessage(ChosenShip == 0 ? s.value : s.value2); break;
        case StepBossWarning: StartBossWarning(); break;
        case StepBossHold: HoldClockForBoss(s.value, s.value2, s.value3); break;
        case StepBoss: ScriptBossAlive = SpawnBoss(s.value, s.value2, s.value3); break;
        case StepHoldClock: StageClock.stopped = 1; break;
        case StepDropBoss: ScriptBossAlive = 0; break;
        // The row's remaining actions still run, since rowOpen stays set until the next header;
        // only the later headers see the jump.
        case StepJump:
            StageClock.tick = s.value;
            JumpedThisRun = true;
            break;
        case StepGround:
            BackgroundLayout = s.value;
            VerticalScrollSpeed = s.vertical;
            HorizontalScrollSpeed = s.horizontal;
            break;
        case StepOverlay: BackgroundOverlay = s.value; break;
        case StepNoise: NoiseOverlay = s.value; break;
        case StepDictionary:
            // Entries outside the dictionary are ignored.
            if (s.value >= 0 && s.value < DictionaryEntryCount) DictionarySessionFlags[s.value] = 1;
            break;
        case StepFadeOut: FadeOutSong(); break;
        case StepSound: PlaySoundEntry(s.value); break;
        case StepOutcome: StageOutcome = s.value; break;
        case StepBranch: ScriptBranch = s.value; break;
        case StepBreak: ConditionBroken = 1; break;
        // The type is checked once, here. A dead type sets -1, which drops an earlier shield in
        // the same row.
        case StepLevelWhileAlive: RowLevel = IsEnemyTypeAlive(s.value) != 0 ? s.value2 : -1; break;
        case StepSpawnAtPlayerX: SpawnAtPlayerXOf(s); break;
        case StepSpawnList: SpawnListOf(s); break;
        default: break;
    }
}

}  // namespace

// Unlike StepBoss, this also stops the clock, which RunScript starts again once the clock is
// stopped and ScriptBossAlive is 0.
void HoldClockForBoss(int32_t boss, int32_t level, int32_t variant) {
    ScriptBossAlive = SpawnBoss(boss, level, variant);
    StageClock.stopped = 1;
    PlaySong(SongBoss);
}

int32_t ChangedLevel(const StageScript& script, int32_t type, int32_t level) {
    for (int32_t i = 0; i < script.levelChangeCount; ++i) {
        const LevelChange& change = script.levelChanges[i];
        // The first change that fits wins, so an AnyEnemy change listed before a type-specific one
        // with the same from hides it.
        if ((change.type == AnyEnemy || change.type == type) && change.from == level) return change.to;
    }
    return level;
}

void RunScript(const StageScript& script) {
    JumpedThisRun = false;
    Playing = &script;
    bool rowOpen = false;
    for (int32_t i = 0; i < script.count; ++i) {
        const ScriptStep& step = script.steps[i];
        if (!IsHeader(step.kind)) {
            if (rowOpen) RunAction(step);
            continue;
        }
        RowLevel = -1;
        // After a jump only the rows that look at the new tick are still tried.
        rowOpen = step.kind != StepResume && (!JumpedThisRun || step.kind == StepWindowAfterJump) &&
                  TickMatches(step, StageClock.tick) && GuardHolds(step.guard1) && GuardHolds(step.guard2);
    }
    // The resume test comes after the main pass, so a DropBoss earlier in this run restarts the
    // clock in the same run.
    if (StageClock.stopped != 1 || ScriptBossAlive != 0) return;
    // The boss has fallen: the clock goes on, the boss song stops, and the script's own resume runs.
    StageClock.stopped = 0;
    StopSong();
    rowOpen = false;
    for (int32_t i = 0; i < script.count; ++i) {
        const ScriptStep& step = script.steps[i];
        if (IsHeader(step.kind)) {
            RowLevel = -1;
            // Only Resume headers open a row here, and their guards are not checked; every other
            // header closes the row.
            rowOpen = step.kind == StepResume;
        } else if (rowOpen) {
            RunAction(step);
        }
    }
}
