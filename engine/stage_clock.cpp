#include "engine/stage_clock.h"

StageClockRecord StageClock = {};
int32_t StageOutcome = StageRunning;
int32_t ScriptBossAlive = 0;
int32_t ConditionBroken = 0;
int32_t ScriptBranch = 0;
