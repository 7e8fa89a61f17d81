// Enemy bullets: one pool of 256 slots, two spawners, 35 motion programs, cancel and spawn lock.
#pragma once
#include <cstdint>

#include "engine/angles.h"

constexpr int32_t BulletSlotCount = 256;
constexpr int32_t BulletGraphicCount = 19;
constexpr int32_t BulletModifierCount = 35;
constexpr int32_t BulletPictureCount = 80;

enum BulletState : int32_t {
    BulletFree = 0,
    BulletLive = 1,
    BulletErasing = 2,
};

enum BulletModifier : int32_t {
    Straight = 0,
    StopSpinAim = 1,
    WaveLaser = 2,
    WaveLaserSplit = 3,
    GroundLaser = 4,
    GroundLaserSplit = 5,
    SplitTwice = 6,
    SplitOnce = 7,
    SlowThenFast = 8,
    Homing = 9,
    TurnClockwiseFast = 10,
    TurnAnticlockwiseFast = 11,
    Brake = 12,
    AccelerateSteps = 13,
    DipAndRecover = 14,
    TurnClockwiseSlow = 15,
    TurnAnticlockwiseSlow = 16,
    StopAimRelaunch = 17,
    AccelerateEarly = 18,
    Fall18 = 19,
    Fall28 = 20,
    Fall38 = 21,
    BounceOnce = 22,
    TrailEmitter = 23,
    AccelerateLate = 24,
    SpinEmitterBounce = 25,
    SpinEmitter = 26,
    AccelerateVeryLate = 27,
    DropEmitterBounce = 28,
    SweepStreamAnticlockwise = 29,
    SweepStreamClockwise = 30,
    BrakeThenSink = 31,
    WallBurst = 32,
    PulseSpeed = 33,
    DriftRight = 34,
};

struct BulletSlot {
    int32_t state;       // BulletState
    int32_t graphic;     // BulletGraphic 0..18
    int32_t eraseTimer;  // updates spent erasing
    int32_t modifier;    // BulletModifier
    int32_t age;         // updates lived, counted before the program runs
    double x, y;
    double vx, vy;
    double speed;        // programs 29 and 30 keep their sweeping angle here
    int32_t angle;       // 0..255; also the frame of the rotating graphics
};

extern BulletSlot BulletPool[BulletSlotCount];
// One bit per slot, set while the slot is taken (live or erasing), so that a spawn finds the lowest
// free slot in four word tests even when the pool is full. A slot's state and its bit change
// together through SetBulletState.
constexpr int32_t BulletSlotWords = BulletSlotCount / 64;
extern uint64_t BulletSlotsTaken[BulletSlotWords];
struct BulletFieldRecord {
    // Live slots met by the last UpdateBullets (frame pacing reads it).
    int32_t LiveBulletCount;
    // While 1, every live bullet turns into its vanishing state (30 points each once it has flown).
    int32_t BulletCancel;
    // While non-zero, both spawners do nothing (the player is down).
    int32_t BulletSpawnLock;
};
extern BulletFieldRecord BulletField;
inline int32_t& LiveBulletCount = BulletField.LiveBulletCount;
inline int32_t& BulletCancel = BulletField.BulletCancel;
inline int32_t& BulletSpawnLock = BulletField.BulletSpawnLock;
extern double BulletCos[AngleSteps];
extern double BulletSin[AngleSteps];
extern int32_t BulletPictures[BulletPictureCount];

// Stage start: flags off, pictures loaded, every slot free, angle tables filled.
void InitBullets();
// Every slot free, without touching the pictures or the flags.
void FreeAllBullets();
// Writes a slot's state and keeps its taken bit in step.
void SetBulletState(int32_t slot, int32_t state);
// Deletes the 80 bullet pictures (in-game teardown).
void ReleaseBulletPictures();
// From whole units, a speed and an angle (any value; reduced into 0..255).
void SpawnBullet(int32_t x, int32_t y, double speed, int32_t angle, int32_t graphic, int32_t modifier);
// From whole units and a velocity; the heading follows the velocity, the speed field stays unset.
void SpawnBulletVelocity(int32_t x, int32_t y, int32_t graphic, int32_t modifier, double vx, double vy);
// `count` bullets at first, first + step, ... from one start point, in that order.
void FireFan(int32_t x, int32_t y, int32_t count, int32_t first, int32_t step, double speed,
             int32_t graphic, int32_t modifier);
// `count` bullets 256 / count apart, starting at `first`.
void FireRing(int32_t x, int32_t y, int32_t count, int32_t first, double speed, int32_t graphic,
              int32_t modifier);
void UpdateBullets();
void DrawBullets();
