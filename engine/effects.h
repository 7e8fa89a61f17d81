// Explosions and other timed effects: 42 slots, 18 scripts with sounds, bullet cancels, wreck
// motion, revenge bullets, bursts, flashes and the RAS percentage pop-ups.
#pragma once
#include <cstdint>

constexpr int32_t EffectSlotCount = 42;
constexpr int32_t ExplosionKindCount = 18;
constexpr int32_t RevengeSourceCount = 15;

struct EffectSlot {
    int32_t x, y;     // whole field units: where it is drawn and aims from
    int32_t kind;     // ExplosionKind 0..17
    int32_t active;   // 1 running
    int32_t percent;  // what its pop-up reads
    int32_t timer;    // -1 at spawn; the first update sees 0
    double exactX, exactY;  // smooth positions; the drift velocity of kinds 7, 13, 17 early on
    double vx, vy;          // the flight of kind 9
};

extern EffectSlot EffectPool[EffectSlotCount];
struct EffectFieldRecord {
    // Active effects met by the last update (frame pacing reads it).
    int32_t LiveEffectCount;
};
extern EffectFieldRecord EffectField;
inline int32_t& LiveEffectCount = EffectField.LiveEffectCount;

extern const int32_t RevengeOffsetX[RevengeSourceCount];
extern const int32_t RevengeOffsetY[RevengeSourceCount];
extern const int32_t RevengeRadius[RevengeSourceCount];

constexpr int32_t ExplosionPicturesSmallCount = 6;
constexpr int32_t ExplosionPicturesMediumCount = 7;
constexpr int32_t ExplosionPicturesLargeCount = 10;
constexpr int32_t WreckPictureCount = 25;
extern int32_t ExplosionPicturesSmall[ExplosionPicturesSmallCount];
extern int32_t ExplosionPicturesMedium[ExplosionPicturesMediumCount];
extern int32_t ExplosionPicturesLarge[ExplosionPicturesLargeCount];
extern int32_t WreckPictures[WreckPictureCount];
extern int32_t FlashPicture;

// Stage start: pictures loaded, every slot free.
void InitEffects();
void ReleaseEffects();
// A full pool starts nothing: no sound, no cancel, no pop-up.
void SpawnExplosion(int32_t kind, int32_t percent, int32_t x, int32_t y);
void UpdateEffects();
void DrawEffects();
