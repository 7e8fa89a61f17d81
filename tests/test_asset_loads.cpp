// Every picture the game loads on its way through the screens, the stages and the bosses is
// there and big enough for its tiling.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/bosses.h"
#include "screens/in_game.h"
#include "platform/headless.h"
#include "screens/main_menu.h"
#include "screens/mission_select.h"
#include "screens/result_screen.h"
#include "tests/harness/harness.h"

namespace {

class AssetLoads : public HarnessTest {
protected:
    void TearDown() override { GameShutdown(); }
};

// Returns the files seen, after checking every load of them.
std::set<std::string> CheckLoads() {
    std::set<std::string> files;
    for (const HeadlessImageLoad& load : HeadlessImageLoads()) {
        files.insert(load.file);
        EXPECT_TRUE(load.loaded) << load.file;
        if (load.loaded && load.count > 0) {
            EXPECT_GE(load.width, load.columns * load.tileW) << load.file;
            EXPECT_GE(load.height, load.rows * load.tileH) << load.file;
            EXPECT_LE(load.count, load.columns * load.rows) << load.file;
        }
    }
    return files;
}

TEST_F(AssetLoads, EveryScreenStageAndBossFindsItsPictures) {
    ASSERT_TRUE(GameStart());
    MainMenuTeardown();
    MissionSelectSetup();
    MissionSelectTeardown();
    for (int32_t stage = 1; stage <= 30; ++stage) {
        CurrentStage = stage;
        InGameSetup();
        ResultScreenSetup();
        ResultScreenTeardown();
        InGameTeardown();
    }
    CurrentStage = 1;
    InGameSetup();
    for (int32_t boss = FirstBossNumber; boss <= LastBossNumber; ++boss) {
        SpawnBoss(boss, 0, 0);
    }
    InGameTeardown();

    std::set<std::string> files = CheckLoads();
    // The screens and stages built so far reach these; a scene that stops loading one of its
    // pictures shows up here as well.
    for (const char* file : {"picture/fadein.png", "picture/number.png", "picture/menuicon.png",
                             "picture/stageselecttile.png", "picture/window.png", "picture/type.png",
                             "picture/bullet.png", "picture/enemys.png", "picture/face.png",
                             "picture/result.png", "picture/xerant.png", "picture/protoBeat1.png"}) {
        EXPECT_TRUE(files.count(file)) << file;
    }
}

}  // namespace
