// Stage timelines as data, and the one small interpreter that plays them.
//
// A timeline is a list of steps read like a score sheet: a row header (a tick, a window of ticks or
// the resume after a boss) with up to two guards, followed by the actions that run, in order, when
// the header matches. Rows are tried in the listed order on every script run.
//
//   constexpr ScriptStep Example[] = {
//       At(3),               Message(4),
//       At(23),              Message(6), Spawn(Satellite, 0, 0, 120, -70),
//       At(30),              SpawnRow(Tank, 0, 4, -16, 120, 344, 32),
//       At(142, IfStage(2)), Cleared(),
//   };
//
// A clock jump counts its target tick as done: once a row has moved the clock, the rows after it
// in the same run are skipped, except those written with WindowAfterJump, which look at the new
// tick.
#pragma once
#include <cstdint>

#include "stages/stage_dispatcher.h"

enum GuardKind : int32_t {
    GuardNone = 0,
    GuardStage,       // CurrentStage == value
    GuardShipA,       // ChosenShip == 0
    GuardShipB,       // ChosenShip != 0
    GuardBossDown,    // ScriptBossAlive == 0
    GuardBossUp,      // ScriptBossAlive == 1
    GuardClockFree,   // ScriptBossAlive == 0 and the clock is not stopped: a boss tick may spawn
    GuardTypeGone,    // no live enemy of type value
    GuardTypeAlive,   // a live enemy of type value
    GuardScoreAbove,  // Score > value
    GuardScoreBelow,  // Score < value
    GuardItemTaken,   // the extend item was picked up in this stage
    GuardDemo,        // DEMO PLAY
    GuardNotDemo,
    GuardBroken,      // ConditionBroken == 1
    GuardNotBroken,
    GuardBranch,      // ScriptBranch == value
    GuardNotBranch,   // ScriptBranch != value
    GuardLivesBelow,  // PlayerShip.lives < value
    GuardLivesAtLeast,  // PlayerShip.lives >= value
};

struct ScriptGuard {
    int32_t kind;
    int32_t value;
};

enum StepKind : int32_t {
    // Row headers.
    StepAt,               // tick == from
    StepWindow,           // from <= tick <= to and tick mod every == phase
    StepWindowAfterJump,  // as StepWindow, and still tried after a jump in the same run
    StepResume,           // the run in which the clock resumes after the script's boss
    // Actions.
    StepSpawn,            // one enemy at (x, y)
    StepSpawnGrid,        // for y from y to yTo step yStep, for x from x to xTo step xStep
    StepSpawnLine,        // count enemies from (x, y), each (xStep, yStep) further
    StepMessage,          // StartOperatorMessage(value)
    StepMessageByShip,    // value for A-TYPE, value2 for B-TYPE
    StepBossWarning,
    StepBossHold,         // the boss spawns, the clock stops, the boss song starts
    StepBoss,             // the boss spawns; the timeline runs on beneath it
    StepHoldClock,        // the clock stops until the script's boss has fallen
    StepDropBoss,         // ScriptBossAlive = 0: the script gives its boss up
    StepJump,             // StageClock.tick = value (the next run is value + 1)
    StepGround,           // BackgroundLayout, VerticalScrollSpeed, HorizontalScrollSpeed
    StepOverlay,          // BackgroundOverlay = value
    StepNoise,            // NoiseOverlay = value
    StepDictionary,       // DictionarySessionFlags[value] = 1
    StepFadeOut,          // the stage song fades out over 3 seconds
    StepSound,            // a SoundTable entry
    StepOutcome,          // StageOutcome = value
    StepBranch,           // ScriptBranch = value
    StepBreak,            // ConditionBroken = 1
    StepLate,             // row header: tick == from + the script's lateShift
    StepLevelWhileAlive,  // the rest of the row spawns at value2 while an enemy of type value lives
    StepSpawnAtPlayerX,   // one enemy at (the ship's x cut toward zero + x, y)
    StepSpawnList,        // count enemies from the list, in its order
};

// One enemy of an explicit spawn list.
struct ListedSpawn {
    int32_t type, level, pattern, x, y;
};

// One step of a timeline. Headers use from, to, every, phase and the guards; actions the rest.
struct ScriptStep {
    int32_t kind = StepAt;
    int32_t from = 0, to = 0, every = 1, phase = 0;
    ScriptGuard guard1 = {GuardNone, 0};
    ScriptGuard guard2 = {GuardNone, 0};
    // Spawns: enemy type, level, pattern, the first position and the loop.
    int32_t type = 0, level = 0, pattern = 0;
    int32_t x = 0, y = 0;
    int32_t xTo = 0, xStep = 0, yTo = 0, yStep = 0, count = 0;
    // Messages, bosses, jumps, layouts, flags and sounds.
    int32_t value = 0, value2 = 0, value3 = 0;
    double vertical = 0.0, horizontal = 0.0;
    // Explicit spawn lists: the units in the order they take the pool's slots.
    const ListedSpawn* list = nullptr;
};

// How a stage of the SUB GAME's second loop changes the levels of the first loop's timeline that it
// flies again: an enemy of `type` (AnyEnemy: of every type) written at level `from` comes at `to`.
// The first change that fits decides; an enemy that none fits keeps its level.
constexpr int32_t AnyEnemy = 0;
struct LevelChange {
    int32_t type;
    int32_t from;
    int32_t to;
};

// A timeline: its steps and how many there are; for a stage that flies another stage's timeline
// again, its level changes and the ticks by which the rows written with Late() come later.
struct StageScript {
    const ScriptStep* steps;
    int32_t count;
    const LevelChange* levelChanges = nullptr;
    int32_t levelChangeCount = 0;
    int32_t lateShift = 0;
};

template <int32_t N>
constexpr StageScript MakeStageScript(const ScriptStep (&steps)[N]) {
    return StageScript{steps, N};
}

// A stage that flies the timeline `steps` again with its own levels and late shift.
template <int32_t N, int32_t M>
constexpr StageScript MakeLaterLoopScript(const ScriptStep (&steps)[N], const LevelChange (&changes)[M],
                                          int32_t lateShift = 0) {
    return StageScript{steps, N, changes, M, lateShift};
}

// The level an enemy written at `level` comes at in `script`.
int32_t ChangedLevel(const StageScript& script, int32_t type, int32_t level);

// What a timeline's boss with a held clock does: the boss spawns, the clock stops until it has
// fallen, and the boss song starts.
void HoldClockForBoss(int32_t boss, int32_t level, int32_t variant);

// Plays one run of a timeline for the current StageClock.tick: every matching row's actions in
// order, then the resume test (a stopped clock whose boss has fallen starts again, the boss song
// stops, and the Resume rows run).
void RunScript(const StageScript& script);

// ---- Guards ----
constexpr ScriptGuard IfStage(int32_t stage) { return {GuardStage, stage}; }
constexpr ScriptGuard IfShipA() { return {GuardShipA, 0}; }
constexpr ScriptGuard IfShipB() { return {GuardShipB, 0}; }
constexpr ScriptGuard IfBossDown() { return {GuardBossDown, 0}; }
constexpr ScriptGuard IfBossUp() { return {GuardBossUp, 0}; }
constexpr ScriptGuard IfClockFree() { return {GuardClockFree, 0}; }
constexpr ScriptGuard IfTypeGone(int32_t type) { return {GuardTypeGone, type}; }
constexpr ScriptGuard IfTypeAlive(int32_t type) { return {GuardTypeAlive, type}; }
constexpr ScriptGuard IfScoreAbove(int32_t score) { return {GuardScoreAbove, score}; }
constexpr ScriptGuard IfScoreBelow(int32_t score) { return {GuardScoreBelow, score}; }
constexpr ScriptGuard IfItemTaken() { return {GuardItemTaken, 0}; }
constexpr ScriptGuard IfDemo() { return {GuardDemo, 0}; }
constexpr ScriptGuard IfNotDemo() { return {GuardNotDemo, 0}; }
constexpr ScriptGuard IfBroken() { return {GuardBroken, 0}; }
constexpr ScriptGuard IfNotBroken() { return {GuardNotBroken, 0}; }
constexpr ScriptGuard IfBranch(int32_t branch) { return {GuardBranch, branch}; }
constexpr ScriptGuard IfNotBranch(int32_t branch) { return {GuardNotBranch, branch}; }
constexpr ScriptGuard IfLivesBelow(int32_t lives) { return {GuardLivesBelow, lives}; }
constexpr ScriptGuard IfLivesAtLeast(int32_t lives) { return {GuardLivesAtLeast, lives}; }

// ---- Row headers ----
constexpr ScriptStep At(int32_t tick, ScriptGuard g1 = {}, ScriptGuard g2 = {}) {
    ScriptStep s;
    s.kind = StepAt;
    s.from = tick;
    s.to = tick;
    s.guard1 = g1;
    s.guard2 = g2;
    return s;
}
// Every tick of [from, to]; with every = k only the ticks with tick mod k = phase.
constexpr ScriptStep Window(int32_t from, int32_t to, ScriptGuard g1 = {}, ScriptGuard g2 = {}) {
    ScriptStep s = At(from, g1, g2);
    s.kind = StepWindow;
    s.to = to;
    return s;
}
constexpr ScriptStep WindowEvery(int32_t from, int32_t to, int32_t every, int32_t phase, ScriptGuard g1 = {},
                                 ScriptGuard g2 = {}) {
    ScriptStep s = Window(from, to, g1, g2);
    s.every = every;
    s.phase = phase;
    return s;
}
constexpr ScriptStep WindowAfterJump(int32_t from, int32_t to, ScriptGuard g1 = {}, ScriptGuard g2 = {}) {
    ScriptStep s = Window(from, to, g1, g2);
    s.kind = StepWindowAfterJump;
    return s;
}
// A tick that a later stage flying this timeline again moves by its lateShift.
constexpr ScriptStep Late(int32_t tick, ScriptGuard g1 = {}, ScriptGuard g2 = {}) {
    ScriptStep s = At(tick, g1, g2);
    s.kind = StepLate;
    return s;
}
constexpr ScriptStep Resume() {
    ScriptStep s;
    s.kind = StepResume;
    return s;
}

// ---- Spawns ----
constexpr ScriptStep Spawn(int32_t type, int32_t level, int32_t pattern, int32_t x, int32_t y) {
    ScriptStep s;
    s.kind = StepSpawn;
    s.type = type;
    s.level = level;
    s.pattern = pattern;
    s.x = x;
    s.y = y;
    return s;
}
// Every combination of the x and y values, y outer and x inner; the steps carry the sign.
constexpr ScriptStep SpawnGrid(int32_t type, int32_t level, int32_t pattern, int32_t xFrom, int32_t xTo,
                               int32_t xStep, int32_t yFrom, int32_t yTo, int32_t yStep) {
    ScriptStep s = Spawn(type, level, pattern, xFrom, yFrom);
    s.kind = StepSpawnGrid;
    s.xTo = xTo;
    s.xStep = xStep;
    s.yTo = yTo;
    s.yStep = yStep;
    return s;
}
// n in a row at y, x from xFrom to xTo.
constexpr ScriptStep SpawnRow(int32_t type, int32_t level, int32_t pattern, int32_t y, int32_t xFrom,
                              int32_t xTo, int32_t xStep) {
    return SpawnGrid(type, level, pattern, xFrom, xTo, xStep, y, y, 1);
}
// n in a column at x, y from yFrom to yTo.
constexpr ScriptStep SpawnColumn(int32_t type, int32_t level, int32_t pattern, int32_t x, int32_t yFrom,
                                 int32_t yTo, int32_t yStep) {
    return SpawnGrid(type, level, pattern, x, x, 1, yFrom, yTo, yStep);
}
// count in a slanted line from (x, y), each (dx, dy) from the one before.
constexpr ScriptStep SpawnLine(int32_t type, int32_t level, int32_t pattern, int32_t count, int32_t x,
                               int32_t y, int32_t dx, int32_t dy) {
    ScriptStep s = Spawn(type, level, pattern, x, y);
    s.kind = StepSpawnLine;
    s.count = count;
    s.xStep = dx;
    s.yStep = dy;
    return s;
}

// ---- Other actions ----
constexpr ScriptStep Act(int32_t kind, int32_t value = 0, int32_t value2 = 0, int32_t value3 = 0) {
    ScriptStep s;
    s.kind = kind;
    s.value = value;
    s.value2 = value2;
    s.value3 = value3;
    return s;
}
constexpr ScriptStep Message(int32_t m) { return Act(StepMessage, m); }
constexpr ScriptStep MessageByShip(int32_t forA, int32_t forB) { return Act(StepMessageByShip, forA, forB); }
constexpr ScriptStep BossWarningCutIn() { return Act(StepBossWarning); }
constexpr ScriptStep BossHold(int32_t boss, int32_t level, int32_t variant) {
    return Act(StepBossHold, boss, level, variant);
}
constexpr ScriptStep Boss(int32_t boss, int32_t level, int32_t variant) { return Act(StepBoss, boss, level, variant); }
constexpr ScriptStep HoldClock() { return Act(StepHoldClock); }
constexpr ScriptStep DropBoss() { return Act(StepDropBoss); }
constexpr ScriptStep Jump(int32_t tick) { return Act(StepJump, tick); }
constexpr ScriptStep Ground(int32_t layout, double vertical, double horizontal) {
    ScriptStep s = Act(StepGround, layout);
    s.vertical = vertical;
    s.horizontal = horizontal;
    return s;
}
constexpr ScriptStep OverlayOn() { return Act(StepOverlay, 1); }
constexpr ScriptStep OverlayOff() { return Act(StepOverlay, 0); }
constexpr ScriptStep Noise(int32_t level) { return Act(StepNoise, level); }
constexpr ScriptStep Dictionary(int32_t entry) { return Act(StepDictionary, entry); }
constexpr ScriptStep FadeOut() { return Act(StepFadeOut); }
constexpr ScriptStep Sound(int32_t entry) { return Act(StepSound, entry); }
constexpr ScriptStep Cleared() { return Act(StepOutcome, StageCleared); }
constexpr ScriptStep Failed() { return Act(StepOutcome, StageFailed); }
constexpr ScriptStep SetBranch(int32_t branch) { return Act(StepBranch, branch); }
constexpr ScriptStep BreakCondition() { return Act(StepBreak); }
// A shield: while an enemy of `type` is alive (asked once, here), the spawns after this step in its
// row come at `level` instead of their own.
constexpr ScriptStep LevelWhileAlive(int32_t type, int32_t level) { return Act(StepLevelWhileAlive, type, level); }

// The diagonal drifts of the ground: 0.5, 1.0, 2.0 and 3.0 divided by 1.41.
constexpr double Drift05 = 0.5 / 1.41;
constexpr double Drift10 = 1.0 / 1.41;
constexpr double Drift20 = 2.0 / 1.41;
constexpr double Drift30 = 3.0 / 1.41;

// ---- The ship's position, explicit lists, and ticks reached by a jump ----

// An enemy placed by where the ship is: x is the ship's x, cut toward zero, plus `offset`.
constexpr ScriptStep SpawnAtPlayerX(int32_t type, int32_t level, int32_t pattern, int32_t offset, int32_t y) {
    ScriptStep s = Spawn(type, level, pattern, offset, y);
    s.kind = StepSpawnAtPlayerX;
    return s;
}
// Every unit of `list` in its order, where the order of mixed kinds fixes the pool slots (pairs
// that alternate between two rows, rows that mix two levels).
template <int32_t N>
constexpr ScriptStep SpawnList(const ListedSpawn (&list)[N]) {
    ScriptStep s = Act(StepSpawnList);
    s.list = list;
    s.count = N;
    return s;
}
// One tick that is also tried in the run of a jump that lands on it.
constexpr ScriptStep AtAfterJump(int32_t tick, ScriptGuard g1 = {}, ScriptGuard g2 = {}) {
    return WindowAfterJump(tick, tick, g1, g2);
}
