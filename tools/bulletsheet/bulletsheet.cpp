// trenova_bulletsheet <folder>: draws every tile of "picture/bullet.png" over each of the 24 ground
// layouts as the game draws them and saves one screenshot a layout as <folder>/layout00.png to
// layout23.png: the field is the left 416 x 480 pixels. Lay them out with
// `assetgen --montage sheet.png 6 416 480 <folder>/*.png` to check at a glance that every bullet
// reads on every ground.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/system.h"
#include "tools/bulletsheet/bullet_sheet.h"

namespace fs = std::filesystem;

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
    for (int32_t layout = 0; layout < GroundLayoutCount; ++layout) {
        DrawGroundAtRest(layout);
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
