#include "tools/runner/summary.h"

#include <cstdio>
#include <string>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"

namespace {

const char* const SceneNames[] = {
    "MainMenu", "MissionSelect", "PlayerSelect", "RankingView", "Dictionary",
    "OptionsScreen", "InGame", "ResultScreen", "NameEntry", "EndingScreen",
};

struct RunnerWatchRecord {
    bool bossUp = false;
    int64_t messageFrame = 0;  // 0: none yet
    int32_t message = 0;
    int64_t songFrame = 0;
    int32_t song = 0;
    int64_t bossEndFrame = 0;
    std::string bossEnd = "none";
};
RunnerWatchRecord Watch;

// A boss that left in this frame: killed when its hp ran out (scoring what the game scores for
// it), escaped when its behaviour took it off the field with hp left.
void NoteBossEnd(int64_t frame) {
    Watch.bossEndFrame = frame;
    if (BossBody.hp >= 1) {
        Watch.bossEnd = "escaped";
        return;
    }
    const int32_t points = Whole(BossBody.baseScore * RasFactor(BossBody.rasTimer, BossBody.rasFull));
    Watch.bossEnd = points > 0 ? "killed " + std::to_string(points) : "killed-without-score";
}

}  // namespace

void RunnerWatchBefore() { Watch.bossUp = CurrentSceneId == SceneInGame && BossActive == 1; }

void RunnerWatchAfter(int64_t frame) {
    // A stage start clears the boss record too: that is no ending.
    if (Watch.bossUp && BossActive != 1 && BossBody.type != 0) NoteBossEnd(frame);
    // The talk window counts a fresh message from -1 and has moved it on once by the frame's end.
    if (CurrentSceneId == SceneInGame && MessageWindow.active == 1 && MessageWindow.timer == 0) {
        Watch.message = MessageWindow.message;
        Watch.messageFrame = frame;
    }
    for (const HeadlessMusicCall& call : HeadlessMusicCalls()) {
        if (call.op == "play") {
            Watch.song = call.a;
            Watch.songFrame = frame;
        }
    }
}

void PrintRunnerSummary() {
    bool known = CurrentSceneId >= 0 && CurrentSceneId < int32_t(sizeof SceneNames / sizeof SceneNames[0]);
    std::printf("scene %d %s\n", CurrentSceneId, known ? SceneNames[CurrentSceneId] : "?");
    std::printf("frames %lld\n", static_cast<long long>(FramesRun));
    // The last stage played keeps its state after the scene is left, so these read as "where the
    // last stage stood" outside the in-game scene.
    std::printf("stage %d%s\n", CurrentStage, DemoPlayback == 1 ? " demo" : "");
    std::printf("play-state %d\n", PlayState);
    std::printf("tick %d%s\n", StageClock.tick, StageClock.stopped == 1 ? " held" : "");
    std::printf("score %d\n", Score);
    std::printf("lives %d\n", PlayerShip.lives);
    std::printf("bombs %d\n", PlayerShip.bombs);
    std::printf("bullets %d\n", LiveBulletCount);
    std::printf("enemies %d\n", LiveEnemyCount);
    std::printf("boss %d\n", BossActive == 1 ? BossBody.type : 0);
    std::printf("boss-hp %d\n", BossBody.hp);
    std::printf("boss-age %d\n", BossBody.age);
    std::printf("boss-phase %d\n", BossBody.work0);
    std::printf("effects %d\n", LiveEffectCount);
    if (Watch.messageFrame > 0) {
        std::printf("message %d frame %lld\n", Watch.message, static_cast<long long>(Watch.messageFrame));
    } else {
        std::printf("message none\n");
    }
    if (Watch.songFrame > 0) {
        const bool named = Watch.song >= 1 && Watch.song <= SongCount;
        std::printf("song %d %s frame %lld\n", Watch.song, named ? SongFiles[Watch.song - 1] : "?",
                    static_cast<long long>(Watch.songFrame));
    } else {
        std::printf("song none\n");
    }
    if (Watch.bossEndFrame > 0) {
        std::printf("boss-end %s frame %lld\n", Watch.bossEnd.c_str(), static_cast<long long>(Watch.bossEndFrame));
    } else {
        std::printf("boss-end none\n");
    }
    std::printf("branch %d\n", ScriptBranch);
    std::printf("condition-broken %d\n", ConditionBroken);
    std::printf("hash %016llx\n", static_cast<unsigned long long>(GameStateHash()));
}
