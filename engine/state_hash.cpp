/*
 * Folds every field a frame of play changes into one 64-bit FNV-1a value, in a fixed order:
 * bullets, enemies, boss, effects, ship and shots, score and item, stage clock, background, then
 * the random state. Each pool slot adds its occupancy flag first and its fields only when
 * occupied, so stale free slots never change the result. Reordering or adding any value changes
 * every hash, so hashes taken before such a change no longer match.
 */
#include "engine/state_hash.h"

#include <cstring>

#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "platform/random.h"

namespace {

// FNV-1a over the values one by one (never over raw records, whose padding is undefined). Free
// slots count only as free: what an earlier occupant left in them is not part of the game.
struct Hasher {
    // The 64-bit FNV offset basis; starting anywhere else gives different hashes for the same
    // state.
    uint64_t value = 14695981039346656037ull;

    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            // XOR before multiply is what makes this FNV-1a; swapping the two steps gives FNV-1
            // and different values.
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Each value enters as its bytes in host order, so hashes match only between machines of the
    // same endianness.
    void Add(int32_t v) { Bytes(&v, sizeof v); }
    void Add(uint8_t v) { Bytes(&v, sizeof v); }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    // A double enters by its bit pattern, so 0.0 and -0.0 hash differently and two runs must agree
    // bit for bit, not just in value.
    void Add(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // Hashes the arguments left to right, so their order is part of the result.
    template <typename... Values>
    void All(Values... values) {
        (Add(values), ...);
    }
};

void AddEnemy(Hasher& h, const EnemyRecord& e) {
    h.Add(e.active);
    // Any active value other than 1 counts as free here.
    if (e.active != 1) {
        return;
    }
    h.All(e.type, e.level, e.pattern, e.isGround, e.hp, e.x, e.y, e.vx, e.vy, e.auxA, e.auxB,
          e.halfWidth, e.halfHeight, e.age, e.baseScore, e.rasFull, e.rasTimer, e.firstVisibleAge, e.work0,
          e.work1, e.work2, e.damage, e.maxHp);
}

}  // namespace

uint64_t GameStateHash() {
    Hasher h;
    for (const BulletSlot& b : BulletPool) {
        h.Add(b.state);
        if (b.state != BulletFree) {
            h.All(b.graphic, b.eraseTimer, b.modifier, b.age, b.x, b.y, b.vx, b.vy, b.speed, b.angle);
        }
    }
    h.All(LiveBulletCount, BulletCancel, BulletSpawnLock);
    for (const EnemyRecord& e : EnemyPool) {
        AddEnemy(h, e);
    }
    h.All(LiveEnemyCount, EnemyPlayerX, EnemyPlayerY);
    // The boss body and its parts are hashed through their own active flags, whether or not
    // BossActive is set.
    AddEnemy(h, BossBody);
    for (const EnemyRecord& part : BossParts) {
        AddEnemy(h, part);
    }
    h.Add(BossActive);
    for (int32_t i = 0; i < FatalFemineHistoryLength; ++i) {
        h.All(FatalFeminePositionHistory.vx[i], FatalFeminePositionHistory.vy[i]);
    }
    for (const EffectSlot& e : EffectPool) {
        h.Add(e.active);
        if (e.active == 1) {
            h.All(e.x, e.y, e.kind, e.percent, e.timer, e.exactX, e.exactY, e.vx, e.vy);
        }
    }
    h.Add(LiveEffectCount);
    const PlayerShipRecord& s = PlayerShip;
    h.All(s.x, s.y, s.type, s.lives, s.bombs, s.control, s.deathTimer, s.invincible, s.bombTimer,
          s.autoBombShort, s.laserCharge, s.laserSegments, s.laserStop, s.bank, s.shipAnim, s.bitAnim,
          s.barrierAnim, s.laserAnim, s.laserHeadAnim, s.volleyToggle, s.volleyFired, s.shotSoundToggle,
          s.laserSoundCycle, ViewX);
    for (const ShotSlot& shot : ShotPool) {
        h.Add(shot.active);
        if (shot.active == 1) {
            h.All(shot.kind, shot.x, shot.y, shot.vx, shot.vy);
        }
    }
    h.All(Score, ExtendThresholds.first, ExtendThresholds.firstGiven, ExtendThresholds.second,
          ExtendThresholds.secondGiven);
    const PowerUpItemRecord& item = PowerUpItem;
    h.Add(item.kind);
    if (item.kind != ItemNone) {
        h.All(item.x, item.y, item.vx, item.vy, item.age, item.frame);
    }
    h.All(StageClock.tick, StageClock.frameInTick, StageClock.stopped, StageOutcome, ScriptBossAlive,
          ConditionBroken);
    h.All(ScrollPhaseX, ScrollPhaseY, HorizontalScrollSpeed, VerticalScrollSpeed, BackgroundLayout);
    // The generator enters through its own digest, not its raw state.
    h.Add(RandomStateHash());
    return h.value;
}
