// The timelines of the stages, one per script; the dispatcher picks one by CurrentStage.
#pragma once
#include "stages/script_engine.h"

// NOVICE: missions 1 to 8 (missions 2 and 3 share one script).
extern const StageScript StageScriptMission01;
extern const StageScript StageScriptMission02;
extern const StageScript StageScriptMission04;
extern const StageScript StageScriptMission05;
extern const StageScript StageScriptMission06;
extern const StageScript StageScriptMission07;
extern const StageScript StageScriptMission08;
