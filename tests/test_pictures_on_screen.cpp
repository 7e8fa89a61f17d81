// The pictures as the screen composes them: each drawn as the game draws it into the headless back
// buffer, then read back pixel by pixel. Frames keep clear of the texts and cursor bars drawn over
// them, captions keep clear of the screen's edge, the HUD's labels match, the ship's death outshines
// the enemies' bursts, and every enemy bullet reads on every ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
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

// A screen rectangle, left and top included, right and bottom not.
struct Box {
    int32_t left, top, right, bottom;
};

double MaxLuminance(Box b) {
    double most = 0;
    for (int32_t y = b.top; y < b.bottom; ++y) {
        for (int32_t x = b.left; x < b.right; ++x) most = std::max(most, Luminance(x, y));
    }
    return most;
}

double SumLuminance(Box b) {
    double sum = 0;
    for (int32_t y = b.top; y < b.bottom; ++y) {
        for (int32_t x = b.left; x < b.right; ++x) sum += Luminance(x, y);
    }
    return sum;
}

// A tile of w x h drawn unscaled with its top-left pixel at (left, top) on a black screen.
void DrawAlone(int32_t handle, int32_t left, int32_t top, int32_t w, int32_t h) {
    ScreenClear();
    GraphicsDrawScaledRotated(left + w / 2, top + h / 2, 1.0, 0.0, handle, 1, 0);
}

class PicturesOnScreenTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        ScreenSetDrawTarget(-2);
    }
};

// Where the mission select draws its cursor bars and two-digit numbers over its frame picture, the
// picture holds only its dark panels: rows 0 to 2 put the bar's caps at x 64..96 and 384..416, the
// mission rows their bar (and "17" to "24") at x 64..576, y 162..416, RETURN its caps at x 48..80 and
// 176..208.
TEST_F(PicturesOnScreenTest, TheMissionSelectFrameLeavesTheCursorBarsAndNumbersClear) {
    int32_t picture = GraphicsLoadImage("picture/stageselect.png", 0);
    ScreenClear();
    GraphicsDrawScaledRotated(320, 240, 2.0, 0.0, picture, 1, 0);
    const Box clear[] = {
        {64, 34, 96, 128}, {384, 34, 416, 128}, {64, 162, 576, 416}, {48, 434, 80, 464}, {176, 434, 208, 464},
    };
    for (const Box& b : clear) {
        SCOPED_TRACE(::testing::Message() << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom);
        EXPECT_LT(MaxLuminance(b), 0.05);
    }
    // The frames are there, just outside: the list's left and right edges.
    EXPECT_GT(MaxLuminance({52, 250, 60, 260}), 0.3);
    EXPECT_GT(MaxLuminance({578, 250, 586, 260}), 0.3);
    GraphicsDeleteHandle(picture, 0);
}

// The sub-menu's window covers the mission select from y 112 (the lower half of the ship icons' and
// ship arrows' tiles), and the briefing face ends at x 624 (the middle column of the right arrow's
// tile): the icons and arrows are drawn in what stays in sight.
TEST_F(PicturesOnScreenTest, TheShipIconsAndArrowsKeepToWhatTheSubMenuAndTheFaceLeaveInSight) {
    int32_t icons[4], tiles[24];
    GraphicsLoadImageTiles("picture/simtype.png", 4, 4, 1, 32, 32, icons, 0);
    GraphicsLoadImageTiles("picture/stageselecttile.png", 24, 8, 3, 16, 16, tiles, 0);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "ship icon " << i);
        DrawAlone(icons[i], 100, 100, 32, 32);
        EXPECT_GT(MaxLuminance({100, 100, 132, 116}), 0.1);
        EXPECT_EQ(MaxLuminance({100, 116, 132, 132}), 0.0);
    }
    struct ArrowCase {
        int32_t tile;
        Box hidden, shown;  // in the tile drawn at (100, 100)
    };
    const ArrowCase arrows[] = {
        {5, {100, 100, 108, 116}, {108, 100, 116, 108}},  // left arrow: its left half is free
        {6, {108, 100, 116, 116}, {100, 100, 108, 108}},  // right arrow: its right half is free
    };
    for (const ArrowCase& a : arrows) {
        SCOPED_TRACE(::testing::Message() << "arrow tile " << a.tile);
        DrawAlone(tiles[a.tile], 100, 100, 16, 16);
        EXPECT_GT(MaxLuminance(a.shown), 0.3);
        EXPECT_EQ(MaxLuminance(a.hidden), 0.0);
        EXPECT_EQ(MaxLuminance({100, 108, 116, 116}), 0.0);
    }
    for (int32_t h : icons) GraphicsDeleteHandle(h, 0);
    for (int32_t h : tiles) GraphicsDeleteHandle(h, 0);
}

// The hint pictures lie at the very top of the screen: each starts a row down and its caption's
// white letters begin four rows down.
TEST_F(PicturesOnScreenTest, HintCaptionsKeepClearOfTheScreensTop) {
    int32_t hints[40];
    GraphicsLoadImageTiles("picture/hint.png", 40, 5, 8, 112, 80, hints, 0);
    for (int32_t i = 0; i < 37; ++i) {
        SCOPED_TRACE(::testing::Message() << "hint " << i);
        DrawAlone(hints[i], 100, 100, 112, 80);
        EXPECT_EQ(MaxLuminance({100, 100, 212, 101}), 0.0);
        EXPECT_LT(MaxLuminance({102, 101, 210, 104}), 0.8);
        EXPECT_GT(MaxLuminance({102, 104, 210, 116}), 0.8);
    }
    for (int32_t h : hints) GraphicsDeleteHandle(h, 0);
}

// The frame right of the field as the game draws it: the face monitor's frame ends above the
// "DEMO PLAY" caption's band (x 488..632, y 452..480), and SCORE, LIFE and BOMB are alike.
TEST_F(PicturesOnScreenTest, TheFrameRightOfTheFieldLeavesTheDemoCaptionClearAndMatchesItsLabels) {
    int32_t window = GraphicsLoadImage("picture/window.png", 0);
    ScreenClear();
    GraphicsDrawScaledRotated(528, 240, 2.0, 0.0, window, 1, 0);
    EXPECT_LT(MaxLuminance({488, 452, 632, 480}), 0.1);
    // The monitor's frame is there, beside the face.
    EXPECT_GT(MaxLuminance({500, 380, 512, 390}), 0.3);
    const Box labels[] = {{424, 62, 488, 78}, {424, 106, 480, 122}, {424, 138, 480, 154}};
    double brightest[3];
    for (int32_t k = 0; k < 3; ++k) brightest[k] = MaxLuminance(labels[k]);
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "label " << k);
        EXPECT_GT(brightest[k], 0.7);
        EXPECT_NEAR(brightest[k], brightest[0], 0.02);
    }
    GraphicsDeleteHandle(window, 0);
}

// The ship's death gives off more light, at its brightest frame, than any frame of the small or the
// medium explosion (all drawn at the same scale).
TEST_F(PicturesOnScreenTest, TheShipsDeathOutshinesTheEnemiesBursts) {
    int32_t death[6], small[6], medium[7];
    GraphicsLoadImageTiles("picture/selfbomb.png", 6, 6, 1, 48, 48, death, 0);
    GraphicsLoadImageTiles("picture/explosions.png", 6, 6, 1, 48, 48, small, 0);
    GraphicsLoadImageTiles("picture/explosionm.png", 7, 7, 1, 112, 80, medium, 0);
    auto brightest = [](const int32_t* tiles, int32_t count, int32_t w, int32_t h) {
        double most = 0;
        for (int32_t i = 0; i < count; ++i) {
            DrawAlone(tiles[i], 100, 100, w, h);
            most = std::max(most, SumLuminance({100, 100, 100 + w, 100 + h}));
        }
        return most;
    };
    const double deathLight = brightest(death, 6, 48, 48);
    EXPECT_GT(deathLight, 2.0 * brightest(small, 6, 48, 48));
    EXPECT_GT(deathLight, 1.2 * brightest(medium, 7, 112, 80));
    for (int32_t h : death) GraphicsDeleteHandle(h, 0);
    for (int32_t h : small) GraphicsDeleteHandle(h, 0);
    for (int32_t h : medium) GraphicsDeleteHandle(h, 0);
}

// The result's line pieces carry their line on the tile's outer edge (1 left, 2 right, 3 top,
// 4 bottom), so every line the screen draws lies on the RESULT panel's cell boundaries.
TEST_F(PicturesOnScreenTest, TheResultLinesLieOnTheirTilesOuterEdges) {
    int32_t tiles[25];
    GraphicsLoadImageTiles("picture/result.png", 25, 5, 5, 16, 16, tiles, 0);
    struct LineCase {
        int32_t tile;
        Box line, free;  // in the tile drawn at (100, 100)
    };
    const LineCase lines[] = {
        {1, {100, 100, 101, 116}, {103, 100, 116, 116}},
        {2, {115, 100, 116, 116}, {100, 100, 113, 116}},
        {3, {100, 100, 116, 101}, {100, 103, 116, 116}},
        {4, {100, 115, 116, 116}, {100, 100, 116, 113}},
    };
    for (const LineCase& l : lines) {
        SCOPED_TRACE(::testing::Message() << "line tile " << l.tile);
        DrawAlone(tiles[l.tile], 100, 100, 16, 16);
        EXPECT_GT(MaxLuminance(l.line), 0.4);
        EXPECT_EQ(MaxLuminance(l.free), 0.0);
    }
    for (int32_t h : tiles) GraphicsDeleteHandle(h, 0);
}

TEST_F(PicturesOnScreenTest, EveryLiveBulletTileOutshinesEveryGround) {
    LoadScrollPictures();
    InitBullets();
    for (int32_t layout = 0; layout < GroundLayoutCount; ++layout) {
        DrawGroundAtRest(layout);
        double ground[BulletPictureCount] = {};
        for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
            const int32_t x = BulletSheetX(tile), y = BulletSheetY(tile);
            ground[tile] = SumLuminance({x - 16, y - 16, x + 16, y + 16}) / 1024.0;
        }
        DrawEveryBulletTile();
        for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
            if (!LiveBulletTile(tile)) continue;
            SCOPED_TRACE(::testing::Message() << "layout " << layout << ", bullet tile " << tile);
            // The grounds stay dark, and the bullet's heart is near white: at least 4.5 times the
            // ground's mean light (the contrast asked of text).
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
