// The pieces every enemy behaviour is built from: aims, firing clocks and gates (the fans and
// rings come with the bullets).
#pragma once
#include <cstdint>

#include "engine/enemies.h"
#include "engine/enemy_bullets.h"

// The angle from an exact point (usually the shot's muzzle) to the player.
int32_t AimFrom(double mx, double my);

// The common firing clock: (age - firstVisibleAge) mod period is 0, never before the entry.
bool FiringClock(const EnemyRecord& unit, int32_t period);

// The player differs from the unit's position by less than `range` on both axes
// (strict bounds), or by at most `range` (inclusive bounds); each type says which it uses.
bool PlayerNearStrict(const EnemyRecord& unit, int32_t range);
bool PlayerNearInclusive(const EnemyRecord& unit, int32_t range);

// A companion whose master is gone ends itself without score.
void EndWithoutScore(EnemyRecord& unit);
// Whether the pool slot a companion keeps as its master is out of range or no longer in use.
bool MasterGone(int32_t masterSlot);
// The same, and gone too when the slot now holds a unit of another type: a spawn can refill a
// freed slot before the companion looks, and it must not ride on a stranger.
bool MasterGone(int32_t masterSlot, int32_t masterType);

