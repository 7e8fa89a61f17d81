// The stage dispatcher: runs the stage's script once every 30 update frames.
#pragma once
#include <cstdint>

#include "engine/stage_clock.h"

constexpr int32_t LastStage = 30;

struct StageScript;
// The script of each stage, by CurrentStage (entry 0 unused); a stage without one has nullptr and
// ends at once as failed.
extern const StageScript* StageScripts[LastStage + 1];

// First call of every update frame; returns the StageOutcome (a cleared DEMO PLAY reads as failed).
int32_t RunStageScript();
