#include "tools/runner/summary.h"

#include <cstdio>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"

namespace {

const char* const SceneNames[] = {
    "MainMenu", "MissionSelect", "PlayerSelect", "RankingView", "Dictionary",
    "OptionsScreen", "InGame", "ResultScreen", "NameEntry", "EndingScreen",
};

}  // namespace

void PrintRunnerSummary() {
    bool known = CurrentSceneId >= 0 && CurrentSceneId < int32_t(sizeof SceneNames / sizeof SceneNames[0]);
    std::printf("scene %d %s\n", CurrentSceneId, known ? SceneNames[CurrentSceneId] : "?");
    std::printf("frames %lld\n", static_cast<long long>(FramesRun));
    // The last stage played keeps its state after the scene is left, so these read as "where the
    // last stage stood" outside the in-game scene.
    std::printf("stage %d%s\n", CurrentStage, DemoPlayback == 1 ? " demo" : "");
    std::printf("play-state %d\n", PlayState);
    std::printf("tick %d\n", StageClock.tick);
    std::printf("score %d\n", Score);
    std::printf("lives %d\n", PlayerShip.lives);
    std::printf("bombs %d\n", PlayerShip.bombs);
    std::printf("bullets %d\n", LiveBulletCount);
    std::printf("enemies %d\n", LiveEnemyCount);
    std::printf("boss %d\n", BossActive == 1 ? BossBody.type : 0);
    std::printf("effects %d\n", LiveEffectCount);
    std::printf("hash %016llx\n", static_cast<unsigned long long>(GameStateHash()));
}
