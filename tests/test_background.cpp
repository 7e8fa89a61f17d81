// The scrolling ground: phase wrapping, the layouts' forms, which phases each ignores, the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/background.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

// One drawn tile in field units.
struct Tile {
    // Index of the picture within ScrollPictures, found by its handle in Draw, so an expected tile
    // can be written as a number.
    int32_t tile;
    // Field units: Draw halves the screen position (the pictures are drawn at scale 2) and adds
    // BackgroundViewX back.
    int32_t x, y;
    // 255 for a draw with blend mode 0, else the call's blend value, so an unblended tile and one
    // blended at 255 compare equal.
    int32_t blend;
    // The defaulted comparison lets EXPECT_EQ compare whole tiles and whole vectors of them, order
    // included.
    bool operator==(const Tile&) const = default;
};

// Each test starts from the same globals: the scroll pictures loaded, the view at X 16, no overlay
// and both speeds at zero, so that only the phases a test sets move anything.
class BackgroundTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadScrollPictures();
        BackgroundViewX = 16;
        BackgroundOverlay = 0;
        HorizontalScrollSpeed = 0.0;
        VerticalScrollSpeed = 0.0;
    }
    void TearDown() override {
        ReleaseScrollPictures();
    }

    // Sets the layout and both phases, clears the headless record, draws once and turns every
    // recorded call back into a field tile, in drawing order. Worked example: a call at screen X
    // -42 gives -42 / 2 + 16 = -5, the first fill tile at phase 3.7.
    static std::vector<Tile> Draw(int32_t layout, double phaseX, double phaseY) {
        BackgroundLayout = layout;
        ScrollPhaseX = phaseX;
        ScrollPhaseY = phaseY;
        HeadlessClearRecords();
        DrawBackground();
        std::vector<Tile> tiles;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            // A handle that is not a scroll picture makes find return the end pointer, which fails
            // the next check instead of producing a made-up index.
            const int32_t* found = std::find(ScrollPictures, ScrollPictures + ScrollPictureCount, call.handle);
            EXPECT_NE(found, ScrollPictures + ScrollPictureCount);
            EXPECT_EQ(call.scale, 2.0);
            tiles.push_back({static_cast<int32_t>(found - ScrollPictures), call.x / 2 + BackgroundViewX, call.y / 2,
                             call.blendMode == 0 ? 255 : call.blendValue});
        }
        return tiles;
    }

    // The tile of each column, by the column's X, checking every column draws a single tile.
    static std::map<int32_t, int32_t> ColumnTiles(const std::vector<Tile>& tiles) {
        // Keyed by X, so the map also hands the columns back left to right; emplace keeps the
        // first tile of a column, and any later tile that differs is reported.
        std::map<int32_t, int32_t> columns;
        for (const Tile& t : tiles) {
            auto [it, inserted] = columns.emplace(t.x, t.tile);
            EXPECT_EQ(it->second, t.tile) << "column " << t.x;
        }
        return columns;
    }
};

// The cases show the wrap: a sum above 16 loses 16 (14 + 4 gives 2), one below 0 gains 16 (3 - 4
// gives 15), and sums of exactly 0 or 16 are kept as they are.
TEST_F(BackgroundTest, PhasesWrapIntoZeroToSixteenOnceAFrame) {
    struct Case {
        double phase, speed, wrapped;
    };
    for (const Case c : {Case{15.5, 1.0, 0.5}, Case{15.0, 1.0, 16.0}, Case{16.0, 0.0, 16.0}, Case{0.5, -1.0, 15.5},
                         Case{0.0, 0.0, 0.0}, Case{3.0, -4.0, 15.0}, Case{14.0, 4.0, 2.0}}) {
        ScrollPhaseX = c.phase;
        ScrollPhaseY = c.phase;
        HorizontalScrollSpeed = c.speed;
        // Y moves the opposite way from X; only X is checked here.
        VerticalScrollSpeed = -c.speed;
        AdvanceScrollPhases();
        EXPECT_EQ(ScrollPhaseX, c.wrapped) << c.phase << " + " << c.speed;
    }
    ScrollPhaseX = 0.2;
    HorizontalScrollSpeed = -0.7092;
    AdvanceScrollPhases();
    // Double comparison with tolerance, since 0.2 - 0.7092 + 16 is not exact in binary.
    EXPECT_DOUBLE_EQ(ScrollPhaseX, 0.2 - 0.7092 + 16.0);
}

// Fill layouts draw 17 x 17 copies of one tile, with only the whole part of each phase shifting
// them: at 3.7 and 5.2 the first tile sits at (-5, -11), the last 16 tiles of 16 further on.
TEST_F(BackgroundTest, FillsCoverTheFieldAndScrollBothWays) {
    struct Case {
        int32_t layout, tile;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{13, 33}, Case{14, 34}, Case{15, 39}, Case{16, 40}}) {
        const std::vector<Tile> tiles = Draw(c.layout, 3.7, 5.2);
        ASSERT_EQ(tiles.size(), 17u * 17u);
        EXPECT_EQ(tiles.front(), (Tile{c.tile, -8 + 3, -16 + 5, 255}));
        EXPECT_EQ(tiles.back(), (Tile{c.tile, 16 * 16 - 8 + 3, 16 * 16 - 16 + 5, 255}));
    }
}

// Drawing at X phase 9.0 and Y 7.9 must match X 0.0 and Y 7.0: the sideways phase is ignored and
// the fraction of the downward one dropped.
TEST_F(BackgroundTest, ColumnLayoutsScrollDownAndIgnoreTheSidewaysPhase) {
    struct Case {
        int32_t layout;
        std::vector<int32_t> columns;
    };
    const Case cases[] = {
        {4, {4, 4, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 6, 4, 4, 4}},
        {6, {3, 3, 8, 12, 12, 14, 1, 1, 1, 1, 13, 13, 7, 3, 3}},
        {9, std::vector<int32_t>(15, 24)},
        {12, {35, 35, 36, 38, 38, 38, 38, 38, 38, 38, 38, 38, 37, 35, 35, 35}},
        {17, {3, 42, 3, 11, 3, 3, 3, 41, 3, 3, 3, 11, 3, 42, 3}},
        {19, {50, 50, 49, 3, 3, 3, 3, 9, 3, 3, 3, 3, 49, 50, 50}},
        {21, {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58}},
        {23, {57, 58, 57, 58, 65, 3, 3, 3, 3, 3, 66, 55, 56, 55, 56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::vector<Tile> tiles = Draw(c.layout, 9.0, 7.9);
        EXPECT_EQ(tiles, Draw(c.layout, 0.0, 7.0));
        // Each column draws its 17 rows one after another, which is why tiles[16] is the bottom of
        // the first column.
        ASSERT_EQ(tiles.size(), c.columns.size() * 17);
        std::vector<int32_t> columns;
        for (const auto& [x, tile] : ColumnTiles(tiles)) {
            EXPECT_EQ(x, 16 * static_cast<int32_t>(columns.size()) + 8);
            columns.push_back(tile);
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(tiles.front().y, -16 + 7);
        EXPECT_EQ(tiles[16].y, 16 * 16 - 16 + 7);
    }
}

// The expected count is 15 columns of 17 plus 2 overlay columns of 17; y == -14 picks the top row
// at phase 2 (-16 + 2).
TEST_F(BackgroundTest, Layout5LaysASecondTileOverColumns3And11) {
    const std::vector<Tile> tiles = Draw(5, 0.0, 2.0);
    ASSERT_EQ(tiles.size(), 15u * 17u + 2u * 17u);
    std::map<int32_t, std::vector<int32_t>> cellsOfColumn;
    for (const Tile& t : tiles) {
        if (t.y == -14) cellsOfColumn[t.x].push_back(t.tile);
    }
    // The order in each vector is drawing order, so tile 11 is drawn over the column's own tile.
    EXPECT_EQ(cellsOfColumn[16 * 3 + 8], (std::vector<int32_t>{7, 11}));
    EXPECT_EQ(cellsOfColumn[16 * 11 + 8], (std::vector<int32_t>{8, 11}));
    EXPECT_EQ(cellsOfColumn[16 * 7 + 8], (std::vector<int32_t>{9}));
    EXPECT_EQ(cellsOfColumn[16 * 1 + 8], (std::vector<int32_t>{10}));
}

// Phases 0 through 16 inclusive take in both ends of the wrapped range; each of the 15 columns
// must reach from 0 or above to 240 or below.
TEST_F(BackgroundTest, TwoRowColumnsKeepTheWholeFieldCoveredAtEveryPhase) {
    struct Case {
        int32_t layout;
        int32_t evenEven, evenOdd, oddEven, oddOdd;
    };
    for (const Case c : {Case{10, 26, 28, 25, 27}, Case{11, 30, 32, 29, 31}}) {
        for (int32_t py = 0; py <= 16; ++py) {
            SCOPED_TRACE(testing::Message() << "layout " << c.layout << " phase " << py);
            const std::vector<Tile> tiles = Draw(c.layout, 5.0, py);
            std::map<int32_t, std::vector<Tile>> columns;
            for (const Tile& t : tiles) columns[t.x].push_back(t);
            ASSERT_EQ(columns.size(), 15u);
            for (const auto& [x, cells] : columns) {
                int32_t top = 1000, bottom = -1000;
                for (const Tile& t : cells) {
                    top = std::min(top, t.y - 8);
                    bottom = std::max(bottom, t.y + 8);
                    // Row 0 lies at 16j - 16 + 2 py; rows alternate from there (row 0 even).
                    const int32_t row = (t.y + 16 - 2 * py) / 16;
                    const bool evenColumn = (x - 8) / 16 % 2 == 0;
                    // C++ keeps the sign in %, so a row above row 0 gives -1 % 2 == -1; adding 2
                    // and taking % 2 again turns it into 1, an odd row.
                    const bool evenRow = ((row % 2) + 2) % 2 == 0;
                    const int32_t expected =
                        evenColumn ? (evenRow ? c.evenEven : c.evenOdd) : (evenRow ? c.oddEven : c.oddOdd);
                    EXPECT_EQ(t.tile, expected) << x << "," << t.y;
                }
                EXPECT_LE(top, 0);
                EXPECT_GE(bottom, 240);
            }
        }
    }
}

// Layout 7 ignores the Y phase and drops the X fraction; each of its 16 columns draws 15 stripe
// rows, then two copies of tile 15 at Y 48 and 112, 16 x 17 tiles in all.
TEST_F(BackgroundTest, StripesScrollSidewaysWithTheirExtraRowsOnTop) {
    const std::vector<Tile> tiles = Draw(7, 6.0, 3.0);
    EXPECT_EQ(tiles, Draw(7, 6.9, 12.0));
    ASSERT_EQ(tiles.size(), 16u * 17u);
    const int32_t rows[15] = {20, 17, 3, 3, 16, 17, 3, 3, 16, 18, 19, 20, 20, 20, 20};
    for (int32_t j = 0; j < 15; ++j) EXPECT_EQ(tiles[j], (Tile{rows[j], -8 + 6, 8 + 16 * j, 255}));
    EXPECT_EQ(tiles[15], (Tile{15, -2, 48, 255}));
    EXPECT_EQ(tiles[16], (Tile{15, -2, 112, 255}));
    EXPECT_EQ(tiles.back(), (Tile{15, 16 * 15 - 8 + 6, 112, 255}));
    // Layout 18 is spot-checked by three of its tiles alone.
    const std::vector<Tile> other = Draw(18, 0.0, 0.0);
    EXPECT_EQ(other[0].tile, 48);
    EXPECT_EQ(other[9].tile, 46);
    EXPECT_EQ(other[15].tile, 43);
}

// Grouped by column index (x - 8) / 16: column 0 and the ground columns stand still, columns 1 and
// 13 sit at 16k - 5 (moving up with the phase), and columns 3 and 11 at 16k - 16 + 5 (moving
// down).
TEST_F(BackgroundTest, Layout8MovesTwoLanesUpAndTwoDownOverFixedGround) {
    const std::vector<Tile> tiles = Draw(8, 4.0, 5.0);
    ASSERT_EQ(tiles.size(), 15u * 17u);
    std::map<int32_t, std::vector<Tile>> columns;
    for (const Tile& t : tiles) columns[(t.x - 8) / 16].push_back(t);
    EXPECT_EQ(columns[0][0], (Tile{23, 8, 8, 255}));
    EXPECT_EQ(columns[14][16], (Tile{23, 232, 8 + 256, 255}));
    EXPECT_EQ(columns[1][0], (Tile{21, 24, -5, 255}));
    EXPECT_EQ(columns[13][2], (Tile{21, 216, 32 - 5, 255}));
    EXPECT_EQ(columns[3][0], (Tile{22, 56, -16 + 5, 255}));
    EXPECT_EQ(columns[11][1], (Tile{22, 184, 5, 255}));
    for (int32_t i : {2, 4, 5, 6, 7, 8, 9, 10, 12}) EXPECT_EQ(columns[i][3], (Tile{2, 16 * i + 8, 56, 255}));
}

// 225 tiles, 15 by 15, the same at any phase; rows 3 and 12 are those at Y 56 and 200.
TEST_F(BackgroundTest, Layout20IsAFixedPicture) {
    const std::vector<Tile> tiles = Draw(20, 0.0, 0.0);
    EXPECT_EQ(tiles, Draw(20, 11.0, 13.0));
    ASSERT_EQ(tiles.size(), 225u);
    std::vector<int32_t> row3;
    std::vector<int32_t> row12;
    for (const Tile& t : tiles) {
        if (t.y == 8 + 16 * 3) row3.push_back(t.tile);
        if (t.y == 8 + 16 * 12) row12.push_back(t.tile);
    }
    EXPECT_EQ(row3, (std::vector<int32_t>{51, 52, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 53, 54}));
    EXPECT_EQ(row12, (std::vector<int32_t>{2, 2, 60, 61, 65, 3, 3, 3, 3, 3, 66, 62, 63, 2, 2}));
}

// The first 289 tiles are still ground at -8 and -16 whatever the phases; the second layer starts
// at (-8 + 3, -16 + 9).
TEST_F(BackgroundTest, Layout22DriftsALayerOverStillGround) {
    const std::vector<Tile> tiles = Draw(22, 3.0, 9.0);
    ASSERT_EQ(tiles.size(), 2u * 289u);
    EXPECT_EQ(tiles[0], (Tile{67, -8, -16, 255}));
    EXPECT_EQ(tiles[288], (Tile{67, 248, 240, 255}));
    EXPECT_EQ(tiles[289], (Tile{59, -5, -7, 255}));
}

// With the overlay on, an unknown layout still draws 289 overlay tiles at blend 128, starting from
// (-16 + 3, -16 + 9); over layout 1 they come after its 289 ground tiles, so the overlay is drawn
// on top.
TEST_F(BackgroundTest, UnknownLayoutsDrawNoGroundButTheOverlayStillComes) {
    for (int32_t layout : {24, 99, -1}) EXPECT_TRUE(Draw(layout, 3.0, 3.0).empty());
    BackgroundOverlay = 1;
    const std::vector<Tile> overlay = Draw(24, 3.0, 9.0);
    ASSERT_EQ(overlay.size(), 289u);
    EXPECT_EQ(overlay.front(), (Tile{3, -13, -7, 128}));
    EXPECT_EQ(overlay.back(), (Tile{3, 256 - 13, 256 - 7, 128}));
    const std::vector<Tile> withGround = Draw(1, 3.0, 9.0);
    ASSERT_EQ(withGround.size(), 2u * 289u);
    EXPECT_EQ(withGround[0].blend, 255);
    EXPECT_EQ(withGround[289].blend, 128);
    BackgroundOverlay = 0;
}

}  // namespace
