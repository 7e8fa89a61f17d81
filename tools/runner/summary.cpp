#include "tools/runner/summary.h"

#include <cstdio>

#include "core/scene_loop.h"
#include "core/shared_state.h"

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
}
