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

// MIDDLE: missions 9 to 16 (missions 9 and 10 share one script).
extern const StageScript StageScriptMission09;
extern const StageScript StageScriptMission11;
extern const StageScript StageScriptMission12;
extern const StageScript StageScriptMission13;
extern const StageScript StageScriptMission14;
extern const StageScript StageScriptMission15;
extern const StageScript StageScriptMission16;

// ADVANCED: missions 17 to 24.
extern const StageScript StageScriptMission17;
extern const StageScript StageScriptMission18;
extern const StageScript StageScriptMission19;
extern const StageScript StageScriptMission20;
extern const StageScript StageScriptMission21;
extern const StageScript StageScriptMission22;
extern const StageScript StageScriptMission23;
extern const StageScript StageScriptMission24;

// The SUB GAME: stages 25 to 27, and 28 to 30, the second loop flying them again.
extern const StageScript StageScriptSubGame1;
extern const StageScript StageScriptSubGame2;
extern const StageScript StageScriptSubGame3;
extern const StageScript StageScriptSubGameLoop2Stage1;
extern const StageScript StageScriptSubGameLoop2Stage2;
extern const StageScript StageScriptSubGameLoop2Stage3;
