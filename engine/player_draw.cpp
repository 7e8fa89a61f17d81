#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/field.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"

namespace {

constexpr int32_t BombTrailPoints = 4;

struct FieldPoint {
    int32_t x, y;
};

// The point at angle step a (32 steps to a lap) on the circle of radius r about (cx, cy).
FieldPoint OnCircle(int32_t cx, int32_t cy, int32_t r, int32_t a) {
    return {cx + Whole(r * std::cos(a * HalfTurn / 16)), cy + Whole(r * std::sin(a * HalfTurn / 16))};
}

// Every picture of the ship is centred at a field point, at scale 2, with ViewX subtracted.
void DrawAtField(int32_t handle, double px, double py) {
    GraphicsDrawScaledRotated(2 * (static_cast<int32_t>(px) - ViewX), 2 * static_cast<int32_t>(py), 2.0, 0.0, handle,
                              1, 0);
}

// The bank of this frame as a tile step: level, right, left.
int32_t BankStep() { return PlayerShip.bank == 1 ? 1 : (PlayerShip.bank == -1 ? 2 : 0); }

// The exhaust flame shows in frames 0-3 and 8-11 of the 16-frame cycle; -1 when hidden,
// else 0 for the first half of the cycle and 1 for the second.
int32_t FlameHalf() {
    const int32_t a = PlayerShip.shipAnim;
    if (a <= 3) return 0;
    if (a >= 8 && a <= 11) return 1;
    return -1;
}

// Option offsets by laser charge: the options close in and rise in front of the ship.
struct OptionOffset {
    int32_t dx, dy;
};
constexpr OptionOffset OptionOffsetsA[4] = {{31, 9}, {22, 2}, {14, -5}, {4, -13}};
constexpr OptionOffset OptionOffsetsB[7] = {{19, 10}, {19, 4}, {17, -1}, {15, -5}, {12, -9}, {8, -12}, {4, -13}};

void DrawShipA() {
    const PlayerShipRecord& ship = PlayerShip;
    const int32_t flame = FlameHalf();
    if (flame >= 0) {
        GraphicsSetBlendMode(1, 160);
        DrawAtField(TypePictures[12 + 2 * BankStep() + flame], ship.x, ship.y);
        GraphicsSetBlendMode(0, 0);
    }
    const OptionOffset o = OptionOffsetsA[std::clamp(ship.laserCharge, 0, 3)];
    const int32_t bit = ship.bitAnim <= 11 ? 0 : 1;
    DrawAtField(BitPictures[bit], ship.x - o.dx, ship.y + o.dy);
    DrawAtField(BitPictures[bit], ship.x + o.dx, ship.y + o.dy);
    DrawAtField(TypePictures[BankStep()], ship.x, ship.y);
    GraphicsSetBlendMode(1, 192);
    DrawAtField(WeakPictures[8 + ship.bitAnim / 3], ship.x, ship.y);
    GraphicsSetBlendMode(0, 0);
}

void DrawShipB() {
    const PlayerShipRecord& ship = PlayerShip;
    const OptionOffset o = OptionOffsetsB[std::clamp(ship.laserCharge, 0, 6)];
    const int32_t second = ship.bitAnim <= 11 ? 0 : 1;
    DrawAtField(BitPictures[2 + second], ship.x - o.dx, ship.y + o.dy);
    DrawAtField(BitPictures[4 + second], ship.x + o.dx, ship.y + o.dy);
    DrawAtField(TypePictures[3 + BankStep()], ship.x, ship.y);
    GraphicsSetBlendMode(1, 192);
    const int32_t flame = FlameHalf();
    if (flame >= 0) DrawAtField(TypePictures[6 + 2 * BankStep() + flame], ship.x, ship.y);
    DrawAtField(WeakPictures[ship.bitAnim / 3], ship.x, ship.y);
    GraphicsSetBlendMode(0, 0);
}

// The four copies of a bomb sprite, turned a quarter at a time about the field's centre.
void DrawBombQuartet(int32_t handle, int32_t px, int32_t py) {
    DrawAtField(handle, px, py);
    DrawAtField(handle, 240 - py, px);
    DrawAtField(handle, 240 - px, 240 - py);
    DrawAtField(handle, py, 240 - px);
}

// Where the comet's head is placed at step t (1 to 63): it spirals in, four laps, each on a
// smaller circle about a shifting centre.
FieldPoint BombCometHead(int32_t t) {
    const int32_t r = t <= 16 ? 96 : (t <= 32 ? 72 : (t <= 48 ? 48 : 24));
    const int32_t c = t <= 16 ? 120 : (t <= 32 ? 96 : (t <= 48 ? 120 : 96));
    return OnCircle(c, 120, r, t % 32);
}

// Point k of the comet at step t. The four points start on the outer circle and shift back one
// place a step while the head takes a new place, so point k is where the head was k steps ago, or
// a starting point while the comet has not yet moved that far. Worked out from t alone, the comet
// stands still while the game is paused, however often the frame is drawn.
FieldPoint BombTrailPoint(int32_t t, int32_t k) {
    if (t - k >= 1) return BombCometHead(t - k);
    return OnCircle(120, 120, 96, 2 * (k - t));
}

void DrawBombComet(int32_t t) {
    for (int32_t k = BombTrailPoints - 1; k >= 0; --k) {
        const FieldPoint p = BombTrailPoint(t, k);
        DrawBombQuartet(Bomb1Pictures[k], p.x, p.y);
    }
    if (t >= 32) return;
    GraphicsSetBlendMode(1, 255 - 8 * t);
    for (int32_t i = 0; i < 32; ++i) {
        const FieldPoint p = OnCircle(120, 120, 6 * t, i);
        DrawAtField(Bomb1Pictures[3], p.x, p.y);
    }
    GraphicsSetBlendMode(0, 0);
}

void DrawBombSweep(int32_t t) {
    if (t % 2 == 0) {
        // Two heads run out from the centre, each with three tiles trailing behind it.
        constexpr int32_t Behind[4] = {0, 40, 72, 96};
        const int32_t head = 8 * t - 392;
        const int32_t mirror = 632 - 8 * t;
        for (int32_t k = 0; k < 4; ++k) {
            if (k == 0 || head - Behind[k] > 120) DrawAtField(Bomb1Pictures[k], head - Behind[k], 120);
            if (k == 0 || mirror + Behind[k] < 120) DrawAtField(Bomb1Pictures[k], mirror + Behind[k], 120);
        }
    }
    const int32_t spread = 4 * t - 256;
    GraphicsSetBlendMode(1, 255 - 2 * spread);
    for (int32_t x = 0; x <= 224; x += 16) {
        DrawAtField(Bomb1Pictures[4], x, 120 + spread);
        DrawAtField(Bomb1Pictures[4], x, 120 - spread);
    }
    GraphicsSetBlendMode(0, 0);
}

void DrawBombFronts(int32_t t) {
    if (t % 2 != 0) return;
    const int32_t n = (t - 92) / 5;
    for (int32_t c = 0; c < 8; ++c) {
        const int32_t x = 15 + 30 * c;
        for (int32_t k = 0; k < 8 && k <= n; ++k) {
            DrawAtField(Bomb2Pictures[k], x, 30 * (4 + n - k));
            DrawAtField(Bomb2Pictures[k], x, 30 * (4 - n + k));
        }
    }
}

template <size_t N>
void DeleteAll(int32_t (&handles)[N]) {
    for (int32_t handle : handles) GraphicsDeleteHandle(handle, 0);
}

}  // namespace

void DrawBomb() {
    if (PlayerShip.bombTimer <= 0) return;
    const int32_t t = 150 - PlayerShip.bombTimer;
    // The special ship's automatic bomb starts after this update's timer step: nothing to draw yet.
    if (t < 0) return;
    if (t <= 63) {
        DrawBombComet(t);
    } else if (t <= 91) {
        DrawBombSweep(t);
    } else {
        DrawBombFronts(t);
    }
}

void DrawShots() {
    constexpr int32_t TileOfKind[4] = {0, 1, 2, 0};
    GraphicsSetBlendMode(1, 196);
    for (const ShotSlot& shot : ShotPool) {
        if (shot.active != 1 || shot.kind < 0 || shot.kind > 3) continue;
        DrawAtField(ShotPictures[TileOfKind[shot.kind]], shot.x, shot.y);
    }
    GraphicsSetBlendMode(0, 0);
}

void DrawPlayerShip() {
    const PlayerShipRecord& ship = PlayerShip;
    if (ship.deathTimer > 0) {
        const int32_t k = 60 - ship.deathTimer;
        if (k >= 0 && k < 24) DrawAtField(SelfBombPictures[k / 4], ship.x, ship.y);
        return;
    }
    if (ship.type == ShipTypeB) {
        DrawShipB();
    } else {
        DrawShipA();
    }
}

void DrawLaser() {
    const PlayerShipRecord& ship = PlayerShip;
    if (ship.laserSegments < 1) return;
    // A wave 0-1-2-3-4-3-2-1 runs up the beam.
    constexpr int32_t Wave[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    const int32_t type = ship.type == ShipTypeB ? 1 : 0;
    for (int32_t i = 0; i < ship.laserSegments; ++i) {
        const int32_t f = (ship.laserAnim / 2 - i % 8 + 8) % 8;
        DrawAtField(Laser1Pictures[Wave[f] + 5 * type], ship.x, ship.y - 22 - 16 * i);
    }
    const int32_t flicker = ship.laserHeadAnim >= 4 ? 1 : 0;
    DrawAtField(Laser3Pictures[2 * type + flicker], ship.x, ship.y - 14 - 16 * ship.laserSegments);
    DrawAtField(Laser2Pictures[2 * type + flicker], ship.x, ship.y - 6);
}

void DrawBarrier() {
    const PlayerShipRecord& ship = PlayerShip;
    if (ship.invincible <= 0) return;
    // The barrier fades out over its last 64 frames.
    const int32_t f = ship.invincible <= 64 ? 64 - ship.invincible : 0;
    GraphicsSetBlendMode(1, 128 - 2 * f);
    DrawAtField(BarrierPictures[2], ship.x, ship.y);
    GraphicsSetBlendMode(1, 255 - 4 * f);
    DrawAtField(BarrierPictures[ship.barrierAnim % 8 < 4 ? 0 : 1], ship.x, ship.y);
    if (ship.barrierAnim < 12) DrawAtField(BarrierPictures[3 + ship.barrierAnim / 4], ship.x, ship.y);
    GraphicsSetBlendMode(0, 0);
}

void ReleasePlayerPictures() {
    DeleteAll(TypePictures);
    DeleteAll(ShotPictures);
    DeleteAll(Laser1Pictures);
    DeleteAll(Laser2Pictures);
    DeleteAll(Laser3Pictures);
    DeleteAll(WeakPictures);
    DeleteAll(BitPictures);
    DeleteAll(StockPictures);
    DeleteAll(BarrierPictures);
    DeleteAll(Bomb1Pictures);
    DeleteAll(Bomb2Pictures);
    DeleteAll(SelfBombPictures);
}
