// The stage dispatcher: runs the stage's script once every 30 update frames.
#pragma once
#include <cstdint>

struct StageClockRecord {
    int32_t tick;         // the script's time, from 0
    int32_t frameInTick;  // 0..29; the script runs at 0
    int32_t stopped;      // 1 while the clock waits for a boss the script spawned
};
extern StageClockRecord StageClock;

enum StageOutcomeId : int32_t {
    StageRunning = 0,
    StageCleared = 1,
    StageFailed = 2,
};
extern int32_t StageOutcome;

// 1 from a script's boss spawn until that boss dies or escapes.
extern int32_t ScriptBossAlive;
// The mark that a mission's condition was broken.
extern int32_t ConditionBroken;
// The branch a script took at a decision tick.
extern int32_t ScriptBranch;

constexpr int32_t FramesPerTick = 30;
constexpr int32_t LastStage = 30;

struct StageScript;
// The script of each stage, by CurrentStage (entry 0 unused); a stage without one has nullptr and
// ends at once as failed.
extern const StageScript* StageScripts[LastStage + 1];

// First call of every update frame; returns the StageOutcome (a cleared DEMO PLAY reads as failed).
int32_t RunStageScript();
