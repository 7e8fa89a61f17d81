#include "stages/stage_start.h"

#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "stages/stage_dispatcher.h"

// A plain start for any stage until the stages bring their own rows: the chosen ship with three
// lives and three bombs over a slowly scrolling field.
void StartStage() {
    StageClock = {};
    ScriptBossAlive = 0;
    StageOutcome = StageRunning;
    ConditionBroken = 0;
    ScriptBranch = 0;
    ResetPlayerShip();
    PowerUpItem.kind = ItemNone;
    PowerUpItem.frame = 0;
    ExtendItemTaken = 0;
    ResetEnemies();
    BackgroundOverlay = 0;
    ScrollPhaseX = 0.0;
    ScrollPhaseY = 0.0;
    ReplayCursor = 0;
    InitPlayerShip(ChosenShip, 3, 3);
    Score = CarriedScore;
    ExtendThresholds = {300000, CarriedScore >= 300000 ? 1 : 0, 1000000, CarriedScore >= 1000000 ? 1 : 0};
    HorizontalScrollSpeed = 0.0;
    VerticalScrollSpeed = 1.0;
    BackgroundLayout = 0;
}
