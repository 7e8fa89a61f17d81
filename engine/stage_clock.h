// The stage's clock and the marks its script and the enemies share: whether a boss the script
// spawned still lives, whether the mission's condition was broken, the branch taken.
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

struct StageMarksRecord {
    int32_t StageOutcome;
    // 1 from a script's boss spawn until that boss dies or escapes.
    int32_t ScriptBossAlive;
    // The mark that a mission's condition was broken.
    int32_t ConditionBroken;
    // The branch a script took at a decision tick.
    int32_t ScriptBranch;
};
extern StageMarksRecord StageMarks;
inline int32_t& StageOutcome = StageMarks.StageOutcome;
inline int32_t& ScriptBossAlive = StageMarks.ScriptBossAlive;
inline int32_t& ConditionBroken = StageMarks.ConditionBroken;
inline int32_t& ScriptBranch = StageMarks.ScriptBranch;

constexpr int32_t FramesPerTick = 30;
