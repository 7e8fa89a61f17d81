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

// The SUB GAME: stages 25 to 27, and 28 to 30, the second loop flying them again.
extern const StageScript StageScriptSubGame1;
extern const StageScript StageScriptSubGame2;
extern const StageScript StageScriptSubGame3;
extern const StageScript StageScriptSubGameLoop2Stage1;
extern const StageScript StageScriptSubGameLoop2Stage2;
extern const StageScript StageScriptSubGameLoop2Stage3;
