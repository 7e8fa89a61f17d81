// HUD numbers from picture tiles and the stock icons.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/hud.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

// Keeps the file and scale as well, because the HUD draws from more than one picture and at two
// scales.
struct PlacedTile {
    std::string file;
    int32_t tile;
    int32_t x, y;
    double scale;
    bool operator==(const PlacedTile&) const = default;
};

void PrintTo(const PlacedTile& t, std::ostream* os) {
    *os << "{" << t.file << " " << t.tile << " at " << t.x << ", " << t.y << " x" << t.scale << "}";
}

// Only the rotation is checked here; file, tile, position and scale are compared in each test.
std::vector<PlacedTile> DrawnTiles() {
    std::vector<PlacedTile> tiles;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        EXPECT_EQ(call.angle, 0.0);
        tiles.push_back({call.file, call.tile, call.x, call.y, call.scale});
    }
    return tiles;
}

// A number tile at scale 2.
PlacedTile N(int32_t tile, int32_t x, int32_t y) { return {"picture/number.png", tile, x, y, 2.0}; }
// A number tile at scale 4, used by the full 100% readout.
PlacedTile Large(int32_t tile, int32_t x, int32_t y) { return {"picture/number.png", tile, x, y, 4.0}; }

class Hud : public HarnessTest {
protected:
    // The records are not cleared after loading, so the first test sees exactly this one image
    // load.
    void SetUp() override {
        HarnessTest::SetUp();
        LoadNumberPictures();
    }
};

// The number picture is 12 tiles of 8 by 16 pixels in one row. Tiles 0 to 9 are used as digits,
// tile 10 by DrawDashes and tile 11 after the digits of DrawPercent.
TEST_F(Hud, NumberPicturesAreTwelveTilesInOneRow) {
    ASSERT_EQ(HeadlessImageLoads().size(), 1u);
    const HeadlessImageLoad& load = HeadlessImageLoads()[0];
    EXPECT_EQ(load.file, "picture/number.png");
    EXPECT_EQ(load.count, 12);
    EXPECT_EQ(load.columns, 12);
    EXPECT_EQ(load.rows, 1);
    EXPECT_EQ(load.tileW, 8);
    EXPECT_EQ(load.tileH, 16);
}

// DrawNumber(316, 40) puts the units digit at the doubled position (632, 80). Each higher digit
// goes 16 pixels further left. INT_MAX is capped to 2000000000, whose leading 2 lands at 632 - 9 *
// 16 = 488.
TEST_F(Hud, DrawNumberGrowsLeftFromTheUnitsDigit) {
    struct Case {
        int32_t value;
        std::vector<PlacedTile> tiles;
    };
    const Case cases[] = {
        {0, {N(0, 632, 80)}},
        {7, {N(7, 632, 80)}},
        {10, {N(0, 632, 80), N(1, 616, 80)}},
        {1234567,
         {N(7, 632, 80), N(6, 616, 80), N(5, 600, 80), N(4, 584, 80), N(3, 568, 80), N(2, 552, 80),
          N(1, 536, 80)}},
        // The counter stops at 2000000000.
        {INT_MAX,
         {N(0, 632, 80), N(0, 616, 80), N(0, 600, 80), N(0, 584, 80), N(0, 568, 80), N(0, 552, 80),
          N(0, 536, 80), N(0, 520, 80), N(0, 504, 80), N(2, 488, 80)}},
        {1999999999,
         {N(9, 632, 80), N(9, 616, 80), N(9, 600, 80), N(9, 584, 80), N(9, 568, 80), N(9, 552, 80),
          N(9, 536, 80), N(9, 520, 80), N(9, 504, 80), N(1, 488, 80)}},
        // A damaged save's negative best reads 0.
        {-1, {N(0, 632, 80)}},
        {INT_MIN, {N(0, 632, 80)}},
    };
    for (const Case& c : cases) {
        HeadlessClearRecords();
        DrawNumber(316, 40, c.value);
        EXPECT_EQ(DrawnTiles(), c.tiles) << "value " << c.value;
    }
}

// The count is clamped to the range 1 to 6, so -3 still draws one dash. The dashes start at the
// doubled x of 200 and step 16 pixels left on y 20.
TEST_F(Hud, DrawDashesDrawsOneToSix) {
    struct Case {
        int32_t count;
        int32_t dashes;
    };
    const Case cases[] = {{-3, 1}, {0, 1}, {1, 1}, {4, 4}, {6, 6}, {7, 6}, {INT_MAX, 6}};
    for (const Case& c : cases) {
        HeadlessClearRecords();
        DrawDashes(100, 10, c.count);
        std::vector<PlacedTile> expected;
        for (int32_t i = 0; i < c.dashes; ++i) expected.push_back(N(10, 200 - 16 * i, 20));
        EXPECT_EQ(DrawnTiles(), expected) << "count " << c.count;
    }
}

// Below 100, the digits and then tile 11 are drawn at scale 2. One digit starts at x 192, and two
// digits start 8 pixels further left at 184. A negative value reads 0. From 100 up, "100" and tile
// 11 are drawn at scale 4 with a 32-pixel step from x 152.
TEST_F(Hud, DrawPercentSmallAndFull) {
    struct Case {
        int32_t value;
        std::vector<PlacedTile> tiles;
    };
    const std::vector<PlacedTile> full = {Large(1, 152, 100), Large(0, 184, 100), Large(0, 216, 100),
                                          Large(11, 248, 100)};
    const Case cases[] = {
        {5, {N(5, 192, 100), N(11, 208, 100)}},
        {0, {N(0, 192, 100), N(11, 208, 100)}},
        {-4, {N(0, 192, 100), N(11, 208, 100)}},
        {42, {N(4, 184, 100), N(2, 200, 100), N(11, 216, 100)}},
        {99, {N(9, 184, 100), N(9, 200, 100), N(11, 216, 100)}},
        {100, full},
        {150, full},
        {INT_MAX, full},
    };
    for (const Case& c : cases) {
        HeadlessClearRecords();
        DrawPercent(100, 50, c.value);
        EXPECT_EQ(DrawnTiles(), c.tiles) << "value " << c.value;
    }
}

// InitPlayerShip runs first so that the stock picture is available, and ReleasePlayerPictures
// frees it at the end. Each case writes the lives and bombs straight into PlayerShip. Lives are
// capped at 5 icons and bombs at 7, and negative counts draw nothing.
TEST_F(Hud, DrawStockShowsAtMostFiveLivesAndSevenBombs) {
    InitPlayerShip(ShipTypeA, 0, 0);
    struct Case {
        int32_t type, lives, bombs;
        int32_t lifeIcons, bombIcons;
    };
    const Case cases[] = {
        {ShipTypeA, 3, 3, 3, 3}, {ShipTypeB, 2, 1, 2, 1}, {ShipTypeA, 6, 9, 5, 7},
        {ShipTypeB, 0, 0, 0, 0}, {ShipTypeA, -2, -1, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerShip.type = c.type;
        PlayerShip.lives = c.lives;
        PlayerShip.bombs = c.bombs;
        HeadlessClearRecords();
        DrawStock();
        std::vector<PlacedTile> expected;
        // Ship A uses stock tile 1 and ship B tile 2. Bombs use tile 0, one row lower, and both
        // rows go right to left from x 624 in 32-pixel steps.
        const int32_t lifeTile = c.type == ShipTypeA ? 1 : 2;
        for (int32_t i = 0; i < c.lifeIcons; ++i) expected.push_back({"picture/stock.png", lifeTile, 624 - 32 * i, 112, 2.0});
        for (int32_t i = 0; i < c.bombIcons; ++i) expected.push_back({"picture/stock.png", 0, 624 - 32 * i, 144, 2.0});
        EXPECT_EQ(DrawnTiles(), expected) << "type " << c.type << " lives " << c.lives << " bombs " << c.bombs;
    }
    ReleasePlayerPictures();
}

}  // namespace
