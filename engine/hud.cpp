#include "engine/hud.h"

#include <algorithm>

#include "core/pictures.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"

int32_t NumberPictures[NumberTileCount];

namespace {

// The score counter stops here rather than running into an eleventh digit.
constexpr int32_t NumberCap = 2000000000;
// A tile is 8 x 16 drawn at scale 2, so neighbouring digits 16 pixels apart touch.
constexpr int32_t DigitPitch = 16;
constexpr int32_t MaxDashes = 6;

void DrawNumberTile(int32_t tile, int32_t screenX, int32_t screenY, double scale) {
    GraphicsDrawScaledRotated(screenX, screenY, scale, 0.0, NumberPictures[tile], 1, 0);
}

}  // namespace

void LoadNumberPictures() {
    LoadPictureTiles(PictureNumber, NumberPictures);
}

void DrawNumber(int32_t x, int32_t y, int32_t value) {
    // A damaged save can hand us a negative best score; it reads as 0, never as a broken tile.
    const int32_t v = std::clamp(value, 0, NumberCap);
    // The units digit is always drawn; the number grows to the left from it, with no leading zeros.
    int32_t rest = v;
    int32_t k = 0;
    do {
        DrawNumberTile(rest % 10, 2 * x - DigitPitch * k, 2 * y, 2.0);
        rest /= 10;
        ++k;
    } while (rest > 0);
}

void DrawDashes(int32_t x, int32_t y, int32_t count) {
    const int32_t dashes = std::clamp(count, 1, MaxDashes);
    for (int32_t i = 0; i < dashes; ++i) DrawNumberTile(NumberDash, 2 * x - DigitPitch * i, 2 * y, 2.0);
}

void DrawPercent(int32_t x, int32_t y, int32_t value) {
    const int32_t v = std::max(value, 0);
    const int32_t sx = 2 * x;
    const int32_t sy = 2 * y;
    if (v < 10) {
        DrawNumberTile(v, sx - 8, sy, 2.0);
        DrawNumberTile(NumberPercent, sx + 8, sy, 2.0);
    } else if (v < 100) {
        DrawNumberTile(v / 10, sx - 16, sy, 2.0);
        DrawNumberTile(v % 10, sx, sy, 2.0);
        DrawNumberTile(NumberPercent, sx + 16, sy, 2.0);
    } else {
        // Full RAS value: the pop-up doubles in size, and nothing reads past 100%.
        DrawNumberTile(1, sx - 48, sy, 4.0);
        DrawNumberTile(0, sx - 16, sy, 4.0);
        DrawNumberTile(0, sx + 16, sy, 4.0);
        DrawNumberTile(NumberPercent, sx + 48, sy, 4.0);
    }
}

void DrawStock() {
    constexpr int32_t MaxLifeIcons = 5;
    constexpr int32_t MaxBombIcons = 7;
    const int32_t lifeIcon = PlayerShip.type == ShipTypeA ? StockPictures[1] : StockPictures[2];
    const int32_t lives = std::min(PlayerShip.lives, MaxLifeIcons);
    const int32_t bombs = std::min(PlayerShip.bombs, MaxBombIcons);
    for (int32_t i = 0; i < lives; ++i) GraphicsDrawScaledRotated(624 - 32 * i, 112, 2.0, 0.0, lifeIcon, 1, 0);
    for (int32_t i = 0; i < bombs; ++i) {
        GraphicsDrawScaledRotated(624 - 32 * i, 144, 2.0, 0.0, StockPictures[0], 1, 0);
    }
}
