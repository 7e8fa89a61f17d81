/*
 * Implements the shared aiming, firing-clock, proximity and master-slot helpers, and the Satellite
 * enemy built on them. Once per frame, UpdateSatellite takes a pool slot and does three things in
 * order. First it changes the unit's velocity by its age and pattern. Then it fires by level and
 * by the firing clock. Last it advances work0. Shooting hangs on firstVisibleAge, so a Satellite
 * that has not yet been seen never fires.
 */
#include "behaviours/common.h"

#include "behaviours/behaviours.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"

int32_t AimFrom(double mx, double my) {
    return AngleFromVector(EnemyPlayerX - mx, EnemyPlayerY - my);
}

// For example, with period 48 and firstVisibleAge 10 it is true at ages 10, 58 and 106.
bool FiringClock(const EnemyRecord& unit, int32_t period) {
    return unit.firstVisibleAge != -1 && (unit.age - unit.firstVisibleAge) % period == 0;
}

bool PlayerNearStrict(const EnemyRecord& unit, int32_t range) {
    const double dx = EnemyPlayerX - unit.x;
    const double dy = EnemyPlayerY - unit.y;
    // At a difference of exactly `range` this test is false, where the inclusive test below is
    // true.
    return -range < dx && dx < range && -range < dy && dy < range;
}

bool PlayerNearInclusive(const EnemyRecord& unit, int32_t range) {
    const double dx = EnemyPlayerX - unit.x;
    const double dy = EnemyPlayerY - unit.y;
    return -range <= dx && dx <= range && -range <= dy && dy <= range;
}

void EndWithoutScore(EnemyRecord& unit) {
    unit.hp = 0;
    unit.rasTimer = 0;
}

bool MasterGone(int32_t masterSlot) {
    // The range test comes first, so EnemyPool is only read for a slot inside the pool.
    return masterSlot < 0 || masterSlot >= EnemySlotCount || EnemyPool[masterSlot].active != 1;
}

bool MasterGone(int32_t masterSlot, int32_t masterType) {
    // The first overload short-circuits, so the type is read only from an in-range slot.
    return MasterGone(masterSlot) || EnemyPool[masterSlot].type != masterType;
}

namespace {

// Velocity changes of a Satellite by its pattern: 0 from above, 1 from the right, 2 from the
// left, 4 stationary; any other pattern only dives and climbs.
void MoveSatellite(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t pattern = unit.pattern;
    if (pattern == 4) {
        if (age == 0) {
            unit.vx = 0;
            unit.vy = 0;
        }
        return;
    }
    if (age == 0) {
        if (pattern == 0) {
            unit.vx = 0;
            unit.vy = 4;
        } else if (pattern == 1) {
            unit.vx = -4;
            unit.vy = 0;
        } else if (pattern == 2) {
            unit.vx = 4;
            unit.vy = 0;
        }
    }
    // Twenty frames of 0.2 take the entry speed of 4 down to about 0, so the unit drifts to a halt
    // by age 49.
    if (age >= 30 && age <= 49) {
        if (pattern == 0) {
            unit.vy -= 0.2;
        } else if (pattern == 1) {
            unit.vx += 0.2;
        } else if (pattern == 2) {
            unit.vx -= 0.2;
        }
    }
    // A new dive at 4 is then braked by 0.2 for 40 frames (ages 81 to 120), ending at about -4, so
    // it climbs away.
    if (age == 80) {
        unit.vy = 4;
    }
    if (age >= 81 && age <= 120) {
        unit.vy -= 0.2;
    }
}

struct SatelliteVolley {
    int32_t period;
    int32_t shots;  // 1: at the aim; 3: aim, aim + 10, aim - 10
    double speed;
};
// Indexed by level. Entry 0 is never read, because FireSatellite returns for levels outside 1..4.
constexpr SatelliteVolley SatelliteVolleys[5] = {
    {0, 0, 0.0},
    {48, 1, 1.8},
    {30, 1, 2.0},
    {48, 3, 2.6},
    {30, 3, 2.6},
};

void FireSatellite(const EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4 || unit.age >= 100) {
        return;
    }
    const SatelliteVolley& volley = SatelliteVolleys[unit.level];
    if (!FiringClock(unit, volley.period)) {
        return;
    }
    // The gun sits on the side the Satellite last drifted towards (a braked vx is a hair off 0).
    int32_t dx = 0;
    int32_t dy = 10;
    if (unit.vx < 0) {
        dx = -7;
        dy = 7;
    } else if (unit.vx > 0) {
        dx = 7;
        dy = 7;
    }
    // The start point goes through Whole, while the aim is taken from the exact muzzle point.
    const int32_t mx = Whole(unit.x) + dx;
    const int32_t my = Whole(unit.y) + dy;
    const int32_t aim = AimFrom(unit.x + dx, unit.y + dy);
    SpawnBullet(mx, my, volley.speed, aim, 13, Straight);
    if (volley.shots == 3) {
        SpawnBullet(mx, my, volley.speed, aim + 10, 13, Straight);
        SpawnBullet(mx, my, volley.speed, aim - 10, 13, Straight);
    }
}

}  // namespace

void UpdateSatellite(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveSatellite(unit);
    FireSatellite(unit);
    // Wraps from 15 to 0 every frame, whatever the pattern or level.
    unit.work0 = (unit.work0 + 1) % 16;
}
