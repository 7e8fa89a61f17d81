// trenova_bulletsheet <folder>: draws every tile of "picture/bullet.png" over each of the 24 ground
// layouts, the way the game draws both (the ground through DrawBackground, each bullet tile centred
// at scale 2, the glowing orb's two tiles added), and saves one screenshot a layout as
// <folder>/layout00.png to layout23.png: the field is the left 416 x 480 pixels. Lay them out with
// `assetgen --montage` to check at a glance that every bullet reads on every ground.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/background.h"
#include "engine/enemy_bullets.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t LayoutCount = 24;
// Tiles of the glowing orb (graphic 11), which the game draws with additive blending.
constexpr int32_t AddedTiles[2] = {22, 23};
// Ten tiles a row, 40 pixels apart, eight rows 56 apart: every tile has ground around it.
constexpr int32_t TilesPerRow = 10;
constexpr int32_t FirstX = 28;
constexpr int32_t StepX = 40;
constexpr int32_t FirstY = 40;
constexpr int32_t StepY = 56;

bool Added(int32_t tile) {
    return tile == AddedTiles[0] || tile == AddedTiles[1];
}

void DrawEveryBulletTile() {
    for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
        const int32_t x = FirstX + StepX * (tile % TilesPerRow);
        const int32_t y = FirstY + StepY * (tile / TilesPerRow);
        if (Added(tile)) GraphicsSetBlendMode(2, 255);
        GraphicsDrawScaledRotated(x, y, 2.0, 0.0, BulletPictures[tile], 1, 0);
        if (Added(tile)) GraphicsSetBlendMode(0, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trenova_bulletsheet <folder>\n");
        return 2;
    }
    std::error_code error;
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out, error);
    fs::current_path(TRENOVA_GAME_DIR, error);
    if (error) {
        std::fprintf(stderr, "trenova_bulletsheet: cannot enter %s\n", TRENOVA_GAME_DIR);
        return 2;
    }
    HeadlessEnable(true);
    SystemInit();
    ScreenSetDrawTarget(-2);
    LoadScrollPictures();
    InitBullets();
    int exitCode = 0;
    for (int32_t layout = 0; layout < LayoutCount; ++layout) {
        BackgroundLayout = layout;
        BackgroundOverlay = 0;
        ScrollPhaseX = 0;
        ScrollPhaseY = 0;
        ScreenClear();
        DrawBackground();
        DrawEveryBulletTile();
        char name[32];
        std::snprintf(name, sizeof name, "layout%02d.png", layout);
        const std::string file = (out / name).string();
        if (!HeadlessSaveScreenshot(file.c_str())) {
            std::fprintf(stderr, "trenova_bulletsheet: cannot write %s\n", file.c_str());
            exitCode = 1;
        }
    }
    ReleaseBulletPictures();
    ReleaseScrollPictures();
    SystemEnd();
    return exitCode;
}
