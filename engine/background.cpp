/*
 * Draws the playfield background from a numbered layout. Each frame AdvanceScrollPhases moves two
 * fractional phases by the scroll speeds and wraps them by 16, and DrawBackground truncates them
 * and passes them to the layout's drawer. A layout is looked up first as a single fill tile, then
 * in the column, two-row and stripe tables, then as one of three special cases; a number found
 * nowhere draws nothing. Tiles are 16-unit cells drawn at double scale and shifted left by
 * BackgroundViewX, with an optional overlay grid in blend mode 1 on top.
 */
#include "engine/background.h"

#include "core/pictures.h"
#include "platform/graphics.h"

GroundScrollRecord GroundScroll = {};
int32_t BackgroundViewX = 16;
int32_t ScrollPictures[ScrollPictureCount];

namespace {

// One tile is 16 units; a grid of 17 covers the 240-unit field with a tile to spare for the phase.
constexpr int32_t Tile = 16;
constexpr int32_t GridCount = 17;
constexpr int32_t PhaseWrap = 16;
constexpr int32_t OverlayTile = 3;
constexpr int32_t OverlayAlpha = 128;

// Field units are doubled into pixels after the view offset: a tile at x 24 with BackgroundViewX
// 16 lands at pixel 16.
void DrawTile(int32_t tile, int32_t x, int32_t y) {
    GraphicsDrawScaledRotated(2 * (x - BackgroundViewX), 2 * y, 2.0, 0.0, ScrollPictures[tile], 1, 0);
}

// Plain fills scroll both ways.
void DrawFillGrid(int32_t tile, int32_t px, int32_t py) {
    // The grid starts 8 units left of the origin and 16 above it, and the phase pushes it right
    // and down by up to a tile. The seventeenth column and row keep the far edges filled: column
    // 16 starts at 248 before any phase.
    for (int32_t i = 0; i < GridCount; ++i) {
        for (int32_t j = 0; j < GridCount; ++j) DrawTile(tile, Tile * i - 8 + px, Tile * j - 16 + py);
    }
}

// Runways, roads and walls: one tile per column, scrolling down.
struct ColumnLayout {
    // The BackgroundLayout number this entry serves; DrawLayout matches entries on it.
    int32_t layout;
    // How many of tiles are drawn, 15 or 16; a 16-column layout reaches x 248.
    int32_t columns;
    int32_t tiles[16];
};
constexpr ColumnLayout ColumnLayouts[] = {
    {4, 16, {4, 4, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 6, 4, 4, 4}},
    {5, 15, {3, 10, 3, 7, 3, 3, 3, 9, 3, 3, 3, 8, 3, 10, 3}},
    {6, 15, {3, 3, 8, 12, 12, 14, 1, 1, 1, 1, 13, 13, 7, 3, 3}},
    {9, 15, {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24}},
    {12, 16, {35, 35, 36, 38, 38, 38, 38, 38, 38, 38, 38, 38, 37, 35, 35, 35}},
    {17, 15, {3, 42, 3, 11, 3, 3, 3, 41, 3, 3, 3, 11, 3, 42, 3}},
    {19, 15, {50, 50, 49, 3, 3, 3, 3, 9, 3, 3, 3, 3, 49, 50, 50}},
    {21, 15, {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58}},
    {23, 15, {57, 58, 57, 58, 65, 3, 3, 3, 3, 3, 66, 55, 56, 55, 56}},
};
// Layout 5 lays a second tile over its columns 3 and 11.
constexpr int32_t Layout5OverColumnA = 3;
constexpr int32_t Layout5OverColumnB = 11;
constexpr int32_t Layout5OverTile = 11;

void DrawColumnGrid(const ColumnLayout& layout, int32_t py) {
    for (int32_t i = 0; i < layout.columns; ++i) {
        // Only layout 5 gets the second tile. It is drawn right after the base tile in the same
        // cell, so it lands on top.
        const bool covered = layout.layout == 5 && (i == Layout5OverColumnA || i == Layout5OverColumnB);
        for (int32_t j = 0; j < GridCount; ++j) {
            // The columns stand at fixed x from 8 and only y follows the phase, so these layouts
            // scroll down only and take no px.
            const int32_t x = Tile * i + 8;
            const int32_t y = Tile * j - 16 + py;
            DrawTile(layout.tiles[i], x, y);
            if (covered) DrawTile(Layout5OverTile, x, y);
        }
    }
}

// A 32-unit pattern of two rows scrolling with the doubled phase, so it wraps with the 16-unit phase.
// tiles[column parity][row parity].
struct TwoRowLayout {
    int32_t layout;
    int32_t tiles[2][2];
};
constexpr TwoRowLayout TwoRowLayouts[] = {
    {10, {{26, 28}, {25, 27}}},
    {11, {{30, 32}, {29, 31}}},
};

void DrawTwoRowColumns(const TwoRowLayout& layout, int32_t py) {
    // The doubled phase pushes the first row down by up to 32 units, so a row above it (row -1, odd)
    // keeps the top of the field covered.
    for (int32_t i = 0; i < 15; ++i) {
        for (int32_t j = -1; j < 18; ++j) {
            // The parities of i and j pick the tile, so the pattern repeats every 32 units; with
            // py at 10 every row moves 20 units down.
            DrawTile(layout.tiles[i & 1][j & 1], Tile * i + 8, Tile * j - 16 + 2 * py);
        }
    }
}

// Sideways-scrolling stripes: one tile per row, with the extra-row tile laid over two rows.
struct StripeLayout {
    int32_t layout;
    int32_t rows[15];
    // A tile drawn again on every column at each height in StripeExtraY.
    int32_t extraRow;
};
constexpr StripeLayout StripeLayouts[] = {
    {7, {20, 17, 3, 3, 16, 17, 3, 3, 16, 18, 19, 20, 20, 20, 20}, 15},
    {18, {48, 45, 3, 3, 44, 45, 3, 3, 44, 46, 47, 48, 48, 48, 48}, 43},
};
// These heights fall between rows, which sit at 8 + 16 j: 48 covers half of row 2 (at 40) and half
// of row 3 (at 56).
constexpr int32_t StripeExtraY[2] = {48, 112};

void DrawStripes(const StripeLayout& layout, int32_t px) {
    for (int32_t i = 0; i < 16; ++i) {
        // Only x follows the phase: 16 columns from -8 shifted right by px, while the rows keep
        // fixed heights.
        const int32_t x = Tile * i - 8 + px;
        for (int32_t j = 0; j < 15; ++j) DrawTile(layout.rows[j], x, 8 + Tile * j);
        for (int32_t y : StripeExtraY) DrawTile(layout.extraRow, x, y);
    }
}

// Layout 8: fixed ground with two lanes moving up (columns 1, 13) and two moving down (3, 11).
void DrawMovingLanes(int32_t py) {
    // The -1 entries are the four lane columns, which the loop draws from UpTile or DownTile, so
    // -1 never reaches DrawTile.
    constexpr int32_t FixedTiles[15] = {23, -1, 2, -1, 2, 2, 2, 2, 2, 2, 2, -1, 2, -1, 23};
    constexpr int32_t UpTile = 21;
    constexpr int32_t DownTile = 22;
    for (int32_t i = 0; i < 15; ++i) {
        const int32_t x = Tile * i + 8;
        for (int32_t j = 0; j < GridCount; ++j) {
            if (i == 1 || i == 13) {
                // Up lanes subtract the phase and start at 0 rather than -16, so they climb as py
                // grows: with py at 16 the first tile sits at -16.
                DrawTile(UpTile, x, Tile * j - py);
            } else if (i == 3 || i == 11) {
                DrawTile(DownTile, x, Tile * j - 16 + py);
            } else {
                DrawTile(FixedTiles[i], x, 8 + Tile * j);
            }
        }
    }
}

// Layout 20: a base seen from above, not scrolling at all.
constexpr int32_t FixedPicture[15][15] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 51, 52, 64, 17, 17, 17, 17, 17, 2, 53, 54, 2, 2},
    {51, 52, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 53, 54},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {55, 56, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 57, 58},
    {60, 61, 55, 56, 65, 3, 3, 3, 3, 3, 66, 57, 58, 62, 63},
    {2, 2, 60, 61, 65, 3, 3, 3, 3, 3, 66, 62, 63, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
};

void DrawFixedPicture() {
    for (int32_t i = 0; i < 15; ++i) {
        // The table is read as [row][column], j choosing the row and i the column, so each line of
        // the table is one screen row.
        for (int32_t j = 0; j < 15; ++j) DrawTile(FixedPicture[j][i], Tile * i + 8, Tile * j + 8);
    }
}

// Layout 22: a still ground under a drifting layer.
void DrawTwoLayers(int32_t px, int32_t py) {
    constexpr int32_t UnderTile = 67;
    constexpr int32_t OverTile = 59;
    // The under layer gets phase 0 and stays still. The over tile, drawn after it, moves with both
    // phases.
    DrawFillGrid(UnderTile, 0, 0);
    DrawFillGrid(OverTile, px, py);
}

// Layouts 0-3 and 13-16: one tile filling the field.
int32_t FillTileOf(int32_t layout) {
    // -1 marks a layout that is not a plain fill, and DrawLayout then searches the tables.
    switch (layout) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 3: return 3;
        case 13: return 33;
        case 14: return 34;
        case 15: return 39;
        case 16: return 40;
        default: return -1;
    }
}

void DrawLayout(int32_t layout, int32_t px, int32_t py) {
    const int32_t fill = FillTileOf(layout);
    if (fill >= 0) {
        DrawFillGrid(fill, px, py);
        return;
    }
    for (const ColumnLayout& columns : ColumnLayouts) {
        if (columns.layout == layout) {
            DrawColumnGrid(columns, py);
            return;
        }
    }
    for (const TwoRowLayout& twoRows : TwoRowLayouts) {
        if (twoRows.layout == layout) {
            DrawTwoRowColumns(twoRows, py);
            return;
        }
    }
    for (const StripeLayout& stripes : StripeLayouts) {
        if (stripes.layout == layout) {
            DrawStripes(stripes, px);
            return;
        }
    }
    // These three numbers differ, so at most one of the tests draws.
    if (layout == 8) DrawMovingLanes(py);
    if (layout == 20) DrawFixedPicture();
    if (layout == 22) DrawTwoLayers(px, py);
}

// One add or subtract of 16 keeps the phase in 0..16 only while each speed stays within 16 a
// frame. A phase of exactly 16 is kept and not turned into 0.
double WrapPhase(double phase) {
    if (phase < 0.0) phase += PhaseWrap;
    if (phase > PhaseWrap) phase -= PhaseWrap;
    return phase;
}

}  // namespace

void LoadScrollPictures() {
    LoadPictureTiles(PictureScroll, ScrollPictures);
}

// Each handle is deleted with mode 0, so LoadScrollPictures has to run again before the tiles are
// drawn.
void ReleaseScrollPictures() {
    for (int32_t handle : ScrollPictures) GraphicsDeleteHandle(handle, 0);
}

void AdvanceScrollPhases() {
    // The phases stay fractional so that a speed under one unit still builds up over frames.
    ScrollPhaseX = WrapPhase(ScrollPhaseX + HorizontalScrollSpeed);
    ScrollPhaseY = WrapPhase(ScrollPhaseY + VerticalScrollSpeed);
}

void DrawBackground() {
    // The cast truncates toward zero, so a phase of 15.9 draws at 15.
    const int32_t px = static_cast<int32_t>(ScrollPhaseX);
    const int32_t py = static_cast<int32_t>(ScrollPhaseY);
    DrawLayout(BackgroundLayout, px, py);
    // The overlay grid starts at -16 on both axes, 8 units further left than DrawFillGrid, and
    // moves with both phases. The blend mode is then set back to 0 so later draws are not blended.
    if (BackgroundOverlay == 1) {
        GraphicsSetBlendMode(1, OverlayAlpha);
        for (int32_t i = 0; i < GridCount; ++i) {
            for (int32_t j = 0; j < GridCount; ++j) DrawTile(OverlayTile, Tile * i - 16 + px, Tile * j - 16 + py);
        }
        GraphicsSetBlendMode(0, 0);
    }
}
