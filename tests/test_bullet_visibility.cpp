// Every enemy bullet reads on every ground: drawn as the game draws them over each of the 24 ground
// layouts, a bullet's centre is near white and stands well above the ground around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/headless.h"
#include "tests/harness/harness.h"
#include "tools/bulletsheet/bullet_sheet.h"

namespace {

double Channel(uint32_t pixel, int32_t shift) {
    double c = double((pixel >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of a back-buffer pixel, 0 black to 1 white.
double Luminance(int32_t x, int32_t y) {
    uint32_t p = HeadlessReadPixel(x, y);
    return 0.2126 * Channel(p, 16) + 0.7152 * Channel(p, 8) + 0.0722 * Channel(p, 0);
}

// The mean luminance of the 32 x 32 screen pixels a tile centred on (x, y) covers.
double MeanLuminance(int32_t x, int32_t y) {
    double sum = 0;
    for (int32_t dy = -16; dy < 16; ++dy) {
        for (int32_t dx = -16; dx < 16; ++dx) sum += Luminance(x + dx, y + dy);
    }
    return sum / 1024.0;
}

class BulletVisibilityTest : public HarnessTest {};

TEST_F(BulletVisibilityTest, EveryLiveBulletTileOutshinesEveryGround) {
    LoadScrollPictures();
    InitBullets();
    ScreenSetDrawTarget(-2);
    for (int32_t layout = 0; layout < GroundLayoutCount; ++layout) {
        DrawGroundAtRest(layout);
        double ground[BulletPictureCount] = {};
        for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
            ground[tile] = MeanLuminance(BulletSheetX(tile), BulletSheetY(tile));
        }
        DrawEveryBulletTile();
        for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
            if (!LiveBulletTile(tile)) continue;
            SCOPED_TRACE(::testing::Message() << "layout " << layout << ", bullet tile " << tile);
            // The grounds stay dark, and the bullet's heart is near white: at least 4.5 times the
            // ground's light (the contrast asked of text).
            EXPECT_LT(ground[tile], 0.06);
            const double centre = Luminance(BulletSheetX(tile), BulletSheetY(tile));
            EXPECT_GT(centre, 0.7);
            EXPECT_GT((centre + 0.05) / (ground[tile] + 0.05), 4.5);
        }
    }
    ReleaseBulletPictures();
    ReleaseScrollPictures();
}

}  // namespace
