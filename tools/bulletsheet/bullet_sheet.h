// Every tile of "picture/bullet.png" over one ground layout, the way the game draws both: the ground
// through DrawBackground, each bullet tile centred at scale 2, the glowing orb's two tiles added to
// what lies under them. Shared by trenova_bulletsheet and the test that every bullet reads on every
// ground. Header only, so the test can use it without the tool.
#pragma once
#include <cstdint>

#include "engine/background.h"
#include "engine/enemy_bullets.h"
#include "platform/graphics.h"
#include "platform/screen.h"

constexpr int32_t GroundLayoutCount = 24;

// The tiles a live bullet shows: graphics 0 to 12 (tiles 0 to 25) and 13 to 18 (tiles 32 to 79);
// 26 to 31 are the vanishing animations.
inline bool LiveBulletTile(int32_t tile) {
    return tile < 26 || tile >= 32;
}

// The glowing orb (graphic 11) is added to what lies under it.
inline bool AddedBulletTile(int32_t tile) {
    return tile == 22 || tile == 23;
}

// One place per tile, 40 pixels apart in rows of ten, 56 between rows: the tiles (32 x 32 on
// screen) never touch and each has ground around it.
inline int32_t BulletSheetX(int32_t tile) {
    return 28 + 40 * (tile % 10);
}
inline int32_t BulletSheetY(int32_t tile) {
    return 40 + 56 * (tile / 10);
}

// Clears the back buffer and draws the layout's ground at rest (phases 0, no overlay).
inline void DrawGroundAtRest(int32_t layout) {
    BackgroundLayout = layout;
    BackgroundOverlay = 0;
    ScrollPhaseX = 0;
    ScrollPhaseY = 0;
    ScreenClear();
    DrawBackground();
}

// Every bullet tile at its place; the scroll and bullet pictures must be loaded.
inline void DrawEveryBulletTile() {
    for (int32_t tile = 0; tile < BulletPictureCount; ++tile) {
        if (AddedBulletTile(tile)) GraphicsSetBlendMode(2, 255);
        GraphicsDrawScaledRotated(BulletSheetX(tile), BulletSheetY(tile), 2.0, 0.0, BulletPictures[tile], 1, 0);
        if (AddedBulletTile(tile)) GraphicsSetBlendMode(0, 0);
    }
}
