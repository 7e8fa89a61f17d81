// The pictures as the screen composes them: each drawn as the game draws it into the headless back
// buffer, then read back pixel by pixel. Frames keep clear of the texts and cursor bars drawn over
// them, captions keep clear of the screen's edge and of the icons drawn beside them, the HUD's labels
// match, the ship's death outshines the enemies' bursts and fills its square, a boss's death flashes
// without a glare, stacked pop-ups stay apart, and every enemy bullet reads on every ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/effects.h"
#include "engine/hud.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "screens/in_game.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"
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
    const Box labels[] = {{424, 62, 488, 78}, {424, 94, 480, 110}, {424, 112, 480, 128}};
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

// ---- What the player meets in play ---------------------------------------------------------------------

// Mean of the three channels over a box, 0 to 255: the brightness a glance takes in.
double MeanBrightness(Box b) {
    double sum = 0;
    for (int32_t y = b.top; y < b.bottom; ++y) {
        for (int32_t x = b.left; x < b.right; ++x) {
            const uint32_t p = HeadlessReadPixel(x, y);
            sum += double(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
        }
    }
    return sum / double((b.right - b.left) * (b.bottom - b.top));
}

constexpr Box Field = {0, 0, 416, 480};

// The screen's pixels brighter than `level` (luminance), or drawn at all when level is 0.
std::vector<bool> LitPixels(double level) {
    std::vector<bool> lit(640 * 480, false);
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            lit[y * 640 + x] = level == 0.0 ? (HeadlessReadPixel(x, y) & 0x00FFFFFF) != 0 : Luminance(x, y) > level;
        }
    }
    return lit;
}

// A whole in-game scene of mission 1, past its wipe-in, with nothing held.
class InPlayPicturesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ScreenSetDrawTarget(-2);
        DemoPlayback = 0;
        SpecialShip = 0;
        ChosenShip = 0;
        CarriedScore = 0;
        SaveData.messageWait = 0;
        CurrentStage = 1;
        InGameSetup();
        while (PlayState == PlayWipeIn) InGameFrame();
    }
    void TearDown() override {
        InGameTeardown();
        ScreenTest::TearDown();
    }
};

// The big boss deaths lay the flash over the whole field, at full strength 16 updates in: the field
// stays well short of white (under 190 of 255 on the mean) and still lights up far above the dark
// field it covers.
TEST_F(InPlayPicturesTest, ABossDeathFlashesWithoutAGlare) {
    PlayerShip.invincible = 1 << 20;
    InGameFrame();
    const double ground = MeanBrightness(Field);
    SpawnExplosion(7, 100, 120, 80);
    const EffectSlot* flash = nullptr;
    for (const EffectSlot& e : EffectPool) {
        if (e.active == 1 && e.kind == 7) flash = &e;
    }
    ASSERT_NE(flash, nullptr);
    double brightest = 0;
    int32_t brightestAt = -1;
    while (flash->timer < 31) {
        InGameFrame();
        const double mean = MeanBrightness(Field);
        if (flash->timer == 16) HarnessScreenshot("boss_death_flash_peak");
        if (mean > brightest) {
            brightest = mean;
            brightestAt = flash->timer;
        }
    }
    EXPECT_EQ(brightestAt, 16);
    EXPECT_LT(brightest, 190.0);
    EXPECT_GT(brightest, ground + 80.0);
}

// The ship's death as the field shows it, frame by frame through the 24 frames it is drawn: its blast
// lights most of its 96-pixel square from the first frame to the last, from edge to edge.
TEST_F(InPlayPicturesTest, TheShipsDeathFillsItsSquareToTheLastFrame) {
    PlayerShip.invincible = 0;
    PlayerShip.deathTimer = 61;
    PlayerShip.control = 0;
    PlayerShip.lives = 2;
    for (int32_t k = 0; k < 24; ++k) {
        InGameFrame();
        ASSERT_EQ(60 - PlayerShip.deathTimer, k);
        if (k % 4 == 0) HarnessScreenshot("ship_death_frame_" + std::to_string(k / 4));
        const int32_t cx = 2 * (static_cast<int32_t>(PlayerShip.x) - ViewX);
        const int32_t cy = 2 * static_cast<int32_t>(PlayerShip.y);
        int32_t lit = 0, left = 640, right = -1;
        for (int32_t y = cy - 48; y < cy + 48; ++y) {
            for (int32_t x = cx - 48; x < cx + 48; ++x) {
                if (y >= 480 || Luminance(x, y) < 0.5) continue;
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        SCOPED_TRACE(::testing::Message() << "death frame " << k);
        const int32_t rows = std::min(cy + 48, 480) - (cy - 48);
        EXPECT_GT(double(lit) / double(96 * rows), k < 12 ? 0.35 : 0.2);
        EXPECT_GE(right - left + 1, 84);
    }
}

// The 100% pop-ups in the air at two moments of the SUB GAME's first stage flown invincible with the
// shot held (the DrawPercent arguments of the live effects, in slot order, as the effects draw them).
// A label drawn later covers at most a fifth of the ink of a label drawn before it, so each of the
// stacked labels keeps its own shape, and each stays bright.
TEST_F(PicturesOnScreenTest, StackedFullPercentPopUpsKeepEachOthersShape) {
    LoadNumberPictures();
    struct Label {
        int32_t x, y;
    };
    const std::vector<std::vector<Label>> waves = {
        {{60, 21}, {75, -10}, {43, 56}, {50, 67}, {84, 8}},
        {{125, -2}, {59, 52}, {69, 2}, {96, 3}, {150, 17}, {145, 29}, {35, 32}},
    };
    for (size_t w = 0; w < waves.size(); ++w) {
        const std::vector<Label>& labels = waves[w];
        std::vector<std::vector<bool>> ink, drawn;
        for (const Label& l : labels) {
            ScreenClear();
            DrawPercent(l.x, l.y, 100);
            ink.push_back(LitPixels(0.3));
            drawn.push_back(LitPixels(0.0));
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            int32_t own = 0, covered = 0;
            for (int32_t p = 0; p < 640 * 480; ++p) {
                if (!ink[i][p] || p % 640 >= Field.right) continue;
                ++own;
                for (size_t j = i + 1; j < labels.size(); ++j) {
                    if (drawn[j][p]) {
                        ++covered;
                        break;
                    }
                }
            }
            if (own == 0) continue;
            SCOPED_TRACE(::testing::Message() << "wave " << w << ", label " << i);
            EXPECT_LT(double(covered) / double(own), 0.2);
            ScreenClear();
            DrawPercent(labels[i].x, labels[i].y, 100);
            EXPECT_GT(MaxLuminance(Field), 0.55);
        }
    }
}

// The second loop's stage label, "2-1" to "2-3": the dash lies as far from the digit before it as
// from the digit after it.
TEST_F(PicturesOnScreenTest, TheSecondLoopsStageLabelIsEvenlySpaced) {
    LoadNumberPictures();
    for (int32_t stage = 28; stage <= 30; ++stage) {
        SCOPED_TRACE(::testing::Message() << "stage " << stage);
        ScreenClear();
        DrawStageLabel(stage);
        HarnessScreenshot("stage_label_" + std::to_string(stage));
        std::vector<int32_t> starts, ends;
        bool inRun = false;
        for (int32_t x = 520; x < 620; ++x) {
            const bool lit = MaxLuminance({x, 16, x + 1, 48}) > 0.3;
            if (lit && !inRun) starts.push_back(x);
            if (!lit && inRun) ends.push_back(x);
            inRun = lit;
        }
        ASSERT_EQ(starts.size(), 3u);
        ASSERT_EQ(ends.size(), 3u);
        EXPECT_NEAR(starts[1] - ends[0], starts[2] - ends[1], 1);
    }
}

// With five lives and seven bombs the icons cover their rows from the right, the bombs' row from edge
// to edge; no pixel of the SCORE, LIFE and BOMB captions changes under them.
TEST_F(PicturesOnScreenTest, TheHudCaptionsReadWithEveryIconDrawn) {
    int32_t window = GraphicsLoadImage("picture/window.png", 0);
    InitPlayerShip(ShipTypeA, 5, 7);
    ScreenClear();
    GraphicsDrawScaledRotated(528, 240, 2.0, 0.0, window, 1, 0);
    const Box labels = {416, 56, 496, 160};
    const std::vector<bool> captions = LitPixels(0.5);
    int32_t captionPixels = 0;
    for (int32_t y = labels.top; y < labels.bottom; ++y) {
        for (int32_t x = labels.left; x < labels.right; ++x) captionPixels += captions[y * 640 + x] ? 1 : 0;
    }
    EXPECT_GT(captionPixels, 150);
    std::vector<uint32_t> alone;
    for (int32_t p = 0; p < 640 * 480; ++p) alone.push_back(HeadlessReadPixel(p % 640, p / 640));
    for (int32_t type : {ShipTypeA, ShipTypeB}) {
        SCOPED_TRACE(::testing::Message() << "ship type " << type);
        PlayerShip.type = type;
        ScreenClear();
        GraphicsDrawScaledRotated(528, 240, 2.0, 0.0, window, 1, 0);
        DrawStock();
        HarnessScreenshot(type == ShipTypeA ? "hud_seven_bombs_a" : "hud_seven_bombs_b");
        int32_t changed = 0;
        for (int32_t y = labels.top; y < labels.bottom; ++y) {
            for (int32_t x = labels.left; x < labels.right; ++x) {
                const int32_t p = y * 640 + x;
                if (captions[p] && HeadlessReadPixel(x, y) != alone[p]) ++changed;
            }
        }
        EXPECT_EQ(changed, 0);
    }
    ReleasePlayerPictures();
    GraphicsDeleteHandle(window, 0);
}

// The MESSAGE WAIT hint along the field's bottom edge keeps clear of the ship at its start, options
// included, for both ships and both frames of the options.
TEST_F(PicturesOnScreenTest, TheMessageWaitHintKeepsClearOfTheShipAtItsStart) {
    int32_t pause[7];
    GraphicsLoadImageTiles("picture/pause1.png", 7, 1, 7, 96, 16, pause, 0);
    ScreenClear();
    GraphicsDrawScaledRotated(328, 464, 2.0, 0.0, pause[6], 1, 0);
    const std::vector<bool> hint = LitPixels(0.0);
    EXPECT_GT(MaxLuminance({232, 448, 424, 480}), 0.7);
    for (int32_t type : {ShipTypeA, ShipTypeB}) {
        InitPlayerShip(type, 3, 3);
        for (int32_t bitAnim : {0, 12}) {
            SCOPED_TRACE(::testing::Message() << "ship type " << type << ", option frame " << bitAnim);
            PlayerShip.x = ShipStartX;
            PlayerShip.y = ShipStartY;
            PlayerShip.bitAnim = bitAnim;
            ViewX = 16;
            ScreenClear();
            DrawPlayerShip();
            const std::vector<bool> ship = LitPixels(0.0);
            GraphicsDrawScaledRotated(328, 464, 2.0, 0.0, pause[6], 1, 0);
            HarnessScreenshot("message_wait_hint_ship_" + std::to_string(type) + "_" + std::to_string(bitAnim));
            int32_t shared = 0;
            for (int32_t p = 0; p < 640 * 480; ++p) shared += ship[p] && hint[p] ? 1 : 0;
            EXPECT_EQ(shared, 0);
        }
        ReleasePlayerPictures();
    }
    for (int32_t h : pause) GraphicsDeleteHandle(h, 0);
}

// The MESSAGE WAIT hint ends as far short of the HUD's border (the frame picture's bright line at the
// field's right edge) as SCORE, LIFE and BOMB begin beyond it: its last letter never touches it.
TEST_F(PicturesOnScreenTest, TheMessageWaitHintKeepsTheHudLabelsMarginFromTheBorder) {
    int32_t pause[7];
    GraphicsLoadImageTiles("picture/pause1.png", 7, 1, 7, 96, 16, pause, 0);
    int32_t window = GraphicsLoadImage("picture/window.png", 0);
    auto bright = [](int32_t x, int32_t y) { return Brightest(HeadlessReadPixel(x, y)) > 128; };
    ScreenClear();
    GraphicsDrawScaledRotated(328, 464, 2.0, 0.0, pause[6], 1, 0);
    int32_t hintRight = 0;
    for (int32_t y = 448; y < 480; ++y) {
        for (int32_t x = 232; x < 424; ++x) {
            if (bright(x, y)) hintRight = std::max(hintRight, x);
        }
    }
    ScreenClear();
    GraphicsDrawScaledRotated(528, 240, 2.0, 0.0, window, 1, 0);
    // The border's bright line, on the hint's rows and on the labels' rows alike.
    auto borderAt = [&](int32_t y, int32_t& left, int32_t& right) {
        left = 400;
        while (left < 430 && !bright(left, y)) ++left;
        right = left;
        while (right + 1 < 440 && bright(right + 1, y)) ++right;
    };
    int32_t hintBorderLeft = 0, hintBorderRight = 0;
    borderAt(456, hintBorderLeft, hintBorderRight);
    ASSERT_LT(hintBorderLeft, 430);
    ASSERT_GT(hintRight, 0);
    // SCORE, LIFE and BOMB (y 62..78, 94..110, 112..128): the first ink of each beyond the line.
    int32_t labelGap = 640;
    for (int32_t top : {62, 94, 112}) {
        int32_t gap = 640;
        for (int32_t y = top; y < top + 16; ++y) {
            int32_t left = 0, right = 0;
            borderAt(y, left, right);
            int32_t ink = right + 1;
            while (ink < 480 && !bright(ink, y)) ++ink;
            if (ink < 480) gap = std::min(gap, ink - right - 1);
        }
        ASSERT_LT(gap, 640) << "label at y " << top;
        labelGap = std::min(labelGap, gap);
    }
    EXPECT_GE(labelGap, 3);
    EXPECT_GE(hintBorderLeft - hintRight - 1, labelGap)
        << "hint ends at x " << hintRight << ", the border starts at " << hintBorderLeft;
    GraphicsDeleteHandle(window, 0);
    for (int32_t h : pause) GraphicsDeleteHandle(h, 0);
}

// Drawn at (320, 160), the player select's arrow reaches further towards its own ship than away from
// it, and its head, the widest part across the line to the ship, lies on the ship's side.
TEST_F(PicturesOnScreenTest, ThePlayerSelectArrowsPointAtTheirShips) {
    int32_t arrows[2];
    GraphicsLoadImageTiles("picture/playerSelectArrow.png", 2, 2, 1, 32, 32, arrows, 0);
    struct ArrowCase {
        int32_t tile;
        double shipX, shipY;
    };
    const ArrowCase cases[] = {{0, 142, 186}, {1, 496, 128}};
    for (const ArrowCase& a : cases) {
        SCOPED_TRACE(::testing::Message() << "arrow " << a.tile);
        ScreenClear();
        GraphicsDrawScaledRotated(320, 160, 2.0, 0.0, arrows[a.tile], 1, 0);
        const double length = std::hypot(a.shipX - 320, a.shipY - 160);
        const double ux = (a.shipX - 320) / length, uy = (a.shipY - 160) / length;
        double ahead = 0, behind = 0;
        double lowest[64], highest[64];
        std::fill(std::begin(lowest), std::end(lowest), 1e9);
        std::fill(std::begin(highest), std::end(highest), -1e9);
        for (int32_t y = 128; y < 192; ++y) {
            for (int32_t x = 288; x < 352; ++x) {
                if (Luminance(x, y) < 0.3) continue;
                const double dx = x + 0.5 - 320, dy = y + 0.5 - 160;
                const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
                ahead = std::max(ahead, along);
                behind = std::max(behind, -along);
                const int32_t bin = std::clamp(static_cast<int32_t>(std::floor(along / 2)) + 32, 0, 63);
                lowest[bin] = std::min(lowest[bin], across);
                highest[bin] = std::max(highest[bin], across);
            }
        }
        EXPECT_GT(ahead, behind + 4);
        int32_t widest = 0;
        for (int32_t bin = 0; bin < 64; ++bin) {
            if (highest[bin] - lowest[bin] > highest[widest] - lowest[widest]) widest = bin;
        }
        EXPECT_GT(2 * (widest - 32), 0);
    }
    for (int32_t h : arrows) GraphicsDeleteHandle(h, 0);
}

// The Octroopers test pilot is a face of his own, not the trainee's recoloured: their two portraits,
// drawn as the talk window draws them, are less alike in light and shade than the most alike two of
// the other speakers (a recoloured face keeps its light and shade almost to the pixel).
TEST_F(PicturesOnScreenTest, TheTestPilotIsNotTheTraineeRecoloured) {
    int32_t faces[48];
    GraphicsLoadImageTiles("picture/face.png", 48, 8, 6, 48, 48, faces, 0);
    auto shade = [&](int32_t tile) {
        ScreenClear();
        GraphicsDrawScaledRotated(200, 200, 2.0, 0.0, faces[tile], 1, 0);
        std::vector<double> v;
        for (int32_t y = 152; y < 248; ++y) {
            for (int32_t x = 152; x < 248; ++x) v.push_back(Luminance(x, y));
        }
        return v;
    };
    auto likeness = [&](int32_t a, int32_t b) {
        const std::vector<double> p = shade(a), q = shade(b);
        double mp = 0, mq = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            mp += p[i];
            mq += q[i];
        }
        mp /= double(p.size());
        mq /= double(q.size());
        double pq = 0, pp = 0, qq = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            pq += (p[i] - mp) * (q[i] - mq);
            pp += (p[i] - mp) * (p[i] - mp);
            qq += (q[i] - mq) * (q[i] - mq);
        }
        return pq / std::sqrt(pp * qq);
    };
    // The first face of each speaker but the test pilot.
    const int32_t others[] = {4, 8, 12, 16, 20, 24, 26, 28, 34, 37, 42};
    double nearest = 0;
    for (size_t a = 0; a < std::size(others); ++a) {
        for (size_t b = a + 1; b < std::size(others); ++b) nearest = std::max(nearest, likeness(others[a], others[b]));
    }
    EXPECT_LT(likeness(32, 42), nearest);
    EXPECT_LT(likeness(33, 42), nearest);
    for (int32_t h : faces) GraphicsDeleteHandle(h, 0);
}

}  // namespace
