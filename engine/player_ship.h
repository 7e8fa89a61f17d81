// The player's ship: input, movement, shot volleys, the laser and its aura, bombs, invincibility,
// death and respawn, and all of the ship's drawing.
#pragma once
#include <cstdint>

// The field is 240 x 240 units; the ship never leaves 3..237 on either axis.
constexpr double ShipStartX = 120.0;
constexpr double ShipStartY = 220.0;
constexpr int32_t ShipTypeA = 0;
constexpr int32_t ShipTypeB = 1;
constexpr int32_t MaxBombs = 7;
// Invincible frames at the stage start and after each respawn.
constexpr int32_t RespawnInvincible = 180;

struct PlayerShipRecord {
    double x;
    double y;
    int32_t type;           // ShipTypeA or ShipTypeB
    int32_t lives;          // ships in stock besides the one flying
    int32_t bombs;
    int32_t control;        // 1 while the player steers, 0 while destroyed
    int32_t deathTimer;     // 60 at death, counting down; 0 while alive
    int32_t invincible;     // frames of invincibility left
    int32_t bombTimer;      // 151 at launch; the bomb runs while above 0
    uint8_t autoBombShort;  // 1 while the running bomb is the special ship's automatic one
    int32_t laserCharge;    // 0 up to 3 (A-TYPE) or 6 (B-TYPE)
    int32_t laserSegments;  // laser length in 16-unit segments, 0 when off
    int32_t laserStop;      // shortest segment count a target met since the last update, -1 none
    int32_t bank;           // horizontal input of this frame: -1 left, 0, 1 right
    int32_t shipAnim;       // 0..15
    int32_t bitAnim;        // 0..23
    int32_t barrierAnim;    // 0..29
    int32_t laserAnim;      // 0..15
    int32_t laserHeadAnim;  // 0..7
    int32_t volleyToggle;   // a volley left in the previous frame
    int32_t volleyFired;    // at least one shot of the current volley was placed
    int32_t shotSoundToggle;
    int32_t laserSoundCycle;  // 0..20
};
extern PlayerShipRecord PlayerShip;

struct ShipViewRecord {
    // Left edge (0..32) of the 208-unit-wide visible part of the field; every field drawing
    // subtracts it.
    int32_t ViewX = 16;
};
extern ShipViewRecord ShipView;
inline int32_t& ViewX = ShipView.ViewX;

enum ShotKind : int32_t {
    ShotInner = 0,
    ShotRightOuterB = 1,
    ShotLeftOuterB = 2,
    ShotOuterA = 3,
};

struct ShotSlot {
    int32_t active;
    int32_t kind;  // a ShotKind; selects the picture
    double x;
    double y;
    double vx;
    double vy;
};
// Four groups of six: left inner, right inner, left outer, right outer.
constexpr int32_t ShotSlotCount = 24;
constexpr int32_t ShotGroupSize = 6;
extern ShotSlot ShotPool[ShotSlotCount];

// A DEMO PLAY's recorded input: one byte per update frame, then the int32 ship type.
constexpr int32_t ReplayInputBytes = 18004;
constexpr int32_t ReplayFileBytes = 18008;
enum ReplayBit : uint8_t {
    ReplayUp = 1 << 0,
    ReplayRight = 1 << 1,
    ReplayDown = 1 << 2,
    ReplayLeft = 1 << 3,
    ReplayShot = 1 << 4,
    ReplayLaser = 1 << 5,
    ReplayBomb = 1 << 6,
};
extern uint8_t ReplayBuffer[ReplayFileBytes];
struct ReplayPlaceRecord {
    // The DEMO PLAY's update frame: the byte of ReplayBuffer the ship reads next.
    int32_t ReplayCursor;
};
extern ReplayPlaceRecord ReplayPlace;
inline int32_t& ReplayCursor = ReplayPlace.ReplayCursor;

// The ship's pictures, loaded by InitPlayerShip, all drawn centred at scale 2.
extern int32_t TypePictures[18];
extern int32_t ShotPictures[3];
extern int32_t Laser1Pictures[10];
extern int32_t Laser2Pictures[4];
extern int32_t Laser3Pictures[4];
extern int32_t WeakPictures[16];
extern int32_t BitPictures[6];
// The HUD's stock icons: 0 a bomb, 1 an A-TYPE life, 2 a B-TYPE life.
extern int32_t StockPictures[3];
extern int32_t BarrierPictures[6];
extern int32_t Bomb1Pictures[5];
extern int32_t Bomb2Pictures[8];
extern int32_t SelfBombPictures[6];

// Loads the ship's pictures and sets its type and stock. Called by the stage start.
void InitPlayerShip(int32_t type, int32_t lives, int32_t bombs);
// The ship at its start point with control, 180 frames of invincibility, no shots, and its
// counters and toggles back at 0.
void ResetPlayerShip();
// One update frame of the ship. Returns 1 once the death timer ran out with no life left.
int32_t UpdatePlayerShip();

// An enemy's box (truncated centre, half sizes) consumes every shot that overlaps it; 2 damage each.
int32_t HitTestShots(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight);
// 5 when the laser's column meets the box, + 3 (and value / 300 points) inside the aura box.
int32_t HitTestLaser(int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight, int32_t value);
int32_t CountActiveShots();

// Drawn in this order by the in-game frame, in every play state.
void DrawBomb();
void DrawShots();
void DrawPlayerShip();
void DrawLaser();
void DrawBarrier();
// Deletes every picture handle InitPlayerShip loaded.
void ReleasePlayerPictures();
