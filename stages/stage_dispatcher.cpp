#include "stages/stage_dispatcher.h"

#include "core/shared_state.h"

StageClockRecord StageClock = {};
int32_t StageOutcome = StageRunning;
int32_t ScriptBossAlive = 0;
int32_t ConditionBroken = 0;
int32_t ScriptBranch = 0;

namespace {
constexpr int32_t FramesPerTick = 30;
}

// The clock runs without scripts until the stages bring theirs.
int32_t RunStageScript() {
    if (StageClock.frameInTick == 0 && StageClock.stopped == 0) StageClock.tick += 1;
    StageClock.frameInTick = (StageClock.frameInTick + 1) % FramesPerTick;
    // A replay that reaches its clear ends like a failure.
    if (StageOutcome == StageCleared && DemoPlayback == 1) StageOutcome = StageFailed;
    return StageOutcome;
}
