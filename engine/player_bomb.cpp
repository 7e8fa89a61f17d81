#include <algorithm>

#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/player_ship_steps.h"
#include "engine/score.h"

namespace {

constexpr int32_t BombLength = 151;
constexpr int32_t BombInvincible = 210;
constexpr int32_t AutoBombInvincible = 70;
// The automatic bomb of the special ship ends when its timer reaches this.
constexpr int32_t AutoBombEnd = 110;
// The blasts of the bomb's last phase: every 8 frames from here down to 0.
constexpr int32_t BlastPhaseStart = 58;
// Enemies fire again when the respawn invincibility is down to this (120 frames after a respawn).
constexpr int32_t SpawnLockRelease = 60;
constexpr int32_t DeathFrames = 60;
constexpr int32_t RespawnBombs = 3;
constexpr int32_t ItemReach = 24;
constexpr int32_t BarrierReach = 16;
// A bullet closer than the square root of 10 to the ship's point destroys it.
constexpr int32_t HitRadiusSquared = 10;

}  // namespace

void LaunchBomb(bool bombHeld) {
    PlayerShipRecord& ship = PlayerShip;
    if (!bombHeld || ship.bombs < 1 || ship.bombTimer != 0) return;
    ship.bombs -= 1;
    ship.autoBombShort = 0;
    ship.bombTimer = BombLength;
    ship.invincible = BombInvincible;
}

void CountDownInvincibility() {
    PlayerShipRecord& ship = PlayerShip;
    if (ship.invincible > 0) {
        ship.invincible -= 1;
        ship.barrierAnim = (ship.barrierAnim + 1) % 30;
        if (ship.invincible == SpawnLockRelease) BulletSpawnLock = 0;
    } else {
        ship.barrierAnim = 0;
    }
}

void RunBombTimer() {
    PlayerShipRecord& ship = PlayerShip;
    if (ship.bombTimer <= 0) return;
    const int32_t t = ship.bombTimer - 1;
    ship.bombTimer = t;
    if (t == BombLength - 1) {
        PlaySoundEntry(SoundBombStart);
        BulletCancel = 1;
    }
    if (ship.autoBombShort == 1 && t == AutoBombEnd) {
        ship.bombTimer = 0;
        BulletCancel = 0;
        PlaySoundEntry(SoundBombBlast);
        return;
    }
    if (t < BlastPhaseStart && t % 8 == 0) PlaySoundEntry(SoundBombBlast);
    if (t == 1) BulletCancel = 0;
}

int32_t RunDeathTimer() {
    PlayerShipRecord& ship = PlayerShip;
    ship.deathTimer -= 1;
    if (ship.deathTimer != 0) return 0;
    if (ship.lives > 0) {
        // The ship flies on from where it was destroyed, with a fresh stock of bombs.
        ship.lives -= 1;
        ship.bombs = RespawnBombs;
        ship.control = 1;
        ship.invincible = RespawnInvincible;
        return 0;
    }
    // Game over holds until the in-game scene decides (continue or fail).
    ship.deathTimer = 1;
    return 1;
}

void PickUpItem() {
    PlayerShipRecord& ship = PlayerShip;
    PowerUpItemRecord& item = PowerUpItem;
    if (item.kind != ItemBomb && item.kind != ItemExtend) return;
    const double dx = item.x - static_cast<int32_t>(ship.x);
    const double dy = item.y - static_cast<int32_t>(ship.y);
    if (!(-ItemReach < dx && dx < ItemReach && -ItemReach < dy && dy < ItemReach)) return;
    const int32_t kind = item.kind;
    item.kind = ItemNone;
    if (kind == ItemBomb) {
        PlaySoundEntry(SoundBombItem);
        ship.bombs = std::min(ship.bombs + 1, MaxBombs);
    } else {
        PlaySoundEntry(SoundExtend);
        ship.lives += 1;
        ExtendItemTaken = 1;
    }
}

void TestCollision() {
    PlayerShipRecord& ship = PlayerShip;
    const int32_t px = static_cast<int32_t>(ship.x);
    const int32_t py = static_cast<int32_t>(ship.y);
    if (ship.invincible > 0) {
        // The barrier wipes the bullets it touches instead of being hit.
        for (BulletSlot& bullet : BulletPool) {
            if (bullet.state != BulletLive) continue;
            const double dx = px - bullet.x;
            const double dy = py - bullet.y;
            if (-BarrierReach < dx && dx < BarrierReach && -BarrierReach < dy && dy < BarrierReach) {
                bullet.state = BulletErasing;
            }
        }
        return;
    }
    bool hit = TouchesEnemy(px, py) == 1;
    for (const BulletSlot& bullet : BulletPool) {
        if (hit) break;
        if (bullet.state != BulletLive) continue;
        const double dx = px - bullet.x;
        const double dy = py - bullet.y;
        hit = dx * dx + dy * dy < HitRadiusSquared;
    }
    if (!hit) return;
    if (SpecialShip != 0 && ship.bombs >= 1) {
        ship.autoBombShort = 1;
        ship.bombTimer = BombLength;
        ship.invincible = AutoBombInvincible;
        ship.bombs = std::max(ship.bombs - 2, 0);
        return;
    }
    ship.deathTimer = DeathFrames;
    PlaySoundEntry(SoundPlayerDown);
    ship.control = 0;
    BulletSpawnLock = 1;
}
