// Guns mounted on a unit: muzzles, aimed shots, spreads about one angle, barrel directions in
// eighths of a turn, and headings that turn toward an aim.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/enemies.h"
#include "engine/enemy_bullets.h"

// A gun's place on its unit in whole field units.
struct Muzzle {
    int32_t dx;
    int32_t dy;
};

// The unit's position in whole units, truncated toward zero: where every shot is counted from.
int32_t WholeX(const EnemyRecord& unit);
int32_t WholeY(const EnemyRecord& unit);

// The point `radius` units along an angle from the unit's exact position, the sum truncated.
FieldPoint AlongFromExact(const EnemyRecord& unit, double radius, int32_t angle);

// Where a gun's shot starts. An enemy counts the gun from its position truncated to whole units;
// a boss (its body and its two part records) from its exact position, the sum truncated, which
// differs by one unit where the gun lies left of or above the field's edge. Every Fire function
// below starts its shots here.
FieldPoint MuzzlePoint(const EnemyRecord& unit, Muzzle gun);

// The angle to the player from the gun's exact (untruncated) point: AimFrom at the unit's
// position plus the gun's place.
int32_t AimFrom(const EnemyRecord& unit, Muzzle gun);

void FireFromMuzzle(const EnemyRecord& unit, Muzzle gun, double speed, int32_t angle,
                    int32_t graphic, int32_t modifier = Straight);
// A shot aimed from the gun itself; returns the aim so that later shots can reuse it.
int32_t FireAimedFromMuzzle(const EnemyRecord& unit, Muzzle gun, double speed, int32_t graphic);
// FireFan from the gun: `count` bullets at first, first + step, ... in that order.
void FireFan(const EnemyRecord& unit, Muzzle gun, int32_t count, int32_t first, int32_t step,
             double speed, int32_t graphic);
// One shot at centre + each offset, in the order given.
void FireSpread(const EnemyRecord& unit, Muzzle gun, int32_t centre, const int32_t* offsets,
                int32_t count, double speed, int32_t graphic, int32_t modifier = Straight);
void FireSpread(const EnemyRecord& unit, Muzzle gun, int32_t centre,
                std::initializer_list<int32_t> offsets, double speed, int32_t graphic,
                int32_t modifier = Straight);

// One bullet of a volley whose shots differ in speed and graphic: aim + offset.
struct VolleyShot {
    double speed;
    int32_t offset;
    int32_t graphic;
};
void FireVolley(const EnemyRecord& unit, Muzzle gun, int32_t aim, const VolleyShot* shots,
                int32_t count);
// A heading in eighths of a turn for the sprites that show eight directions:
// 0 below 16 or from 240, else 1 + (angle - 16) / 32.
int32_t EighthOfAngle(int32_t angle);
// A turret's barrel direction, the eighth nearest after a shift of 8: ((angle + 8) / 32) mod 8.
int32_t TurretDirection(int32_t angle);

// Turns a heading by `step` toward `target` the short way round; a heading equal to the target
// or one step past it does not turn. The result is in 0..255.
int32_t TurnToward(int32_t heading, int32_t target, int32_t step);

// velocity = speed along the angle, through the enemy module's tables.
void SetVelocityAlong(EnemyRecord& unit, double speed, int32_t angle);
void SetVelocity(EnemyRecord& unit, double vx, double vy);

// Two extra hit boxes of a unit (wings, engine pods) at offsets from its whole position. The laser
// stops at them; it burns the unit only in frames in which it does not also reach the unit's own
// box (that damage the enemy update takes), first box first. Shots on them are spent and their
// damage is taken from the unit's hp.
void DamageSideBoxes(EnemyRecord& unit, const Muzzle (&boxes)[2], int32_t halfWidth, int32_t halfHeight,
                     int32_t laserValue);

// While a unit warps in, surfaces or blooms its box is -15 x -15: nothing can hit it.
void MakeUnhittable(EnemyRecord& unit);
