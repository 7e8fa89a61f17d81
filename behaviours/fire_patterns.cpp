/*
 * Implements the gun helpers. Every Fire function finds its start point through MuzzlePoint and
 * hands it to SpawnBullet. The angle helpers work in a turn of 256, with 128 as the half turn in
 * TurnToward. The velocity setters, MakeUnhittable and DamageSideBoxes write straight into the
 * unit's record.
 */
#include "behaviours/fire_patterns.h"

#include "behaviours/common.h"
#include "engine/bosses.h"
#include "engine/field.h"
#include "engine/player_ship.h"

int32_t WholeX(const EnemyRecord& unit) {
    return static_cast<int32_t>(unit.x);
}

int32_t WholeY(const EnemyRecord& unit) {
    return static_cast<int32_t>(unit.y);
}

FieldPoint AlongFromExact(const EnemyRecord& unit, double radius, int32_t angle) {
    return AlongExact(unit.x, unit.y, radius, angle);
}

FieldPoint MuzzlePoint(const EnemyRecord& unit, Muzzle gun) {
    // A boss is recognised by address only. A copy of BossBody or of a part record takes the enemy
    // path.
    const bool boss = &unit == &BossBody || &unit == &BossParts[0] || &unit == &BossParts[1];
    if (boss) {
        return {Whole(unit.x + gun.dx), Whole(unit.y + gun.dy)};
    }
    // Example: x = -0.5 and dx = 10 give 0 + 10 = 10, because truncation is toward zero.
    return {WholeX(unit) + gun.dx, WholeY(unit) + gun.dy};
}

int32_t AimFrom(const EnemyRecord& unit, Muzzle gun) {
    return AimFrom(unit.x + gun.dx, unit.y + gun.dy);
}

void FireFromMuzzle(const EnemyRecord& unit, Muzzle gun, double speed, int32_t angle,
                    int32_t graphic, int32_t modifier) {
    const FieldPoint start = MuzzlePoint(unit, gun);
    SpawnBullet(start.x, start.y, speed, angle, graphic, modifier);
}

int32_t FireAimedFromMuzzle(const EnemyRecord& unit, Muzzle gun, double speed, int32_t graphic) {
    const int32_t aim = AimFrom(unit, gun);
    // Passes no modifier, so the shot takes FireFromMuzzle's default, Straight.
    FireFromMuzzle(unit, gun, speed, aim, graphic);
    return aim;
}

void FireFan(const EnemyRecord& unit, Muzzle gun, int32_t count, int32_t first, int32_t step,
             double speed, int32_t graphic) {
    const FieldPoint start = MuzzlePoint(unit, gun);
    // Hands whole coordinates to the positional FireFan overload, always with Straight.
    FireFan(start.x, start.y, count, first, step, speed, graphic, Straight);
}

void FireSpread(const EnemyRecord& unit, Muzzle gun, int32_t centre, const int32_t* offsets,
                int32_t count, double speed, int32_t graphic, int32_t modifier) {
    for (int32_t i = 0; i < count; ++i) {
        FireFromMuzzle(unit, gun, speed, centre + offsets[i], graphic, modifier);
    }
}

void FireSpread(const EnemyRecord& unit, Muzzle gun, int32_t centre,
                std::initializer_list<int32_t> offsets, double speed, int32_t graphic,
                int32_t modifier) {
    FireSpread(unit, gun, centre, offsets.begin(), static_cast<int32_t>(offsets.size()), speed,
               graphic, modifier);
}

void FireVolley(const EnemyRecord& unit, Muzzle gun, int32_t aim, const VolleyShot* shots,
                int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        FireFromMuzzle(unit, gun, shots[i].speed, aim + shots[i].offset, shots[i].graphic);
    }
}

// Worked values: 15 gives 0, 16 gives 1, 48 gives 2, 239 gives 7 and 240 gives 0.
int32_t EighthOfAngle(int32_t angle) {
    const int32_t a = ReduceAngle(angle);
    if (a < 16 || a >= 240) {
        return 0;
    }
    return 1 + (a - 16) / 32;
}

int32_t TurretDirection(int32_t angle) {
    // Worked values: 250 gives 258 / 32 = 8, which wraps to 0. 24 gives 1. The boundaries fall 8
    // past those of EighthOfAngle.
    return ((ReduceAngle(angle) + 8) / 32) % 8;
}

// Example: heading 10 and target 250 give a difference of 240, so the heading steps down through 0
// toward 250. Heading 100, target 96 and step 4 give 96.
int32_t TurnToward(int32_t heading, int32_t target, int32_t step) {
    const int32_t difference = target - heading;
    if (difference >= 128) {
        heading -= step;
    } else if (difference <= -128) {
        heading += step;
    } else if (heading > target + 1) {
        heading -= step;
    } else if (heading < target) {
        heading += step;
    }
    return ReduceAngle(heading);
}

void SetVelocityAlong(EnemyRecord& unit, double speed, int32_t angle) {
    const int32_t a = ReduceAngle(angle);
    // The angle is reduced first, so any input indexes the tables in range.
    unit.vx = speed * EnemyCos[a];
    unit.vy = speed * EnemySin[a];
}

void SetVelocity(EnemyRecord& unit, double vx, double vy) {
    unit.vx = vx;
    unit.vy = vy;
}

void MakeUnhittable(EnemyRecord& unit) {
    unit.halfWidth = -15;
    unit.halfHeight = -15;
}

void DamageSideBoxes(EnemyRecord& unit, const Muzzle (&boxes)[2], int32_t halfWidth, int32_t halfHeight,
                     int32_t laserValue) {
    int32_t bx[2];
    int32_t by[2];
    for (int32_t b = 0; b < 2; ++b) {
        bx[b] = WholeX(unit) + boxes[b].dx;
        by[b] = WholeY(unit) + boxes[b].dy;
    }
    // Both boxes are tested with value 0 every frame, before the unit's own box is checked, and
    // those results are dropped.
    HitTestLaser(bx[0], by[0], halfWidth, halfHeight, 0);
    HitTestLaser(bx[1], by[1], halfWidth, halfHeight, 0);
    if (HitTestLaser(WholeX(unit), WholeY(unit), unit.halfWidth, unit.halfHeight, 0) == 0) {
        int32_t damage = HitTestLaser(bx[0], by[0], halfWidth, halfHeight, laserValue);
        if (damage < 1) {
            // The second box is tried only when the first dealt less than 1, so at most one box
            // burns the unit per frame.
            damage = HitTestLaser(bx[1], by[1], halfWidth, halfHeight, laserValue);
        }
        unit.hp -= damage;
    }
    const int32_t firstShots = HitTestShots(bx[0], by[0], halfWidth, halfHeight);
    const int32_t secondShots = HitTestShots(bx[1], by[1], halfWidth, halfHeight);
    // Nothing clamps hp here, so it may fall below zero.
    unit.hp -= firstShots + secondShots;
}
