// Ground movers and obstacles: the HeavensFloat propeller machine that bobs over the ground
// line, the CyberDiver submersible, the Bunker hangar and the RootBlocks obstacle.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

constexpr Muzzle HeavensFloatGun = {0, -2};

// Patterns 0..2 are the creepers and the side drifters, 3..5 the same movements as gunners.
struct FloatShot {
    int32_t period;
    double speed;
};
constexpr FloatShot FloatShots[5] = {{0, 0.0}, {24, 1.8}, {18, 1.4}, {12, 1.2}, {9, 1.2}};

int32_t FloatRotor(const EnemyRecord& unit) {
    return (AimFrom(unit, HeavensFloatGun) + 4) / 8;
}

void FireHeavensFloat(EnemyRecord& unit, int32_t aim) {
    const int32_t level = unit.level;
    const bool armed = level >= 1 && level <= 4;
    const int32_t c = unit.age - unit.firstVisibleAge;
    if (unit.pattern >= 3 && unit.pattern <= 5) {
        // A gunner takes a new rotor bearing every 50 frames whether or not its level shoots.
        if (c % 50 == 0) {
            unit.work2 = FloatRotor(unit);
            if (level == 3 || level == 4) {
                FireFromMuzzle(unit, HeavensFloatGun, 2.0, aim + 4, 9);
                FireFromMuzzle(unit, HeavensFloatGun, 2.0, aim - 4, 9);
            }
        }
        if (armed && (c % 50 == 0 || c % 50 == 10 || c % 50 == 20)) {
            FireFromMuzzle(unit, HeavensFloatGun, 2.2, aim, 7);
        }
        const int32_t rotorPeriod = level == 4 ? 10 : 15;
        if (level >= 2 && level <= 4 && c % rotorPeriod == 0) {
            FireFromMuzzle(unit, HeavensFloatGun, 2.0, 8 * unit.work2, 9);
        }
    } else if (armed && unit.pattern >= 0 && unit.pattern <= 2) {
        const FloatShot& shot = FloatShots[level];
        if (c % shot.period == 0) {
            FireFromMuzzle(unit, HeavensFloatGun, shot.speed, aim, 16);
        }
    }
}

constexpr Muzzle CyberDiverGun = {0, 2};

}  // namespace

void UpdateHeavensFloat(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t pattern = unit.pattern;
    const bool creeper = pattern == 0 || pattern == 3;
    if (unit.age == 0) {
        if (creeper) {
            SetVelocity(unit, 0.0, 0.0);
        } else if (pattern == 1 || pattern == 4) {
            SetVelocity(unit, -1.0, 0.0);
        } else if (pattern == 2 || pattern == 5) {
            SetVelocity(unit, 1.0, 0.0);
        }
        unit.auxB = unit.y;
        unit.work0 = WholeX(unit) + 240;
        unit.work2 = FloatRotor(unit);
    }
    const int32_t aim = AimFrom(unit, HeavensFloatGun);
    // The creepers edge toward the player, turning every third frame.
    if (creeper && unit.age % 3 == 0) {
        SetVelocityAlong(unit, 0.8, aim);
    }
    // It hovers over its ground line (carried by the scroll), bobbing 4 units over 64 frames.
    unit.work0 = (unit.work0 + 1) % 64;
    unit.auxB += unit.vy;
    unit.y = unit.auxB + 4 * EnemySin[4 * unit.work0];
    unit.work1 = TurretDirection(aim);
    if (unit.firstVisibleAge != -1) {
        FireHeavensFloat(unit, aim);
    }
}

void UpdateCyberDiver(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    if (age == 0) {
        MakeUnhittable(unit);
        unit.work2 = 1;
        SetVelocity(unit, 0.0, 0.0);
        const int32_t heading =
            unit.pattern == 32 ? AimFrom(unit, CyberDiverGun) : ReduceAngle(8 * unit.pattern);
        unit.work0 = heading;
        unit.work1 = heading;
    }
    // Surfacing and diving: the wake's frame, and a hit box only while it is up.
    switch (age) {
        case 6: unit.work2 = 2; break;
        case 12: unit.work2 = 3; break;
        case 18:
            unit.work2 = 0;
            unit.halfWidth = 13;
            unit.halfHeight = 8;
            break;
        case 186: unit.work2 = 1; break;
        case 192: unit.work2 = 2; break;
        case 198: unit.work2 = 3; break;
        case 204:
            // Gone under: no death, no score, no explosion.
            unit.active = 0;
            return;
        default: break;
    }
    if (unit.firstVisibleAge == -1 || PlayerNearInclusive(unit, 56) || age < 24 || age > 143) {
        return;
    }
    const int32_t s = age - 24;
    switch (unit.level) {
        case 1:
            if (s % 60 == 0) {
                FireFromMuzzle(unit, CyberDiverGun, 1.7, unit.work0, 15);
            }
            break;
        case 2:
            if (s % 60 == 0 || s % 60 == 7 || s % 60 == 14 || s % 60 == 21) {
                FireFromMuzzle(unit, CyberDiverGun, 1.7, unit.work0, 15);
            }
            break;
        case 3:
            if (s % 7 == 0) {
                FireFromMuzzle(unit, CyberDiverGun, 1.7, unit.work0, 15);
            }
            break;
        case 4: {
            // A second stream sweeps round, its sense set by which way the diver faces.
            const int32_t turn = unit.work0 >= 64 && unit.work0 <= 195 ? 4 : -4;
            unit.work1 = ReduceAngle(unit.work1 + turn);
            if (s % 7 == 0) {
                FireFromMuzzle(unit, CyberDiverGun, 1.7, unit.work0, 15);
            }
            if (s % 2 == 0) {
                FireFromMuzzle(unit, CyberDiverGun, 1.7, unit.work1, 15);
            }
            break;
        }
        default: break;
    }
}

// The hangar has no attack: it only rides the ground.
void UpdateBunker(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    SetVelocity(unit, 0.0, 0.0);
}

// It slams into place from 234 units away: 17 frames at 12, then braking by 2 a frame to rest
// at age 22 exactly on the point the script gave; afterwards it rides the ground scroll.
void UpdateRootBlocks(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    const int32_t pattern = unit.pattern;
    if (age == 0) {
        if (pattern == 0) {
            unit.vy = 12.0;
            unit.y -= 234;
        } else if (pattern == 1) {
            unit.vx = -12.0;
            unit.x += 234;
        } else if (pattern == 2) {
            unit.vx = 12.0;
            unit.x -= 234;
        }
    }
    if (age >= 17 && age <= 22) {
        if (pattern == 0) {
            unit.vy -= 2;
        } else if (pattern == 1) {
            unit.vx += 2;
        } else if (pattern == 2) {
            unit.vx -= 2;
        }
    }
}
