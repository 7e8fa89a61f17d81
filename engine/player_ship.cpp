#include "engine/player_ship.h"

#include <algorithm>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship_steps.h"
#include "engine/score.h"
#include "platform/graphics.h"

PlayerShipRecord PlayerShip = {};
ShipViewRecord ShipView = {};
ShotSlot ShotPool[ShotSlotCount];
uint8_t ReplayBuffer[ReplayFileBytes];
ReplayPlaceRecord ReplayPlace = {};

int32_t TypePictures[18];
int32_t ShotPictures[3];
int32_t Laser1Pictures[10];
int32_t Laser2Pictures[4];
int32_t Laser3Pictures[4];
int32_t WeakPictures[16];
int32_t BitPictures[6];
int32_t StockPictures[3];
int32_t BarrierPictures[6];
int32_t Bomb1Pictures[5];
int32_t Bomb2Pictures[8];
int32_t SelfBombPictures[6];

namespace {

constexpr double FieldMin = 3.0;
constexpr double FieldMax = 237.0;
// 1.41, not the square root of 2: a diagonal is a touch faster than a straight move.
constexpr double DiagonalDivisor = 1.41;
constexpr int32_t ViewXMax = 32;
constexpr int32_t LaserMaxSegments = 16;
// The full beam flickers between 16 and 15 segments.
constexpr int32_t LaserFlickerSegments = 15;
constexpr int32_t LaserSoundPeriod = 21;

// Movement speed by ship type: LASER released; LASER held; LASER and SHOT held.
constexpr double ShipSpeeds[2][3] = {
    {4.0, 3.0, 2.0},
    {3.0, 2.0, 1.5},
};

// The four streams of a volley: shot kind, base point relative to the ship, velocity.
struct VolleyStream {
    int32_t kind;
    double dx, dy;
    double vx, vy;
};
constexpr VolleyStream VolleyStreams[2][4] = {
    {
        {ShotInner, -13, -19, 0.0, -16.0},
        {ShotInner, 13, -19, 0.0, -16.0},
        {ShotOuterA, -31, -10, 0.0, -16.0},
        {ShotOuterA, 31, -10, 0.0, -16.0},
    },
    {
        {ShotInner, -13, -19, -1.5328, -15.9264},
        {ShotInner, 13, -19, 1.5328, -15.9264},
        {ShotLeftOuterB, -26, -7, -5.6032, -14.9842},
        {ShotRightOuterB, 26, -7, 5.6032, -14.9842},
    },
};

// Shots leave the field a little beyond the visible window.
constexpr int32_t ShotEdgeLow = -32;
constexpr int32_t ShotEdgeRight = 240;
constexpr int32_t ShotEdgeBottom = 272;

struct ShipInput {
    int32_t vertical;    // -1 up, 1 down
    int32_t horizontal;  // -1 left, 1 right
    bool shot;
    bool laser;
    bool bomb;
};

ShipInput ReadShipInput() {
    ShipInput in = {};
    if (PlayerShip.control != 1) return in;
    bool up, right, down, left;
    if (DemoPlayback == 1) {
        // A replay longer than its recording flies on with no input.
        const uint8_t b = ReplayCursor >= 0 && ReplayCursor < ReplayInputBytes ? ReplayBuffer[ReplayCursor] : 0;
        up = (b & ReplayUp) != 0;
        right = (b & ReplayRight) != 0;
        down = (b & ReplayDown) != 0;
        left = (b & ReplayLeft) != 0;
        in.shot = (b & ReplayShot) != 0;
        in.laser = (b & ReplayLaser) != 0;
        in.bomb = (b & ReplayBomb) != 0;
    } else {
        up = ButtonHeld(ButtonUp);
        right = ButtonHeld(ButtonRight);
        down = ButtonHeld(ButtonDown);
        left = ButtonHeld(ButtonLeft);
        in.shot = ButtonHeld(ButtonShot);
        in.laser = ButtonHeld(ButtonLaser);
        in.bomb = ButtonHeld(ButtonBomb);
    }
    in.vertical = up ? -1 : (down ? 1 : 0);
    in.horizontal = right ? 1 : (left ? -1 : 0);
    return in;
}

void MoveShip(const ShipInput& in) {
    PlayerShipRecord& ship = PlayerShip;
    const int32_t mode = !in.laser ? 0 : (!in.shot ? 1 : 2);
    const double s = ShipSpeeds[ship.type == ShipTypeB ? 1 : 0][mode];
    const double step = in.vertical != 0 && in.horizontal != 0 ? s / DiagonalDivisor : s;
    if (in.horizontal > 0) ship.x += step;
    if (in.horizontal < 0) ship.x -= step;
    if (in.vertical > 0) ship.y += step;
    if (in.vertical < 0) ship.y -= step;
    ship.x = std::clamp(ship.x, FieldMin, FieldMax);
    ship.y = std::clamp(ship.y, FieldMin, FieldMax);
}

// The laser goes out and its sound starts afresh with the next beam.
void LaserOff() {
    PlayerShip.laserSegments = 0;
    PlayerShip.laserSoundCycle = 0;
}

int32_t FullCharge() { return PlayerShip.type == ShipTypeB ? 6 : 3; }

void FireLaser() {
    PlayerShipRecord& ship = PlayerShip;
    ship.volleyToggle = 0;
    if (ship.laserCharge == FullCharge()) {
        if (ship.laserSoundCycle == 0) PlaySoundEntry(SoundLaser);
        ship.laserSegments = ship.laserStop != -1 ? ship.laserStop : ship.laserSegments + 1;
        ship.laserSoundCycle = (ship.laserSoundCycle + 1) % LaserSoundPeriod;
        if (ship.laserSegments > LaserMaxSegments) ship.laserSegments = LaserFlickerSegments;
    } else {
        LaserOff();
        ship.laserCharge += 1;
    }
}

void FireVolley() {
    PlayerShipRecord& ship = PlayerShip;
    const VolleyStream* streams = VolleyStreams[ship.type == ShipTypeB ? 1 : 0];
    ship.volleyFired = 0;
    for (int32_t group = 0; group < 4; ++group) {
        const VolleyStream& stream = streams[group];
        for (int32_t i = group * ShotGroupSize; i < (group + 1) * ShotGroupSize; ++i) {
            ShotSlot& shot = ShotPool[i];
            if (shot.active == 1) continue;
            // One frame behind its base point: the shot move of this same update brings it there.
            shot.active = 1;
            shot.kind = stream.kind;
            shot.vx = stream.vx;
            shot.vy = stream.vy;
            shot.x = ship.x + stream.dx - stream.vx;
            shot.y = ship.y + stream.dy - stream.vy;
            ship.volleyFired = 1;
            break;
        }
    }
    if (ship.volleyFired == 1) {
        ship.shotSoundToggle = 1 - ship.shotSoundToggle;
        if (ship.shotSoundToggle == 1) PlaySoundEntry(SoundShot);
    }
}

void RunShots(const ShipInput& in) {
    PlayerShipRecord& ship = PlayerShip;
    if (!in.shot || (in.laser && SpecialShip == 0)) return;
    if (!in.laser) LaserOff();
    // After the laser the shots wait until the charge has run down.
    if (ship.laserCharge > 0 && SpecialShip == 0) return;
    if (ship.volleyToggle == 1) {
        ship.volleyToggle = 0;
        return;
    }
    ship.volleyToggle = 1;
    FireVolley();
}

void DecayCharge(const ShipInput& in) {
    PlayerShipRecord& ship = PlayerShip;
    if (!in.laser && !in.shot) {
        LaserOff();
        ship.volleyToggle = 0;
        if (ship.laserCharge > 0) ship.laserCharge -= 1;
    } else if (in.shot && !in.laser && ship.laserCharge > 0) {
        ship.laserCharge -= 1;
        ship.volleyToggle = 0;
    }
}

void MoveShots() {
    for (ShotSlot& shot : ShotPool) {
        if (shot.active != 1) continue;
        shot.x += shot.vx;
        shot.y += shot.vy;
        const double sx = shot.x - ViewX;
        if (sx < ShotEdgeLow || sx > ShotEdgeRight || shot.y < ShotEdgeLow || shot.y > ShotEdgeBottom) {
            shot.active = 0;
        }
    }
}

}  // namespace

void InitPlayerShip(int32_t type, int32_t lives, int32_t bombs) {
    LoadPictureTiles(PictureType, TypePictures);
    LoadPictureTiles(PictureShot, ShotPictures);
    LoadPictureTiles(PictureLaser1, Laser1Pictures);
    LoadPictureTiles(PictureLaser2, Laser2Pictures);
    LoadPictureTiles(PictureLaser3, Laser3Pictures);
    LoadPictureTiles(PictureWeak, WeakPictures);
    LoadPictureTiles(PictureBit, BitPictures);
    LoadPictureTiles(PictureStock, StockPictures);
    LoadPictureTiles(PictureBarrier, BarrierPictures);
    LoadPictureTiles(PictureBomb1, Bomb1Pictures);
    LoadPictureTiles(PictureBomb2, Bomb2Pictures);
    LoadPictureTiles(PictureSelfbomb, SelfBombPictures);
    // Only the two ship types exist; anything else (a damaged replay's ship byte) flies A-TYPE.
    PlayerShip.type = type == ShipTypeB ? ShipTypeB : ShipTypeA;
    PlayerShip.lives = lives;
    PlayerShip.bombs = bombs;
}

void ResetPlayerShip() {
    // Every stage starts from the same ship, whatever the last one left: only the type and the
    // stock carry over. A volley toggle carried over would shift the first volley by a frame, and
    // a DEMO PLAY would then depend on what was played before it.
    PlayerShipRecord fresh = {};
    fresh.type = PlayerShip.type;
    fresh.lives = PlayerShip.lives;
    fresh.bombs = PlayerShip.bombs;
    fresh.x = ShipStartX;
    fresh.y = ShipStartY;
    fresh.control = 1;
    fresh.invincible = RespawnInvincible;
    fresh.laserStop = -1;
    PlayerShip = fresh;
    ViewX = 16;
    BulletSpawnLock = 0;
    for (ShotSlot& shot : ShotPool) shot.active = 0;
}

int32_t UpdatePlayerShip() {
    PlayerShipRecord& ship = PlayerShip;
    const ShipInput in = ReadShipInput();
    ship.bank = in.horizontal;
    MoveShip(in);
    if (in.laser) FireLaser();
    RunShots(in);
    DecayCharge(in);
    LaunchBomb(in.bomb);
    ViewX = std::min((static_cast<int32_t>(ship.x) - 8) / 7, ViewXMax);
    ship.shipAnim = (ship.shipAnim + 1) % 16;
    ship.bitAnim = (ship.bitAnim + 1) % 24;
    CountDownInvincibility();
    if (ship.laserSegments >= 1) {
        ship.laserAnim = (ship.laserAnim + 1) % 16;
        ship.laserHeadAnim = (ship.laserHeadAnim + 1) % 8;
    } else {
        ship.laserAnim = 0;
        ship.laserHeadAnim = 0;
    }
    RunBombTimer();
    int32_t gameOver = 0;
    if (ship.deathTimer != 0) {
        gameOver = RunDeathTimer();
    } else {
        PickUpItem();
        TestCollision();
    }
    MoveShots();
    ship.laserStop = -1;
    return gameOver;
}

int32_t HitTestShots(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight) {
    int32_t damage = 0;
    for (ShotSlot& shot : ShotPool) {
        if (shot.active != 1) continue;
        const int32_t dx = x - static_cast<int32_t>(shot.x);
        const int32_t dy = y - static_cast<int32_t>(shot.y);
        if (-12 - halfWidth <= dx && dx <= halfWidth + 12 && -12 - halfHeight <= dy && dy <= halfHeight + 12) {
            shot.active = 0;
            damage += 2;
        }
    }
    return damage;
}

int32_t HitTestLaser(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight, int32_t value) {
    PlayerShipRecord& ship = PlayerShip;
    if (ship.laserSegments == 0) return 0;
    const int32_t shipX = static_cast<int32_t>(ship.x);
    const int32_t shipY = static_cast<int32_t>(ship.y);
    const int32_t dx = x - shipX;
    const int32_t dy = y - shipY;
    int32_t result = 0;
    if (-14 - halfWidth <= dx && dx <= halfWidth + 14 && -14 - 16 * ship.laserSegments - halfHeight <= dy &&
        dy <= halfHeight - 6) {
        result = 5;
        // The beam stops at the segment that reaches the target's near edge.
        const int32_t n = std::max((shipY - y - halfHeight + 2) / 16, 1);
        ship.laserStop = ship.laserStop == -1 ? n : std::min(ship.laserStop, n);
    }
    // Point-blank: the aura around the ship burns whatever it touches and pays for it.
    if (-24 - halfWidth <= dx && dx <= halfWidth + 24 && -22 - halfHeight <= dy && dy <= halfHeight + 10) {
        AddScore(value / 300);
        return result + 3;
    }
    return result;
}

int32_t CountActiveShots() {
    int32_t count = 0;
    for (const ShotSlot& shot : ShotPool) count += shot.active == 1 ? 1 : 0;
    return count;
}
