#include "stages/stage_dispatcher.h"

#include "core/shared_state.h"
#include "engine/player_ship.h"
#include "stages/stage_scripts.h"

// Missions 2 and 3, and 9 and 10, fly one script that tells them apart by CurrentStage; the SUB
// GAME's second loop flies the timelines of the first again.
const StageScript* StageScripts[LastStage + 1] = {
    nullptr,
    &StageScriptMission01,
    &StageScriptMission02,
    &StageScriptMission02,
    &StageScriptMission04,
    &StageScriptMission05,
    &StageScriptMission06,
    &StageScriptMission07,
    &StageScriptMission08,
    &StageScriptMission09,
    &StageScriptMission09,
    &StageScriptMission11,
    &StageScriptMission12,
    &StageScriptMission13,
    &StageScriptMission14,
    &StageScriptMission15,
    &StageScriptMission16,
    &StageScriptMission17,
    &StageScriptMission18,
    &StageScriptMission19,
    &StageScriptMission20,
    &StageScriptMission21,
    &StageScriptMission22,
    &StageScriptMission23,
    &StageScriptMission24,
    &StageScriptSubGame1,
    &StageScriptSubGame2,
    &StageScriptSubGame3,
    &StageScriptSubGameLoop2Stage1,
    &StageScriptSubGameLoop2Stage2,
    &StageScriptSubGameLoop2Stage3,
};

int32_t RunStageScript() {
    if (StageClock.frameInTick == 0) {
        const StageScript* script =
            CurrentStage >= 1 && CurrentStage <= LastStage ? StageScripts[CurrentStage] : nullptr;
        if (script != nullptr) {
            RunScript(*script);
        } else {
            // A stage that has no timeline ends at once.
            StageOutcome = StageFailed;
        }
        if (StageClock.stopped == 0) StageClock.tick += 1;
    }
    StageClock.frameInTick = (StageClock.frameInTick + 1) % FramesPerTick;
    // A replay that reaches its clear ends like a failure, and so does one whose input runs out.
    if (DemoPlayback == 1) {
        if (StageOutcome == StageCleared) StageOutcome = StageFailed;
        if (ReplayCursor >= ReplayInputBytes) StageOutcome = StageFailed;
    }
    return StageOutcome;
}
